#pragma once

#include "platform/services/FileDialogs.h"

#include <QByteArray>
#include <QPointer>
#include <QWidget>

#include <memory>

class QFileDialog;

namespace vuv {

// QFileDialog opened window-modal (never exec()), awaited through its finished
// signal. What a dialog was left at (folder, history, view) is kept here for
// the next one of the run; nothing of it is written to disk.
class LinuxFileDialogs final : public FileDialogs
{
    Q_OBJECT
public:
    explicit LinuxFileDialogs(QObject *parent = nullptr);

    // The window the dialogs belong to; may be set after construction.
    void setParentWindow(QWidget *window) { m_window = window; }

    QCoro::Task<std::optional<QString>> openFile(QString title, QList<FileTypeGroup> groups) override;
    QCoro::Task<std::optional<QString>> saveFile(QString title, QString suggestedName,
                                                 QList<FileTypeGroup> groups) override;

private:
    // A dialog with the state the last one was left in.
    QFileDialog *makeDialog(const QString &title) const;

    QPointer<QWidget> m_window;
    // Shared with the dialog being awaited, which may outlive this.
    std::shared_ptr<QByteArray> m_state;
};

} // namespace vuv

#pragma once

#include "platform/services/FileDialogs.h"

#include <QPointer>

#include <QWidget>

namespace vuv {

// QFileDialog opened window-modal (never exec()), awaited through its finished signal.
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
    QPointer<QWidget> m_window;
};

} // namespace vuv

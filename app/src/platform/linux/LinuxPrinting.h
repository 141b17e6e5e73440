#pragma once

#include "platform/services/FileDialogs.h"
#include "platform/services/Printing.h"

#include <QPointer>
#include <QWidget>

namespace vuv {

// The system print dialog: QPrintDialog opened window-modal (never exec())
// and awaited. When it is accepted the document is laid out at full page, in
// its own page size, as a PDF that a thread of its own writes to the file or
// hands to the print server; cancelled, nothing is printed.
// A queue's job is "sent" only when the print server took it: a queue that
// refuses jobs, or a job the server refused, is a failure in words, and a
// paused or stopped queue's job is said to wait. The print server is asked
// from a thread of its own before anything of the toolkit's printing is
// built: one that does not answer in time never holds the window.
class LinuxPrinting final : public Printing
{
    Q_OBJECT
public:
    explicit LinuxPrinting(QObject *parent = nullptr);

    // The window the dialog belongs to; may be set after construction.
    void setParentWindow(QWidget *window) { m_window = window; }
    // The save dialogs, whose folder "Print to File" proposes too; without
    // them, the documents folder.
    void setFileDialogs(FileDialogs *dialogs) { m_fileDialogs = dialogs; }

    // The job name comes from server data and the dialog proposes it as a
    // file name when printing to a file, so it is made safe first. Throws
    // StateError when the printer fails the document or the print server
    // does not take it.
    QCoro::Task<std::optional<PrintedTo>> print(QString jobName, PaintDocument paint) override;
    void showFolder(QString filePath) override;

private:
    QString saveFolder() const;

    QPointer<QWidget> m_window;
    QPointer<FileDialogs> m_fileDialogs;
};

} // namespace vuv

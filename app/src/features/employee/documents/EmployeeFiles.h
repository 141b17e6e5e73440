#pragma once

// How a document leaves the employee area: the system save dialog or the
// desktop's share service. Both report their outcome in a snack on the page
// that asked, when it is still shown, and never throw.

#include <QByteArray>
#include <QString>

#include <QCoroTask>

#include <optional>

class QWidget;

namespace vuv {
class FileDialogs;
class ProviderContainer;
class Share;
} // namespace vuv

namespace vuv::employee {

// Asks where to save `fileName` (one type group: `typeLabel` with the name's
// extension) and writes the bytes there, replacing what is there. Cancelling
// says nothing; success says "Saved <file>", failure "Couldn't save the file:
// <reason>". Without a dialog service the failure is that.
QCoro::Task<void> saveBytes(QWidget *page, FileDialogs *dialogs, QByteArray bytes, QString fileName, QString typeLabel,
                            QString mimeType);

// Hands one file to the desktop's share service and waits until it is done; a
// failure says "Couldn't open sharing: <reason>".
QCoro::Task<void> shareBytes(QWidget *from, Share *share, QByteArray bytes, QString fileName, QString mimeType,
                             std::optional<QString> text = std::nullopt);

// A document a page's Download and Share buttons hand on.
struct ExportedFile
{
    QByteArray bytes;
    QString fileName;
    // The save dialog's type group ("PDF").
    QString typeLabel;
    QString mimeType;
    std::optional<QString> shareText = std::nullopt;
};

// What those buttons do: shares the file through the container's share
// service, or saves it through its file dialogs (shareBytes / saveBytes with
// the services the host has, none without a container).
QCoro::Task<void> shareOrSave(QWidget *page, ProviderContainer *container, bool share, ExportedFile file);

} // namespace vuv::employee

#include "platform/linux/LinuxFileDialogs.h"

#include <QApplication>
#include <QCoroSignal>
#include <QFileDialog>

namespace vuv {

namespace {

QStringList nameFilters(const QList<FileTypeGroup> &groups)
{
    QStringList filters;
    for (const auto &g : groups) {
        QStringList patterns;
        for (const auto &ext : g.extensions)
            patterns << u"*."_qs + ext;
        filters << QStringLiteral("%1 (%2)").arg(g.label, patterns.join(u' '));
    }
    return filters;
}

QCoro::Task<std::optional<QString>> runDialog(QFileDialog *dialog)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    QPointer<QFileDialog> guard(dialog);
    dialog->open();
    const int result = co_await qCoro(dialog, &QFileDialog::finished);
    std::optional<QString> chosen;
    if (guard && result == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        chosen = dialog->selectedFiles().constFirst();
    if (guard)
        dialog->deleteLater();
    co_return chosen;
}

} // namespace

LinuxFileDialogs::LinuxFileDialogs(QObject *parent) : FileDialogs(parent) {}

QCoro::Task<std::optional<QString>> LinuxFileDialogs::openFile(QString title, QList<FileTypeGroup> groups)
{
    auto *dialog = new QFileDialog(m_window ? m_window.data() : QApplication::activeWindow(), title);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilters(nameFilters(groups));
    co_return co_await runDialog(dialog);
}

QCoro::Task<std::optional<QString>> LinuxFileDialogs::saveFile(QString title, QString suggestedName,
                                                               QList<FileTypeGroup> groups)
{
    auto *dialog = new QFileDialog(m_window ? m_window.data() : QApplication::activeWindow(), title);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(nameFilters(groups));
    if (!groups.isEmpty() && !groups.constFirst().extensions.isEmpty())
        dialog->setDefaultSuffix(groups.constFirst().extensions.constFirst());
    dialog->setDirectory(saveFolder());
    dialog->selectFile(suggestedName);
    const QPointer<LinuxFileDialogs> self(this);
    std::optional<QString> chosen = co_await runDialog(dialog);
    if (self)
        self->rememberSaved(chosen);
    co_return chosen;
}

} // namespace vuv

#include "platform/linux/LinuxFileDialogs.h"

#include <QApplication>
#include <QCoroSignal>
#include <QFileDialog>
#include <QSettings>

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

// The toolkit's dialogs keep their state (last folder, history, view, column
// widths) in a settings file of the toolkit's own, written and synced to disk
// on the window's thread as each dialog goes: beside a busy disk that held the
// window still for seconds after every save or open. Their settings are given
// a place that cannot be a folder, so nothing is ever written there (nor read);
// the state lives in the program for as long as it runs instead. The program
// keeps no settings of its own through QSettings.
void keepToolkitSettingsOffDisk()
{
    static const bool done = [] {
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
        return true;
    }();
    Q_UNUSED(done);
}

QCoro::Task<std::optional<QString>> runDialog(QFileDialog *dialog, std::shared_ptr<QByteArray> state)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    QPointer<QFileDialog> guard(dialog);
    dialog->open();
    const int result = co_await qCoro(dialog, &QFileDialog::finished);
    std::optional<QString> chosen;
    if (guard && result == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        chosen = dialog->selectedFiles().constFirst();
    if (guard) {
        *state = dialog->saveState();
        dialog->deleteLater();
    }
    co_return chosen;
}

} // namespace

LinuxFileDialogs::LinuxFileDialogs(QObject *parent) : FileDialogs(parent), m_state(std::make_shared<QByteArray>())
{
    keepToolkitSettingsOffDisk();
}

QFileDialog *LinuxFileDialogs::makeDialog(const QString &title) const
{
    auto *dialog = new QFileDialog(m_window ? m_window.data() : QApplication::activeWindow(), title);
    if (!m_state->isEmpty())
        dialog->restoreState(*m_state);
    return dialog;
}

QCoro::Task<std::optional<QString>> LinuxFileDialogs::openFile(QString title, QList<FileTypeGroup> groups)
{
    QFileDialog *dialog = makeDialog(title);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilters(nameFilters(groups));
    // The first one of a run opens where a save would, never in the working
    // directory; later ones where the last dialog was left.
    if (m_state->isEmpty())
        dialog->setDirectory(saveFolder());
    co_return co_await runDialog(dialog, m_state);
}

QCoro::Task<std::optional<QString>> LinuxFileDialogs::saveFile(QString title, QString suggestedName,
                                                               QList<FileTypeGroup> groups)
{
    QFileDialog *dialog = makeDialog(title);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters(nameFilters(groups));
    if (!groups.isEmpty() && !groups.constFirst().extensions.isEmpty())
        dialog->setDefaultSuffix(groups.constFirst().extensions.constFirst());
    dialog->setDirectory(saveFolder());
    dialog->selectFile(suggestedName);
    const QPointer<LinuxFileDialogs> self(this);
    std::optional<QString> chosen = co_await runDialog(dialog, m_state);
    if (self)
        self->rememberSaved(chosen);
    co_return chosen;
}

} // namespace vuv

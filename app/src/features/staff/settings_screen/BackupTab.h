#pragma once

#include "platform/providers/Providers.h"

#include <QByteArray>
#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <memory>
#include <optional>

namespace vuv {
class PendingNote;
class Pressable;
class VuvButton;
class VuvLabel;
} // namespace vuv

namespace vuv::staff::settings {

// Download a backup, restore one (a dry run shown and confirmed first), and
// import the older app's backup the same way. Administrators only; one
// operation at a time.
class BackupTab : public QWidget
{
    Q_OBJECT
public:
    enum class Operation { none, download, restore, legacy };

    explicit BackupTab(ProviderContainer *container, QWidget *parent = nullptr);
    ~BackupTab() override;

    Operation running() const { return m_running; }
    bool showsAdminsOnly() const;
    VuvButton *downloadButton() const { return m_download; }
    // While a download runs: how much has come, of how much when the server
    // said ("Downloading · 3.2 of 210 MB", "Downloading · 3.2 MB"; empty
    // otherwise), and the control that stops it.
    static QString downloadedText(qint64 bytes, std::optional<qint64> total);
    VuvLabel *downloadProgress() const { return m_downloaded; }
    VuvButton *cancelDownloadButton() const { return m_cancelDownload; }
    Pressable *dropZone() const { return m_drop; }
    VuvButton *legacyButton() const { return m_legacy; }

    void download();
    void restore();
    void importLegacy();

private:
    void setRunning(Operation operation);
    // A restore or an import sent from a tab built before this one (another
    // tab or page chosen meanwhile) runs or is being checked: this tab holds
    // its tools and says the outcome itself.
    void followRun(const QString &key);
    // What the running operation's calls are tied to: gone with the tab, or
    // dropped (ending them) when the person signs out.
    QObject *transferScope();
    void dropTransfers();
    void showDownloaded(qint64 bytes);
    // The size of the backup coming, when the server said it.
    std::optional<qint64> m_downloadTotal;
    QCoro::Task<std::optional<QByteArray>> readChosen(Operation operation);
    QCoro::Task<void> downloading();
    QCoro::Task<void> restoring();
    QCoro::Task<void> importing();
    // Left static: the real run may end after the tab has gone.
    static void refreshAll(ProviderContainer *container);

    QPointer<ProviderContainer> m_container;
    Operation m_running = Operation::none;
    QPointer<QObject> m_transfers;
    // The key of the restore or import this tab sent and that runs: it
    // follows its own write. Empty while it sent none.
    QString m_sending;
    // The checking note of a run this tab follows, and that run's key; null
    // while it follows none.
    std::shared_ptr<PendingNote> m_followed;
    QString m_followedKey;
    // What that run's end says when it is done (the import's counts).
    QString m_followedDone;
    // Tells a file being read on a worker thread to stop.
    std::shared_ptr<std::atomic<bool>> m_stopReading;
    QWidget *m_gate;
    QWidget *m_admin;
    VuvButton *m_download;
    VuvLabel *m_downloaded;
    VuvButton *m_cancelDownload;
    Pressable *m_drop;
    VuvButton *m_legacy;
};

} // namespace vuv::staff::settings

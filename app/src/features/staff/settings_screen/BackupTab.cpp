#include "features/staff/settings_screen/BackupTab.h"

#include "Errors.h"
#include "data/api/ApiClient.h"
#include "data/api/ApiError.h"
#include "data/api/PacedFileWriter.h"
#include "documents/Files.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/providers/StaffUsersApi.h"
#include "features/staff/settings_screen/BackupFile.h"
#include "features/staff/settings_screen/BackupReader.h"
#include "features/staff/settings_screen/JsonObjectCheck.h"
#include "features/staff/settings_screen/SettingsScreen.h"
#include "features/staff/widgets/AdminsOnly.h"
#include "features/staff/widgets/DashedBorder.h"
#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrConfirm.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/IconTile.h"
#include "features/staff/widgets/Toast.h"
#include "models/Employee.h"
#include "platform/async/OffThread.h"
#include "platform/async/RunDetached.h"
#include "platform/services/HostServiceProviders.h"
#include "state/ApiProviders.h"
#include "state/SessionController.h"
#include "text/ShownText.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "theme/VuvColors.h"
#include "ui/Motion.h"
#include "ui/PaintedText.h"
#include "ui/PendingNote.h"
#include "ui/Pressable.h"
#include "ui/SmallSpinner.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"
#include "widgets/LateWrite.h"
#include "widgets/WriteLedger.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QVBoxLayout>

#include <utility>

namespace vuv::staff::settings {

namespace {
constexpr char32_t kBackupTabDownload = 0xF090;
constexpr char32_t kRestore = 0xE929;
constexpr char32_t kUpload = 0xF09B;
constexpr char32_t kHistory = 0xE889;
const QString kNotBackup = QStringLiteral("That file isn't a JSON backup");
const QString kTooLarge = QStringLiteral("That file is larger than a backup can be");
const QString kDiskFull = QStringLiteral("The disk is full");
const QString kFolderRefused = QStringLiteral("You can't save in that folder");
const QString kRestoreKey = QStringLiteral("restore");
const QString kLegacyKey = QStringLiteral("legacy import");
const QString kLegacyWhat = QStringLiteral("Import from the old app");

// The run of `key` in the session's writes: the calls of the restore and of
// the import live with it, not with the tab that sent them, so another tab or
// page chosen meanwhile stops neither, and a sign-out (which ends the run)
// stops them at once.
std::function<QPointer<QObject>()> runScopeOf(QObject *tab, const QString &key)
{
    return [ledger = QPointer(WriteLedger::of(tab)), key] {
        const std::shared_ptr<vuv::detail::WriteRun> run = ledger ? ledger->runOf(key) : nullptr;
        return run ? run->scope : QPointer<QObject>();
    };
}

// A saved file that failed, in words a person can act on.
class SaveFailure : public VuvError
{
public:
    using VuvError::VuvError;
};

bool diskIsFull(const QString &folder)
{
    const QStorageInfo storage(folder);
    return storage.isValid() && storage.bytesAvailable() == 0;
}

SaveFailure writeFailure(const QFileDevice &file, const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (file.error() == QFileDevice::ResourceError || diskIsFull(folder))
        return SaveFailure(kDiskFull);
    return SaveFailure(QStringLiteral("Something went wrong. Try again."));
}

// The temporary file beside the chosen one could not be made: the folder
// does not take new files (no permission, read-only, gone), or it is full.
SaveFailure openFailure(const QString &path)
{
    return SaveFailure(diskIsFull(QFileInfo(path).absolutePath()) ? kDiskFull : kFolderRefused);
}

// The band that starts a restore: dashed, filled with the danger tone while
// the pointer is over it.
class DropZone : public Pressable
{
public:
    DropZone() : m_spinner(new SmallSpinner(20, this)), m_hot(new AnimatedValue(this))
    {
        followTheme(this);
        // As high as its lines ask: at a larger text on a phone-wide card the
        // sentence takes three lines.
        setMinimumHeight(kZoneHeight);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QStringLiteral("Choose a backup file to see what would change"));
        m_spinner->hide();
    }
    void setSpinning(bool spinning)
    {
        m_spinner->setVisible(spinning);
        update();
    }
    QSize sizeHint() const override { return {QWidget::sizeHint().width(), heightForWidth(width())}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int lines = linesAt(width);
        const qreal lineHeight = QFontMetricsF(bodyFont()).height();
        return std::max(kZoneHeight, int(std::ceil(lines * lineHeight + (lines - 1) * kLineGap)) + 2 * 16);
    }

protected:
    void resizeEvent(QResizeEvent *) override { m_spinner->move((width() - 20) / 2, (height() - 20) / 2); }
    void changeEvent(QEvent *event) override
    {
        Pressable::changeEvent(event);
        if (event->type() == QEvent::FontChange)
            updateGeometry();
    }
    void paintEvent(QPaintEvent *) override
    {
        const ColorRoles &c = theme().colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal hot = m_hot->value();
        if (hot > 0) {
            QPainterPath area;
            area.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 16, 16);
            p.fillPath(area, withAlpha(HrTonesX::hr().dangerFill, HrTonesX::hr().dangerFill.alphaF() * hot));
        }
        paintDashedBorder(p, QRectF(rect()), 16, isHovered() && isEnabled() ? c.error : c.outlineVariant);
        if (m_spinner->isVisible())
            return;
        const QFont body = bodyFont();
        const QFont mono = monoFont();
        const Parts w = widths();
        const int flags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine;
        // One line where it fits; on a phone-wide card "to see what would
        // change" takes a second line rather than being cut ("…to see w"),
        // and at a larger text the file name takes a line of its own too.
        const int lines = linesAt(width());
        const qreal lineHeight = QFontMetricsF(body).height();
        const qreal top = (height() - lines * lineHeight - (lines - 1) * kLineGap) / 2;
        const qreal first = lines == 1 ? w.total : lines == 2 ? 22 + 8 + w.a + w.b : 22 + 8 + w.a;
        qreal x = std::max<qreal>(12, (width() - first) / 2);
        VuvIcon::paint(p, QRectF(x, top + (lineHeight - 22) / 2, 22, 22), kUpload, 22, c.onSurfaceVariant);
        x += 30;
        p.setPen(c.onSurface);
        p.setFont(body);
        drawReportedText(p, QRectF(x, top, w.a, lineHeight), flags, lines == 3 ? kChoose.trimmed() : kChoose);
        x += w.a;
        qreal y = top;
        if (lines == 3) {
            y += lineHeight + kLineGap;
            x = std::max<qreal>(12, (width() - w.b) / 2);
        }
        p.setFont(mono);
        drawReportedText(p, QRectF(x, y, w.b, lineHeight), flags, kFile);
        x += w.b;
        p.setFont(body);
        if (lines == 1) {
            drawReportedText(p, QRectF(x, top, w.d, lineHeight), flags, kRest);
            return;
        }
        const QString rest = kRest.trimmed();
        const QRectF below(12, y + lineHeight + kLineGap, width() - 24, lineHeight);
        drawReportedText(p, below, Qt::AlignVCenter | Qt::AlignHCenter | Qt::TextSingleLine,
                         QFontMetricsF(body).elidedText(rest, Qt::ElideRight, below.width()), rest);
    }
    void interactionUpdated() override
    {
        ringOutside(16);
        // The danger fill fades in and out with the pointer.
        const qreal target = isHovered() && isEnabled() ? 1 : 0;
        if (target != m_hot->target())
            m_hot->animateTo(target, motion::surfaceMs, standardEasing());
        update();
    }

private:
    static constexpr int kZoneHeight = 88;
    static constexpr qreal kLineGap = 4;
    inline static const QString kChoose = QStringLiteral("Choose ");
    inline static const QString kFile = QStringLiteral("vuv-backup-….json");
    inline static const QString kRest = QStringLiteral(" to see what would change");

    struct Parts
    {
        qreal a, b, d, total;
    };
    static QFont bodyFont() { return vuvText(13.5, {.weight = 600}).font(); }
    static QFont monoFont() { return vuvText(13, {.weight = 600, .mono = true}).font(); }
    static Parts widths()
    {
        const qreal a = QFontMetricsF(bodyFont()).horizontalAdvance(kChoose);
        const qreal b = QFontMetricsF(monoFont()).horizontalAdvance(kFile);
        const qreal d = QFontMetricsF(bodyFont()).horizontalAdvance(kRest);
        return {a, b, d, 22 + 8 + a + b + d};
    }
    // One line, the rest under the file name, or the file name on a line of
    // its own as well.
    static int linesAt(int width)
    {
        const Parts w = widths();
        if (w.total + 24 <= width)
            return 1;
        return 22 + 8 + w.a + w.b + 24 <= width ? 2 : 3;
    }

    SmallSpinner *m_spinner;
    AnimatedValue *m_hot;
};

QWidget *cardBody(IconTile *tile, const QString &title, const QString &text, QWidget *below)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    auto *row = new QHBoxLayout;
    row->setSpacing(14);
    row->addWidget(tile, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto *heading = new VuvLabel(title, vuvText(16, {.weight = 800}));
    // Beside the tile on a phone-wide card at a larger text.
    heading->setWordWrap(true);
    auto *body = new VuvLabel(text, vuvText(13, {.line = 19}));
    body->setColorRole(&ColorRoles::onSurfaceVariant);
    body->setWordWrap(true);
    texts->addWidget(heading);
    texts->addWidget(body);
    row->addLayout(texts, 1);
    column->addLayout(row);
    if (below)
        column->addWidget(below);
    return box;
}

} // namespace

BackupTab::BackupTab(ProviderContainer *container, QWidget *parent) : QWidget(parent), m_container(container)
{
    const ColorRoles &c = theme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_gate = new HrCard(new AdminsOnly(QStringLiteral("Downloading and restoring backups"), true));
    m_gate->setMinimumHeight(320);
    outer->addWidget(m_gate);

    m_admin = new QWidget;
    auto *cards = new QVBoxLayout(m_admin);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(16);

    const StateColors &done = theme().vuv().status(TaskStatus::completed);
    m_download = new VuvButton(QStringLiteral("Download"), VuvButtonVariant::primary, VuvButtonSize::small);
    m_download->setIcon(kBackupTabDownload);
    m_download->setOnPressed([this] { download(); });
    // A backup on a slow line takes many minutes: while it comes, how much
    // has come, and a way to stop it.
    m_downloaded = new VuvLabel(QString(), vuvText(12.5));
    m_downloaded->setColorRole(&ColorRoles::onSurfaceVariant);
    m_downloaded->setWordWrap(true);
    m_cancelDownload = new VuvButton(QStringLiteral("Cancel"), VuvButtonVariant::ghost, VuvButtonSize::small);
    m_cancelDownload->setOnPressed([this] {
        if (m_running == Operation::download)
            dropTransfers();
    });
    m_cancelDownload->hide();
    auto *downloadRow = new QHBoxLayout;
    auto *downloadBox = new QWidget;
    downloadRow->setContentsMargins(0, 0, 0, 0);
    downloadRow->setSpacing(8);
    downloadRow->addWidget(m_download);
    downloadRow->addWidget(m_cancelDownload);
    // Empty while no download runs: it holds the row's room, not the button.
    downloadRow->addWidget(m_downloaded, 1);
    downloadBox->setLayout(downloadRow);
    auto *downloadTile = new IconTile(kBackupTabDownload, done.fill, done.fg, 44, 14, 24);
    themed(downloadTile, [downloadTile] {
        const StateColors &done = theme().vuv().status(TaskStatus::completed);
        downloadTile->setColors(done.fill, done.fg);
    });
    cards->addWidget(new HrCard(cardBody(
        downloadTile, QStringLiteral("Download backup"),
        QStringLiteral("One JSON file with employees, attendance, DPRs, payroll, settings and staff accounts. It "
                       "includes password hashes, so store it safely."),
        downloadBox)));

    auto *drop = new DropZone;
    drop->setOnPressed([this] { restore(); });
    m_drop = drop;
    auto *restoreTile = new IconTile(kRestore, c.errorContainer, c.error, 44, 14, 24);
    auto *restoreCard = new HrCard(cardBody(restoreTile, QStringLiteral("Restore from file"),
                                            QStringLiteral("Replaces current data with the backup. You'll see exactly "
                                                           "what changes before anything happens."),
                                            m_drop));
    themed(restoreCard, [restoreCard, restoreTile] {
        restoreTile->setColors(theme().colors().errorContainer, theme().colors().error);
        restoreCard->setOutline(HrTonesX::hr().dangerOutline);
    });
    cards->addWidget(restoreCard);

    m_legacy =
        new VuvButton(QStringLiteral("Choose VUV_backup.json"), VuvButtonVariant::secondary, VuvButtonSize::small);
    m_legacy->setIcon(kUpload);
    m_legacy->setWraps(true);
    m_legacy->setOnPressed([this] { importLegacy(); });
    auto *legacyBox = new QWidget;
    auto *legacyRow = new QHBoxLayout(legacyBox);
    legacyRow->setContentsMargins(0, 0, 0, 0);
    legacyRow->addWidget(m_legacy);
    legacyRow->addStretch(1);
    cards->addWidget(new HrCard(
        cardBody(new IconTile(
                     kHistory,
                     [] {
                         return std::pair{theme().colors().tertiaryContainer, theme().colors().onTertiaryContainer};
                     },
                     44, 14, 24),
                 QStringLiteral("Import from the old VUV app"),
                 QStringLiteral("Brings employees and attendance in from VUV_backup.json. You "
                                "see a summary before anything is saved."),
                 legacyBox)));
    outer->addWidget(m_admin);
    outer->addStretch(1);

    m_admin->hide();
    if (container)
        container->watch(this, sessionProvider, [this](const AsyncValue<SessionState> &session) {
            const SessionState *s = session.valueOrNull();
            // Also while the session is still loading: the notice, never the tools.
            const bool admin = !session.isLoading() && s && s->account && s->account->role == Role::admin;
            m_gate->setVisible(!admin);
            m_admin->setVisible(admin);
            // Signed out (or no longer an administrator): what runs for the
            // account that was stops, and lets go of what it held.
            if (s && !(s->signedIn() && s->account->role == Role::admin))
                dropTransfers();
        });
    setRunning(Operation::none);
    if (WriteLedger *ledger = container ? container->read(writeLedgerProvider).get() : nullptr) {
        connect(ledger, &WriteLedger::changed, this, &BackupTab::followRun);
        // Later: the pending note needs the window the tab is about to join.
        QMetaObject::invokeMethod(
            this,
            [this] {
                followRun(kRestoreKey);
                followRun(kLegacyKey);
            },
            Qt::QueuedConnection);
    }
}

BackupTab::~BackupTab()
{
    // The calls end with their scope, a child of the tab; a file still being
    // read is told to stop here.
    if (m_stopReading)
        m_stopReading->store(true);
}

QObject *BackupTab::transferScope()
{
    if (!m_transfers)
        m_transfers = new QObject(this);
    return m_transfers;
}

void BackupTab::dropTransfers()
{
    delete m_transfers;
    if (m_stopReading)
        m_stopReading->store(true);
}

bool BackupTab::showsAdminsOnly() const
{
    return !m_gate->isHidden();
}

void BackupTab::setRunning(Operation operation)
{
    m_running = operation;
    const bool idle = operation == Operation::none;
    m_download->setLoading(operation == Operation::download);
    m_cancelDownload->setVisible(operation == Operation::download);
    if (operation != Operation::download)
        m_downloaded->setText(QString());
    m_download->setEnabled(idle || operation == Operation::download);
    m_legacy->setLoading(operation == Operation::legacy);
    m_legacy->setEnabled(idle || operation == Operation::legacy);
    m_drop->setEnabled(idle);
    static_cast<DropZone *>(m_drop)->setSpinning(operation == Operation::restore);
}

void BackupTab::followRun(const QString &key)
{
    WriteLedger *ledger = m_container ? m_container->read(writeLedgerProvider).get() : nullptr;
    const Operation operation =
        key == kRestoreKey ? Operation::restore : (key == kLegacyKey ? Operation::legacy : Operation::none);
    if (operation == Operation::none || !ledger || !m_sending.isEmpty())
        return;
    if (ledger->running(key)) {
        if (m_followed && m_followedKey != key)
            return;
        if (!m_followed) {
            m_followed = std::make_shared<PendingNote>();
            // Held while the run lasts: the import's counts as its
            // confirmation showed them.
            m_followedDone = ledger->held(key).toString();
        }
        m_followedKey = key;
        // This tab says the outcome: neither the page nor the window does.
        ledger->heardBy(key, this);
        setRunning(operation);
        if (ledger->lost(key) && !m_followed->isShowing())
            m_followed->hold(toastPending(this, writeCheckingText()), this);
        return;
    }
    if (!m_followed || m_followedKey != key)
        return;
    const std::shared_ptr<PendingNote> note = std::exchange(m_followed, nullptr);
    setRunning(Operation::none);
    // Ended by a sign-out: nothing is kept, and nothing is said.
    const std::optional<WriteEnd> end = ledger->lastEnd(key);
    if (end == WriteEnd::answered || end == WriteEnd::confirmed)
        toast(this, operation == Operation::restore ? QStringLiteral("Backup restored") : m_followedDone);
    else if (end == WriteEnd::unconfirmed)
        toast(this, writeUnconfirmedText(), true);
    else if (end == WriteEnd::refused)
        toast(this, staffErrorText(ledger->lastError(key)), true);
    note->end();
}

QString BackupTab::downloadedText(qint64 bytes, std::optional<qint64> total)
{
    // Tenths of a megabyte at first, then whole ones: the text changes a few
    // times a second at most on a fast line.
    const auto megabytes = [](qint64 n) {
        const double mb = double(n) / (1024 * 1024);
        return QString::number(mb, 'f', mb < 10 ? 1 : 0);
    };
    QString text = QStringLiteral("Downloading · ") + megabytes(bytes);
    if (total && *total >= bytes)
        text += QStringLiteral(" of ") + megabytes(*total);
    return text + QStringLiteral("\u00a0MB");
}

void BackupTab::showDownloaded(qint64 bytes)
{
    // Whole: what is left (writing it to the disk) is no longer stopped.
    if (bytes < 0)
        return m_cancelDownload->hide();
    const QString text = downloadedText(bytes, m_downloadTotal);
    if (m_downloaded->text() != text)
        m_downloaded->setText(text);
}

void BackupTab::download()
{
    if (m_running == Operation::none && !showsAdminsOnly())
        runDetached(this, downloading());
}

void BackupTab::restore()
{
    if (m_running == Operation::none && !showsAdminsOnly())
        runDetached(this, restoring());
}

void BackupTab::importLegacy()
{
    if (m_running == Operation::none && !showsAdminsOnly())
        runDetached(this, importing());
}

void BackupTab::refreshAll(ProviderContainer *container)
{
    if (!container)
        return;
    // Everything any page shows came from the data the restore replaced.
    container->notifier(serverDataProvider).replaced();
}

QCoro::Task<std::optional<QByteArray>> BackupTab::readChosen(Operation operation)
{
    QPointer<BackupTab> self(this);
    FileDialogs *dialogs = m_container ? m_container->read(fileDialogsProvider) : nullptr;
    if (!dialogs) {
        toast(this, QStringLiteral("Choosing files is not available here."), true);
        co_return std::nullopt;
    }
    QList<FileTypeGroup> groups{FileTypeGroup{QStringLiteral("Backup"), {QStringLiteral("json")}}};
    auto picking = attempt([dialogs, groups] { return dialogs->openFile(QStringLiteral("Open"), groups); });
    const Attempt<std::optional<QString>> picked = co_await std::move(picking);
    if (!self)
        co_return std::nullopt;
    // A cancelled choice says nothing.
    if (!picked.error && !*picked.value)
        co_return std::nullopt;
    std::optional<QByteArray> chosen;
    QString refusal = kNotBackup;
    if (!picked.error) {
        // A backup runs to hundreds of megabytes: read and checked on a
        // thread of its own, the window goes on answering meanwhile, and the
        // tab is busy with it (a second file is not read beside it).
        setRunning(operation);
        auto stop = std::make_shared<std::atomic<bool>>(false);
        m_stopReading = stop;
        auto reading = attempt([path = **picked.value, stop] {
            return offThread([path, stop] { return readChosenBackup(path, stop.get()); });
        });
        Attempt<ChosenBackup> read = co_await std::move(reading);
        if (!self)
            co_return std::nullopt;
        if (!read.error) {
            switch (read.value->refusal) {
            case ChosenBackup::Refusal::none:
                chosen = std::move(read.value->bytes);
                break;
            case ChosenBackup::Refusal::tooLarge:
                refusal = kTooLarge;
                break;
            case ChosenBackup::Refusal::notBackup:
                break;
            case ChosenBackup::Refusal::stopped:
                setRunning(Operation::none);
                co_return std::nullopt;
            }
        }
    }
    if (!chosen) {
        setRunning(Operation::none);
        toast(this, refusal, true);
    }
    co_return chosen;
}

QCoro::Task<void> BackupTab::downloading()
{
    QPointer<BackupTab> self(this);
    QPointer<ProviderContainer> c(m_container);
    std::shared_ptr<const ApiClient> api = c ? c->read(apiProvider) : nullptr;
    FileDialogs *dialogs = c ? c->read(fileDialogsProvider) : nullptr;
    if (!api)
        co_return;
    setRunning(Operation::download);
    const QPointer<QObject> scope(transferScope());
    // The name of the saved file; none when the person cancelled. A backup
    // runs to hundreds of megabytes: it goes to its file as it arrives, so the
    // file is chosen first and no more than a piece of it is ever in memory.
    auto shown = [tab = QPointer(this)](qint64 bytes) {
        if (tab && tab->m_running == Operation::download)
            tab->showDownloaded(bytes);
    };
    m_downloadTotal.reset();
    auto sized = [tab = QPointer(this)](qint64 total) {
        if (tab)
            tab->m_downloadTotal = total;
    };
    auto work = [api, dialogs, scope, shown, sized]() -> QCoro::Task<std::optional<QString>> {
        if (!dialogs)
            throw StateError(QStringLiteral("Saving files is not available here."));
        const QString name = QStringLiteral("vuv-backup-") + todayKey() + QStringLiteral(".json");
        auto choosing = chooseSavePath(*dialogs, {QStringLiteral("json")}, QStringLiteral("Backup"), name);
        const std::optional<QString> path = co_await std::move(choosing);
        if (!path)
            co_return std::nullopt;
        // The backup holds password hashes: a private file, never a document.
        // Until it is whole it is a temporary file beside the chosen one,
        // gone when the download fails or is dropped.
        const auto opened =
            attemptNow([&path] { return std::shared_ptr<QSaveFile>(openSaveFile(*path, FileAccess::OwnerOnly)); });
        if (opened.error)
            throw openFailure(*path);
        std::shared_ptr<QSaveFile> file = *opened.value;
        // Only what is one JSON object is a backup: checked piece by piece as
        // it arrives, before it is written, so that nothing is held to check
        // it whole and what cannot be one ends the download at its first
        // wrong byte.
        auto check = std::make_shared<JsonObjectCheck>();
        // The pieces are written on a thread of their own: beside a busy
        // disk a write waits as long as the disk takes, and the window never
        // does. While the disk is behind, the download waits for it.
        auto writer = std::make_shared<PacedFileWriter>(file);
        auto fetching = attempt([api, writer, check, scope, shown, sized] {
            return api->downloadBackupTo(
                [writer, check, shown, taken = qint64(0)](QByteArrayView piece,
                                                          const std::function<void()> &resume) mutable {
                    if (!writer->hasRoom(resume))
                        return SinkTake::full;
                    if (!check->take(piece) || !writer->write(piece))
                        return SinkTake::failed;
                    taken += piece.size();
                    shown(taken);
                    return SinkTake::taken;
                },
                kBackupSizeLimit, scope, sized);
        });
        const Attempt<qint64> fetched = co_await std::move(fetching);
        const bool whole = !fetched.error && check->whole();
        if (whole)
            shown(-1);
        // Committing waits until the disk holds the file: most of a second
        // for hundreds of megabytes, and as long as a busy disk takes to
        // write out the other programs' writes too. It is had off the
        // interface thread with the last writes; the file is this thread's
        // again once they are done.
        auto finishing = PacedFileWriter::finish(writer, whole);
        const bool written = co_await std::move(finishing);
        if (fetched.error) {
            if (check->failed())
                throw ApiError::unexpectedResponse(200);
            if (writer->failed())
                throw writeFailure(*file, *path);
            std::rethrow_exception(fetched.error);
        }
        if (!whole) {
            file->cancelWriting();
            throw ApiError::unexpectedResponse(200);
        }
        if (!written)
            throw writeFailure(*file, *path);
        co_return QFileInfo(*path).fileName();
    };
    auto saving = attempt(std::move(work));
    const Attempt<std::optional<QString>> saved = co_await std::move(saving);
    if (!self)
        co_return;
    setRunning(Operation::none);
    // Dropped on signing out: nothing to say.
    if (!scope)
        co_return;
    if (const std::optional<SaveFailure> failure = errorAs<SaveFailure>(saved.error))
        toast(this, failure->message(), true);
    else if (saved.error)
        toast(this, staffErrorText(saved.error), true);
    else if (*saved.value)
        toast(this, QStringLiteral("Saved ") + **saved.value);
}

QCoro::Task<void> BackupTab::restoring()
{
    QPointer<BackupTab> self(this);
    std::optional<QByteArray> backup;
    {
        // Gone before the guard below: it would hold a copy of the bytes.
        auto reading = readChosen(Operation::restore);
        backup = co_await std::move(reading);
    }
    // Whatever becomes of the restore, the file's bytes go last (the calls
    // below hold copies that go first) and off this thread.
    const auto release = qScopeGuard([&backup] {
        if (backup)
            releaseOffThread(std::move(*backup));
    });
    QPointer<ProviderContainer> c(self ? m_container : nullptr);
    std::shared_ptr<const ApiClient> api = c ? c->read(apiProvider) : nullptr;
    if (!backup || !self || !api) {
        if (self && backup)
            setRunning(Operation::none);
        co_return;
    }
    // Both runs send the file's own checked bytes, as they were read: nothing
    // of a backup of hundreds of megabytes is parsed or written again here.
    const QPointer<QObject> scope(transferScope());
    auto dryRun = [api, backup = *backup, scope]() -> QCoro::Task<RestorePreview> {
        auto asking = api->restoreBackup(backup, true, scope);
        const QJsonObject diff = co_await std::move(asking);
        co_return restorePreview(diff);
    };
    auto previewing = attempt(std::move(dryRun));
    const Attempt<RestorePreview> preview = co_await std::move(previewing);
    if (!self)
        co_return;
    setRunning(Operation::none);
    if (!scope)
        co_return;
    if (preview.error) {
        toast(this, staffErrorText(preview.error), true);
        co_return;
    }
    // Nothing goes out for real unless this preview was built and confirmed.
    auto asking = showHrConfirm(
        this, {.acknowledgement = QStringLiteral("I have downloaded a current backup"),
               .message = QStringLiteral("Everything is replaced by the backup. Download a fresh backup first if "
                                         "you might need today's data."),
               .confirmLabel = QStringLiteral("Restore backup"),
               .icon = kRestore,
               .rows = preview.value->rows,
               .title = preview.value->title,
               .destructive = true});
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !self)
        co_return;
    setRunning(Operation::restore);
    // The reads that tell whether it was done live with the run too.
    const auto runScope = runScopeOf(this, kRestoreKey);
    CheckedWrite<QJsonObject> write;
    write.key = kRestoreKey;
    write.send = [api, backup = *backup, runScope, c]() -> QCoro::Task<QJsonObject> {
        auto restoring =
            attempt([api, backup, scope = runScope()] { return api->restoreBackup(backup, false, scope); });
        Attempt<QJsonObject> restored = co_await std::move(restoring);
        // The data changed, or may have, whether or not the tab is still
        // there to say so.
        if (!restored.error || writeLeftStateUnknown(restored.error))
            refreshAll(c);
        // Passed on as it came: the late-write layer tells what it was.
        if (restored.error)
            std::rethrow_exception(restored.error);
        co_return std::move(*restored.value);
    };
    // A dry run of the same file finds nothing left to change (also when the
    // server held it all before: then the restore changes nothing).
    write.effectShows = [api, backup = *backup, runScope]() -> QCoro::Task<bool> {
        auto asking = api->restoreBackup(backup, true, runScope());
        const QJsonObject diff = co_await std::move(asking);
        co_return restoreHeld(diff);
    };
    auto pending = std::make_shared<PendingNote>();
    write.onChecking = [self, pending] {
        if (self)
            pending->hold(toastPending(self, writeCheckingText()), self);
    };
    // Another tab or page chosen meanwhile: the page (or, gone too, the window) says it.
    write.untold = toastWhenGone(this, SettingsScreen::holding(this), settingsLocation(),
                                 [](WriteEnd end, const std::exception_ptr &error) {
                                     return settingsOutcomeToast(QStringLiteral("Restore backup"), end, error,
                                                                 QStringLiteral("Backup restored"));
                                 });
    m_sending = kRestoreKey;
    auto restoring = writeChecked(QPointer<QObject>(this), std::move(write));
    const WriteOutcome<QJsonObject> restored = co_await std::move(restoring);
    if (restored.end == WriteEnd::confirmed)
        refreshAll(c);
    if (!self)
        co_return;
    m_sending.clear();
    setRunning(Operation::none);
    // The session ended it: nothing is said to a person who is no longer there.
    if (restored.end == WriteEnd::gone)
        co_return;
    if (!scope)
        co_return;
    if (restored.done())
        toast(this, QStringLiteral("Backup restored"));
    else
        toast(this, restored.end == WriteEnd::unconfirmed ? writeUnconfirmedText() : staffErrorText(restored.error),
              true);
}

QCoro::Task<void> BackupTab::importing()
{
    QPointer<BackupTab> self(this);
    std::optional<QByteArray> legacy;
    {
        // Gone before the guard below: it would hold a copy of the bytes.
        auto reading = readChosen(Operation::legacy);
        legacy = co_await std::move(reading);
    }
    const auto release = qScopeGuard([&legacy] {
        if (legacy)
            releaseOffThread(std::move(*legacy));
    });
    QPointer<ProviderContainer> c(self ? m_container : nullptr);
    std::shared_ptr<const ApiClient> api = c ? c->read(apiProvider) : nullptr;
    if (!legacy || !self || !api) {
        if (self && legacy)
            setRunning(Operation::none);
        co_return;
    }
    const QPointer<QObject> scope(transferScope());
    auto dryRun = attempt([api, legacy = *legacy, scope] { return api->importLegacyBackup(legacy, true, scope); });
    const Attempt<LegacyImportSummary> previewed = co_await std::move(dryRun);
    if (!self)
        co_return;
    setRunning(Operation::none);
    if (!scope)
        co_return;
    if (previewed.error) {
        toast(this, staffErrorText(previewed.error), true);
        co_return;
    }
    const LegacyImportSummary &summary = *previewed.value;
    const QString source =
        summary.companyName.isEmpty() ? QStringLiteral("VUV_backup.json") : shownLine(summary.companyName);
    QList<QPair<QString, QString>> rows{
        {QStringLiteral("New employees"), QString::number(summary.employeesNew)},
        {QStringLiteral("Updated employees"), QString::number(summary.employeesUpdated)},
        {QStringLiteral("Attendance entries"), QString::number(summary.attendanceEntries)}};
    if (!summary.warnings.isEmpty())
        rows.append({QStringLiteral("Warnings"), QString::number(summary.warnings.size()) + QStringLiteral(" · ") +
                                                     shownLine(summary.warnings.first())});
    auto asking = showHrConfirm(
        this, {.acknowledgement = QStringLiteral("I have downloaded a current backup"),
               .message = QStringLiteral("Employees and attendance from ") + source +
                          QStringLiteral(" are merged into this workspace. Existing employees with the same ID "
                                         "are updated."),
               .confirmLabel = QStringLiteral("Import"),
               .icon = kHistory,
               .rows = rows,
               .title = QStringLiteral("Import from the old app?"),
               .destructive = false});
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !self)
        co_return;
    setRunning(Operation::legacy);
    // As the confirmation showed it: what a tab built again says when the
    // import ends while it follows it.
    const QString previewedDone =
        legacyImportToast(summary.employeesNew + summary.employeesUpdated, summary.attendanceEntries);
    // What the server answered, for whoever says it.
    auto done = std::make_shared<QString>(previewedDone);
    CheckedWrite<LegacyImportSummary> write;
    write.key = kLegacyKey;
    write.held = previewedDone;
    // The directory's length before the real run: the file's new employees
    // are what a read shows of a merge done. None when it could not be read.
    auto listedBefore = std::make_shared<std::optional<qsizetype>>();
    const qint64 newEmployees = summary.employeesNew;
    write.send = [api, legacy = *legacy, scope = runScopeOf(this, kLegacyKey), c, done, listedBefore,
                  newEmployees]() -> QCoro::Task<LegacyImportSummary> {
        if (newEmployees > 0 && !*listedBefore) {
            auto listing = attempt([api] { return api->employees(); });
            const Attempt<QList<Employee>> listed = co_await std::move(listing);
            if (listed.value)
                *listedBefore = listed.value->size();
        }
        auto importing = attempt([api, legacy, scope] { return api->importLegacyBackup(legacy, false, scope()); });
        Attempt<LegacyImportSummary> imported = co_await std::move(importing);
        // The data changed, or may have, whether or not the tab is still
        // there to say so.
        if (!imported.error || writeLeftStateUnknown(imported.error))
            refreshAll(c);
        if (imported.error)
            std::rethrow_exception(imported.error);
        *done = legacyImportToast(imported.value->employeesNew + imported.value->employeesUpdated,
                                  imported.value->attendanceEntries);
        co_return std::move(*imported.value);
    };
    // A file that brings new employees shows in the directory once merged;
    // one that only updates shows nowhere (merged again it reads the same),
    // and its lost answer is said unconfirmed at once.
    if (newEmployees > 0)
        write.effectShows = [api, listedBefore, newEmployees]() -> QCoro::Task<bool> {
            if (!*listedBefore)
                co_return false;
            auto listing = api->employees();
            const QList<Employee> listed = co_await std::move(listing);
            co_return listed.size() >= **listedBefore + newEmployees;
        };
    auto pending = std::make_shared<PendingNote>();
    write.onChecking = [self, pending] {
        if (self)
            pending->hold(toastPending(self, writeCheckingText()), self);
    };
    write.untold = toastWhenGone(this, SettingsScreen::holding(this), settingsLocation(),
                                 [done](WriteEnd end, const std::exception_ptr &error) {
                                     return settingsOutcomeToast(kLegacyWhat, end, error, *done);
                                 });
    m_sending = kLegacyKey;
    auto importing = writeChecked(QPointer<QObject>(this), std::move(write));
    const WriteOutcome<LegacyImportSummary> imported = co_await std::move(importing);
    // Seen done by a read: the lists show what the merge brought.
    if (imported.end == WriteEnd::confirmed)
        refreshAll(c);
    if (!self)
        co_return;
    m_sending.clear();
    setRunning(Operation::none);
    // The session ended it: nothing is said to a person who is no longer there.
    if (imported.end == WriteEnd::gone)
        co_return;
    if (imported.done()) {
        toast(this, *done);
        co_return;
    }
    QString failed = imported.end == WriteEnd::unconfirmed ? writeUnconfirmedText() : staffErrorText(imported.error);
    // Heard on another tab or page, it says what it is about.
    if (!isVisible())
        failed = kLegacyWhat + QStringLiteral(" · ") + failed;
    toast(this, failed, true);
}

} // namespace vuv::staff::settings

#pragma once

#include "data/api/AccountRecords.h"
#include "data/local/OutboxItem.h"
#include "features/employee/garden/GardenModel.h"
#include "features/employee/garden/GardenPrefs.h"
#include "features/employee/garden/SeedPacket.h"
#include "features/employee/report_editor/CelebrationView.h"
#include "features/employee/report_editor/EditorRules.h"
#include "models/DprInput.h"
#include "settings/AppSettings.h"
#include "state/ReportDay.h"
#include "widgets/Screen.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <exception>
#include <functional>
#include <optional>

class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace vuv {
class ClockTimer;
class LocalStore;
class PopupMenu;
enum class WriteEnd;
class VuvBanner;
class VuvButton;
class VuvIconButton;
class VuvLabel;
} // namespace vuv

namespace vuv::employee {

class AddTaskTile;
class CelebrationView;
class DateChips;
class EnterUp;
class FloatingCard;
class Labelled;
class LimitedTextEdit;
class ListeningChip;
class ProblemsBox;
class PushedBar;
class SentBackBanner;
class Shake;
class SlideIn;
class TaskCard;
class TintButton;

// The daily report editor at "/dpr/:date": one day's report, from the server's
// copy, a draft kept on this machine or a copy waiting in the outbox; drafts
// are written 700 ms after the last edit; submitting files the report, queues
// it when the server cannot be reached, or shows the server's refusal.
class DprEditorScreen : public Screen
{
    Q_OBJECT
public:
    explicit DprEditorScreen(const QString &dayKey, ProviderContainer *container = nullptr, QWidget *parent = nullptr);
    ~DprEditorScreen() override;

    QString date() const { return m_date; }
    bool isDayValid() const { return m_dayValid; }
    bool isLoading() const { return m_loading; }
    bool isOffline() const { return m_offline; }
    bool isDirty() const { return m_dirty; }
    bool hasDraft() const { return m_hasDraft; }
    bool isSubmitting() const { return m_busy; }
    bool showsErrors() const { return m_showErrors; }
    bool isEditable() const;
    bool isEnabledForm() const { return isEditable() && !m_busy; }
    SaveState saveState() const { return m_saveState; }
    SaveLine currentSaveLine() const;
    QString titleText() const;
    int maxTasksNow() const;
    QString taskCountText() const;
    QString dateHintText() const;
    QStringList problemLines() const;
    DprInput currentInput() const;
    const std::optional<ReportWithEditState> &serverCopy() const { return m_serverCopy; }
    std::optional<CelebrationData> celebrationData() const { return m_celebration; }

    QList<TaskCard *> tasks() const { return m_tasks; }
    QLineEdit *roadblocksEdit() const { return m_roadblocks; }
    LimitedTextEdit *planEdit() const { return m_plan; }
    AddTaskTile *addTile() const { return m_addTile; }
    DateChips *dateChips() const { return m_chips; }
    VuvBanner *offlineBanner() const { return m_offlineBanner; }
    SlideIn *offlineSlide() const { return m_offlineSlide; }
    VuvBanner *lockedBanner() const { return m_lockedBanner; }
    // Says that a submit whose answer never came is being checked, or could
    // not be confirmed; hidden otherwise.
    VuvBanner *checkingBanner() const { return m_checking; }
    SentBackBanner *sentBackBanner() const { return m_sentBack; }
    ProblemsBox *problemsBox() const { return m_problems; }
    Shake *problemsShake() const { return m_shake; }
    Labelled *planLabel() const { return m_planLabelled; }
    TintButton *submitButton() const { return m_submit; }
    VuvButton *viewReportButton() const { return m_viewReport; }
    VuvIconButton *moreButton() const { return m_more; }
    // Opens the ⋮ menu ("Discard draft") under its button.
    PopupMenu *openMoreMenu();
    ListeningChip *listeningChip() const { return m_listening; }
    PushedBar *topBar() const { return m_bar; }
    QWidget *invalidDayState() const { return m_invalid; }
    QWidget *loadingState() const { return m_loadingPage; }
    QScrollArea *formScroll() const { return m_scroll; }
    CelebrationView *celebrationView() const { return m_celebrationView; }
    // The picture of the card being dragged by its handle; null when none is.
    FloatingCard *dragCopy() const;

    // The task operations of the form.
    void addTask();
    void removeTask(TaskCard *task);
    void reorder(int from, int to);
    void switchDate(const QString &day);
    void close(bool toReport = false);
    // ✕, Escape and Alt+Left: asks first when what was typed is kept nowhere
    // but in the window (the store refused it).
    QCoro::Task<void> leaveAsked();
    // What the offline banner says, from what the store holds of the day.
    QString offlineMessage() const;
    // The outbox holds this day's report, still to be sent.
    bool queuedHere() const;
    void outboxChanged(const QList<OutboxItem> &items);
    QCoro::Task<void> confirmDiscard();
    QCoro::Task<void> submit();

    void setRouteArgs(const RouteMatch &match) override;
    // The route moves this page away from the day it shows while that day's
    // filing runs or is checked: the filing goes on without the page, and
    // its outcome is said where the person is.
    void letGoOfFiling();

protected:
    void attached(ProviderContainer &container) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Filing;
    static QCoro::Task<Filing> file(QPointer<QObject> page, QPointer<ProviderContainer> container,
                                    std::optional<LocalAccount> account, DprInput input,
                                    std::optional<QString> accountId, std::optional<QString> serverCopy,
                                    QVariantMap held);
    // After the server took the day's report: no draft or queued copy of it
    // is left, and what the lists show is read again.
    static void settleFiled(ProviderContainer *container, const std::optional<LocalAccount> &account,
                            const QString &day);
    // The outcome of a filing whose editor closed before it came, and was not
    // opened again to say it: said in `place` (the window the editor was in),
    // with a way to the report.
    static void tellFilingElsewhere(QWidget *place, ProviderContainer *container,
                                    const std::optional<LocalAccount> &account, const QString &day, WriteEnd end,
                                    const std::exception_ptr &error);
    // The server's copy this page writes over, as the outbox notes it: empty
    // when there is none, none when the page could not read the day.
    std::optional<QString> serverCopyWrittenOver() const;
    // The copy the page edits over: the server's, or offline the filed
    // report it last knew of, which stays filed while the server is away.
    std::optional<ReportWithEditState> copyEdited() const;
    void showChecking();
    // The filing's answer was lost and the server answers not even a read,
    // with the report kept in the outbox: the page says it is queued and is
    // free to leave, while the check goes on behind it.
    std::function<void()> m_queuedAtOnce;
    bool m_queuedShown = false;
    // A celebration that said "queued" says the report went once it did.
    void celebrationSent();
    // The filing of this day as the session keeps it: an editor built again
    // while it runs or is checked holds its submit and says so, and shows
    // its outcome when it ends.
    void followFiling();
    QCoro::Task<void> followedFilingEnded();
    // The outbox sends this day's queued copy: the page says so and holds
    // its submit, then shows what the server holds once the pass is over.
    void followOutboxSend();
    // The report was filed: the celebration, or the message and back to the report.
    void showFiled(bool queued, bool firstFiling, bool sentBack, const std::optional<GardenModel> &garden);
    // Not seen filed within the bound: the server's copy as it is now, with
    // the text that waits, and the banner that says so.
    QCoro::Task<void> showUnconfirmed();

public:
    // Said when a report whose answer was lost waits here and the server
    // answers nothing at all.
    static QString keptUntilTheServerAnswersText();

private:
    QCoro::Task<void> load();
    void applyLoad(const QString &date, std::optional<ReportWithEditState> serverCopy, bool offline,
                   const std::optional<DprInput> &draft, const std::optional<DprInput> &queued);
    void edited();
    void debounceFired();
    bool writeDraft();
    void flushPendingDraft();
    TaskCard *newTask(const DprTask &task);
    void clearTasks();
    void placeTasks();
    void moveTask(TaskCard *task, int delta);
    void dropTask(TaskCard *task, int globalY);
    void startDrag(TaskCard *task, QPoint global);
    void moveDrag(QPoint global);
    void endDrag();
    void scrollToFirstError();
    void showCelebration();
    void refresh();
    void refreshCelebration();
    CelebrationInputs celebrationInputs();
    void styleSubmit();
    void refreshListening();
    std::optional<QString> accountId() const;

    // State
    QString m_routeDay;
    QString m_date;
    bool m_dayValid = false;
    std::optional<LocalAccount> m_account;
    LocalStore *m_local = nullptr;
    QList<TaskCard *> m_tasks;
    QHash<int, EnterUp *> m_rows;
    int m_nextId = 0;
    bool m_loading = true;
    bool m_busy = false;
    // This page's own submit awaits the filing (and says its outcome itself).
    bool m_filing = false;
    // A filing sent before this page was built runs: it holds the submit.
    bool m_following = false;
    // Counts the filings this page let go of (its route moved it to another
    // day): the submit that awaits one of them says nothing of its outcome.
    int m_filingTurn = 0;
    // What that filing was (a first one, a resubmission), kept for its outcome.
    QVariantMap m_followedFiling;
    bool m_offline = false;
    bool m_dirty = false;
    bool m_hasDraft = false;
    bool m_showErrors = false;
    // A draft write failed: the edits are written again on the next edit or on leaving.
    bool m_unsaved = false;
    // Why, in the person's words.
    QString m_storeProblem;
    // The outbox as the store holds it.
    QList<OutboxItem> m_outboxNow;
    // The page says the report waits in the outbox: it follows the outbox.
    bool m_keptInOutbox = false;
    // The filings on their way, by day, and whether the outbox sends this
    // page's day now.
    QMap<QString, FilingRun> m_filings;
    bool m_outboxSending = false;
    int m_shakeCount = 0;
    QStringList m_extraProblems;
    std::optional<ReportWithEditState> m_serverCopy;
    std::optional<DprReport> m_filedReport;
    SaveState m_saveState = SaveState::fresh;
    SaveState m_stateBeforeEdit = SaveState::fresh;
    int m_loadSequence = 0;
    std::optional<CelebrationData> m_celebration;
    // The deleted task waiting for "Undo" (only the latest can come back).
    QPointer<TaskCard> m_removed;
    std::optional<AppSettings> m_settings;
    GardenPrefs m_prefs;
    std::optional<GardenModel> m_garden;
    QList<Holiday> m_holidays;

    // Widgets
    ClockTimer *m_debounce = nullptr;
    QStackedWidget *m_pages;
    PushedBar *m_bar;
    ListeningChip *m_listening;
    VuvIconButton *m_more;
    QStackedWidget *m_body;
    QWidget *m_invalid;
    QWidget *m_loadingPage = nullptr;
    QScrollArea *m_scroll;
    QWidget *m_column;
    VuvBanner *m_offlineBanner;
    SlideIn *m_offlineSlide;
    SentBackBanner *m_sentBack;
    VuvBanner *m_lockedBanner;
    VuvBanner *m_checking;
    DateChips *m_chips;
    VuvLabel *m_dateHint;
    ProblemsBox *m_problems;
    Shake *m_shake;
    VuvLabel *m_taskCount;
    QWidget *m_taskList;
    QVBoxLayout *m_taskLayout;
    AddTaskTile *m_addTile;
    QLineEdit *m_roadblocks;
    LimitedTextEdit *m_plan;
    Labelled *m_planLabelled;
    QWidget *m_planError;
    QWidget *m_bottom;
    TintButton *m_submit;
    VuvButton *m_viewReport;
    CelebrationView *m_celebrationView = nullptr;
    QPointer<FloatingCard> m_dragCopy;
    QPointer<QWidget> m_dragRow;
    QPoint m_dragGrab; // the pointer within the card when the drag began
};

} // namespace vuv::employee

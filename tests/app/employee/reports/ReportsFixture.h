/*
 * Sets up what a report page needs to run in a test and offers ways to look at the result. The
 * constructor prepares the window, start() signs the employee in and builds the provider container
 * with the fakes in place, and show() puts a page made on that container into the window. Whatever
 * the first load must meet, replies on state.server as well as reports put in with queue(), has to
 * be set before start(). The free functions make sample data, and snack(), requestsTo() and the
 * recording fakes tell what the page did.
 */
#pragma once

// What the report screens' tests share: an employee signed in against a real
// local server, the local store and the garden preferences in temporary
// places, the fake clock on 5 June 2025, reduced motion, and a window with an
// overlay host for snacks.

#include "../../state/StateFixture.h"

#include "ScriptedFileDialogs.h"
#include "platform/accessibility/Accessibility.h"

#include "features/employee/providers/GardenProviders.h"
#include "models/DprReport.h"
#include "platform/services/HostServiceProviders.h"
#include "platform/services/Share.h"
#include "theme/Theme.h"
#include "ui/OverlayHost.h"
#include "ui/Snack.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace vuv::test {

// Keeps the name and bytes of what was shared, in order, and drops the third argument. It finishes
// without suspending, so the entry is there as soon as the call is made.
class RecordingShare final : public Share
{
public:
    QCoro::Task<void> share(QString fileName, QByteArray bytes, QString) override
    {
        shared.append({fileName, bytes});
        co_return;
    }
    QList<QPair<QString, QByteArray>> shared;
};

inline DprTask task(const QString &name, TaskStatus status, const QString &description = QStringLiteral("Done it"))
{
    return DprTask{name, description, status};
}

inline DprComment comment(qint64 id, const QString &author, bool own, const QString &body)
{
    // The id doubles as the minute, so comments with rising ids also rise in time: id 2 gives 10 +
    // 2, that is 18:12. Ids from 0 to 49 give a valid minute.
    return DprComment{id, author, own ? QStringLiteral("employee") : QStringLiteral("staff"), body,
                      QStringLiteral("2025-06-03T18:%1:00").arg(10 + id, 2, 10, QLatin1Char('0'))};
}

inline DprReport filedReport(const QString &day = QStringLiteral("2025-06-03"))
{
    DprReport r;
    r.id = 41;
    r.employeeId = QStringLiteral("e1");
    r.employeeCode = QStringLiteral("VUV001");
    r.employeeName = QStringLiteral("Asha Rao");
    r.department = QStringLiteral("Ops");
    r.reportDate = day;
    // One task of each status: tests check the "3 tasks" label and the counters "1 completed, 1 in
    // progress, 1 delayed" against this list.
    r.tasks = {task(QStringLiteral("Stock audit"), TaskStatus::completed, QStringLiteral("Counted aisle 4 and 5")),
               task(QStringLiteral("Vendor call"), TaskStatus::inProgress, {}),
               task(QStringLiteral("Shelf labels"), TaskStatus::delayed, QStringLiteral("Printer is out of toner"))};
    r.roadblocks = QStringLiteral("Printer is out of toner");
    r.planTomorrow = QStringLiteral("Finish the labels");
    r.createdAt = QStringLiteral("2025-06-03T18:05:00");
    r.updatedAt = r.createdAt;
    return r;
}

inline QJsonObject withEditState(const DprReport &report, bool canEdit,
                                 const std::optional<QString> &until = std::nullopt)
{
    QJsonObject o{{"report", report.toJson()}, {"canEdit", canEdit}};
    // Without a limit the key is left out altogether rather than sent as null.
    if (until)
        o.insert("editableUntil", *until);
    return o;
}

struct ReportsHarness
{
    ReportsHarness()
    {
        a11y.setReducedMotionSetting(true);
        window = std::make_unique<QWidget>();
        window->resize(840, 900);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        OverlayHost::install(window.get());
    }

    ProviderContainer &start(QList<Override> extra = {})
    {
        QList<Override> overrides{StateHarness::fixedSession(state.signedInAs(employeeAccount())),
                                  employee::gardenStoreProvider.overrideWithValue(gardenStore),
                                  fileDialogsProvider.overrideWithValue(&dialogs),
                                  shareProvider.overrideWithValue(&share)};
        overrides += extra;
        return state.start(overrides);
    }

    // Puts `page` into the window and shows it.
    void show(QWidget *page)
    {
        // The shell paints the page's surface in the program; here the window does.
        QPalette pal = window->palette();
        pal.setColor(QPalette::Window, theme().colors().surface);
        window->setPalette(pal);
        window->setAutoFillBackground(true);
        window->layout()->addWidget(page);
        window->show();
    }

    void queue(const DprInput &input, const std::optional<QString> &error = std::nullopt,
               const std::optional<QString> &serverCopy = std::nullopt)
    {
        const LocalAccount me = state.here(QStringLiteral("e1"));
        // The report is enqueued first, so that the failure mark, which goes by account and date,
        // has an entry to land on.
        state.local->enqueue(me, input, serverCopy);
        if (error)
            state.local->markFailed(me, input.reportDate, *error);
    }

    QString snack() const
    {
        SnackBar *bar = OverlayHost::of(window.get())->snackBar();
        return bar ? bar->message() : QString();
    }

    int requestsTo(const QByteArray &method, const QString &path) const
    {
        int n = 0;
        for (const RecordedRequest &r : state.server.requests())
            n += r.method == method && r.path == path ? 1 : 0;
        return n;
    }

    // Members are destroyed in reverse order: the window goes first, and the pages in it with it,
    // while the container, the stores and the fakes they use still stand. Keep the window last,
    // and a11y before useA11y, which is built from it.
    StateHarness state;
    SettableAccessibility a11y;
    ScopedAccessibility useA11y{a11y};
    std::shared_ptr<employee::GardenPrefsStore> gardenStore =
        std::make_shared<employee::GardenPrefsStore>(employee::GardenPrefsStore::inMemory());
    ScriptedFileDialogs dialogs;
    RecordingShare share;
    std::unique_ptr<QWidget> window;
};

} // namespace vuv::test

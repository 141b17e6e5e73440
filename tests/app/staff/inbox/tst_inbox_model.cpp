/*
 * Checks the inbox's rules without a window: which reports the filters keep, how keys move the
 * selection or ask for a review, how a lost selection is replaced, and how intents change the
 * model's state. The list cases draw mainly on day(), a fixed set of reports, and turn results
 * into ids, so a wrong order fails as well as a wrong set. Tables write 0 for "no selection" or
 * "no request", so test reports need ids other than 0. The static rules get their input directly,
 * while the key, selection and intent tests set up an InboxModel, make one call and then read its
 * public fields.
 */
#include "features/staff/inbox/InboxModel.h"

#include <QTest>

using namespace vuv;
using namespace vuv::staff;
using namespace Qt::StringLiterals;

// QTest columns hold values through Qt's meta-type system, which these two declarations serve. The
// macro has to stand outside every namespace, hence the full names.
Q_DECLARE_METATYPE(vuv::staff::InboxFilters)
Q_DECLARE_METATYPE(vuv::staff::InboxTab)

namespace {

// The name follows from the id (11 gives "Person 11") and the task texts are fixed, as only task
// statuses matter to these tests. The department is taken exactly as given, including spaces at
// its end.
DprReport report(qint64 id, const QString &department, DprStatus status, QList<TaskStatus> tasks = {})
{
    DprReport r;
    r.id = id;
    r.employeeName = u"Person %1"_s.arg(id);
    r.department = department;
    r.status = status;
    // With the default empty list the report gets no tasks, so it cannot count as delayed; report
    // 16 is such a case.
    for (TaskStatus s : tasks)
        r.tasks.append(DprTask{u"t"_s, u"d"_s, s});
    return r;
}

// Six reports in the server's order: two departments, every status, some delayed.
QList<DprReport> day()
{
    // Reports 11, 13 and 15 have a delayed task. In 11 it comes after a completed one, so a rule
    // that looked at the first task alone would lose it. The last department ends in a space,
    // which makes it a different name from "Web" under exact comparison.
    return {report(11, u"Web"_s, DprStatus::submitted, {TaskStatus::completed, TaskStatus::delayed}),
            report(12, u"Sales"_s, DprStatus::reviewed, {TaskStatus::completed}),
            report(13, u"Web"_s, DprStatus::approved, {TaskStatus::delayed}),
            report(14, u"Sales"_s, DprStatus::sentBack, {TaskStatus::inProgress}),
            report(15, u"Web"_s, DprStatus::sentBack, {TaskStatus::delayed}),
            report(16, u"Web "_s, DprStatus::submitted, {})};
}

// Keeps order and repeats, so comparing two id lists also shows a report that moved or came twice.
QList<qint64> ids(const QList<DprReport> &reports)
{
    QList<qint64> out;
    for (const DprReport &r : reports)
        out.append(r.id);
    return out;
}

} // namespace

// QTest pairs a slot with the one named the same plus "_data" and runs it once per row of that
// table, so the two names have to change together.
class tst_InboxModel : public QObject
{
    Q_OBJECT

private slots:
    void filterMatrix_data();
    void filterMatrix();
    void departmentsOnceInOrder();
    void keys_data();
    void keys();
    void selectionFix_data();
    void selectionFix();
    void intents_data();
    void intents();
    void missingCount();
    void actionRules();
};

// The conditions of one row must hold together, and what passes stays in the order of the input.
void tst_InboxModel::filterMatrix_data()
{
    // Streamed and fetched types must match the column's exactly, and a mismatch shows up only at
    // run time. That is why the ids are written as QList<qint64> rather than as a list of int.
    QTest::addColumn<InboxFilters>("filters");
    QTest::addColumn<QList<qint64>>("kept");
    using R = ReviewFilter;
    // An empty optional sets no department condition. That differs from a name no report carries,
    // which keeps nothing, as the "Ops" row shows.
    const std::optional<QString> web = u"Web"_s, sales = u"Sales"_s, none = std::nullopt;
    QTest::newRow("nothing") << InboxFilters{none, false, R::all} << QList<qint64>{11, 12, 13, 14, 15, 16};
    QTest::newRow("web, exact match only") << InboxFilters{web, false, R::all} << QList<qint64>{11, 13, 15};
    QTest::newRow("sales") << InboxFilters{sales, false, R::all} << QList<qint64>{12, 14};
    QTest::newRow("delayed only") << InboxFilters{none, true, R::all} << QList<qint64>{11, 13, 15};
    // A sent-back report counts as open again, so 14 and 15 join the submitted 11 and 16.
    QTest::newRow("unreviewed: submitted and sent back")
        << InboxFilters{none, false, R::unreviewed} << QList<qint64>{11, 14, 15, 16};
    QTest::newRow("reviewed: reviewed and approved") << InboxFilters{none, false, R::reviewed} << QList<qint64>{12, 13};
    QTest::newRow("web × delayed") << InboxFilters{web, true, R::all} << QList<qint64>{11, 13, 15};
    // The department leaves 11, 13 and 15, all three have a delayed task, and 13 then drops out
    // because it is approved.
    QTest::newRow("web × delayed × unreviewed") << InboxFilters{web, true, R::unreviewed} << QList<qint64>{11, 15};
    QTest::newRow("web × delayed × reviewed") << InboxFilters{web, true, R::reviewed} << QList<qint64>{13};
    // Report 12 has a completed task and 14 one in progress, so nothing remains.
    QTest::newRow("sales × delayed") << InboxFilters{sales, true, R::all} << QList<qint64>{};
    QTest::newRow("sales × reviewed") << InboxFilters{sales, false, R::reviewed} << QList<qint64>{12};
    QTest::newRow("sales × unreviewed") << InboxFilters{sales, false, R::unreviewed} << QList<qint64>{14};
    QTest::newRow("a department nobody has") << InboxFilters{u"Ops"_s, false, R::all} << QList<qint64>{};
}

void tst_InboxModel::filterMatrix()
{
    QFETCH(InboxFilters, filters);
    QFETCH(QList<qint64>, kept);
    QCOMPARE(ids(InboxModel::filter(day(), filters)), kept);
}

// Names come in order of first appearance, not sorted: "Web" from 11, "Sales" from 12, then only
// repeats until 16 brings "Web " with its space.
void tst_InboxModel::departmentsOnceInOrder()
{
    // The parentheses around the list keep its commas from being read as separators of macro
    // arguments.
    QCOMPARE(InboxModel::departments(day()), (QStringList{u"Web"_s, u"Sales"_s, u"Web "_s}));
    QCOMPARE(InboxModel::departments({}), QStringList());
}

// "handled" tells a key that was taken without effect, such as R on a reviewed report, from one
// left to others, such as Ctrl+R. Both have 0 in "reviews".
void tst_InboxModel::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<bool>("inTextField");
    QTest::addColumn<bool>("missingTab");
    QTest::addColumn<bool>("emptyList");
    // The rows write ids with the LL suffix because qint64 is a long long, and a plain int would
    // not match the column.
    QTest::addColumn<qint64>("selectedBefore"); // 0: none
    QTest::addColumn<bool>("handled");
    QTest::addColumn<qint64>("selectedAfter");
    QTest::addColumn<qint64>("reviews"); // 0: nothing sent
    const int none = Qt::NoModifier;
    // The list is 11 (submitted), 12 (reviewed), 13 (approved), 14 (sent back).
    QTest::newRow("down") << int(Qt::Key_Down) << none << false << false << false << false << 12LL << true << 13LL
                          << 0LL;
    // Moving stops at the ends and does not wrap round, yet the key still counts as handled.
    QTest::newRow("down on the last stays")
        << int(Qt::Key_Down) << none << false << false << false << false << 14LL << true << 14LL << 0LL;
    QTest::newRow("up") << int(Qt::Key_Up) << none << false << false << false << false << 13LL << true << 12LL << 0LL;
    QTest::newRow("up on the first stays")
        << int(Qt::Key_Up) << none << false << false << false << false << 11LL << true << 11LL << 0LL;
    // With no usable selection both arrows go to the first report: here none becomes 11, and in
    // the Up row below the unlisted 99 becomes 11 too.
    QTest::newRow("down without selection takes the first")
        << int(Qt::Key_Down) << none << false << false << false << false << 0LL << true << 11LL << 0LL;
    QTest::newRow("up with a selection outside the list takes the first")
        << int(Qt::Key_Up) << none << false << false << false << false << 99LL << true << 11LL << 0LL;
    QTest::newRow("R on submitted reviews")
        << int(Qt::Key_R) << none << false << false << false << false << 11LL << true << 11LL << 11LL;
    QTest::newRow("R on sent back reviews")
        << int(Qt::Key_R) << none << false << false << false << false << 14LL << true << 14LL << 14LL;
    QTest::newRow("R on reviewed sends nothing, handled")
        << int(Qt::Key_R) << none << false << false << false << false << 12LL << true << 12LL << 0LL;
    QTest::newRow("R on approved sends nothing, handled")
        << int(Qt::Key_R) << none << false << false << false << false << 13LL << true << 13LL << 0LL;
    // Of the modifiers tried here, Shift alone lets R through; Ctrl, Alt and Meta leave the key
    // unhandled.
    QTest::newRow("shift+R reviews") << int(Qt::Key_R) << int(Qt::ShiftModifier) << false << false << false << false
                                     << 11LL << true << 11LL << 11LL;
    QTest::newRow("ctrl+R is not ours") << int(Qt::Key_R) << int(Qt::ControlModifier) << false << false << false
                                        << false << 11LL << false << 11LL << 0LL;
    QTest::newRow("alt+R is not ours") << int(Qt::Key_R) << int(Qt::AltModifier) << false << false << false << false
                                       << 11LL << false << 11LL << 0LL;
    QTest::newRow("meta+R is not ours") << int(Qt::Key_R) << int(Qt::MetaModifier) << false << false << false << false
                                        << 11LL << false << 11LL << 0LL;
    // Unlike the arrows, R needs a selected report that is in the list. It does not fall back to
    // the first one, and 99 stays selected.
    QTest::newRow("R without a selection in the list")
        << int(Qt::Key_R) << none << false << false << false << false << 99LL << false << 99LL << 0LL;
    QTest::newRow("auto-repeat ignored") << int(Qt::Key_Down) << none << true << false << false << false << 11LL
                                         << false << 11LL << 0LL;
    QTest::newRow("text field focus ignored")
        << int(Qt::Key_R) << none << false << true << false << false << 11LL << false << 11LL << 0LL;
    // The list passed in still holds four reports, so the tab alone has to stop the key.
    QTest::newRow("missing tab ignored") << int(Qt::Key_Down) << none << false << false << true << false << 11LL
                                         << false << 11LL << 0LL;
    QTest::newRow("empty list ignored") << int(Qt::Key_Down) << none << false << false << false << true << 0LL << false
                                        << 0LL << 0LL;
    QTest::newRow("other keys pass") << int(Qt::Key_A) << none << false << false << false << false << 11LL << false
                                     << 11LL << 0LL;
}

void tst_InboxModel::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, autoRepeat);
    QFETCH(bool, inTextField);
    QFETCH(bool, missingTab);
    QFETCH(bool, emptyList);
    QFETCH(qint64, selectedBefore);
    QFETCH(bool, handled);
    QFETCH(qint64, selectedAfter);
    QFETCH(qint64, reviews);
    // A 0 in the table is not stored: the optional stays empty, and value_or(0) turns it back into
    // 0 for the comparison.
    InboxModel model;
    model.tab = missingTab ? InboxTab::missing : InboxTab::filed;
    if (selectedBefore)
        model.selected = selectedBefore;
    // The first four reports are 11 to 14, which makes 14 the last one for the Down rows.
    const QList<DprReport> list = emptyList ? QList<DprReport>() : day().mid(0, 4);
    InboxKey k;
    k.key = key;
    k.modifiers = Qt::KeyboardModifiers(modifiers);
    k.autoRepeat = autoRepeat;
    k.inTextField = inTextField;
    // onKey moves the selection in the model itself but hands a wanted review back in its outcome,
    // so both places are compared.
    const InboxKeyOutcome out = model.onKey(k, list);
    QCOMPARE(out.handled, handled);
    QCOMPARE(model.selected.value_or(0), selectedAfter);
    QCOMPARE(out.review ? out.review->id : 0, reviews);

    // A key release never does anything.
    k.press = false;
    // The press above may have moved the first model's selection, so the release gets a fresh
    // model with the row's starting value.
    InboxModel released;
    released.selected = selectedBefore ? std::optional<qint64>(selectedBefore) : std::nullopt;
    QVERIFY(!released.onKey(k, list).handled);
}

void tst_InboxModel::selectionFix_data()
{
    QTest::addColumn<InboxFilters>("filters");
    QTest::addColumn<qint64>("before");
    QTest::addColumn<qint64>("after");
    QTest::addColumn<bool>("changed");
    QTest::newRow("selection kept when still listed")
        << InboxFilters{u"Web"_s, false, ReviewFilter::all} << 13LL << 13LL << false;
    // "Sales" keeps 12 and 14. As 13 is not among them the selection becomes 12, and the change is
    // reported.
    QTest::newRow("filtered away → first remaining")
        << InboxFilters{u"Sales"_s, false, ReviewFilter::all} << 13LL << 12LL << true;
    QTest::newRow("nothing selected → first") << InboxFilters{} << 0LL << 11LL << true;
    // No sales report is delayed, so the list is empty. The model keeps 13 and reports no change,
    // which lets 13 count as selected again once the filters allow it.
    QTest::newRow("nothing left: selection kept for later")
        << InboxFilters{u"Sales"_s, true, ReviewFilter::all} << 13LL << 13LL << false;
}

// The model's own filtered list is handed to fixSelection, so this also covers filters set as a
// field of the model.
void tst_InboxModel::selectionFix()
{
    QFETCH(InboxFilters, filters);
    QFETCH(qint64, before);
    QFETCH(qint64, after);
    QFETCH(bool, changed);
    InboxModel model;
    model.filters = filters;
    if (before)
        model.selected = before;
    QCOMPARE(model.fixSelection(model.filtered(day())), changed);
    QCOMPARE(model.selected.value_or(0), after);
}

// Where hasTab is false the "tab" value is not passed on. It says filed while the model starts on
// missing, so using it by mistake would show.
void tst_InboxModel::intents_data()
{
    QTest::addColumn<bool>("hasTab");
    QTest::addColumn<InboxTab>("tab");
    QTest::addColumn<qint64>("reportId"); // 0: none
    QTest::addColumn<InboxTab>("tabAfter");
    QTest::addColumn<QDate>("dayAfter");
    QTest::addColumn<bool>("filtersCleared");
    QTest::addColumn<qint64>("selectedAfter");
    const QDate today(2025, 3, 5), other(2025, 2, 20);
    // Asking for a report also moves to today and clears the filters, since the earlier day or
    // filters could hide it. A tab alone touches neither.
    QTest::newRow("select: today, filters cleared, tab unchanged")
        << false << InboxTab::filed << 42LL << InboxTab::missing << today << true << 42LL;
    QTest::newRow("tab only") << true << InboxTab::filed << 0LL << InboxTab::filed << other << false << 7LL;
    QTest::newRow("both") << true << InboxTab::filed << 42LL << InboxTab::filed << today << true << 42LL;
    QTest::newRow("both empty") << false << InboxTab::filed << 0LL << InboxTab::missing << other << false << 7LL;
}

void tst_InboxModel::intents()
{
    QFETCH(bool, hasTab);
    QFETCH(InboxTab, tab);
    QFETCH(qint64, reportId);
    QFETCH(InboxTab, tabAfter);
    QFETCH(QDate, dayAfter);
    QFETCH(bool, filtersCleared);
    QFETCH(qint64, selectedAfter);
    InboxModel model;
    // The starting values differ from what the intents bring (missing and filed, 20 February and 5
    // March, 7 and 42), so each change or lack of one can be seen.
    model.tab = InboxTab::missing;
    model.day = QDate(2025, 2, 20);
    model.filters = {u"Sales"_s, true, ReviewFilter::reviewed};
    model.selected = 7;
    model.applyIntents(hasTab ? std::optional<InboxTab>(tab) : std::nullopt,
                       reportId ? std::optional<qint64>(reportId) : std::nullopt, QDate(2025, 3, 5));
    QCOMPARE(model.tab, tabAfter);
    QCOMPARE(model.day, dayAfter);
    QCOMPARE(model.filters == InboxFilters{}, filtersCleared);
    QCOMPARE(model.selected.value_or(0), selectedAfter);
}

// Rows, when given, win over the server's count, and only those without a reminder are counted:
// three rows with one reminded give 2, although counts says 4. A null pointer means not available,
// so without rows the 4 is used, and without either there is no number. Rows that are all reminded
// give 0, not the 4.
void tst_InboxModel::missingCount()
{
    MissingReport pending, reminded;
    reminded.reminderSentAt = u"2025-03-05T10:00:00Z"_s;
    ReportCounts counts;
    counts.missing = 4;
    const QList<MissingReport> rows{pending, reminded, pending};
    QCOMPARE(InboxModel::missingCount(&rows, &counts), std::optional<int>(2));
    QCOMPARE(InboxModel::missingCount(nullptr, &counts), std::optional<int>(4));
    QCOMPARE(InboxModel::missingCount(nullptr, nullptr), std::nullopt);
    const QList<MissingReport> all{reminded};
    QCOMPARE(InboxModel::missingCount(&all, &counts), std::optional<int>(0));
}

// Reviewing is open to submitted and sent-back reports. The other two actions refuse a report
// already in their own state, so a sent-back report may be approved and an approved one sent back.
void tst_InboxModel::actionRules()
{
    QVERIFY(canReview(DprStatus::submitted) && canReview(DprStatus::sentBack));
    QVERIFY(!canReview(DprStatus::reviewed) && !canReview(DprStatus::approved));
    QVERIFY(!canApprove(DprStatus::approved) && canApprove(DprStatus::sentBack));
    QVERIFY(!canSendBack(DprStatus::sentBack) && canSendBack(DprStatus::approved));
}

// This runner creates a QCoreApplication only, so a test that made a widget here would abort. The
// .moc is included because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_InboxModel)
#include "tst_inbox_model.moc"

/*
 * Checks the sentence that explains why a report is locked: who approved or reviewed it, when
 * editing closed, or just the advice to ask HR. Each table row becomes a report with its edit
 * state, which goes to lockedText together with an 18:30 cutoff.
 */
#include "enums/DprStatus.h"
#include "features/employee/report_editor/LockedText.h"

#include <QTest>

using namespace vuv;
using namespace Qt::StringLiterals;

class tst_LockedText : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. German formatting would write 18:30 rather than 6:30 PM, so
    // wording that follows the default locale fails.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void sentences_data();
    void sentences();
};

void tst_LockedText::sentences_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("statusBy");
    QTest::addColumn<QString>("reviewedBy");
    QTest::addColumn<QString>("createdAt");
    QTest::addColumn<QString>("text");

    const int reviewed = int(DprStatus::reviewed);
    const int approved = int(DprStatus::approved);
    const int submitted = int(DprStatus::submitted);
    // Both names are given and statusBy wins; the reviewer is used only when it is missing, as in
    // the next row.
    QTest::newRow("approved by its author")
        << approved << "Meera Nair"
        << "Ravi"
        << "2025-03-05T10:00:00"
        << "Approved by Meera Nair, so it is locked. Ask HR if you need it reopened.";
    QTest::newRow("reviewed, only a reviewer") << reviewed << ""
                                               << "Ravi"
                                               << "2025-03-05T10:00:00"
                                               << "Reviewed by Ravi, so it is locked. Ask HR if you need it reopened.";
    QTest::newRow("reviewed by nobody named") << reviewed << ""
                                              << ""
                                              << "2025-03-05T10:00:00"
                                              << "Reviewed by HR, so it is locked. Ask HR if you need it reopened.";
    // The 18:30 cutoff appears as 6:30 PM, on the report's day.
    QTest::newRow("past its deadline") << submitted << ""
                                       << ""
                                       << "2025-03-05T10:00:00"
                                       << "Editing closed at 6:30 PM on 5 Mar. Ask HR if you need it reopened.";
    QTest::newRow("no day to count from") << submitted << ""
                                          << ""
                                          << "not a time"
                                          << "Ask HR if you need it reopened.";
}

void tst_LockedText::sentences()
{
    QFETCH(int, status);
    QFETCH(QString, statusBy);
    QFETCH(QString, reviewedBy);
    QFETCH(QString, createdAt);
    ReportWithEditState copy;
    copy.report.status = DprStatus(status);
    // An empty column leaves the field unset instead of storing an empty name.
    if (!statusBy.isEmpty())
        copy.report.statusBy = statusBy;
    if (!reviewedBy.isEmpty())
        copy.report.reviewedBy = reviewedBy;
    copy.report.createdAt = createdAt;
    // A row with an unreadable createdAt gets an unreadable report date too, so neither can supply
    // the day.
    copy.report.reportDate = createdAt.startsWith(u"2025"_s) ? u"2025-03-05"_s : u"garbled"_s;
    DprSettings settings;
    settings.editCutoffTime = u"18:30"_s;
    QTEST(employee::lockedText(copy, settings), "text");
}

QTEST_GUILESS_MAIN(tst_LockedText)
#include "tst_locked_text.moc"

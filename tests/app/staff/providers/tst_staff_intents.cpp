/*
 * Tests intents, one-shot values kept in a ProviderContainer until a widget takes them. A test
 * sets an intent through its notifier, before or after a consuming widget exists, lets the event
 * loop run, and checks what the widget received. After delivery the intent must read nullopt
 * again, which is what keeps it from being applied twice. Each test builds its own container, so
 * no value carries over from one to the next.
 */
#include "features/staff/providers/StaffIntents.h"

#include <QTest>
#include <QWidget>

using namespace vuv;
using namespace vuv::staff;

namespace {

// A page that applies the directory search: it records every value it took.
class Target : public QWidget
{
public:
    Target(ProviderContainer &container)
    {
        consumeIntent<QString>(this, container, directorySearchIntent,
                               [this](const QString &text) { applied.append(text); });
    }
    // Keeps order and repeats, so a value delivered twice shows up as a second entry.
    QStringList applied;
};

} // namespace

class tst_StaffIntents : public QObject
{
    Q_OBJECT

private slots:
    void setBeforeTheTargetExists();
    void setWhileShown();
    void setTwiceKeepsTheLater();
    void intentsOutliveTheirTargets();
    void inboxTakesTabAndSelectionTogether();
};

void tst_StaffIntents::setBeforeTheTargetExists()
{
    ProviderContainer c;
    c.notifier(directorySearchIntent).set(QStringLiteral("sales"));
    Target page(c);
    page.show();
    // Not during construction: after the first frame.
    QVERIFY(page.applied.isEmpty());
    QTRY_COMPARE(page.applied, QStringList{QStringLiteral("sales")});
    QCOMPARE(c.read(directorySearchIntent), std::nullopt);
    // Lets the event loop run on, so that a second delivery would have time to arrive before the
    // size is checked.
    QTest::qWait(10);
    QCOMPARE(page.applied.size(), 1);
}

void tst_StaffIntents::setWhileShown()
{
    ProviderContainer c;
    Target page(c);
    page.show();
    QTest::qWait(10);
    QVERIFY(page.applied.isEmpty());
    // A default QString is still a set value and must be delivered; only nullopt means that there
    // is no intent.
    c.notifier(directorySearchIntent).set(QString());
    QTRY_COMPARE(page.applied, QStringList{QString()});
    QCOMPARE(c.read(directorySearchIntent), std::nullopt);
    c.notifier(directorySearchIntent).set(QStringLiteral("ops"));
    // The outer parentheses keep the commas of the braced list inside one macro argument.
    QTRY_COMPARE(page.applied, (QStringList{QString(), QStringLiteral("ops")}));
    QCOMPARE(c.read(directorySearchIntent), std::nullopt);
}

void tst_StaffIntents::setTwiceKeepsTheLater()
{
    ProviderContainer c;
    c.notifier(directorySearchIntent).set(QStringLiteral("first"));
    c.notifier(directorySearchIntent).set(QStringLiteral("second"));
    // A second set replaces the first; the values are not queued.
    QCOMPARE(c.read(directorySearchIntent), std::optional<QString>(QStringLiteral("second")));
    Target page(c);
    QTRY_COMPARE(page.applied, QStringList{QStringLiteral("second")});
    // The other text intent is a provider of its own.
    QCOMPARE(c.read(settingsTabIntent), std::nullopt);
}

void tst_StaffIntents::intentsOutliveTheirTargets()
{
    ProviderContainer c;
    {
        // The inner scope destroys this page before the intent is set, and the wait gives it time
        // to do its first-frame work while it lives.
        Target page(c);
        QTest::qWait(10);
    }
    c.notifier(directorySearchIntent).set(QStringLiteral("late"));
    QTest::qWait(10);
    // Nobody took it; it waits (intents are never disposed) for the next page.
    QCOMPARE(c.read(directorySearchIntent), std::optional<QString>(QStringLiteral("late")));
    Target next(c);
    QTRY_COMPARE(next.applied, QStringList{QStringLiteral("late")});
}

// Two intents set back to back must arrive in one callback, so that the inbox never acts on the
// selection before it knows the tab.
void tst_StaffIntents::inboxTakesTabAndSelectionTogether()
{
    ProviderContainer c;
    QList<std::pair<std::optional<InboxTab>, std::optional<qint64>>> applied;
    QWidget inbox;
    consumeInboxIntents(&inbox, c, [&](std::optional<InboxTab> tab, std::optional<qint64> id) {
        applied.append({tab, id});
    });
    QTest::qWait(10);
    // With neither intent set the callback must not run, not even with two empty values.
    QVERIFY(applied.isEmpty());
    c.notifier(inboxTabIntent).set(InboxTab::filed);
    c.notifier(inboxSelectIntent).set(42);
    // One call per intent would also pass through size 1, but then one half of the first pair
    // would be empty and the comparisons below would fail.
    QTRY_COMPARE(applied.size(), 1);
    QCOMPARE(applied[0].first, std::optional<InboxTab>(InboxTab::filed));
    QCOMPARE(applied[0].second, std::optional<qint64>(42));
    QCOMPARE(c.read(inboxTabIntent), std::nullopt);
    QCOMPARE(c.read(inboxSelectIntent), std::nullopt);
    // A selection alone leaves the tab as it is.
    c.notifier(inboxSelectIntent).set(7);
    QTRY_COMPARE(applied.size(), 2);
    QCOMPARE(applied[1].first, std::nullopt);
    QCOMPARE(applied[1].second, std::optional<qint64>(7));
}

QTEST_MAIN(tst_StaffIntents)
#include "tst_staff_intents.moc"

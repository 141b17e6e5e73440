// What a screen reader's review of a page meets: the texts the page shows are
// in the accessible tree, each under its own text as static text, and what is
// hidden is not.

#include "../app/employee/EmployeeApp.h"
#include "StaffConsole.h"

#include "theme/Fonts.h"
#include "ui/VuvLabel.h"

#include <QAccessible>
#include <QSet>
#include <QTest>
#include <QVBoxLayout>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// The objects a review of `root` reads, by the name it reads for each: what is
// invisible (and all under it) is skipped, as a screen reader skips it.
QHash<QObject *, QString> readNames(QWidget *root)
{
    QHash<QObject *, QString> read;
    std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
        if (!node || node->state().invisible)
            return;
        if (const QString name = node->text(QAccessible::Name); !name.isEmpty() && node->object())
            read.insert(node->object(), name);
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(root));
    return read;
}

// Every label of `page` with a text: shown ones read as their text, hidden
// ones not read at all.
QStringList labelFaults(QWidget &window, QWidget *page)
{
    const QHash<QObject *, QString> read = readNames(&window);
    QStringList faults;
    int shown = 0;
    for (VuvLabel *label : page->findChildren<VuvLabel *>()) {
        if (label->text().isEmpty())
            continue;
        const bool visible = label->isVisibleTo(&window);
        const auto at = read.constFind(label);
        if (visible) {
            ++shown;
            const QString expected = label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
            if (at == read.cend())
                faults << u"\"%1\" is shown and not read"_s.arg(label->text());
            else if (*at != expected)
                faults << u"\"%1\" reads as \"%2\""_s.arg(label->text(), *at);
            else if (QAccessible::queryAccessibleInterface(label)->role() != QAccessible::StaticText &&
                     QAccessible::queryAccessibleInterface(label)->role() != QAccessible::Heading)
                faults << u"\"%1\" is read as no text"_s.arg(label->text());
        } else if (at != read.cend()) {
            faults << u"\"%1\" is hidden and read"_s.arg(label->text());
        }
    }
    if (shown == 0)
        faults << u"no text shown"_s;
    return faults;
}

} // namespace

class tst_ReadingTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    void labelIsReadAsItsText_data();
    void labelIsReadAsItsText();
    void employeePagesReadTheirTexts_data();
    void employeePagesReadTheirTexts();
    void staffPagesReadTheirTexts_data();
    void staffPagesReadTheirTexts();
};

void tst_ReadingTree::labelIsReadAsItsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("givenName");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QString>("read"); // empty: not in the tree

    QTest::newRow("its text") << u"Net pay"_s << QString() << false << u"Net pay"_s;
    QTest::newRow("the name it was given")
        << u"₹42,822"_s << u"Net pay ₹42,822.58"_s << false << u"Net pay ₹42,822.58"_s;
    QTest::newRow("hidden") << u"No fingerprint reader can be used now."_s << QString() << true << QString();
}

// A label read as static text, under its text or the name given it; its new
// text once changed; nothing while hidden.
void tst_ReadingTree::labelIsReadAsItsText()
{
    QFETCH(QString, text);
    QFETCH(QString, givenName);
    QFETCH(bool, hidden);
    QFETCH(QString, read);

    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *label = new VuvLabel(text);
    if (!givenName.isEmpty())
        label->setAccessibleName(givenName);
    column->addWidget(label);
    column->addWidget(new VuvLabel(u"Payslip"_s));
    label->setVisible(!hidden);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(label);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::StaticText);
    QCOMPARE(readNames(&window).value(label), read);
    if (!hidden && givenName.isEmpty()) {
        label->setText(u"Gross pay"_s);
        QCOMPARE(readNames(&window).value(label), u"Gross pay"_s);
    }
    // Never a stop: a text is read, not visited.
    QVERIFY(!(label->focusPolicy() & Qt::TabFocus));
}

void tst_ReadingTree::employeePagesReadTheirTexts_data()
{
    QTest::addColumn<QString>("location");
    for (const QString &location : kEmployeePages)
        QTest::newRow(qPrintable(location)) << location;
}

void tst_ReadingTree::employeePagesReadTheirTexts()
{
    QFETCH(QString, location);
    EmployeeApp app;
    QVERIFY(app.start(1280, 820));
    QVERIFY(app.open(location));
    const QStringList faults = labelFaults(app.window, app.router->currentPage());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void tst_ReadingTree::staffPagesReadTheirTexts_data()
{
    QTest::addColumn<QString>("location");
    for (const QString &location : {u"/hr"_s, u"/hr/payroll"_s, u"/hr/employees/e1"_s, u"/hr/tools"_s})
        QTest::newRow(qPrintable(location)) << location;
}

void tst_ReadingTree::staffPagesReadTheirTexts()
{
    QFETCH(QString, location);
    StaffConsole console;
    QVERIFY(console.start(1280, 820));
    QVERIFY(console.open(location));
    const QStringList faults = labelFaults(console.window, console.router->currentPage());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

QTEST_MAIN(tst_ReadingTree)
#include "tst_reading_tree.moc"

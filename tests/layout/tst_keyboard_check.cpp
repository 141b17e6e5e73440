// The keyboard walk itself, on small windows built to show one fault each: a
// fault a page can have must come out of walkByKeyboard(), and the same
// window without it must come out clean. The keyboard sweeps trust what is
// proved here.

#include "KeyboardSweep.h"

#include "features/staff/widgets/FrozenTable.h"
#include "theme/Fonts.h"
#include "ui/OverlayHost.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// A coloured tile that takes the focus and draws a ring when it has it: over
// its own edge, or outside it, in a colour given.
class Tile : public QWidget
{
public:
    Tile(QColor fill, QColor ring, int offset, QWidget *parent)
        : QWidget(parent), m_fill(fill), m_ring(ring), m_offset(offset)
    {
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(u"Net pay ₹42,822.58"_s);
        setMinimumSize(160, 60);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRect box = rect().adjusted(6, 6, -6, -6);
        p.fillRect(box, m_fill);
        if (!hasFocus())
            return;
        // A band 2 px wide whose inner edge lies `offset` outside the box.
        const QRect outer = box.adjusted(-m_offset - 2, -m_offset - 2, m_offset + 2, m_offset + 2);
        QRegion band(outer);
        band -= QRegion(outer.adjusted(2, 2, -2, -2));
        p.setClipRegion(band);
        p.fillRect(outer, m_ring);
    }

private:
    QColor m_fill;
    QColor m_ring;
    int m_offset;
};

// The page of a window: what the walk judges.
struct Page
{
    std::unique_ptr<QWidget> window;
    QWidget *page = nullptr;
};

Page whitePage()
{
    Page p;
    p.window = std::make_unique<QWidget>();
    p.window->setAutoFillBackground(true);
    QPalette palette = p.window->palette();
    palette.setColor(QPalette::Window, Qt::white);
    p.window->setPalette(palette);
    p.window->resize(420, 360);
    new QVBoxLayout(p.window.get());
    p.page = new QWidget(p.window.get());
    // Controls that show the focus plainly, as the design system's do.
    p.page->setStyleSheet(u"QPushButton, QLineEdit { border: 1px solid #8a8a8a; padding: 6px; background: white; }"
                          u"QPushButton:focus, QLineEdit:focus { border: 2px solid #4a3ad0; }"_s);
    p.window->layout()->addWidget(p.page);
    return p;
}

QLineEdit *namedField(const QString &label, QWidget *page, QLayout *layout)
{
    auto *caption = new QLabel(label, page);
    auto *field = new QLineEdit(page);
    caption->setBuddy(field);
    layout->addWidget(caption);
    layout->addWidget(field);
    return field;
}

using Build = std::function<void(QWidget *page)>;

// A table of three painted rows, as the payroll register is: one Tab stop
// with a ring on its current row.
staff::FrozenTable *threeRows(QWidget *page)
{
    staff::FrozenTableParams params;
    params.frozenWidth = 120;
    params.scrollWidth = 200;
    params.rowCount = 3;
    params.rowHeight = 32;
    params.frozenCell = [](QPainter &p, int row, const QRectF &rect, bool) {
        p.drawText(rect, u"Employee %1"_s.arg(row + 1));
    };
    params.rowCells = [](QPainter &, int, const QRectF &, bool) {};
    params.rowLabel = [](int row) { return u"Employee %1"_s.arg(row + 1); };
    params.name = u"Register"_s;
    auto *table = new staff::FrozenTable(params, page);
    return table;
}

// A button that Shift+Tab takes somewhere else than Tab came from.
class WrongWayBack : public QPushButton
{
public:
    using QPushButton::QPushButton;
    QPointer<QWidget> back;

protected:
    bool focusNextPrevChild(bool next) override
    {
        if (!next && back) {
            back->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        return QPushButton::focusNextPrevChild(next);
    }
};

} // namespace

class tst_KeyboardCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    void walkFindsTheFault_data();
    void walkFindsTheFault();
    void dialogWalkFindsTheFault_data();
    void dialogWalkFindsTheFault();
};

void tst_KeyboardCheck::walkFindsTheFault_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<QString>("fault"); // part of the fault expected; empty: none

    // Two labelled fields and a button, in the order they stand.
    const auto form = [](QWidget *page) {
        auto *layout = new QVBoxLayout(page);
        namedField(u"Name"_s, page, layout);
        namedField(u"Designation"_s, page, layout);
        layout->addWidget(new QPushButton(u"Save"_s, page));
    };
    QTest::newRow("a form in order") << Build(form) << QString();
    QTest::newRow("a field named by its placeholder only") << Build([](QWidget *page) {
        auto *layout = new QVBoxLayout(page);
        namedField(u"Name"_s, page, layout);
        auto *field = new QLineEdit(page);
        field->setPlaceholderText(u"Designation"_s);
        layout->addWidget(field);
    }) << u"QLineEdit in QWidget has no accessible name"_s;
    QTest::newRow("a stop out of order") << Build([](QWidget *page) {
        auto *layout = new QVBoxLayout(page);
        QLineEdit *name = namedField(u"Name"_s, page, layout);
        QLineEdit *designation = namedField(u"Designation"_s, page, layout);
        auto *save = new QPushButton(u"Save"_s, page);
        layout->addWidget(save);
        QWidget::setTabOrder(save, designation);
        QWidget::setTabOrder(name, save);
    }) << u"comes after"_s;
    QTest::newRow("a button before its left neighbour") << Build([](QWidget *page) {
        auto *layout = new QHBoxLayout(page);
        auto *back = new QPushButton(u"Back"_s, page);
        auto *next = new QPushButton(u"Continue"_s, page);
        layout->addWidget(back);
        layout->addWidget(next);
        QWidget::setTabOrder(next, back);
    }) << u"QPushButton \"Back\" comes after QPushButton \"Continue\""_s;
    // A list on the left read to its end, then the form on the right from its top.
    QTest::newRow("two columns, one after the other") << Build([](QWidget *page) {
        auto *columns = new QHBoxLayout(page);
        auto *left = new QVBoxLayout;
        auto *right = new QVBoxLayout;
        columns->addLayout(left);
        columns->addLayout(right);
        for (const QString &name : {u"Meera Iyer"_s, u"Venkatesh"_s, u"Asha Rao"_s})
            left->addWidget(new QPushButton(name, page));
        namedField(u"Name"_s, page, right);
        right->addWidget(new QPushButton(u"Save"_s, page));
        right->addStretch();
    }) << QString();
    // The header's buttons on the right come after the body below them.
    QTest::newRow("the header's button after the body") << Build([](QWidget *page) {
        auto *layout = new QVBoxLayout(page);
        auto *header = new QHBoxLayout;
        layout->addLayout(header);
        auto *title = new QLabel(u"Report"_s, page);
        auto *close = new QPushButton(u"Close"_s, page);
        header->addWidget(title, 1);
        header->addWidget(close);
        QLineEdit *task = namedField(u"Task"_s, page, layout);
        auto *add = new QPushButton(u"Add task"_s, page);
        layout->addWidget(add);
        QWidget::setTabOrder(task, close);
        QWidget::setTabOrder(close, add);
    }) << u"QPushButton \"Close\" comes after"_s;
    QTest::newRow("a scroll area as an unmarked stop") << Build([](QWidget *page) {
        auto *layout = new QVBoxLayout(page);
        auto *area = new QScrollArea(page);
        area->setAccessibleName(u"Page"_s);
        auto *column = new QWidget;
        auto *inner = new QVBoxLayout(column);
        inner->addWidget(new QPushButton(u"Save"_s, column));
        area->setWidget(column);
        area->setWidgetResizable(true);
        area->setFrameShape(QFrame::NoFrame);
        area->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(area);
    }) << u"QScrollArea \"Page\" shows no mark of the focus"_s;
    QTest::newRow("a ring outside a coloured tile") << Build([](QWidget *page) {
        auto *layout = new QVBoxLayout(page);
        layout->addWidget(new Tile(QColor(0x4a, 0x3a, 0xd0), QColor(0x4a, 0x3a, 0xd0), 3, page));
    }) << QString();
    QTest::newRow("a ring in the tile's colour over its edge") << Build([](QWidget *page) {
        auto *layout = new QVBoxLayout(page);
        layout->addWidget(new Tile(QColor(0x4a, 0x3a, 0xd0), QColor(0x4a, 0x3a, 0xd0), -2, page));
    }) << u"shows no mark of the focus"_s;
    QTest::newRow("a faint ring") << Build([](QWidget *page) {
        auto *layout = new QVBoxLayout(page);
        layout->addWidget(new Tile(QColor(0x4a, 0x3a, 0xd0), QColor(0xe0, 0xe0, 0xe8), 3, page));
    }) << u"shows the focus at 1.3:1"_s;
    QTest::newRow("two buttons named alike") << Build([](QWidget *page) {
        auto *layout = new QVBoxLayout(page);
        for (const QString &holiday : {u"Christmas, 25 Dec"_s, u"Diwali, 20 Oct"_s}) {
            auto *options = new QPushButton(u"⋮"_s, page);
            options->setAccessibleName(u"Holiday options"_s);
            options->setAccessibleDescription(holiday);
            layout->addWidget(options);
        }
    }) << u"2 stops are all named \"Holiday options\""_s;
    QTest::newRow("a control no Tab reaches") << Build([](QWidget *page) {
        auto *layout = new QVBoxLayout(page);
        namedField(u"Name"_s, page, layout);
        auto *options = new QPushButton(u"Options"_s, page);
        options->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(options);
    }) << u"QPushButton \"Options\" is never reached by Tab"_s;
    QTest::newRow("a table's rows reached") << Build([](QWidget *page) {
        auto *layout = new QVBoxLayout(page);
        namedField(u"Name"_s, page, layout);
        layout->addWidget(threeRows(page));
    }) << QString();
    QTest::newRow("a table's rows no Tab reaches") << Build([](QWidget *page) {
        auto *layout = new QVBoxLayout(page);
        namedField(u"Name"_s, page, layout);
        staff::FrozenTable *table = threeRows(page);
        table->body()->setFocusPolicy(Qt::ClickFocus);
        layout->addWidget(table);
    }) << u"FrozenBody \"Register\" is never reached by Tab"_s;
    // Beside the page, as the sidebar stands beside a section's page.
    QTest::newRow("a control beside the page no Tab reaches") << Build([](QWidget *page) {
        auto *layout = new QVBoxLayout(page);
        namedField(u"Name"_s, page, layout);
        auto *account = new QPushButton(u"Account"_s, page->window());
        account->setFocusPolicy(Qt::NoFocus);
        page->window()->layout()->addWidget(account);
    }) << u"QPushButton \"Account\" beside the page is never reached by Tab"_s;
    QTest::newRow("Shift+Tab back another way") << Build([](QWidget *page) {
        auto *layout = new QVBoxLayout(page);
        QLineEdit *name = namedField(u"Name"_s, page, layout);
        auto *save = new WrongWayBack(u"Save"_s, page);
        layout->addWidget(save);
        auto *account = new QPushButton(u"Account"_s, page->window());
        page->window()->layout()->addWidget(account);
        // Back from Save to the button beside the page, not to Name.
        save->back = account;
        Q_UNUSED(name);
    }) << u"Shift+Tab from QPushButton \"Save\" goes to QPushButton \"Account\", not back to QLineEdit"_s;
    QTest::newRow("a field that keeps the Tab") << Build([](QWidget *page) {
        auto *layout = new QVBoxLayout(page);
        auto *caption = new QLabel(u"Notes"_s, page);
        auto *notes = new QPlainTextEdit(page);
        notes->setAccessibleName(u"Notes"_s);
        layout->addWidget(caption);
        layout->addWidget(notes);
        layout->addWidget(new QPushButton(u"Save"_s, page));
    }) << u"Tab stays in QPlainTextEdit"_s;
}

// Each window walked from a focus outside its page (a button above it, as the
// sidebar stands before a page).
void tst_KeyboardCheck::walkFindsTheFault()
{
    QFETCH(Build, build);
    QFETCH(QString, fault);
    Page p = whitePage();
    auto *before = new QPushButton(u"Today"_s, p.window.get());
    p.window->layout()->removeWidget(p.page);
    p.window->layout()->addWidget(before);
    p.window->layout()->addWidget(p.page);
    build(p.page);
    p.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.window.get()));
    QApplication::setActiveWindow(p.window.get());
    before->setFocus(Qt::OtherFocusReason);
    QList<KeyStop> stops;
    const QStringList faults = walkByKeyboard(
        *p.window, p.page, [] { QCoreApplication::processEvents(); }, &stops);
    if (fault.isEmpty()) {
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QVERIFY(!stops.isEmpty());
    } else {
        QVERIFY2(std::any_of(faults.cbegin(), faults.cend(), [&](const QString &f) { return f.contains(fault); }),
                 qPrintable(u"expected \"%1\", found:\n%2"_s.arg(fault, faults.join(u'\n'))));
    }
}

namespace {

// How a dialog stands over the window for a row of dialogWalkFindsTheFault().
enum class Over {
    host,         // pushed on the window's overlay host, as every dialog is
    page,         // a panel laid on the page by hand, with no host to keep the Tab
    openerHidden, // on the host, and the control that opened it goes while it stands
};

} // namespace

void tst_KeyboardCheck::dialogWalkFindsTheFault_data()
{
    QTest::addColumn<Over>("over");
    QTest::addColumn<QString>("fault"); // part of the fault expected; empty: none

    QTest::newRow("a dialog on the host") << Over::host << QString();
    QTest::newRow("a panel Tab leaves") << Over::page << u"Tab leaves it for QPushButton \"Holidays\""_s;
    QTest::newRow("its opener gone") << Over::openerHidden
                                     << u"not back to QPushButton \"Delete holiday\" that opened it"_s;
}

// A confirmation opened from a focused button: walked from where it puts the
// focus, then closed by Escape.
void tst_KeyboardCheck::dialogWalkFindsTheFault()
{
    QFETCH(Over, over);
    QFETCH(QString, fault);
    Page p = whitePage();
    // A control before the one that opens it: where the focus would fall,
    // round the window's chain, if nothing gave it back.
    p.page->setLayout(new QVBoxLayout);
    p.page->layout()->addWidget(new QPushButton(u"Holidays"_s, p.page));
    auto *opener = new QPushButton(u"Delete holiday"_s, p.page);
    p.page->layout()->addWidget(opener);
    p.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.window.get()));
    QApplication::setActiveWindow(p.window.get());
    opener->setFocus(Qt::TabFocusReason);

    auto *panel = new QWidget;
    panel->setAutoFillBackground(true);
    panel->setStyleSheet(p.page->styleSheet());
    auto *column = new QVBoxLayout(panel);
    column->addWidget(new QLabel(u"Delete Diwali?"_s, panel));
    auto *cancel = new QPushButton(u"Cancel"_s, panel);
    column->addWidget(cancel);
    column->addWidget(new QPushButton(u"Delete"_s, panel));
    ManualAnimationDriver driver;
    const auto settle = [&] {
        driver.advance(1000);
        QCoreApplication::processEvents();
    };
    if (over == Over::page) {
        panel->setParent(p.page);
        p.page->layout()->addWidget(panel);
        panel->show();
    } else {
        OverlayHost::of(p.window.get())->push(panel, OverlayRoute::Placement::centered);
    }
    settle();
    cancel->setFocus(Qt::OtherFocusReason);
    QStringList faults = walkByKeyboard(*p.window, panel, settle, nullptr, true);
    if (over != Over::page) {
        if (over == Over::openerHidden)
            opener->hide();
        faults << escapeGivesTheFocusBack(*p.window, settle);
    }
    if (fault.isEmpty())
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    else
        QVERIFY2(std::any_of(faults.cbegin(), faults.cend(), [&](const QString &f) { return f.contains(fault); }),
                 qPrintable(u"expected \"%1\", found:\n%2"_s.arg(fault, faults.join(u'\n'))));
}

QTEST_MAIN(tst_KeyboardCheck)
#include "tst_keyboard_check.moc"

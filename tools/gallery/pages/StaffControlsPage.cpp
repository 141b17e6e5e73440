// The staff kit's form and choice controls: fields, selects (one open), table
// header and rows, switches, chips, tabs and the period stepper.
#include "Gallery.h"

#include "features/staff/widgets/HrChip.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrSelect.h"
#include "features/staff/widgets/HrSwitch.h"
#include "features/staff/widgets/HrTable.h"
#include "features/staff/widgets/HrTabs.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/InputFilters.h"
#include "features/staff/widgets/PeriodStepper.h"
#include "theme/Theme.h"
#include "ui/PopupMenu.h"
#include "ui/VuvLabel.h"

#include <QLineEdit>
#include <QVBoxLayout>

using namespace vuv;
using namespace vuv::staff;

namespace {

// The shared width lets the fields line up as grid columns: four fields of 250 px with three gaps
// of 20 px take 1060 px.
HrField *staffField(const QString &label, int width = 250)
{
    auto *f = new HrField(label);
    f->setFixedWidth(width);
    return f;
}

QWidget *fields()
{
    auto *plain = staffField(u"Full name"_qs);
    plain->setHint(u"e.g. Asha Rao"_qs);
    plain->setHelp(u"As printed on the ID card"_qs);
    auto *money = staffField(u"Basic salary"_qs);
    money->setPrefix(u"₹"_qs);
    // The input filter is installed before the sample amount, so the field already has its money
    // rules when the text arrives.
    money->setInputFilter(moneyFormatters());
    money->setText(u"25,000"_qs);
    money->setHelp(u"Per month"_qs);
    // Has both a help text and an error, to show which of the two wins. The value ends in the
    // letter o, not a zero, so it really is not a whole number as the error says.
    auto *error = staffField(u"Late grace (minutes)"_qs);
    error->setText(u"9o"_qs);
    error->setHelp(u"Minutes after the in-time"_qs);
    error->setError(u"Enter whole minutes."_qs);
    auto *emptyError = staffField(u"Employee code"_qs);
    emptyError->setMono(true);
    emptyError->setText(u"EMP-014"_qs);
    // Passes a null string as the error, which is a different case from not calling setError at
    // all, as the plain field does.
    emptyError->setError(QString());
    auto *disabled = staffField(u"Joined"_qs);
    disabled->setText(u"1 Apr 2023"_qs);
    disabled->setEnabled(false);
    auto *password = staffField(u"Password"_qs);
    password->setObscure(true);
    password->setText(u"s3cret-pass"_qs);
    auto *dense = staffField(u"OT starts after (hours)"_qs);
    // The dense look is not a mode of its own here: it comes from setting a lower box and a
    // smaller font one by one.
    dense->setBoxHeight(38);
    dense->setFontSize(13.5);
    dense->setText(u"1.5"_qs);
    dense->setHelp(u"Counted per day"_qs);
    auto *notes = staffField(u"Address"_qs);
    // The text below has four lines, one more than this limit, so the sample also shows what
    // happens to the line that does not fit.
    notes->setMaxLines(3);
    notes->setPrefix(u"#"_qs);
    notes->setText(u"14, Lake View Road\nKoramangala 5th Block\nBengaluru 560095\nKarnataka"_qs);
    return gallery::grid({{plain, money, error, emptyError}, {disabled, password, dense, notes}}, 20, 16);
}

// Callers must name T, as in select<QString>. The compiler cannot work it out from a plain QString
// passed for std::optional<T>, nor from a braced list of items.
template<typename T>
HrSelect<T> *select(const QString &label, QList<std::pair<T, QString>> items, std::optional<T> value, bool live = true)
{
    auto *s = new HrSelect<T>;
    s->setFixedWidth(250);
    s->setLabel(label);
    s->setPlaceholder(u"Choose"_qs);
    s->setItems(std::move(items));
    s->setValue(std::move(value));
    // The handler does nothing with the picked value; it is there so that the select has one. With
    // live set to false no handler is installed, and that makes the inert sample.
    if (live)
        s->setOnChanged([](const T &) {});
    return s;
}

QWidget *selects()
{
    const QList<std::pair<QString, QString>> departments{
        {u"web"_qs, u"Web Development"_qs}, {u"sales"_qs, u"Sales"_qs}, {u"ops"_qs, u"Operations"_qs}};
    auto *chosen = select<QString>(u"Department"_qs, departments, u"sales"_qs);
    chosen->setIcon(0xE7EF);
    // The key legal is missing from departments, so no item matches the value and the select falls
    // back to its placeholder.
    auto *empty = select<QString>(u"Department"_qs, departments, u"legal"_qs);
    empty->setHelp(u"Not in the list: the placeholder shows"_qs);
    auto *inert = select<QString>(u"Role"_qs, {{u"hr"_qs, u"HR"_qs}}, u"hr"_qs, false);
    inert->setHelp(u"Only an Admin can change roles"_qs);

    // An open menu, drawn in place under its select.
    auto *open = new QWidget;
    // A plain container without a layout, so the select and the menu inside it are placed by
    // coordinates. The fixed size reserves room for both, since no layout reports their extent to
    // the row around it.
    open->setFixedSize(270, 290);
    auto *openSelect = select<QString>(u"Maps to"_qs,
                                       {{u"id"_qs, u"Employee ID"_qs},
                                        {u"date"_qs, u"Date"_qs},
                                        {u"in"_qs, u"In time"_qs},
                                        {u"out"_qs, u"Out time"_qs}},
                                       u"date"_qs);
    // Reparented before the page is shown, so the select becomes visible together with its
    // container and needs no show() of its own.
    openSelect->setParent(open);
    openSelect->move(0, 0);
    openSelect->adjustSize();
    // The entries are read back from the select, so the menu cannot drift from its items. With
    // date as the value, selectedIndex() should be 1 and the second entry carries the mark.
    QList<PopupMenu::Entry> entries;
    for (int i = 0; i < openSelect->labels().size(); ++i)
        entries.append({openSelect->labels()[i], i == openSelect->selectedIndex()});
    auto *menu = new PopupMenu(entries, open);
    menu->setMinimumMenuWidth(250);
    // Laid out before the page is shown, so placed by hand: under the select's box (its bottom edge).
    openSelect->resize(250, openSelect->sizeHint().height());
    // Needs the select's final height, so it comes after the resize. The menu starts 2 px below
    // the select and takes its own size hint.
    menu->setGeometry(QRect(QPoint(0, openSelect->height() + 2), menu->sizeHint()));
    // Index 2 is the In time entry, while the chosen one is Date at index 1, so the highlighted
    // and the chosen looks show side by side.
    menu->setHighlighted(2);
    return gallery::row({chosen, empty, inert, open}, 20, Qt::AlignTop);
}

QWidget *label(const QString &text, int weight = 600)
{
    auto *l = new VuvLabel(text, vuvText(13.5, {.weight = weight}));
    // Lets the label grow sideways into the width its column offers, while its height stays at the
    // preferred one.
    l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return l;
}

QWidget *table()
{
    // The second value is a fixed width and the third a share of what is left. The shares are 2,
    // 1.4, 1 and 1, which add up to 5.4, so Employee gets about 37% of the room beside the fixed
    // 170 px column.
    const QList<HrCol> columns{{u"Employee"_qs, std::nullopt, 2.0},
                               {u"Department"_qs, std::nullopt, 1.4},
                               {u"Last filed"_qs},
                               {u"Attendance"_qs},
                               {QString(), 170.0, 1.0, true}};
    auto *box = new QWidget;
    box->setFixedWidth(1000);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The header and the rows are given the same column list; that is what keeps their cells in
    // line. A column added to the list also needs a cell in each row below.
    column->addWidget(new HrTableHeader(columns));
    struct Row
    {
        QString name, dept, filed, att;
        int state; // 0 rest, 1 hovered, 2 focused, 3 selected tint, 4 inactive
    };
    const QList<Row> rows{{u"Asha Rao"_qs, u"Web Development"_qs, u"12 Mar 2025"_qs, u"22 / 23"_qs, 0},
                          {u"Vikram Shah"_qs, u"Sales"_qs, u"11 Mar 2025"_qs, u"21 / 23"_qs, 1},
                          {u"Meera Iyer"_qs, u"Accounts"_qs, u"—"_qs, u"18 / 23"_qs, 2},
                          {u"Rohan Das"_qs, u"Operations"_qs, u"12 Mar 2025"_qs, u"23 / 23"_qs, 3},
                          {u"Kiran Bose"_qs, u"Digital Marketing"_qs, u"2 Jan 2025"_qs, u"0 / 23"_qs, 4}};
    // The state number picks at most one of the four special looks, and 0 passes through all the
    // tests unchanged. Hover and focus are forced through showState, so the page shows them
    // without a pointer or keyboard.
    for (const Row &r : rows) {
        auto *action = new VuvLabel(u"Open profile"_qs, vuvText(13, {.weight = 700}));
        action->setColorRole(&ColorRoles::primary);
        auto *row = new HrTableRow(columns, {label(r.name, 700), label(r.dept), label(r.filed), label(r.att), action});
        row->setOnTap([] {});
        row->setSemanticLabel(r.name);
        if (r.state == 1)
            row->showState(true, false, false);
        if (r.state == 2)
            row->showState(false, false, true);
        if (r.state == 3)
            row->setBackground(HrTonesX::hr().selected);
        if (r.state == 4)
            row->setContentOpacity(0.6);
        column->addWidget(row);
    }
    return box;
}

QWidget *choices()
{
    auto *on = new HrSwitch(true);
    on->setOnChanged([](bool) {});
    auto *off = new HrSwitch(false);
    off->setOnChanged([](bool) {});
    auto *compactOn = new HrSwitch(true, true);
    compactOn->setOnChanged([](bool) {});
    // No change handler is set on this one, unlike the other four switches; that is what makes it
    // the inert sample.
    auto *inert = new HrSwitch(false);
    auto *focusedOn = new HrSwitch(true);
    focusedOn->setOnChanged([](bool) {});
    // Uses the same flags as the focused table row, so the focus look appears without real
    // keyboard focus.
    focusedOn->showState(false, false, true);

    auto *selected = new HrChip(u"Delayed"_qs, true);
    selected->setOnTap([] {});
    auto *unselected = new HrChip(u"Pending"_qs, false);
    unselected->setOnTap([] {});
    auto *leading = new HrChip(u"Delayed only"_qs, false);
    leading->setLeadingTriangle(true);
    leading->setOnTap([] {});
    auto *colored = new HrChip(u"Reviewed"_qs, true);
    const ColorRoles &c = theme().colors();
    colored->setSelectedColors(HrChipColors{c.primaryContainer, c.onPrimaryContainer, c.primary});
    colored->setOnTap([] {});

    auto *depts = new DeptChips;
    depts->setDepartments({u"Sales"_qs, QString(), u"Field Service"_qs});
    depts->setSelected(u"Sales"_qs);
    depts->setFixedWidth(640);

    return gallery::column({gallery::row({on, off, compactOn, inert, focusedOn,
                                          gallery::caption(u"on · off · compact · inert · focused while on"_qs)}),
                            gallery::row({selected, unselected, leading, colored}, 8), depts});
}

// These serve as the keys of the two tab strips. As separate scoped enums they keep the strips
// apart: a View value does not compile where a Tab is expected.
enum class Tab { filed, missing, late };
enum class View { daily, monthly };

QWidget *tabs()
{
    auto *regular = new HrTabs<Tab>(false);
    // After the key and label come an optional icon, an optional count and optional badge colours.
    // Missing passes a count of 0, which is not the same as Late, where the count is left out.
    regular->setTabs({{Tab::filed, u"Filed"_qs, std::nullopt, 41},
                      {Tab::missing, u"Missing"_qs, std::nullopt, 0,
                       std::pair{theme().colors().errorContainer, theme().colors().onErrorContainer}},
                      {Tab::late, u"Late"_qs}});
    regular->setValue(Tab::filed);
    auto *compact = new HrTabs<View>(true);
    compact->setTabs({{View::daily, u"Daily"_qs, 0xE8DF}, {View::monthly, u"Monthly grid"_qs, 0xE9B0}});
    compact->setValue(View::monthly);
    return gallery::row({regular, compact}, 24);
}

// A stepper without an onNext handler shows its next button muted. Only the year stepper gets one,
// so the other three stand for a period that has reached today.
QWidget *steppers()
{
    auto *month = new PeriodStepper(u"March 2025"_qs);
    month->setOnPrevious([] {});
    month->setEmphasis(true);
    auto *day = new PeriodStepper(u"Fri, 14 Mar 2025"_qs);
    day->setIcon(0xEBCC);
    day->setStepperHeight(36);
    day->setOnPrevious([] {});
    day->setOnLabelTap([] {});
    auto *year = new PeriodStepper(u"FY 2024-25"_qs);
    year->setOnPrevious([] {});
    year->setOnNext([] {});
    auto *rtl = new PeriodStepper(u"March 2025"_qs);
    rtl->setOnPrevious([] {});
    rtl->setLayoutDirection(Qt::RightToLeft);
    return gallery::row({month, day, year, rtl, gallery::caption(u"next muted at today; last one right to left"_qs)},
                        16);
}

QWidget *makeStaffControls()
{
    return gallery::page({
        gallery::section(u"Text fields"_qs, fields(),
                         u"help, error (the help hidden), an empty error, disabled, obscured, dense, three lines"_qs),
        gallery::section(u"Selects"_qs, selects(), u"chosen with icon, placeholder, inert, and an open menu"_qs),
        gallery::section(u"Table header and rows"_qs, table(),
                         u"1000 px: 170 fixed, the rest 200 : 140 : 100 : 100; hovered, focused, tinted, inactive"_qs),
        gallery::section(u"Switches and chips"_qs, choices()),
        gallery::section(u"Tabs"_qs, tabs(), u"a count of 0 still shows its badge"_qs),
        gallery::section(u"Period stepper"_qs, steppers()),
    });
}

} // namespace

VUV_GALLERY_PAGE_WIDTH(staff_controls, "Staff · Fields, rows and choices", 212, makeStaffControls, 1160)

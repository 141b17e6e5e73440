/*
 * Lets the user pick one active employee, shows both faces of their card and prints it. The
 * settings provider fills m_company, while the directory provider feeds an AsyncPane whose
 * callbacks build the body and then hand it new lists. Selection, search, settings and blood group
 * changes all end in refresh(), which asks selected() who is current and passes the answer to the
 * faces, the row tones and the buttons. The widgets of buildBody() are null until the body exists,
 * so methods that can run earlier test for them. print() is a coroutine that copies what it prints
 * before it waits, because the selection, the settings or the widget itself may be gone
 * afterwards.
 */
#include "features/staff/tools_screen/IdCardDesigner.h"

#include "Errors.h"
#include "documents/PdfFonts.h"
#include "features/staff/employees_screen/DirectoryFilter.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/AsyncPane.h"
#include "features/staff/widgets/EmployeeListModel.h"
#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrEmpty.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/PeopleListView.h"
#include "features/staff/widgets/StaffFormat.h"
#include "features/staff/widgets/TableSkeleton.h"
#include "features/staff/widgets/Toast.h"
#include "features/staff/widgets/documents/IdCardFaces.h"
#include "features/staff/widgets/documents/IdCardPdf.h"
#include "features/staff/widgets/documents/PrintedNotice.h"
#include "files/SafeFileName.h"
#include "platform/async/RunDetached.h"
#include "platform/services/HostServiceProviders.h"
#include "platform/services/Printing.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/Motion.h"
#include "ui/VuvAvatar.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"
#include "ui/WrapLayout.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"
#include "widgets/WriteLedger.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace vuv::staff::tools {

namespace {
constexpr char32_t kIdCardDesignerBadge = 0xEA67;
constexpr char32_t kPrint = 0xE8AD;
constexpr char32_t kTicked = 0xE834;
constexpr char32_t kUnticked = 0xE835;
constexpr int kChooserWidth = 260;
constexpr int kIdCardDesignerGap = 14;

// The preview's ground: the input-fill tone, rounded.
class IdCardDesignerPanel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The tone is looked up at paint time, so a repaint after a theme change picks up the new
    // colour.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(HrTonesX::hr().inputFill);
        p.drawRoundedRect(QRectF(rect()), 16, 16);
    }
};
} // namespace

// One employee of the chooser, painted: the avatar, the name and the code in
// the monospaced face; the selected one on the selected tone, fading in.
//
//  |10| avatar 34 |10| name / code (cut) |10|     rows 2 apart, radius 12
class IdCardDesigner::RowDelegate : public QAbstractItemDelegate
{
public:
    static constexpr int avatar = 34;
    static constexpr int gap = 2;

    RowDelegate(const IdCardDesigner *designer, QObject *parent) : QAbstractItemDelegate(parent), m_designer(designer)
    {}

    static TextStyle nameStyle() { return vuvText(14, {.weight = 700}); }
    static TextStyle codeStyle() { return vuvText(12, {.mono = true}); }
    // The row's height without the gap, from the text in effect: line heights of 18.2 and 15.6
    // round up to 19 + 1 + 16 = 36, more than the avatar's 34, so the row is 36 + 16 = 52.
    static int height()
    {
        const int text = int(std::ceil(nameStyle().lineHeight())) + 1 + int(std::ceil(codeStyle().lineHeight()));
        return qMax(avatar, text) + 16;
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cast is unchecked: the list must show an EmployeeListModel directly, as a proxy
        // model in between would make it invalid.
        const auto *model = static_cast<const EmployeeListModel *>(index.model());
        const Employee &e = model->at(index.row());
        const QRect r = option.rect;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setRenderHint(QPainter::TextAntialiasing);
        const qreal tone = m_designer->toneOf(e.id);
        if (tone > 0) {
            p->setPen(Qt::NoPen);
            // The tone scales the colour's own alpha, so a half-faded row has half the opacity of
            // a selected one. rowFill() repeats this formula and has to change with it.
            p->setBrush(withAlpha(HrTonesX::hr().selected, HrTonesX::hr().selected.alphaF() * tone));
            p->drawRoundedRect(QRectF(r), 12, 12);
        }
        if (option.state & QStyle::State_HasFocus) {
            // A 2 px pen straddles its path, so the path is moved in by 1 to keep the ring inside
            // the row, and the radius drops from 12 to 11 to match.
            p->setPen(QPen(theme().colors().primary, 2));
            p->setBrush(Qt::NoBrush);
            p->drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 11, 11);
        }
        const int top = r.top() + (r.height() - avatar) / 2;
        paintAvatar(*p, QRectF(r.left() + 10, top, avatar, avatar), e.name);
        const int nameH = int(std::ceil(nameStyle().lineHeight()));
        const int codeH = int(std::ceil(codeStyle().lineHeight()));
        const int x = r.left() + 10 + avatar + 10;
        // QRect::right() is left + width - 1, hence the + 1. In a row 236 wide the text starts at
        // 54 and gets 236 - 10 - 54 = 172; a row too narrow for text gets 0 instead of a negative
        // width.
        const int w = qMax(0, r.right() + 1 - 10 - x);
        // Centres the two lines on the avatar, an odd spare pixel going above: 17 + 1 + 13 = 31
        // leaves 3 of 34, and (3 + 1) / 2 puts the name 2 below the avatar's top.
        const int y = top + (avatar - nameH - 1 - codeH + 1) / 2;
        const ColorRoles &c = theme().colors();
        TextBlock::paint(*p, QRectF(x, y, w, nameH), e.name, nameStyle(), c.onSurface, false,
                         Qt::AlignLeft | Qt::AlignVCenter);
        TextBlock::paint(*p, QRectF(x, y + nameH + 1, w, codeH), e.code, codeStyle(), c.onSurfaceVariant, false,
                         Qt::AlignLeft | Qt::AlignVCenter);
        p->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return {option.rect.width(), height()};
    }

private:
    // Borrowed, not owned. The delegate is a child of the list view, which itself sits inside the
    // designer, and it asks the designer for each row's tone while painting.
    const IdCardDesigner *m_designer;
};

// The two faces side by side, one under the other when they do not fit.
class IdCardDesigner::Faces : public QWidget
{
public:
    Faces(QWidget *front, QWidget *back, QWidget *parent = nullptr) : QWidget(parent), m_front(front), m_back(back)
    {
        front->setParent(this);
        back->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    bool hasHeightForWidth() const override { return true; }
    // Must use the same test as resizeEvent(), or the height would not suit the arrangement. With
    // faces of 300 x 200, a width of 614 fits both and needs 200; at 613 they stack and need 2 *
    // 200 + 14 = 414.
    int heightForWidth(int width) const override
    {
        const QSize face = m_front->sizeHint();
        return sideBySide(width) ? face.height() : 2 * face.height() + kIdCardDesignerGap;
    }
    QSize sizeHint() const override
    {
        const QSize face = m_front->sizeHint();
        return {2 * face.width() + kIdCardDesignerGap, face.height()};
    }
    // Reports the face's minimum width rather than its preferred one, so the panel can shrink to
    // the point where resizeEvent() narrows the faces.
    QSize minimumSizeHint() const override { return {m_front->minimumWidth(), 0}; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const QSize face = m_front->sizeHint();
        if (sideBySide(width())) {
            // Centres the pair: 700 wide with faces of 300 leaves (700 - 600 - 14) / 2 = 43 on the
            // left, and the back starts at 43 + 300 + 14 = 357.
            const int left = (width() - 2 * face.width() - kIdCardDesignerGap) / 2;
            m_front->setGeometry(QRect(QPoint(left, 0), face));
            m_back->setGeometry(QRect(QPoint(left + face.width() + kIdCardDesignerGap, 0), face));
        } else {
            // Narrower than a face with its whole shadow: the faces give up
            // the shadow's sides.
            const QSize shown(std::min(face.width(), width()), face.height());
            const int left = (width() - shown.width()) / 2;
            m_front->setGeometry(QRect(QPoint(left, 0), shown));
            m_back->setGeometry(QRect(QPoint(left, face.height() + kIdCardDesignerGap), shown));
        }
    }

private:
    bool sideBySide(int width) const { return width >= 2 * m_front->sizeHint().width() + kIdCardDesignerGap; }

    QWidget *m_front;
    QWidget *m_back;
};

QList<Employee> IdCardDesigner::activeByName(const QList<Employee> &employees)
{
    // The order also decides the default choice, since selected() falls back to the first entry.
    // "Zed" sorts before "adam" because 'Z' has the smaller code unit, and equal names keep their
    // incoming order as the sort is stable.
    QList<Employee> active;
    for (const Employee &e : employees) {
        if (DirectoryFilter::isCurrent(e))
            active.append(e);
    }
    // QString's own < compares UTF-16 code units, not the locale's collation.
    std::stable_sort(active.begin(), active.end(),
                     [](const Employee &a, const Employee &b) { return a.name < b.name; });
    return active;
}

bool IdCardDesigner::matches(const Employee &employee, const QString &search)
{
    // The name and code are lower-cased here but the search is not, so a capital left in it could
    // not match. "e10" finds the code "E104" as well as any name that contains it.
    return search.isEmpty() || employee.name.toLower().contains(search) || employee.code.toLower().contains(search);
}

QString IdCardDesigner::documentName(const Employee &employee)
{
    return safeFileName(QStringLiteral("ID_") + employee.code + QStringLiteral(".pdf"));
}

IdCardDesigner::IdCardDesigner(bool wide, ProviderContainer *container, QWidget *parent)
    : QWidget(parent), m_wide(wide), m_container(container)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *pane = new AsyncPane<QList<Employee>>(
        [this](const QList<Employee> &employees) {
            // The body has to be built first: setEmployees() fills the list and the preview
            // through m_model and m_content, and without them it would store the employees but
            // show nothing.
            QWidget *body = buildBody();
            setEmployees(employees);
            return body;
        },
        [this](QWidget *, const QList<Employee> &employees) { setEmployees(employees); },
        [] { return new TableSkeleton(4); }, QStringLiteral("Couldn't load this page"),
        [this] {
            // The list read again comes back through the watch set up in connectProviders().
            if (m_container)
                m_container->invalidate(directoryProvider);
        });
    m_pane = pane;
    layout->addWidget(pane);
    // Without a container given, event() connects later, once the widget has a parent or is shown.
    if (m_container)
        connectProviders();
}

bool IdCardDesigner::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // Taken before connectProviders() can set the flag, so a Show that makes the connection itself
    // does not also ask for a reload.
    const bool connected = m_connected;
    // An attempt that finds no container leaves m_connected false, and the next change of parent
    // or Show tries again.
    if (!m_connected && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show))
        connectProviders();
    // Each opening reads the employees again (a rename made elsewhere is
    // printed), the list held meanwhile; not when the first watch is what
    // loads it.
    if (event->type() == QEvent::Show && connected && m_container && !isWindow()) {
        // The request is queued, and the widget may be hidden or the container gone before it
        // runs, so both are checked again then. A Show directly followed by a hide reloads
        // nothing.
        QPointer<IdCardDesigner> self(this);
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self && self->m_container && self->isVisible())
                    self->m_container->invalidate(directoryProvider);
            },
            Qt::QueuedConnection);
    }
    return handled;
}

void IdCardDesigner::connectProviders()
{
    if (!m_container)
        m_container = ProviderContainer::of(this);
    if (!m_container)
        return;
    // Set once a container is found, which keeps event() from adding the same watches a second
    // time.
    m_connected = true;
    // m_pane holds the base type; this cast relies on the constructor having made exactly an
    // AsyncPane of an employee list.
    auto *pane = static_cast<AsyncPane<QList<Employee>> *>(m_pane);
    // Settings first, so the first preview already carries the company.
    m_container->watch(this, hrSettingsProvider, [this](const AsyncValue<AppSettings> &v) {
        // Loading or failed: the company's defaults stand in, silently.
        const AppSettings *settings = v.valueOrNull();
        m_company = settings ? settings->company : CompanySettings{};
        // Before the body exists this returns at once, and the company waits in m_company for
        // buildBody() to read it.
        refresh();
    });
    m_container->watch(this, directoryProvider, [pane](const AsyncValue<QList<Employee>> &v) { pane->setValue(v); });
}

QWidget *IdCardDesigner::buildBody()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    outer->setContentsMargins(0, 0, 0, 0);

    // The empty card and the content both exist from the start; refresh() shows one and hides the
    // other.
    m_empty = new HrCard(new HrEmpty(kIdCardDesignerBadge, QStringLiteral("No active employees"),
                                     QStringLiteral("Add employees to design their ID cards.")));
    outer->addWidget(m_empty);

    m_content = new QWidget;
    auto *content = new QBoxLayout(m_wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, m_content);
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(kIdCardDesignerGap);
    outer->addWidget(m_content);

    auto *chooser = new QWidget;
    auto *chooserLayout = new QVBoxLayout(chooser);
    chooserLayout->setContentsMargins(0, 0, 0, 0);
    chooserLayout->setSpacing(10);
    m_search = new HrField;
    m_search->setHint(QStringLiteral("Search"));
    // Not the console's own "Search" in the bar above.
    m_search->editor()->setAccessibleName(QStringLiteral("Search employees for the card"));
    m_search->setOnChanged([this](const QString &text) {
        // Brought into the form matches() expects, once per change rather than once per employee.
        m_searchText = text.trimmed().toLower();
        refreshList();
    });
    chooserLayout->addWidget(m_search);
    m_model = new EmployeeListModel(this);
    m_listView = new PeopleListView(PeopleListView::Scrolling::within);
    m_listView->setAccessibleName(QStringLiteral("Employees"));
    m_listView->setItemDelegate(new RowDelegate(this, m_listView));
    m_listView->setModel(m_model);
    m_listView->setRowMetrics(RowDelegate::height() + RowDelegate::gap, RowDelegate::gap);
    // The row counts within the filtered list, not within m_active, so it is turned into an id
    // through the model before it becomes the selection.
    m_listView->setOnOpen([this](int row) { select(m_model->at(row).id); });
    // A change of the desktop's text size comes with the theme's: the painted
    // rows grow or shrink with it.
    connect(&theme(), &Theme::changed, m_listView, [this] { fitList(); });
    // Starts at 1, so a row selected without a fade has its full tone.
    m_fade = new AnimatedValue(m_listView, 1);
    // The rows are painted, not widgets of their own, so each step of the fade has to repaint the
    // viewport.
    connect(m_fade, &AnimatedValue::valueChanged, m_listView->viewport(), qOverload<>(&QWidget::update));
    chooserLayout->addWidget(m_listView);
    m_chooserCard = new HrCard(chooser, QMargins(12, 12, 12, 12));
    content->addWidget(m_chooserCard, 0, Qt::AlignTop);

    auto *panel = new IdCardDesignerPanel;
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(16, 16, 16, 16);
    panelLayout->setSpacing(14);
    // Built with an empty employee as a placeholder; refresh() puts in the selected one through
    // setCard().
    m_front = new IdCardFront(Employee{}, m_company, m_bloodGroup);
    m_back = new IdCardBack(Employee{}, m_company);
    panelLayout->addWidget(new Faces(m_front, m_back));
    // Side by side and centred while both fit; on a phone-wide panel the
    // print button moves to a line of its own rather than cutting either label.
    auto *controlsRow = new QWidget;
    controlsRow->setObjectName(QStringLiteral("cardControls"));
    auto *controls = new WrapLayout(10, 10, controlsRow);
    controls->setContentsMargins(0, 0, 0, 0);
    m_bloodButton = new VuvButton(QStringLiteral("Show blood group"), VuvButtonVariant::tonal, VuvButtonSize::small);
    m_bloodButton->setVariant(VuvButtonVariant::secondary);
    m_bloodButton->setIcon(kTicked);
    m_bloodButton->setOnPressed([this] { toggleBloodGroup(); });
    // Primary while the option is on, the outline colour while it is off; the
    // change fades.
    m_bloodInk = new AnimatedValue(m_bloodButton, m_bloodGroup ? 1 : 0);
    const auto ink = [this] {
        const ColorRoles &c = theme().colors();
        m_bloodButton->setInk(mix(c.outline, c.primary, m_bloodInk->value()));
    };
    // The button is handed a finished colour, so it must be worked out again on each step of the
    // fade and whenever the theme's colours change.
    connect(m_bloodInk, &AnimatedValue::valueChanged, m_bloodButton, ink);
    connect(m_bloodInk, &AnimatedValue::finished, m_bloodButton, ink);
    connect(&theme(), &Theme::changed, m_bloodButton, ink);
    ink();
    controls->addWidget(m_bloodButton);
    m_printButton = new VuvButton(QStringLiteral("Print card · CR80"), VuvButtonVariant::primary, VuvButtonSize::small);
    m_printButton->setIcon(kPrint);
    m_printButton->setOnPressed([this] {
        if (!m_printing)
            runDetached(this, print());
    });
    controls->addWidget(m_printButton);
    panelLayout->addWidget(controlsRow, 0, Qt::AlignHCenter);
    content->addWidget(panel, 1, Qt::AlignTop);
    // Needs m_content and m_chooserCard in place. It gives the chooser the width that belongs to
    // the layout direction chosen above.
    applyWidth();
    return body;
}

void IdCardDesigner::setWide(bool wide)
{
    if (wide == m_wide)
        return;
    // Kept even while there is no body: applyWidth() then does nothing, and buildBody() reads the
    // flag later.
    m_wide = wide;
    applyWidth();
    if (m_listView)
        fitList();
}

void IdCardDesigner::applyWidth()
{
    if (!m_content)
        return;
    static_cast<QBoxLayout *>(m_content->layout())
        ->setDirection(m_wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (m_wide) {
        m_chooserCard->setFixedWidth(kChooserWidth);
    } else {
        // setFixedWidth() sets both the minimum and the maximum, so both must be released;
        // otherwise the chooser would stay 260 wide in the stacked layout.
        m_chooserCard->setMinimumWidth(0);
        m_chooserCard->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void IdCardDesigner::setEmployees(const QList<Employee> &employees)
{
    // The selection is held as an id, so a fresh list with a renamed or reordered employee keeps
    // it.
    m_active = activeByName(employees);
    refreshList();
    refresh();
}

// Looks in m_active, not in the filtered rows, so a search that hides the selected employee
// changes neither the preview nor what is printed. A chosen id that is no longer active is kept:
// with A, B and C and B chosen, losing B shows A, and B is current again if it returns.
std::optional<Employee> IdCardDesigner::selected() const
{
    if (m_active.isEmpty())
        return std::nullopt;
    if (m_selectedId) {
        for (const Employee &e : m_active) {
            if (e.id == *m_selectedId)
                return e;
        }
    }
    return m_active.first();
}

QStringList IdCardDesigner::listedIds() const
{
    return m_model ? m_model->ids() : QStringList();
}

qreal IdCardDesigner::selectionFade() const
{
    return m_fade ? m_fade->value() : 1;
}

// At most two rows carry a tone. With the fade at 0.25 the new row shows a quarter of it and the
// previous row three quarters.
qreal IdCardDesigner::toneOf(const QString &id) const
{
    if (id == m_toneId)
        return selectionFade();
    if (id == m_fadingId)
        return 1 - selectionFade();
    return 0;
}

QColor IdCardDesigner::rowFill(const QString &id) const
{
    const QColor tone = HrTonesX::hr().selected;
    return withAlpha(tone, tone.alphaF() * toneOf(id));
}

void IdCardDesigner::select(const QString &id)
{
    // The id is not checked here; one that is not among the active employees makes selected() fall
    // back to the first.
    m_selectedId = id;
    refresh();
}

void IdCardDesigner::refreshList()
{
    if (!m_model)
        return;
    // Positions in the active list: a keystroke copies no employee.
    QList<qsizetype> listed;
    // With Ann, Bob and Bea active, a search that matches the last two gives positions 1 and 2,
    // and row 0 of the list is then Bob.
    listed.reserve(m_active.size());
    for (qsizetype i = 0; i < m_active.size(); ++i) {
        if (matches(m_active[i], m_searchText))
            listed.append(i);
    }
    m_model->setRows(m_active, std::move(listed));
    fitList();
    refresh();
}

// Uses m_listView unchecked, so callers must make sure the body has been built.
void IdCardDesigner::fitList()
{
    // As tall as the rows, scrolling within beyond the cap; the rows are as
    // tall as the text in effect.
    m_listView->setRowMetrics(RowDelegate::height() + RowDelegate::gap, RowDelegate::gap);
    m_listView->setMaximumListHeight(m_wide ? 560 : 220);
}

void IdCardDesigner::markSelected()
{
    const std::optional<Employee> current = selected();
    const QString id = current ? current->id : QString();
    // refresh() comes here for unrelated changes too, such as new settings or the blood group;
    // leaving now keeps them from restarting the fade.
    if (id == m_toneId)
        return;
    // The first selection (and one made while hidden) stands at once.
    const bool fade = !m_toneId.isEmpty() && m_listView->isVisible();
    // The old id must move to m_fadingId before it is overwritten. If a fade is cut short, the row
    // that was fading out loses its tone at once and the row that was fading in becomes the one
    // fading out.
    m_fadingId = m_toneId;
    m_toneId = id;
    if (fade) {
        m_fade->jumpTo(0);
        m_fade->animateTo(1, motion::surfaceMs, standardEasing());
    } else {
        m_fade->jumpTo(1);
    }
    // Needed even when the fade's value stays at 1, since the ids that the tones belong to have
    // changed.
    m_listView->viewport()->update();
}

void IdCardDesigner::refresh()
{
    if (!m_content)
        return;
    const std::optional<Employee> current = selected();
    m_empty->setVisible(!current);
    m_content->setVisible(bool(current));
    // Runs before the early return so that an emptied list clears m_toneId; the next employee to
    // appear is then marked without a fade.
    markSelected();
    if (!current)
        return;
    m_front->setCard(*current, m_company, m_bloodGroup);
    m_back->setCard(*current, m_company);
    m_bloodButton->setIcon(m_bloodGroup ? kTicked : kUnticked);
    // Compares the target rather than the current value, so a refresh in the middle of a fade does
    // not start it again.
    if (m_bloodInk && m_bloodInk->target() != (m_bloodGroup ? 1 : 0))
        m_bloodInk->animateTo(m_bloodGroup ? 1 : 0, motion::surfaceMs, standardEasing());
    m_printButton->setLoading(m_printing);
}

void IdCardDesigner::toggleBloodGroup()
{
    m_bloodGroup = !m_bloodGroup;
    refresh();
}

QCoro::Task<void> IdCardDesigner::print()
{
    // A copy, so choosing someone else while the dialog is open changes neither the printed card
    // nor the message afterwards.
    const std::optional<Employee> employee = selected();
    if (!employee || m_printing)
        co_return;
    // A profile save on its way may change what the card shows.
    if (const WritesInFlight *writes = m_container ? m_container->read(writeLedgerProvider)->inFlight() : nullptr;
        writes && writes->inFlight(recordOfEmployee(employee->id))) {
        toast(this,
              QStringLiteral("Not printed: the profile of ") + employee->name +
                  QStringLiteral(" is still being saved."),
              true);
        co_return;
    }
    const QPointer<IdCardDesigner> self(this);
    const QPointer<Printing> printing = m_container ? m_container->read(printingProvider) : nullptr;
    const CompanySettings company = m_company;
    const bool bloodGroup = m_bloodGroup;
    // Set before the first co_await, so a second press during the wait is turned away both by the
    // button's handler and by the check at the top.
    m_printing = true;
    refresh();
    auto send = [&printing, &employee, &company, bloodGroup]() -> QCoro::Task<std::optional<PrintedTo>> {
        if (!printing)
            throw StateError(QStringLiteral("Printing is not available."));
        // Fonts that cannot be read fail here, before the dialog asks anything.
        PdfFonts::load();
        // This lambda is a plain function that returns the service's task, not a coroutine. The
        // painter therefore carries its own copies, as it may be called after this body has
        // returned.
        const Employee e = *employee;
        const PaintDocument paint = [e, company, bloodGroup](QPagedPaintDevice &device) {
            paintIdCard(device, e, company, bloodGroup);
        };
        return printing->print(documentName(e), paint);
    };
    const Attempt<std::optional<PrintedTo>> sent = co_await attempt(std::move(send));
    // The widget may have been destroyed during the wait, so no member may be touched before this
    // check.
    if (!self)
        co_return;
    // There are three outcomes: an error, a printer the job went to, or an empty value after a
    // cancelled dialog, which shows no message.
    if (sent.error) {
        // Copied into the PDF builder below, which may be called after this coroutine has ended.
        const Employee e = *employee;
        showPrintFailed(
            this, sent.error, documentName(e),
            [e, company, bloodGroup] { return buildIdCardPdf(e, company, bloodGroup); },
            m_container ? m_container->read(fileDialogsProvider) : nullptr, printing);
    } else if (const std::optional<PrintedTo> &to = *sent.value) {
        // A cancelled dialog sent nothing, so it earns no success message.
        showPrinted(this, *to,
                    QStringLiteral("Sent ") + firstName(employee->name) + QStringLiteral("'s card to ") +
                        queueName(*to),
                    printing);
    }
    // Reached after success, failure and cancelling alike, so the button stops showing its loading
    // state in each case.
    m_printing = false;
    refresh();
}

} // namespace vuv::staff::tools

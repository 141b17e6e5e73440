#include "features/staff/tools_screen/IdCardDesigner.h"

#include "Errors.h"
#include "documents/PdfFonts.h"
#include "features/staff/employees_screen/DirectoryFilter.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/AsyncPane.h"
#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrEmpty.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/PersonCell.h"
#include "features/staff/widgets/StaffFormat.h"
#include "features/staff/widgets/TableSkeleton.h"
#include "features/staff/widgets/Toast.h"
#include "features/staff/widgets/documents/IdCardFaces.h"
#include "features/staff/widgets/documents/IdCardPdf.h"
#include "files/SafeFileName.h"
#include "platform/async/RunDetached.h"
#include "platform/services/HostServiceProviders.h"
#include "platform/services/Printing.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/VuvButton.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>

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

// One employee in the chooser; the selected one on the selected tone.
class IdCardDesigner::Row : public QWidget
{
public:
    Row(const Employee &e, std::function<void()> onTap, QWidget *parent = nullptr)
        : QWidget(parent), id(e.id), m_onTap(std::move(onTap)), m_on(new AnimatedValue(this))
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(10, 8, 10, 8);
        layout->addWidget(new PersonCell(e.name, e.code, true, 34, 14));
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(e.name);
    }
    void setSelected(bool selected)
    {
        if (m_selected != selected) {
            m_selected = selected;
            // The selected tone fades in and out.
            m_on->animateTo(selected ? 1 : 0, motion::surfaceMs, standardEasing());
        }
    }
    bool isSelected() const { return m_selected; }
    // The background shown now: the selected tone as far as it has faded in.
    QColor fill() const
    {
        const QColor tone = HrTonesX::hr().selected;
        return withAlpha(tone, tone.alphaF() * m_on->value());
    }
    const QString id;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_on->value() <= 0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(fill());
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
    bool m_selected = false;
    AnimatedValue *m_on;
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
    QSize minimumSizeHint() const override { return {m_front->sizeHint().width(), 0}; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const QSize face = m_front->sizeHint();
        if (sideBySide(width())) {
            const int left = (width() - 2 * face.width() - kIdCardDesignerGap) / 2;
            m_front->setGeometry(QRect(QPoint(left, 0), face));
            m_back->setGeometry(QRect(QPoint(left + face.width() + kIdCardDesignerGap, 0), face));
        } else {
            const int left = (width() - face.width()) / 2;
            m_front->setGeometry(QRect(QPoint(left, 0), face));
            m_back->setGeometry(QRect(QPoint(left, face.height() + kIdCardDesignerGap), face));
        }
    }

private:
    bool sideBySide(int width) const { return width >= 2 * m_front->sizeHint().width() + kIdCardDesignerGap; }

    QWidget *m_front;
    QWidget *m_back;
};

QList<Employee> IdCardDesigner::activeByName(const QList<Employee> &employees)
{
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
            QWidget *body = buildBody();
            setEmployees(employees);
            return body;
        },
        [this](QWidget *, const QList<Employee> &employees) { setEmployees(employees); },
        [] { return new TableSkeleton(4); }, QStringLiteral("Couldn't load this page"),
        [this] {
            if (m_container)
                m_container->invalidate(directoryProvider);
        });
    m_pane = pane;
    layout->addWidget(pane);
    if (m_container)
        connectProviders();
}

bool IdCardDesigner::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (!m_connected && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show))
        connectProviders();
    return handled;
}

void IdCardDesigner::connectProviders()
{
    if (!m_container)
        m_container = ProviderContainer::of(this);
    if (!m_container)
        return;
    m_connected = true;
    auto *pane = static_cast<AsyncPane<QList<Employee>> *>(m_pane);
    // Settings first, so the first preview already carries the company.
    m_container->watch(this, hrSettingsProvider, [this](const AsyncValue<AppSettings> &v) {
        // Loading or failed: the company's defaults stand in, silently.
        const AppSettings *settings = v.valueOrNull();
        m_company = settings ? settings->company : CompanySettings{};
        refresh();
    });
    m_container->watch(this, directoryProvider, [pane](const AsyncValue<QList<Employee>> &v) { pane->setValue(v); });
}

QWidget *IdCardDesigner::buildBody()
{
    auto *body = new QWidget;
    auto *outer = new QVBoxLayout(body);
    outer->setContentsMargins(0, 0, 0, 0);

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
    m_search->setOnChanged([this](const QString &text) {
        m_searchText = text.trimmed().toLower();
        refreshList();
    });
    chooserLayout->addWidget(m_search);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_scroll = scroll;
    m_list = new QWidget;
    auto *listLayout = new QVBoxLayout(m_list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(2);
    listLayout->addStretch(1);
    scroll->setWidget(m_list);
    chooserLayout->addWidget(scroll);
    m_chooserCard = new HrCard(chooser, QMargins(12, 12, 12, 12));
    content->addWidget(m_chooserCard, 0, Qt::AlignTop);

    auto *panel = new IdCardDesignerPanel;
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(16, 16, 16, 16);
    panelLayout->setSpacing(14);
    m_front = new IdCardFront(Employee{}, m_company, m_bloodGroup);
    m_back = new IdCardBack(Employee{}, m_company);
    panelLayout->addWidget(new Faces(m_front, m_back));
    auto *controls = new QHBoxLayout;
    controls->setSpacing(10);
    controls->addStretch(1);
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
    controls->addStretch(1);
    panelLayout->addLayout(controls);
    content->addWidget(panel, 1, Qt::AlignTop);
    applyWidth();
    return body;
}

void IdCardDesigner::setWide(bool wide)
{
    if (wide == m_wide)
        return;
    m_wide = wide;
    applyWidth();
    if (m_list)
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
        m_chooserCard->setMinimumWidth(0);
        m_chooserCard->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void IdCardDesigner::setEmployees(const QList<Employee> &employees)
{
    m_active = activeByName(employees);
    refreshList();
    refresh();
}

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
    QStringList ids;
    for (const Row *row : m_rows)
        ids.append(row->id);
    return ids;
}

QColor IdCardDesigner::rowFill(const QString &id) const
{
    for (const Row *row : m_rows)
        if (row->id == id)
            return row->fill();
    return {};
}

void IdCardDesigner::select(const QString &id)
{
    m_selectedId = id;
    refresh();
}

void IdCardDesigner::refreshList()
{
    if (!m_list)
        return;
    qDeleteAll(m_rows);
    m_rows.clear();
    auto *layout = static_cast<QVBoxLayout *>(m_list->layout());
    for (const Employee &e : std::as_const(m_active)) {
        if (!matches(e, m_searchText))
            continue;
        const QString id = e.id;
        auto *row = new Row(e, [this, id] { select(id); });
        layout->insertWidget(layout->count() - 1, row);
        m_rows.append(row);
    }
    fitList();
    refresh();
}

void IdCardDesigner::fitList()
{
    // As tall as the rows, scrolling within beyond the cap. Counted from the
    // rows themselves: rows just added to a shown list stay hidden until the
    // next event-loop turn, and the layout leaves hidden rows out of its hint.
    const int spacing = static_cast<QVBoxLayout *>(m_list->layout())->spacing();
    int height = 0;
    for (const Row *row : std::as_const(m_rows))
        height += row->sizeHint().height() + (height ? spacing : 0);
    m_scroll->setFixedHeight(qMin(m_wide ? 560 : 220, height));
}

void IdCardDesigner::refresh()
{
    if (!m_content)
        return;
    const std::optional<Employee> current = selected();
    m_empty->setVisible(!current);
    m_content->setVisible(bool(current));
    for (Row *row : std::as_const(m_rows))
        row->setSelected(current && row->id == current->id);
    if (!current)
        return;
    m_front->setCard(*current, m_company, m_bloodGroup);
    m_back->setCard(*current, m_company);
    m_bloodButton->setIcon(m_bloodGroup ? kTicked : kUnticked);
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
    const std::optional<Employee> employee = selected();
    if (!employee || m_printing)
        co_return;
    const QPointer<IdCardDesigner> self(this);
    const QPointer<Printing> printing = m_container ? m_container->read(printingProvider) : nullptr;
    const CompanySettings company = m_company;
    const bool bloodGroup = m_bloodGroup;
    m_printing = true;
    refresh();
    auto send = [&printing, &employee, &company, bloodGroup]() -> QCoro::Task<bool> {
        if (!printing)
            throw StateError(QStringLiteral("Printing is not available."));
        // Fonts that cannot be read fail here, before the dialog asks anything.
        PdfFonts::load();
        const Employee e = *employee;
        const PaintDocument paint = [e, company, bloodGroup](QPagedPaintDevice &device) {
            paintIdCard(device, e, company, bloodGroup);
        };
        return printing->print(documentName(e), paint);
    };
    const Attempt<bool> sent = co_await attempt(std::move(send));
    if (!self)
        co_return;
    if (sent.error) {
        const std::optional<VuvError> known = errorAs<VuvError>(sent.error);
        toast(this, QStringLiteral("Couldn't print: ") + (known ? known->message() : staffErrorText(sent.error)), true);
    } else if (*sent.value) {
        // A cancelled dialog sent nothing, so it earns no success message.
        toast(this, QStringLiteral("Sent ") + firstName(employee->name) + QStringLiteral("'s card to the printer"));
    }
    m_printing = false;
    refresh();
}

} // namespace vuv::staff::tools

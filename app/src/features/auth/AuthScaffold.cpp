#include "features/auth/AuthScaffold.h"

#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/BrandMark.h"
#include "ui/VuvIcon.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"
#include "widgets/ScrollingPage.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <functional>

namespace vuv {

namespace {

constexpr int kCardMaxWidth = 1040;
constexpr int kCardMaxHeight = 640;
constexpr int kCardMargin = 24;
constexpr qreal kAuthScaffoldCardRadius = 16;
constexpr int kCardShadowLevel = 2;
constexpr int kFooterGap = 12;

const QMargins kWidePadding{44, 40, 44, 24};
const QMargins kNarrowPadding{20, 16, 20, 24};

// The form column: as tall as its content needs at the width it is given,
// never held to the height the content would need at its narrowest.
class FormColumn : public QWidget
{
public:
    QSize minimumSizeHint() const override { return {0, 0}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return layout()->totalHeightForWidth(width); }
};

// A slot in the form column that holds at most one widget.
QWidget *makeSlot(QWidget *parent)
{
    auto *slot = new QWidget(parent);
    auto *layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    slot->hide();
    return slot;
}

void fillSlot(QWidget *slot, QWidget *widget)
{
    QLayout *layout = slot->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *old = item->widget())
            old->deleteLater();
        delete item;
    }
    if (widget)
        layout->addWidget(widget);
    slot->setVisible(widget != nullptr);
}

TextStyle onBrand(TextStyle style)
{
    return style.withColor(Qt::white);
}

} // namespace

AuthBrandPane::AuthBrandPane(QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(40, 40, 40, 36);
    column->setSpacing(0);

    auto *brandRow = new QHBoxLayout;
    brandRow->setSpacing(10);
    brandRow->addWidget(new BrandMark(30, true, this));
    brandRow->addWidget(new VuvLabel(QStringLiteral("Vozivida"), onBrand(vuvText(18, {.weight = 800})), this));
    brandRow->addStretch();
    column->addLayout(brandRow);

    column->addStretch(1);
    auto *pitch = new VuvLabel(QStringLiteral("Your day, filed in two minutes."),
                               onBrand(vuvText(34, {.weight = 800, .line = 40, .tracking = -0.02})), this);
    pitch->setWordWrap(true);
    column->addWidget(pitch);
    column->addSpacing(14);
    auto *detail = new VuvLabel(QStringLiteral("Daily reports, attendance and payroll for Brellcourt."),
                                onBrand(vuvText(15.5, {.line = 23})), this);
    detail->setWordWrap(true);
    detail->setOpacity(0.85);
    column->addWidget(detail);
    column->addStretch(1);

    m_server = new VuvLabel({}, onBrand(vuvText(13, {.weight = 500, .mono = true})), this);
    // In full white: at 75 % the small monospace line read about 4:1 on the
    // gradient's light end.
    m_server->hide();
    // As wide as its text: the pane's circle is not behind it.
    column->addWidget(m_server, 0, Qt::AlignLeft);
    followTheme(this);
}

void AuthBrandPane::setServerHost(const std::optional<QString> &host)
{
    m_server->setText(host ? *host + QStringLiteral(" · connected") : QString());
    m_server->setVisible(host.has_value());
}

QString AuthBrandPane::serverLine() const
{
    return m_server->isVisibleTo(this) ? m_server->text() : QString();
}

void AuthBrandPane::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    // Only the card's left corners are round; the form half continues the card.
    const QPainterPath shape =
        roundedPath(box, Corners(kAuthScaffoldCardRadius - 1, 0, 0, kAuthScaffoldCardRadius - 1));
    p.setClipPath(shape);
    const auto &tokens = theme().vuv().tokens;
    p.fillPath(shape, tokens.brandGradient.forRect(box));
    // The decorative circle reaches 60 px past the lower right corner.
    constexpr qreal diameter = 260;
    const QRectF circle(box.right() + 60 - diameter, box.bottom() + 60 - diameter, diameter, diameter);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(theme().vuv().accent(), 0.18));
    p.drawEllipse(circle);
}

AuthScaffold::AuthScaffold(QWidget *parent) : QWidget(parent)
{
    m_brand = new AuthBrandPane(this);

    m_column = new FormColumn;
    m_layout = new QVBoxLayout(m_column);
    m_layout->setSpacing(0);
    m_layout->setSizeConstraint(QLayout::SetNoConstraint);

    m_back =
        new VuvIconButton(icons::arrowBack, QStringLiteral("Back"), VuvIconButtonStyle::standard, 40, 24, m_column);
    m_back->hide();
    m_contentSlot = makeSlot(m_column);
    m_actionSlot = makeSlot(m_column);
    m_footerSlot = makeSlot(m_column);

    m_layout->addWidget(m_back, 0, Qt::AlignLeft);
    m_layout->addSpacing(0);
    m_layout->addWidget(m_contentSlot);
    m_layout->addStretch(1);
    m_layout->addSpacing(24);
    m_layout->addWidget(m_actionSlot);
    // Only a footer stands apart from the action: without one the pane ends
    // at its bottom padding below the button.
    m_footerGap = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_layout->addSpacerItem(m_footerGap);
    m_layout->addWidget(m_footerSlot);
    // The pane shows the card's surface through it.
    m_scroll = scrollingPage(this, m_column);
    // The card follows what the form needs: an error banner or a longer
    // checklist makes it taller.
    m_column->installEventFilter(this);
    // The form scrolls to the focused field by itself; as a Tab stop of its
    // own the area would take a turn with nothing shown.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // On the card the scroll bar keeps clear of its rounded corners: the
    // bar's own column gives up the corners' height at either end.
    for (const Qt::Alignment end : {Qt::AlignTop, Qt::AlignBottom}) {
        auto *corner = new QWidget;
        corner->setFixedHeight(int(kAuthScaffoldCardRadius));
        corner->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_scroll->addScrollBarWidget(corner, end);
        m_barEnds << corner;
    }

    followTheme(this);
    place();
}

void AuthScaffold::setContent(QWidget *content)
{
    fillSlot(m_contentSlot, content);
}

void AuthScaffold::setMainAction(QWidget *action)
{
    fillSlot(m_actionSlot, action);
}

void AuthScaffold::setFooter(QWidget *footer)
{
    fillSlot(m_footerSlot, footer);
    m_footerGap->changeSize(0, footer ? kFooterGap : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_layout->invalidate();
}

void AuthScaffold::setBackAction(std::function<void()> back)
{
    m_onBack = std::move(back);
    m_back->setOnPressed(m_onBack);
    m_back->setVisible(bool(m_onBack));
}

void AuthScaffold::setSystemBackAllowed(bool allowed)
{
    m_systemBack = allowed;
}

QRect AuthScaffold::cardRect() const
{
    const QRect room = rect().marginsRemoved(QMargins(kCardMargin, kCardMargin, kCardMargin, kCardMargin));
    const int width = qMax(0, qMin(kCardMaxWidth, room.width()));
    // Never taller than its cap: a longer form (the forced password change
    // with its banner and meter) scrolls inside the form pane.
    QRect card(0, 0, width, qMax(0, qMin(kCardMaxHeight, room.height())));
    card.moveCenter(room.center());
    return card;
}

void AuthScaffold::place()
{
    const bool wide = width() >= wideFrom;
    // First, so that the card's height is measured with the right padding.
    m_layout->setContentsMargins(wide ? kWidePadding : kNarrowPadding);
    if (wide) {
        const QRect card = cardRect();
        // The card's shadow is blurred on the side while the rest of the
        // window is laid out, ready for the first paint.
        if (!m_shadowPainted)
            prepareBoxShadows(card, kAuthScaffoldCardRadius, theme().vuv().tokens.shadow(kCardShadowLevel),
                              devicePixelRatioF());
        // 1 px inside the card so that its border stays visible.
        const QRect inner = card.adjusted(1, 1, -1, -1);
        const int half = inner.width() / 2;
        m_brand->setGeometry(inner.left(), inner.top(), half, inner.height());
        const QRect form(inner.left() + half, inner.top(), inner.width() - half, inner.height());
        // The height found for whole rows holds until the card changes.
        if (form != m_formRect)
            m_wholeRows = form.height();
        m_formRect = form;
        m_scroll->setGeometry(form.adjusted(0, 0, 0, std::min(m_wholeRows, form.height()) - form.height()));
        // Once the area has laid the column out at its new size.
        if (!m_snapPending) {
            m_snapPending = true;
            QMetaObject::invokeMethod(this, &AuthScaffold::endOnWholeRow, Qt::QueuedConnection);
        }
        m_brand->show();
        for (QWidget *end : std::as_const(m_barEnds))
            end->show();
    } else {
        for (QWidget *end : std::as_const(m_barEnds))
            end->hide();
        m_brand->hide();
        m_scroll->setGeometry(rect());
    }
    if (wide != m_wide) {
        m_wide = wide;
        update();
        emit wideChanged(wide);
    }
}

// The rows of the form, top to bottom: the back button, the content's own
// rows, the main action, the footer.
QList<QWidget *> AuthScaffold::rows() const
{
    QList<QWidget *> out;
    const std::function<void(QLayout *)> collect = [&](QLayout *layout) {
        for (int i = 0; layout && i < layout->count(); ++i) {
            QWidget *w = layout->itemAt(i)->widget();
            if (!w || w->isHidden())
                continue;
            const bool slot = w == m_contentSlot || w == m_actionSlot || w == m_footerSlot;
            if (slot || (w->parentWidget() == m_contentSlot && qobject_cast<QVBoxLayout *>(w->layout())))
                collect(w->layout());
            else
                out << w;
        }
    };
    collect(m_layout);
    return out;
}

// A form taller than the card scrolls; at first view the card's edge cuts no
// row through ("Sign out" showing the top of its letters): the scrolling part
// ends above the first row the card's edge would cut, on the card's surface.
void AuthScaffold::endOnWholeRow()
{
    m_snapPending = false;
    if (!m_wide)
        return;
    m_layout->activate();
    int whole = m_formRect.height();
    if (m_column->height() > whole) {
        for (QWidget *row : rows()) {
            const int top = row->mapTo(m_column, QPoint(0, 0)).y();
            if (top < whole && top + row->height() > whole)
                whole = top;
        }
    }
    m_wholeRows = std::max(0, whole);
    const QRect shown = m_formRect.adjusted(0, 0, 0, m_wholeRows - m_formRect.height());
    if (m_scroll->geometry() != shown)
        m_scroll->setGeometry(shown);
}

void AuthScaffold::resizeEvent(QResizeEvent *)
{
    place();
}

bool AuthScaffold::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_column && event->type() == QEvent::LayoutRequest && m_wide) {
        const QRect before = m_scroll->geometry();
        place();
        if (m_scroll->geometry() != before)
            update();
    }
    return QWidget::eventFilter(watched, event);
}

void AuthScaffold::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_systemBack && m_onBack) {
        m_onBack();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AuthScaffold::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const auto &c = theme().colors();
    if (!m_wide) {
        p.fillRect(rect(), c.surface);
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), c.surfaceContainer);
    const QRect card = cardRect();
    // The card's opaque face covers its shadow but for the edge and the
    // rounded corners: inset far enough that a corner's 16 px arc, its
    // border and its soft edge stay outside.
    const QRect covered = c.surface.alpha() == 255 ? card.adjusted(7, 7, -7, -7) : QRect();
    paintBoxShadows(p, card, kAuthScaffoldCardRadius, theme().vuv().tokens.shadow(kCardShadowLevel), covered);
    m_shadowPainted = true;
    p.setPen(QPen(c.outlineVariant, 1));
    p.setBrush(c.surface);
    p.drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), kAuthScaffoldCardRadius, kAuthScaffoldCardRadius);
}

} // namespace vuv

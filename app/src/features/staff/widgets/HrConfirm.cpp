/*
 * Asks a yes or no question in an overlay, with a confirm button that has an action only while a
 * tick box is checked. showHrConfirm pushes the dialog on the window's overlay host and waits on
 * its route. Either button emits answered, which closes the route with a bool, and that bool
 * becomes the coroutine's result. Colours that a widget stores, rather than reads while painting,
 * are set again on Theme::changed.
 */
#include "features/staff/widgets/HrConfirm.h"

#include "features/staff/widgets/HrPage.h"
#include "features/staff/widgets/HrTextButton.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/IconTile.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/FocusRing.h"
#include "ui/Motion.h"
#include "ui/OverlayHost.h"
#include "ui/Pressable.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "ui/WrapLayout.h"
#include "widgets/ScrollingPage.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace vuv::staff {

namespace {

constexpr qreal kHrConfirmRadius = 28;
constexpr int kHrConfirmPadding = 24;
constexpr int kShadowLevel = 3;
// The outer layout's top and bottom margin. The content's own margin is reduced by the same
// amount, so changing this moves the scroll bar and not the text.
constexpr int kBarInset = 14;
constexpr int kHrConfirmBarGap = 4;
constexpr char32_t kTick = 0xE668;

// Message text in the dialogs' body tone, kept in step with the theme while
// the dialog is open.
VuvLabel *bodyLabel(const QString &text, TextStyle style)
{
    style.color = HrTonesX::hr().body;
    auto *label = new VuvLabel(text, style);
    // The lambda keeps its own copy of the style and replaces only the colour in it, so font and
    // line height stay as the caller gave them. The label is the context object, which ends the
    // connection when the label is destroyed.
    QObject::connect(&theme(), &Theme::changed, label, [label, style]() mutable {
        style.color = HrTonesX::hr().body;
        label->setTextStyle(style);
    });
    return label;
}

QColor dialogFill()
{
    const ColorRoles &c = theme().colors();
    return theme().isDark() ? c.surfaceContainerHigh : c.surfaceContainerLowest;
}

// The label and value lines of the dialog, on a tinted panel.
class RowsPanel : public QWidget
{
public:
    explicit RowsPanel(const QList<QPair<QString, QString>> &rows)
    {
        followTheme(this);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(14, 4, 14, 4);
        column->setSpacing(0);
        for (const auto &[label, value] : rows) {
            auto *line = new QHBoxLayout;
            line->setContentsMargins(0, 9, 0, 9);
            line->setSpacing(12);
            // The label is a short name ("Employees") and keeps its width;
            // a long value wraps beside it instead.
            auto *l = bodyLabel(label, vuvText(13.5));
            // Minimum makes the label's size hint its smallest width, so when room is short the
            // layout takes it from the value, which can wrap.
            l->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
            auto *v = new VuvLabel(value, vuvText(13.5, {.weight = 800, .tabularFigures = true}));
            v->setWordWrap(true);
            v->setAlignment(Qt::AlignRight | Qt::AlignTop);
            line->addWidget(l, 0, Qt::AlignTop);
            line->addWidget(v, 1);
            column->addLayout(line);
            // placeLines needs the layout and both labels of a line to measure it and turn it, so
            // they are kept together here. The pointers stay owned by the panel through Qt's
            // parent links.
            m_lines.append({line, l, v});
        }
        connect(&theme(), &Theme::changed, this, [this] { placeLines(); });
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        placeLines();
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorRoles &c = theme().colors();
        p.setPen(Qt::NoPen);
        p.setBrush(theme().isDark() ? c.surfaceContainerHighest : c.surfaceContainerLow);
        p.drawRoundedRect(QRectF(rect()), 14, 14);
        // A rule above every line after the first.
        const auto *column = layout();
        // The constructor adds one layout per line to the column and nothing else, so item i is
        // line i. Adding a spacer or a heading there would put rules in the wrong places. The rule
        // takes the top pixel of the line, inside its 9 px margin, and so never touches the text.
        for (int i = 1; i < column->count(); ++i) {
            const QRect line = column->itemAt(i)->geometry();
            p.fillRect(QRect(14, line.top(), width() - 28, 1), c.surfaceContainerHigh);
        }
    }

private:
    struct Line
    {
        QBoxLayout *layout;
        VuvLabel *label;
        VuvLabel *value;
    };

    // A value goes under its label where a word of it would not fit beside
    // it (an amount on a phone at a larger desktop text), rather than break.
    void placeLines()
    {
        // The column has margins of 14 on both sides, hence 28.
        const int room = width() - 28;
        for (const Line &line : m_lines) {
            const QFontMetricsF metrics(line.value->textStyle().font());
            qreal widest = 0;
            // The widest single word counts, not the whole text, because the value can wrap
            // between words.
            for (const QString &word : line.value->text().split(u' ', Qt::SkipEmptyParts))
                widest = std::max(widest, metrics.horizontalAdvance(word));
            // With a panel 300 wide the room is 272. A label of 150, the gap of 12 and a longest
            // word of 120 make 282, so the value goes under; a longest word of 110 makes 272 and
            // stays beside the label.
            const bool under = line.label->sizeHint().width() + 12 + widest > room;
            const auto direction = under ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
            // This runs on every resize, so a line that already lies the right way is left alone
            // and its layout is not made to work again.
            if (line.layout->direction() == direction)
                continue;
            line.layout->setDirection(direction);
            // A box layout has one spacing, used along its current direction: 2 px between label
            // and value when stacked, 12 px when side by side. It therefore has to change together
            // with the direction.
            line.layout->setSpacing(under ? 2 : 12);
            line.value->setAlignment(under ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignRight | Qt::AlignTop);
        }
    }

    QList<Line> m_lines;
};

} // namespace

class AcknowledgeRow : public Pressable
{
public:
    explicit AcknowledgeRow(const QString &text, QWidget *parent = nullptr)
        : Pressable(parent), m_label(new VuvLabel(text, vuvText(13.5))),
          m_tick(new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::animate))
    {
        followTheme(this);
        setCheckable(true);
        setAccessibleName(text);
        setCursor(Qt::PointingHandCursor);
        m_label->setWordWrap(true);
        // A button's policy would keep the row as wide as its text on one
        // line: a phone-wide dialog then scrolled it out of sight sideways.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        auto *row = new QHBoxLayout(this);
        // The left margin keeps the text clear of the box, which paintEvent draws by hand and the
        // layout knows nothing of: 6 before it, 22 for the box and 10 after it, so the text starts
        // at 38.
        row->setContentsMargins(6 + 22 + 10, 6, 6, 6);
        row->addWidget(m_label, 1);
        connect(m_tick, &AnimatedValue::valueChanged, this, qOverload<>(&QWidget::update));
        setOnPressed([this] { setTicked(!isChecked()); });
    }

    void setTicked(bool ticked)
    {
        // The checked state changes at once and emits toggled, which the dialog uses to arm its
        // confirm button. The animation that follows affects only the drawing, so the button does
        // not wait for it.
        setChecked(ticked);
        m_tick->animateTo(ticked ? 1 : 0, motion::stateMs, standardEasing());
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return layout()->heightForWidth(width); }

protected:
    void interactionUpdated() override { update(); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorRoles &c = theme().colors();
        const QColor overlay = stateOverlay(c.onSurface, isPressedDown(), isHovered() || isFocusShown());
        if (overlay.alpha() > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(overlay);
            p.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        // The hover's wash is too faint to find the focus by: the ring lies
        // just inside the row, which fills the dialog's width.
        if (isFocusShown())
            FocusRing{8, -FocusRing::width}.paint(p, QRectF(rect()));
        // One value drives the cross-fade: at 0.25 the fill and the tick have a quarter of their
        // strength and the outline three quarters. At 0 no tick is drawn, and at 1 no outline.
        const qreal t = m_tick->value();
        const QRectF box(6, (height() - 22) / 2.0, 22, 22);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(c.primary, t));
        p.drawRoundedRect(box, 7, 7);
        if (t < 1) {
            p.setPen(QPen(withAlpha(c.outline, 1 - t), 2));
            p.setBrush(Qt::NoBrush);
            // A pen is centred on its path, so a 2 px outline needs an inset of 1 to stay within
            // the 22 px box. The radius drops from 7 to 6 to keep the corners parallel.
            p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 6, 6);
        }
        if (t > 0) {
            // The opacity stays set on the painter, so anything drawn after the tick would fade
            // too.
            p.setOpacity(t);
            VuvIcon::paint(p, box, kTick, 17, c.onPrimary);
        }
    }

private:
    VuvLabel *m_label;
    AnimatedValue *m_tick;
};

//  |24| [tile 52]                                   |24|
//       14 title (20/800)
//       14 message (14, 21 px lines, body tone)
//       14 rows panel (when any)
//       14 [ ] acknowledgement
//       14                       [Cancel] 8 [Confirm]
HrConfirmDialog::HrConfirmDialog(const HrConfirmOptions &options, QWidget *parent)
    : QWidget(parent), m_tick(new AcknowledgeRow(options.acknowledgement)),
      m_cancel(new HrTextButton(QStringLiteral("Cancel"), {.text = [] { return theme().colors().primary; },
                                                           .style = vuvText(14, {.weight = 700}),
                                                           .height = 42,
                                                           .sidePadding = 12,
                                                           .minWidth = 64,
                                                           .radius = 12})),
      m_confirm(new HrTextButton(
          options.confirmLabel,
          {.text = [d = options.destructive] { return d ? theme().colors().onError : theme().colors().onPrimary; },
           .fill = [d = options.destructive] { return d ? theme().colors().error : theme().colors().primary; },
           .style = vuvText(14, {.weight = 800}),
           .height = 42,
           .sidePadding = 18,
           .radius = 12})),
      m_content(new ScrollColumn)
{
    followTheme(this);
    setAccessibleName(options.title);
    const ColorRoles &c = theme().colors();
    const VuvColors &v = theme().vuv();
    auto *column = new QVBoxLayout(m_content);
    // These margins and those of the outer layout add up to 24 on each side: 10 + 14 at the top
    // and bottom, 20 + 4 on the right, and 24 + 0 on the left.
    column->setContentsMargins(kHrConfirmPadding, kHrConfirmPadding - kBarInset, kHrConfirmPadding - kHrConfirmBarGap,
                               kHrConfirmPadding - kBarInset);
    column->setSpacing(0);
    // Copied because options is a reference that may be gone by the time the theme changes and the
    // lambda below runs.
    const bool destructive = options.destructive;
    auto *tile = new IconTile(options.icon, destructive ? c.errorContainer : c.primaryContainer,
                              destructive ? c.error : v.status(TaskStatus::inProgress).fg, 52, 16, 28);
    connect(&theme(), &Theme::changed, tile, [tile, destructive] {
        const ColorRoles &c = theme().colors();
        tile->setColors(destructive ? c.errorContainer : c.primaryContainer,
                        destructive ? c.error : theme().vuv().status(TaskStatus::inProgress).fg);
    });
    column->addWidget(tile, 0, Qt::AlignLeft);
    column->addSpacing(14);
    auto *title = new VuvLabel(options.title, vuvText(20, {.weight = 800}));
    title->setWordWrap(true);
    column->addWidget(title);
    column->addSpacing(14);
    auto *message = bodyLabel(options.message, vuvText(14, {.line = 21}));
    message->setWordWrap(true);
    column->addWidget(message);
    if (!options.rows.isEmpty()) {
        column->addSpacing(14);
        // m_rows stays null when there are no rows, and the gap above the panel is then left out
        // with it.
        m_rows = new RowsPanel(options.rows);
        column->addWidget(m_rows);
    }
    column->addSpacing(14);
    column->addWidget(m_tick);
    column->addSpacing(14);
    // At the end, side by side where they fit; on a phone-wide window at a
    // larger desktop text the confirm label goes under Cancel rather than
    // pushing both out of sight sideways.
    auto *buttons = new WrapLayout(8, 8);
    buttons->setTrailing(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);

    // A window shorter than the dialog gets a dialog that scrolls, so the
    // buttons at its end can always be reached.
    auto *outer = new QVBoxLayout(this);
    // The scroll bar keeps clear of the rounded corners.
    outer->setContentsMargins(0, kBarInset, kHrConfirmBarGap, kBarInset);
    outer->addWidget(scrollingPage(this, m_content));

    m_cancel->setOnPressed([this] { emit answered(false); });
    // Without its action the confirm button is disabled (drawn at 40 %).
    connect(m_tick, &QAbstractButton::toggled, this, [this](bool ticked) {
        // No action is given when the dialog is built, so it opens with the button disabled.
        // Ticking installs the action, and unticking puts an empty function back, which disables
        // the button again.
        m_confirm->setOnPressed(ticked ? std::function<void()>([this] { emit answered(true); })
                                       : std::function<void()>());
    });
}

bool HrConfirmDialog::isTicked() const
{
    return m_tick->isChecked();
}

QWidget *HrConfirmDialog::tickRow() const
{
    return m_tick;
}

int HrConfirmDialog::heightForWidth(int width) const
{
    // Must mirror the outer layout's margins: the content is 4 narrower than the dialog and has 14
    // above and below it. At 460 the content is measured at 456 and 28 is added to its height.
    return m_content->layout()->heightForWidth(width - kHrConfirmBarGap) + 2 * kBarInset;
}

QSize HrConfirmDialog::sizeHint() const
{
    return {460, heightForWidth(460)};
}

void HrConfirmDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(dialogFill());
    p.drawRoundedRect(QRectF(rect()), kHrConfirmRadius, kHrConfirmRadius);
}

OverlayEntry hrConfirmEntry()
{
    OverlayEntry entry;
    entry.durationMs = 300;
    entry.startScale = 0.92;
    entry.fade = linearEasing();
    // The control value of 1.3 carries the curve above 1 before it settles, so the panel grows
    // slightly past its full size and comes back.
    entry.scale = cubicEasing(0.3, 1.3, 0.5, 1.0);
    entry.fadeUnderReducedMotion = true;
    entry.frame = [](int hostWidth) {
        return isPhoneWidth(hostWidth) ? std::pair<int, int>(12, 600) : std::pair<int, int>(24, 460);
    };
    return entry;
}

QCoro::Task<bool> showHrConfirm(QWidget *context, HrConfirmOptions options)
{
    OverlayHost *host = OverlayHost::of(context);
    // Without an overlay host nothing can be shown, and the caller gets the same answer as for
    // Cancel.
    if (!host)
        co_return false;
    // From here on context is not used, so it need not outlive the wait. The options were taken by
    // value and live in the coroutine's own frame.
    auto *dialog = new HrConfirmDialog(options);
    OverlayRoute *route = host->push(dialog, OverlayRoute::Placement::centered, Corners(kHrConfirmRadius), kShadowLevel,
                                     hrConfirmEntry());
    // The route is the context object, so the connection cannot call a route that has been
    // destroyed.
    QObject::connect(dialog, &HrConfirmDialog::answered, route, [route](bool confirmed) { route->close(confirmed); });
    const QVariant answer = co_await route->result();
    // A route that ends without a bool counts as a refusal. The type is checked first because
    // QVariant::toBool also converts other types, such as the string "true".
    co_return answer.typeId() == QMetaType::Bool &&answer.toBool();
}

} // namespace vuv::staff

/*
 * Builds the page that tells a visitor it is for HR, with a decorative emblem, a title, an
 * explanation and two buttons, in one centred column inside a scrolling page. The constructor lays
 * everything out once. After that only the explanation changes: setRouteArgs() writes a new text
 * into the same label when the route's arguments arrive. Both take their wording from
 * explanation(), so a section given at construction and one read from the route read alike.
 */
#include "features/shell/DeniedScreen.h"

#include "router/RouteArgs.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "widgets/ScrollingPage.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vuv {

namespace {

constexpr char32_t kEmblemIcon = 0xF8F3;

// A tilted tile in the primary container colour behind a level card that
// holds the icon.
//
//        ╱‾‾‾‾‾‾╲   tile: 96 × 96, turned 8°
//       │ ┌────┐ │  card: 96 × 96, elevation 2
//        ╲│ ⌂  │╱   icon: 52 px, primary
//         └────┘
class Emblem : public QWidget
{
public:
    explicit Emblem(QWidget *parent) : QWidget(parent)
    {
        followTheme(this);
        // The widget is padded on every side by the shadow's furthest reach, rounded up, as a
        // widget cannot paint outside its own rectangle. The least pad of 12 px also covers the
        // tilted tile: with its 28 px corners, turned 8°, it reaches about 48 × 1.05 = 50.6 px
        // from the centre, under 3 px beyond the card's 48.
        const QMarginsF reach = shadowExtent(theme().vuv().tokens.shadow(2));
        m_pad = int(std::ceil(std::max({reach.left(), reach.top(), reach.right(), reach.bottom(), 12.0})));
        setFixedSize(kSize + 2 * m_pad, kSize + 2 * m_pad);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto &c = theme().colors();
        const QRectF box(m_pad, m_pad, kSize, kSize);
        p.save();
        // With the origin moved to the card's centre, the tile turns about its own middle, which
        // is why its rectangle is given from -48 to 48. The restore below undoes both steps, so
        // that the card is drawn level.
        p.translate(box.center());
        p.rotate(8);
        p.setPen(Qt::NoPen);
        p.setBrush(c.primaryContainer);
        p.drawRoundedRect(QRectF(-kSize / 2.0, -kSize / 2.0, kSize, kSize), kRadius, kRadius);
        p.restore();
        // Painted after the tile, so that the shadow falls on it, and before the card, which
        // covers the shadow's inner part.
        paintBoxShadows(p, box, Corners(kRadius), theme().vuv().tokens.shadow(2));
        p.setPen(Qt::NoPen);
        p.setBrush(theme().cardColor());
        p.drawRoundedRect(box, kRadius, kRadius);
        VuvIcon::paint(p, box, kEmblemIcon, 52, c.primary);
    }

private:
    static constexpr int kSize = 96;
    static constexpr qreal kRadius = 28;
    int m_pad = 12;
};

// The scrolled column: as tall as its wrapped text needs at its actual width,
// not at the narrowest width a label could take.
class Column : public QWidget
{
public:
    using QWidget::QWidget;
    QSize minimumSizeHint() const override
    {
        const int w = parentWidget() ? parentWidget()->width() : 360;
        // A least width of 0 lets the column shrink with its parent, while the height is what the
        // layout needs at the parent's width, or at 360 px without a parent.
        return {0, layout() ? layout()->totalHeightForWidth(w) : 0};
    }
};

} // namespace

DeniedScreen::DeniedScreen(std::optional<QString> section, ProviderContainer *container, QWidget *parent)
    : Screen(container, parent)
{
    auto *content = new Column;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scrollingPage(this, content));

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 32, 24, 32);
    column->setSpacing(0);
    // This stretch and the one at the end share spare height equally, which centres the content on
    // a tall page. On a short one both shrink to nothing.
    column->addStretch(1);
    column->addWidget(new Emblem(content), 0, Qt::AlignHCenter);
    column->addSpacing(20);

    auto *title =
        new VuvLabel(QStringLiteral("This page is for HR"), vuvText(24, {.weight = 800, .line = 30}), content);
    title->setAlignment(Qt::AlignHCenter);
    title->setWordWrap(true);
    title->setAccessibleName(title->text());
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addSpacing(10);

    // The section comes from a link: it is shown only as plain text.
    m_body = new VuvLabel(explanation(section), vuvText(15, {.line = 22}), content);
    m_body->setColorRole(&ColorRoles::onSurfaceVariant);
    m_body->setWordWrap(true);
    m_body->setAlignment(Qt::AlignHCenter);
    // The text wraps at 420 px even on a wide window, which keeps its lines short.
    m_body->setMaximumTextWidth(420);
    column->addWidget(m_body, 0, Qt::AlignHCenter);
    column->addSpacing(28);

    auto *today =
        new VuvButton(QStringLiteral("Go to Today"), VuvButtonVariant::primary, VuvButtonSize::large, content);
    today->setOnPressed([this] { go(QStringLiteral("/today")); });
    column->addWidget(today, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    auto *payslips =
        new VuvButton(QStringLiteral("Open my payslips"), VuvButtonVariant::ghost, VuvButtonSize::medium, content);
    payslips->setOnPressed([this] { go(QStringLiteral("/payslips")); });
    column->addWidget(payslips, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // Comes last, so that the label and the buttons exist before the screen is attached.
    attachWhenReady();
}

// Without a section the result is the general sentence alone. With "Payroll" it is "You opened a
// link to Payroll." followed by that sentence. It is static and touches no member, so the
// constructor can call it while m_body is still being made.
QString DeniedScreen::explanation(const std::optional<QString> &section)
{
    const QString own = QStringLiteral("Your account shows only your own reports, attendance and payslips.");
    if (!section)
        return own;
    return QStringLiteral("You opened a link to ") + *section + QStringLiteral(". ") + own;
}

QString DeniedScreen::shownExplanation() const
{
    return m_body->text();
}

void DeniedScreen::setRouteArgs(const RouteMatch &match)
{
    m_body->setText(explanation(routeargs::deniedSection(match)));
}

} // namespace vuv

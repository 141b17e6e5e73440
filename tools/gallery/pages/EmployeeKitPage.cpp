/*
 * Shows the employee widgets on one gallery page, each in the states worth comparing. One function
 * per section builds its samples with fixed texts and empty handlers, and makeEmployeeKit collects
 * them into titled sections. Two small local widgets help where a plain sample is not enough: one
 * paints lines of text behind a sticky bar, the other paints a colour pair with its name. The page
 * is registered by a namespace-scope constant at the end.
 */
#include "Gallery.h"

#include "features/employee/widgets/DashedBorder.h"
#include "features/employee/widgets/EmpColors.h"
#include "features/employee/widgets/EnterUp.h"
#include "features/employee/widgets/Overline.h"
#include "features/employee/widgets/PageTitle.h"
#include "features/employee/widgets/PushedBar.h"
#include "features/employee/widgets/Shake.h"
#include "features/employee/widgets/StickyBar.h"
#include "features/employee/widgets/TintButton.h"
#include "features/employee/widgets/VuvSwitch.h"
#include "theme/Theme.h"
#include "ui/VuvCard.h"
#include "ui/VuvIcon.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace vuv;
using namespace vuv::employee;
using namespace Qt::StringLiterals;

namespace {

// These values lie in Unicode's private use area, so the glyph that appears depends wholly on the
// icon font they are drawn with.
constexpr char32_t kSend = 0xE163;
constexpr char32_t kArrowForward = 0xE5C8;
constexpr char32_t kCalendar = 0xE935;
constexpr char32_t kShare = 0xE80D;
constexpr char32_t kLocalFlorist = 0xE545;

// Returns the widget it was given, so a new widget can be sized inside a braced list without a
// variable of its own.
QWidget *sized(QWidget *w, int width)
{
    w->setFixedWidth(width);
    return w;
}

QWidget *titles()
{
    auto *trailing = new VuvIconButton(icons::refresh, u"Refresh"_s, VuvIconButtonStyle::tonal, 40, 22);
    trailing->setOnPressed([] {});
    return gallery::column({
        sized(new PageTitle(u"Reports"_s, u"Your daily progress, newest first"_s, trailing), 520),
        sized(new PageTitle(u"Payslips"_s), 520),
        gallery::row({new Overline(u"This week"_s, 11.5), new Overline(u"Holidays this month"_s, 12.5)}, 32),
    });
}

QWidget *bars()
{
    auto *report = new PushedBar(u"Wednesday, 5 Mar"_s, [] {});
    report->setSubtitle(u"Filed 6:05 PM · reviewed"_s, kCalendar);
    auto *share = new VuvIconButton(kShare, u"Share"_s, VuvIconButtonStyle::standard, 48, 24);
    share->setOnPressed([] {});
    report->addAction(share);
    auto *notifications = new PushedBar(u"Notifications"_s, [] {});
    notifications->setClose(true);
    // This bar is 420 px wide against 520 for the others, and both of its texts are too long for
    // one line, so title and subtitle each have to be cut.
    auto *longTitle = new PushedBar(u"A title far too long for the bar it sits in, cut with an ellipsis"_s, [] {});
    longTitle->setSubtitle(u"And a subtitle that is also much too long to fit on its single line"_s);
    return gallery::column({sized(report, 520), sized(notifications, 520), sized(longTitle, 420)});
}

// Rows of text under a sticky bar, to show the fade.
class Scrolled : public QWidget
{
public:
    Scrolled()
    {
        // The size is fixed because there is no layout to give one, and the bar's geometry below
        // is written for exactly these numbers.
        setFixedSize(520, 170);
        auto *button = new TintButton(
            u"Download PDF"_s,
            {.fill = theme().colors().primary, .foreground = theme().colors().onPrimary, .leading = 0xF090});
        button->setOnPressed([] {});
        m_bar = new StickyBar(button, 640, this);
        // The bar covers y 80 to 170, the full width and the lowest 90 px of the widget. Change it
        // together with the fixed size above, or the bar no longer ends at the bottom edge.
        m_bar->setGeometry(0, 80, 520, 90);
    }

protected:
    // Qt paints a parent before its children, so the text drawn here ends up beneath the bar.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), theme().colors().surface);
        const TextStyle style = vuvText(14);
        for (int i = 0; i < 7; ++i)
            TextBlock::paint(p, QRectF(16, 8 + i * 22, 480, 20),
                             u"Line %1 of the page scrolls under the bar"_s.arg(i + 1), style,
                             theme().colors().onSurface, false, Qt::AlignLeft | Qt::AlignVCenter);
    }

private:
    StickyBar *m_bar;
};

QWidget *tintButtons()
{
    const EmpColors::Pair cta = EmpColors::gardenCta();
    const TintButtonLook plain{.fill = cta.fill, .foreground = cta.text, .leading = kSend};
    // The look is taken by value, so samples can share one base look. The fixed width decides
    // whether a label fits: the "cut" sample puts a long label into 180 px.
    const auto make = [](const QString &label, TintButtonLook look, bool loading, int width) {
        auto *b = new TintButton(label, look);
        b->setOnPressed([] {});
        b->setLoading(loading);
        b->setFixedWidth(width);
        return b;
    };
    // Each variant starts as a copy of the plain look and changes a single field, so any
    // difference from the "normal" button comes from that field alone.
    TintButtonLook glow = plain;
    glow.glow = cta.fill;
    TintButtonLook both = plain;
    both.trailing = kArrowForward;
    // The radius of 22 is half the height of 44, which makes the ends full half circles; change
    // the two together.
    TintButtonLook warm{.fill = EmpColors::newFill(),
                        .foreground = theme().vuv().accent(),
                        .leading = kLocalFlorist,
                        .height = 44,
                        .radius = 22,
                        .fontSize = 14};
    return gallery::grid(
        {
            {gallery::caption(u"normal"_s), make(u"File today's report"_s, plain, false, 260)},
            {gallery::caption(u"loading"_s), make(u"File today's report"_s, plain, true, 260)},
            {gallery::caption(u"with glow"_s), make(u"File today's report"_s, glow, false, 260)},
            {gallery::caption(u"both icons"_s), make(u"Open my garden"_s, both, false, 260)},
            {gallery::caption(u"cut"_s), make(u"A label much longer than its button"_s, plain, false, 180)},
            {gallery::caption(u"new fill"_s), make(u"Growing"_s, warm, false, 180)},
        },
        16, 28);
}

QWidget *switches()
{
    // The handler ignores the new value, as nothing else on the page depends on the switch.
    auto *on = new VuvSwitch(
        true, [](bool) {}, u"Garden"_s);
    auto *off = new VuvSwitch(
        false, [](bool) {}, u"Garden"_s);
    return gallery::row({gallery::caption(u"on"_s), on, gallery::caption(u"off"_s), off}, 12);
}

QWidget *dashed()
{
    const auto content = [](const QString &text) {
        auto *label = new VuvLabel(text, vuvText(14));
        label->setAlignment(Qt::AlignCenter);
        label->setFixedSize(220, 72);
        return label;
    };
    auto *triangle = new DelayedTriangle(theme().vuv().status(TaskStatus::delayed).strong);
    auto *count = new VuvLabel(u"2 delayed"_s, vuvText(13));
    // The first border is given no colour and so shows the widget's default; the second passes the
    // accent colour. Radius 16 and radius 4 let the dashes be compared on wide and tight corners.
    return gallery::row(
        {
            new DashedBorder(content(u"Outline colour, radius 16"_s), 16),
            new DashedBorder(content(u"Accent colour, radius 4"_s), 4, theme().vuv().accent()),
            gallery::row({triangle, count}, 6),
        },
        24);
}

QWidget *motion()
{
    const auto card = [](const QString &text) {
        auto *label = new VuvLabel(text, vuvText(14));
        label->setFixedSize(220, 48);
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    // Both wrappers are created in their resting state, so the cards can be compared for size and
    // place without waiting for a movement to end.
    return gallery::row(
        {
            new EnterUp(card(u"EnterUp, at rest"_s), {.animate = false}),
            new Shake(card(u"Shake, at rest"_s), 0),
        },
        24);
}

// Paints a rounded box in one colour with its name in another, to judge the pair together. It
// keeps copies of both colours and reads no theme when painting, so a swatch holds the colours it
// was built with until the page is built again.
class KitSwatch : public QWidget
{
public:
    KitSwatch(QColor fill, QColor text, QString name) : m_fill(fill), m_text(text), m_name(std::move(name))
    {
        setFixedSize(150, 44);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Without this the default pen would draw a thin outline round the fill.
        p.setPen(Qt::NoPen);
        p.setBrush(m_fill);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
        TextBlock::paint(p, QRectF(rect()), m_name, vuvText(13, {.weight = 700}), m_text, false, Qt::AlignCenter);
    }

private:
    QColor m_fill;
    QColor m_text;
    QString m_name;
};

QWidget *colours()
{
    const auto swatch = [](const QColor &fill, const QColor &text, const QString &name) {
        return new KitSwatch(fill, text, name);
    };
    const EmpColors::Pair cta = EmpColors::gardenCta();
    return gallery::row({swatch(cta.fill, cta.text, u"gardenCta"_s),
                         swatch(EmpColors::newFill(), theme().vuv().accent(), u"newFill"_s)},
                        12);
}

QWidget *makeEmployeeKit()
{
    return gallery::page({
        gallery::section(u"Page title and overline"_s, titles()),
        gallery::section(u"Pushed bar"_s, bars(), u"Back, with subtitle and action; Close; cut with ellipses"_s),
        gallery::section(u"Sticky bar"_s, new Scrolled, u"The page fades out under the bar's top 30 %"_s),
        gallery::section(u"Tint button"_s, tintButtons()),
        gallery::section(u"Switch"_s, switches()),
        gallery::section(u"Dashed border and the delayed-task triangle"_s, dashed()),
        gallery::section(u"Entrance and shake"_s, motion()),
        gallery::section(u"Employee colours"_s, colours()),
    });
}

// Initialising this constant makes the call that registers the page, at static initialisation.
// Only the address of makeEmployeeKit is passed then: widgets need a running QApplication, so they
// must not be built until the gallery calls the function.
const bool employeeKitRegistered =
    gallery::registerPage({u"employee-kit"_s, u"Employee kit"_s, 120, &makeEmployeeKit, 1100});

} // namespace

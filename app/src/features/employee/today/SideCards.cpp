#include "features/employee/today/SideCards.h"

#include "dates/DatePattern.h"
#include "dates/Dates.h"
#include "features/employee/widgets/EmployeeText.h"
#include "features/employee/widgets/Themed.h"
#include "theme/Theme.h"
#include "ui/VuvAvatar.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace vuv::employee {

namespace {

// The water-drop badge over the avatar's bottom-right corner.
class DropBadge : public QWidget
{
public:
    explicit DropBadge(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(24, 24);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(VuvThemeX::colors().surfaceContainerLow);
        p.drawEllipse(rect());
        const QRectF badge(2, 2, 20, 20);
        p.setBrush(VuvThemeX::vuv().status(TaskStatus::inProgress).strong);
        p.drawEllipse(badge);
        VuvIcon::paint(p, badge, 0xE798, 12, Qt::white, true);
    }
};

} // namespace

WateredCard::WateredCard(QWidget *parent) : VuvCard(nullptr, {16, 14, 16, 14}, 20, 0, false, parent)
{
    auto *content = new QWidget;
    auto *avatarBox = new QWidget(content);
    avatarBox->setFixedSize(44, 44);
    m_avatar = new VuvAvatar({}, 40, avatarBox);
    m_avatar->move(0, 0);
    // The avatar keeps the colours it is given: a switch of theme gives new ones.
    themed(m_avatar, [avatar = m_avatar] {
        const ColorRoles &c = VuvThemeX::colors();
        avatar->setColors(StateColors{c.onTertiaryContainer, c.tertiaryContainer, c.tertiary});
    });
    m_badge = new DropBadge(avatarBox);
    // Inside the box that holds it: 2 px further out its ring was cut flat.
    m_badge->move(44 - 24, 44 - 24);

    m_who = new VuvLabel({}, vuvText(12.5, {.weight = 700}), content);
    m_report = new VuvLabel({}, vuvText(12.5, {.weight = 700}), content);
    m_report->setColorRole(&ColorRoles::onSurfaceVariant);
    m_body = new VuvLabel({}, vuvText(14, {.line = 20}), content);
    m_body->setWordWrap(true);
    // Cut after its last line by design: the whole reply is on the report.
    m_body->setProperty("vuvElides", true);

    auto *line = m_line = new QBoxLayout(QBoxLayout::LeftToRight);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addWidget(m_who);
    line->addWidget(m_report, 1);
    auto *text = new QVBoxLayout;
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(2);
    text->addLayout(line);
    text->addWidget(m_body);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(avatarBox, 0, Qt::AlignTop);
    row->addLayout(text, 1);
    setContent(content);
    // A larger desktop text wants more lines for the same words.
    connect(&theme(), &Theme::changed, this, &WateredCard::placeReportPart);
    placeReportPart();
}

void WateredCard::setData(const Watering &watering, bool gardenOn, std::function<void()> onTap)
{
    m_avatar->setName(watering.who);
    m_badge->setVisible(gardenOn);
    m_who->setText(watering.who +
                   (gardenOn ? QStringLiteral(" watered your plant") : QStringLiteral(" reviewed your work")));
    m_report->setText(watering.reportDate
                          ? QStringLiteral(" · ") + dayShort(*watering.reportDate) + QStringLiteral(" report")
                          : QString());
    m_report->setVisible(watering.reportDate.has_value());
    m_body->setText(watering.body.isEmpty() ? QString() : u'\x201C' + watering.body + u'\x201D');
    m_body->setVisible(!watering.body.isEmpty());
    placeReportPart();
    setOnPressed(std::move(onTap));
    setFocusPolicy(hasAction() ? Qt::StrongFocus : Qt::NoFocus);
    setAccessibleName(line());
}

QString WateredCard::shownBody() const
{
    return m_body->shownText();
}

void WateredCard::resizeEvent(QResizeEvent *event)
{
    VuvCard::resizeEvent(event);
    placeReportPart();
}

// " · 6 Jun report" follows the line while both fit; on a narrow card it
// goes below it, as the words would wrap.
void WateredCard::placeReportPart()
{
    const int room = width() - 16 - 16 - 44 - 12;
    const bool together = m_report->isHidden() || m_who->sizeHint().width() + m_report->sizeHint().width() <= room;
    m_line->setDirection(together ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Alone on its line, the name and what they did wrap rather than cut
    // where even that line is too narrow (a phone's width, a larger text).
    if (m_who->hasHeightForWidth() == together)
        m_who->setWordWrap(!together);
    if (together) {
        m_who->setMinimumHeight(0);
        m_who->setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        m_who->setFixedHeight(m_who->heightForWidth(std::max(1, room)));
    }
    // Three lines of the comment at the desktop's normal text, as many more
    // as the same words take at a larger one.
    if (const int lines = int(std::ceil(3 * textScale() - 0.01)); lines != m_bodyLines) {
        m_bodyLines = lines;
        m_body->setMaximumLines(lines);
    }
    // The card does not pass heights for widths down: the comment asks for
    // the height of its lines itself, so none is clipped.
    m_body->setFixedHeight(m_body->heightForWidth(std::max(1, room)));
}

QString WateredCard::line() const
{
    return m_who->text() + m_report->text();
}

QString WateredCard::body() const
{
    return m_body->text();
}

HolidayCard::HolidayCard(QWidget *parent) : QWidget(parent)
{
    auto *icon = new VuvIcon(0xEA65, 24, this);
    icon->setColorRole(&ColorRoles::tertiary);
    // A holiday's long name ("Bakrid / Eid al-Adha (Id-ul-Zuha)") wraps, also its date.
    m_title = new VuvLabel({}, vuvText(14, {.weight = 800}), this);
    m_title->setColorRole(&ColorRoles::onTertiaryContainer);
    m_title->setWordWrap(true);
    m_subtitle = new VuvLabel({}, vuvText(12), this);
    m_subtitle->setColorRole(&ColorRoles::onTertiaryContainer);
    m_subtitle->setWordWrap(true);
    auto *lines = new QVBoxLayout;
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    lines->addWidget(m_title);
    lines->addWidget(m_subtitle);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    row->addWidget(icon);
    row->addLayout(lines, 1);
    followTheme(this);
}

QString HolidayCard::titleFor(const QString &name, int days)
{
    return days == 1 ? name + QStringLiteral(" tomorrow") : QStringLiteral("%1 in %2 days").arg(name).arg(days);
}

void HolidayCard::setData(const Holiday &holiday, int days)
{
    m_title->setText(titleFor(holiday.name, days));
    const std::optional<QDate> date = parseDay(holiday.date);
    m_subtitle->setText((date ? DatePattern(u"EEEE, d MMM").format(*date) : holiday.date) +
                        QStringLiteral(" · next holiday"));
    setAccessibleName(m_title->text() + QStringLiteral(", ") + m_subtitle->text());
}

QString HolidayCard::title() const
{
    return m_title->text();
}

QString HolidayCard::subtitle() const
{
    return m_subtitle->text();
}

void HolidayCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(VuvThemeX::colors().tertiaryContainer);
    p.drawRoundedRect(rect(), 20, 20);
}

} // namespace vuv::employee

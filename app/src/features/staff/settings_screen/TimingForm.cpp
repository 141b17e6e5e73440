/*
 * Runs the form for the default attendance times, late grace, overtime start and weekly offs. The
 * three times and the off days live in members, while the two numbers live only in their text
 * fields; value() joins both into one AttendanceSettings, which the problem check, the JSON form
 * and the save all start from. Each edit ends in refresh(), which shows the members in the widgets
 * again and then calls changed(). load() fills the controls from settings and keeps those settings
 * in m_s.
 */
#include "features/staff/settings_screen/TimingForm.h"

#include "ui/PaintedText.h"

#include "dates/Dates.h"
#include "features/staff/settings_screen/SettingsFurniture.h"
#include "features/staff/settings_screen/SettingsNumbers.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/InputFilters.h"
#include "features/staff/widgets/StaffFormat.h"
#include "platform/async/RunDetached.h"
#include "theme/Theme.h"
#include "ui/Pressable.h"
#include "ui/TimePicker.h"
#include "ui/VuvLabel.h"
#include "ui/WrapLayout.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vuv::staff::settings {

namespace {
constexpr char32_t kSchedule = 0xEFD6;
// Days are numbered 1 to 7 from Monday, so day 3 is kDays[2], "Wed".
const char *const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// One weekly-off chip: filled with the text colour while chosen.
class DayChip : public Pressable
{
public:
    DayChip(const QString &label, QWidget *parent = nullptr) : Pressable(parent), m_label(label)
    {
        followTheme(this);
        setCheckable(true);
        // 48 × 40 as designed; at a larger desktop text the chip grows
        // around its day rather than the day filling it to its edges.
        themed(this, [this] { setFixedSize(sizeForText()); });
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(label);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ColorRoles &c = theme().colors();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Inset by half the 1.5 px outline: the stroke is centred on this edge and would otherwise
        // be cut off at the widget's border.
        const QRectF r = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        if (isChecked()) {
            p.setPen(Qt::NoPen);
            p.setBrush(c.onSurface);
        } else {
            p.setPen(QPen(c.outlineVariant, 1.5));
            p.setBrush(HrTonesX::hr().card);
        }
        p.drawRoundedRect(r, 12, 12);
        if (isHovered()) {
            // The unchosen branch leaves its outline pen set, which would draw the border a second
            // time over the hover tint.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(127, 127, 127, 30));
            p.drawRoundedRect(r, 12, 12);
        }
        p.setFont(dayStyle().font());
        p.setPen(isChecked() ? c.surface : c.onSurface);
        // The day keeps its side padding clear, inside the rounded corners.
        drawReportedText(p, QRectF(rect()).adjusted(kSide, 0, -kSide, 0), Qt::AlignCenter, m_label);
    }
    void interactionUpdated() override
    {
        // Outside the chip: a chosen chip is filled with the text colour.
        ringOutside(12);
        update();
    }

private:
    static constexpr int kSide = 8;
    static TextStyle dayStyle() { return vuvText(13, {.weight = 700}); }
    QSize sizeForText() const
    {
        // As wide as the widest day, so the seven stay one even row.
        const QFontMetricsF fm(dayStyle().font());
        qreal widest = 0;
        for (const char *day : kDays)
            widest = std::max(widest, fm.horizontalAdvance(QString::fromLatin1(day)));
        // Both sides have a floor. A widest day of 31.2 px gives 32 + 16 = 48 and keeps the
        // designed width; one of 40.3 px gives 41 + 16 = 57.
        return {std::max(48, int(std::ceil(widest)) + 2 * kSide),
                std::max(40, int(std::ceil(dayStyle().lineHeight())) + 2 * kSide)};
    }

    QString m_label;
};
} // namespace

void pickTime(QWidget *owner, const QString &current, int fallback, std::function<void(const QString &)> store)
{
    const int start = parseTimeOfDay(current).value_or(fallback);
    // The coroutine takes its values as parameters, not captures. Parameters are copied into the
    // coroutine's own frame, while captures would die with this lambda when pickTime() returns,
    // with the picker still open.
    auto ask = [](QPointer<QWidget> owner, int start, std::function<void(const QString &)> store) -> QCoro::Task<void> {
        auto picking = showTimePicker(owner, start);
        const std::optional<int> minutes = co_await std::move(picking);
        // The owner may have been deleted while the picker was open, and the form's `store`
        // callbacks write to its members.
        if (minutes && owner)
            store(formatTimeOfDay(*minutes));
    };
    runDetached(owner, ask(owner, start, std::move(store)));
}

QString TimingForm::otText(int minutes)
{
    // Dividing by 60.0 keeps the fraction: 570 minutes is 9.5 hours, where whole division would
    // give 9.
    return trimNum(minutes / 60.0, 2);
}

int TimingForm::otMinutes(const QString &text)
{
    // Unreadable text counts as −1 hour, so it ends as −60 and can't be mistaken for a real 0.
    // Rounding recovers the minute lost to two decimals: 545 minutes shown as 9.08 hours reads
    // back as 544.8, then 545. The clamp keeps a huge entry within int.
    const double hours = decimalNumber(text).value_or(-1);
    const qint64 minutes = roundHalfAway(hours * 60);
    return int(std::clamp<qint64>(minutes, -60, 1000000));
}

TimingForm::TimingForm(ProviderContainer *container, const AppSettings &settings, QWidget *parent)
    : SectionForm(container, parent), m_grace(new HrField(QStringLiteral("Late grace (minutes)"))),
      m_ot(new HrField(QStringLiteral("OT starts after (hours)")))
{
    m_inField = new TapField(QStringLiteral("Default in-time"), kSchedule, [this] {
        pickTime(this, m_in, 570, [this](const QString &t) {
            m_in = t;
            refresh();
        });
    });
    m_outField = new TapField(QStringLiteral("Default out-time"), kSchedule, [this] {
        pickTime(this, m_out, 570, [this](const QString &t) {
            m_out = t;
            refresh();
        });
    });
    m_halfField = new TapField(
        QStringLiteral("Half-day out-time"), kSchedule,
        [this] {
            pickTime(this, m_half, 570, [this](const QString &t) {
                m_half = t;
                refresh();
            });
        },
        QStringLiteral("Pre-filled for HD and WFH½"));
    m_grace->setInputFilter(digitsOnlyFilter());
    m_grace->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_ot->setInputFilter(digitsAndDotFilter());
    m_ot->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_ot->setHelp(QStringLiteral("Counted per day"));
    // refresh() changes the help line but not these two texts, so it doesn't overwrite what is
    // being typed.
    m_grace->setOnChanged([this](const QString &) { refresh(); });
    m_ot->setOnChanged([this](const QString &) { refresh(); });

    auto *controls = new QWidget;
    auto *column = new QVBoxLayout(controls);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new Grid({m_inField, m_outField, m_grace, m_ot, m_halfField}));
    column->addSpacing(16);
    column->addWidget(fieldCaption(QStringLiteral("Weekly offs")));
    column->addSpacing(6);
    auto *chipRow = new QWidget;
    auto *chips = new WrapLayout(6, 6, chipRow);
    for (int day = 1; day <= 7; ++day) {
        auto *chip = new DayChip(QString::fromLatin1(kDays[day - 1]));
        // m_offs decides which days are chosen; refresh() then sets every chip's checked state
        // from it.
        chip->setOnPressed([this, day] { toggleDay(day); });
        m_chips.append(chip);
        chips->addWidget(chip);
    }
    column->addWidget(chipRow);

    buildCard(QStringLiteral("Default attendance timing"),
              QStringLiteral("Pre-fills in/out on Daily attendance. Employees can still be edited one by one."),
              controls);
    // Loading waits until the fields and all seven chips exist, because refresh() writes to each
    // of them.
    load(settings, true);
    refresh();
}

AttendanceSettings TimingForm::value() const
{
    AttendanceSettings v;
    v.defaultIn = m_in;
    v.defaultOut = m_out;
    v.halfDayOut = m_half;
    v.lateGraceMinutes = wholeNumber(m_grace->text());
    v.otAfterMinutes = otMinutes(m_ot->text());
    // A QSet has no fixed order. Sorting makes the same days give the same list, so choosing 7 and
    // then 6 still yields 6, 7.
    QList<int> offs(m_offs.begin(), m_offs.end());
    std::sort(offs.begin(), offs.end());
    v.weeklyOffs = offs;
    return v;
}

void TimingForm::load(const AppSettings &settings, bool resetControls)
{
    // The loaded settings are replaced even when the controls are not, so loadedObject() follows
    // the newest settings while unsaved edits stay in place.
    m_s = settings.attendance;
    if (!resetControls)
        return;
    m_in = m_s.defaultIn;
    m_out = m_s.defaultOut;
    m_half = m_s.halfDayOut;
    m_offs = QSet<int>(m_s.weeklyOffs.begin(), m_s.weeklyOffs.end());
    m_grace->setText(QString::number(m_s.lateGraceMinutes));
    m_ot->setText(otText(m_s.otAfterMinutes));
    refresh();
}

SectionForm::Send TimingForm::sender() const
{
    // The value is taken now, so edits made after this call don't change what is sent, and the
    // callback doesn't need the form to be alive.
    return [value = value()](std::shared_ptr<const ApiClient> api) { return api->saveAttendanceSettings(value); };
}

void TimingForm::toggleDay(int day)
{
    // remove() returns false when the day was not in the set, which is when it has to be added.
    if (!m_offs.remove(day))
        m_offs.insert(day);
    refresh();
}

void TimingForm::refresh()
{
    m_inField->setValueText(m_in);
    m_outField->setValueText(m_out);
    m_halfField->setValueText(m_half);
    const AttendanceSettings v = value();
    // Without a readable in-time and a grace of zero or more there is no late time to work out, so
    // the help falls back to its general wording.
    const std::optional<QString> lateAfter =
        parseTimeOfDay(v.defaultIn) && v.lateGraceMinutes >= 0 ? v.lateAfter() : std::nullopt;
    m_grace->setHelp(lateAfter ? QStringLiteral("Late after ") + *lateAfter
                               : QStringLiteral("Minutes after the in-time"));
    for (int day = 1; day <= 7; ++day) {
        Pressable *chip = m_chips[day - 1];
        chip->setChecked(m_offs.contains(day));
        chip->setAccessibleDescription(m_offs.contains(day) ? QStringLiteral("Selected")
                                                            : QStringLiteral("Not selected"));
        chip->update();
    }
    changed();
}

} // namespace vuv::staff::settings

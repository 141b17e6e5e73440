// The design system's pop-up menu, date picker and time picker, each open
// over a small stand-in page.
#include "Gallery.h"

#include "platform/async/RunDetached.h"
#include "platform/clock/Clock.h"
#include "theme/Theme.h"
#include "ui/DatePicker.h"
#include "ui/OverlayHost.h"
#include "ui/PopupMenu.h"
#include "ui/TimePicker.h"
#include "ui/VuvLabel.h"

#include <QDate>
#include <QPainter>
#include <QVBoxLayout>

#include <optional>

using namespace vuv;

namespace {

// A page of its own with its own overlays, so each picker shows as it opens.
class PickerStage : public QWidget
{
public:
    PickerStage(int width, int height)
    {
        followTheme(this);
        setFixedSize(width, height);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(20, 20, 20, 20);
        column->addWidget(new VuvLabel(u"Holidays"_qs, theme().text()[TextRole::titleLarge]));
        column->addStretch(1);
        OverlayHost::install(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), theme().colors().surface);
        p.setPen(theme().colors().outlineVariant);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

QWidget *menu()
{
    // Drawn in place (not as a pop-up window) so the page can show it.
    auto *holder = new QWidget;
    holder->setFixedSize(300, 320);
    auto *m = new PopupMenu(
        {{u"Employee ID"_qs}, {u"Date"_qs, true}, {u"In time"_qs}, {u"Out time"_qs}, {u"Ignore this column"_qs}},
        holder);
    m->setGeometry(QRect(QPoint(8, 8), m->sizeHint()));
    m->setHighlighted(3);
    return holder;
}

QWidget *longMenu()
{
    auto *holder = new QWidget;
    holder->setFixedSize(300, 440);
    QList<PopupMenu::Entry> entries;
    for (int i = 1; i <= 14; ++i)
        entries.append({u"EMP-%1"_qs.arg(i, 3, 10, QChar(u'0')), i == 12});
    auto *m = new PopupMenu(entries, holder);
    m->setMono(true);
    m->setGeometry(QRect(QPoint(8, 8), m->sizeHint()));
    m->setHighlighted(11);
    return holder;
}

QWidget *datePicker()
{
    auto *stage = new PickerStage(460, 600);
    const QDate today = Clock::instance().today();
    // The holiday dialog's range: 1 Apr of the year before … 31 Mar two years on.
    const int fy = today.month() >= 4 ? today.year() : today.year() - 1;
    runDetached(stage, showDatePicker(stage, today, QDate(fy - 1, 4, 1), QDate(fy + 2, 3, 31)),
                std::function<void(std::optional<QDate>)>([](std::optional<QDate>) {}));
    return stage;
}

QWidget *rangeEnd()
{
    auto *stage = new PickerStage(460, 600);
    const QDate today = Clock::instance().today();
    // The inbox's range ends today: later days are disabled and "next month" inert.
    runDetached(stage, showDatePicker(stage, today, QDate(today.year() - 2, 1, 1), today),
                std::function<void(std::optional<QDate>)>([](std::optional<QDate>) {}));
    return stage;
}

QWidget *timePicker()
{
    auto *stage = new PickerStage(460, 320);
    runDetached(stage, showTimePicker(stage, 18 * 60 + 30),
                std::function<void(std::optional<int>)>([](std::optional<int>) {}));
    return stage;
}

QWidget *makePickers()
{
    return gallery::page({
        gallery::section(u"Pop-up menu"_qs, gallery::row({menu(), longMenu()}, 24, Qt::AlignTop),
                         u"the current entry bold, the pointer's entry tinted; a long list scrolls past 420 px"_qs),
        gallery::section(u"Date picker"_qs, gallery::row({datePicker(), rangeEnd()}, 24, Qt::AlignTop),
                         u"weeks from Monday; a range that ends today disables the later days"_qs),
        gallery::section(u"Time picker"_qs, timePicker(), u"opened on 6:30 PM"_qs),
    });
}

} // namespace

VUV_GALLERY_PAGE(pickers, "Menu, date and time pickers", 66, makePickers)

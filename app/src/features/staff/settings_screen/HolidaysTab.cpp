#include "features/staff/settings_screen/HolidaysTab.h"
#include "features/staff/settings_screen/SettingsScreen.h"

#include "ui/PaintedText.h"

#include "dates/Dates.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/settings_screen/HolidayDialog.h"
#include "features/staff/settings_screen/SettingsFurniture.h"
#include "features/staff/widgets/AsyncPane.h"
#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrCircleButton.h"
#include "features/staff/widgets/HrEmpty.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/PeriodStepper.h"
#include "features/staff/widgets/StaffFormat.h"
#include "features/staff/widgets/Toast.h"
#include "platform/async/RunDetached.h"
#include "platform/clock/Clock.h"
#include "platform/router/PageFocus.h"
#include "state/ApiProviders.h"
#include "text/ShownText.h"
#include "theme/Theme.h"
#include "theme/VuvColors.h"
#include "ui/ConfirmDialog.h"
#include "ui/PendingNote.h"
#include "ui/PopupMenu.h"
#include "ui/Skeleton.h"
#include "ui/SmallSpinner.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "ui/WrapLayout.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"
#include "widgets/LateWrite.h"
#include "widgets/WriteLedger.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vuv::staff::settings {

using namespace Qt::StringLiterals;

namespace {
constexpr char32_t kMoreVert = 0xE5D4;
constexpr char32_t kEvent = 0xE878;
constexpr int kHolidaysTabRowHeight = 68;
constexpr qreal kPastOpacity = 0.55;
constexpr int kHolidaysTabTile = 44;

// The list under the header: rows keyed by id, rebuilt from each new list.
class HolidayList : public QWidget
{
public:
    explicit HolidayList(HolidaysTab *tab) : m_tab(tab)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
    }
    void setHolidays(QList<Holiday> holidays, std::optional<qint64> justAdded)
    {
        // The focus stays at its place: a deleted holiday's neighbour takes it.
        const focus::FocusSpot spot = focus::FocusSpot::take(this);
        fill(std::move(holidays), justAdded);
        spot.restore();
    }

private:
    void fill(QList<Holiday> holidays, std::optional<qint64> justAdded)
    {
        while (QLayoutItem *item = layout()->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        std::sort(holidays.begin(), holidays.end(), [](const Holiday &a, const Holiday &b) { return a.date < b.date; });
        if (holidays.isEmpty()) {
            QPointer<HolidaysTab> tab(m_tab);
            layout()->addWidget(new HrEmpty(kEvent, QStringLiteral("No holidays for ") + fyLabel(m_tab->fyStartYear()),
                                            QStringLiteral("Add the holidays your office observes."),
                                            QStringLiteral("Add holiday"), [tab] {
                                                if (tab)
                                                    tab->edit(std::nullopt);
                                            }));
            return;
        }
        const QString today = todayKey();
        QList<HolidayRow *> rows;
        for (const Holiday &h : std::as_const(holidays)) {
            QPointer<HolidaysTab> tab(m_tab);
            auto *row = new HolidayRow(h, h.date < today, justAdded == h.id, [tab, h] {
                if (tab)
                    tab->openMenu(h);
            });
            row->setBusy(m_tab->isDeleting(h.id));
            layout()->addWidget(row);
            rows.append(row);
        }
        // Every row puts its status in the same place: under the date in all
        // of them once the longest name or date would not fit beside it.
        int widest = 0;
        for (HolidayRow *row : std::as_const(rows))
            widest = std::max(widest, row->textNeed());
        for (HolidayRow *row : std::as_const(rows))
            row->setListTextNeed(widest);
        // Height to spare goes below the last row: a row is as high as its
        // width asks, never stretched.
        static_cast<QVBoxLayout *>(layout())->addStretch(1);
    }

    HolidaysTab *m_tab;
};

} // namespace

HolidaysTab::HolidaysTab(ProviderContainer *container, QWidget *parent)
    : QWidget(parent), m_container(container), m_fy(vuv::fyStartYear(Clock::instance().today())),
      m_title(new VuvLabel({}, vuvText(16, {.weight = 800}))), m_subtitle(new VuvLabel({}, vuvText(13))),
      m_stepper(new PeriodStepper)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The texts at the left, the controls at the right; in a narrow window
    // the controls go down a line instead of pushing the card wider.
    m_header = new QWidget;
    auto *header = new WrapLayout(12, 10, m_header);
    header->setSpread(true);
    header->setContentsMargins(20, 18, 20, 14);
    auto *textBox = new QWidget;
    auto *texts = new QVBoxLayout(textBox);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    m_subtitle->setColorRole(&ColorRoles::onSurfaceVariant);
    m_subtitle->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    header->addWidget(textBox);
    // The stepper and "Add holiday" stand together at the right: the wrap
    // spreads its items apart, so they are one item to it.
    // In the narrowest windows "Add holiday" goes under the stepper.
    auto *controls = new QWidget;
    auto *controlRow = new WrapLayout(12, 10, controls);
    controlRow->setContentsMargins(0, 0, 0, 0);
    m_stepper->setOnPrevious([this] { setFyStartYear(m_fy - 1); });
    controlRow->addWidget(m_stepper);
    m_add = new VuvButton(QStringLiteral("Add holiday"), VuvButtonVariant::primary, VuvButtonSize::small);
    m_add->setIcon(icons::add);
    m_add->setOnPressed([this] { edit(std::nullopt); });
    controlRow->addWidget(m_add);
    header->addWidget(controls);
    column->addWidget(m_header);

    QPointer<HolidaysTab> self(this);
    auto *pane = new AsyncPane<QList<Holiday>>(
        [self](const QList<Holiday> &list) {
            auto *view = new HolidayList(self);
            view->setHolidays(list, self->m_justAdded);
            return view;
        },
        [self](QWidget *view, const QList<Holiday> &list) {
            static_cast<HolidayList *>(view)->setHolidays(list, self->m_justAdded);
        },
        [] { return new ListSkeleton(4); }, QStringLiteral("Couldn't load this page"),
        [self] {
            if (self && self->m_container)
                self->m_container->invalidate(holidaysProvider(self->m_fy));
        });
    m_pane = pane;
    column->addWidget(m_pane);
    auto *card = new HrCard(content, QMargins(0, 0, 0, 8));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    watchYear();
    // A deletion or change sent from a tab built before this one (the page
    // left and opened again) may still be on its way or being checked.
    if (WriteLedger *ledger = m_container ? m_container->read(writeLedgerProvider).get() : nullptr) {
        connect(ledger, &WriteLedger::changed, this, &HolidaysTab::followWrite);
        // Later: the pending note needs the window the tab is about to join.
        QMetaObject::invokeMethod(
            this,
            [this, ledger = QPointer(ledger)] {
                if (ledger)
                    for (const QString &key : ledger->runningKeys())
                        followWrite(key);
            },
            Qt::QueuedConnection);
    }
}

namespace {

const QString kDeleteKey = u"delete holiday "_s;
const QString kEditKey = u"edit holiday "_s;

} // namespace

bool HolidaysTab::isDeleting(qint64 id) const
{
    const WriteLedger *ledger = m_container ? m_container->read(writeLedgerProvider).get() : nullptr;
    return m_deleting.contains(id) || (ledger && (ledger->running(kDeleteKey + QString::number(id)) ||
                                                  ledger->running(kEditKey + QString::number(id))));
}

void HolidaysTab::followWrite(const QString &key)
{
    const bool deletion = key.startsWith(kDeleteKey);
    if (!deletion && !key.startsWith(kEditKey))
        return;
    const qint64 id = key.mid((deletion ? kDeleteKey : kEditKey).size()).toLongLong();
    WriteLedger *ledger = m_container ? m_container->read(writeLedgerProvider).get() : nullptr;
    // This tab's own write follows itself to the end.
    if (!ledger || (deletion ? m_deleting : m_editing).contains(id))
        return;
    if (ledger->running(key)) {
        std::shared_ptr<PendingNote> &note = m_followed[key];
        if (!note)
            note = std::make_shared<PendingNote>();
        // This tab says the outcome: the page does not say it again.
        ledger->heardBy(key, this);
        if (ledger->lost(key) && !note->isShowing())
            note->hold(toastPending(this, deletion ? deleteCheckingText() : writeCheckingText()), this);
        if (HolidayRow *r = row(id))
            r->setBusy(true);
        return;
    }
    const std::shared_ptr<PendingNote> note = m_followed.take(key);
    if (!note)
        return;
    // It ended for a tab that is gone: this one says how, in the pending
    // note's place, and shows what the server holds now.
    const std::optional<WriteEnd> end = ledger->lastEnd(key);
    if (end == WriteEnd::answered || end == WriteEnd::confirmed)
        toast(this, deletion ? QStringLiteral("Holiday deleted") : QStringLiteral("Holiday updated"));
    else if (end == WriteEnd::unconfirmed)
        toast(this, writeUnconfirmedText(), true);
    else if (end == WriteEnd::refused)
        toast(this, staffErrorText(ledger->lastError(key)), true);
    note->end();
    if (m_container) {
        m_container->invalidate(holidaysProvider(m_fy));
        m_container->invalidate(hrDashboardProvider);
    }
    if (HolidayRow *r = row(id))
        r->setBusy(isDeleting(id));
}

void HolidaysTab::setFyStartYear(int year)
{
    if (year == m_fy)
        return;
    m_fy = year;
    watchYear();
}

void HolidaysTab::watchYear()
{
    m_subscription.close();
    m_count.reset();
    refreshHeader();
    if (!m_container)
        return;
    auto *pane = static_cast<AsyncPane<QList<Holiday>> *>(m_pane);
    const int year = m_fy;
    m_subscription = m_container->watch(this, holidaysProvider(year), [this, pane, year](const auto &value) {
        if (year != m_fy)
            return;
        m_count = value.hasValue() ? std::optional<int>(int(value.value().size())) : std::nullopt;
        refreshHeader();
        pane->setValue(value);
    });
}

QString HolidaysTab::title() const
{
    return QStringLiteral("Holidays · ") + fyLabel(m_fy).mid(3);
}

QString HolidaysTab::subtitle() const
{
    if (!m_count)
        return QStringLiteral("Paid · counted as H in attendance");
    return plural(*m_count, QStringLiteral("holiday")) + QStringLiteral(" · paid · counted as H in attendance");
}

void HolidaysTab::refreshHeader()
{
    m_title->setText(title());
    m_subtitle->setText(subtitle());
    m_stepper->setLabel(fyLabel(m_fy));
    // At most one financial year after the current one.
    if (m_fy <= vuv::fyStartYear(Clock::instance().today()))
        m_stepper->setOnNext([this] { setFyStartYear(m_fy + 1); });
    else
        m_stepper->setOnNext({});
}

QList<HolidayRow *> HolidaysTab::rows() const
{
    QWidget *view = m_pane->dataView();
    return view ? view->findChildren<HolidayRow *>(Qt::FindDirectChildrenOnly) : QList<HolidayRow *>{};
}

HolidayRow *HolidaysTab::row(qint64 id) const
{
    for (HolidayRow *r : rows())
        if (r->holiday().id == id)
            return r;
    return nullptr;
}

void HolidaysTab::edit(std::optional<Holiday> holiday)
{
    runDetached(this, editing(std::move(holiday)));
}

void HolidaysTab::remove(const Holiday &holiday)
{
    runDetached(this, deleting(holiday));
}

PopupMenu *HolidaysTab::openMenu(const Holiday &holiday)
{
    auto *menu = new PopupMenu({{.label = QStringLiteral("Edit"), .icon = icons::edit},
                                {.label = QStringLiteral("Delete"), .icon = icons::deleteIcon}},
                               this);
    QPointer<HolidaysTab> self(this);
    menu->setOnChosen([self, holiday](int index) {
        if (!self)
            return;
        if (index == 0)
            self->edit(holiday);
        else if (index == 1)
            self->remove(holiday);
    });
    HolidayRow *r = row(holiday.id);
    menu->popup(r ? r->menuButton() : this);
    return menu;
}

namespace {

// The holidays of the financial year that holds `date`, read as the tab
// reads them, so that a tab showing that year follows the read.
QCoro::Task<QList<Holiday>> holidaysAround(QPointer<ProviderContainer> c, QString date, int fallbackYear)
{
    if (!c)
        co_return QList<Holiday>{};
    const std::optional<QDate> day = parseDay(date);
    const auto &year = holidaysProvider(day ? vuv::fyStartYear(*day) : fallbackYear);
    c->invalidate(year);
    auto reading = c->future(year);
    co_return co_await std::move(reading);
}

} // namespace

QCoro::Task<void> HolidaysTab::editing(std::optional<Holiday> holiday)
{
    QPointer<HolidaysTab> self(this);
    QPointer<ProviderContainer> c(m_container);
    const int shown = m_fy;
    // The added holiday's id, set by a successful create.
    auto added = std::make_shared<std::optional<qint64>>();
    HolidaySave save = [self, c, holiday, shown, added](HolidayDialog::Result result,
                                                        HolidayNote note) -> QCoro::Task<std::optional<QString>> {
        std::shared_ptr<const ApiClient> api = c ? c->read(apiProvider) : nullptr;
        if (!api || !self)
            co_return staffErrorText(nullptr);
        const QString date = result.first;
        const QString name = result.second;
        CheckedWrite<std::optional<qint64>> write;
        // A second holiday on a date is refused: the date names the write.
        write.key = holiday ? kEditKey + QString::number(holiday->id) : u"add holiday "_s + date;
        write.send = [api, holiday, date, name]() -> QCoro::Task<std::optional<qint64>> {
            if (holiday) {
                auto updating = api->updateHoliday(holiday->id, date, name);
                co_await std::move(updating);
                co_return std::nullopt;
            }
            auto creating = api->createHoliday(date, name);
            const Holiday created = co_await std::move(creating);
            co_return created.id;
        };
        // The year of the date lists a holiday on it with this name (this
        // one, when it is an edit). Listed so before, the write changes
        // nothing: an edit left as it was, or an addition the server refuses
        // for the date taken.
        write.effectShows = [c, holiday, date, name, shown, added]() -> QCoro::Task<bool> {
            auto reading = holidaysAround(c, date, shown);
            const QList<Holiday> listed = co_await std::move(reading);
            for (const Holiday &h : listed) {
                if (h.date == date && h.name == name && (!holiday || h.id == holiday->id)) {
                    if (!holiday)
                        *added = h.id;
                    co_return true;
                }
            }
            co_return false;
        };
        write.onChecking = [note] { note(writeCheckingText()); };
        if (holiday)
            self->m_editing.insert(holiday->id);
        auto saving = writeChecked(QPointer<QObject>(self.data()), std::move(write));
        const WriteOutcome<std::optional<qint64>> saved = co_await std::move(saving);
        if (holiday && self)
            self->m_editing.remove(holiday->id);
        if (saved.end == WriteEnd::answered && *saved.value)
            *added = *saved.value;
        if (saved.done())
            co_return std::nullopt;
        if (writeLeftStateUnknown(saved.error) && c) {
            // The server holds another change, or one not seen within the
            // bound: the years it touches are read again.
            c->invalidate(holidaysProvider(shown));
            if (const std::optional<QDate> day = parseDay(date))
                c->invalidate(holidaysProvider(vuv::fyStartYear(*day)));
            if (holiday) {
                if (const std::optional<QDate> before = parseDay(holiday->date))
                    c->invalidate(holidaysProvider(vuv::fyStartYear(*before)));
            }
            c->invalidate(hrDashboardProvider);
        }
        switch (saved.end) {
        case WriteEnd::unconfirmed:
            co_return writeUnconfirmedText();
        case WriteEnd::busy:
            co_return writeCheckingText();
        default:
            co_return staffErrorText(saved.error);
        }
    };
    auto asking = showHolidayDialog(this, holiday, m_fy, std::move(save));
    const std::optional<HolidayDialog::Result> result = co_await std::move(asking);
    if (!result || !self)
        co_return;
    const auto &[date, name] = *result;
    if (*added)
        m_justAdded = **added;
    const std::optional<QDate> day = parseDay(date);
    const int year = day ? vuv::fyStartYear(*day) : shown;
    if (c) {
        c->invalidate(holidaysProvider(year));
        c->invalidate(hrDashboardProvider);
    }
    toast(this, holiday ? QStringLiteral("Holiday updated") : name + QStringLiteral(" added · ") + dayLabel(date));
    // The saved holiday comes into view.
    setFyStartYear(year);
}

QCoro::Task<void> HolidaysTab::deleting(Holiday holiday)
{
    QPointer<HolidaysTab> self(this);
    QPointer<ProviderContainer> c(m_container);
    // The year of the holiday itself, fixed at the press: the tab may show
    // another year by the time the answer arrives.
    // Sent from a tab that is gone and still checked: the row is held.
    if (m_followed.contains(kDeleteKey + QString::number(holiday.id)))
        co_return;
    const std::optional<QDate> day = parseDay(holiday.date);
    const int year = day ? vuv::fyStartYear(*day) : m_fy;
    auto asking = showConfirmDialog(
        this, {.icon = icons::deleteIcon,
               .title = QStringLiteral("Delete ") + shownLine(holiday.name) + QLatin1Char('?'),
               .message = dayLabel(holiday.date) +
                          QStringLiteral(" becomes a normal working day. Attendance already marked stays as it is."),
               .confirmLabel = QStringLiteral("Delete"),
               .destructive = true});
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !self || !c)
        co_return;
    std::shared_ptr<const ApiClient> api = c->read(apiProvider);
    if (!api)
        co_return;
    CheckedWrite<QJsonObject> write;
    write.key = kDeleteKey + QString::number(holiday.id);
    write.send = [api, id = holiday.id] { return api->deleteHoliday(id); };
    // Its year no longer lists it (gone before, the delete changes nothing).
    write.effectShows = [c, date = holiday.date, year, id = holiday.id]() -> QCoro::Task<bool> {
        auto reading = holidaysAround(c, date, year);
        const QList<Holiday> listed = co_await std::move(reading);
        co_return std::none_of(listed.begin(), listed.end(), [id](const Holiday &h) { return h.id == id; });
    };
    auto pending = std::make_shared<PendingNote>();
    write.onChecking = [self, pending] {
        if (self)
            pending->hold(toastPending(self, deleteCheckingText()), self);
    };
    // Another tab chosen meanwhile: the page (or, gone too, the window) says it.
    write.untold = toastWhenGone(this, SettingsScreen::holding(this), settingsLocation(),
                                 [name = shownLine(holiday.name)](WriteEnd end, const std::exception_ptr &error) {
                                     return settingsOutcomeToast(QStringLiteral("Delete ") + name, end, error,
                                                                 QStringLiteral("Holiday deleted · ") + name);
                                 });
    const qint64 id = holiday.id;
    const bool mine = !m_deleting.contains(id);
    if (mine)
        markDeleting(id, true);
    auto deleting = writeChecked(QPointer<QObject>(this), std::move(write));
    const WriteOutcome<QJsonObject> deleted = co_await std::move(deleting);
    if (deleted.end == WriteEnd::gone)
        co_return;
    if (self && mine)
        self->markDeleting(id, false);
    if (!deleted.done()) {
        // The holiday may be gone after all, or changed by someone else.
        if (writeLeftStateUnknown(deleted.error) && c) {
            c->invalidate(holidaysProvider(year));
            c->invalidate(hrDashboardProvider);
        }
        // Busy: the row shows its deletion under way already.
        if (self && deleted.end != WriteEnd::busy)
            toast(this, deleted.end == WriteEnd::unconfirmed ? writeUnconfirmedText() : staffErrorText(deleted.error),
                  true);
        co_return;
    }
    if (c) {
        c->invalidate(holidaysProvider(year));
        c->invalidate(hrDashboardProvider);
    }
    if (self)
        toast(this, QStringLiteral("Holiday deleted"));
}

void HolidaysTab::markDeleting(qint64 id, bool deleting)
{
    if (deleting)
        m_deleting.insert(id);
    else
        m_deleting.remove(id);
    if (HolidayRow *r = row(id))
        r->setBusy(deleting);
}

HolidayRow::HolidayRow(const Holiday &holiday, bool past, bool justAdded, std::function<void()> onMenu, QWidget *parent)
    : QWidget(parent), m_holiday(holiday), m_past(past), m_justAdded(justAdded)
{
    followTheme(this);
    // Its height follows its width: a narrow row puts the status on a line of its own.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto *menu = new HrCircleButton(kMoreVert, QStringLiteral("Holiday options"), this);
    menu->setOnPressed(std::move(onMenu));
    // A list of rows each with its ⋮: each says whose options it opens.
    const std::optional<QDate> day = parseDay(holiday.date);
    menu->setAccessibleName(
        QStringLiteral("Options for %1, %2")
            .arg(holiday.name, day ? QLocale(QLocale::English).toString(*day, u"d MMM"_s) : holiday.date));
    // The button fades back with the rest of a past row.
    menu->setOpacity(past ? kPastOpacity : 1.0);
    m_menu = menu;
}

QString HolidayRow::dateText() const
{
    const std::optional<QDate> day = parseDay(m_holiday.date);
    const QString text = day ? dateLong(*day) : m_holiday.date;
    return m_justAdded ? text + QStringLiteral(" · just added") : text;
}

namespace {
// The options button and the space around it at the row's right.
constexpr int kRowRightReserve = 12 + 40 + 20;
constexpr int kRowStatusGap = 12;
constexpr int kRowStackedHeight = 88;
// The lines of the name, the date and the status where the desktop's text is
// as designed; a larger text makes them as tall as its lines.
constexpr qreal kNameLine = 22;
constexpr qreal kDateLine = 20;
constexpr qreal kStatusLine = 18;

TextStyle rowNameStyle()
{
    return vuvText(14.5, {.weight = 700});
}
TextStyle rowDateStyle()
{
    return vuvText(12.5);
}
TextStyle rowStatusStyle()
{
    return vuvText(12.5, {.weight = 700});
}
TextStyle tileDayStyle()
{
    return vuvText(16, {.weight = 800, .line = 18, .tabularFigures = true});
}
TextStyle tileMonthStyle()
{
    return vuvText(9.5, {.weight = 700});
}
int textWidthOf(const TextStyle &style, const QString &text)
{
    return int(std::ceil(QFontMetricsF(style.font()).horizontalAdvance(text)));
}

// The height a line of `style` takes as painted: its line, or the font's
// own where that is taller.
qreal paintedLine(const TextStyle &style)
{
    return std::max(style.lineHeight(), QFontMetricsF(style.font()).height());
}

// The date tile's side: 44, or what the day over the month needs at a
// larger desktop text.
int tileSide()
{
    const qreal lines = paintedLine(tileDayStyle()) + paintedLine(tileMonthStyle());
    return std::max(kHolidaysTabTile, int(std::ceil(lines + 10)));
}

int rowTextX()
{
    return 20 + tileSide() + 14;
}

// Where each text's lines go and how tall they are, `width` wide: the name
// and the date wrap rather than being cut.
struct RowTexts
{
    qreal name = 0;
    qreal date = 0;
    qreal status = 0;
    qreal total() const { return name + date + status; }
};
} // namespace

QSize HolidayRow::sizeHint() const
{
    return {400, heightForWidth(400)};
}

int HolidayRow::statusWidth() const
{
    // The longer of the two words, so that rows of both line up.
    return std::max(textWidthOf(rowStatusStyle(), QStringLiteral("Past")),
                    textWidthOf(rowStatusStyle(), QStringLiteral("Upcoming")));
}

bool HolidayRow::isStacked(int width) const
{
    // The status stands beside the name and date while both fit there whole;
    // in a narrow window it goes under the date rather than cut them.
    const int beside = width - rowTextX() - kRowRightReserve - statusWidth() - kRowStatusGap;
    return std::max(textNeed(), m_listTextNeed) > beside;
}

int HolidayRow::textNeed() const
{
    return std::max(textWidthOf(rowNameStyle(), m_holiday.name), textWidthOf(rowDateStyle(), dateText()));
}

void HolidayRow::setListTextNeed(int width)
{
    m_listTextNeed = width;
    updateGeometry();
    update();
}

int HolidayRow::textWidth() const
{
    return textWidthAt(width());
}

int HolidayRow::textWidthAt(int width) const
{
    return std::max(1, width - rowTextX() - kRowRightReserve - (isStacked(width) ? 0 : statusWidth() + kRowStatusGap));
}

QStringList HolidayRow::shownTexts() const
{
    // Wrapped where the row is narrow, never cut.
    return {m_holiday.name, dateText()};
}

namespace {
constexpr int kRowTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;

RowTexts rowTexts(const QString &name, const QString &date, int width, bool stacked)
{
    const auto tall = [width](const QString &text, const TextStyle &style, qreal least) {
        const QRectF room(0, 0, width, QWIDGETSIZE_MAX);
        return std::max(least, QFontMetricsF(style.font()).boundingRect(room, kRowTextFlags, text).height());
    };
    return {tall(name, rowNameStyle(), kNameLine), tall(date, rowDateStyle(), kDateLine),
            stacked ? std::max(kStatusLine, rowStatusStyle().lineHeight()) : 0};
}
} // namespace

int HolidayRow::heightForWidth(int width) const
{
    const bool stacked = isStacked(width);
    const RowTexts texts = rowTexts(m_holiday.name, dateText(), textWidthAt(width), stacked);
    const int designed = stacked ? kRowStackedHeight : kHolidaysTabRowHeight;
    return std::max({designed, int(std::ceil(texts.total() + 26)), tileSide() + 24});
}

void HolidayRow::setBusy(bool busy)
{
    if (busy == isBusy())
        return;
    // The row holds the keyboard's focus while its button makes way for the
    // spinner, so the deletion's end can hand it to the next row.
    const bool focused = m_menu->hasFocus() || hasFocus();
    if (busy && focused) {
        setFocusPolicy(Qt::StrongFocus);
        setFocus(Qt::OtherFocusReason);
    }
    m_menu->setVisible(!busy);
    if (!busy) {
        delete m_spinner;
        m_spinner = nullptr;
        if (focused)
            m_menu->setFocus(Qt::OtherFocusReason);
        setFocusPolicy(Qt::NoFocus);
        return;
    }
    m_spinner = new SmallSpinner(20, this);
    m_spinner->setAccessibleName(QStringLiteral("Deleting"));
    m_spinner->setGeometry(width() - 20 - 30, (height() - 20) / 2, 20, 20);
    m_spinner->show();
}

void HolidayRow::resizeEvent(QResizeEvent *)
{
    m_menu->setGeometry(width() - 20 - 40, (height() - 40) / 2, 40, 40);
    if (m_spinner)
        m_spinner->setGeometry(width() - 20 - 30, (height() - 20) / 2, 20, 20);
}

void HolidayRow::paintEvent(QPaintEvent *)
{
    const ColorRoles &c = theme().colors();
    const HrTones tones = HrTonesX::hr();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_justAdded)
        p.fillRect(rect(), tones.warm);
    p.fillRect(QRectF(0, 0, width(), 1), tones.line);
    // A past holiday fades back.
    p.setOpacity(m_past ? kPastOpacity : 1.0);
    const StateColors &h = theme().vuv().attendance(AttendanceCode::holiday);
    const int side = tileSide();
    const QRectF tile(20, (height() - side) / 2.0, side, side);
    p.setPen(Qt::NoPen);
    p.setBrush(h.fill);
    p.drawRoundedRect(tile, 12, 12);
    const std::optional<QDate> day = parseDay(m_holiday.date);
    // The day over the month: in the designed tile at their designed places;
    // at a larger text one under the other, the pair centred in the tile.
    QRectF dayBox = tile.adjusted(0, 4, 0, -16);
    QRectF monthBox = tile.adjusted(0, 24, 0, -4);
    if (side > kHolidaysTabTile) {
        const qreal dayLine = paintedLine(tileDayStyle());
        const qreal monthLine = paintedLine(tileMonthStyle());
        const qreal top = tile.top() + (side - dayLine - monthLine) / 2;
        dayBox = QRectF(tile.left(), top, side, dayLine);
        monthBox = QRectF(tile.left(), top + dayLine, side, monthLine);
    }
    p.setPen(h.fg);
    p.setFont(tileDayStyle().font());
    drawReportedText(p, dayBox, Qt::AlignCenter, day ? QString::number(day->day()) : QString(), {}, m_past);
    p.setFont(tileMonthStyle().font());
    drawReportedText(p, monthBox, Qt::AlignCenter, day ? monShort(*day).toUpper() : QString(), {}, m_past);

    const bool stacked = isStacked(width());
    const int status = statusWidth();
    const qreal x = rowTextX();
    const qreal textWidth = this->textWidth();
    const RowTexts lines = rowTexts(m_holiday.name, dateText(), int(textWidth), stacked);
    // Name and date, and under them the status when it does not fit beside.
    const qreal top = (height() - lines.total()) / 2.0;
    p.setPen(c.onSurface);
    p.setFont(rowNameStyle().font());
    drawReportedText(p, QRectF(x, top, textWidth, lines.name), kRowTextFlags, m_holiday.name, {}, m_past);
    p.setPen(c.onSurfaceVariant);
    p.setFont(rowDateStyle().font());
    drawReportedText(p, QRectF(x, top + lines.name, textWidth, lines.date), kRowTextFlags, dateText(), {}, m_past);
    p.setFont(rowStatusStyle().font());
    p.setPen(m_past ? c.onSurfaceVariant : c.primary);
    if (stacked) {
        drawReportedText(p, QRectF(x, top + lines.name + lines.date, textWidth, lines.status),
                         Qt::AlignLeft | Qt::AlignVCenter, statusText(), {}, m_past);
    } else {
        drawReportedText(p, QRectF(width() - kRowRightReserve - status, 0, status, height()),
                         Qt::AlignRight | Qt::AlignVCenter, statusText(), {}, m_past);
    }
}

} // namespace vuv::staff::settings

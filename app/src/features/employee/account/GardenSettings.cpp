/*
 * Shows the garden's preferences as a card of rows and passes each change the user makes to the
 * preferences notifier. Data runs in a circle: setData takes in the current preferences and
 * refresh copies them into the controls, while a control's callback goes through save, which
 * leaves m_prefs alone, so the card shows a change once setData brings it back. Reminders take a
 * longer way, since turning them on waits for permission and choosing their time waits for a
 * sheet. Both of those are coroutines that can outlive the card, so they check that it still
 * exists before they touch it again.
 */
#include "features/employee/account/GardenSettings.h"

#include "features/employee/account/AccountRows.h"
#include "features/employee/account/AccountTexts.h"
#include "features/employee/providers/EmployeeProviders.h"
#include "features/employee/reminders/ReminderService.h"
#include "features/employee/widgets/EmployeeText.h"
#include "features/employee/widgets/VuvSwitch.h"
#include "platform/async/RunDetached.h"
#include "platform/router/PageFocus.h"
#include "theme/Theme.h"
#include "ui/Snack.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "ui/VuvSegmented.h"
#include "ui/VuvSheet.h"
#include "widgets/Attempt.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace vuv::employee {

// The chip that shows the evening call's time and opens the time sheet.
class ReminderChip : public Pressable
{
public:
    explicit ReminderChip(QWidget *parent) : Pressable(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(36);
        followTheme(this);
    }
    // The chip is as wide as its text, so a new time needs a new layout pass as well as a repaint.
    void setTime(const QString &hm)
    {
        m_text = clockFromHm(hm);
        setAccessibleName(QStringLiteral("Reminder time ") + m_text + QStringLiteral(". Change"));
        updateGeometry();
        update();
    }
    QString text() const { return m_text; }
    QSize sizeHint() const override
    {
        // Left to right: 12 px of margin, the 18 px icon, a 6 px gap, the text and 14 px of
        // margin. The first three add up to 36, which is where paintEvent starts the text, so
        // change both together. The huge limit of 1e6 lets the text measure at its full width
        // without a line break.
        return {int(12 + 18 + 6 + TextBlock::measure(m_text, style(), 1e6, false).width() + 14), 36};
    }
    // The minimum equals the hint, so a tight row cannot squeeze the time.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorRoles &c = VuvThemeX::colors();
        p.setPen(isFocusShown() ? QPen(VuvThemeX::vuv().focusRing(), 2) : Qt::NoPen);
        // A pressed chip is usually hovered too, so the pressed shade is tested first and wins.
        QColor fill = c.primaryContainer;
        if (isHovered() || isPressedDown())
            fill = fill.darker(isPressedDown() ? 112 : 106);
        p.setBrush(fill);
        // Pulled in by 1 px so that the 2 px focus pen, which is centred on the edge, is not cut
        // off by the widget's bounds.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 18, 18);
        VuvIcon::paint(p, QRectF(12, 9, 18, 18), 0xE855, 18, c.onPrimaryContainer);
        TextBlock::paint(p, QRectF(36, 0, width() - 36, height()), m_text, style(), c.onPrimaryContainer, false,
                         Qt::AlignVCenter | Qt::AlignLeft);
    }
    void interactionUpdated() override { update(); }

private:
    // Shared by sizeHint and paintEvent; measuring with one style and painting with another would
    // make the width wrong.
    static TextStyle style() { return vuvText(13.5, {.weight = 800, .tabularFigures = true}); }
    QString m_text;
};

namespace {

// The pet's name: a small filled box, a primary border while typing.
class NameBox : public QWidget
{
public:
    // Takes the field over as its child, so the box also deletes it. The box paints the background
    // and the border, and the field on top contributes only its text.
    NameBox(QLineEdit *edit, QWidget *parent) : QWidget(parent), m_edit(edit)
    {
        setFixedSize(110, 40);
        edit->setParent(this);
        edit->setFrame(false);
        edit->setAttribute(Qt::WA_TranslucentBackground);
        QPalette palette = edit->palette();
        // Without a transparent base the field would paint its own rectangle over the rounded
        // fill.
        palette.setColor(QPalette::Base, Qt::transparent);
        edit->setPalette(palette);
        edit->setGeometry(10, 0, 90, 40);
        // Focus events go to the field and not to this box, so the box has to listen in to know
        // when its border changes.
        edit->installEventFilter(this);
        followTheme(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
            update();
        // The event is only observed: it is passed on, so the field still handles its own focus.
        return QWidget::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorRoles &c = VuvThemeX::colors();
        p.setPen(m_edit->hasFocus() ? QPen(c.primary, 2) : Qt::NoPen);
        p.setBrush(c.surfaceContainerHigh);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    }

private:
    QLineEdit *m_edit;
};

// One time of the sheet: a radio mark and the time.
class TimeChoice : public Pressable
{
public:
    // The selection is fixed for the life of the choice. It need not move, because pressing a
    // choice closes the whole sheet.
    TimeChoice(const QString &hm, bool selected, QWidget *parent) : Pressable(parent), m_selected(selected)
    {
        m_text = clockFromHm(hm);
        setText(m_text);
        setAccessibleName(m_text);
        setCheckable(true);
        setChecked(selected);
        // One time of several: a radio button, not a check box.
        setAccessibleRole(QAccessible::RadioButton);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(52);
        followTheme(this);
    }
    bool isSelected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorRoles &c = VuvThemeX::colors();
        if (isHovered() || isPressedDown() || isFocusShown()) {
            QColor over = c.onSurface;
            over.setAlphaF(0.06);
            p.setPen(isFocusShown() ? QPen(VuvThemeX::vuv().focusRing(), 2) : Qt::NoPen);
            p.setBrush(over);
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
        }
        // Centred on the height: at 52 px the mark runs from 16 to 36. It ends at x = 30, which
        // leaves 14 px before the text at 44.
        const QRectF mark(10, height() / 2.0 - 10, 20, 20);
        p.setPen(QPen(m_selected ? c.primary : c.onSurfaceVariant, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(mark.adjusted(1, 1, -1, -1));
        if (m_selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(c.primary);
            // The dot is the 20 px mark less 5 px on each side, so 10 px across.
            p.drawEllipse(mark.adjusted(5, 5, -5, -5));
        }
        TextBlock::paint(p, QRectF(44, 0, width() - 44, height()), m_text,
                         vuvText(15, {.weight = 700, .tabularFigures = true}), c.onSurface, false,
                         Qt::AlignVCenter | Qt::AlignLeft);
    }
    void interactionUpdated() override { update(); }

private:
    QString m_text;
    bool m_selected;
};

// Builds the sheet's content, one choice for each entry of reminderChoices. Pressing one closes
// the sheet with its "HH:mm" string as the result, and that is the value pickReminder is waiting
// for.
QWidget *timeSheet(VuvSheet *sheet, const QString &current)
{
    auto *content = new QWidget(sheet);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(2, 0, 2, 2);
    column->setSpacing(0);
    auto *note = new VuvLabel(QStringLiteral("Pick a time near the end of your day. No reminders on leave, holidays, "
                                             "weekly offs or after 9 PM."),
                              vuvText(13, {.line = 19}), content);
    note->setColorRole(&ColorRoles::onSurfaceVariant);
    note->setWordWrap(true);
    column->addWidget(note);
    column->addSpacing(12);
    // The choice that gets the focus. It is also the context object of the queued call below, so
    // that call is dropped if the choice is destroyed before it runs.
    TimeChoice *chosen = nullptr;
    for (const QString &hm : GardenSettings::reminderChoices) {
        auto *choice = new TimeChoice(hm, hm == current, content);
        choice->setObjectName(hm);
        choice->setOnPressed([sheet, hm] { sheet->close(hm); });
        column->addWidget(choice);
        // The first choice is taken as a fallback and a match replaces it. With "19:00" the focus
        // target goes from 18:00 to 19:00. With a time outside the list, such as a company time of
        // "17:45", no radio mark is filled and the focus goes to 18:00.
        if (hm == current || !chosen)
            chosen = choice;
    }
    // The sheet opens on the time chosen now, where the arrows move on
    // from: after the sheet itself took the focus as it came.
    QMetaObject::invokeMethod(
        chosen, [chosen] { focus::give(chosen); }, Qt::QueuedConnection);
    return content;
}

} // namespace

// Creates the rows once, with provisional values that refresh later replaces. The two watches come
// last because their callbacks run refresh, which uses the controls created above them.
GardenSettings::GardenSettings(ProviderContainer &container, QWidget *parent)
    : VuvCard(nullptr, {16, 6, 16, 6}, 20, 0, false, parent), m_container(container)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 10, 0, 0);
    column->setSpacing(0);

    auto *leaf = new VuvIcon(0xE545, 22, content);
    leaf->setFill(true);
    // The colour is a fixed value taken from the theme, so it is set once now and again after each
    // theme change. With the icon as context, the connection ends with the icon.
    const auto colourLeaf = [leaf] { leaf->setColor(VuvThemeX::vuv().status(TaskStatus::completed).fg); };
    colourLeaf();
    connect(&theme(), &Theme::changed, leaf, colourLeaf);
    m_header = new VuvLabel({}, vuvText(15, {.weight = 800}), content);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 8);
    header->setSpacing(8);
    header->addWidget(leaf);
    header->addWidget(m_header, 1);
    column->addLayout(header);

    // The change is a function and not a finished set of preferences: copyWith replaces one field
    // of whatever it is handed, so the other settings are carried over.
    m_garden = new VuvSwitch(
        true, [this](bool on) { save([on](auto p) { return p.copyWith({.garden = on}); }); },
        QStringLiteral("Show garden on Today"));
    auto *gardenRow = new GardenSettingRow(QStringLiteral("Show garden on Today"),
                                           QStringLiteral("Off = plain mode, same reports without the game"), m_garden);
    gardenRow->setAction([this] {
        // Pressing the row flips the stored preference and not the switch's own state, so m_prefs
        // decides what "the other way" means.
        const bool on = !m_prefs.garden;
        save([on](auto p) { return p.copyWith({.garden = on}); });
    });
    column->addWidget(gardenRow);

    // Created without a parent because the NameBox below takes ownership of it.
    m_name = new QLineEdit;
    m_name->setMaxLength(maxNameLength);
    m_name->setPlaceholderText(GardenPrefs::kDefaultPetName);
    m_name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_name->setAccessibleName(QStringLiteral("Pet's name"));
    // Only the user's own typing is stored: new preferences put into the
    // field must not write themselves back.
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString &text) { save([text](auto p) { return p.copyWith({.petName = text}); }); });
    m_nameRow = new GardenSettingRow(QStringLiteral("Pet's name"), {}, new NameBox(m_name, nullptr));
    column->addWidget(m_nameRow);

    // Unlike the other switches this one does not save directly: setReminders has to get
    // permission first.
    m_reminders = new VuvSwitch(
        true, [this](bool on) { runDetached(this, setReminders(on)); }, QStringLiteral("Evening reminders"));
    m_remindersRow = new GardenSettingRow(QStringLiteral("Evening reminders"),
                                          QStringLiteral("A notification if you haven't filed yet"), m_reminders);
    m_remindersRow->setAction([this] { runDetached(this, setReminders(!m_prefs.remindersOn)); });
    column->addWidget(m_remindersRow);

    m_chip = new ReminderChip(nullptr);
    m_chip->setOnPressed([this] { runDetached(this, pickReminder()); });
    // The title stays empty and the line provisional until refresh fills in the pet's name and
    // what the service reports.
    m_reminderRow = new GardenSettingRow({}, reminderLine(true), m_chip);
    column->addWidget(m_reminderRow);

    m_packets = new VuvSwitch(
        true, [this](bool on) { save([on](auto p) { return p.copyWith({.packets = on}); }); },
        QStringLiteral("Daily seed packets"));
    auto *packetsRow = new GardenSettingRow(QStringLiteral("Daily seed packets"),
                                            QStringLiteral("Cosmetic surprises after each report"), m_packets);
    packetsRow->setAction([this] {
        const bool on = !m_prefs.packets;
        save([on](auto p) { return p.copyWith({.packets = on}); });
    });
    column->addWidget(packetsRow);

    m_gentle = new VuvSegmented;
    m_gentle->setOptions(
        {{false, QStringLiteral("Full"), std::nullopt}, {true, QStringLiteral("Gentle"), std::nullopt}});
    // 140 wide, wider where a larger desktop text needs it for whole labels.
    const auto fitGentle = [gentle = m_gentle] { gentle->setFixedWidth(std::max(140, gentle->wholeLabelsWidth())); };
    // Needed once by hand, as the signal below reports only later changes. If the labels need 120
    // px the control stays at 140; if they need 180 it becomes 180.
    fitGentle();
    connect(&theme(), &Theme::changed, m_gentle, fitGentle);
    m_gentle->setShowAllIcons(false);
    // The value is the one given with the option above: false for "Full", true for "Gentle".
    m_gentle->setOnChanged([this](const QVariant &v) {
        const bool gentle = v.toBool();
        save([gentle](auto p) { return p.copyWith({.gentle = gentle}); });
    });
    auto *celebrations = new GardenSettingRow(QStringLiteral("Celebrations"),
                                              QStringLiteral("Gentle = a soft fade, no petals"), m_gentle);
    celebrations->layout()->setContentsMargins(0, 12, 0, 14);
    column->addWidget(celebrations);
    setContent(content);

    // The service lives while its switch is shown, so permission can be asked.
    container.watch(this, reminderServiceProvider, [this](const std::shared_ptr<ReminderService> &service) {
        // Connecting again to the same service would make each of its signals run refresh twice.
        if (service == m_service)
            return;
        // Has to happen before m_service is replaced: afterwards the old service is no longer
        // reachable here, and it could go on refreshing the card.
        if (m_service)
            disconnect(m_service.get(), nullptr, this, nullptr);
        m_service = service;
        // The provider may hand out no service at all; refresh copes with that.
        if (m_service)
            connect(m_service.get(), &ReminderService::remindsWhileClosedChanged, this, &GardenSettings::refresh);
        refresh();
    });
    container.watch(this, appSettingsProvider, [this](const AsyncValue<std::optional<AppSettings>> &v) {
        // Without a value the company's reminder time drops out, and reminderTimeOf falls back to
        // the user's own preference or the built-in default.
        m_settings = v.hasValue() ? v.value() : std::nullopt;
        refresh();
    });
}

QString GardenSettings::reminderLine(bool whileClosed)
{
    return whileClosed ? QStringLiteral("One nudge on working days. Never on leave or after 9 PM.")
                       : QStringLiteral("One nudge on working days, only while Vozivida is open. Never on leave or "
                                        "after 9 PM.");
}

// Comparing the names has to come before m_prefs is overwritten. If the user types "Kiwi", the
// same name comes back here, the field already matches and setText is skipped, so the cursor stays
// where it was. m_hasPrefs lets the first call fill the field even when the name equals the one in
// the default preferences.
void GardenSettings::setData(const GardenPrefs &prefs, std::optional<int> words)
{
    // The field follows a name that changed elsewhere, never the user's own
    // typing, which already matches.
    if ((!m_hasPrefs || prefs.petName != m_prefs.petName) && m_name->text() != prefs.petName)
        m_name->setText(prefs.petName);
    m_prefs = prefs;
    m_hasPrefs = true;
    m_words = words;
    refresh();
}

// Copies the whole state into the controls each time, so a caller need not know which part
// changed. It can run before setData has been called, and then works on default preferences.
void GardenSettings::refresh()
{
    m_header->setText(QStringLiteral("Garden & ") + m_prefs.pet());
    m_garden->setValue(m_prefs.garden);
    m_nameRow->setLine(bondLine(m_words));
    m_reminders->setValue(m_prefs.remindersOn);
    m_reminderRow->setVisible(m_prefs.remindersOn);
    m_reminderRow->setTitle(m_prefs.pet() + QStringLiteral("'s evening call"));
    // Without a service the line makes no mention of the program having to be open; that limit is
    // shown only when a service reports it.
    m_reminderRow->setLine(reminderLine(!m_service || m_service->remindsWhileClosed()));
    // Kept as a member because pickReminder needs the raw "HH:mm" form, while the chip holds only
    // the formatted text.
    m_reminderTime = reminderTimeOf(m_prefs, m_settings);
    m_chip->setTime(m_reminderTime);
    m_packets->setValue(m_prefs.packets);
    m_gentle->setValue(m_prefs.gentle);
}

// An exception thrown by the update ends up as an error snack here, so the callbacks that call
// save need no error handling of their own.
void GardenSettings::save(const std::function<GardenPrefs(const GardenPrefs &)> &change)
{
    runGuarded([&] { m_container.notifier(gardenPrefsProvider).update(change); },
               [this](std::exception_ptr e) { showSnack(this, errorMessage(e), {.kind = SnackKind::error}); });
}

QCoro::Task<void> GardenSettings::setReminders(bool on)
{
    // The card can be destroyed while the coroutine is suspended. This pointer then turns null,
    // and it is tested before any member is used again.
    QPointer<GardenSettings> self(this);
    if (on) {
        // The local shared pointer, copied into the lambda as well, keeps the service alive during
        // the request even if the provider replaces it meanwhile.
        const std::shared_ptr<ReminderService> service = m_container.read(reminderServiceProvider);
        // The attempt turns an exception into a value, so a failed request can be told apart from
        // a refused one below.
        auto asking = attempt([service] { return service->requestPermission(); });
        const Attempt<bool> asked = co_await std::move(asking);
        if (!self)
            co_return;
        if (asked.error) {
            showSnack(this, errorMessage(asked.error), {.kind = SnackKind::error});
            co_return;
        }
        // The value may be read only now that an error is ruled out. False means the request
        // itself worked but permission was not given.
        if (!*asked.value) {
            showSnack(this, QStringLiteral("Notifications are blocked. Allow them in system settings."),
                      {.kind = SnackKind::error});
            co_return;
        }
    }
    // Reached at once when turning off, and after granted permission when turning on. The early
    // returns above leave the stored preference as it was.
    save([on](auto p) { return p.copyWith({.remindersOn = on}); });
}

QCoro::Task<void> GardenSettings::pickReminder()
{
    QPointer<GardenSettings> self(this);
    // The time and the title are copied before the wait, so preferences that change while the
    // sheet is open do not alter it.
    const QString current = m_reminderTime;
    const QString title = m_prefs.pet() + QStringLiteral("'s evening call");
    SheetContent content = [current](VuvSheet *sheet) { return timeSheet(sheet, current); };
    auto shown = showVuvSheet(this, title, content);
    const QVariant chosen = co_await std::move(shown);
    // The card is tested first because it may be gone by now. An invalid value means that the
    // sheet was closed without a choice.
    if (!self || !chosen.isValid())
        co_return;
    // The string that the pressed choice passed to close, for example "19:00", stored in the same
    // form.
    const QString hm = chosen.toString();
    save([hm](auto p) { return p.copyWith({.reminder = hm}); });
}

QString GardenSettings::headerText() const
{
    return m_header->text();
}

QString GardenSettings::bondText() const
{
    return m_nameRow->line();
}

// Defined here because the header only declares ReminderChip; the conversion to QWidget needs the
// full class.
QWidget *GardenSettings::chip() const
{
    return m_chip;
}

} // namespace vuv::employee

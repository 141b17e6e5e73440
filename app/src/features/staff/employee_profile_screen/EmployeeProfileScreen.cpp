#include "features/staff/employee_profile_screen/EmployeeProfileScreen.h"

#include "dates/Dates.h"
#include "features/staff/employee_profile_screen/DateField.h"
#include "features/staff/employee_profile_screen/EmployeeHistory.h"
#include "features/staff/employee_profile_screen/ProfileParts.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/AsyncPane.h"
#include "features/staff/widgets/CardTitle.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrPage.h"
#include "features/staff/widgets/HrSwitch.h"
#include "features/staff/widgets/HrTabs.h"
#include "features/staff/widgets/StaffFormat.h"
#include "features/staff/widgets/TableSkeleton.h"
#include "platform/async/RunDetached.h"
#include "platform/router/PageFocus.h"
#include "router/RouteArgs.h"
#include "state/SessionController.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/ConfirmDialog.h"
#include "ui/VuvAvatar.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"
#include "widgets/LateWrite.h"
#include "widgets/WriteLedger.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// The page: header, tabs, layout, refresh and leaving. The form's cards and
// saving are in ProfileForm, the login card in ProfileLogin, deletion in
// ProfileDeletion.
namespace vuv::staff {

namespace {

constexpr char32_t saveIcon = 0xE161;
// The warning sign the other "discard unsaved …" questions carry.
constexpr char32_t kDiscardIcon = 0xE002;

} // namespace

EmployeeProfileScreen::EmployeeProfileScreen(const QString &id, ProviderContainer *container)
    : Screen(container), m_id(id)
{
    // Holds the focus for its keys when nothing in it does, but is no Tab stop.
    setFocusPolicy(Qt::ClickFocus);
    // A click on its background gives it the focus: a screen reader then
    // names the page.
    setAccessibleName(isNew() ? QStringLiteral("Add employee") : QStringLiteral("Employee profile"));
    m_content = new QWidget;
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(28, 20, 28, 96);
    column->setSpacing(16);

    auto *header = new QWidget;
    m_headerColumn = new QVBoxLayout(header);
    m_headerColumn->setContentsMargins(0, 0, 0, 0);
    m_headerColumn->setSpacing(12);
    m_headerRow = new QHBoxLayout;
    m_headerColumn->addLayout(m_headerRow);
    auto *row = m_headerRow;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    m_avatar = new VuvAvatar(QString(), 72);
    m_newTile = new AddTile(72);
    row->addWidget(m_avatar);
    row->addWidget(m_newTile);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    m_title = new VuvLabel(QString(), vuvText(22, {.weight = 800}));
    // A long name wraps instead of being cut beside the avatar and the tabs.
    m_title->setWordWrap(true);
    m_subtitle = new VuvLabel(QString(), vuvText(13));
    m_subtitle->setColorRole(&ColorRoles::onSurfaceVariant);
    m_subtitle->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    m_tabs = new HrTabs<ProfileTab>;
    m_tabs->setTabs({{ProfileTab::overview, QStringLiteral("Overview")},
                     {ProfileTab::attendance, QStringLiteral("Attendance")},
                     {ProfileTab::reports, QStringLiteral("Reports")},
                     {ProfileTab::payslips, QStringLiteral("Payslips")}});
    m_tabs->setValue(m_tab);
    m_tabs->setOnChanged([this](const ProfileTab &t) { selectTab(t); });
    // The tabs sit in a strip of their own, so that on a narrow window they
    // scroll sideways under the header row instead of squeezing it.
    m_tabStrip = new SideStrip;
    m_tabStrip->setObjectName(QStringLiteral("profileTabStrip"));
    m_tabStrip->setWidget(m_tabs);
    // setWidget() turns the fill on; the page shows through.
    m_tabs->setAutoFillBackground(false);
    row->addWidget(m_tabStrip, 0, Qt::AlignVCenter);
    column->addWidget(header);

    m_slot = new QWidget;
    auto *slotLayout = new QVBoxLayout(m_slot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_slot);
    column->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(m_content);
    scroll->viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);

    m_page = new HrPage({.title = isNew() ? QStringLiteral("Add employee") : QStringLiteral("Employee profile"),
                         .subtitle = QStringLiteral("Employees"),
                         .onBack = [this] { runDetached(this, leave()); }},
                        scroll, container);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_page);

    m_bar = new ProfileActionBar;
    auto *bar = new QHBoxLayout(m_bar);
    bar->setContentsMargins(28, 0, 28, 0);
    bar->setSpacing(10);
    m_barText = new VuvLabel(QString(), vuvText(13));
    m_barText->setWordWrap(true);
    bar->addWidget(m_barText, 1);
    m_cancel = new VuvButton(QStringLiteral("Cancel"), VuvButtonVariant::secondary, VuvButtonSize::small);
    m_cancel->setOnPressed([this] { runDetached(this, leave()); });
    m_save = new VuvButton(QStringLiteral("Save changes"), VuvButtonVariant::primary, VuvButtonSize::small);
    m_save->setIcon(saveIcon);
    m_save->setOnPressed([this] { runDetached(this, save()); });
    bar->addWidget(m_cancel);
    bar->addWidget(m_save);
    m_bar->hide();

    refresh();
    // The words the tabs must leave room for grow with the desktop's text.
    connect(&Theme::instance(), &Theme::changed, this, [this] { placeTabs(); });
    attachWhenReady();
}

void EmployeeProfileScreen::attached(ProviderContainer &c)
{
    c.watch(this, hrSettingsProvider, [this](const AsyncValue<AppSettings> &v) {
        const AppSettings *s = v.valueOrNull();
        m_statutory = s && s->payroll && s->payroll->statutoryDeductions;
        placeCards();
    });
    c.watch(this, sessionProvider, [this](const AsyncValue<SessionState> &v) {
        const SessionState *s = v.valueOrNull();
        m_admin = s && s->account && s->account->role == Role::admin;
        refresh();
    });
    if (WriteLedger *ledger = WriteLedger::of(this))
        connect(ledger, &WriteLedger::changed, this, [this](const QString &key) {
            if (followsWrite(key))
                followWrites();
        });
    watchRecord();
}

void EmployeeProfileScreen::watchRecord()
{
    ProviderContainer *c = container();
    if (!c)
        return;
    const int generation = ++m_watchGeneration;
    const QString id = m_id;
    delete m_loading;
    auto retry = [c = QPointer(c), id] {
        if (!c)
            return;
        if (id == QStringLiteral("new"))
            c->invalidate(nextEmployeeCodeProvider);
        else
            c->invalidate(employeeDetailProvider(id));
    };
    auto *pane =
        new AsyncPane<bool>([](const bool &) { return new QWidget; }, {}, [] { return new PageSkeleton(4, 8); },
                            QStringLiteral("Couldn't load this employee"), retry);
    m_loading = pane;
    m_slot->layout()->addWidget(pane);
    auto present = [this, pane, generation](bool has, std::exception_ptr error, bool loading) {
        if (generation != m_watchGeneration)
            return;
        AsyncValue<bool> v =
            has ? AsyncValue<bool>::data(true) : (error ? AsyncValue<bool>::error(error) : AsyncValue<bool>::loading());
        Q_UNUSED(loading);
        if (!m_filled)
            pane->setValue(v);
        if (has)
            fillOnce();
        refresh();
        // A new employee's form opens with its first field to fill ready for
        // typing (once: a reload must not pull the focus back).
        if (has && isNew() && !std::exchange(m_firstFieldFocused, true)) {
            QMetaObject::invokeMethod(
                this,
                [self = QPointer(this)] {
                    if (!self || !self->isVisible())
                        return;
                    QWidget *now = QApplication::focusWidget();
                    if (now && self->m_content->isAncestorOf(now) && qobject_cast<QLineEdit *>(now))
                        return;
                    // The first field still to fill: the ID comes filled in.
                    QWidget *field = focus::firstFieldIn(self->m_content);
                    for (QLineEdit *edit :
                         {self->field(EmployeeForm::code)->lineEdit(), self->field(EmployeeForm::name)->lineEdit()}) {
                        if (edit && edit == field && !edit->text().isEmpty())
                            field = self->field(EmployeeForm::name)->lineEdit();
                    }
                    if (field)
                        field->setFocus(Qt::OtherFocusReason);
                },
                Qt::QueuedConnection);
        }
    };
    if (isNew()) {
        c->watch(pane, nextEmployeeCodeProvider, [this, present](const AsyncValue<QString> &v) {
            if (const QString *code = v.valueOrNull())
                m_nextCode = *code;
            present(v.valueOrNull() != nullptr, v.error(), v.isLoading());
        });
    } else {
        c->watch(pane, employeeDetailProvider(id), [this, present](const AsyncValue<EmployeeDetail> &v) {
            if (const EmployeeDetail *d = v.valueOrNull())
                m_record = d->employee;
            present(v.valueOrNull() != nullptr, v.error(), v.isLoading());
        });
    }
}

void EmployeeProfileScreen::fillOnce()
{
    if (m_filled)
        return;
    m_filling = true;
    if (isNew()) {
        if (!m_nextCode)
            return void(m_filling = false);
        m_form.fillNew(*m_nextCode, todayKey());
    } else {
        if (!m_record)
            return void(m_filling = false);
        m_form.fill(*m_record);
    }
    // The saved state is the record's; a save of it still running or being
    // checked shows what it sent, as the page that sent it did.
    m_baseline = m_form.state();
    if (WriteLedger *ledger = WriteLedger::of(this)) {
        const QString key = isNew() ? runningCreate(*ledger) : saveKey();
        const QVariant held = key.isEmpty() || !ledger->running(key) ? QVariant() : ledger->held(key);
        if (held.canConvert<EmployeeForm>())
            m_form = held.value<EmployeeForm>();
        else if (held.canConvert<HeldCreate>())
            m_form = held.value<HeldCreate>().form;
    }
    buildForm();
    m_filling = false;
    m_filled = true;
    // Kept, hidden: its watch keeps the header and the bar on the newest record.
    m_loading->hide();
    m_page->setOverlay(m_bar, Qt::AlignBottom, 0);
    m_bar->show();
    showTabContent();
    followWrites();
}

QScrollArea *EmployeeProfileScreen::tabStrip() const
{
    return m_tabStrip;
}

bool EmployeeProfileScreen::isDirty() const
{
    return m_filled && m_baseline != m_form.state();
}

void EmployeeProfileScreen::selectTab(ProfileTab tab)
{
    if (isNew())
        tab = ProfileTab::overview;
    m_tab = tab;
    m_tabs->setValue(tab);
    showTabContent();
}

void EmployeeProfileScreen::showTabContent()
{
    if (!m_filled)
        return;
    if (m_tabContent && m_tabContent != m_overview)
        delete m_tabContent;
    if (m_overview)
        m_overview->setVisible(m_tab == ProfileTab::overview);
    if (m_tab == ProfileTab::overview) {
        m_tabContent = m_overview;
    } else {
        m_tabContent = historyTab(m_tab, m_id, container());
        m_slot->layout()->addWidget(m_tabContent);
    }
}

void EmployeeProfileScreen::placeCards()
{
    if (!m_overview)
        return;
    // The fourth card carries PF and ESI only while the company deducts them;
    // the hidden texts are still checked and sent.
    if (m_deductionsCard) {
        m_pfField->setVisible(m_statutory);
        m_esiField->setVisible(m_statutory);
        auto *title = m_deductionsCard->findChild<CardTitle *>();
        if (title)
            title->titleLabel()->setText(m_statutory ? QStringLiteral("Statutory") : QStringLiteral("Deductions"));
    }
    // Two independent columns from 900 px (left: identity, employment, pay),
    // else one column of all six in order.
    auto *grid = static_cast<QGridLayout *>(m_overview->layout());
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(14);
    if (grid->count() == 0) {
        for (int i = 0; i < 2; ++i) {
            auto *col = new QWidget;
            auto *v = new QVBoxLayout(col);
            v->setContentsMargins(0, 0, 0, 0);
            v->setSpacing(14);
            grid->addWidget(col, 0, i, Qt::AlignTop);
        }
    }
    auto *left = grid->itemAtPosition(0, 0)->widget();
    auto *right = grid->itemAtPosition(0, 1)->widget();
    const bool two = m_content->width() >= 900;
    for (int i = 0; i < m_cards.size(); ++i) {
        QWidget *column = two && i >= 3 ? right : left;
        left->layout()->removeWidget(m_cards[i]);
        right->layout()->removeWidget(m_cards[i]);
        static_cast<QVBoxLayout *>(column->layout())->addWidget(m_cards[i]);
    }
    // Re-adding keeps the order: everything above was appended in card order.
    right->setVisible(two);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, two ? 1 : 0);
}

void EmployeeProfileScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    const bool phone = width() < 600;
    m_bar->layout()->setContentsMargins(phone ? 16 : 28, 0, phone ? 16 : 28, 0);
    keepFootRoom();
    m_cancel->setVisible(!isPhone(this));
    placeTabs();
    placeCards();
}

// The form ends above the bar over the page's foot, which grows where its
// line needs more lines (a larger desktop text on a phone).
void EmployeeProfileScreen::keepFootRoom()
{
    const int side = width() < 600 ? 16 : 28;
    const int foot = std::max(96, m_bar->sizeHint().height() + 28);
    if (m_content->layout()->contentsMargins() != QMargins(side, 20, side, foot))
        m_content->layout()->setContentsMargins(side, 20, side, foot);
}

namespace {

// The widest run of the label's text that it cannot break.
int widestWord(const VuvLabel *label)
{
    const QFontMetricsF metrics(label->textStyle().font());
    qreal widest = 0;
    for (const QString &word : label->text().split(u' ', Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return int(std::ceil(widest));
}

} // namespace

void EmployeeProfileScreen::placeTabs()
{
    // Narrow, the tabs stand on their own line under the header row (12
    // apart) and scroll sideways when they are wider than the body; wide, they
    // sit at the right of the header row (16 apart). They also go under it
    // where, beside them, a word of the name or of the line below would not
    // fit whole (a larger desktop text on a tablet).
    const QSize tabs = m_tabs->sizeHint();
    const int side = width() < 600 ? 16 : 28;
    const int room = width() - 2 * side - 72 - 16 - 16 - tabs.width();
    const bool narrow = width() < 600 || room < std::max(widestWord(m_title), widestWord(m_subtitle));
    const bool below = m_headerColumn->indexOf(m_tabStrip) >= 0;
    if (narrow && !below) {
        m_headerRow->removeWidget(m_tabStrip);
        m_headerColumn->addWidget(m_tabStrip);
    } else if (!narrow && below) {
        m_headerColumn->removeWidget(m_tabStrip);
        m_headerRow->addWidget(m_tabStrip, 0, Qt::AlignVCenter);
    }
    m_tabs->resize(tabs);
    if (narrow) {
        m_tabStrip->setMinimumWidth(0);
        m_tabStrip->setMaximumWidth(QWIDGETSIZE_MAX);
        m_tabStrip->setFixedHeight(tabs.height());
    } else {
        m_tabStrip->setFixedSize(tabs);
    }
}

void EmployeeProfileScreen::refresh()
{
    const QString typed = m_form[EmployeeForm::name].trimmed();
    const QString stored = m_record ? m_record->name : QString();
    m_newTile->setVisible(isNew());
    m_avatar->setVisible(!isNew());
    m_avatar->setName(!typed.isEmpty() ? typed : (m_record ? stored : QStringLiteral("?")));
    m_title->setText(!typed.isEmpty() ? typed : (isNew() ? QStringLiteral("New employee") : stored));
    if (isNew()) {
        m_subtitle->setText(QStringLiteral("Fill in the details below. A temporary password is created on save."));
    } else if (m_record) {
        QStringList parts{m_record->code};
        if (!m_record->designation.isEmpty())
            parts << m_record->designation;
        if (!m_record->department.isEmpty())
            parts << m_record->department;
        // The date stays whole on a line of its own rather than break
        // between its day and its year.
        if (m_record->joiningDate) {
            QString joined = QStringLiteral("joined ") + dayLabel(m_record->joiningDate);
            parts << joined.replace(u' ', QChar::Nbsp);
        }
        m_subtitle->setText(parts.join(QStringLiteral(" · ")));
    }
    m_tabStrip->setVisible(!isNew());
    placeTabs();

    if (saveWaits()) {
        m_barText->setText(writeWaitingText());
        m_barText->setTextStyle(vuvText(13, {.weight = 700}));
        m_barText->setColorRole(&ColorRoles::onSurfaceVariant);
    } else if (m_checking) {
        m_barText->setText(m_deleting ? deleteCheckingText() : writeCheckingText());
        m_barText->setTextStyle(vuvText(13, {.weight = 700}));
        m_barText->setColorRole(&ColorRoles::onSurfaceVariant);
    } else if (isDirty()) {
        m_barText->setText(QStringLiteral("Unsaved changes"));
        m_barText->setTextStyle(vuvText(13, {.weight = 700}));
        m_barText->setColorRole(&ColorRoles::tertiary);
    } else {
        m_barText->setTextStyle(vuvText(13));
        m_barText->setColorRole(&ColorRoles::onSurfaceVariant);
        if (isNew()) {
            m_barText->setText(QStringLiteral("New employees appear in attendance from their joining date."));
        } else {
            QStringList parts;
            if (m_record && !m_record->updatedBy.isEmpty())
                parts << QStringLiteral("Last edited by ") + m_record->updatedBy;
            if (m_record && m_record->updatedAt) {
                const QDateTime at = QDateTime::fromString(*m_record->updatedAt, Qt::ISODateWithMs);
                if (at.isValid())
                    parts << unbroken(dateShort(at.toLocalTime().date()));
            }
            m_barText->setText(parts.join(QStringLiteral(" · ")));
        }
    }
    keepFootRoom();
    // A deletion being checked shows on its own control, not on Save.
    // Typed on since it was sent, the form may be saved again: Save takes
    // the press, and that save waits for this one.
    m_save->setLoading((m_saving || (m_checking && !m_deleting)) && !mayQueueSave());

    if (m_joiningBox) {
        m_joiningBox->setDay(m_form.joiningDate);
        m_leavingBox->setDay(m_form.leavingDate);
    }
    if (m_loginLine) {
        const QString code = m_form[EmployeeForm::code].trimmed();
        m_loginLine->setText(QStringLiteral("Signs in with employee ID ") +
                             (code.isEmpty() ? QStringLiteral("…") : code));
        m_loginSwitch->setValue(m_form.loginEnabled);
        if (m_tempPassword) {
            m_passwordTitle->setText(QStringLiteral("Temporary password created"));
            m_passwordValue->setText(*m_tempPassword);
            m_passwordLine->setText(QStringLiteral(" · must be changed at first sign-in"));
        } else {
            m_passwordTitle->setText(QStringLiteral("Temporary password"));
            m_passwordValue->setText(QString());
            if (isNew())
                m_passwordLine->setText(m_form.loginEnabled ? QStringLiteral("One is created when you save")
                                                            : QStringLiteral("Turn on the login to create one"));
            else
                m_passwordLine->setText(m_record && m_record->hasLogin
                                            ? QStringLiteral("Set one to reset the login")
                                            : QStringLiteral("Set one to (re)activate the login"));
        }
        if (m_copy) {
            m_copy->setVisible(bool(m_tempPassword));
            m_reset->setVisible(!m_tempPassword);
        }
        if (m_delete) {
            m_delete->setBusy(m_deleting);
            // Held while the profile's save is on its way or checked: the
            // deletion would race a write of the same record.
            const bool saving = !m_deleting && (m_saving || m_checking);
            m_delete->setEnabled(m_admin && !saving);
            m_delete->setToolTip(!m_admin ? QStringLiteral("Only an Admin can delete employees")
                                 : saving ? QStringLiteral("Wait until the profile is saved")
                                          : QString());
        }
    }
}

void EmployeeProfileScreen::setRouteArgs(const RouteMatch &match)
{
    const QString id = routeargs::employeeId(match);
    if (id != m_id)
        reset(id);
}

void EmployeeProfileScreen::reset(const QString &id)
{
    // A write for the employee shown before goes on, but no longer speaks
    // here: its outcome is said where the person is.
    if (WriteLedger *ledger = WriteLedger::of(this))
        for (const QString &key : {saveKey(), deleteKey()})
            if (!key.isEmpty())
                ledger->notHeardBy(key, this);
    m_id = id;
    m_saving = false;
    m_checking = false;
    m_deleting = false;
    m_sentState.clear();
    m_followed.clear();
    m_followedSent.clear();
    m_filled = false;
    m_baseline.reset();
    m_lateMade.reset();
    m_tempPassword.reset();
    m_errors.clear();
    m_record.reset();
    m_nextCode.reset();
    m_filling = true;
    m_form.clear();
    m_filling = false;
    m_tab = ProfileTab::overview;
    m_tabs->setValue(m_tab);
    m_bar->hide();
    if (m_tabContent && m_tabContent != m_overview)
        delete m_tabContent;
    delete m_overview;
    m_loginLine = nullptr;
    m_passwordTitle = m_passwordLine = m_passwordValue = nullptr;
    m_loginSwitch = nullptr;
    m_copy = m_reset = nullptr;
    m_delete = nullptr;
    m_joiningBox = m_leavingBox = nullptr;
    m_deductionsCard = nullptr;
    m_page->setTitle(isNew() ? QStringLiteral("Add employee") : QStringLiteral("Employee profile"));
    refresh();
    watchRecord();
}

bool EmployeeProfileScreen::allowBack()
{
    if (!isDirty())
        return true;
    runDetached(this, leave());
    return false;
}

bool EmployeeProfileScreen::event(QEvent *event)
{
    // Alt+Left is this page's own way out (to the directory, asking first
    // when changed), not the router's back. It is taken here, before the
    // key press, which the scrolling body would use up as a plain Left.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Back)) {
        event->accept();
        runDetached(this, leave());
        return true;
    }
    return Screen::event(event);
}

void EmployeeProfileScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        runDetached(this, leave());
        return;
    }
    Screen::keyPressEvent(event);
}

QCoro::Task<bool> EmployeeProfileScreen::mayDiscard()
{
    QPointer<EmployeeProfileScreen> self(this);
    if (!isDirty())
        co_return true;
    auto asking = showConfirmDialog(this, {.icon = kDiscardIcon,
                                           .title = QStringLiteral("Discard changes?"),
                                           .message = QStringLiteral("Your edits to this profile haven't been saved."),
                                           .confirmLabel = QStringLiteral("Discard"),
                                           .destructive = true});
    const bool discard = co_await std::move(asking);
    co_return self &&discard;
}

QCoro::Task<void> EmployeeProfileScreen::leave()
{
    QPointer<EmployeeProfileScreen> self(this);
    auto asking = mayDiscard();
    if (!co_await std::move(asking) || !self)
        co_return;
    // A write sent from here may have landed although it failed on screen:
    // the directory shows what the server holds, not what it held before.
    if (m_wrote) {
        if (ProviderContainer *c = container())
            c->invalidate(directoryProvider);
    }
    go(employeeDirectoryPath());
}

} // namespace vuv::staff

#include "features/staff/employee_profile_screen/EmployeeProfileScreen.h"

#include "dates/Dates.h"
#include "features/staff/employee_profile_screen/DateField.h"
#include "features/staff/employee_profile_screen/EmployeeHistory.h"
#include "features/staff/employee_profile_screen/FieldGrid.h"
#include "features/staff/employee_profile_screen/ProfileParts.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/AsyncPane.h"
#include "features/staff/widgets/CardTitle.h"
#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrConfirm.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrPage.h"
#include "features/staff/widgets/HrSelect.h"
#include "features/staff/widgets/HrSwitch.h"
#include "features/staff/widgets/HrTabs.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/InputFilters.h"
#include "features/staff/widgets/StaffFormat.h"
#include "features/staff/widgets/TableSkeleton.h"
#include "features/staff/widgets/Toast.h"
#include "platform/async/RunDetached.h"
#include "platform/clock/Clock.h"
#include "router/RouteArgs.h"
#include "state/ApiProviders.h"
#include "state/SessionController.h"
#include "text/ShownText.h"
#include "theme/Theme.h"
#include "ui/ConfirmDialog.h"
#include "ui/DatePicker.h"
#include "ui/OverlayHost.h"
#include "ui/VuvAvatar.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace vuv::staff {

namespace {

constexpr char32_t personIcon = 0xE7FD;
constexpr char32_t workIcon = 0xE8F9;
constexpr char32_t paymentsIcon = 0xEF63;
constexpr char32_t saveIcon = 0xE161;
constexpr char32_t badgeIcon = 0xEA67;
constexpr char32_t keyIcon = 0xE0DA;

const QString directory = QStringLiteral("/hr/employees");

QDate dateOf(const std::optional<QString> &key)
{
    return key ? QDate::fromString(*key, Qt::ISODate) : QDate();
}

} // namespace

EmployeeProfileScreen::EmployeeProfileScreen(const QString &id, ProviderContainer *container)
    : Screen(container), m_id(id)
{
    setFocusPolicy(Qt::StrongFocus);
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
    buildForm();
    m_filling = false;
    m_filled = true;
    m_baseline = m_form.state();
    // Kept, hidden: its watch keeps the header and the bar on the newest record.
    m_loading->hide();
    m_page->setOverlay(m_bar, Qt::AlignBottom, 0);
    m_bar->show();
    showTabContent();
}

QScrollArea *EmployeeProfileScreen::tabStrip() const
{
    return m_tabStrip;
}

QString EmployeeProfileScreen::passwordLineText() const
{
    return m_passwordValue ? m_passwordValue->text() + m_passwordLine->text() : QString();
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

QWidget *EmployeeProfileScreen::card(const QString &title, char32_t icon, const QList<QWidget *> &fields)
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new CardTitle(title, {}, icon));
    column->addWidget(new FieldGrid(fields));
    return new ProfileCard(inner);
}

QWidget *EmployeeProfileScreen::textField(EmployeeForm::Text text, const QString &label, const QString &hint,
                                          const QString &help, bool mono, const QString &errorKey)
{
    auto *f = new HrField(label);
    f->setHint(hint);
    f->setHelp(help);
    f->setMono(mono);
    f->setText(m_form[text]);
    f->setOnChanged([this, text](const QString &value) {
        if (m_filling)
            return;
        m_form[text] = value;
        changed(true);
    });
    m_fields.insert(text, f);
    if (!errorKey.isEmpty())
        m_errorHolders.insert(errorKey, f);
    return f;
}

QWidget *EmployeeProfileScreen::moneyField(EmployeeForm::Text text, const QString &label, const QString &errorKey,
                                           const QString &hint, const QString &help)
{
    auto *f = static_cast<HrField *>(textField(text, label, hint, help, false, errorKey));
    f->setPrefix(QStringLiteral("₹"));
    f->setInputFilter(moneyFormatters());
    f->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return f;
}

QWidget *EmployeeProfileScreen::dateField(bool leaving)
{
    const QString label = leaving ? QStringLiteral("Leaving / termination date") : QStringLiteral("Joining date");
    auto *field = new DateField(
        label, leaving, [this, leaving] { runDetached(this, pickDate(leaving)); },
        [this] {
            m_form.leavingDate.reset();
            changed(false);
        });
    field->setDay(leaving ? m_form.leavingDate : m_form.joiningDate);
    (leaving ? m_leavingBox : m_joiningBox) = field;
    if (leaving)
        m_errorHolders.insert(QStringLiteral("leaving"), field);
    return field;
}

QCoro::Task<void> EmployeeProfileScreen::pickDate(bool leaving)
{
    QPointer<EmployeeProfileScreen> self(this);
    const QDate today = Clock::instance().today();
    const std::optional<QString> current = leaving ? m_form.leavingDate : m_form.joiningDate;
    const QDate initial = current ? dateOf(current) : today;
    auto picking =
        showDatePicker(this, initial.isValid() ? initial : today, QDate(1990, 1, 1), QDate(today.year() + 2, 12, 31));
    const std::optional<QDate> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    (leaving ? m_form.leavingDate : m_form.joiningDate) = formatDay(*picked);
    changed(false);
}

QWidget *EmployeeProfileScreen::loginCard()
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new CardTitle(QStringLiteral("App login"), {}, keyIcon));

    // The whole row toggles the login, not only its switch.
    auto *rowWidget = new TapRow([this] {
        m_form.loginEnabled = !m_form.loginEnabled;
        changed(false);
    });
    rowWidget->setObjectName(QStringLiteral("loginRow"));
    auto *row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new VuvLabel(QStringLiteral("Login enabled"), vuvText(14, {.weight = 700})));
    m_loginLine = new VuvLabel(QString(), vuvText(12.5));
    m_loginLine->setColorRole(&ColorRoles::onSurfaceVariant);
    texts->addWidget(m_loginLine);
    row->addLayout(texts, 1);
    m_loginSwitch = new HrSwitch(m_form.loginEnabled);
    m_loginSwitch->setLabel(QStringLiteral("Login enabled"));
    m_loginSwitch->setOnChanged([this](bool on) {
        m_form.loginEnabled = on;
        changed(false);
    });
    row->addWidget(m_loginSwitch, 0, Qt::AlignVCenter);
    column->addWidget(rowWidget);

    auto *boxInner = new QWidget;
    auto *box = new QHBoxLayout(boxInner);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(10);
    box->addWidget(new VuvIcon(icons::lock, 20), 0, Qt::AlignTop);
    auto *pw = new QVBoxLayout;
    pw->setSpacing(2);
    m_passwordTitle = new VuvLabel(QString(), vuvText(13.5, {.weight = 700}));
    // After a reset the line starts with the password in the monospaced font.
    auto *line = new QHBoxLayout;
    line->setSpacing(0);
    m_passwordValue = new VuvLabel(QString(), vuvText(12.5, {.weight = 700, .mono = true}));
    m_passwordValue->setObjectName(QStringLiteral("passwordValue"));
    m_passwordLine = new VuvLabel(QString(), vuvText(12.5));
    m_passwordLine->setColorRole(&ColorRoles::onSurfaceVariant);
    m_passwordLine->setWordWrap(true);
    line->addWidget(m_passwordValue, 0, Qt::AlignTop);
    line->addWidget(m_passwordLine, 1);
    pw->addWidget(m_passwordTitle);
    pw->addLayout(line);
    box->addLayout(pw, 1);
    if (!isNew()) {
        m_copy = new VuvButton(QStringLiteral("Copy"), VuvButtonVariant::tonal, VuvButtonSize::small);
        m_copy->setOnPressed([this] {
            if (!m_tempPassword)
                return;
            QGuiApplication::clipboard()->setText(*m_tempPassword);
            toast(this, QStringLiteral("Copied to clipboard"));
        });
        m_reset = new VuvButton(QStringLiteral("Set / reset"), VuvButtonVariant::tonal, VuvButtonSize::small);
        m_reset->setOnPressed([this] { runDetached(this, resetPassword()); });
        box->addWidget(m_copy, 0, Qt::AlignVCenter);
        box->addWidget(m_reset, 0, Qt::AlignVCenter);
    }
    auto *boxCard = new HrCard(boxInner, QMargins(12, 12, 12, 12), 14);
    boxCard->setFill(HrTonesX::hr().inputFill);
    boxCard->setOutline(Qt::transparent);
    column->addWidget(boxCard);

    if (!isNew()) {
        m_delete = new DangerOutlineButton(QStringLiteral("Delete employee"), icons::deleteIcon);
        m_delete->setOnPressed([this] { runDetached(this, remove()); });
        column->addSpacing(4);
        column->addWidget(m_delete, 0, Qt::AlignLeft);
    }
    return new ProfileCard(inner);
}

void EmployeeProfileScreen::buildForm()
{
    delete m_overview;
    m_fields.clear();
    m_errorHolders.clear();
    m_cards.clear();
    m_overview = new QWidget;

    auto *department = new HrSelect<QString>;
    department->setLabel(QStringLiteral("Department"));
    department->setPlaceholder(QStringLiteral("Choose"));
    QList<HrSelect<QString>::Item> departments;
    for (const QString &d : EmployeeForm::departmentChoices(m_form.department))
        departments.append({d, d});
    department->setItems(departments);
    department->setValue(m_form.department);
    department->setOnChanged([this, department](const QString &d) {
        m_form.department = d;
        department->setValue(d);
        changed(false);
    });

    auto *blood = new HrSelect<QString>;
    blood->setLabel(QStringLiteral("Blood group"));
    blood->setPlaceholder(QStringLiteral("Not set"));
    QList<HrSelect<QString>::Item> groups{{QString(), QStringLiteral("Not set")}};
    for (const QString &g : EmployeeForm::bloodGroups())
        groups.append({g, g});
    blood->setItems(groups);
    blood->setValue(m_form.bloodGroup);
    blood->setOnChanged([this, blood](const QString &g) {
        m_form.bloodGroup = g;
        blood->setValue(g);
        changed(false);
    });

    using T = EmployeeForm;
    m_cards << card(QStringLiteral("Identity"), personIcon,
                    {textField(T::code, QStringLiteral("Employee ID"), {}, {}, true, QStringLiteral("code")),
                     textField(T::name, QStringLiteral("Full name"), QStringLiteral("e.g. Devan Oruka"), {}, false,
                               QStringLiteral("name")),
                     department,
                     textField(T::designation, QStringLiteral("Designation"), QStringLiteral("e.g. Sales Executive"))});
    m_cards << card(QStringLiteral("Employment"), workIcon, {dateField(false), dateField(true)});
    m_cards << card(QStringLiteral("Pay"), paymentsIcon,
                    {moneyField(T::salary, QStringLiteral("Monthly salary"), QStringLiteral("salary")),
                     moneyField(T::otRate, QStringLiteral("OT rate per hour"), QStringLiteral("ot"),
                                QStringLiteral("Auto"), QStringLiteral("Blank = 0.8% of salary")),
                     moneyField(T::bonus, QStringLiteral("Bonus / incentive"), QStringLiteral("bonus")),
                     moneyField(T::deduction, QStringLiteral("Deduction"), QStringLiteral("deduction"))});
    m_pfField = moneyField(T::pf, QStringLiteral("PF (employee)"), QStringLiteral("pf"), QStringLiteral("Auto"),
                           QStringLiteral("Blank = 12% up to ₹1,800"));
    m_esiField = moneyField(T::esi, QStringLiteral("ESI"), QStringLiteral("esi"), QStringLiteral("Auto"),
                            QStringLiteral("Blank = 0.75% up to ₹21,000"));
    m_deductionsCard =
        card(QStringLiteral("Deductions"), paymentsIcon,
             {m_pfField, m_esiField,
              moneyField(T::otherDeduction, QStringLiteral("Other deduction"), QStringLiteral("other"))});
    m_cards << m_deductionsCard << loginCard();
    m_cards << card(
        QStringLiteral("Slip & device"), badgeIcon,
        {textField(T::biometricId, QStringLiteral("Biometric ID"), QStringLiteral("e.g. E-0142"),
                   QStringLiteral("Matches the ID in device CSVs"), true),
         blood, textField(T::bankName, QStringLiteral("Bank name"), QStringLiteral("e.g. HDFC")),
         textField(T::bankAccount, QStringLiteral("Bank account"), QStringLiteral("Shown masked on slips"), {}, true),
         textField(T::pan, QStringLiteral("PAN"), QStringLiteral("KLMNT4821P"), {}, true),
         textField(T::uan, QStringLiteral("UAN"), QStringLiteral("12 digits"), {}, true),
         textField(T::phone, QStringLiteral("Phone"))});
    m_fields.value(T::phone)->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    new QGridLayout(m_overview);
    m_slot->layout()->addWidget(m_overview);
    placeCards();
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
    m_content->layout()->setContentsMargins(phone ? 16 : 28, 20, phone ? 16 : 28, 96);
    m_bar->layout()->setContentsMargins(phone ? 16 : 28, 0, phone ? 16 : 28, 0);
    m_cancel->setVisible(!isPhone(this));
    placeTabs();
    placeCards();
}

void EmployeeProfileScreen::placeTabs()
{
    // Narrow, the tabs stand on their own line under the header row (12
    // apart) and scroll sideways when they are wider than the body; wide, they
    // sit at the right of the header row (16 apart).
    const bool narrow = width() < 600;
    const bool below = m_headerColumn->indexOf(m_tabStrip) >= 0;
    if (narrow && !below) {
        m_headerRow->removeWidget(m_tabStrip);
        m_headerColumn->addWidget(m_tabStrip);
    } else if (!narrow && below) {
        m_headerColumn->removeWidget(m_tabStrip);
        m_headerRow->addWidget(m_tabStrip, 0, Qt::AlignVCenter);
    }
    const QSize tabs = m_tabs->sizeHint();
    m_tabs->resize(tabs);
    if (narrow) {
        m_tabStrip->setMinimumWidth(0);
        m_tabStrip->setMaximumWidth(QWIDGETSIZE_MAX);
        m_tabStrip->setFixedHeight(tabs.height());
    } else {
        m_tabStrip->setFixedSize(tabs);
    }
}

void EmployeeProfileScreen::changed(bool clearErrors)
{
    if (m_filling)
        return;
    if (clearErrors && !m_errors.isEmpty()) {
        m_errors.clear();
        showErrors();
    }
    refresh();
}

void EmployeeProfileScreen::showErrors()
{
    for (auto it = m_errorHolders.begin(); it != m_errorHolders.end(); ++it) {
        const std::optional<QString> error =
            m_errors.contains(it.key()) ? std::optional(m_errors.value(it.key())) : std::nullopt;
        if (auto *f = qobject_cast<HrField *>(it.value())) {
            f->setError(error);
        } else if (auto *date = qobject_cast<DateField *>(it.value())) {
            date->setError(error);
        }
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
        if (m_record->joiningDate)
            parts << QStringLiteral("joined ") + dayLabel(m_record->joiningDate);
        m_subtitle->setText(parts.join(QStringLiteral(" · ")));
    }
    m_tabStrip->setVisible(!isNew());

    if (isDirty()) {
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
                    parts << dateShort(at.toLocalTime().date());
            }
            m_barText->setText(parts.join(QStringLiteral(" · ")));
        }
    }
    m_save->setLoading(m_saving);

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
            m_delete->setEnabled(m_admin);
            m_delete->setToolTip(m_admin ? QString() : QStringLiteral("Only an Admin can delete employees"));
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
    m_id = id;
    m_filled = false;
    m_baseline.reset();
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

QCoro::Task<void> EmployeeProfileScreen::leave()
{
    QPointer<EmployeeProfileScreen> self(this);
    if (isDirty()) {
        auto asking =
            showConfirmDialog(this, {.title = QStringLiteral("Discard changes?"),
                                     .message = QStringLiteral("Your edits to this profile haven't been saved."),
                                     .confirmLabel = QStringLiteral("Discard"),
                                     .destructive = true});
        const bool discard = co_await std::move(asking);
        if (!self || !discard)
            co_return;
    }
    go(directory);
}

QCoro::Task<void> EmployeeProfileScreen::showPassword(QWidget *context, QString name, QString code, QString password)
{
    OverlayHost *host = OverlayHost::of(context);
    if (!host)
        co_return;
    auto *panel = new PasswordPanel;
    panel->setObjectName(QStringLiteral("temporaryPasswordDialog"));
    panel->setMinimumWidth(400);
    panel->setMaximumWidth(480);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(0);
    column->addWidget(new VuvLabel(QStringLiteral("Temporary password created"), vuvText(20, {.weight = 800})));
    column->addSpacing(12);
    auto *text = new VuvLabel(name + QStringLiteral(" signs in with employee ID ") + code +
                                  QStringLiteral(" and this password, then chooses their own. It is shown only once."),
                              vuvText(14, {.line = 21}));
    text->setWordWrap(true);
    column->addWidget(text);
    column->addSpacing(14);
    auto *box = new PasswordText(password);
    box->setObjectName(QStringLiteral("passwordText"));
    column->addWidget(box);
    column->addSpacing(20);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *copy = new VuvButton(QStringLiteral("Copy"), VuvButtonVariant::ghost, VuvButtonSize::dialog);
    auto *done = new VuvButton(QStringLiteral("Done"), VuvButtonVariant::primary, VuvButtonSize::dialog);
    actions->addWidget(copy);
    actions->addWidget(done);
    column->addLayout(actions);
    OverlayRoute *route = host->push(panel, OverlayRoute::Placement::centered, Corners(24));
    copy->setOnPressed([panel, box] {
        QGuiApplication::clipboard()->setText(box->text());
        toast(panel, QStringLiteral("Copied to clipboard"));
    });
    done->setOnPressed([route] { route->close(true); });
    password.clear();
    co_await route->result();
}

QCoro::Task<void> EmployeeProfileScreen::save()
{
    if (m_saving)
        co_return;
    m_errors = m_form.validate();
    showErrors();
    if (!m_errors.isEmpty()) {
        toast(this, QStringLiteral("Check the highlighted fields"), true);
        co_return;
    }
    QPointer<ProviderContainer> c(container());
    std::shared_ptr<const ApiClient> api = c ? c->read(apiProvider) : nullptr;
    if (!api)
        co_return;
    QPointer<EmployeeProfileScreen> self(this);
    QPointer<QWidget> window(this->window());
    // Answers apply only to the employee they were started for.
    const QString id = m_id;
    auto stillHere = [&] { return self && self->m_id == id; };
    m_saving = true;
    refresh();
    QJsonObject body = m_form.body();
    auto failed = [&](const std::exception_ptr &error) {
        if (stillHere()) {
            toast(this, staffErrorText(error), true);
            m_saving = false;
            refresh();
        }
    };
    if (id == QStringLiteral("new")) {
        if (m_form.loginEnabled)
            body.insert(QStringLiteral("generatePassword"), true);
        auto creating = attempt([api, body] { return api->createEmployeeWithLogin(body); });
        Attempt<CreatedEmployee> outcome = co_await std::move(creating);
        if (outcome.error) {
            failed(outcome.error);
            co_return;
        }
        CreatedEmployee &created = *outcome.value;
        if (c) {
            c->invalidate(directoryProvider);
            c->invalidate(nextEmployeeCodeProvider);
        }
        const bool here = stillHere();
        if (here) {
            m_baseline = m_form.state();
            m_saving = false;
            refresh();
        }
        const bool withLogin = created.temporaryPassword.has_value();
        if (withLogin) {
            // A one-time password must reach a person even when the page
            // went away meanwhile: show it over the window instead.
            QWidget *over = here ? static_cast<QWidget *>(this) : window.data();
            QString password = *created.temporaryPassword;
            created.temporaryPassword.reset();
            auto showing = showPassword(over, created.employee.name, created.employee.code, std::move(password));
            co_await std::move(showing);
        }
        if (!stillHere())
            co_return;
        toast(this, withLogin ? QStringLiteral("Employee added · login created") : QStringLiteral("Employee added"));
        go(directory);
    } else {
        auto updating = attempt([api, id, body] { return api->updateEmployee(id, body); });
        const auto outcome = co_await std::move(updating);
        if (outcome.error) {
            failed(outcome.error);
            co_return;
        }
        if (c) {
            c->invalidate(directoryProvider);
            c->invalidate(employeeDetailProvider(id));
        }
        if (!stillHere())
            co_return;
        m_baseline = m_form.state();
        m_saving = false;
        toast(this, QStringLiteral("Profile saved"));
        go(directory);
    }
    if (stillHere()) {
        m_saving = false;
        refresh();
    }
}

QCoro::Task<void> EmployeeProfileScreen::resetPassword()
{
    QPointer<ProviderContainer> c(container());
    std::shared_ptr<const ApiClient> api = c ? c->read(apiProvider) : nullptr;
    if (!api)
        co_return;
    QPointer<EmployeeProfileScreen> self(this);
    QPointer<QWidget> window(this->window());
    const QString id = m_id;
    const QString name = m_record ? m_record->name : m_form[EmployeeForm::name];
    const QString code = m_record ? m_record->code : m_form[EmployeeForm::code];
    auto asking = attempt([api, id] { return api->generateEmployeePassword(id); });
    Attempt<QString> outcome = co_await std::move(asking);
    if (outcome.error) {
        if (self && self->m_id == id)
            toast(this, staffErrorText(outcome.error), true);
        co_return;
    }
    QString password = std::move(*outcome.value);
    outcome.value.reset();
    if (c)
        c->invalidate(employeeDetailProvider(id));
    if (self && self->m_id == id) {
        m_tempPassword = password;
        m_form.loginEnabled = true;
        refresh();
    } else if (window) {
        // The page moved on: the new password would otherwise be lost.
        auto showing = showPassword(window, name, code, std::move(password));
        co_await std::move(showing);
    }
}

QCoro::Task<void> EmployeeProfileScreen::remove()
{
    QPointer<ProviderContainer> c(container());
    std::shared_ptr<const ApiClient> api = c ? c->read(apiProvider) : nullptr;
    if (!api || !m_admin)
        co_return;
    QPointer<EmployeeProfileScreen> self(this);
    const QString id = m_id;
    auto stillHere = [&] { return self && self->m_id == id; };
    // Without the counts the question is asked all the same.
    auto reading = attempt([api, id] { return api->employeeImpact(id); });
    const Attempt<EmployeeImpact> counted = co_await std::move(reading);
    const std::optional<EmployeeImpact> &impact = counted.value;
    if (!stillHere())
        co_return;
    HrConfirmOptions options;
    options.title =
        QStringLiteral("Delete ") + (m_record ? shownLine(m_record->name) : QString()) + QStringLiteral("?");
    options.message = QStringLiteral("This removes the profile, login and all attendance, DPRs and payslips. To keep "
                                     "history, set a leaving date instead.");
    if (impact)
        options.rows = {{QStringLiteral("Reports"), QString::number(impact->reports)},
                        {QStringLiteral("Attendance days"), QString::number(impact->attendanceDays)},
                        {QStringLiteral("Payslips"), QString::number(impact->payslips)}};
    options.acknowledgement = QStringLiteral("I understand this cannot be undone");
    options.confirmLabel = QStringLiteral("Delete permanently");
    options.icon = icons::deleteIcon;
    options.destructive = true;
    auto asking = showHrConfirm(this, options);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !stillHere())
        co_return;
    auto deleting = attempt([api, id] { return api->deleteEmployee(id); });
    const auto outcome = co_await std::move(deleting);
    if (outcome.error) {
        if (stillHere())
            toast(this, staffErrorText(outcome.error), true);
        co_return;
    }
    if (c)
        c->invalidate(directoryProvider);
    if (!stillHere())
        co_return;
    m_baseline = m_form.state();
    toast(this, QStringLiteral("Employee deleted"));
    go(directory);
}

} // namespace vuv::staff

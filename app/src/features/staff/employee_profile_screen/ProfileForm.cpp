#include "features/staff/employee_profile_screen/EmployeeProfileScreen.h"

#include "dates/Dates.h"
#include "features/staff/employee_profile_screen/DateField.h"
#include "features/staff/employee_profile_screen/FieldGrid.h"
#include "features/staff/employee_profile_screen/ProfileParts.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/CardTitle.h"
#include "features/staff/widgets/HeldAsSent.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrSelect.h"
#include "features/staff/widgets/InputFilters.h"
#include "features/staff/widgets/Toast.h"
#include "platform/async/RunDetached.h"
#include "platform/clock/Clock.h"
#include "state/ApiProviders.h"
#include "text/ShownText.h"
#include "ui/ConfirmDialog.h"
#include "ui/DatePicker.h"
#include "ui/VuvIcon.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"
#include "widgets/LateWrite.h"
#include "widgets/ShownPage.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vuv::staff {

namespace {

constexpr char32_t personIcon = 0xE7FD;
constexpr char32_t workIcon = 0xE8F9;
constexpr char32_t paymentsIcon = 0xEF63;
constexpr char32_t badgeIcon = 0xEA67;

QDate dateOf(const std::optional<QString> &key)
{
    return key ? QDate::fromString(*key, Qt::ISODate) : QDate();
}

} // namespace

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

QCoro::Task<void> EmployeeProfileScreen::save()
{
    // A save on its way: pressed again, Save sends nothing, unless the form
    // holds more than that save sent (then this one waits for it).
    if ((m_saving || m_checking) && !mayQueueSave())
        co_return;
    m_errors = m_form.validate();
    showErrors();
    if (!m_errors.isEmpty()) {
        toast(this, QStringLiteral("Check the highlighted fields"), true);
        co_return;
    }
    {
        auto sharing = mayShareBiometricId();
        if (!co_await std::move(sharing))
            co_return;
    }
    QPointer<ProviderContainer> c(container());
    std::shared_ptr<const ApiClient> api = c ? c->read(apiProvider) : nullptr;
    if (!api)
        co_return;
    QPointer<EmployeeProfileScreen> self(this);
    QPointer<QWidget> window(this->window());
    // Where an outcome is said when neither this page nor one built again is
    // there to say it.
    QPointer<QWidget> elsewhere(window != this ? window.data() : nullptr);
    // Answers apply only to the employee they were started for.
    const QString id = m_id;
    auto stillHere = [&] { return self && self->m_id == id; };
    m_saving = true;
    m_wrote = true;
    refresh();
    QJsonObject body = m_form.body();
    // What the server holds once this write is done: the form may be typed
    // on while the write is checked, and that stays unsaved.
    const QString sentState = m_form.state();
    const bool creating = id == QStringLiteral("new");
    if (creating && m_form.loginEnabled)
        body.insert(QStringLiteral("generatePassword"), true);
    // What the server holds after a write whose outcome is unknown: the page
    // reads it again (the form keeps what was typed).
    auto readAgain = [&] {
        if (!c)
            return;
        c->invalidate(directoryProvider);
        if (creating)
            c->invalidate(nextEmployeeCodeProvider);
        else
            c->invalidate(employeeDetailProvider(id));
    };
    auto ended = [&](const QString &message) {
        if (!stillHere())
            return;
        toast(this, message, true);
        m_saving = false;
        m_checking = false;
        refresh();
    };
    auto checking = [self, id] {
        if (self && self->m_id == id) {
            self->m_checking = true;
            self->refresh();
        }
    };
    if (creating) {
        // The answer carries the one-time password; it is kept here so that
        // it reaches a person even when the page has gone by the time it comes.
        auto answered = std::make_shared<std::optional<CreatedEmployee>>();
        auto made = std::make_shared<std::optional<Employee>>();
        CheckedWrite<CreatedEmployee> write;
        write.key = QStringLiteral("create ") + body.value(QStringLiteral("code")).toString();
        // Employees of this ID there before the write (another's, the ID
        // taken meanwhile): finding one later proves nothing. Read before the
        // first send; the directory this session holds when that read fails.
        if (!m_thereBeforeAdding || m_addingCode != body.value(QStringLiteral("code")).toString()) {
            m_addingCode = body.value(QStringLiteral("code")).toString();
            m_thereBeforeAdding = std::make_shared<std::optional<QSet<QString>>>();
        }
        std::shared_ptr<std::optional<QSet<QString>>> listedBefore = m_thereBeforeAdding;
        write.send = [api, body, answered, listedBefore, c]() -> QCoro::Task<CreatedEmployee> {
            if (!*listedBefore) {
                const QString code = body.value(QStringLiteral("code")).toString();
                auto reading = attempt([api] { return api->employees(); });
                const Attempt<QList<Employee>> read = co_await std::move(reading);
                std::optional<QList<Employee>> listed = read.value;
                if (!listed && c)
                    listed = c->read(directoryProvider).optionalValue();
                QSet<QString> ids;
                for (const Employee &e : listed.value_or(QList<Employee>{}))
                    if (e.code == code)
                        ids.insert(e.id);
                *listedBefore = ids;
            }
            auto sending = api->createEmployeeWithLogin(body);
            CreatedEmployee created = co_await std::move(sending);
            *answered = created;
            co_return created;
        };
        write.effectShows = [api, body, made, listedBefore]() -> QCoro::Task<bool> {
            auto looking = findCreated(api, body, listedBefore->value_or(QSet<QString>{}));
            *made = co_await std::move(looking);
            co_return made->has_value();
        };
        // Left for another page before the answer's limit passed, the person
        // hears there that the addition is being checked, not only its outcome.
        write.onChecking = [checking, self, name = shownLine(body.value(QStringLiteral("name")).toString())] {
            checking();
            if (!self)
                return;
            if (const std::optional<QString> at = locationWhileHidden(self))
                tellWhereThePersonIs(
                    self, QStringLiteral("No answer yet. Checking whether ") + name + QStringLiteral(" was added…"),
                    opening(self, *at), SnackKind::pending);
        };
        // Exports of the employee list name it while it is on its way.
        write.record = recordOfEmployee(write.key);
        write.label = shownLine(body.value(QStringLiteral("name")).toString());
        // A new page built while it runs shows it, and opens what it made.
        write.held = QVariant::fromValue(HeldCreate{m_form, made});
        write.untold = [place = elsewhere, c, answered, made, ledger = QPointer(WriteLedger::of(this)), key = write.key,
                        withLogin = body.value(QStringLiteral("generatePassword")).toBool(),
                        name = shownLine(body.value(QStringLiteral("name")).toString())](WriteEnd end,
                                                                                         std::exception_ptr error) {
            const QString directory = employeeDirectoryPath();
            const bool late = !ledger || writeAnswerLate(ledger->lastLoss(key));
            if (end == WriteEnd::answered && *answered) {
                const Employee &e = (*answered)->employee;
                tellProfileWriteElsewhere(place, c, {},
                                          ((*answered)->temporaryPassword
                                               ? QStringLiteral("Employee added · login created · ")
                                               : QStringLiteral("Employee added · ")) +
                                              shownLine(e.name),
                                          directory + QLatin1Char('/') + e.id, false);
            } else if ((end == WriteEnd::answered || end == WriteEnd::confirmed) && *made) {
                // The login's temporary password went with the lost answer:
                // opening the new employee leads to setting one to hand over.
                const Employee m = **made;
                const QString text = lateAddedText(m.name, late);
                const QString opens = directory + QLatin1Char('/') + m.id;
                if (withLogin && place) {
                    tellProfileWriteElsewhere({}, c, {}, text, opens, false);
                    tellWhereThePersonIs(place, text, [place, c, m, late, open = opening(place, opens)] {
                        open();
                        if (place)
                            runDetached(place, offerLatePassword(place, c, m, late));
                    });
                } else {
                    tellProfileWriteElsewhere(place, c, {}, text, opens, false);
                }
            } else if (end == WriteEnd::answered || end == WriteEnd::confirmed) {
                tellProfileWriteElsewhere(place, c, {}, addedAfterLossText(late), directory, false);
            } else if (end == WriteEnd::unconfirmed) {
                tellProfileWriteElsewhere(
                    place, c, {}, QStringLiteral("Add ") + name + QStringLiteral(" · ") + writeUnconfirmedText(),
                    directory + QStringLiteral("/new"), true);
            } else if (end == WriteEnd::refused) {
                tellProfileWriteElsewhere(place, c, {}, name + QStringLiteral(" not added · ") + staffErrorText(error),
                                          directory + QStringLiteral("/new"), true);
            }
        };
        const QString key = write.key;
        m_awaited.insert(key);
        auto writing = writeChecked(QPointer<QObject>(this), std::move(write));
        WriteOutcome<CreatedEmployee> outcome = co_await std::move(writing);
        if (self)
            m_awaited.remove(key);
        if (outcome.end == WriteEnd::busy)
            co_return;
        if (outcome.end == WriteEnd::confirmed) {
            if (c) {
                c->invalidate(directoryProvider);
                c->invalidate(nextEmployeeCodeProvider);
            }
            if (!stillHere())
                co_return;
            m_checking = false;
            m_baseline = sentState;
            // A connection cut is no late answer: the texts say which it was.
            const bool late = writeAnswerLate(outcome.loss);
            if (!*made) {
                // Sent from a page that went (this one only waited for it):
                // the employee it made is in the directory.
                m_saving = false;
                refresh();
                if (!leadsFromHere(this, addedAfterLossText(late), [self] {
                        if (self)
                            self->go(employeeDirectoryPath());
                    }))
                    co_return;
                toast(this, addedAfterLossText(late));
                auto leaving = leave();
                co_await std::move(leaving);
                co_return;
            }
            auto opening = openLateCreated(**made, body.value(QStringLiteral("loginEnabled")).toBool(), late);
            co_await std::move(opening);
            co_return;
        }
        if (outcome.end == WriteEnd::refused || outcome.end == WriteEnd::unconfirmed) {
            if (writeLeftStateUnknown(outcome.error))
                readAgain();
            ended(outcome.end == WriteEnd::refused ? staffErrorText(outcome.error) : writeUnconfirmedText());
            co_return;
        }
        if (!*answered)
            co_return;
        CreatedEmployee created = std::move(**answered);
        answered->reset();
        outcome.value.reset();
        if (c) {
            c->invalidate(directoryProvider);
            c->invalidate(nextEmployeeCodeProvider);
        }
        const bool here = stillHere();
        if (here) {
            m_baseline = sentState;
            m_saving = false;
            m_checking = false;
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
        const QString added =
            withLogin ? QStringLiteral("Employee added · login created") : QStringLiteral("Employee added");
        const QString madeId = created.employee.id;
        if (!leadsFromHere(this, added + QStringLiteral(" · ") + shownLine(created.employee.name), [self, madeId] {
                if (self)
                    self->go(employeeDirectoryPath() + QLatin1Char('/') + madeId);
            }))
            co_return;
        toast(this, added);
        auto leaving = leave();
        co_await std::move(leaving);
        co_return;
    }
    const int count = ++m_saveCount;
    m_sentState = sentState;
    refresh();
    CheckedWrite<Employee> write;
    write.key = saveKey();
    write.send = [api, id, body] { return api->updateEmployee(id, body); };
    // A page built again while it runs shows the form as it was sent.
    write.held = QVariant::fromValue(m_form);
    // The record as the page reads it holds what the form sent. A form saved
    // unchanged changes nothing (a record has no status to move).
    write.effectShows = [api, id, body]() -> QCoro::Task<bool> {
        auto reading = api->employee(id);
        const EmployeeDetail held = co_await std::move(reading);
        co_return heldAsSent(body, held.employee.toJson());
    };
    write.onChecking = checking;
    write.record = recordOfEmployee(id);
    write.label = shownLine(m_form[EmployeeForm::name]);
    write.untold = [place = elsewhere, c, id, name = shownLine(m_form[EmployeeForm::name])](WriteEnd end,
                                                                                            std::exception_ptr error) {
        const QString profile = employeeDirectoryPath() + QLatin1Char('/') + id;
        if (end == WriteEnd::answered || end == WriteEnd::confirmed)
            tellProfileWriteElsewhere(place, c, id, QStringLiteral("Profile saved · ") + name, profile, false);
        else if (end == WriteEnd::unconfirmed)
            tellProfileWriteElsewhere(
                place, c, id, QStringLiteral("Profile of ") + name + QStringLiteral(" · ") + writeUnconfirmedText(),
                profile, true);
        else if (end == WriteEnd::refused)
            tellProfileWriteElsewhere(place, c, id,
                                      QStringLiteral("Profile of ") + name + QStringLiteral(" not saved · ") +
                                          staffErrorText(error),
                                      profile, true);
    };
    // Pressed while an earlier save of the employee runs or is checked, it
    // is sent after that one's outcome, on its own: never taken as that save.
    write.queues = true;
    write.onWaiting = [self] {
        if (self)
            self->refresh();
    };
    const QString key = write.key;
    m_awaited.insert(key);
    auto writing = writeChecked(QPointer<QObject>(this), std::move(write));
    const WriteOutcome<Employee> outcome = co_await std::move(writing);
    // A later save of this form waits for this one or runs: it says how the
    // form was saved, and this one only moves what counts as saved.
    const bool later = self && count != m_saveCount;
    if (self && (!later || m_id != id))
        m_awaited.remove(key);
    if (outcome.end == WriteEnd::busy || outcome.end == WriteEnd::gone)
        co_return;
    if (later && stillHere()) {
        m_checking = false;
        if (outcome.done())
            m_baseline = sentState;
        else if (writeLeftStateUnknown(outcome.error))
            readAgain();
        refresh();
        co_return;
    }
    if (!outcome.done()) {
        if (writeLeftStateUnknown(outcome.error))
            readAgain();
        ended(outcome.end == WriteEnd::refused ? staffErrorText(outcome.error) : writeUnconfirmedText());
        co_return;
    }
    if (c) {
        c->invalidate(directoryProvider);
        c->invalidate(employeeDetailProvider(id));
    }
    if (!stillHere())
        co_return;
    m_baseline = sentState;
    m_saving = false;
    m_checking = false;
    refresh();
    // Elsewhere, the person is told there and the page stays as saved.
    if (!leadsFromHere(this, QStringLiteral("Profile saved · ") + shownLine(m_form[EmployeeForm::name]), openHere()))
        co_return;
    toast(this, QStringLiteral("Profile saved"));
    // Typed while the write was checked: asked about as any unsaved edit.
    auto leaving = leave();
    co_await std::move(leaving);
}

std::function<void()> EmployeeProfileScreen::openHere()
{
    QPointer<EmployeeProfileScreen> self(this);
    const QString path = employeeDirectoryPath() + QLatin1Char('/') + m_id;
    return [self, path] {
        if (self)
            self->go(path);
    };
}

QCoro::Task<std::optional<Employee>> EmployeeProfileScreen::findCreated(std::shared_ptr<const ApiClient> api,
                                                                        QJsonObject body, QSet<QString> listedBefore)
{
    const QString code = body.value(QStringLiteral("code")).toString();
    const QString name = body.value(QStringLiteral("name")).toString();
    auto reading = attempt([api] { return api->employees(); });
    const Attempt<QList<Employee>> listed = co_await std::move(reading);
    if (!listed.value)
        co_return std::nullopt;
    // The employee ID is unique; the name tells this form's employee from
    // somebody who already held the ID.
    for (const Employee &e : *listed.value)
        if (e.code == code && e.name == name && !listedBefore.contains(e.id))
            co_return e;
    co_return std::nullopt;
}

QCoro::Task<void> EmployeeProfileScreen::openLateCreated(Employee made, bool withLogin, bool late)
{
    QPointer<EmployeeProfileScreen> self(this);
    m_saving = false;
    refresh();
    const QString madePath = employeeDirectoryPath() + QLatin1Char('/') + made.id;
    // Elsewhere, the person opens the new employee when they choose to, and
    // is then asked about the login's password as here.
    if (!leadsFromHere(this, lateAddedText(made.name, late), [self, made, withLogin, late] {
            if (self)
                self->openMade(made, withLogin, late);
        })) {
        // The form was sent and is saved: back in front, the page is the
        // employee made, whether or not the snack's Open was pressed.
        m_lateMade = LateMade{made, withLogin, late};
        refresh();
        co_return;
    }
    toast(this, addedAfterLossText(late));
    // The new employee's page is built from what the server holds: what was
    // typed here after the save is asked about first.
    if (isDirty()) {
        auto asking = mayDiscard();
        if (!co_await std::move(asking) || !self)
            co_return;
    }
    go(madePath);
    if (!withLogin || !self)
        co_return;
    auto asking = askLatePassword(std::move(made), late);
    co_await std::move(asking);
}

void EmployeeProfileScreen::openMade(const Employee &made, bool withLogin, bool late)
{
    m_lateMade.reset();
    go(employeeDirectoryPath() + QLatin1Char('/') + made.id);
    if (!withLogin)
        return;
    // Shown again, the router moves this page to the employee once the
    // branch is in front: the question waits for that.
    QMetaObject::invokeMethod(
        this, [this, made, late] { runDetached(this, askLatePassword(made, late)); }, Qt::QueuedConnection);
}

QString EmployeeProfileScreen::lateAddedText(const QString &name, bool late)
{
    // A connection cut before the answer is no late answer: the addition is
    // said as an answered one is.
    if (!late)
        return QStringLiteral("Employee added · ") + shownLine(name);
    // "late" never stands alone on a snack's second line.
    return QStringLiteral("Employee added · ") + shownLine(name) + QStringLiteral(" · the server answered\u00A0late");
}

QString EmployeeProfileScreen::addedAfterLossText(bool late)
{
    return late ? QStringLiteral("Employee added · the server answered late") : QStringLiteral("Employee added");
}

namespace {

// The temporary password went with the answer that never came: too late,
// or with a connection cut before it.
ConfirmDialogOptions latePasswordQuestion(const Employee &made, bool late)
{
    return {.icon = icons::lock,
            .title = QStringLiteral("Set a temporary password?"),
            .message = made.name + (late ? QStringLiteral(" was saved, but the server answered too late to show the "
                                                          "login's temporary password. Set a new one to hand over.")
                                         : QStringLiteral(" was saved, but the connection was cut before the "
                                                          "login's temporary password came. Set a new one to hand "
                                                          "over.")),
            .confirmLabel = QStringLiteral("Set password")};
}

} // namespace

QCoro::Task<void> EmployeeProfileScreen::askLatePassword(Employee made, bool late)
{
    QPointer<EmployeeProfileScreen> self(this);
    if (m_id != made.id)
        co_return;
    auto asking = showConfirmDialog(this, latePasswordQuestion(made, late));
    const bool reset = co_await std::move(asking);
    if (!reset || !self || self->m_id != made.id)
        co_return;
    auto resetting = resetPassword();
    co_await std::move(resetting);
}

QCoro::Task<void> EmployeeProfileScreen::offerLatePassword(QPointer<QWidget> over, QPointer<ProviderContainer> c,
                                                           Employee made, bool late)
{
    if (!over)
        co_return;
    auto asking = showConfirmDialog(over, latePasswordQuestion(made, late));
    const bool reset = co_await std::move(asking);
    std::shared_ptr<const ApiClient> api = c ? c->read(apiProvider) : nullptr;
    if (!reset || !over || !api)
        co_return;
    auto generating = attempt([api, id = made.id] { return api->generateEmployeePassword(id); });
    Attempt<QString> outcome = co_await std::move(generating);
    if (c)
        c->invalidate(employeeDetailProvider(made.id));
    if (!over)
        co_return;
    if (outcome.error) {
        toast(over, writeAnswerLost(outcome.error) ? lostResetText() : staffErrorText(outcome.error), true);
        co_return;
    }
    QString password = std::move(*outcome.value);
    outcome.value.reset();
    auto showing = showPassword(over, made.name, made.code, std::move(password));
    co_await std::move(showing);
}

} // namespace vuv::staff

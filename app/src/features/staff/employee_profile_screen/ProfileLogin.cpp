#include "features/staff/employee_profile_screen/EmployeeProfileScreen.h"

#include "features/staff/employee_profile_screen/ProfileParts.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/CardTitle.h"
#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrSwitch.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/Toast.h"
#include "platform/async/RunDetached.h"
#include "state/ApiProviders.h"
#include "theme/Theme.h"
#include "ui/OverlayHost.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"
#include "widgets/LateWrite.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vuv::staff {

namespace {

constexpr char32_t keyIcon = 0xE0DA;

// The password's box: its lock, its texts and, when there are any, its
// buttons beside them; under the texts where the column left beside the
// buttons could not hold the texts' longest word (a larger desktop text on a
// phone), so no word is broken.
class PasswordBox : public QWidget
{
public:
    PasswordBox(QGridLayout *grid, QLayout *buttons, QList<VuvLabel *> texts)
        : m_grid(grid), m_buttons(buttons), m_texts(std::move(texts))
    {
        setLayout(grid);
        if (m_buttons)
            m_grid->addLayout(m_buttons, 0, 2, Qt::AlignVCenter);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        if (!m_buttons)
            return;
        qreal longest = 0;
        for (const VuvLabel *label : std::as_const(m_texts)) {
            const QFontMetricsF metrics(label->textStyle().font());
            for (const QString &word : label->text().split(u' ', Qt::SkipEmptyParts))
                longest = std::max(longest, metrics.horizontalAdvance(word));
        }
        const int lead = m_grid->itemAtPosition(0, 0) ? m_grid->itemAtPosition(0, 0)->sizeHint().width() : 0;
        const int column = width() - lead - 2 * m_grid->horizontalSpacing() - m_buttons->sizeHint().width();
        const bool below = column < std::ceil(longest);
        if (below == m_below)
            return;
        m_below = below;
        m_grid->removeItem(m_buttons);
        if (below)
            m_grid->addLayout(m_buttons, 1, 1, Qt::AlignLeft);
        else
            m_grid->addLayout(m_buttons, 0, 2, Qt::AlignVCenter);
        updateGeometry();
    }

private:
    QGridLayout *m_grid;
    QLayout *m_buttons;
    QList<VuvLabel *> m_texts;
    bool m_below = false;
};

} // namespace

QString EmployeeProfileScreen::lostResetText()
{
    return QStringLiteral("No answer from the server. A new password may be set already: press Set / reset for one "
                          "you can hand over.");
}

QString EmployeeProfileScreen::passwordLineText() const
{
    return m_passwordValue ? m_passwordValue->text() + m_passwordLine->text() : QString();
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
    // The employee's ID whole: a larger desktop text takes a second line.
    m_loginLine->setWordWrap(true);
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

    auto *box = new QGridLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->setHorizontalSpacing(10);
    box->setVerticalSpacing(10);
    box->addWidget(new VuvIcon(icons::lock, 20), 0, 0, Qt::AlignTop);
    auto *pw = new QVBoxLayout;
    pw->setSpacing(2);
    m_passwordTitle = new VuvLabel(QString(), vuvText(13.5, {.weight = 700}));
    // Beside the button on a phone-wide card the title needs a second line.
    m_passwordTitle->setWordWrap(true);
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
    box->addLayout(pw, 0, 1);
    box->setColumnStretch(1, 1);
    QHBoxLayout *buttons = nullptr;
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
        buttons = new QHBoxLayout;
        buttons->setSpacing(10);
        buttons->addWidget(m_copy);
        buttons->addWidget(m_reset);
    }
    auto *boxInner = new PasswordBox(box, buttons, {m_passwordTitle, m_passwordLine});
    auto *boxCard = new HrCard(boxInner, QMargins(12, 12, 12, 12), 14);
    themed(boxCard, [boxCard] { boxCard->setFill(HrTonesX::hr().inputFill); });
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

QCoro::Task<void> EmployeeProfileScreen::showPassword(QWidget *context, QString name, QString code, QString password)
{
    OverlayHost *host = OverlayHost::of(context);
    if (!host)
        co_return;
    auto *panel = new PasswordPanel;
    panel->setObjectName(QStringLiteral("temporaryPasswordDialog"));
    // At least 400 wide only where the window has room for it: a minimum would
    // push the dialog past a phone-wide window's edge.
    panel->setMaximumWidth(480);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(0);
    auto *title = new VuvLabel(QStringLiteral("Temporary password created"), vuvText(20, {.weight = 800}));
    title->setWordWrap(true);
    column->addWidget(title);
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
    // The password exists nowhere else: a stray click or Escape must not lose it.
    route->setDismissible(false);
    copy->setOnPressed([panel, box] {
        QGuiApplication::clipboard()->setText(box->text());
        toast(panel, QStringLiteral("Copied to clipboard"));
    });
    done->setOnPressed([route] { route->close(true); });
    password.clear();
    co_await route->result();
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
    m_wrote = true;
    auto asking = attempt([api, id] { return api->generateEmployeePassword(id); });
    Attempt<QString> outcome = co_await std::move(asking);
    if (outcome.error) {
        // The login may have been made or reset all the same: the record
        // (whether it has a login) is read again.
        if (c && writeLeftStateUnknown(outcome.error))
            c->invalidate(employeeDetailProvider(id));
        // A new password cannot be read back: after a lost answer the login
        // may hold one nobody has seen, and a new reset is what hands one over.
        if (self && self->m_id == id)
            toast(this, writeAnswerLost(outcome.error) ? lostResetText() : staffErrorText(outcome.error), true);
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

} // namespace vuv::staff

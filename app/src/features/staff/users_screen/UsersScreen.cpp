/*
 * Lists the staff accounts for an admin, with a card that creates one and a switch on each row
 * that enables or disables it. The screen watches the session and rebuilds its page when the
 * account changes; the pane in that page watches the user list and hands it to the table. Creating
 * and switching both go through writeChecked(), which can look for the write's effect in a fresh
 * list, and then invalidate the list provider. Through the write ledger a table also follows
 * switches that an earlier table sent.
 */
#include "features/staff/users_screen/UsersScreen.h"

#include "ui/PaintedText.h"

#include "Errors.h"
#include "features/staff/widgets/AdminsOnly.h"
#include "features/staff/widgets/AsyncPane.h"
#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrPage.h"
#include "features/staff/widgets/HrSwitch.h"
#include "features/staff/widgets/HrTable.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/RefreshOnShow.h"
#include "features/staff/widgets/StaffFormat.h"
#include "features/staff/widgets/TableSkeleton.h"
#include "features/staff/widgets/Toast.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/async/RunDetached.h"
#include "platform/router/PageFocus.h"
#include "rules/PasswordRules.h"
#include "state/SessionController.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/InlineError.h"
#include "ui/Motion.h"
#include "ui/PendingNote.h"
#include "ui/VuvAvatar.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"
#include "ui/VuvSegmented.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"
#include "widgets/LateWrite.h"
#include "widgets/ScrollingPage.h"
#include "widgets/WriteLedger.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDateTime>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>

namespace vuv::staff::users {

using namespace Qt::StringLiterals;

namespace {
// Compared with the whole screen's width, while kCompactBelow is compared with what is left for
// the list.
constexpr int kSideBySideFrom = 900;
constexpr int kCompactBelow = 640;
constexpr int kCardWidth = 360;
constexpr char32_t kUsersScreenPersonAdd = 0xEA4D;
const QString kTitle = u"Users"_s;
const QString kSubtitle = u"HR and Admin accounts"_s;
// The session's write of an account's switch: this and the account's id.
const QString kActiveKey = u"active "_s;

void fade(QWidget *w, qreal opacity)
{
    // Full opacity installs no effect, and it does not remove one set earlier either: call this on
    // a freshly built widget. The effect belongs to the widget and goes with it.
    if (opacity >= 1)
        return;
    auto *effect = new QGraphicsOpacityEffect(w);
    effect->setOpacity(opacity);
    w->setGraphicsEffect(effect);
}

QString createdText(const QString &createdAt)
{
    // An empty text and one that does not parse both end as a dash. For the local day: an instant
    // at 20:00 UTC is already on the next day for a reader at UTC+5:30.
    if (createdAt.isEmpty())
        return u"—"_s;
    const QDateTime at = QDateTime::fromString(createdAt, Qt::ISODateWithMs);
    // The day is the one the instant falls on here, not in the server's zone.
    return at.isValid() ? dateShort(at.toLocalTime().date()) : u"—"_s;
}

// The avatar, the username in the monospaced face over the name.
QWidget *person(const StaffUser &user)
{
    auto *cell = new QWidget;
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // An account without a display name gets its avatar from the username.
    row->addWidget(new VuvAvatar(user.name.isEmpty() ? user.username : user.name, 34));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(1);
    auto *username = new VuvLabel(user.username, vuvText(13.5, {.weight = 700, .mono = true}));
    // A username has no spaces to wrap at: one wider than a phone's card (at
    // a larger desktop text) is set a little smaller rather than cut.
    username->setShrinkToFit(0.75);
    auto *name = new VuvLabel(user.name, vuvText(12));
    name->setColorRole(&ColorRoles::onSurfaceVariant);
    username->setMinimumWidth(0);
    name->setMinimumWidth(0);
    texts->addWidget(username);
    // The label has no parent until a layout takes it, so without a name to show it has to be
    // deleted here.
    if (!user.name.isEmpty())
        texts->addWidget(name);
    else
        delete name;
    row->addLayout(texts, 1);
    return cell;
}

class RolePill : public QWidget
{
public:
    explicit RolePill(Role role) : m_role(role), m_text(label(role))
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        // The same font as in paintEvent(), or the text would not fit its pill. The extra 20
        // leaves 10 at each side, and a height of 22 with corners of 11 gives round ends.
        const QFontMetrics m(vuvText(11.5, {.weight = 700}).font());
        return {m.horizontalAdvance(m_text) + 20, 22};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorRoles &c = theme().colors();
        const bool admin = m_role == Role::admin;
        p.setPen(Qt::NoPen);
        p.setBrush(admin ? c.onSurface : c.primaryContainer);
        const QRect box(QPoint(0, (height() - 22) / 2), sizeHint());
        p.drawRoundedRect(QRectF(box), 11, 11);
        p.setPen(admin ? c.surface : c.onPrimaryContainer);
        p.setFont(vuvText(11.5, {.weight = 700}).font());
        drawReportedText(p, box, Qt::AlignCenter, m_text);
    }

private:
    Role m_role;
    QString m_text;
};

// A user's card on a phone: the person and the role on the first line, the
// date and the switch on the second. Where the username would not stay whole
// beside the role (a larger desktop text), the role goes under the person.
class UserLines : public QWidget
{
public:
    UserLines(const QString &username, QWidget *person, QWidget *role, QLayout *second)
        : m_username(username), m_role(role), m_first(new QBoxLayout(QBoxLayout::LeftToRight))
    {
        auto *lines = new QVBoxLayout(this);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(10);
        m_first->addWidget(person, 1);
        m_first->addWidget(role);
        lines->addLayout(m_first);
        lines->addLayout(second);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // The avatar (34) and its gap (10) before the username.
        const qreal name =
            TextBlock::measure(m_username, vuvText(13.5, {.weight = 700, .mono = true}), 1e6, false).width();
        // The name is measured with a limit of 1e6, so that it does not wrap, and rounded up. With
        // a name of 150, a spacing of 10 and a pill of 60 the line needs 264: at a width of 264
        // the role stays beside the person, at 263 it goes under.
        const bool under = std::ceil(name) + 34 + 10 + m_first->spacing() + m_role->sizeHint().width() > width();
        // The choice depends on the width alone, so the resize that updateGeometry() may bring
        // about ends here instead of going round again.
        if (under == m_under)
            return;
        m_under = under;
        m_first->setDirection(under ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        m_first->setAlignment(m_role, under ? Qt::AlignLeft : Qt::Alignment());
        updateGeometry();
    }

private:
    QString m_username;
    QWidget *m_role;
    QBoxLayout *m_first;
    bool m_under = false;
};

// Table cells may be wider than what they hold: the stretch takes the rest, so the widget stays at
// the left edge of its column.
QWidget *alignedLeft(QWidget *w)
{
    auto *box = new QWidget;
    auto *l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(w);
    l->addStretch(1);
    return box;
}
} // namespace

// Grades from 0 to 4, the first test that applies deciding. Length comes first: "abc" scores 1 and
// asks for 9 more characters. From 12 on, an unmet rule gives 2; with none left, 12 to 15
// characters give 3 and 16 or more give 4. A character outside the basic plane, such as an emoji,
// counts as two.
PasswordScore scorePassword(const QString &password)
{
    const qsizetype length = password.size(); // UTF-16 code units
    if (length == 0)
        return {0, u"Type a password"_s};
    if (length < 12)
        return {1, u"Too short · "_s + QString::number(12 - length) + u" more characters"_s};
    QStringList unmet;
    // The length has been dealt with by now, so a rule that begins with "at least" is left out of
    // the advice. The match is on the wording: rewording such a rule in PasswordRules changes what
    // is listed here.
    for (const QString &rule : PasswordRules::staffErrors(password)) {
        if (!rule.startsWith(u"at least"_s))
            unmet.append(rule);
    }
    if (!unmet.isEmpty())
        return {2, u"Fair · add "_s + unmet.join(u", "_s)};
    if (length < 16)
        return {3, u"Strong"_s};
    return {4, u"Very strong"_s};
}

// A score of 3 is the first one with enough length and no unmet rule. The trimmed username needs
// three characters: "abc" passes, " ab " does not. create() sends the trimmed form, so the test
// has to be made on it too.
bool formValid(const QString &username, const QString &password)
{
    return scorePassword(password).score >= 3 && username.trimmed().size() > 2;
}

namespace {
struct ScoreLook
{
    QColor text;
    QColor bar;
};

// The colours are read from the theme in effect at the call, so a caller that stores them has to
// ask again after a change of theme. A score of 0 takes the neutral colours of the default branch.
ScoreLook scoreLook(int score)
{
    const VuvTokenSet &t = theme().isDark() ? VuvTokens::dark() : VuvTokens::light();
    const ColorRoles &c = theme().colors();
    const StateColors &done = t.statusByKey(u"completed");
    switch (score) {
    case 1:
        return {c.error, t.attendanceByCode(u"A").strong};
    case 2:
        return {c.onSurfaceVariant, t.attendanceByCode(u"HD").strong};
    case 3:
        return {done.fg, done.strong};
    case 4:
        return {done.fg, done.fg};
    default:
        return {c.onSurfaceVariant, c.outlineVariant};
    }
}

// Four thin bars, as many lit as the score; a bar changes colour over 200 ms.
class Meter : public QWidget
{
public:
    Meter() : m_change(new AnimatedValue(this, 1)) { setFixedHeight(6); }
    int score() const { return m_score; }
    void setScore(int score)
    {
        if (score == m_score)
            return;
        // From the colours shown now, also half-way through a change.
        for (int i = 0; i < 4; ++i)
            m_from[i] = barColor(i);
        // Only after the loop above: barColor() reads both the score and the progress, and m_from
        // has to hold what was on screen before either moved.
        m_score = score;
        m_change->jumpTo(0);
        m_change->animateTo(1, motion::surfaceMs, standardEasing());
    }
    QColor barColor(int i) const
    {
        // Lit bars all take the colour of the present score, not one each: at a score of 2 the
        // first two are alike and the other two have the line colour. While the change runs, the
        // result is a blend with m_from; at 1 m_from is no longer read.
        const QColor to = i < m_score ? scoreLook(m_score).bar : HrTonesX::hr().line;
        const qreal t = m_change->value();
        return t >= 1 ? to : mix(m_from[i], to, t);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const qreal gap = 6;
        // Four bars share what three gaps leave: a meter 200 wide has bars of (200 - 18) / 4 =
        // 45.5.
        const qreal w = (width() - 3 * gap) / 4;
        for (int i = 0; i < 4; ++i) {
            p.setBrush(barColor(i));
            p.drawRoundedRect(QRectF(i * (w + gap), 0, w, height()), 3, 3);
        }
    }

private:
    int m_score = 0;
    std::array<QColor, 4> m_from;
    AnimatedValue *m_change;
};
} // namespace

class AddUserCard::ScoreLine : public VuvLabel
{
public:
    // Empty at first: refresh() gives it its words and the colour of the score.
    ScoreLine() : VuvLabel(QString(), vuvText(12.5, {.weight = 700})) {}
};

AddUserCard::AddUserCard(ProviderContainer *container, QWidget *parent)
    : QWidget(parent), m_container(container), m_roleChoice(new VuvSegmented), m_username(new HrField(u"Username"_s)),
      m_name(new HrField(u"Display name"_s)), m_password(new HrField(u"Password · at least 12 characters"_s)),
      m_meter(new Meter), m_line(new ScoreLine), m_error(new InlineError),
      m_note(new VuvLabel(writeCheckingText(), vuvText(12.5))),
      m_create(new VuvButton(QString(), VuvButtonVariant::primary, VuvButtonSize::dialog))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(14);
    layout->addWidget(new VuvLabel(u"Add user"_s, vuvText(16, {.weight = 800})));
    // The options carry the role as an int, which the callback turns back into a Role. Both ends
    // have to keep to the same form.
    m_roleChoice->setOptions({SegmentOption{QVariant::fromValue(int(Role::hr)), label(Role::hr), std::nullopt},
                              SegmentOption{QVariant::fromValue(int(Role::admin)), label(Role::admin), std::nullopt}});
    m_roleChoice->setValue(int(Role::hr));
    m_roleChoice->setAccessibleName(u"Role"_s);
    m_roleChoice->setOnChanged([this](const QVariant &value) { setRole(Role(value.toInt())); });
    layout->addWidget(m_roleChoice);
    m_username->setMono(true);
    m_username->setHint(u"e.g. kavya.hr"_s);
    m_name->setHint(u"Optional · defaults to the username"_s);
    m_password->setObscure(true);
    for (HrField *field : {m_username, m_name, m_password}) {
        field->setOnChanged([this](const QString &) { edited(); });
        layout->addWidget(field);
    }
    auto *strength = new QVBoxLayout;
    strength->setSpacing(6);
    strength->addWidget(m_meter);
    strength->addWidget(m_line);
    layout->addLayout(strength);
    layout->addWidget(m_error);
    m_note->setColorRole(&ColorRoles::onSurfaceVariant);
    m_note->setWordWrap(true);
    layout->addWidget(m_note);
    m_create->setIcon(kUsersScreenPersonAdd);
    m_create->setExpand(true);
    // The button is enabled by the form alone, not by m_busy, so a press during a running create
    // has to be turned away here.
    m_create->setOnPressed([this] {
        if (!m_busy && formValid(m_username->text(), m_password->text()))
            runDetached(this, create());
    });
    layout->addWidget(m_create);
    // Gives the first state to all that was built without one: the button's label, the score line,
    // and the error and note, which stay hidden until needed.
    refresh();
    // The score line's colour is taken from the theme in effect: a switch of
    // theme takes it again, or the light theme's grey stays on the dark card.
    connect(&theme(), &Theme::changed, this, [this] {
        const PasswordScore score = scorePassword(m_password->text());
        m_line->setTextStyle(vuvText(12.5, {.weight = 700, .color = scoreLook(score.score).text}));
    });
}

void AddUserCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(HrTonesX::hr().line, 1));
    p.setBrush(HrTonesX::hr().card);
    // Half a pixel inwards, the outline of width 1 falls on whole pixels and is not cut at the
    // widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
}

void AddUserCard::setRole(Role role)
{
    // Also reached from code and not just from the segmented control, so the control is brought
    // into line; refresh() then puts the role in the button's label.
    m_role = role;
    m_roleChoice->setValue(int(role));
    refresh();
}

QColor AddUserCard::meterBarColor(int bar) const
{
    // The constructor puts a Meter in m_meter, which is what makes the cast valid. The bar has to
    // be from 0 to 3.
    return static_cast<Meter *>(m_meter)->barColor(bar);
}

int AddUserCard::meterBars() const
{
    return static_cast<Meter *>(m_meter)->score();
}

void AddUserCard::edited()
{
    // An error speaks of the form as it was sent, so the first edit takes it away. m_busy and
    // m_checking stay as they are, since a write may still be under way.
    m_errorText.reset();
    refresh();
}

// Derives all that the card shows from the fields, m_role, m_busy, m_checking and m_errorText.
// Whoever changes one of these calls this afterwards; nothing else keeps the button, the note and
// the error in step.
void AddUserCard::refresh()
{
    const PasswordScore score = scorePassword(m_password->text());
    static_cast<Meter *>(m_meter)->setScore(score.score);
    m_line->setText(score.line);
    m_line->setTextStyle(vuvText(12.5, {.weight = 700, .color = scoreLook(score.score).text}));
    // Only a password that is begun but too short marks its field. The message is empty because
    // the score line already says what is lacking; an empty field scores 0 and is not marked.
    m_password->setError(score.score == 1 ? std::optional<QString>(QString()) : std::nullopt);
    m_error->setMessage(m_errorText.value_or(QString()));
    m_error->setVisible(m_errorText.has_value());
    m_note->setVisible(m_checking);
    m_create->setLabel(u"Create "_s + label(m_role) + u" account"_s);
    m_create->setLoading(m_busy);
    m_create->setEnabled(formValid(m_username->text(), m_password->text()));
}

// Carries one create from the press to its outcome. What the write needs is copied before the
// first co_await, since the card can be destroyed while this is suspended; after it, members are
// off limits until self has been checked.
QCoro::Task<void> AddUserCard::create()
{
    const QPointer<AddUserCard> self(this);
    const std::shared_ptr<const StaffUsersApi> api =
        m_container ? m_container->read(staffUsersApiProvider) : std::shared_ptr<const StaffUsersApi>();
    const QPointer<ProviderContainer> container = m_container;
    const QString username = m_username->text().trimmed();
    const QString typedName = m_name->text().trimmed();
    const QString name = typedName.isEmpty() ? username : typedName;
    const QString password = m_password->text(); // as typed: spaces are part of it
    const Role role = m_role;
    // The form as sent: typing on while the write is checked makes the next account.
    const QStringList sentTexts{m_username->text(), m_name->text(), m_password->text()};
    // Shared between effectShows, which fills it from the list, and the code after the wait, which
    // reads it when the write was confirmed that way.
    auto found = std::make_shared<std::optional<StaffUser>>();
    // Accounts of this username the page already lists were there before the
    // write: finding one proves nothing (its password is not the one typed).
    QSet<QString> listedBefore;
    if (container)
        if (const auto listed = container->read(staffUsersProvider).optionalValue())
            for (const StaffUser &u : *listed)
                if (u.username == username)
                    listedBefore.insert(u.id);
    CheckedWrite<StaffUser> write;
    write.key = u"create "_s + username;
    write.send = [api, username, name, password, role]() -> QCoro::Task<StaffUser> {
        if (!api)
            throw StateError(u"Not connected to a server"_s);
        auto creating = api->create(username, name, password, role);
        co_return co_await std::move(creating);
    };
    // An account not listed before shows in the list with this username and role.
    write.effectShows = [api, username, role, found, listedBefore]() -> QCoro::Task<bool> {
        if (!api)
            co_return false;
        auto reading = api->list();
        const QList<StaffUser> users = co_await std::move(reading);
        // If id 7 had this username before and the list now has ids 7 and 9 under it, only 9 is
        // taken as the effect of this write. The role has to agree as well.
        for (const StaffUser &u : users)
            if (u.username == username && u.role == role && !listedBefore.contains(u.id))
                *found = u;
        co_return found->has_value();
    };
    write.onChecking = [this] {
        m_checking = true;
        refresh();
    };
    // Set before the write is sent, so that the button shows loading and a second press does
    // nothing.
    m_busy = true;
    refresh();
    auto creating = writeChecked(QPointer<QObject>(this), std::move(write));
    const WriteOutcome<StaffUser> outcome = co_await std::move(creating);
    if (outcome.end == WriteEnd::busy)
        co_return;
    // An answered write brings the account itself; a confirmed one has it from the list that was
    // read. Any other end leaves this empty, which below means an error.
    const std::optional<StaffUser> created = outcome.end == WriteEnd::answered    ? outcome.value
                                             : outcome.end == WriteEnd::confirmed ? *found
                                                                                  : std::nullopt;
    // Comes before the check of self: the list has to be read again even if the card has gone
    // meanwhile. An unknown outcome counts too, as the account may exist.
    if (container && (created || writeLeftStateUnknown(outcome.error)))
        container->invalidate(staffUsersProvider);
    // From here on members are used, so a destroyed card has to leave now.
    if (!self || outcome.end == WriteEnd::gone)
        co_return;
    m_checking = false;
    if (created) {
        // Cleared only if the form is still exactly what was sent. One changed field, or another
        // role, keeps all three texts, as they may already be the next account.
        const QStringList now{m_username->text(), m_name->text(), m_password->text()};
        if (now == sentTexts && m_role == role)
            for (HrField *field : {m_username, m_name, m_password})
                field->setText(QString());
        toast(this, label(created->role) + u" account created"_s);
        m_errorText.reset();
    } else {
        m_errorText = outcome.end == WriteEnd::unconfirmed ? writeUnconfirmedText() : staffErrorText(outcome.error);
    }
    m_busy = false;
    refresh();
}

UsersTable::UsersTable(ProviderContainer *container, QString myId, QWidget *parent)
    : QWidget(parent), m_container(container), m_myId(std::move(myId))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A switch pressed on a table built before this one (the page left and
    // opened again) may still be on its way or being checked.
    if (WriteLedger *writes = ledger()) {
        connect(writes, &WriteLedger::changed, this, [this](const QString &key) {
            // The ledger reports writes of other kinds as well. For the key "active 42" the part
            // after the prefix is the account id, 42.
            if (key.startsWith(kActiveKey))
                followWrite(key.mid(kActiveKey.size()));
        });
        // Later: the pending note needs the window the table is about to join.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // By this turn setUsers() has been called on the new table, so there are accounts
                // to go through. Called directly from the constructor, the loop would find none.
                for (const StaffUser &u : std::as_const(m_users))
                    followWrite(u.id);
            },
            Qt::QueuedConnection);
    }
}

WriteLedger *UsersTable::ledger() const
{
    // Null without a container, so each caller has to test it. The ledger stays the container's.
    return m_container ? m_container->read(writeLedgerProvider).get() : nullptr;
}

// Busy from either source: a press on this table, or a write in the ledger that an earlier table
// sent. The first alone would let a reopened page send the same switch twice.
bool UsersTable::isBusy(const QString &id) const
{
    const WriteLedger *writes = ledger();
    return m_busy.contains(id) || (writes && writes->running(kActiveKey + id));
}

bool UsersTable::isChecking(const QString &id) const
{
    const WriteLedger *writes = ledger();
    const QString key = kActiveKey + id;
    // In the ledger a lost answer counts only while its write still runs; once it has ended there
    // is nothing left to check.
    return m_checking.contains(id) || (writes && writes->running(key) && writes->lost(key));
}

// Follows a write that another table sent, and may be called any number of times for one account.
// The first call that finds it running notes it in m_followed and rebuilds, so the switch turns
// busy. Later calls raise the pending note once the answer is lost. The first call after the end
// takes the entry out, tells the result and has the list read again.
void UsersTable::followWrite(const QString &id)
{
    WriteLedger *writes = ledger();
    // This table's own press follows its write to the end itself.
    if (!writes || m_busy.contains(id))
        return;
    const QString key = kActiveKey + id;
    if (writes->running(key)) {
        const bool first = !m_followed.contains(id);
        Followed &followed = m_followed[id];
        // What was asked is copied while the write is running, because the toast at its end needs
        // the username and the wanted state.
        if (first)
            followed = {std::make_shared<PendingNote>(), writes->held(key).toMap()};
        // The ledger can report the same write again; isShowing() keeps a second note from being
        // put up.
        if (writes->lost(key) && !followed.note->isShowing())
            followed.note->hold(toastPending(this, writeCheckingText()), this);
        if (first)
            rebuild();
        return;
    }
    // A write that this table never saw running has nothing to announce here, for instance one
    // that ended before the page was opened.
    if (!m_followed.contains(id))
        return;
    const auto [note, held] = m_followed.take(id);
    // The write ended for a page that is gone: this one says how, in the
    // pending note's place, and shows what the server holds now.
    const std::optional<WriteEnd> end = writes->lastEnd(key);
    // The toast tells the state that was asked for, taken from the copy. An end that none of these
    // branches names passes without a toast.
    if (end == WriteEnd::answered || end == WriteEnd::confirmed)
        toast(this, held.value(u"username"_s).toString() +
                        (held.value(u"active"_s).toBool() ? u" enabled"_s : u" disabled"_s));
    else if (end == WriteEnd::unconfirmed)
        toast(this, writeUnconfirmedText(), true);
    else if (end == WriteEnd::refused)
        toast(this, staffErrorText(writes->lastError(key)), true);
    note->end();
    if (m_container)
        m_container->invalidate(staffUsersProvider);
    rebuild();
}

void UsersTable::setUsers(const QList<StaffUser> &users)
{
    // The rows are replaced but the table stays, and with it m_busy, m_checking and m_followed. A
    // list that arrives in the middle of a write therefore leaves its switch busy.
    m_users = users;
    rebuild();
}

void UsersTable::setCompact(bool compact)
{
    // Called at each relayout, so an unchanged form must not cost a rebuild. Without content the
    // first call goes through even when the value is the same.
    if (compact == m_compact && m_content)
        return;
    m_compact = compact;
    rebuild();
}

HrSwitch *UsersTable::switchFor(const QString &id) const
{
    if (!m_content)
        return nullptr;
    // Searches the present content and not the whole table: rows that were replaced remain
    // children of the table until their deferred deletion, and have switches with the same ids.
    for (HrSwitch *s : m_content->findChildren<HrSwitch *>()) {
        if (s->property("accountId").toString() == id)
            return s;
    }
    return nullptr;
}

QString UsersTable::captionFor(const QString &id) const
{
    HrSwitch *s = switchFor(id);
    // Relies on switchCell() putting the switch and its caption in one cell. Another label in that
    // cell could be found instead.
    auto *caption = s ? s->parentWidget()->findChild<VuvLabel *>() : nullptr;
    return caption ? caption->text() : QString();
}

QWidget *UsersTable::switchCell(const StaffUser &user)
{
    const bool me = user.id == m_myId;
    auto *cell = new QWidget;
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *flip = new HrSwitch(user.active, true);
    // The mark by which switchFor() finds the switch and rebuild() remembers the focus.
    flip->setProperty("accountId", user.id);
    flip->setLabel(u"Active · "_s + user.username);
    flip->setToolTip(me ? u"You can't disable yourself"_s : user.active ? u"Disable"_s : u"Enable"_s);
    // The switch's new position is ignored. toggle() works from this copy of the user, and
    // setActive() asks for the opposite of its state.
    flip->setOnChanged([this, user](bool) { toggle(user); });
    // One's own switch is faded but keeps its callback, so that a press reaches toggle() and gets
    // an explanation.
    if (me)
        fade(flip, 0.45);
    flip->setBusy(isBusy(user.id));
    // The first that applies wins: a write being checked comes before "That's you", and that
    // before the plain state.
    const QString state = isChecking(user.id) ? u"Checking…"_s
                          : me                ? u"That's you"_s
                          : user.active       ? u"Active"_s
                                              : u"Disabled"_s;
    auto *caption = new VuvLabel(state, vuvText(12));
    caption->setColorRole(&ColorRoles::onSurfaceVariant);
    row->addWidget(flip);
    row->addWidget(caption);
    row->addStretch(1);
    return cell;
}

void UsersTable::rebuild()
{
    // The account whose switch holds the focus keeps it in the new rows:
    // Space on a switch rebuilds the list, and the next Tab goes on from there.
    QString focusedId;
    if (auto *focused = qobject_cast<HrSwitch *>(QApplication::focusWidget());
        focused && m_content && m_content->isAncestorOf(focused))
        focusedId = focused->property("accountId").toString();
    // Later: a switch's own press may be what asked for the rebuild.
    if (m_content) {
        // Hidden at once, or the old rows would stand beside the new ones until they are deleted.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget;
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (m_compact) {
        for (const StaffUser &u : std::as_const(m_users)) {
            auto *second = new QHBoxLayout;
            auto *created =
                new VuvLabel(u"Created "_s + createdText(u.createdAt), vuvText(12.5, {.tabularFigures = true}));
            created->setColorRole(&ColorRoles::onSurfaceVariant);
            second->addWidget(created, 1);
            second->addWidget(switchCell(u));
            auto *card = new HrCard(new UserLines(u.username, person(u), new RolePill(u.role), second));
            fade(card, u.active ? 1 : 0.6);
            column->addWidget(card);
        }
    } else {
        auto *table = new QWidget;
        auto *rows = new QVBoxLayout(table);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        // The switch and its word ("That's you") keep their column at least
        // as wide as they are: a larger desktop text widens them.
        QList<QWidget *> switches;
        int activeWidth = 130;
        for (const StaffUser &u : std::as_const(m_users)) {
            // The cells are built before the header because the widest one decides the column:
            // hints of 118 and 152 give 152, while 118 alone leaves the minimum of 130.
            switches << switchCell(u);
            activeWidth = std::max(activeWidth, switches.last()->sizeHint().width());
        }
        // The header and the rows are given the same list, which keeps them aligned. Only the
        // username column has no fixed width.
        const QList<HrCol> columns{{u"Username"_s, std::nullopt, 1.6},
                                   {u"Role"_s, 100},
                                   {u"Created"_s, 120},
                                   {u"Active"_s, qreal(activeWidth)}};
        rows->addWidget(new HrTableHeader(columns));
        for (qsizetype i = 0; i < m_users.size(); ++i) {
            const StaffUser &u = m_users.at(i);
            auto *created = new VuvLabel(createdText(u.createdAt), vuvText(13, {.tabularFigures = true}));
            // The cells were made in the order of m_users, so index i belongs to the same account.
            auto *row =
                new HrTableRow(columns, {person(u), alignedLeft(new RolePill(u.role)), created, switches.at(i)});
            if (!u.active)
                row->setContentOpacity(0.6);
            rows->addWidget(row);
        }
        column->addWidget(new HrCard(table, QMargins(0, 0, 0, 0)));
    }
    layout()->addWidget(m_content);
    // Looked up only now that the new rows are in the layout. An account that has left the list
    // gives null, and the focus is not handed on.
    if (HrSwitch *again = focusedId.isEmpty() ? nullptr : switchFor(focusedId))
        focus::give(again);
}

void UsersTable::toggle(const StaffUser &user)
{
    if (user.id == m_myId) {
        toast(this, u"You can't disable your own account"_s, true);
        rebuild(); // the switch goes back to what the server holds
        return;
    }
    // Dropped without a message: the switch is already drawn busy, for a write from this table or
    // from an earlier one.
    if (isBusy(user.id))
        return;
    runDetached(this, setActive(user));
}

// Takes the user by value: the rebuild() below replaces the row whose callback held the copy, and
// this coroutine goes on after that row is deleted. An active user is asked to become inactive,
// and the other way round.
QCoro::Task<void> UsersTable::setActive(StaffUser user)
{
    const QPointer<UsersTable> self(this);
    const QPointer<ProviderContainer> container = m_container;
    const std::shared_ptr<const StaffUsersApi> api =
        m_container ? m_container->read(staffUsersApiProvider) : std::shared_ptr<const StaffUsersApi>();
    const QString id = user.id;
    const bool active = !user.active;
    auto found = std::make_shared<std::optional<StaffUser>>();
    CheckedWrite<StaffUser> write;
    // The key that isBusy(), isChecking() and followWrite() look up, also on a table built later.
    // A different form here would hide the write from them.
    write.key = kActiveKey + id;
    // Kept with the write for a table that did not send it: followWrite() reads these two names to
    // word its toast.
    write.held = QVariantMap{{u"username"_s, user.username}, {u"active"_s, active}};
    write.send = [api, id, active]() -> QCoro::Task<StaffUser> {
        if (!api)
            throw StateError(u"Not connected to a server"_s);
        auto sending = api->setActive(id, active);
        co_return co_await std::move(sending);
    };
    // The account is listed switched the way it was asked; switched so
    // before (another admin's doing), the write changes nothing.
    write.effectShows = [api, id, active, found]() -> QCoro::Task<bool> {
        if (!api)
            co_return false;
        auto reading = api->list();
        const QList<StaffUser> users = co_await std::move(reading);
        for (const StaffUser &u : users)
            if (u.id == id && u.active == active)
                *found = u;
        co_return found->has_value();
    };
    // Held by this coroutine as well as by onChecking, so the note lives until the outcome has
    // been told.
    auto pending = std::make_shared<PendingNote>();
    write.onChecking = [self, id, pending] {
        if (!self)
            return;
        self->m_checking.insert(id);
        self->rebuild();
        pending->hold(toastPending(self, writeCheckingText()), self);
    };
    // Has to come before the write starts: followWrite() skips ids in m_busy, and without the
    // entry this table would also follow its own write and announce it twice.
    m_busy.insert(id);
    rebuild();
    auto sending = writeChecked(QPointer<QObject>(this), std::move(write));
    const WriteOutcome<StaffUser> outcome = co_await std::move(sending);
    if (outcome.end == WriteEnd::busy)
        co_return;
    // As in create(), the account comes from the answer, or from the list read while checking;
    // otherwise it is empty and the toast below is an error.
    const std::optional<StaffUser> changed = outcome.end == WriteEnd::answered    ? outcome.value
                                             : outcome.end == WriteEnd::confirmed ? *found
                                                                                  : std::nullopt;
    // After a lost answer or a conflict the switch may stand either way on
    // the server: the list is read again.
    if (container && (changed || writeLeftStateUnknown(outcome.error)))
        container->invalidate(staffUsersProvider);
    // The list has been invalidated by now, which a destroyed table also owes to the next one. The
    // rest needs the table itself.
    if (!self || outcome.end == WriteEnd::gone)
        co_return;
    if (changed)
        toast(this, changed->username + (changed->active ? u" enabled"_s : u" disabled"_s));
    else
        toast(this, outcome.end == WriteEnd::unconfirmed ? writeUnconfirmedText() : staffErrorText(outcome.error),
              true);
    // Both go before the rebuild, which asks them how to draw the switch. Its position follows
    // m_users, which changes only through setUsers().
    m_busy.remove(id);
    m_checking.remove(id);
    rebuild();
}

UsersScreen::UsersScreen(ProviderContainer *container) : Screen(container)
{
    setErrorText(&staffErrorText);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_refresh = new RefreshOnShow(this, [this] {
        ProviderContainer *c = this->container();
        // m_admin is empty until the session has been looked at, and that counts as not an admin:
        // the list is not asked for.
        if (c && m_admin.value_or(false))
            c->invalidate(staffUsersProvider);
    });
    // Large text turns the table compact while the page is open.
    connect(&Accessibility::instance(), &Accessibility::textScaleChanged, this, [this] { relayout(); });
    attachWhenReady();
}

UsersTable *UsersScreen::table() const
{
    // Null for someone who is not an admin and while the pane has no data view, so callers have to
    // test it.
    return m_pane ? qobject_cast<UsersTable *>(m_pane->dataView()) : nullptr;
}

void UsersScreen::shownAgain()
{
    m_refresh->shownAgain();
}

void UsersScreen::attached(ProviderContainer &container)
{
    container.watch(this, sessionProvider, [this](const AsyncValue<SessionState> &value) {
        const SessionState *s = value.valueOrNull();
        // A session without a value counts as no account, and showFor() treats that as not an
        // admin.
        showFor(s ? s->account : std::nullopt);
    });
}

// Builds the page for one account: a notice, or the list with the card. Called at each change of
// the session, it returns when neither the admin standing nor the id differs, which keeps a
// half-typed form. The first call always goes through, because an empty m_admin equals neither
// true nor false.
void UsersScreen::showFor(const std::optional<Account> &account)
{
    const bool admin = account && account->role == Role::admin;
    const QString myId = account ? account->id : QString();
    if (m_admin == admin && myId == m_myId)
        return;
    m_admin = admin;
    m_myId = myId;
    // The pane, the card and the column are inside the page and go with it. Their pointers are
    // cleared because relayout() and table() test them, and the branch without admin rights does
    // not set them again.
    delete m_page;
    m_page = nullptr;
    m_pane = nullptr;
    m_card = nullptr;
    m_column = nullptr;
    ProviderContainer *c = container();
    if (!admin) {
        // Nothing is asked of the server for someone who may not see it.
        m_page = new HrPage({.title = kTitle, .subtitle = kSubtitle},
                            new AdminsOnly(u"Managing HR and Admin accounts"_s), c);
        layout()->addWidget(m_page);
        return;
    }
    const QPointer<ProviderContainer> pc(c);
    auto *pane = new AsyncPane<QList<StaffUser>>(
        [this, pc](const QList<StaffUser> &users) {
            // Built for the first list only; later lists go to setUsers() on the same table, so
            // running writes keep their marks.
            auto *table = new UsersTable(pc, m_myId);
            table->setUsers(users);
            // On a later turn, because the pane has the table only once this function has
            // returned, and relayout() finds it through the pane.
            QMetaObject::invokeMethod(
                this, [this] { relayout(); }, Qt::QueuedConnection);
            return table;
        },
        [](QWidget *view, const QList<StaffUser> &users) { static_cast<UsersTable *>(view)->setUsers(users); },
        [] { return new TableSkeleton(4); }, u"Couldn't load users"_s,
        [pc] {
            if (pc)
                pc->invalidate(staffUsersProvider);
        });
    m_pane = pane;
    m_card = new AddUserCard(c);
    m_column = new QWidget;
    auto *box = new QBoxLayout(QBoxLayout::LeftToRight, m_column);
    box->setSpacing(20);
    box->addWidget(pane, 1, Qt::AlignTop);
    box->addWidget(m_card, 0, Qt::AlignTop);
    m_page = new HrPage({.title = kTitle, .subtitle = kSubtitle, .showSearch = true}, nullptr, c);
    auto *holder = new QWidget;
    auto *holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(scrollingPage(holder, m_column));
    m_page->setBody(holder);
    layout()->addWidget(m_page);
    relayout();
    // Watched last, when the page is in place to receive a list. The pane and not the screen is
    // named as the watcher, since the callback uses the pane, which is deleted with its page.
    if (c)
        c->watch(pane, staffUsersProvider, [pane](const AsyncValue<QList<StaffUser>> &v) { pane->setValue(v); });
}

void UsersScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    relayout();
}

void UsersScreen::relayout()
{
    // There is no column before the session is known, nor on the page for someone who is not an
    // admin.
    if (!m_column)
        return;
    // The page's body spans the screen; the sidebar lies outside it.
    const int available = width();
    const int side = available >= 600 ? 28 : 16;
    auto *box = static_cast<QBoxLayout *>(m_column->layout());
    box->setContentsMargins(side, 20, side, 28);
    m_sideBySide = available >= kSideBySideFrom;
    box->setDirection(m_sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // setFixedWidth() sets the minimum and the maximum, so going back to the stacked form has to
    // undo both.
    if (m_sideBySide)
        m_card->setFixedWidth(kCardWidth);
    else
        m_card->setMaximumWidth(QWIDGETSIZE_MAX), m_card->setMinimumWidth(0);
    // Side by side, the shorter of the two keeps its own height at the top instead of being
    // stretched to the other's.
    box->setAlignment(m_pane, m_sideBySide ? Qt::AlignTop : Qt::Alignment());
    box->setAlignment(m_card, m_sideBySide ? Qt::AlignTop : Qt::Alignment());
    // Side by side, the margins, the gap and the card come off: 1076 - 56 - 20 - 360 = 640 is the
    // first width with the full table, and 900 leaves 464, which is compact. Stacked, only the
    // margins do, so a screen of 800 leaves 744 and shows the full table.
    const int listWidth = m_sideBySide ? available - 2 * side - 20 - kCardWidth : available - 2 * side;
    // Large text asks for the compact form at any width. A table that does not exist yet is served
    // by the queued call made when it is built.
    if (UsersTable *t = table())
        t->setCompact(listWidth < kCompactBelow || largeText());
}

} // namespace vuv::staff::users

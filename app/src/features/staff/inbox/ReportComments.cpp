#include "features/staff/inbox/ReportComments.h"

#include "features/staff/inbox/ReportActions.h"
#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrChip.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrIn.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/StaffFormat.h"
#include "platform/async/RunDetached.h"
#include "platform/providers/Providers.h"
#include "state/SessionController.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/FootBar.h"
#include "ui/VuvAvatar.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"
#include "widgets/SentText.h"

#include <QAbstractTextDocumentLayout>
#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>

#include <algorithm>

namespace vuv::staff {

namespace {

constexpr int kReportCommentsAvatar = 32;

// The body's bubble: its top-left corner, next to the avatar, barely rounded.
//
// It stands at the left of its column, as wide as its text needs up to
// bubbleMaxWidth. A layout asks its height for the column's width, not for
// the narrower width it then gets, so the bubble answers for the width it
// will have: a long comment's bubble holds every line of it.
class Bubble : public QWidget
{
public:
    static constexpr QMargins padding{14, 10, 14, 10};

    explicit Bubble(VuvLabel *text) : m_text(text)
    {
        followTheme(this);
        text->setParent(this);
        setMaximumWidth(CommentEntry::bubbleMaxWidth);
        QSizePolicy policy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    // The width the bubble takes in a column `available` wide.
    int widthIn(int available) const { return std::min(available, sizeHint().width()); }

    QSize sizeHint() const override
    {
        const int across = padding.left() + padding.right();
        const int width = std::min(CommentEntry::bubbleMaxWidth, m_text->sizeHint().width() + across);
        return {width, heightForWidth(width)};
    }
    QSize minimumSizeHint() const override { return {0, heightForWidth(sizeHint().width())}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int inner = std::max(0, std::min(width, CommentEntry::bubbleMaxWidth) - padding.left() - padding.right());
        return m_text->heightForWidth(inner) + padding.top() + padding.bottom();
    }

protected:
    void resizeEvent(QResizeEvent *) override { m_text->setGeometry(rect().marginsRemoved(padding)); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(HrTonesX::hr().inputFill);
        p.drawPath(roundedPath(QRectF(rect()), Corners(4, 16, 16, 16)));
    }

private:
    VuvLabel *m_text;
};

// The bubble's place in the entry's column: the whole width, the bubble at
// its left, and a height that is the bubble's at the width it gets.
class BubbleRow : public QWidget
{
public:
    explicit BubbleRow(Bubble *bubble) : m_bubble(bubble)
    {
        bubble->setParent(this);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    QSize sizeHint() const override { return m_bubble->sizeHint(); }
    QSize minimumSizeHint() const override { return {0, m_bubble->minimumSizeHint().height()}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return m_bubble->heightForWidth(m_bubble->widthIn(width)); }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const int width = m_bubble->widthIn(this->width());
        m_bubble->setGeometry(0, 0, width, m_bubble->heightForWidth(width));
    }

private:
    Bubble *m_bubble;
};

} // namespace

CommentEntry::CommentEntry(const DprComment &comment, bool own, QWidget *parent)
    : QWidget(parent), m_avatar(new VuvAvatar({}, kReportCommentsAvatar)),
      m_author(new VuvLabel({}, vuvText(12.5, {.weight = 800}))), m_meta(new VuvLabel({}, vuvText(12.5))),
      m_body(new VuvLabel({}, vuvText(14, {.line = 21})))
{
    connect(&theme(), &Theme::changed, this, &CommentEntry::recolour);
    m_meta->setColorRole(&ColorRoles::onSurfaceVariant);
    m_meta->setWordWrap(true);
    m_body->setWordWrap(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(m_avatar, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    auto *line = new QBoxLayout(QBoxLayout::LeftToRight);
    m_line = line;
    line->setSpacing(0);
    line->addWidget(m_author, 0);
    line->addWidget(m_meta, 1);
    column->addLayout(line);
    column->addWidget(new BubbleRow(new Bubble(m_body)));
    row->addLayout(column, 1);
    setComment(comment, own);
}

QString CommentEntry::metaLine(const DprComment &comment)
{
    QString line = comment.authorName + QStringLiteral(" · ") + timeOf(comment.createdAt);
    if (comment.byEmployee())
        line += QStringLiteral(" · reply");
    return line;
}

bool CommentEntry::isOwn(const DprComment &comment, const QString &accountName)
{
    return !comment.byEmployee() && comment.authorName == accountName;
}

void CommentEntry::setComment(const DprComment &comment, bool own)
{
    m_own = own;
    m_avatar->setName(comment.authorName);
    recolour();
    // The author's name in bold ahead of the rest of the line.
    m_author->setText(comment.authorName);
    m_metaText = metaLine(comment).mid(comment.authorName.size());
    m_meta->setText(m_metaUnder ? m_metaText.mid(3) : m_metaText);
    m_body->setText(comment.body);
    placeMeta();
}

void CommentEntry::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeMeta();
}

void CommentEntry::placeMeta()
{
    const int room = width() - kReportCommentsAvatar - layout()->spacing();
    const qreal line = TextBlock::measure(m_author->text(), m_author->textStyle(), 1e6, false).width() +
                       TextBlock::measure(m_metaText, m_meta->textStyle(), 1e6, false).width();
    const bool under = width() > 0 && line > room;
    if (under == m_metaUnder)
        return;
    m_metaUnder = under;
    m_line->setDirection(under ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Under the name the line drops the " · " that joined it to the name.
    m_meta->setText(under ? m_metaText.mid(3) : m_metaText);
}

void CommentEntry::recolour()
{
    if (m_own) {
        m_avatar->setColors(theme().vuv().attendance(AttendanceCode::unpaidLeave));
    } else {
        const ColorRoles &c = theme().colors();
        m_avatar->setColors(StateColors{c.onTertiaryContainer, c.tertiaryContainer, c.tertiary});
    }
}

ReportComments::ReportComments(ProviderContainer *container, QWidget *parent)
    : QWidget(parent), m_empty(new VuvLabel(QStringLiteral("No comments yet."), vuvText(13.5)))
{
    m_empty->setColorRole(&ColorRoles::onSurfaceVariant);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(14);
    m_column->addWidget(m_empty);
    if (container) {
        container->watch(this, sessionProvider, [this](const AsyncValue<SessionState> &value) {
            const SessionState *s = value.valueOrNull();
            const QString name = s && s->account ? s->account->name : QString();
            if (name == m_accountName)
                return;
            m_accountName = name;
            rebuild();
        });
    }
}

void ReportComments::setReport(const DprReport &report)
{
    // Comments new to a thread already shown came while the person read it.
    const bool sameThread = m_built && report.id == m_report.id;
    m_report = report;
    rebuild(sameThread);
    m_built = true;
}

void ReportComments::rebuild(bool newOnesCame)
{
    QSet<qint64> present;
    for (const DprComment &c : m_report.comments)
        present.insert(c.id);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (!present.contains(it.key())) {
            delete it.value();
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    for (HrIn *in : std::as_const(m_entries))
        m_column->removeWidget(in);
    for (const DprComment &c : m_report.comments) {
        const bool own = CommentEntry::isOwn(c, m_accountName);
        HrIn *in = m_entries.value(c.id);
        if (in) {
            static_cast<CommentEntry *>(in->child())->setComment(c, own);
        } else {
            in = new HrIn(new CommentEntry(c, own), 0, 300, emphasizedDecelerate());
            in->setObjectName(QStringLiteral("cm-") + QString::number(c.id));
            m_entries.insert(c.id, in);
            // A comment that came while the thread was shown (the one just
            // posted, above the composer) stays clear of the bar that tells
            // of it, as the composer does.
            if (newOnesCame) {
                if (m_newest)
                    stopCountingAsFoot(m_newest);
                countAsFoot(in);
                m_newest = in;
            }
        }
        m_column->addWidget(in);
    }
    m_empty->setVisible(m_report.comments.isEmpty());
}

QList<CommentEntry *> ReportComments::entries() const
{
    QList<CommentEntry *> out;
    for (const DprComment &c : m_report.comments) {
        if (HrIn *in = m_entries.value(c.id))
            out.append(static_cast<CommentEntry *>(in->child()));
    }
    return out;
}

//  wide:   [ field (2–5 lines) ......................... ] [chip][chip][Send]
//  narrow: [ field ]
//          [chip][chip] ................................ [Send]
CommentComposer::CommentComposer(ProviderContainer *container, QWidget *parent)
    : QWidget(parent), m_container(container), m_field(new HrField),
      m_send(new VuvButton(QStringLiteral("Send"), VuvButtonVariant::primary, VuvButtonSize::small))
{
    m_field->setMaxLines(2);
    m_field->setOnChanged([this](const QString &) { fitLines(); });
    m_send->setIcon(icons::send);
    m_send->setOnPressed([this] { runDetached(this, send(m_field->text())); });

    auto *content = new QWidget;
    m_layout = new QBoxLayout(QBoxLayout::LeftToRight, content);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(10);
    m_layout->addWidget(m_field, 1);
    auto *controls = new QHBoxLayout;
    controls->setSpacing(8);
    for (const QuickText &quick : quickTexts()) {
        auto *chip = new HrChip(quick.label);
        const QString text = quick.text;
        chip->setOnTap([this, text] { runDetached(this, send(text)); });
        controls->addWidget(chip, 0, Qt::AlignBottom);
        m_chips.append(chip);
    }
    controls->addStretch(1);
    controls->addWidget(m_send, 0, Qt::AlignBottom);
    m_layout->addLayout(controls, 0);
    m_layout->setAlignment(controls, Qt::AlignBottom);

    auto *card = new HrCard(content, QMargins(14, 14, 14, 14));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
}

void CommentComposer::setReport(const DprReport &report)
{
    m_report = report;
    m_field->setHint(QStringLiteral("Write a comment for ") + firstName(report.employeeName) + QStringLiteral("…"));
}

void CommentComposer::fitLines()
{
    QPlainTextEdit *edit = m_field->textEdit();
    if (!edit)
        return;
    const int lines = int(edit->document()->documentLayout()->documentSize().height());
    const int wanted = std::clamp(lines, 2, 5);
    if (wanted != m_field->maxLines())
        m_field->setMaxLines(wanted);
}

void CommentComposer::setBusy(bool busy)
{
    m_busy = busy;
    // The field stays usable while the comment is on its way: the focus of
    // the button that goes busy waits there, instead of moving on down the
    // page's order and the page scrolling after it.
    if (busy && (m_send->hasFocus() ||
                 std::any_of(m_chips.cbegin(), m_chips.cend(), [](const HrChip *chip) { return chip->hasFocus(); })))
        m_field->setFocus(Qt::OtherFocusReason);
    m_send->setLoading(busy);
    for (HrChip *chip : std::as_const(m_chips))
        chip->setEnabled(!busy);
}

QCoro::Task<void> CommentComposer::send(QString text)
{
    if (m_busy || text.trimmed().isEmpty())
        co_return;
    QPointer<CommentComposer> self(this);
    // What the field held when the comment left: a later answer must not
    // throw away what was typed meanwhile.
    const QString heldBefore = m_field->text();
    setBusy(true);
    auto task = postComment(this, m_container, m_report, text);
    const bool sent = co_await std::move(task);
    if (!self)
        co_return;
    setBusy(false);
    // Only what went out is cleared: words typed on meanwhile stay. A quick
    // text sent while the field held something else leaves it as it is.
    if (sent && heldBefore.trimmed() == text.trimmed())
        dropSentWords(m_field, text);
}

void CommentComposer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool side = width() >= sideBySideFrom;
    if (side == m_sideBySide)
        return;
    m_sideBySide = side;
    m_layout->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

} // namespace vuv::staff

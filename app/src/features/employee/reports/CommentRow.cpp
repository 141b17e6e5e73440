/*
 * Lays out and paints one message of a report's thread. The row puts avatar, bubble and meta line
 * on the side that byEmployee() picks, and the bubble draws its own rounded box behind a wrapped
 * label. When the row is resized or shown, it works out a width cap and sets it as the bubble's
 * maximum, so the text wraps inside it. The bubble leaves a margin for its shadow, and the row
 * subtracts that margin from its spacings.
 */
#include "features/employee/reports/CommentRow.h"

#include "features/employee/widgets/EmployeeText.h"
#include "features/employee/widgets/Themed.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/VuvAvatar.h"
#include "ui/VuvLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace vuv::employee {

namespace {

constexpr int kCommentRowAvatar = 34;
constexpr int kCommentRowGap = 10;
// Room around the bubble for its shadow.
constexpr int kShadowRoom = 3;

Corners bubbleCorners(bool own)
{
    return own ? Corners(18, 6, 18, 18) : Corners(6, 18, 18, 18);
}

} // namespace

CommentBubble::CommentBubble(const QString &body, bool own, QWidget *parent)
    : QWidget(parent), m_own(own), m_label(new VuvLabel(body, vuvText(13.5, {.line = 19})))
{
    m_label->setWordWrap(true);
    if (own)
        m_label->setColorRole(&ColorRoles::onPrimary);
    auto *layout = new QVBoxLayout(this);
    // The text stands 14 px in from the painted box at the sides and 10 px above and below.
    // paintEvent() insets that box by kShadowRoom, so the margins here come to 17 and 13.
    layout->setContentsMargins(kShadowRoom + 14, kShadowRoom + 10, kShadowRoom + 14, kShadowRoom + 10);
    layout->addWidget(m_label);
    followTheme(this);
}

QColor CommentBubble::fillColor() const
{
    const auto &c = theme().colors();
    if (m_own)
        return c.primary;
    return SurfaceX::isDark() ? c.surfaceContainerHigh : QColor(Qt::white);
}

void CommentBubble::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(kShadowRoom, kShadowRoom, -kShadowRoom, -kShadowRoom);
    if (!m_own && !SurfaceX::isDark())
        paintBoxShadows(p, box, bubbleCorners(m_own), theme().vuv().tokens.shadow(1));
    p.setPen(Qt::NoPen);
    p.setBrush(fillColor());
    p.drawPath(roundedPath(box, bubbleCorners(m_own)));
}

// Members are initialised in declaration order, m_comment first: metaText() reads it while m_meta
// is being built.
CommentRow::CommentRow(const DprComment &comment, QWidget *parent)
    : QWidget(parent), m_comment(comment), m_bubble(new CommentBubble(comment.body, comment.byEmployee())),
      m_meta(new VuvLabel(metaText(), vuvText(11)))
{
    const bool own = comment.byEmployee();
    auto *avatar = new VuvAvatar(comment.authorName, kCommentRowAvatar);
    // The avatar keeps the colours it is given: a switch of theme gives new ones.
    themed(avatar, [avatar, own] {
        const auto &c = theme().colors();
        avatar->setColors(own ? theme().vuv().status(TaskStatus::completed)
                              : StateColors{c.onTertiaryContainer, c.tertiaryContainer, c.tertiary});
    });

    m_meta->setColorRole(&ColorRoles::onSurfaceVariant);
    const Qt::Alignment side = own ? Qt::AlignRight : Qt::AlignLeft;
    m_meta->setAlignment(side | Qt::AlignVCenter);

    auto *column = new QVBoxLayout;
    // The bubble's own margin already gives 3 px, so a spacing of 1 leaves 4 px between the
    // painted box and the meta line.
    column->setSpacing(4 - kShadowRoom);
    column->addWidget(m_bubble, 0, side);
    auto *metaRow = new QHBoxLayout;
    metaRow->setContentsMargins(kShadowRoom, 0, kShadowRoom, 0);
    metaRow->addWidget(m_meta);
    column->addLayout(metaRow);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kCommentRowGap - kShadowRoom);
    if (own) {
        row->addStretch(1);
        row->addLayout(column);
        row->addWidget(avatar, 0, Qt::AlignTop);
    } else {
        row->addWidget(avatar, 0, Qt::AlignTop);
        row->addLayout(column);
        row->addStretch(1);
    }
}

QString CommentRow::metaText() const
{
    const QString who = m_comment.byEmployee() ? QStringLiteral("You") : m_comment.authorName;
    return who + QStringLiteral(" · ") + stamp(m_comment.createdAt);
}

int CommentRow::bubbleMaxWidth() const
{
    const QWidget *top = window();
    // In a 1000 px window with a 600 px row, byWindow is 700 (706 with shadow room) and byRow is
    // 600 - 34 - 10 + 6 = 562, so 562 wins. The floor of 60 holds for a row not yet laid out.
    const int byWindow = int(top ? top->width() * 0.7 : width() * 0.7);
    const int byRow = width() - kCommentRowAvatar - kCommentRowGap + 2 * kShadowRoom;
    return std::max(60, std::min(byWindow + 2 * kShadowRoom, byRow));
}

void CommentRow::fitBubble()
{
    const int cap = bubbleMaxWidth();
    if (m_bubble->maximumWidth() != cap)
        m_bubble->setMaximumWidth(cap);
}

void CommentRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitBubble();
}

void CommentRow::showEvent(QShowEvent *event)
{
    // Before it is placed in a page the row is its own window(), so a cap worked out earlier may
    // rest on the wrong width.
    QWidget::showEvent(event);
    fitBubble();
}

} // namespace vuv::employee

/*
 * Lets the user write a reply and hands the request to send it to the owner through one callback.
 * ReplyEdit limits the text and grows with its lines, ReplyField paints the box and focus ring
 * around it, and ReplyBar adds the send button and spinner. A change of text first trims and
 * resizes the edit, then makes ReplyBar decide whether sending is possible. The bar neither sends
 * nor empties itself: its owner calls setSending() and clear().
 */
#include "features/employee/reports/ReplyBar.h"

#include "platform/accessibility/AccessibleTree.h"
#include "ui/PaintedText.h"

#include "features/employee/widgets/EmployeeText.h"
#include "theme/Theme.h"
#include "ui/SmallSpinner.h"
#include "ui/VuvIcon.h"
#include "ui/VuvIconButton.h"
#include "widgets/PageFrame.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace vuv::employee {

namespace {
constexpr int kSlot = 46;
constexpr int kReplyBarPadX = 16;
constexpr int kReplyBarPadY = 10;
} // namespace

ReplyEdit::ReplyEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    accessibleTree::install();
    setFrameShape(QFrame::NoFrame);
    // Tab moves on to the next control instead of typing a tab character.
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The edit paints no background of its own, so the rounded box drawn by ReplyField shows
    // through.
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    setPalette(pal);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    // sizeHint() counts only text lines and 4 px, so a document margin would take room the height
    // does not include.
    document()->setDocumentMargin(0);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        clamp();
        setFixedHeight(sizeHint().height());
    });
    applyTextSize();
    // The desktop's text size may change while the box shows: the font is
    // made again at the size in effect, and the box grows or shrinks with it.
    connect(&theme(), &Theme::changed, this, &ReplyEdit::applyTextSize);
    followTheme(this);
}

void ReplyEdit::applyTextSize()
{
    const QFont font = vuvText(14).font();
    if (this->font() != font)
        setFont(font);
    setFixedHeight(sizeHint().height());
}

// Cuts text that is too long, however it got in. The blocker keeps the edit from emitting
// textChanged again for its own cut, and ReplyBar, connected later to the same signal, already
// reads the shortened text. If an emoji's two halves straddle the limit, both are dropped and the
// text ends one unit short.
void ReplyEdit::clamp()
{
    const QString text = toPlainText();
    if (text.size() <= maxLength)
        return;
    int keep = maxLength;
    // Never leave half of a surrogate pair behind.
    if (text.at(keep - 1).isHighSurrogate())
        --keep;
    const QSignalBlocker blocker(this);
    setPlainText(text.left(keep));
    moveCursor(QTextCursor::End);
}

// Wrapped lines count too, and a block not yet laid out counts as one. Beyond four lines the box
// stops growing and the text scrolls inside it.
int ReplyEdit::visibleLines() const
{
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    return std::clamp(lines, 1, 4);
}

// With a line spacing of 17, two lines give 2 * 17 + 4 = 38 px.
QSize ReplyEdit::sizeHint() const
{
    const int line = QFontMetrics(font()).lineSpacing();
    return {200, visibleLines() * line + 4};
}

// Enter submits and adds no line break; with Shift it goes on to the base class, which breaks the
// line.
void ReplyEdit::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & Qt::ShiftModifier)) {
        emit submitted();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ReplyEdit::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    // Wrapping depends on the width: the number of lines may have changed.
    setFixedHeight(sizeHint().height());
}

// The focus ring is painted by the parent from hasFocus(), so the parent has to repaint when the
// focus comes or goes.
void ReplyEdit::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    if (parentWidget())
        parentWidget()->update();
}

void ReplyEdit::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (parentWidget())
        parentWidget()->update();
}

void ReplyEdit::paintEvent(QPaintEvent *event)
{
    const auto &c = theme().colors();
    // Setting a palette can itself cause a repaint, so it is done only when the colour really
    // differs.
    if (palette().color(QPalette::Text) != c.onSurface) {
        QPalette pal = palette();
        pal.setColor(QPalette::Text, c.onSurface);
        setPalette(pal);
    }
    // The hint's painter must end with this block, as the base class opens its own on the same
    // viewport.
    if (toPlainText().isEmpty()) {
        QPainter p(viewport());
        p.setPen(c.onSurfaceVariant);
        p.setFont(font());
        drawReportedText(p, viewport()->rect().adjusted(0, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         m_hint);
    }
    QPlainTextEdit::paintEvent(event);
}

ReplyField::ReplyField(ReplyEdit *edit, QWidget *parent) : QWidget(parent), m_edit(edit)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(kReplyBarPadX, kReplyBarPadY, kReplyBarPadX, kReplyBarPadY);
    layout->addWidget(edit);
    followTheme(this);
}

void ReplyField::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto &c = theme().colors();
    const bool focused = m_edit->hasFocus();
    // The 2 px pen is centred on the outline, so an inset of 1 px keeps the whole ring inside the
    // widget. The radius is half the height up to 23: a box 44 px high gets 22 and fully round
    // ends, a taller one stays at 23.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = std::min<qreal>(box.height() / 2, 23);
    p.setPen(focused ? QPen(c.primary, 2) : Qt::NoPen);
    p.setBrush(c.surfaceContainerLow);
    p.drawRoundedRect(box, radius, radius);
}

ReplyBar::ReplyBar(std::function<void()> onSend, QWidget *parent)
    : FootBar(parent), m_onSend(std::move(onSend)), m_edit(new ReplyEdit),
      m_send(new VuvIconButton(icons::send, QStringLiteral("Send reply"), VuvIconButtonStyle::filled, kSlot, 20)),
      m_spinner(new SmallSpinner(24, 2.5))
{
    m_edit->setHint(hintFor(std::nullopt));
    m_edit->setAccessibleName(QStringLiteral("Reply"));
    // Enter reaches this without going through the button, so it needs its own check for a blank
    // text or a reply already on its way.
    connect(m_edit, &ReplyEdit::submitted, this, [this] {
        if (!m_sending && !text().trimmed().isEmpty())
            m_onSend();
    });
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] { refresh(); });

    // The button and the spinner share a slot of fixed size, so swapping them doesn't shift the
    // text field.
    auto *slot = new QWidget;
    slot->setFixedSize(kSlot, kSlot);
    auto *slotLayout = new QHBoxLayout(slot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    slotLayout->addWidget(m_send, 0, Qt::AlignCenter);
    slotLayout->addWidget(m_spinner, 0, Qt::AlignCenter);

    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    row->addWidget(new ReplyField(m_edit), 1, Qt::AlignBottom);
    row->addWidget(slot, 0, Qt::AlignBottom);

    auto *layout = new QHBoxLayout(this);
    // The 1 px at the top leaves room for the line that paintEvent() draws there.
    layout->setContentsMargins(0, 1, 0, 0);
    layout->addWidget(new PageFrame(content, 760));
    followTheme(this);
    refresh();
}

QString ReplyBar::hintFor(const std::optional<QString> &staffAuthor)
{
    if (!staffAuthor)
        return QStringLiteral("Write a reply…");
    return QStringLiteral("Reply to ") + firstNameOf(staffAuthor->trimmed()) + QStringLiteral("…");
}

void ReplyBar::setStaffAuthor(const std::optional<QString> &author)
{
    m_edit->setHint(hintFor(author));
}

void ReplyBar::setSending(bool sending)
{
    m_sending = sending;
    refresh();
}

// Emptying the edit emits textChanged, which shrinks the box and takes the button's handler away
// through refresh().
void ReplyBar::clear()
{
    m_edit->clear();
}

void ReplyBar::refresh()
{
    // The send button gives way to the spinner: the focus it held goes to
    // the reply field, with the ring when the keyboard brought it, rather
    // than out of the page.
    if (m_sending && m_send->hasFocus())
        m_edit->setFocus(Qt::ShortcutFocusReason);
    // The focus must have moved by now, since Qt passes it on by itself when a focused widget is
    // hidden.
    m_spinner->setVisible(m_sending);
    m_send->setVisible(!m_sending);
    const bool ready = !m_sending && !text().trimmed().isEmpty();
    m_send->setOnPressed(ready ? std::function<void()>([this] { m_onSend(); }) : std::function<void()>());
}

void ReplyBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const auto &c = theme().colors();
    p.fillRect(rect(), SurfaceX::isDark() ? c.surfaceContainer : QColor(Qt::white));
    p.fillRect(QRect(0, 0, width(), 1), c.surfaceContainerHigh);
}

} // namespace vuv::employee

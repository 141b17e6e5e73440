/*
 * Draws a form field: a label, a painted box around a Qt text editor, and lines for hint, help or
 * error below. After construction exactly one of m_line and m_multi is set, and buildEditor swaps
 * them when the field changes between one line and several. Setters store their value in a member
 * and apply it, most of them through restyle, which sets font, palette and heights and ends in
 * placeHint. Focus and error changes go through refreshLook, which blends the box from m_from to
 * m_to.
 */
#include "features/staff/widgets/HrField.h"

#include "features/staff/widgets/HrTones.h"
#include "platform/accessibility/AccessibleTree.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/IdleLineStart.h"
#include "ui/Motion.h"
#include "ui/VuvField.h"
#include "ui/VuvLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cmath>

namespace vuv::staff {

namespace {

constexpr qreal kHrFieldRadius = 12;
constexpr int kHrFieldSide = 12;
constexpr int kMultiVertical = 10;
constexpr int kHrFieldGap = 5;

} // namespace

// Holds no look of its own: each paint mixes the field's m_from and m_to by m_change. Code that
// changes those two without running the animation has to update the box itself, as the theme
// handler does.
class HrField::Box : public QWidget
{
public:
    explicit Box(HrField *field) : QWidget(field), m_field(field) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        const qreal t = m_field->m_change->value();
        const QColor fill = mix(m_field->m_from.fill, m_field->m_to.fill, t);
        const QColor border = mix(m_field->m_from.border, m_field->m_to.border, t);
        const qreal width = lerp(m_field->m_from.borderWidth, m_field->m_to.borderWidth, t);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The pen is centred on the path, so the rectangle shrinks by half the border width: by 1
        // px for a 2 px border. Without that the outer half would be clipped at the widget's edge.
        const QRectF r = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
        p.setPen(QPen(border, width));
        p.setBrush(fill);
        p.drawRoundedRect(r, kHrFieldRadius, kHrFieldRadius);
    }

private:
    HrField *m_field;
};

HrField::HrField(const QString &label, QWidget *parent)
    : QWidget(parent), m_labelText(label), m_label(new VuvLabel(label, vuvText(12.5, {.weight = 700}))),
      m_box(new Box(this)), m_hintGap(new QWidget), m_hintLine(new VuvLabel({}, vuvText(11.5))), m_prefix(new VuvLabel),
      m_prefixGap(new QWidget), m_messageGap(new QWidget), m_message(new VuvLabel),
      m_change(new AnimatedValue(this, 1, AnimatedValue::ReducedMotion::animate))
{
    // The editor inside is the field for a screen reader, named by the label.
    accessibleTree::markFocusWrapper(this);
    followTheme(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_label);
    column->addSpacing(kHrFieldGap);
    column->addWidget(m_box);
    m_hintGap->setFixedHeight(kHrFieldGap);
    m_hintGap->hide();
    column->addWidget(m_hintGap);
    m_hintLine->setWordWrap(true);
    m_hintLine->setColorRole(&ColorRoles::onSurfaceVariant);
    m_hintLine->hide();
    column->addWidget(m_hintLine);
    m_messageGap->setFixedHeight(kHrFieldGap);
    column->addWidget(m_messageGap);
    m_message->setWordWrap(true);
    column->addWidget(m_message);
    m_label->setVisible(!label.isEmpty());
    // A label longer than the field (a phone's width at a larger desktop
    // text) is set a little smaller rather than cut; its line keeps its
    // height, so the form stands as it does where the label fits.
    m_label->setShrinkToFit(0.8);
    // Item 1 of the column is the spacer after the label. Both this line and setLabel find it by
    // position, so nothing may be inserted before it.
    if (label.isEmpty())
        column->itemAt(1)->spacerItem()->changeSize(0, 0);

    auto *row = new QHBoxLayout(m_box);
    row->setSpacing(0);
    m_prefix->setColorRole(&ColorRoles::onSurfaceVariant);
    m_prefix->hide();
    m_prefixGap->setFixedWidth(6);
    m_prefixGap->hide();
    row->addWidget(m_prefix);
    row->addWidget(m_prefixGap);

    connect(m_change, &AnimatedValue::valueChanged, m_box, qOverload<>(&QWidget::update));
    connect(&theme(), &Theme::changed, this, [this] {
        restyle();
        // With both ends equal, the box shows the new colours at any animation value, instead of
        // blending on from the old theme.
        m_from = m_to = look();
        m_box->update();
    });
    // Comes after the box's row and the prefix are in place, because buildEditor adds the editor
    // to that row and restyle reads its layout.
    buildEditor();
    refreshMessage();
    m_from = m_to = look();
}

QWidget *HrField::box() const
{
    return m_box;
}

QWidget *HrField::editor() const
{
    return m_line ? static_cast<QWidget *>(m_line) : static_cast<QWidget *>(m_multi);
}

QString HrField::text() const
{
    return m_line ? m_line->text() : m_multi->toPlainText();
}

void HrField::setText(const QString &text)
{
    if (m_line)
        m_line->setText(text);
    else
        m_multi->setPlainText(text);
}

void HrField::buildEditor()
{
    // The text survives the change of editor. On the first call both editors are null and there is
    // nothing to keep.
    const QString kept = editor() ? text() : QString();
    delete m_line;
    delete m_multi;
    m_line = nullptr;
    m_multi = nullptr;
    auto *row = static_cast<QHBoxLayout *>(m_box->layout());
    if (m_maxLines > 1) {
        m_multi = new QPlainTextEdit(m_box);
        m_multi->setFrameShape(QFrame::NoFrame);
        m_multi->document()->setDocumentMargin(0);
        m_multi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_multi->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Every line wraps, so nothing ever lies sideways. Yet when the
        // vertical bar appears the viewport narrows before the text is laid
        // out again, and keeping the caret in view scrolls a few pixels
        // sideways, which then stay: the first letter of every line cut.
        m_multi->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        QScrollBar *sideways = m_multi->horizontalScrollBar();
        connect(sideways, &QScrollBar::valueChanged, sideways, [sideways](int value) {
            // Setting 0 emits the signal once more, now with 0, so the correction ends there.
            if (value != 0)
                sideways->setValue(0);
        });
        m_multi->setTabChangesFocus(true);
        m_multi->viewport()->setAutoFillBackground(false);
        // The text goes in before textChanged is connected, so putting it back is not reported to
        // the page as an edit. The one-line branch keeps the same order.
        m_multi->setPlainText(kept);
        connect(m_multi, &QPlainTextEdit::textChanged, this, &HrField::changed);
        row->addWidget(m_multi, 1);
        row->setAlignment(m_prefix, Qt::AlignTop);
    } else {
        m_line = new QLineEdit(m_box);
        m_line->setFrame(false);
        m_line->setAttribute(Qt::WA_MacShowFocusRect, false);
        useBulletCharacter(m_line);
        // Echo mode and validator come from members, so a field that returns to one line gets them
        // back. The multi-line editor uses neither.
        m_line->setEchoMode(m_obscure ? QLineEdit::Password : QLineEdit::Normal);
        m_line->setValidator(m_filter);
        showStartWhileIdle(m_line);
        m_line->setText(kept);
        connect(m_line, &QLineEdit::textChanged, this, &HrField::changed);
        row->addWidget(m_line, 1);
        row->setAlignment(m_prefix, Qt::AlignVCenter);
    }
    // Each new editor needs its own filter, enabled state and focus proxy, as those of the old one
    // went with it. The filter is how the field learns of focus and size changes.
    editor()->installEventFilter(this);
    editor()->setEnabled(isEnabled());
    setFocusProxy(editor());
    restyle();
    nameEditor();
}

void HrField::restyle()
{
    const ColorRoles &c = theme().colors();
    // The hint is drawn in the editor's font: regular while empty, semi-bold once typed.
    const int weight = editor() && !text().isEmpty() ? 600 : 400;
    const TextStyle style = vuvText(m_fontSize, {.weight = weight, .mono = m_mono, .tabularFigures = true});
    m_prefix->setTextStyle(vuvText(m_fontSize, {.weight = 700}));
    QPalette pal = editor()->palette();
    // The editor's background must be transparent, or it would cover the fill that the box paints
    // behind it.
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, isEnabled() ? c.onSurface : withAlpha(c.onSurface, 0.5));
    // setColor without a group writes to all groups, so the Disabled entry has to be set after the
    // line above.
    pal.setColor(QPalette::Disabled, QPalette::Text, withAlpha(c.onSurface, 0.5));
    pal.setColor(QPalette::PlaceholderText, c.onSurfaceVariant);
    pal.setColor(QPalette::Highlight, withAlpha(c.primary, 0.3));
    pal.setColor(QPalette::HighlightedText, c.onSurface);
    editor()->setPalette(pal);
    editor()->setFont(style.font());
    auto *row = static_cast<QHBoxLayout *>(m_box->layout());
    if (m_multi) {
        m_multi->setPlaceholderText(m_hint);
        // With a line spacing of 18 and three lines the editor is 3 * 18 + 2 = 56 high, and the
        // box, with 10 above and below, 76.
        const int lineHeight = QFontMetrics(style.font()).lineSpacing();
        // Exactly maxLines lines: the box height follows the lines, not `height`.
        m_multi->setFixedHeight(lineHeight * m_maxLines + 2);
        m_box->setFixedHeight(m_multi->height() + 2 * kMultiVertical);
        row->setContentsMargins(kHrFieldSide, kMultiVertical, kHrFieldSide, kMultiVertical);
        m_prefix->setFixedHeight(lineHeight);
    } else {
        // The height asked for, or more when a larger text needs it.
        m_box->setFixedHeight(std::max(m_height, QFontMetrics(style.font()).height() + 12));
        row->setContentsMargins(kHrFieldSide, 0, kHrFieldSide, 0);
        // Lifts the fixed height that the multi-line branch puts on the prefix, which would
        // otherwise remain after a change to one line.
        m_prefix->setMinimumHeight(0);
        m_prefix->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    placeHint();
}

// A one-line box cuts a hint longer than its room (a phone's width, a larger
// desktop text): the hint then reads whole under the box instead.
void HrField::placeHint()
{
    bool fits = true;
    if (m_line && !m_hint.isEmpty()) {
        // The hint shows only while the field is empty, so it is measured at the regular weight
        // even if the editor is semi-bold at the moment.
        const TextStyle empty = vuvText(m_fontSize, {.weight = 400, .mono = m_mono, .tabularFigures = true});
        QStyleOptionFrame option;
        option.initFrom(m_line);
        const int room = m_line->style()->subElementRect(QStyle::SE_LineEditContents, &option, m_line).width() - 4;
        // An inner width of 200 leaves 196: a hint of 196 stays in the box and one of 197 moves
        // under it. The placeholder is then emptied so the hint is not read twice.
        fits = QFontMetrics(empty.font()).horizontalAdvance(m_hint) <= room;
        m_line->setPlaceholderText(fits ? m_hint : QString());
    }
    m_hintLine->setText(fits ? QString() : m_hint);
    m_hintLine->setVisible(!fits);
    m_hintGap->setVisible(!fits);
}

void HrField::setLabel(const QString &label)
{
    m_labelText = label;
    m_label->setText(label);
    m_label->setVisible(!label.isEmpty());
    nameEditor();
    static_cast<QVBoxLayout *>(layout())->itemAt(1)->spacerItem()->changeSize(0, label.isEmpty() ? 0 : kHrFieldGap);
    // Changing a spacer's size does not tell its layout, so without this the old gap could remain.
    layout()->invalidate();
}

void HrField::setHint(const QString &hint)
{
    m_hint = hint;
    restyle();
    nameEditor();
}

void HrField::nameEditor()
{
    // What a screen reader says on arriving: the label a person reads above
    // the box; a field without one (a search) by its hint. The field's own
    // name, where a page gives one, says more than either.
    if (!editor())
        return;
    const QString own = accessibleName();
    editor()->setAccessibleName(!own.isEmpty() ? own : !m_labelText.isEmpty() ? m_labelText : m_hint);
}

void HrField::setHelp(const QString &help)
{
    // Help set while an error shows is kept, and appears once the error is cleared.
    m_help = help;
    refreshMessage();
}

void HrField::setError(const std::optional<QString> &error)
{
    // An error holding an empty string still counts as one: label and border take the error
    // colours, with no message line. Only nullopt clears it.
    m_error = error;
    refreshMessage();
    refreshLook();
}

void HrField::setPrefix(const QString &prefix)
{
    m_prefix->setText(prefix);
    m_prefix->setVisible(!prefix.isEmpty());
    m_prefixGap->setVisible(!prefix.isEmpty());
}

void HrField::setMono(bool mono)
{
    m_mono = mono;
    restyle();
}

void HrField::setBoxHeight(int height)
{
    m_height = height;
    restyle();
}

void HrField::setFontSize(qreal size)
{
    m_fontSize = size;
    restyle();
}

void HrField::setMaxLines(int lines)
{
    const bool wasMulti = m_maxLines > 1;
    m_maxLines = std::max(1, lines);
    // Only crossing between one line and several needs another kind of editor. Going from 2 to 5
    // just restyles, which keeps the caret and the undo history. Counts below 1 are treated as 1.
    if (wasMulti != (m_maxLines > 1))
        buildEditor();
    else
        restyle();
}

void HrField::setObscure(bool obscure)
{
    m_obscure = obscure;
    if (m_line)
        m_line->setEchoMode(obscure ? QLineEdit::Password : QLineEdit::Normal);
}

void HrField::setInputFilter(QValidator *filter)
{
    // Kept for editors built later. QLineEdit does not take ownership of a validator, so that
    // stays with the caller.
    m_filter = filter;
    if (m_line)
        m_line->setValidator(filter);
}

void HrField::refreshMessage()
{
    const ColorRoles &c = theme().colors();
    QString text;
    if (m_error) {
        text = *m_error;
        m_message->setTextStyle(vuvText(11.5, {.weight = 600}));
        m_message->setColorRole(&ColorRoles::error);
    } else {
        text = m_help;
        m_message->setTextStyle(vuvText(11.5));
        m_message->setColorRole(&ColorRoles::onSurfaceVariant);
    }
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
    m_messageGap->setVisible(!text.isEmpty());
    m_label->setColorRole(m_error ? &ColorRoles::error : &ColorRoles::onSurfaceVariant);
    Q_UNUSED(c);
}

HrField::Look HrField::look() const
{
    const ColorRoles &c = theme().colors();
    const HrTones tones = HrTonesX::hr();
    // The error is tested before focus, so a faulty field keeps its error border while the user
    // types in it.
    if (m_error)
        return {tones.dangerFill, c.error, 2};
    if (editor() && editor()->hasFocus())
        return {tones.inputFill, theme().vuv().focusRing(), 2};
    return {tones.inputFill, c.outlineVariant, 1.5};
}

void HrField::refreshLook()
{
    const qreal t = m_change->value();
    // A new blend starts from what is on screen, so a change halfway through does not jump: a
    // border going from 1.5 to 2 stands at 1.75 at 0.5 and goes on from there. m_from has to be
    // worked out before m_to and the animation value are overwritten.
    m_from = {mix(m_from.fill, m_to.fill, t), mix(m_from.border, m_to.border, t),
              lerp(m_from.borderWidth, m_to.borderWidth, t)};
    m_to = look();
    m_change->jumpTo(0);
    m_change->animateTo(1, motion::stateMs, standardEasing());
}

void HrField::changed()
{
    // The editor's weight shows whether it was last styled as empty or as filled, so restyling
    // happens only when the text crosses between the two, not at each key. Both weights must match
    // those in restyle.
    if (editor()->font().weight() != (text().isEmpty() ? QFont::Normal : QFont::DemiBold))
        restyle();
    if (m_onChanged)
        m_onChanged(text());
}

bool HrField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editor() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        refreshLook();
    // The hint's room depends on the editor's own width, which also changes when the prefix is
    // shown or hidden, so the editor's resize is watched and not the field's.
    if (watched == editor() && event->type() == QEvent::Resize)
        placeHint();
    return QWidget::eventFilter(watched, event);
}

void HrField::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // restyle picks the text colour by isEnabled(), so it has to run again when that changes.
    if (event->type() == QEvent::EnabledChange)
        restyle();
}

} // namespace vuv::staff

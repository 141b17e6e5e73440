/*
 * Builds and paints the smaller widgets of the report form: banners, a labelled field, the list of
 * problems, the tile that adds a task and the card picture shown during a drag. Those that paint
 * themselves look their colours up in the theme at each paint, so nothing here has to store them.
 * The form pushes content in through setters, which replace texts and, where needed, ask for a new
 * layout or repaint. SlideIn wraps another widget and derives both its own height and the child's
 * offset from one animated value, so the two have to change together.
 */
#include "features/employee/report_editor/EditorParts.h"

#include "features/employee/report_editor/EditorFields.h"
#include "features/employee/widgets/DashedBorder.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Motion.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vuv::employee {

namespace {
constexpr char32_t kUndoGlyph = 0xE166;
constexpr char32_t kErrorGlyph = 0xE000;
} // namespace

// --- SentBackBanner

SentBackBanner::SentBackBanner(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(10);
    m_icon = new VuvIcon(kUndoGlyph, 22);
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    m_title = new VuvLabel({}, vuvText(13.5, {.weight = 800}));
    m_quote = new VuvLabel({}, vuvText(13, {.line = 19}));
    m_footer = new VuvLabel(QStringLiteral("Make the changes and resubmit. Your streak is safe."), vuvText(12));
    for (VuvLabel *l : {m_title, m_quote, m_footer}) {
        l->setWordWrap(true);
        column->addWidget(l);
    }
    row->addWidget(m_icon, 0, Qt::AlignTop);
    row->addLayout(column, 1);
    followTheme(this);
}

// A missing name and an empty one are treated alike: both give "Sent back by HR".
QString SentBackBanner::titleFor(const DprReport &report)
{
    const QString by = report.statusBy && !report.statusBy->isEmpty() ? *report.statusBy : QStringLiteral("HR");
    return QStringLiteral("Sent back by ") + by;
}

QString SentBackBanner::quoteFor(const DprReport &report)
{
    // Walks from the end of the list, so the comment nearest the end that the employee did not
    // write wins. With comments HR, HR, employee, the second one is quoted.
    for (auto it = report.comments.crbegin(); it != report.comments.crend(); ++it)
        if (!it->byEmployee())
            return QStringLiteral("“") + it->body + QStringLiteral("”");
    return {};
}

void SentBackBanner::setReport(const DprReport &report)
{
    m_title->setText(titleFor(report));
    m_quote->setText(quoteFor(report));
    // A hidden label takes neither height nor spacing in the column, so without a quote the footer
    // moves up right under the title.
    m_quote->setVisible(!m_quote->text().isEmpty());
}

QString SentBackBanner::titleText() const
{
    return m_title->text();
}

QString SentBackBanner::quoteText() const
{
    return m_quote->text();
}

void SentBackBanner::paintEvent(QPaintEvent *)
{
    // The texts and the icon are separate child widgets, so the status colour is handed to them
    // here along with the fill; a theme change then reaches both with the same repaint.
    const StateColors &delayed = theme().vuv().status(TaskStatus::delayed);
    for (VuvLabel *l : {m_title, m_quote, m_footer})
        l->setTextStyle(l->textStyle().withColor(delayed.fg));
    m_icon->setColor(delayed.fg);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(delayed.fill);
    p.drawRoundedRect(rect(), 14, 14);
}

// --- ListeningChip

ListeningChip::ListeningChip(QWidget *parent) : QWidget(parent)
{
    setAccessibleName({});
    followTheme(this);
}

void ListeningChip::setPet(const QString &pet)
{
    m_text = pet + QStringLiteral(" is listening");
    updateGeometry();
    update();
}

QSize ListeningChip::sizeHint() const
{
    // The sum follows paintEvent() from left to right: 6 before the disc, 18 for the disc, 4
    // between disc and text, the text, 12 at the right end. A text 80.3 wide gives 120.3, rounded
    // up to 121 so that the text is not cut. Change these numbers in both methods.
    const QSizeF text = TextBlock::measure(m_text, vuvText(12, {.weight = 700}), 1000, false);
    return {int(std::ceil(6 + 18 + 4 + text.width() + 12)), 30};
}

void ListeningChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const StateColors &done = theme().vuv().status(TaskStatus::completed);
    // The pill stays 30 high and is centred when the layout gives the widget more: at a height of
    // 52 it starts at y = 11.
    const QRectF pill(0, (height() - 30) / 2.0, width(), 30);
    p.setPen(Qt::NoPen);
    p.setBrush(done.fill);
    p.drawRoundedRect(pill, 15, 15);
    const QRectF disc(pill.left() + 6, pill.center().y() - 9, 18, 18);
    p.setBrush(theme().isDark() ? QColor(0xFF3CC27E) : QColor(0xFF22A060));
    p.drawEllipse(disc);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(disc.center().x() - 3, disc.center().y() - 3, 6, 6));
    TextBlock::paint(p, QRectF(disc.right() + 4, pill.top(), pill.right() - disc.right() - 4, 30), m_text,
                     vuvText(12, {.weight = 700}), done.fg, false, Qt::AlignLeft | Qt::AlignVCenter);
}

// --- Labelled

Labelled::Labelled(const QString &label, QWidget *child, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_label = new VuvLabel(label, vuvText(13, {.weight = 600}));
    m_label->setColorRole(&ColorRoles::onSurfaceVariant);
    column->addWidget(m_label);
    column->addWidget(child);
    // The label names the field it stands over.
    QWidget *field = child;
    // The accessible name has to sit on the widget that takes the focus, not on the box drawn
    // around it. A FieldBox passed directly gives its editor, a container gives the editor of the
    // first FieldBox found inside it, and anything else is named itself.
    if (auto *box = qobject_cast<FieldBox *>(child))
        field = box->editor();
    else if (auto *inner = child->findChild<FieldBox *>())
        field = inner->editor();
    // A name the caller gave the field before wrapping it is more specific than the label and is
    // kept.
    if (field->accessibleName().isEmpty())
        field->setAccessibleName(label);
}

void Labelled::setError(bool error)
{
    m_label->setColorRole(error ? &ColorRoles::error : &ColorRoles::onSurfaceVariant);
}

// --- ProblemsBox

ProblemsBox::ProblemsBox(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(10);
    auto *icon = new VuvIcon(kErrorGlyph, 20);
    icon->setColorRole(&ColorRoles::onErrorContainer);
    m_column = new QWidget;
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(m_column, 1);
    setAccessibleName({});
    followTheme(this);
}

void ProblemsBox::setLines(const QStringList &lines)
{
    // A submit that finds the same problems again leaves the labels and the accessible name
    // untouched.
    if (lines == m_lines)
        return;
    m_lines = lines;
    // Deleted at once rather than with deleteLater(), so the old labels have left the layout
    // before the new ones are added to it. The labels are direct children because they are created
    // with m_column as parent.
    qDeleteAll(m_column->findChildren<VuvLabel *>(Qt::FindDirectChildrenOnly));
    for (const QString &line : lines) {
        auto *label = new VuvLabel(line, vuvText(13.5, {.weight = 700}), m_column);
        label->setColorRole(&ColorRoles::onErrorContainer);
        label->setWordWrap(true);
        m_column->layout()->addWidget(label);
    }
    // Qt 6.4 has no announcement call: a live status element whose name
    // changes is what screen readers pick up.
    setAccessibleName(lines.join(QLatin1Char('\n')));
    // isVisible() is also false while a parent is hidden, so for this event the box has to be on
    // screen before its lines are set. An emptied list sends none from here.
    if (!lines.isEmpty() && isVisible()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void ProblemsBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(theme().colors().errorContainer);
    p.drawRoundedRect(rect(), 14, 14);
}

// --- AddTaskTile

AddTaskTile::AddTaskTile(QWidget *parent) : Pressable(parent)
{
    setFixedHeight(52);
    setCursor(Qt::PointingHandCursor);
    setText(QStringLiteral("Add task"));
    setAccessibleName(text());
}

// Changes only the words and the look; whether the tile is enabled is not touched here. The
// accessible name is a separate copy of the text and has to be renewed with it.
void AddTaskTile::setLimit(int maxTasks, bool atLimit)
{
    m_atLimit = atLimit;
    setText(atLimit ? QStringLiteral("%1 tasks is the limit").arg(maxTasks) : QStringLiteral("Add task"));
    setAccessibleName(text());
    update();
}

void AddTaskTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto &c = theme().colors();
    if (m_atLimit)
        p.setOpacity(0.5);
    // Half the 1.5 px pen lies outside the path it follows, so an inset of 0.75 keeps the whole
    // outline within the widget.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    if (isHovered() && isEnabled()) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(c.primary, 0.06));
        p.drawRoundedRect(box, 16, 16);
    }
    QPainterPath outline;
    outline.addRoundedRect(box, 16, 16);
    p.setPen(QPen(c.outline, 1.5));
    p.setBrush(Qt::NoBrush);
    for (const QPolygonF &piece : dashPieces(outline))
        p.drawPolyline(piece);
    const TextStyle style = vuvText(14.5, {.weight = 700});
    const qreal textWidth = TextBlock::measure(text(), style, width(), false).width();
    // Icon, a gap of 6 and text are centred as one group. In a tile 400 wide with a text of 74 the
    // total is 100, so the icon starts at 150 and the text at 176.
    const qreal total = 20 + 6 + textWidth;
    const qreal left = (width() - total) / 2;
    VuvIcon::paint(p, QRectF(left, (height() - 20) / 2.0, 20, 20), 0xE145, 20, c.primary);
    TextBlock::paint(p, QRectF(left + 26, 0, textWidth + 2, height()), text(), style, c.primary, false,
                     Qt::AlignLeft | Qt::AlignVCenter);
    // The focus ring returns to full opacity so that it stays clear on a tile dimmed at the limit.
    // Its radius grows by the same 1 px as its box, which keeps the corners parallel.
    if (isFocusShown()) {
        p.setOpacity(1);
        p.setPen(QPen(theme().vuv().focusRing(), 2));
        p.drawRoundedRect(box.adjusted(-1, -1, 1, 1), 17, 17);
    }
}

// --- SlideIn

SlideIn::SlideIn(QWidget *child, QWidget *parent)
    : QWidget(parent), m_child(child), m_in(new AnimatedValue(this, 0, AnimatedValue::ReducedMotion::jump))
{
    child->setParent(this);
    // The child is in no layout, so each step has to do both: tell the parent's layout that the
    // wanted height changed, and move the child to the matching offset.
    connect(m_in, &AnimatedValue::valueChanged, this, [this] {
        updateGeometry();
        place();
    });
    // An explicit hide keeps the widget hidden when its parent is shown; only setShown(true)
    // brings it in.
    QWidget::setVisible(false);
}

void SlideIn::setShown(bool shown)
{
    if (!shown) {
        m_in->jumpTo(0);
        hide();
        return;
    }
    // Already in or on its way in: a repeated call must not restart the slide.
    if (m_in->target() == 1)
        return;
    // The value is still 0 here, so the widget appears without height and the rows below move only
    // as the animation runs.
    show();
    m_in->animateTo(1, kSlideMs, standardEasing());
}

qreal SlideIn::progress() const
{
    // isVisibleTo() ignores whether the form itself is on screen, so a banner shown inside a form
    // not yet opened reports its value too.
    return isVisibleTo(parentWidget()) ? m_in->value() : 0;
}

int SlideIn::childHeight(int width) const
{
    return m_child->hasHeightForWidth() ? m_child->heightForWidth(width) : m_child->sizeHint().height();
}

QSize SlideIn::sizeHint() const
{
    const QSize full = m_child->sizeHint();
    return {full.width(), qRound(full.height() * m_in->value())};
}

// Lets a layout shrink the widget to nothing; the child's own minimum would make the slide start
// with a jump.
QSize SlideIn::minimumSizeHint() const
{
    return {0, 0};
}

int SlideIn::heightForWidth(int width) const
{
    return qRound(childHeight(width) * m_in->value());
}

void SlideIn::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void SlideIn::place()
{
    const int full = childHeight(width());
    // The child keeps its full height and is shifted up by the part not yet shown; the widget's
    // edges clip the rest. For a child 80 high at 0.25, heightForWidth() gives 20 and y is -60, so
    // its lowest 20 px show.
    m_child->setGeometry(0, -qRound(full * (1 - m_in->value())), width(), full);
}

// --- FloatingCard

FloatingCard::FloatingCard(const QPixmap &picture, QWidget *parent) : QWidget(parent), m_picture(picture)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    // The pixmap's size is in device pixels, the widget's in logical ones. A picture of 600 x 200
    // at ratio 2 is a card of 300 x 100, and with 28 of room on each side the widget is 356 x 156.
    const QSize card = (QSizeF(picture.size()) / picture.devicePixelRatio()).toSize();
    setFixedSize(card.grownBy(QMargins(kRoom, kRoom, kRoom, kRoom)));
    followTheme(this);
}

void FloatingCard::placeCardAt(QPoint topLeft)
{
    // The widget starts kRoom before the card: a card wanted at (40, 60) puts the widget at (12,
    // 32). cardGeometry() reverses this.
    move(topLeft - QPoint(kRoom, kRoom));
}

QRect FloatingCard::cardGeometry() const
{
    return geometry().marginsRemoved(QMargins(kRoom, kRoom, kRoom, kRoom));
}

void FloatingCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF card = QRectF(rect()).marginsRemoved(QMarginsF(kRoom, kRoom, kRoom, kRoom));
    // The shadow goes first so that the picture covers its inner part. What reaches further than
    // kRoom is cut off at the widget's edge.
    paintBoxShadows(p, card, Corners(18.75), theme().vuv().tokens.shadow(3));
    p.drawPixmap(card.topLeft(), m_picture);
}

} // namespace vuv::employee

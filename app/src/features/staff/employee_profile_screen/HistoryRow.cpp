#include "features/staff/employee_profile_screen/HistoryRow.h"

#include "theme/Theme.h"
#include "theme/VuvColors.h"
#include "ui/VuvLabel.h"

#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QWidgetItem>

#include <algorithm>
#include <array>

namespace vuv::staff {

namespace {

constexpr int kGap = 14;          // between the tag, the texts and the figure
constexpr int kLineGap = 2;       // between the title, the subtitle and a figure under them
constexpr int kTagColumn = 56;    // the tag column at least
constexpr int kTagWidth = 44;     // a tag at least
constexpr int kTagHeight = 26;    // a tag at least
constexpr int kFigureWidth = 110; // the figure column at least

// Places a history row's four labels. The sizes come from the labels as they
// are measured now, so a larger text grows the tag and figure columns, and
// the height asked of the row at a width is the height it takes there: the
// figure moves under the subtitle when the titles and subtitles would not
// stand on one line beside it, and the title wraps at the room it gets.
class HistoryRowLayout : public QLayout
{
public:
    HistoryRowLayout(QWidget *row, std::shared_ptr<HistoryColumns> columns, VuvLabel *tag, VuvLabel *title,
                     VuvLabel *subtitle, VuvLabel *figure)
        : QLayout(row), m_columns(std::move(columns)), m_labels{tag, title, subtitle, figure}
    {
        for (VuvLabel *label : m_labels) {
            addChildWidget(label);
            m_items.append(new QWidgetItem(label));
        }
    }
    ~HistoryRowLayout() override { qDeleteAll(m_items); }

    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override
    {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return placed(width).height; }
    QSize sizeHint() const override
    {
        const QMargins m = contentsMargins();
        const Columns c = columns();
        const int width = m.left() + c.tag + kGap + c.texts + kGap + c.figure + m.right();
        return {width, heightForWidth(width)};
    }
    QSize minimumSize() const override
    {
        const QMargins m = contentsMargins();
        const int width = m.left() + columns().tag + kGap + 80 + m.right();
        return {width, heightForWidth(width)};
    }
    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        const Placement p = placed(rect.width());
        const std::array<QRect, 4> boxes{p.tag, p.title, p.subtitle, p.figure};
        for (std::size_t i = 0; i < boxes.size(); ++i)
            m_labels[i]->setGeometry(boxes[i].translated(rect.topLeft()));
        const Qt::Alignment figure = (p.beside ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        m_labels[3]->setAlignment(figure);
    }

private:
    struct Columns
    {
        int tag = kTagColumn;
        int texts = 0; // the widest title or subtitle on one line
        int figure = kFigureWidth;
    };
    struct Placement
    {
        QRect tag, title, subtitle, figure;
        bool beside = true;
        int height = 0;
    };

    static int tagWidth(const VuvLabel *tag)
    {
        const QMargins m = tag->contentsMargins();
        return std::max(kTagWidth, tag->sizeHint().width() + m.left() + m.right());
    }

    Columns columns() const
    {
        Columns c;
        for (const VuvLabel *tag : std::as_const(m_columns->tags))
            if (tag)
                c.tag = std::max(c.tag, tagWidth(tag));
        for (const VuvLabel *text : std::as_const(m_columns->texts))
            if (text)
                c.texts = std::max(c.texts, text->sizeHint().width());
        for (const VuvLabel *figure : std::as_const(m_columns->figures))
            if (figure)
                c.figure = std::max(c.figure, figure->sizeHint().width());
        return c;
    }

    Placement placed(int width) const
    {
        const auto [tag, title, subtitle, figure] = m_labels;
        const QMargins m = contentsMargins();
        const Columns c = columns();
        const int inner = width - m.left() - m.right();
        const int x = m.left() + c.tag + kGap;
        Placement p;
        int room = inner - c.tag - kGap - kGap - c.figure;
        p.beside = room >= c.texts;
        if (!p.beside)
            room = inner - c.tag - kGap;
        room = std::max(room, 1);
        const bool hasFigure = !figure->text().isEmpty();
        const int titleHeight = title->heightForWidth(room);
        const int subtitleHeight = subtitle->sizeHint().height();
        const int figureHeight = hasFigure ? figure->sizeHint().height() : 0;
        int texts = titleHeight + kLineGap + subtitleHeight;
        if (!p.beside && hasFigure)
            texts += kLineGap + figureHeight;
        const QSize tagSize(tagWidth(tag), std::max(kTagHeight, tag->sizeHint().height()));
        const int content = std::max({tagSize.height(), texts, p.beside ? figureHeight : 0});
        p.height = m.top() + content + m.bottom();
        p.tag = QRect(QPoint(m.left(), m.top() + (content - tagSize.height()) / 2), tagSize);
        int y = m.top() + (content - texts) / 2;
        p.title = QRect(x, y, room, titleHeight);
        y += titleHeight + kLineGap;
        p.subtitle = QRect(x, y, room, subtitleHeight);
        y += subtitleHeight + kLineGap;
        if (p.beside)
            p.figure = QRect(width - m.right() - c.figure, m.top(), c.figure, content);
        else
            p.figure = QRect(x, y, room, figureHeight);
        return p;
    }

    std::shared_ptr<HistoryColumns> m_columns;
    std::array<VuvLabel *, 4> m_labels;
    QList<QLayoutItem *> m_items;
};

} // namespace

HistoryRow::HistoryRow(const HistoryEntry &entry, bool first, std::shared_ptr<HistoryColumns> columns)
    : m_first(first), m_onTap(entry.onTap), m_tagFill(entry.tagFill)
{
    setObjectName(QStringLiteral("historyRow"));
    auto *tag = new VuvLabel(entry.tag, vuvText(12, {.weight = 800, .color = entry.tagText}));
    tag->setObjectName(QStringLiteral("tag"));
    tag->setAlignment(Qt::AlignCenter);
    tag->setContentsMargins(6, 0, 6, 0);
    tag->setAutoFillBackground(false);
    m_tag = tag;
    auto *title = new VuvLabel(entry.title, vuvText(14, {.weight = 700}));
    title->setObjectName(QStringLiteral("title"));
    // A narrow window leaves the title little room: it wraps rather than
    // losing the month or the task count.
    title->setWordWrap(true);
    auto *subtitle = new VuvLabel(entry.subtitle, vuvText(13));
    subtitle->setObjectName(QStringLiteral("subtitle"));
    // The subtitle stays on one line and is cut with an ellipsis.
    subtitle->setProperty("vuvElides", true);
    subtitle->setColorRole(&ColorRoles::onSurfaceVariant);
    auto *right = new VuvLabel(entry.right, vuvText(14, {.weight = 800, .tabularFigures = true}));
    right->setObjectName(QStringLiteral("right"));
    columns->tags.append(tag);
    columns->texts.append(title);
    columns->texts.append(subtitle);
    columns->figures.append(right);
    auto *layout = new HistoryRowLayout(this, std::move(columns), tag, title, subtitle, right);
    layout->setContentsMargins(18, 12, 18, 12);
    if (m_onTap) {
        setCursor(Qt::PointingHandCursor);
        // Reachable by Tab and opened with Enter or Space as well.
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(entry.title + QStringLiteral(", ") + entry.subtitle);
    }
}

void HistoryRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!m_first)
        p.fillRect(QRectF(0, 0, width(), 1), VuvThemeX::colors().outlineVariant);
    p.setPen(Qt::NoPen);
    p.setBrush(m_tagFill);
    p.drawRoundedRect(QRectF(m_tag->geometry()), 8, 8);
    if (hasFocus()) {
        p.setPen(QPen(VuvThemeX::vuv().focusRing(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 10, 10);
    }
}

void HistoryRow::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (m_onTap && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        auto tap = m_onTap;
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HistoryRow::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
}

void HistoryRow::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void HistoryRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_onTap && rect().contains(event->position().toPoint()) && event->button() == Qt::LeftButton) {
        auto tap = m_onTap;
        tap();
    }
}

} // namespace vuv::staff

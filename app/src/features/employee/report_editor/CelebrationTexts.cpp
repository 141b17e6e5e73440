#include "features/employee/report_editor/CelebrationTexts.h"

#include "features/employee/report_editor/CelebrationView.h"
#include "features/employee/widgets/EmployeeText.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/Outset.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace vuv::employee {

namespace {

constexpr char32_t kFiledQueuedGlyph = 0xEA0A;
constexpr char32_t kFiledGlyph = 0xF0BE;
constexpr char32_t kFlameGlyph = 0xEF55;

QEasingCurve springCurve()
{
    return cubicEasing(0.3, 1.6, 0.5, 1.0);
}
QEasingCurve emphasizedAccelerate()
{
    return cubicEasing(0.3, 0.0, 0.8, 0.15);
}

// The filed line in a small pill over the title. At a larger desktop text
// the line may not fit the window's width: it goes on over a second line and
// the pill grows with it rather than cutting the time.
class FiledPill : public QWidget
{
public:
    FiledPill(bool queued, const QString &line) : m_queued(queued), m_line(line)
    {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    // It takes the width of the column and stands centred in it: a layout
    // that centres a widget sizes it by its hint, not by the lines it takes
    // at the width it is given.
    QSize sizeHint() const override
    {
        const int width = oneLineWidth();
        return {width, heightForWidth(width)};
    }
    QSize minimumSizeHint() const override { return {0, kHeight}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const qreal room = std::min(width, oneLineWidth()) - kLead - kTrail;
        const qreal text = TextBlock::measure(m_line, style(), std::max(1.0, room), true).height();
        return std::max(kHeight, int(std::ceil(text)) + 2 * kPad);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const StateColors &done = theme().vuv().status(TaskStatus::completed);
        const int w = std::min(width(), oneLineWidth());
        const QRectF pill((width() - w) / 2, 0, w, height());
        p.setPen(Qt::NoPen);
        p.setBrush(theme().isDark() ? done.fill : QColor(Qt::white));
        p.drawRoundedRect(pill, kHeight / 2.0, kHeight / 2.0);
        VuvIcon::paint(p, QRectF(pill.left() + 12, (height() - 17) / 2.0, 17, 17),
                       m_queued ? kFiledQueuedGlyph : kFiledGlyph, 17, done.fg, true);
        TextBlock::paint(p, QRectF(pill.left() + kLead, 0, w - kLead - kTrail, height()), m_line, style(), done.fg,
                         true, Qt::AlignLeft | Qt::AlignVCenter);
    }

private:
    static constexpr int kHeight = 28;
    static constexpr int kPad = 5;     // above and below a wrapped line
    static constexpr qreal kLead = 34; // 12, the glyph's 17 and 5
    static constexpr qreal kTrail = 12;
    static TextStyle style() { return vuvText(12.5, {.weight = 700}); }
    int oneLineWidth() const
    {
        return int(std::ceil(kLead + TextBlock::measure(m_line, style(), 1e6, false).width() + kTrail)) + 2;
    }
    bool m_queued;
    QString m_line;
};

// The streak after filing, its number rolling over from the old one. Its
// parts are measured: a streak of three figures, or a larger desktop text,
// widens (and heightens) the pill instead of cutting a word.
class StreakPill : public QWidget
{
public:
    StreakPill(const CelebrationView *view, int before, int after) : m_view(view), m_before(before), m_after(after)
    {
        setAccessibleName(QStringLiteral("%1 day streak, plus one word").arg(after));
        setObjectName(QStringLiteral("streakPill"));
        followTheme(this);
        fitHeight();
        connect(&theme(), &Theme::changed, this, [this] {
            updateShadow();
            fitHeight();
        });
    }
    QSize sizeHint() const override { return {std::max(kDesignWidth, oneRowWidth()), height()}; }
    QSize minimumSizeHint() const override
    {
        const qreal words = std::max(textWidth(kLabel, labelStyle()), textWidth(kWord, wordStyle()));
        return {int(std::ceil(kLead + numberWidth() + 6 + words + 16)), height()};
    }

    // The light theme's soft violet shadow under the pill; none in the dark.
    static ShadowLevel lightShadow()
    {
        return ShadowLevel{BoxShadow{withAlpha(QColor(0xFF2A1F7A), 0.3), QPointF(0, 12), 24, -12}};
    }

protected:
    bool event(QEvent *event) override
    {
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::ParentChange)
            updateShadow();
        return handled;
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        fitHeight();
    }

    void updateShadow()
    {
        // The shadow falls outside the pill: a sibling underneath paints it.
        if (!parentWidget())
            return;
        if (!m_shadow)
            m_shadow = new Outset(this);
        m_shadow->setShadows(theme().isDark() ? QList<Outset::Layer>{} : QList<Outset::Layer>{{lightShadow(), 1}},
                             Corners(22));
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto &c = theme().colors();
        const bool dark = theme().isDark();
        const qreal middle = height() / 2.0;
        p.setPen(Qt::NoPen);
        p.setBrush(dark ? c.surfaceContainerHigh : QColor(Qt::white));
        p.drawRoundedRect(rect(), 22, 22);
        qreal x = 16;
        VuvIcon::paint(p, QRectF(x, middle - 10, 20, 20), kFlameGlyph, 20,
                       dark ? theme().vuv().accent() : QColor(0xFFE9821A), true);
        x = kLead;
        const TextStyle number = numberStyle();
        const qreal boxHeight = numberHeight();
        const QRectF box(x, middle - boxHeight / 2, numberWidth(), boxHeight);
        p.save();
        p.setClipRect(box);
        const qreal ms = m_view->ms();
        if (m_after != m_before) {
            const qreal a = CelebrationView::window(ms, 1700, 300, emphasizedAccelerate());
            const qreal b = CelebrationView::window(ms, 1800, 400, springCurve());
            if (!m_view->isReduced() && a < 1) {
                p.setOpacity(1 - a);
                TextBlock::paint(p, box.translated(0, -1.1 * box.height() * a), QString::number(m_before), number,
                                 c.onSurface, false, Qt::AlignCenter);
            }
            const qreal in = m_view->isReduced() ? 1 : b;
            p.setOpacity(std::clamp(in, 0.0, 1.0));
            TextBlock::paint(p, box.translated(0, 1.1 * box.height() * (1 - in)), QString::number(m_after), number,
                             c.onSurface, false, Qt::AlignCenter);
        } else {
            TextBlock::paint(p, box, QString::number(m_after), number, c.onSurface, false, Qt::AlignCenter);
        }
        p.restore();
        x += box.width() + 6;
        const qreal w = textWidth(kLabel, labelStyle());
        if (stacked()) {
            // Too narrow for one row: "+1 word" under "day streak".
            const qreal label = labelStyle().lineHeight();
            const qreal top = middle - (label + wordStyle().lineHeight()) / 2;
            TextBlock::paint(p, QRectF(x, top, width() - x - 12, label), kLabel, labelStyle(), c.onSurface, false,
                             Qt::AlignLeft | Qt::AlignVCenter);
            TextBlock::paint(p, QRectF(x, top + label, width() - x - 12, wordStyle().lineHeight()), kWord, wordStyle(),
                             c.onSurfaceVariant, false, Qt::AlignLeft | Qt::AlignVCenter);
            return;
        }
        TextBlock::paint(p, QRectF(x, 0, w + 2, height()), kLabel, labelStyle(), c.onSurface, false,
                         Qt::AlignLeft | Qt::AlignVCenter);
        x += w + 8;
        p.fillRect(QRectF(x, middle - 9, 1, 18), c.outlineVariant);
        x += 9;
        TextBlock::paint(p, QRectF(x, 0, width() - x - 12, height()), kWord, wordStyle(), c.onSurfaceVariant, false,
                         Qt::AlignLeft | Qt::AlignVCenter);
    }

private:
    static constexpr int kDesignWidth = 255; // at the desktop's normal text, for a streak of two figures
    static constexpr qreal kLead = 44;       // 16, the flame's 20 and 8
    static inline const QString kLabel = QStringLiteral("day streak");
    static inline const QString kWord = QStringLiteral("+1 word");
    static TextStyle numberStyle() { return vuvText(18, {.weight = 800, .tabularFigures = true}); }
    static TextStyle labelStyle() { return vuvText(14, {.weight = 700}); }
    static TextStyle wordStyle() { return vuvText(13, {.weight = 600}); }
    static qreal textWidth(const QString &text, const TextStyle &style)
    {
        return TextBlock::measure(text, style, 1e6, false).width();
    }
    // The number's box: both numbers side by side in it never, one after the
    // other; wide enough for the longer, with a little air.
    qreal numberWidth() const
    {
        const QString longer = QString::number(std::max(m_before, m_after));
        return std::max(30.0, std::ceil(textWidth(longer, numberStyle())) + 4);
    }
    static qreal numberHeight() { return std::max(24.0, std::ceil(numberStyle().lineHeight())); }
    int oneRowWidth() const
    {
        return int(std::ceil(kLead + numberWidth() + 6 + textWidth(kLabel, labelStyle()) + 8 + 1 + 8 +
                             textWidth(kWord, wordStyle()) + 16));
    }
    // Laid out before its first layout at its hint; later as wide as it is.
    bool stacked() const { return testAttribute(Qt::WA_Resized) && width() < oneRowWidth(); }
    void fitHeight()
    {
        const qreal words = stacked() ? labelStyle().lineHeight() + wordStyle().lineHeight()
                                      : std::max(labelStyle().lineHeight(), wordStyle().lineHeight());
        const int height = std::max(44, int(std::ceil(std::max(numberHeight(), words))) + 2 * 10);
        if (height != this->height() || minimumHeight() != height) {
            setFixedHeight(height);
            updateGeometry();
        }
    }

    const CelebrationView *m_view;
    int m_before;
    int m_after;
    QPointer<Outset> m_shadow;
};
} // namespace

QWidget *filedPill(bool queued, const QString &line)
{
    return new FiledPill(queued, line);
}

QWidget *streakPill(const CelebrationView *view, int before, int after)
{
    return new StreakPill(view, before, after);
}

} // namespace vuv::employee

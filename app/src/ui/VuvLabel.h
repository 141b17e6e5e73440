#pragma once

#include "theme/ColorRoles.h"
#include "theme/Typography.h"

#include <QWidget>

#include <array>

namespace vuv {

// Plain text in one TextStyle, drawn by us: never rich text, line height from
// the style, either on one line with an ellipsis or wrapped. The colour is the
// style's own, else a role of the colour scheme in effect (onSurface unless
// set), read at paint time so it follows the theme.
class VuvLabel : public QWidget
{
    Q_OBJECT
public:
    explicit VuvLabel(const QString &text = {}, const TextStyle &style = vuvText(14), QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    const TextStyle &textStyle() const { return m_style; }
    void setTextStyle(const TextStyle &style);
    void setColorRole(QColor ColorRoles::*role);
    void setOpacity(qreal opacity);
    void setWordWrap(bool wrap);
    void setAlignment(Qt::Alignment alignment);
    void setMaximumTextWidth(int width);
    // A wrapped text shows at most this many lines, the last cut with an
    // ellipsis; 0 shows them all.
    void setMaximumLines(int lines);
    // A line wider than the label is set in a smaller face, down to
    // `smallest` of its own (an identifier read whole rather than cut),
    // before it is cut; its room in the layout stays the full face's. 1 (the
    // default) cuts it at once. Wrapped labels wrap instead.
    void setShrinkToFit(qreal smallest);

    QColor effectiveColor() const;
    // The text as it is drawn at the current width (with the ellipsis, if cut).
    QString shownText() const;
    // The style it is drawn in at the current width: its own, or a smaller
    // face where it shrinks to fit.
    TextStyle shownTextStyle() const { return shownStyle(width()); }
    // The lines it is drawn in at the current width.
    QStringList shownLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_wrap; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Laying the text out is most of a layout pass, and layouts ask for the
    // same sizes again and again: the last few answers are kept per width.
    struct Measured
    {
        qreal textScale = 0; // never a real scale: an empty slot
        int width = 0;
        QSizeF size;
    };
    QSizeF measured(int width) const;
    QString textAt(qreal width) const;
    TextStyle shownStyle(qreal width) const;
    void forgetMeasures();

    QString m_text;
    TextStyle m_style;
    QColor ColorRoles::*m_role = &ColorRoles::onSurface;
    qreal m_opacity = 1.0;
    bool m_wrap = false;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int m_maxTextWidth = QWIDGETSIZE_MAX;
    int m_maxLines = 0;
    qreal m_smallest = 1;
    mutable std::array<Measured, 4> m_measured{};
    mutable std::size_t m_nextMeasured = 0;
};

// Shared text drawing: lays `text` out in `style` within `width`, wrapped or
// on one line cut with an ellipsis, with the style's line height.
struct TextBlock
{
    static QSizeF measure(const QString &text, const TextStyle &style, qreal width, bool wrap);
    static void paint(QPainter &p, const QRectF &rect, const QString &text, const TextStyle &style, const QColor &color,
                      bool wrap, Qt::Alignment alignment);
    static QString elided(const QString &text, const TextStyle &style, qreal width);
    // The lines `text` is laid out in, without their trailing blanks.
    static QStringList lines(const QString &text, const TextStyle &style, qreal width, bool wrap);
    // `text` wrapped within `width` and cut after `maxLines` lines, the last
    // ending in an ellipsis; unchanged when it takes no more lines.
    static QString clamped(const QString &text, const TextStyle &style, qreal width, int maxLines);
};

} // namespace vuv

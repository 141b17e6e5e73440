#pragma once

#include <QPainter>
#include <QString>
#include <QWidget>

#include <functional>

namespace vuv {

class AnimatedValue;

// The design system's pop-up list of choices (the staff selects, the import
// wizard's column roles, a row's ⋮ menu). popup() shows it as a pop-up window
// under its anchor, inside the anchor's window (above the anchor when the
// window has no room below, ending at its right edge when there is none to
// the right), at least `minimumWidth` wide and at most 420 high, scrolling
// beyond. Arrow keys move, Enter chooses, Escape
// or a click outside dismisses; a dismissed menu reports nothing.
//
// It never runs an event loop of its own: the choice arrives through the
// callback. The menu deletes itself once it closes.
class PopupMenu : public QWidget
{
    Q_OBJECT
public:
    struct Entry
    {
        QString label;
        bool current = false; // drawn bold
        // An icon ahead of the label (0: none), in the label's colour.
        char32_t icon = 0;
        // Or something of the caller's own ahead of the label, painted into
        // a box `leadWidth` wide and as high as the row.
        std::function<void(QPainter &, const QRectF &)> lead{};
        qreal leadWidth = 0;
    };

    static constexpr int rowHeight = 48;
    static constexpr int maxHeight = 420;
    static constexpr int verticalPadding = 8;

    explicit PopupMenu(QList<Entry> entries, QWidget *parent = nullptr);

    void setMono(bool mono);
    void setMinimumMenuWidth(int width) { m_minWidth = width; }
    // Runs with the index of the chosen entry; not at all when dismissed.
    void setOnChosen(std::function<void(int)> onChosen) { m_onChosen = std::move(onChosen); }

    // Opens as a pop-up window below `anchor` (or above it without room).
    void popup(QWidget *anchor);
    // Where popup() would put the menu for an anchor occupying `anchorGlobal`
    // on a screen whose usable area is `screen`, in a window occupying
    // `window` (none: the screen's): it stays inside the window.
    static QRect placement(const QRect &anchorGlobal, const QSize &menu, const QRect &screen, const QRect &window = {});

    int count() const { return int(m_entries.size()); }
    const QList<Entry> &entries() const { return m_entries; }
    int highlighted() const { return m_highlight; }
    void setHighlighted(int index);
    int scrollOffset() const { return m_scroll; }
    QRect entryRect(int index) const; // in widget coordinates, scroll applied
    QSize sizeHint() const override;

signals:
    void dismissed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void cutCorners();
    void choose(int index);
    void ensureVisible(int index);
    int indexAt(const QPoint &pos) const;
    int contentHeight() const;
    void scrollTo(int offset);

    QList<Entry> m_entries;
    bool m_mono = false;
    // Drawn opaque with its corners masked off: no compositor shows through.
    bool m_opaque = false;
    int m_minWidth = 180;
    int m_highlight = -1;
    int m_scroll = 0;
    bool m_done = false;
    std::function<void(int)> m_onChosen;
    AnimatedValue *m_entry;
};

} // namespace vuv

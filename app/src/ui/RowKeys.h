#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QScrollArea;
class QWidget;

namespace vuv {

class Pressable;

// A column of rows as the keyboard travels it: one Tab stop, the current row
// (the one focused last, else the first shown), and Up, Down, Home, End, Page
// Up and Page Down moving the focus from row to row in the order the rows
// stand on the screen (scrolled into view). Return and Space stay the row's
// own. Rows join with adopt() as they are made and leave when they go.
class RowKeys : public QObject
{
    Q_OBJECT
public:
    explicit RowKeys(QObject *parent);

    void adopt(Pressable *row);
    // The rows shown, top to bottom.
    QList<Pressable *> rows() const;
    // Told whenever a row takes the focus (by key, Tab or click).
    void setOnCurrent(std::function<void(Pressable *)> onCurrent) { m_onCurrent = std::move(onCurrent); }
    // Makes `row` the list's Tab stop without focusing it.
    void setCurrent(Pressable *row);
    Pressable *current() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void settleTabStop();

    // Held as widgets: a row's destroyed() comes while it is a QWidget no
    // longer a Pressable, and reading such a guard as a Pressable is a bad cast.
    QList<QPointer<QWidget>> m_rows;
    QPointer<QWidget> m_current;
    std::function<void(Pressable *)> m_onCurrent;
};

// Scrolls every scroll area around `widget` so that all of it shows (a row
// reached by key; the scroll area does so only for Tab).
void revealInScrollAreas(QWidget *widget);

// Scrolls `area` to every control inside it that takes the focus, however the
// focus came (the area itself only follows Tab moving within it).
void keepFocusInView(QScrollArea *area);

} // namespace vuv

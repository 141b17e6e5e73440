#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace vuv {

// Keeps the keyboard focus out from under a bar laid over scrolling content
// (a sticky action bar, an "unsaved changes" bar). A scroll area scrolls a
// field that Tab reaches into its viewport, not knowing that a bar covers the
// viewport's bottom; this scrolls it on until the field, with a small margin,
// lies above the bar (or below a bar at the top).
//
// Made by the component that lays the bar over `content`; it lives as long as
// the bar does. Any scroll area inside `content` that holds the focused
// widget is scrolled, the nearest first.
class StickyClearance : public QObject
{
    Q_OBJECT
public:
    static constexpr int margin = 12;

    StickyClearance(QWidget *bar, QWidget *content);

    // Scrolls now so that `focused` clears the bar, when it lies inside the
    // content and the bar is shown. Returns whether anything scrolled.
    bool clear(QWidget *focused);

private:
    QPointer<QWidget> m_bar;
    QPointer<QWidget> m_content;
};

} // namespace vuv

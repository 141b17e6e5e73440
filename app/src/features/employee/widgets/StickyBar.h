#pragma once

#include "ui/FootBar.h"

#include <QWidget>

namespace vuv {
class PageFrame;
}

namespace vuv::employee {

// The bottom bar that holds a page's main action. Its background fades from
// transparent at the top edge to the page's surface at 30 % of its height, so
// that content scrolling under it fades out; the child sits in a PageFrame of
// at most `maxWidth`, centred.
class StickyBar : public FootBar
{
    Q_OBJECT
public:
    StickyBar(QWidget *child, int maxWidth, QWidget *parent = nullptr);
    PageFrame *frame() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PageFrame *m_frame;
};

} // namespace vuv::employee

/*
 * Keeps a layout's side margins in step with the window width through an event filter on the page.
 * The filter object is a child of the page, so it lives exactly as long as the page needs it.
 */
#include "widgets/PageMargin.h"

#include "widgets/PageFrame.h"

#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QWidget>

namespace vuv {

namespace {

class PageMarginFollower : public QObject
{
public:
    PageMarginFollower(QWidget *page, QLayout *layout, int top, int bottom)
        : QObject(page), m_page(page), m_layout(layout), m_top(top), m_bottom(bottom)
    {
        page->installEventFilter(this);
        apply();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_page &&
            (event->type() == QEvent::Resize || event->type() == QEvent::Show || event->type() == QEvent::ParentChange))
            apply();
        // Only observes: the page still handles the event itself.
        return false;
    }

private:
    void apply()
    {
        if (!m_layout)
            return;
        const int side = PageFrame::margin(m_page);
        const QMargins wanted(side, m_top, side, m_bottom);
        // Setting margins invalidates the layout, so equal ones are left alone.
        if (m_layout->contentsMargins() != wanted)
            m_layout->setContentsMargins(wanted);
    }

    QWidget *m_page;
    // The layout may be deleted before the page; apply() then does nothing.
    QPointer<QLayout> m_layout;
    int m_top;
    int m_bottom;
};

} // namespace

void followPageMargin(QWidget *page, QLayout *layout, int top, int bottom)
{
    new PageMarginFollower(page, layout, top, bottom);
}

} // namespace vuv

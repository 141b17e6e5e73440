#pragma once

#include <QPointer>
#include <QWidget>

namespace vuv {

// Centres a page's content at the top of the space it is given, no wider than
// the page's chosen width; as tall as the content needs for that width.
class PageFrame : public QWidget
{
    Q_OBJECT
public:
    explicit PageFrame(QWidget *child, int maxWidth, QWidget *parent = nullptr);

    QWidget *child() const { return m_child; }
    int maxContentWidth() const { return m_maxWidth; }
    void setMaxContentWidth(int maxWidth);

    // The page's side margin for a window `windowWidth` logical pixels wide.
    static int margin(int windowWidth);
    // The same for the window that holds `page`.
    static int margin(const QWidget *page);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    int childWidth(int width) const;
    int childHeight(int width) const;
    void place();

    QPointer<QWidget> m_child;
    int m_maxWidth;
};

} // namespace vuv

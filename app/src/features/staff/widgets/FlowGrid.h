#pragma once

#include <QList>
#include <QWidget>

#include <functional>

namespace vuv::staff {

// Widgets in columns that flow: the width gives the number of columns, each
// cell is (width − gaps) / columns wide and each row as tall as its tallest
// widget. A widget its form hides leaves no gap: the others move into its
// place, in the order given. When a widget's height settles later (a help or
// error line, fonts after polish) the grid places again and asks its parent
// for the new height.
class FlowGrid : public QWidget
{
    Q_OBJECT
public:
    struct Metrics
    {
        int gap = 12;
        std::function<int(int)> columnsFor;
        int preferredWidth = 480;
        int minimumWidth = 160;
        // Every widget of a row as tall as the row: cards whose actions sit
        // at their foot then line up.
        bool equalHeights = false;
    };

    FlowGrid(QList<QWidget *> children, Metrics metrics, QWidget *parent = nullptr);
    int columns() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // Hidden by its form, as opposed to not shown yet because the grid is not.
    static bool hiddenByForm(const QWidget *child);
    // Places the widgets now and asks the parent for the height they take.
    void relayout();

    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Places the widgets for `width` when `apply`; answers the height they take.
    int place(int width, bool apply) const;
    void childChanged();

    QList<QWidget *> m_children;
    Metrics m_metrics;
    bool m_pending = false;
};

} // namespace vuv::staff

#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace vuv {
class VuvLabel;
}

namespace vuv::staff {

// One line of a history card: a tag, a title over a subtitle, and a figure.
struct HistoryEntry
{
    QString tag;
    QColor tagFill;
    QColor tagText;
    QString title;
    QString subtitle;
    QString right;
    std::function<void()> onTap = {};
};

// The labels of every row of one card, so that the rows keep one tag column
// and one figure column however large the text is, and either all place
// their figure beside the texts or all under them.
struct HistoryColumns
{
    QList<QPointer<VuvLabel>> tags;
    QList<QPointer<VuvLabel>> texts; // titles and subtitles
    QList<QPointer<VuvLabel>> figures;
};

// A history row: tag, title over subtitle, and the figure on the right, or
// under the subtitle where the card is too narrow for the titles beside it;
// a hairline above every row but the first. Rows with a destination take the
// keyboard focus and open with Enter or Space.
class HistoryRow : public QWidget
{
public:
    HistoryRow(const HistoryEntry &entry, bool first, std::shared_ptr<HistoryColumns> columns);
    bool tappable() const { return bool(m_onTap); }

protected:
    void paintEvent(QPaintEvent *) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_first;
    std::function<void()> m_onTap;
    QColor m_tagFill;
    VuvLabel *m_tag;
};

} // namespace vuv::staff

#pragma once

#include "theme/Typography.h"

#include <QColor>
#include <QWidget>

#include <optional>

class QTextLayout;

namespace vuv::staff {

// One wrapped paragraph of plain text whose first part is bold ("Roadblock:
// …", "3 people haven't filed."), in the style given.
class LeadText : public QWidget
{
    Q_OBJECT
public:
    explicit LeadText(const TextStyle &style, QWidget *parent = nullptr);

    void setText(const QString &bold, const QString &rest);
    QString text() const { return m_bold + m_rest; }
    void setColor(std::optional<QColor> color);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal lay(QTextLayout &layout, int width) const;

    TextStyle m_style;
    std::optional<QColor> m_color;
    QString m_bold;
    QString m_rest;
};

} // namespace vuv::staff

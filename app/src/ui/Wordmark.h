#pragma once

#include <QWidget>

namespace vuv {

class VuvLabel;

// The product name over a subtitle (the company's name on the splash), as
// small as its content and aligned to the start.
class Wordmark : public QWidget
{
    Q_OBJECT
public:
    explicit Wordmark(const QString &subtitle = {}, qreal size = 22, QWidget *parent = nullptr);

    void setSubtitle(const QString &subtitle);
    QString subtitle() const;
    void setNameSize(qreal size);

private:
    VuvLabel *m_name = nullptr;
    VuvLabel *m_subtitle = nullptr;
};

} // namespace vuv

#pragma once

#include <QWidget>

namespace vuv {

class VuvLabel;

// One line of error text under a form, with the error icon; wraps when long.
class InlineError : public QWidget
{
    Q_OBJECT
public:
    explicit InlineError(const QString &message = {}, QWidget *parent = nullptr);

    void setMessage(const QString &message);
    QString message() const;

private:
    VuvLabel *m_label;
};

} // namespace vuv

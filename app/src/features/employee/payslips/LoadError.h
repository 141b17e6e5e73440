#pragma once

#include <QWidget>

#include <functional>

namespace vuv {
class VuvButton;
class VuvLabel;
} // namespace vuv

namespace vuv::employee {

// The payslips list's own failure page: a tilted offline tile, what failed,
// what to do, "Try again" and the error's own text in small print.
class LoadError : public QWidget
{
    Q_OBJECT
public:
    LoadError(bool network, const QString &detail, std::function<void()> retry, QWidget *parent = nullptr);

    static QString messageFor(bool network);
    QString message() const;
    QString detail() const;
    VuvButton *retryButton() const { return m_retry; }

private:
    VuvLabel *m_message;
    VuvLabel *m_detail;
    VuvButton *m_retry;
};

} // namespace vuv::employee

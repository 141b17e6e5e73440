#pragma once

#include <QWidget>

#include <functional>

namespace vuv {

class VuvLabel;
class VuvButton;

// What "/" shows while the saved session is read: the brand mark over the
// wordmark. When reading it fails outright the splash says so and offers to
// try again, so the program never sits on it with nothing to do.
class Splash : public QWidget
{
    Q_OBJECT
public:
    explicit Splash(QWidget *parent = nullptr);

    // Shows the failure under the wordmark; an empty message hides it again.
    void setFailure(const QString &message, std::function<void()> retry);
    bool showsFailure() const;
    QString failureText() const;
    VuvButton *retryButton() const { return m_retry; }

private:
    QWidget *m_failure;
    VuvLabel *m_message;
    VuvButton *m_retry;
    std::function<void()> m_onRetry;
};

} // namespace vuv

#pragma once

#include "ui/VuvCard.h"

#include <functional>

namespace vuv {

class VuvButton;

// A load failure in place of content: what failed (in the screen's words),
// the error text and, when a retry is possible, a "Retry" button.
//
//   // errorText() from widgets/ErrorText.h, or the area's own error-text function
//   auto *card = StateCard::error(errorText(value.error()), u"Couldn't load your reports"_s, [this] { reload(); });
class StateCard : public VuvCard
{
    Q_OBJECT
public:
    static StateCard *error(const QString &message, const QString &title, std::function<void()> onRetry = {},
                            QWidget *parent = nullptr);

    QString actionLabel() const; // "Retry", or empty without a retry
    VuvButton *retryButton() const { return m_retry; }

private:
    StateCard(const QString &message, const QString &title, std::function<void()> onRetry, QWidget *parent);

    VuvButton *m_retry = nullptr;
};

} // namespace vuv

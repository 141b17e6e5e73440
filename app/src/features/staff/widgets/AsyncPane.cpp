#include "features/staff/widgets/AsyncPane.h"

#include "ui/DelayedReveal.h"
#include "ui/StateCard.h"
#include "widgets/ErrorText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vuv::staff {

namespace {

constexpr int kErrorMaxWidth = 480;
constexpr int kErrorInset = 24;

} // namespace

AsyncPaneBase::AsyncPaneBase(std::function<QWidget *()> loading, QString errorTitle, std::function<void()> onRetry,
                             QWidget *parent)
    : QWidget(parent), m_loading(std::move(loading)), m_errorTitle(std::move(errorTitle)), m_onRetry(std::move(onRetry))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void AsyncPaneBase::take(QWidget *widget, Showing showing)
{
    if (m_current && m_current != widget) {
        m_current->hide();
        // The placeholder goes at once, its reveal timer with it; the others
        // may be mid-event (a retry click) and go on the next turn.
        if (m_showing == Showing::placeholder)
            delete m_current.data();
        else
            m_current->deleteLater();
    }
    m_current = widget;
    m_showing = showing;
    if (widget && layout()->indexOf(widget) < 0)
        layout()->addWidget(widget);
    if (widget)
        widget->show();
}

void AsyncPaneBase::showData(const std::function<QWidget *()> &build, const std::function<void(QWidget *)> &update)
{
    if (m_showing == Showing::data && m_data && update) {
        update(m_data);
        return;
    }
    QWidget *view = build();
    m_data = view;
    m_error = nullptr;
    m_placeholder = nullptr;
    take(view, Showing::data);
}

void AsyncPaneBase::showError(std::exception_ptr error)
{
    // Centred, at most 480 wide including 24 px of space all round.
    auto *holder = new QWidget;
    auto *outer = new QHBoxLayout(holder);
    outer->setContentsMargins(kErrorInset, kErrorInset, kErrorInset, kErrorInset);
    outer->addStretch(1);
    auto *card = StateCard::error(staffErrorText(error), m_errorTitle, m_onRetry);
    card->setMaximumWidth(kErrorMaxWidth - 2 * kErrorInset);
    auto *column = new QVBoxLayout;
    column->addStretch(1);
    column->addWidget(card);
    column->addStretch(1);
    outer->addLayout(column, 100);
    outer->addStretch(1);
    m_error = card;
    m_data = nullptr;
    m_placeholder = nullptr;
    take(holder, Showing::error);
}

void AsyncPaneBase::showLoading()
{
    // A retried load keeps the error card until its answer arrives; a
    // placeholder already counting down is not restarted.
    if (m_showing == Showing::error || m_showing == Showing::placeholder)
        return;
    auto *reveal = new DelayedReveal(m_loading ? m_loading() : new QWidget);
    m_placeholder = reveal;
    m_data = nullptr;
    m_error = nullptr;
    take(reveal, Showing::placeholder);
}

} // namespace vuv::staff

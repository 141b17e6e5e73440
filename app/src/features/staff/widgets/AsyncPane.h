#pragma once

#include "platform/providers/AsyncValue.h"
#include "ui/DelayedReveal.h"
#include "ui/StateCard.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

namespace vuv::staff {

// What every typed AsyncPane shares: one slot that holds the data view, the
// staff error card or the delayed placeholder.
class AsyncPaneBase : public QWidget
{
    Q_OBJECT
public:
    enum class Showing { nothing, placeholder, error, data };

    Showing showing() const { return m_showing; }
    QWidget *dataView() const { return m_data; }
    StateCard *errorCard() const { return m_error; }
    // The placeholder's reveal (it stays invisible for its first 300 ms).
    DelayedReveal *placeholder() const { return m_placeholder; }
    QString errorTitle() const { return m_errorTitle; }

protected:
    AsyncPaneBase(std::function<QWidget *()> loading, QString errorTitle, std::function<void()> onRetry,
                  QWidget *parent);

    // `build` makes the data view the first time; `update` (when given) hands
    // later data to the view already there, else the view is made again.
    void showData(const std::function<QWidget *()> &build, const std::function<void(QWidget *)> &update);
    void showError(std::exception_ptr error);
    void showLoading();

private:
    void take(QWidget *widget, Showing showing);

    std::function<QWidget *()> m_loading;
    QString m_errorTitle;
    std::function<void()> m_onRetry;
    Showing m_showing = Showing::nothing;
    QPointer<QWidget> m_current;
    QPointer<QWidget> m_data;
    QPointer<StateCard> m_error;
    QPointer<DelayedReveal> m_placeholder;
};

// Shows an asynchronous value: its data whenever one is held (also while it
// reloads and after a failed reload), else the staff error card with a retry,
// else the loading placeholder revealed after 300 ms. A held empty optional
// counts as no data, so the builder always receives a real T.
//
//   auto *pane = new AsyncPane<DashboardSummary>(
//       [](const DashboardSummary &d) { return new DashboardBody(d); },
//       [](QWidget *w, const DashboardSummary &d) { static_cast<DashboardBody *>(w)->setData(d); },
//       [] { return new PageSkeleton(4, 8); }, QStringLiteral("Couldn't load the dashboard"),
//       [c] { c->invalidate(hrDashboardProvider); });
//   container.watch(pane, hrDashboardProvider, [pane](const auto &v) { pane->setValue(v); });
template<typename T>
class AsyncPane : public AsyncPaneBase
{
public:
    using Builder = std::function<QWidget *(const T &)>;
    using Updater = std::function<void(QWidget *, const T &)>;

    AsyncPane(Builder build, Updater update, std::function<QWidget *()> loading, QString errorTitle,
              std::function<void()> onRetry, QWidget *parent = nullptr)
        : AsyncPaneBase(std::move(loading), std::move(errorTitle), std::move(onRetry), parent),
          m_build(std::move(build)), m_update(std::move(update))
    {}

    void setValue(const AsyncValue<T> &value) { present(value.valueOrNull(), value.error()); }
    void setValue(const AsyncValue<std::optional<T>> &value)
    {
        const std::optional<T> *held = value.valueOrNull();
        present(held && *held ? &**held : nullptr, value.error());
    }

private:
    void present(const T *data, std::exception_ptr error)
    {
        if (data) {
            const T &d = *data;
            std::function<void(QWidget *)> update;
            if (m_update)
                update = [this, &d](QWidget *view) { m_update(view, d); };
            showData([this, &d] { return m_build(d); }, update);
        } else if (error) {
            showError(error);
        } else {
            showLoading();
        }
    }

    Builder m_build;
    Updater m_update;
};

} // namespace vuv::staff

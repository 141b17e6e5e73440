#pragma once

#include "platform/router/RouteTypes.h"
#include "widgets/ErrorText.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace vuv {

class ProviderContainer;
class VuvButton;

// Where a screen's navigation goes instead of the program's router. Only
// tests set it, to record where a screen leads; an empty member falls back
// to the router.
struct ScreenNavigation
{
    std::function<void(const QString &location)> go = {};
    std::function<void(const QString &location)> push = {};
    std::function<void()> back = {};
};

// How one user action that awaits the server is shown.
struct ActionOptions
{
    // Shows the loading state while the action runs.
    VuvButton *button = nullptr;
    // A success snack; none when empty.
    QString successSnack = {};
    // Takes the failure instead of showError(errorText(failure)), e.g. to
    // treat one refusal of the server differently (see errorAs<E>()).
    std::function<void(std::exception_ptr)> failed = {};
    // On success the busy state stays: the screen is being left.
    bool leaving = false;
};

// The base of every routed page.
//
// - The provider container: given to the constructor (tests), or found above
//   the screen once the router has parented it (a page built by a `pages::`
//   function has none in its constructor). attached() runs once, as soon as
//   it is known: watch providers there.
// - Navigation: go(), push() and goBack() lead through `routerProvider`.
// - Actions: act() runs one awaiting user action at a time, with the busy
//   state, a QPointer check after the await, the failure caught and shown
//   through the area's error text, and an optional snack on success. It
//   answers true only when the work succeeded and the screen is still there,
//   so a screen coroutine needs no `try` and no QPointer of its own unless it
//   awaits again.
//
//   class LeaveScreen : public Screen {
//   public:
//       explicit LeaveScreen(ProviderContainer *container = nullptr) : Screen(container) {
//           m_send = new VuvButton(QStringLiteral("Send"), VuvButtonVariant::primary, VuvButtonSize::large, this);
//           m_send->setOnPressed([this] { runDetached(this, send()); });
//           attachWhenReady();                      // last line of every constructor
//       }
//   private:
//       void attached(ProviderContainer &c) override {
//           c.watch(this, leaveProvider, [this](const AsyncValue<Leave> &v) { m_leave = v.optionalValue(); refresh();
//           });
//       }
//       QCoro::Task<void> send() {
//           // Named, and holding copies: the work may outlive `this`.
//           auto work = [c = QPointer(container()), days = m_days]() -> QCoro::Task<void> {
//               co_await c->notifier(leaveProvider).request(days);
//           };
//           if (co_await act(std::move(work), {.button = m_send, .successSnack = QStringLiteral("Request sent")}))
//               go(QStringLiteral("/today"));
//       }
//   };
class Screen : public QWidget, public RoutePage
{
    Q_OBJECT
public:
    using ErrorTextFunction = std::function<QString(std::exception_ptr)>;

    ~Screen() override;

    // An action is running.
    bool isBusy() const { return m_busy; }
    // Tests only: records navigation instead of routing it.
    void setNavigation(ScreenNavigation navigation) { m_navigation = std::move(navigation); }
    // The container of the screen `object` belongs to (the first screen at or
    // above it that knows one), else the one attached above it; null when none.
    static ProviderContainer *containerOf(QObject *object);

protected:
    // A null container is looked up with ProviderContainer::of() when the
    // screen enters a window.
    explicit Screen(ProviderContainer *container = nullptr, QWidget *parent = nullptr);

    // The container, or null while none is known.
    ProviderContainer *container();
    // Runs once, as soon as the container is known.
    virtual void attached(ProviderContainer &) {}
    // Call at the end of the subclass constructor: attaches at once when the
    // container was given.
    void attachWhenReady();
    bool isAttached() const { return m_attached; }

    void go(const QString &location);
    void push(const QString &location);
    // Pushes and completes once the pushed page is gone again; with recorded
    // navigation it records the push and completes at once.
    QCoro::Task<void> pushAndWait(const QString &location);
    // Pops, or goes home when nothing is under this page.
    void goBack();
    // Whether goBack() would pop (always, when a test records navigation).
    bool canGoBack();

    // Runs `work` (a callable returning QCoro::Task<void>) as the screen's one
    // user action; see the class comment. A second call while one runs answers
    // false at once without running.
    //
    // Name the work (a local lambda) before the co_await unless it captures
    // nothing but `this`: g++ 12 destroys a lambda with captures twice when it
    // is written inside a co_await expression (a QString captured there is
    // freed while the field that holds the text still uses it). For the same
    // reason `ActionOptions::failed` captures `this` and nothing else.
    template<typename Work>
    QCoro::Task<bool> act(Work work, ActionOptions options = {})
    {
        return runAction(std::function<QCoro::Task<void>()>(std::move(work)), std::move(options));
    }
    // The same for work with a result: empty when it failed or the screen went.
    template<typename T, typename Work>
    QCoro::Task<std::optional<T>> actFor(Work work, ActionOptions options = {})
    {
        return runActionFor<T>(std::function<QCoro::Task<T>()>(std::move(work)), std::move(options));
    }

    // The area's error-text function (vuv::errorText until set); the text of
    // every failure an action shows.
    void setErrorText(ErrorTextFunction errorText) { m_errorText = std::move(errorText); }
    QString errorTextFor(std::exception_ptr error) const;
    // Shows a failed action's text; an error snack unless the screen has a
    // place of its own (a banner, a field).
    virtual void showError(const QString &text);
    // The busy state changed; the button given to act() is already updated.
    virtual void busyChanged(bool) {}

    bool event(QEvent *event) override;

private:
    void lead(const QString &location, const std::function<void(const QString &)> &recorded, bool push);
    QCoro::Task<bool> runAction(std::function<QCoro::Task<void>()> work, ActionOptions options);
    template<typename T>
    QCoro::Task<std::optional<T>> runActionFor(std::function<QCoro::Task<T>()> work, ActionOptions options)
    {
        auto result = std::make_shared<std::optional<T>>();
        std::function<QCoro::Task<void>()> store = [work = std::move(work), result]() -> QCoro::Task<void> {
            *result = co_await work();
        };
        const bool done = co_await runAction(std::move(store), std::move(options));
        co_return done ? std::move(*result) : std::nullopt;
    }
    void setBusy(bool busy, VuvButton *button);

    QPointer<ProviderContainer> m_container;
    ScreenNavigation m_navigation;
    ErrorTextFunction m_errorText;
    bool m_attached = false;
    bool m_busy = false;
};

} // namespace vuv

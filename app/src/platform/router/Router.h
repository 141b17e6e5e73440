#pragma once

#include "platform/router/RouteTypes.h"

#include <QCoroTask>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QStackedWidget;

namespace vuv {

class FadeThrough;
class RouterView;
class ShellNavigator;

// Shows one page (or one shell of branches) per location and keeps the stack
// of pages opened above it.
//
// Every request (go, push, pop, back, a branch switch, reevaluate) is queued
// and applied one after another; a request made while another is applied
// (from a page builder, a redirect, a locationChanged handler) runs when that
// one has finished, never inside it.
class Router : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString location READ location NOTIFY locationChanged)
public:
    using Redirect = std::function<std::optional<QString>(const RouteState &)>;
    static constexpr int maxRedirects = 5;

    explicit Router(RouteTable table, QObject *parent = nullptr);
    ~Router() override;

    // The widget to place in the window. Owned by the router until it gets a
    // parent.
    QWidget *view() const;

    // Run before every navigation and on reevaluate(). Returns where to go
    // instead, or nothing to stay.
    void setRedirect(Redirect redirect);
    void setReducedMotion(std::function<bool()> reduced);
    void setReducedMotion(bool reduced);

    QString location() const;
    RouteMatch currentMatch() const;
    // The page in front (under the overlay, if any).
    QWidget *currentPage() const;
    // The location of the page that holds `widget` (the page or a widget on
    // it), wherever the page is kept: in front, in a branch behind the one in
    // front, under a page opened above; or where it was, for a page the router
    // let go of (popped, replaced) that is not deleted yet. Nothing outside
    // the router's pages.
    std::optional<QString> locationOfPageHolding(const QWidget *widget) const;

    // Replaces the whole stack with the page(s) of `location`. Branches of a
    // shell that stays keep their pages.
    void go(const QString &location);
    // Opens `location` above the current page: inside its branch (brought to
    // the front) when it belongs to the shell in front, else above everything.
    void push(const QString &location);
    // Pushes `location` and completes once the page it opened is gone again
    // (popped, or replaced by a go), so the caller can reload what that page
    // may have changed. Completes at once when the push opened no page.
    QCoro::Task<void> pushAndWait(QString location);
    bool canPop() const;
    void pop();
    // A user's back request: like pop, but the page in front may refuse it.
    void back();
    // Runs the redirect again for the current location (e.g. when the session
    // changed).
    void reevaluate();

    // The root overlay slot: a widget over every page that takes all input and
    // focus until it is cleared. The router takes ownership.
    void setOverlay(QWidget *overlay);
    void clearOverlay();
    QWidget *overlay() const;

    // Builds the location text for a path and query, encoding values.
    static QString locationOf(const QString &path, const QList<QPair<QString, QString>> &query = {});

signals:
    void locationChanged(const QString &location);
    // A transition has ended (or none was needed); lets tests wait for motion.
    void transitionFinished();

private:
    friend class ShellNavigator;
    struct PageEntry;
    struct ShellState;
    struct Layer;
    struct Request;
    struct Outcome;

    void switchBranch(ShellNavigator *navigator, int index, bool initialLocation);
    void enqueue(Request request);
    void apply(const Request &request);
    void applyGuarded(const Request &request);

    // The location after redirects; nothing (and the error page shown) when
    // they do not settle.
    std::optional<QString> resolve(const QString &location);
    void navigate(const QString &location, bool push);
    void performGo(const QString &location);
    void performPush(const QString &location);
    void performPop();
    void performBranch(ShellState &shell, int index, bool initialLocation);
    std::optional<TableMatch> matchOrShowError(const QString &location);
    QString initialLocationOf(int entry, int branch) const;
    void showError(const RouteError &error);
    void resetToError(const RouteError &error);
    void addErrorPage(const RouteError &error);
    void guarded(const QString &location, const std::function<void()> &step);

    std::unique_ptr<ShellState> createShell(int entry, int branch);
    void setBranchStack(ShellState &shell, int branch, const TableMatch &match);
    void selectBranch(ShellState &shell, int branch);
    std::vector<PageEntry> reconcile(std::vector<PageEntry> old, const TableMatch &match, QStackedWidget *container);
    PageEntry buildPage(const Route *route, const RouteMatch &match, QStackedWidget *container);
    void destroyPage(PageEntry &entry, QStackedWidget *container);
    void destroyLayer(Layer &layer);
    void syncVisible();
    // Puts the focus into the page now in front; see PageFocus.h.
    void settleFocus(QWidget *page, bool focusWasInPage, bool sectionChosen);

    const PageEntry *topEntry() const;
    Layer *topLayer();
    const Layer *topLayer() const;
    std::optional<QString> locationAfterPop() const;
    bool motionAllowed() const;
    void prepareSnapshot();

    RouteTable m_table;
    Redirect m_redirect;
    std::function<bool()> m_reducedMotion;
    QPointer<RouterView> m_view;
    QStackedWidget *m_layerStack = nullptr;
    std::vector<Layer> m_layers;
    QList<Request> m_queue;
    bool m_applying = false;
    QList<QPointer<QWidget>> m_shownAgain;
    QPointer<FadeThrough> m_transition;
    QPixmap m_snapshot;
    bool m_snapshotTaken = false;
};

} // namespace vuv

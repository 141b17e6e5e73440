#include "ui/Compositing.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

namespace vuv {

bool translucentWindowsShow(const QScreen *screen)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    // A compositing manager owns the selection _NET_WM_CM_S<n> of the X
    // screen it composes. Qt gives each X screen's outputs their own QScreen;
    // the first X screen is the one almost every desktop has.
    Q_UNUSED(screen)
    static constexpr char kName[] = "_NET_WM_CM_S0";
    const xcb_intern_atom_cookie_t asked = xcb_intern_atom(connection, 1, sizeof(kName) - 1, kName);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
        xcb_intern_atom_reply(connection, asked, nullptr), &free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const xcb_get_selection_owner_cookie_t owner = xcb_get_selection_owner(connection, atom->atom);
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&free)> reply(
        xcb_get_selection_owner_reply(connection, owner, nullptr), &free);
    return reply && reply->owner != XCB_WINDOW_NONE;
}

} // namespace vuv

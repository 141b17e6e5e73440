#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace vuv {

// With no session bus known, libdbus launches one the first time it is asked
// for it (`dbus-launch --autolaunch`, some 40 ms), and the toolkit asks on the
// main thread while the first page is built. SessionBusLaunch runs that same
// launch from the first line of main, while the application object is set up,
// and hands libdbus the address through DBUS_SESSION_BUS_ADDRESS. When it is
// not needed, or fails, libdbus finds or launches its bus as it always did.
//
// Plain POSIX rather than QProcess: it starts before the application object.
class SessionBusLaunch
{
public:
    struct Setup
    {
        std::string launcher = "/usr/bin/dbus-launch";
        // Where libdbus reads the machine's id, in its order.
        std::vector<std::string> machineIdFiles = {"/var/lib/dbus/machine-id", "/etc/machine-id"};
    };

    // Starts the launch when libdbus would autolaunch: no address in the
    // environment, no bus socket of this user in XDG_RUNTIME_DIR, an X display
    // to share the bus through, a readable machine id, not set-id.
    SessionBusLaunch();
    explicit SessionBusLaunch(const Setup &setup);

    bool started() const { return m_state != nullptr; }

    // Waits until the launcher's address is in the environment. Returns false
    // when nothing was started, the launch failed or `limit` ran out; libdbus
    // then goes its own way.
    bool wait(std::chrono::milliseconds limit) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace vuv

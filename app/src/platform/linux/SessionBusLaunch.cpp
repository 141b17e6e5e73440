#include "platform/linux/SessionBusLaunch.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace vuv {

namespace {

constexpr const char *kAddressVariable = "DBUS_SESSION_BUS_ADDRESS";

bool isSet(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value;
}

// libdbus's own lookup before it falls back to autolaunch.
bool libdbusWouldAutolaunch()
{
    if (isSet(kAddressVariable))
        return false;
    if (getuid() != geteuid() || getgid() != getegid())
        return false; // libdbus refuses to autolaunch from a set-id program
    if (!isSet("DISPLAY"))
        return false; // the launcher shares the bus through the X display
    if (const char *runtime = std::getenv("XDG_RUNTIME_DIR")) {
        const std::string socket = std::string(runtime) + "/bus";
        struct stat info = {};
        if (stat(socket.c_str(), &info) == 0 && info.st_uid == getuid() && S_ISSOCK(info.st_mode))
            return false;
    }
    return true;
}

// Empty when no file holds one.
std::string readMachineId(const std::vector<std::string> &files)
{
    for (const auto &file : files) {
        const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        char text[33] = {};
        const ssize_t got = read(fd, text, 33);
        close(fd);
        // 32 hex digits, then a newline or nothing.
        const bool hex =
            std::all_of(text, text + 32, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
        if ((got == 32 || (got == 33 && text[32] == '\n')) && hex)
            return std::string(text, 32);
    }
    return {};
}

// With --binary-syntax the launcher writes the address, a NUL, then its
// process and window ids as raw bytes. Empty when the output is not that.
std::string addressFrom(const std::string &output)
{
    const auto end = output.find('\0');
    if (end == std::string::npos)
        return {};
    std::string address = output.substr(0, end);
    const bool printable = std::all_of(address.begin(), address.end(), [](char c) { return c > ' ' && c < 0x7f; });
    if (!printable || address.find(':') == std::string::npos)
        return {};
    return address;
}

} // namespace

struct SessionBusLaunch::State
{
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    bool succeeded = false;
};

SessionBusLaunch::SessionBusLaunch() : SessionBusLaunch(Setup{}) {}

SessionBusLaunch::SessionBusLaunch(const Setup &setup)
{
    if (!libdbusWouldAutolaunch())
        return;
    const std::string machineId = readMachineId(setup.machineIdFiles);
    if (machineId.empty())
        return;

    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The daemon outlives this process: it must hold none of its descriptors.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t noSignals;
    sigemptyset(&noSignals);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

    std::string autolaunch = "--autolaunch=";
    autolaunch += machineId;
    std::string launcher = setup.launcher;
    std::string binary = "--binary-syntax";
    std::string closeStderr = "--close-stderr";
    char *argv[] = {launcher.data(), autolaunch.data(), binary.data(), closeStderr.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, launcher.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return;
    }

    // libdbus's own default when nothing is set, so whoever reads it before the
    // launch ends still autolaunches. Setting it now, while only this thread
    // runs, also makes the later change a swap of one entry in place, which a
    // getenv on another thread can never see half done (adding a variable can
    // move the whole table).
    setenv(kAddressVariable, "autolaunch:", 1);

    m_state = std::make_shared<State>();
    // Detached: a launcher that never ends must not hold up the program's exit.
    std::thread([state = m_state, child, fd = pipeFds[0]] {
        std::string output;
        char buffer[512];
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got > 0)
                output.append(buffer, size_t(got));
            else if (got == 0 || errno != EINTR)
                break;
        }
        close(fd);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        const std::string address = addressFrom(output);
        const bool ok = !address.empty() && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ok)
            setenv(kAddressVariable, address.c_str(), 1);
        const std::lock_guard lock(state->mutex);
        state->done = true;
        state->succeeded = ok;
        state->changed.notify_all();
    }).detach();
}

bool SessionBusLaunch::wait(std::chrono::milliseconds limit) const
{
    if (!m_state)
        return false;
    std::unique_lock lock(m_state->mutex);
    m_state->changed.wait_for(lock, limit, [this] { return m_state->done; });
    return m_state->succeeded;
}

} // namespace vuv

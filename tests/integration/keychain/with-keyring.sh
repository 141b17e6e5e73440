#!/bin/sh
# Runs a test inside a D-Bus session of its own with an unlocked gnome-keyring,
# under a throwaway HOME so that no real keyring is read or changed. When that
# cannot be had, the reason reaches the test in VUV_KEYRING_UNAVAILABLE and the
# test skips instead of failing or waiting.
missing=""
for tool in dbus-run-session gnome-keyring-daemon timeout; do
    command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
if [ -n "$missing" ]; then
    VUV_KEYRING_UNAVAILABLE="not installed:$missing" exec "$@"
fi

sandbox=$(mktemp -d "${TMPDIR:-/tmp}/vuv-keyring.XXXXXX") || exit 1
mkdir -m 700 "$sandbox/run"
export HOME="$sandbox" XDG_DATA_HOME="$sandbox/data" XDG_CONFIG_HOME="$sandbox/config" \
       XDG_CACHE_HOME="$sandbox/cache" XDG_RUNTIME_DIR="$sandbox/run" VUV_KEYRING_SANDBOX=1
unset DISPLAY WAYLAND_DISPLAY

# A password on stdin makes the daemon create the login keyring and unlock it.
timeout -k 5 100 dbus-run-session -- sh -c '
    if ! printf "vuv-test" | timeout 20 gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1; then
        export VUV_KEYRING_UNAVAILABLE="gnome-keyring-daemon did not start"
    fi
    exec "$@"' sh "$@"
status=$?
rm -rf "$sandbox"
exit $status

#!/bin/sh
# Runs a test inside a D-Bus session of its own with the desktop's
# accessibility bus (the bus launcher, and the registry it starts), under a
# throwaway HOME, so that the test reads the program as a screen reader reads
# it and no real desktop session is touched. When that cannot be had, the
# reason reaches the test in VUV_ATSPI_UNAVAILABLE and the test skips.
missing=""
for tool in dbus-run-session dbus-send timeout; do
    command -v "$tool" >/dev/null 2>&1 || missing="$missing $tool"
done
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    [ -x "$candidate" ] && launcher="$candidate" && break
done
[ -n "$launcher" ] || missing="$missing at-spi-bus-launcher"
if [ -n "$missing" ]; then
    VUV_ATSPI_UNAVAILABLE="not installed:$missing" exec "$@"
fi

sandbox=$(mktemp -d "${TMPDIR:-/tmp}/vuv-atspi.XXXXXX") || exit 1
mkdir -m 700 "$sandbox/run"
export HOME="$sandbox" XDG_DATA_HOME="$sandbox/data" XDG_CONFIG_HOME="$sandbox/config" \
       XDG_CACHE_HOME="$sandbox/cache" XDG_RUNTIME_DIR="$sandbox/run"
# The toolkit's bridge registers even though no screen reader said it runs.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset AT_SPI_BUS_ADDRESS

# Asking for the bus's address starts the launcher; the toolkit only looks
# for a launcher that is running already.
timeout -k 5 280 dbus-run-session -- sh -c '
    if ! timeout 20 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress >/dev/null 2>&1; then
        export VUV_ATSPI_UNAVAILABLE="the accessibility bus did not start"
    fi
    exec "$@"' sh "$@"
status=$?
rm -rf "$sandbox"
exit $status

#!/usr/bin/env bash
# The Wine prefix of a test ring, kept in the build tree and made only once (wineboot takes
# about 20 s), and the ring's persistent wineserver, which makes each program start about six
# times faster.
#   wine-prefix.sh start    make the prefix if missing, start a persistent wineserver
#   wine-prefix.sh stop     stop the wineserver and every Wine process of the prefix
# WINEPREFIX names the prefix.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX names the prefix}"
export WINEDEBUG=-all
# No session bus: libdbus would autolaunch one that outlives the ring.
export DBUS_SESSION_BUS_ADDRESS=disabled:
# No Mono or Gecko installer dialogs, no menu entries written into the home folder.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=d"
log="$WINEPREFIX.log"

run() {
    # Wine's helper processes inherit the output; a file keeps them off the caller's pipes.
    if ! "$@" </dev/null >>"$log" 2>&1; then
        echo "failed: $*" >&2
        cat "$log" >&2
        exit 1
    fi
}

case "${1:-}" in
start)
    : >"$log"
    if [ ! -f "$WINEPREFIX/.tanglepath-ready" ]; then
        rm -rf "$WINEPREFIX"
        WINEARCH=win32 run wineboot -i
        # Unmanaged windows: a managed window's close waits about 2 s for a window manager.
        run wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f
        run wineserver -w
        touch "$WINEPREFIX/.tanglepath-ready"
    fi
    run wineserver -p
    # Wine's services start with the first program and outlive it; started here, they hold
    # /dev/null and the log rather than the pipes of whichever test ran first.
    run wineboot
    ;;
stop)
    wineserver -k </dev/null >/dev/null 2>&1 || true
    # -k returns at once; wait until the server and its processes are gone.
    wineserver -w </dev/null >/dev/null 2>&1 || true
    ;;
*)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac

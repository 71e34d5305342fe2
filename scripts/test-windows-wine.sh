# shellcheck shell=bash
# Sourced by the Windows test scripts, from the repository's folder: wine without the .NET and
# browser installers' dialogs or a sound server, in a prefix of the build's own, and one wine
# server that runs from start_wine to stop_wine. wine reports its own errors only (a crash, a
# program it cannot load), so that a test that fails before printing anything still says why.

export WINEDEBUG=-all,err+all
export WINEDLLOVERRIDES="mscoree,mshtml,winealsa.drv,winepulse.drv="
export WINEPREFIX="$PWD/build/windows/wineprefix"
wine_log="$PWD/build/windows/wine-start.log"

# Stops this prefix's wine server and every wine program still running in it, and waits until
# the server has gone.
stop_wine() {
    timeout 30 wineserver -k >/dev/null 2>&1 || true
    timeout 30 wineserver -w >/dev/null 2>&1 || true
}

# Makes wine ready before anything runs in it: the prefix created (or brought up to date) with
# nothing else running, the server that did it waited out, then one persistent server started
# and a first program run in it. Every later wine program finds the prefix complete and the
# server up, so none of them races the prefix's creation or a server shutting down. Exits with
# one message if wine cannot start.
start_wine() {
    mkdir -p "$(dirname "$wine_log")"
    stop_wine
    if ! { timeout 300 wineboot --init && timeout 300 wineserver -w && wineserver -p &&
        timeout 120 wine cmd /c exit 0; } >"$wine_log" 2>&1; then
        stop_wine
        echo "FAIL: wine cannot start in $WINEPREFIX; what it said (also in $wine_log):" >&2
        tail -n 20 "$wine_log" >&2
        exit 1
    fi
}

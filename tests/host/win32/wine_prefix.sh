#!/usr/bin/env bash
# One Wine prefix for a test run: "setup" makes it afresh, "cleanup" stops its server.
#   wine_prefix.sh setup|cleanup WINE_LOADER PREFIX
set -euo pipefail
action="$1" loader="$2"
export WINEPREFIX="$3" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
server="$(dirname "$loader")/wineserver64"
[ -x "$server" ] || server="$(dirname "$loader")/wineserver"
case "$action" in
  setup)
    rm -rf "$WINEPREFIX"
    "$loader" wineboot -i >/dev/null 2>&1
    "$server" -w
    test -f "$WINEPREFIX/system.reg" || { echo "wine_prefix: wineboot made no prefix in $WINEPREFIX" >&2; exit 1; }
    ;;
  cleanup)
    "$server" -k 2>/dev/null || true
    ;;
esac

#!/usr/bin/env bash
# Start-up, each run timed as a whole process from exec to its exit at the milestone (no pipe in
# the way), alternating with its floor, N runs each; prints the medians and their ratios:
#   1. orvane_business to its first frame, against a bare Qt window to its first frame;
#   2. signed in against the stand-in service, orvane_business to its first order card painted,
#      against a bare Qt program that fetches the same list with one plain GET and paints its
#      first line.
#   bench/startup/run.sh BUILD_DIR [N]
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
if [ -z "${ORVANE_IN_KEYRING_SESSION:-}" ]; then
  exec "$top/scripts/lib/keyring-session" "$0" "$@"
fi
build="$(cd "${1:?build dir}" && pwd)"
n="${2:-15}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
work="$(mktemp -d)"
service_pid=""
trap '[ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

elapsed() { # tenths of a millisecond from exec to exit
  local start end
  start=$(date +%s%N)
  timeout 60 "$@" >/dev/null 2>&1 || echo "bench: $1 ended without reaching its milestone" >&2
  end=$(date +%s%N)
  echo $(( (end - start) / 100000 ))
}
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
report() { # label floor-label app-median floor-median
  awk -v l="$1" -v f="$2" -v a="$3" -v b="$4" -v n="$n" 'BEGIN {
    printf "%s: median %.1f ms over %d runs\n%s: median %.1f ms\nratio: %.2f\n", l, a / 10, n, f, b / 10, a / b }'
}

# 1. First frame (signed out: the app's first frame is its loading page).
app=(); bare=()
for _ in $(seq 1 "$n"); do
  app+=("$(ORVANE_QUIT_AFTER_FIRST_FRAME=1 elapsed "$build/bundle/orvane_business")")
  bare+=("$(BENCH_QUIT_ON_FRAME=1 elapsed "$build/bench/bench_bare_window")")
done
report "orvane_business first frame" "bare Qt window first frame " "$(median "${app[@]}")" "$(median "${bare[@]}")"

# 2. First order card, signed in against the stand-in.
"$build/bin/fake_service" --port 0 --fixture "$top/tools/fake_service/fixtures/demo.json" >"$work/service.out" 2>&1 &
service_pid=$!
for _ in $(seq 1 100); do grep -q '^WebSocket port: ' "$work/service.out" && break; sleep 0.1; done
rest="http://127.0.0.1:$(sed -n 's/^REST port: //p' "$work/service.out")"
ws="ws://127.0.0.1:$(sed -n 's/^WebSocket port: //p' "$work/service.out")/ws/vendor/"
cp -a "$build/bundle" "$work/bundle"
printf 'API_BASE_URL=%s\nSOCKET_URL=%s\n' "$rest" "$ws" >"$work/bundle/data/assets/.env"
mkdir -p "$XDG_CONFIG_HOME/Orvane/orvane_business"
printf '[General]\nlanguage_code=fa\n' >"$XDG_CONFIG_HOME/Orvane/orvane_business/preferences.ini"
export ORVANE_KEYCHAIN_SERVICE=orvane_business_bench
export BENCH_ORDERS_URL="$rest/api/vendor/vendor-orders/?status=waiting"
app=(); bare=()
for _ in $(seq 1 "$n"); do
  "$build/bin/seed_keyring" "$rest" >/dev/null
  app+=("$(ORVANE_QUIT_AFTER_FIRST_ORDER_CARD=1 elapsed "$work/bundle/orvane_business")")
  BENCH_TOKEN="$(curl -s -X POST -H 'Content-Type: application/json' -d '{}' "$rest/__control/issue-tokens" |
    sed -n 's/.*"access":"\([^"]*\)".*/\1/p')"
  export BENCH_TOKEN
  bare+=("$(elapsed "$build/bench/bench_bare_list")")
done
report "orvane_business first order card" "bare Qt list first line     " "$(median "${app[@]}")" "$(median "${bare[@]}")"

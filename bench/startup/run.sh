#!/usr/bin/env bash
# Start-up, each run timed as a whole process from exec to its exit at the milestone (no pipe in
# the way), alternating with its floor, N runs each; prints the medians and their ratios:
#   signed out (a language saved, nothing in the keyring), against a bare Qt window to its first
#   frame: 1. orvane_business to its first frame (the loading page), 2. to the sign-in page painted;
#   signed in against the stand-in service: 3. to its first frame, 4. to the order list page
#   painted, both against the bare window, and 5. to its first order card painted, against a bare
#   Qt program that fetches the same list with one plain GET and paints its first line; and 6. to its
#   first frame with 1,000 orders listed against the same with none listed (goal 1.3).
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
extra_pids=()
trap '[ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null; for p in "${extra_pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_CONFIG_HOME/Orvane/orvane_business"
printf '[General]\nlanguage_code=fa\n' >"$XDG_CONFIG_HOME/Orvane/orvane_business/preferences.ini"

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
    printf "%-44s median %6.1f ms over %d runs\n%-44s median %6.1f ms\n%-44s %.2f\n", l ":", a / 10, n,
      f ":", b / 10, "ratio:", a / b }'
}

"$build/bin/fake_service" --port 0 --fixture "$top/tools/fake_service/fixtures/demo.json" >"$work/service.out" 2>&1 &
service_pid=$!
for _ in $(seq 1 100); do grep -q '^WebSocket port: ' "$work/service.out" && break; sleep 0.1; done
rest="http://127.0.0.1:$(sed -n 's/^REST port: //p' "$work/service.out")"
ws="ws://127.0.0.1:$(sed -n 's/^WebSocket port: //p' "$work/service.out")/ws/vendor/"
cp -a "$build/bundle" "$work/bundle"
printf 'API_BASE_URL=%s\nSOCKET_URL=%s\n' "$rest" "$ws" >"$work/bundle/data/assets/.env"
app="$work/bundle/orvane_business"

# milestone-variable milestone-value label floor(window|list) [signed-in]
measure() {
  local mine=() floor=() _
  for _ in $(seq 1 "$n"); do
    [ -n "${5:-}" ] && "$build/bin/seed_keyring" "$rest" >/dev/null
    mine+=("$(export "$1=$2" && elapsed "$app")")
    if [ "$4" = window ]; then
      floor+=("$(BENCH_QUIT_ON_FRAME=1 elapsed "$build/bench/bench_bare_window")")
    else
      BENCH_TOKEN="$(curl -s -X POST -H 'Content-Type: application/json' -d '{}' "$rest/__control/issue-tokens" |
        sed -n 's/.*"access":"\([^"]*\)".*/\1/p')"
      floor+=("$(BENCH_TOKEN="$BENCH_TOKEN" elapsed "$build/bench/bench_bare_list")")
    fi
  done
  if [ "$4" = window ]; then
    report "orvane_business $3" "bare Qt window first frame" "$(median "${mine[@]}")" "$(median "${floor[@]}")"
  else
    report "orvane_business $3" "bare Qt list first line" "$(median "${mine[@]}")" "$(median "${floor[@]}")"
  fi
}

# Signed out: a keyring entry name nothing was ever stored under.
export ORVANE_KEYCHAIN_SERVICE=orvane_business_bench_signed_out
echo "signed out"
measure ORVANE_QUIT_AFTER_FIRST_FRAME 1 "first frame" window
measure ORVANE_QUIT_AFTER_PAINTING signInPage "sign-in page painted" window

export ORVANE_KEYCHAIN_SERVICE=orvane_business_bench
export BENCH_ORDERS_URL="$rest/api/vendor/vendor-orders/?status=waiting"
echo "signed in"
measure ORVANE_QUIT_AFTER_FIRST_FRAME 1 "first frame" window signed-in
measure ORVANE_QUIT_AFTER_PAINTING screenHome "order list page painted" window signed-in
measure ORVANE_QUIT_AFTER_PAINTING orderCardsViewport "first order card painted" list signed-in

# 6. The same start with 1,000 and with 0 orders on the first page, each against its own stand-in.
declare -A bundle_of rest_of
for count in 0 1000; do
  jq --argjson count "$count" '.orders = [range($count) as $i | .orders[0] + {
      id: (10000 + $i), customer_name: "Customer \($i)", status: "waiting"}]' \
    "$top/tools/fake_service/fixtures/demo.json" >"$work/orders-$count.json"
  "$build/bin/fake_service" --port 0 --fixture "$work/orders-$count.json" --page-size "$(( count > 0 ? count : 1 ))" \
    >"$work/service-$count.out" 2>&1 &
  extra_pids+=($!)
  for _ in $(seq 1 100); do grep -q '^WebSocket port: ' "$work/service-$count.out" && break; sleep 0.1; done
  rest_of[$count]="http://127.0.0.1:$(sed -n 's/^REST port: //p' "$work/service-$count.out")"
  cp -a "$build/bundle" "$work/bundle-$count"
  printf 'API_BASE_URL=%s\nSOCKET_URL=ws://127.0.0.1:%s/ws/vendor/\n' "${rest_of[$count]}" \
    "$(sed -n 's/^WebSocket port: //p' "$work/service-$count.out")" >"$work/bundle-$count/data/assets/.env"
  bundle_of[$count]="$work/bundle-$count/orvane_business"
done
many=(); none=()
for _ in $(seq 1 "$n"); do
  "$build/bin/seed_keyring" "${rest_of[1000]}" >/dev/null
  many+=("$(ORVANE_QUIT_AFTER_PAINTING=orderCardsViewport elapsed "${bundle_of[1000]}")")
  "$build/bin/seed_keyring" "${rest_of[0]}" >/dev/null
  none+=("$(ORVANE_QUIT_AFTER_PAINTING=orderCardsViewport elapsed "${bundle_of[0]}")")
done
report "orvane_business signed in, list painted, 1,000 listed" "the same, 0 listed" "$(median "${many[@]}")" \
  "$(median "${none[@]}")"

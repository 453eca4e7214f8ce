#!/usr/bin/env bash
# The app's actions timed as the user waits (bench_live_actions: the bundle's app against the
# stand-in, from the input to the last frame it causes), each side by side with its floor, the
# processes alternating, P processes each. Prints one figure line per goal:
#   the language switch in the settings with 1,000 listed against 50 listed (goal 1.5);
#   the menu's first opening with 500 foods against 5 (goal 1.5);
#   NEW_ORDER with 50 listed against a bare fixed-row item view (goal 2) and 10,000 against 50 (1.2);
#   paging, scrolled to the end: page 10 (1,000 listed) against page 2 (goal 1.5).
#   bench/live/run.sh BUILD_DIR [P]     (2P processes of each kind, alternating)
# BENCH_LIVE_ONLY="language menu new_order paging" runs only the actions named (default: all).
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=../support/whole_program.sh
. "$top/bench/support/whole_program.sh"
p="${2:-5}"
trap 'rm -rf "$work"' EXIT
export ORVANE_BUNDLE_DIR="$build/bundle" ORVANE_KEYCHAIN_SERVICE=orvane_business_bench_live
# The journeys start $ORVANE_TOOLS_DIR/fake_service: here with the page size each run asks for.
mkdir -p "$work/tools"
printf '#!/bin/sh\nexec "%s" "$@" --page-size "${BENCH_PAGE_SIZE:-10}"\n' "$build/bin/fake_service" \
  >"$work/tools/fake_service"
chmod +x "$work/tools/fake_service"
export ORVANE_TOOLS_DIR="$work/tools"
demo="$top/tools/fake_service/fixtures/demo.json"
live="$build/bench/bench_live_actions"

orders() { # count -> fixture with that many waiting orders
  orders_fixture "$1" "$work/orders-$1.json"
  echo "$work/orders-$1.json"
}
foods() { # count -> fixture with that many foods
  jq --argjson count "$1" '.foods = [range($count) as $i | .foods[$i % (.foods | length)] + {
      id: (1000 + $i), name: "Food number \($i) with a longer name"}]' "$demo" >"$work/foods-$1.json"
  echo "$work/foods-$1.json"
}
# Appends the samples of one run to samples-<name>.
only="${BENCH_LIVE_ONLY:-language menu new_order paging}"
wanted() { [[ " $only " == *" $1 "* ]]; }
run() { # name fixture page-size mode args...
  local name="$1" fixture="$2" size="$3"; shift 3
  wanted "${1#bare_}" || return 0
  if ! ORVANE_FAKE_FIXTURE="$fixture" BENCH_PAGE_SIZE="$size" timeout 300 "$live" "$@" \
    >"$work/out.txt" 2>"$work/err.txt"; then
    echo "bench: live $* failed: $(tail -n 3 "$work/err.txt")" >&2
  fi
  awk '$1 == "sample" {print $3}' "$work/out.txt" >>"$work/samples-$name"
  awk '$1 == "sample" {print $5}' "$work/out.txt" >>"$work/samples-goal-$name"
}
# shellcheck disable=SC2046
samples_median() { median $(cat "$work/samples-$1"); }
figure() { # what app-name floor-name goal
  local a b
  a="$(samples_median "$2")"; b="$(samples_median "$3")"
  awk -v w="$1" -v a="$a" -v b="$b" -v g="$4" -v na="$(wc -l <"$work/samples-$2")" \
    -v nb="$(wc -l <"$work/samples-$3")" 'BEGIN { r = (b > 0) ? a / b : 0
    printf "figure: %s: %.2f ms against %.2f ms (medians of %d and %d), ratio %.2f (goal <= %.2f): %s\n",
      w, a, b, na, nb, r, g, (r > 0 && r <= g) ? "met" : "NOT MET" }'
}

orders50="$(orders 50)"; orders1000="$(orders 1000)"; orders10000="$(orders 10000)"
foods5="$(foods 5)"; foods500="$(foods 500)"
for name in language50 language1000 menu5 menu500 new50 new10000 bare50 page2 page10; do
  : >"$work/samples-$name"; : >"$work/samples-goal-$name"
done
# Two short processes of each kind a turn rather than one long one: a load that comes and goes
# weighs on both sides of a ratio alike.
for _ in $(seq 1 "$p"); do
  for _ in 1 2; do
    run language50 "$orders50" 20000 language 50 2
    run language1000 "$orders1000" 20000 language 1000 2
    run menu5 "$foods5" 10 menu 5
    run menu500 "$foods500" 10 menu 500
    run new50 "$orders50" 20000 new_order 50 5
    run new10000 "$orders10000" 20000 new_order 10000 5
    run bare50 "$orders50" 20000 bare_new_order 50 5
  done
  wanted paging || continue
  : >"$work/out-paging"
  ORVANE_FAKE_FIXTURE="$orders1000" BENCH_PAGE_SIZE=100 timeout 300 "$live" paging 100 10 \
    >"$work/out-paging" 2>"$work/err.txt" || echo "bench: live paging failed: $(tail -n 3 "$work/err.txt")" >&2
  for page in 2 10; do
    awk -v p="page$page" '$2 == p {print $3}' "$work/out-paging" >>"$work/samples-page$page"
    awk -v p="page$page" '$2 == p {print $5}' "$work/out-paging" >>"$work/samples-goal-page$page"
  done
done
for name in language50 language1000 menu5 menu500 new50 new10000 bare50 page2 page10; do
  echo "$name, to the last frame: $(tr '\n' ' ' <"$work/samples-$name")"
  echo "$name, to the goal's frame: $(tr '\n' ' ' <"$work/samples-goal-$name")"
done
figure "language switch as the user waits (choice until the rebuilt list is painted), 1,000 listed against 50 listed" \
  language1000 language50 1.5
figure "menu as the user waits (side-bar click until the last food is painted, fetched and read), 500 foods against 5" \
  menu500 menu5 1.5
figure "NEW_ORDER as the user waits (frame at the socket until its card and the counters are painted), 50 listed against a bare fixed-row item view" \
  new50 bare50 2
figure "NEW_ORDER as the user waits, 10,000 listed against 50 listed" new10000 new50 1.2
figure "paging as the user waits (scroll to the end until the new page's cards are painted), page 10 (1,000 listed) against page 2" \
  page10 page2 1.5
# Where the time goes: the same, to the first frame that shows the goal (the frames after it left out).
measure() { # what app-name floor-name
  awk -v w="$1" -v a="$(samples_median "goal-$2")" -v b="$(samples_median "goal-$3")" 'BEGIN {
    printf "measure: %s, to the first frame that shows it: %.2f ms against %.2f ms, ratio %.2f\n", w, a, b, (b > 0) ? a / b : 0 }'
}
measure "language switch, 1,000 listed against 50 listed" language1000 language50
measure "menu, 500 foods against 5" menu500 menu5
measure "NEW_ORDER, 50 listed against a bare fixed-row item view" new50 bare50
measure "NEW_ORDER, 10,000 listed against 50 listed" new10000 new50

#!/usr/bin/env bash
# Start-up, each run timed from exec to its milestone, not to the end of its teardown
# (bench_time_to_milestone: the milestone is printed once its frame is drawn, with the time), each
# program alternating with its floor, N runs each. Prints the medians and their ratios:
#   figures, with goals: signed out, orvane_business to the sign-in page painted against the essential
#   floor (a keyring read, the bundled fonts, one right-to-left Persian label painted; goal 1.5);
#   signed in against the stand-in, to its first order card painted against the essential floor plus
#   the same GET of the list (goal 1.5); to the list painted with 1,000 orders (the first card) against
#   0 (the empty list's view) (goal 1.3);
#   measures, without a goal, against a bare Qt window with a label to its first frame: the first
#   frame and the sign-in page signed out, the first frame, the order list page and the first card
#   signed in.
#   bench/startup/run.sh BUILD_DIR [N]
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=../support/whole_program.sh
. "$top/bench/support/whole_program.sh"
n="${2:-15}"
service_pids=()
trap 'for p in "${service_pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
mkdir -p "$XDG_CONFIG_HOME/Orvane/orvane_business"
printf '[General]\nlanguage_code=fa\n' >"$XDG_CONFIG_HOME/Orvane/orvane_business/preferences.ini"

timer="$build/bench/bench_time_to_milestone"
fonts="$build/bundle/data/assets/assets/fonts"
# Milliseconds from exec to the milestone, or "failed".
timed() { # milestone command...
  "$timer" "$@" 2>/dev/null || { echo "bench: $2 never reached \"$1\"" >&2; echo failed; }
}
figure() { # what app floor goal
  awk -v w="$1" -v a="$2" -v b="$3" -v g="$4" -v n="$n" 'BEGIN { r = (a > 0 && b > 0) ? a / b : 0
    printf "figure: start-up, %s: %.1f ms against %.1f ms (medians of %d), ratio %.2f (goal <= %.2f): %s\n",
      w, a, b, n, r, g, (r > 0 && r <= g) ? "met" : "NOT MET" }'
}
measure() { # what app floor
  awk -v w="$1" -v a="$2" -v b="$3" -v n="$n" 'BEGIN {
    printf "measure: start-up, %s: %.1f ms against %.1f ms (medians of %d), ratio %.2f\n", w, a, b, n,
      (b > 0) ? a / b : 0 }'
}

# One stand-in per fixture, and a bundle pointing at it: bundle_of[name], rest_of[name].
declare -A bundle_of rest_of
serve() { # name fixture page-size
  "$build/bin/fake_service" --port 0 --fixture "$2" --page-size "$3" >"$work/service-$1.out" 2>&1 &
  service_pids+=($!)
  for _ in $(seq 1 100); do grep -q '^WebSocket port: ' "$work/service-$1.out" && break; sleep 0.1; done
  rest_of[$1]="http://127.0.0.1:$(sed -n 's/^REST port: //p' "$work/service-$1.out")"
  cp -a "$build/bundle" "$work/bundle-$1"
  printf 'API_BASE_URL=%s\nSOCKET_URL=ws://127.0.0.1:%s/ws/vendor/\n' "${rest_of[$1]}" \
    "$(sed -n 's/^WebSocket port: //p' "$work/service-$1.out")" >"$work/bundle-$1/data/assets/.env"
  bundle_of[$1]="$work/bundle-$1/orvane_business"
}
serve demo "$top/tools/fake_service/fixtures/demo.json" 20
for count in 0 1000; do
  orders_fixture "$count" "$work/orders-$count.json"
  serve "listed$count" "$work/orders-$count.json" "$(( count > 0 ? count : 1 ))"
done
app="${bundle_of[demo]}"
bare="$build/bench/bench_bare_window"
floor="$build/bench/bench_essential_floor"

# Signed out: a keyring entry name nothing was ever stored under.
export ORVANE_KEYCHAIN_SERVICE=orvane_business_bench_signed_out
out_frame=(); out_page=(); out_floor=(); out_bare=()
for _ in $(seq 1 "$n"); do
  out_frame+=("$(ORVANE_QUIT_AFTER_FIRST_FRAME=1 timed "first frame" "$app")")
  out_page+=("$(ORVANE_QUIT_AFTER_PAINTING=signInPage timed "painted signInPage" "$app")")
  out_floor+=("$(timed "painted essentialLabel" "$floor" "$fonts")")
  out_bare+=("$(BENCH_QUIT_ON_FRAME=1 timed "first frame" "$bare")")
done

# Signed in, against the demo stand-in; the floors read the same token from the keyring.
export ORVANE_KEYCHAIN_SERVICE=orvane_business_bench
orders_url="${rest_of[demo]}/api/vendor/vendor-orders/?status=waiting"
in_frame=(); in_page=(); in_card=(); in_floor=(); in_bare=()
seed() { "$build/bin/seed_keyring" "$1" >/dev/null; }
for _ in $(seq 1 "$n"); do
  seed "${rest_of[demo]}"
  in_frame+=("$(ORVANE_QUIT_AFTER_FIRST_FRAME=1 timed "first frame" "$app")")
  seed "${rest_of[demo]}"
  in_page+=("$(ORVANE_QUIT_AFTER_PAINTING=screenHome timed "painted screenHome" "$app")")
  seed "${rest_of[demo]}"
  in_card+=("$(ORVANE_QUIT_AFTER_PAINTING=orderCardsViewport timed "painted orderCardsViewport" "$app")")
  in_floor+=("$(timed "painted essentialLabel" "$floor" "$fonts" "$orders_url")")
  in_bare+=("$(BENCH_QUIT_ON_FRAME=1 timed "first frame" "$bare")")
done

# The same start with 1,000 and with 0 orders on the first page, each against its own stand-in.
many=(); none=()
for _ in $(seq 1 "$n"); do
  seed "${rest_of[listed1000]}"
  many+=("$(ORVANE_QUIT_AFTER_PAINTING=orderCardsViewport timed "painted orderCardsViewport" "${bundle_of[listed1000]}")")
  seed "${rest_of[listed0]}"
  none+=("$(ORVANE_QUIT_AFTER_PAINTING=emptyOrders timed "painted emptyOrders" "${bundle_of[listed0]}")")
done

echo "signed out: first frame ${out_frame[*]}; sign-in page ${out_page[*]}; essential floor ${out_floor[*]}; bare window ${out_bare[*]}"
echo "signed in: first frame ${in_frame[*]}; list page ${in_page[*]}; first card ${in_card[*]}; floor with the GET ${in_floor[*]}; bare window ${in_bare[*]}"
echo "1,000 listed ${many[*]}; 0 listed ${none[*]}"
figure "start to the sign-in page painted against the essential floor" \
  "$(median "${out_page[@]}")" "$(median "${out_floor[@]}")" 1.5
figure "start to the first card painted against the essential floor plus the GET" \
  "$(median "${in_card[@]}")" "$(median "${in_floor[@]}")" 1.5
figure "start to the list painted, 1,000 listed against 0 listed" "$(median "${many[@]}")" "$(median "${none[@]}")" 1.3
measure "signed out, start to the first frame against a bare label window" \
  "$(median "${out_frame[@]}")" "$(median "${out_bare[@]}")"
measure "start to the sign-in page painted against a bare label window" \
  "$(median "${out_page[@]}")" "$(median "${out_bare[@]}")"
measure "essential floor against a bare label window" "$(median "${out_floor[@]}")" "$(median "${out_bare[@]}")"
measure "signed in, start to the first frame against a bare label window" \
  "$(median "${in_frame[@]}")" "$(median "${in_bare[@]}")"
measure "signed in, start to the order list page painted against a bare label window" \
  "$(median "${in_page[@]}")" "$(median "${in_bare[@]}")"
measure "signed in, start to the first card painted against a bare label window" \
  "$(median "${in_card[@]}")" "$(median "${in_bare[@]}")"

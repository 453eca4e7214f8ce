#!/usr/bin/env bash
# Idle memory of whole processes, alternating N runs each: orvane_business as the host runs it,
# signed in against the stand-in with 0, 1,000 and 10,000 waiting orders listed (each one page).
# Figures: the app with 1,000 and with 10,000 listed against the app with none (resident set, goals
# 1.3 and 1.6; proportional set with 10,000, goal 1.6): what a listed order costs, apart from what
# the app costs. Measures, without a goal: against the bare Qt window idle. Once a program has drawn
# (the bare window: its first frame; the app: the stand-in has answered the order list) and its CPU
# time has stood still for a second, its resident set (VmRSS, /proc/PID/status) and proportional set
# (Pss, /proc/PID/smaps_rollup) are read. Prints the medians, their ratios, and where the app's
# resident memory goes by mapping, from its last run's smaps.
#   bench/memory/run.sh BUILD_DIR [N]
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
# shellcheck source=../support/whole_program.sh
. "$top/bench/support/whole_program.sh"
n="${2:-5}"
listed=1000
counts=(0 1000 10000)
service_pids=()
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
  for pid in "${service_pids[@]}"; do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo gone; }
# Waits until the milestone command succeeds, then until the program's CPU time stands still.
settle() { # pid milestone-command...
  local pid="$1"; shift
  for _ in $(seq 1 600); do "$@" && break; kill -0 "$pid" 2>/dev/null || return 1; sleep 0.1; done
  local before after
  before="$(cpu_ticks "$pid")"
  for _ in $(seq 1 60); do
    sleep 1
    after="$(cpu_ticks "$pid")"
    [ "$after" = gone ] && return 1
    [ "$after" = "$before" ] && return 0
    before="$after"
  done
}
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
pss_kb() { awk '/^Pss:/ {print $2}' "/proc/$1/smaps_rollup"; }
# Resident kB by mapping: the heap, other anonymous memory, fonts, each shared library.
where() {
  awk '/^[0-9a-f]+-[0-9a-f]+ / {name = (NF >= 6) ? $6 : "[anonymous]"; next}
       /^Rss:/ {rss[name] += $2}
       END {for (m in rss) {
              k = m
              if (m ~ /\.(ttf|otf|ttc)$/) k = "[fonts]"
              sum[k] += rss[m]}
            for (k in sum) if (sum[k] >= 512) printf "  %8d kB  %s\n", sum[k], k}' "/proc/$1/smaps" | sort -rn | head -16
}

# One stand-in per count of waiting orders, all on the first page, and a bundle pointing at each.
declare -A rest_of
for count in "${counts[@]}"; do
  orders_fixture "$count" "$work/orders-$count.json"
  "$build/bin/fake_service" --port 0 --fixture "$work/orders-$count.json" --page-size "$(( count > 0 ? count : 1 ))" \
    --log "$work/requests-$count.log" >"$work/service-$count.out" 2>&1 &
  service_pids+=($!)
  for _ in $(seq 1 100); do grep -q '^WebSocket port: ' "$work/service-$count.out" && break; sleep 0.1; done
  rest_of[$count]="http://127.0.0.1:$(sed -n 's/^REST port: //p' "$work/service-$count.out")"
  ws="ws://127.0.0.1:$(sed -n 's/^WebSocket port: //p' "$work/service-$count.out")/ws/vendor/"
  cp -a "$build/bundle" "$work/bundle-$count"
  printf 'API_BASE_URL=%s\nSOCKET_URL=%s\n' "${rest_of[$count]}" "$ws" >"$work/bundle-$count/data/assets/.env"
done
mkdir -p "$XDG_CONFIG_HOME/Orvane/orvane_business"
printf '[General]\nlanguage_code=fa\n' >"$XDG_CONFIG_HOME/Orvane/orvane_business/preferences.ini"
export ORVANE_KEYCHAIN_SERVICE=orvane_business_bench_memory

listed_answered() { grep -q 'vendor-orders' "$work/requests-$current.log" 2>/dev/null; }
first_frame() { grep -q 'first frame' "$work/bare.out" 2>/dev/null; }

# Starts the program, waits for it to settle and reads its sets into measured_rss and measured_pss;
# with a file name, also where its memory goes. Ends it afterwards.
measure() { # label milestone where-file|"" output command...
  local label="$1" milestone="$2" where_to="$3" output="$4"; shift 4
  "$@" >"$output" 2>&1 &
  program_pid=$!
  if ! settle "$program_pid" "$milestone"; then
    echo "bench: $label did not draw what it should" >&2
    exit 1
  fi
  measured_rss="$(rss_kb "$program_pid")"; measured_pss="$(pss_kb "$program_pid")"
  [ -n "$where_to" ] && where "$program_pid" >"$where_to"
  kill "$program_pid"; wait "$program_pid" 2>/dev/null || true; program_pid=""
}

declare -A app_rss app_pss
bare_rss=(); bare_pss=()
for run in $(seq 1 "$n"); do
  for current in "${counts[@]}"; do
    "$build/bin/seed_keyring" "${rest_of[$current]}" >/dev/null
    : >"$work/requests-$current.log"
    where_to=""
    [ "$current" = "$listed" ] && where_to="$work/where.txt"
    measure "orvane_business ($current listed)" listed_answered "$where_to" "$work/app.out" \
      "$work/bundle-$current/orvane_business"
    app_rss[$current]+="$measured_rss "; app_pss[$current]+="$measured_pss "
  done
  measure "the bare window" first_frame "" "$work/bare.out" "$build/bench/bench_bare_window"
  bare_rss+=("$measured_rss"); bare_pss+=("$measured_pss")
done

report() { # what app floor goal
  awk -v w="$1" -v a="$2" -v b="$3" -v g="$4" 'BEGIN {
    r = a / b
    printf "figure: %s: %.1f MB against %.1f MB, ratio %.2f (goal <= %.2f): %s\n", w, a / 1024, b / 1024, r, g,
      (r <= g) ? "met" : "NOT MET" }'
}
# Against the bare window, which does none of what the app must: a measure, without a goal.
measure() { # what app floor
  awk -v w="$1" -v a="$2" -v b="$3" 'BEGIN {
    printf "measure: %s: %.1f MB against %.1f MB, ratio %.2f\n", w, a / 1024, b / 1024, (b > 0) ? a / b : 0 }'
}
# shellcheck disable=SC2086
med() { median $1; }
for count in "${counts[@]}"; do
  echo "resident sets over $n runs, $count listed: ${app_rss[$count]}kB"
  echo "proportional sets over $n runs, $count listed: ${app_pss[$count]}kB"
done
echo "bare window: ${bare_rss[*]} kB resident, ${bare_pss[*]} kB proportional"
report "idle resident memory, 1,000 orders listed, against 0 listed" \
  "$(med "${app_rss[1000]}")" "$(med "${app_rss[0]}")" 1.3
report "idle resident memory, 10,000 orders listed, against 0 listed" \
  "$(med "${app_rss[10000]}")" "$(med "${app_rss[0]}")" 1.6
report "idle proportional set (Pss), 10,000 orders listed, against 0 listed" \
  "$(med "${app_pss[10000]}")" "$(med "${app_pss[0]}")" 1.6
measure "idle resident memory, $listed orders listed, against the bare window idle" \
  "$(med "${app_rss[$listed]}")" "$(median "${bare_rss[@]}")"
measure "idle proportional set, $listed orders listed, against the bare window idle" \
  "$(med "${app_pss[$listed]}")" "$(median "${bare_pss[@]}")"
echo "where the app's resident memory goes (last run):"
cat "$work/where.txt"

#!/usr/bin/env bash
# Start-up: time from starting a program to its first frame, for orvane_business and for a bare Qt
# window, alternating, N runs each; prints both medians and their ratio.
#   bench/startup/run.sh BUILD_DIR [N]
set -euo pipefail
build="${1:?build dir}"
n="${2:-15}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" ORVANE_QUIT_AFTER_FIRST_FRAME=1 BENCH_QUIT_ON_FRAME=1
cfg="$(mktemp -d)"; trap 'rm -rf "$cfg"' EXIT
export XDG_CONFIG_HOME="$cfg" XDG_RUNTIME_DIR="$cfg/run"; mkdir -p "$cfg/run"; chmod 700 "$cfg/run"
time_to_frame() { # prints tenths of a millisecond from start to the "first frame" line
  local start end
  start=$(date +%s%N)
  "$@" | grep -m1 -q 'first frame'
  end=$(date +%s%N)
  echo $(( (end - start) / 100000 ))  # tenths of a millisecond
}
app=(); bare=()
for _ in $(seq 1 "$n"); do
  app+=("$(time_to_frame "$build/bundle/orvane_business")")
  bare+=("$(time_to_frame "$build/bench/bench_bare_window")")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
ma=$(median "${app[@]}"); mb=$(median "${bare[@]}")
awk -v a="$ma" -v b="$mb" -v n="$n" 'BEGIN {
  printf "orvane_business first frame: median %.1f ms over %d runs\n", a / 10, n
  printf "bare Qt window first frame:  median %.1f ms over %d runs\n", b / 10, n }'
awk -v a="$ma" -v b="$mb" 'BEGIN { printf "ratio: %.2f\n", a / b }'

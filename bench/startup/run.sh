#!/usr/bin/env bash
# Start-up: time from starting a program to its first frame, for orvane_business and for a bare Qt
# window, alternating, N runs each; prints both medians and their ratio.
#   bench/startup/run.sh BUILD_DIR [N]
set -euo pipefail
build="${1:?build dir}"
n="${2:-15}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" ORVANE_QUIT_AFTER_FIRST_FRAME=1 BENCH_QUIT_ON_FRAME=1
cfg="$(mktemp -d)"; trap 'rm -rf "$cfg"' EXIT
export XDG_CONFIG_HOME="$cfg"
time_to_frame() { # prints milliseconds from start to the "first frame" line
  local start end
  start=$(date +%s%N)
  "$@" | grep -m1 -q 'first frame'
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}
app=(); bare=()
for _ in $(seq 1 "$n"); do
  app+=("$(time_to_frame "$build/bundle/orvane_business")")
  bare+=("$(time_to_frame "$build/bench/bench_bare_window")")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
ma=$(median "${app[@]}"); mb=$(median "${bare[@]}")
echo "orvane_business first frame: median ${ma} ms over $n runs"
echo "bare Qt window first frame:  median ${mb} ms over $n runs"
awk -v a="$ma" -v b="$mb" 'BEGIN { printf "ratio: %.2f\n", a / b }'

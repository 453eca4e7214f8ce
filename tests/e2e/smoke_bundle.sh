#!/usr/bin/env bash
# Smoke run of the real bundle under Xvfb: a vendor signed in with the stand-in's tokens (seeded
# into the session's keyring) must reach the order list, which the stand-in's log shows as the
# list request and the vendor subscription; a screenshot of the screen is saved.
#   smoke_bundle.sh BUNDLE_DIR TOOLS_DIR FIXTURE SCREENSHOT
# Runs inside a keyring session (scripts/test, scripts/lib/keyring-session).
set -euo pipefail
bundle="$1" tools="$2" fixture="$3" screenshot="$4"
work="$(mktemp -d /tmp/orvane-smoke.XXXXXX)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cp -a "$bundle" "$work/bundle"
"$tools/fake_service" --port 0 --log "$work/requests.log" --fixture "$fixture" >"$work/service.out" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do grep -q '^WebSocket port: ' "$work/service.out" && break; sleep 0.1; done
rest_port="$(sed -n 's/^REST port: //p' "$work/service.out")"
ws_port="$(sed -n 's/^WebSocket port: //p' "$work/service.out")"
[ -n "$rest_port" ] && [ -n "$ws_port" ] || { echo "smoke: the stand-in did not start" >&2; cat "$work/service.out" >&2; exit 1; }
printf 'API_BASE_URL=http://127.0.0.1:%s\nSOCKET_URL=ws://127.0.0.1:%s/ws/vendor/\n' "$rest_port" "$ws_port" \
  >"$work/bundle/data/assets/.env"

export ORVANE_KEYCHAIN_SERVICE=orvane_business_smoke
"$tools/seed_keyring" "http://127.0.0.1:$rest_port"
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/Orvane/orvane_business"
printf '[General]\nlanguage_code=fa\n' >"$XDG_CONFIG_HOME/Orvane/orvane_business/preferences.ini"

# Xvfb picks a free display and writes its number to the pipe.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1400x900x24 -nolisten tcp >"$work/xvfb.out" 2>&1 &
pids+=($!)
read -r -t 20 display <&3 || { echo "smoke: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"
unset QT_QPA_PLATFORM
"$work/bundle/orvane_business" >"$work/app.out" 2>&1 &
app_pid=$!
pids+=("$app_pid")

seen() { grep -q "$1" "$work/requests.log" 2>/dev/null; }
for _ in $(seq 1 300); do
  if seen '"path":"/api/vendor/vendor-orders/"' && seen 'SUBSCRIBE_VENDOR'; then break; fi
  kill -0 "$app_pid" 2>/dev/null || { echo "smoke: the app ended early" >&2; cat "$work/app.out" >&2; exit 1; }
  sleep 0.1
done
if ! seen '"path":"/api/vendor/vendor-orders/"' || ! seen 'SUBSCRIBE_VENDOR'; then
  echo "smoke: no order list request or vendor subscription reached the stand-in" >&2
  tail -20 "$work/app.out" >&2
  exit 1
fi
# The list is drawn once its answer is in: wait for the app to be idle a moment, then take the screen.
sleep 1
mkdir -p "$(dirname "$screenshot")"
import -display "$DISPLAY" -window root "$screenshot"
echo "smoke: order list reached; screenshot $screenshot"

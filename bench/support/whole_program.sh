# Sourced by the benchmarks of whole programs (start-up, memory, the live actions) after setting
# top: runs the script again inside a private keyring session, then sets build (its first
# argument), a scratch folder work with its own configuration and runtime folders (the caller's
# EXIT trap removes it), offscreen drawing, and the helpers below.
if [ -z "${ORVANE_IN_KEYRING_SESSION:-}" ]; then
  exec "$top/scripts/lib/keyring-session" "$0" "$@"
fi
build="$(cd "${1:?build dir}" && pwd)"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
work="$(mktemp -d)"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# The median of the numbers given, leaving out the word "failed".
median() { printf '%s\n' "$@" | grep -v failed | sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }

# Writes the demo fixture with exactly COUNT waiting orders to FILE.
orders_fixture() { # count file
  jq --argjson count "$1" '.orders = [range($count) as $i | .orders[0] + {
      id: (10000 + $i), customer_name: "Customer \($i)", user_phone: "+9370\(1000000 + $i)", status: "waiting"}]' \
    "$top/tools/fake_service/fixtures/demo.json" >"$2"
}

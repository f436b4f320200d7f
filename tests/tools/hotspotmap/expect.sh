# What the hotspotmap case scripts share (sourced): counting failures and running one case.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# expect EXIT STDERR-SUBSTRING -- ARGS...
expect() {
  local code=$1 message=$2; shift 3
  "$hotspotmap" "$@" > out 2> err < /dev/null
  local got=$?
  if [ "$got" -ne "$code" ] || { [ -n "$message" ] && ! grep -qF -- "$message" err; }; then
    fail "hotspotmap $* -> exit $got, stderr: $(cat err) (expected $code, '$message')"
  fi
}

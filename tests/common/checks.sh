# What the package and install checks share, sourced by each: a scratch folder removed on any
# exit, a count of failed checks that lets every check run before the verdict, and the verdict.

# scratch [TEMPLATE]: a new folder in $work, removed however the script ends.
scratch() {
  work=$(mktemp -d ${1:+"$1"})
  trap 'rm -rf "$work"' EXIT
  trap 'exit 143' TERM
  trap 'exit 130' INT
}

# need TOOL...: ends the script at once when one of them is not installed.
need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (tools/install-deps.sh test installs it)" >&2; exit 1; }
  done
}

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# verdict WHAT: "N WHAT failed" and exit status 1 when a check failed, else PASS.
verdict() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures $1 failed" >&2
    exit 1
  fi
  echo "PASS"
}

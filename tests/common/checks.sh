# What the package and install checks share, sourced by each: a scratch folder removed on any
# exit, a stop for what leaves nothing to check, a count of failed checks that lets every check run
# before the verdict, and the verdict.

# scratch [TEMPLATE]: a new folder in $work, removed however the script ends.
scratch() {
  work=$(mktemp -d ${1:+"$1"})
  trap 'rm -rf "$work"' EXIT
  trap 'exit 143' TERM
  trap 'exit 130' INT
}

# fail MESSAGE: says what failed and ends the script at once, with exit status 1: for what leaves
# the checks after it nothing to look at (no package, no program, no tool). As in desktop.sh.
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# need TOOL...: ends the script at once when one of them is not installed.
need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps.sh test installs it)"
  done
}

# record_failure MESSAGE: says what failed and counts it; the script goes on with the next check.
failures=0
record_failure() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# check_png_icon FILE SIZE: FILE is a PNG picture of SIZE x SIZE pixels. A PNG starts with its
# 8-byte signature, then the IHDR chunk with width and height (big-endian).
check_png_icon() {
  local header
  header=$(od -An -tx1 -N24 "$1" | tr -d ' \n')
  if [ "${header:0:16}" != 89504e470d0a1a0a ]; then
    record_failure "the $2x$2 icon is not a PNG file"
  elif [ "${header:24:8}" != 49484452 ]; then
    record_failure "the $2x$2 icon's PNG has no IHDR chunk first"
  elif [ "${header:32:16}" != "$(printf '%08x%08x' "$2" "$2")" ]; then
    record_failure "the $2x$2 icon is not $2 x $2 (IHDR ${header:32:16})"
  fi
}

# verdict WHAT: "N WHAT failed" and exit status 1 when a check failed, else PASS.
verdict() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures $1 failed" >&2
    exit 1
  fi
  echo "PASS"
}

# check_metainfo FILE HOMEPAGE: the software-centre entry FILE passes AppStream's validator (the
# release's own: 0.16 on Debian 12, 1.0 on Debian 13). HOMEPAGE is the homepage the build was
# given: the entry must carry it; a build given none has none to carry, and then the one finding
# allowed is AppStream 1.0's warning that the homepage is missing.
check_metainfo() {
  local file=$1 homepage=$2 report findings
  if [ -n "$homepage" ]; then
    grep -qF "<url type=\"homepage\">$homepage</url>" "$file" ||
      record_failure "the software-centre entry lacks the homepage $homepage"
  elif grep -q '<url type="homepage">' "$file"; then
    record_failure "the software-centre entry has a homepage the build was not given"
  fi
  report=$(appstreamcli validate --no-net "$file" 2>&1) && return 0
  # Findings are "E: id:line: tag ..." and "W: ...": errors and warnings fail the validation.
  findings=$(printf '%s\n' "$report" | sed -nE 's/^[EW]: [^ ]+ ([^ ]+).*/\1/p' | sort -u | paste -sd' ')
  if [ -n "$homepage" ] || [ "$findings" != url-homepage-missing ]; then
    record_failure "appstreamcli validate: $report"
  else
    echo "appstreamcli validate: no homepage, as the build was given no web address"
  fi
}

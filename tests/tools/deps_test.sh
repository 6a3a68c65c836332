#!/bin/sh
# tools/deps.sh with stand-ins for id, sudo and apt-get on PATH: not root, it says it uses sudo
# before asking; both apt-get runs wait for a held apt lock as tools/windows.sh does; an unknown
# choice ends with status 2 and points to --help, which lists the choices.
set -eu
deps=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/bin"
printf '#!/bin/sh\necho 1000\n' >"$work/bin/id"
printf '#!/bin/sh\necho "sudo $*" >>"%s/log"\nexec "$@"\n' "$work" >"$work/bin/sudo"
printf '#!/bin/sh\necho "apt-get $*" >>"%s/log"\n' "$work" >"$work/bin/apt-get"
chmod +x "$work/bin/id" "$work/bin/sudo" "$work/bin/apt-get"

PATH="$work/bin:$PATH" sh "$deps" run >"$work/out" 2>"$work/err" || fail "deps.sh run: $(cat "$work/err")"
grep -q 'sudo' "$work/err" || fail "not root, and sudo was not announced: $(cat "$work/err")"
grep -q '^sudo ' "$work/log" || fail "apt-get did not run through sudo: $(cat "$work/log")"
for step in update install; do
  grep -q "^apt-get -o DPkg::Lock::Timeout=900 $step" "$work/log" ||
    fail "apt-get $step does not wait for the apt lock: $(cat "$work/log")"
done
grep -q 'install .*libsdl2-dev' "$work/log" || fail "nothing installed: $(cat "$work/log")"

status=0
PATH="$work/bin:$PATH" sh "$deps" --frobnicate >/dev/null 2>"$work/err" || status=$?
[ "$status" -eq 2 ] || fail "an unknown choice gave status $status"
grep -q -- '--help' "$work/err" || fail "the message does not point to --help: $(cat "$work/err")"
PATH="$work/bin:$PATH" sh "$deps" --help >"$work/help" || fail "deps.sh --help"
for choice in run test bench pictures web; do
  grep -q "$choice" "$work/help" || fail "--help does not list $choice"
done
echo "deps.sh: ok"

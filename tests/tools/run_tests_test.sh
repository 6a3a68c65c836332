#!/bin/sh
# tools/run-tests.sh with a stand-in for cmake on PATH: each workflow runs whatever the other
# gave, and the status and the last line say which failed.
set -eu
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/bin" "$work/tools"
cp "$script" "$work/tools/run-tests.sh"
# cmake --workflow --preset NAME: logged, and failed for the names in $failing.
cat >"$work/bin/cmake" <<'STANDIN'
#!/bin/sh
echo "$*" >>"$log"
case " $failing " in *" $3 "*) exit 1 ;; esac
STANDIN
chmod +x "$work/bin/cmake"

# failing PRESETS, then the status and the last line of standard error wanted ("" for none).
for row in ":0:" "linux:1:failed: linux " "linux-asan:1:failed: linux-asan " \
  "linux linux-asan:1:failed: linux linux-asan "; do
  failing=${row%%:*}
  rest=${row#*:}
  want_status=${rest%%:*}
  want_line=${rest#*:}
  : >"$work/log"
  status=0
  log="$work/log" failing="$failing" PATH="$work/bin:$PATH" sh "$work/tools/run-tests.sh" \
    >"$work/out" 2>"$work/err" || status=$?
  [ "$(cat "$work/log")" = "--workflow --preset linux
--workflow --preset linux-asan" ] || fail "with \"$failing\" failing, the workflows run: $(cat "$work/log")"
  [ "$status" -eq "$want_status" ] || fail "with \"$failing\" failing, status $status"
  if [ -n "$want_line" ]; then
    tail -n 1 "$work/err" | grep -qF "$want_line" ||
      fail "with \"$failing\" failing, the last line is: $(tail -n 1 "$work/err")"
  else
    [ ! -s "$work/err" ] || fail "all passed, yet: $(cat "$work/err")"
  fi
done
echo "run-tests.sh: ok"

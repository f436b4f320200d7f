#!/usr/bin/env bash
# formconv's exit codes, messages and notation detection, case by case.
set -u
formconv=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'object Form1: TForm1\n  Caption = '"'"'Hi'"'"'\nend\n' > form.txt
printf 'object Form1: TForm1\n  Caption = \nend\n' > broken.txt
printf 'TPF0\x06TForm1\x05Form1\x07Caption\x06\x02Hi\x00\x00' > form.bin
printf 'TPF0\x06TForm1\x05Fo' > truncated.bin

failures=0
# expect EXIT STDERR-SUBSTRING -- ARGS...
expect() {
  local code=$1 message=$2; shift 3
  "$formconv" "$@" > out 2> err < /dev/null
  local got=$?
  if [ "$got" -ne "$code" ] || { [ -n "$message" ] && ! grep -qF -- "$message" err; }; then
    echo "FAIL: formconv $* -> exit $got, stderr: $(cat err) (expected $code, '$message')"
    failures=$((failures + 1))
  fi
}

expect 0 "" -- form.txt
cmp -s out form.bin || { echo "FAIL: text input did not give the binary form"; failures=$((failures + 1)); }
expect 0 "" -- form.bin
cmp -s out form.txt || { echo "FAIL: binary input did not give the text form"; failures=$((failures + 1)); }
expect 0 "" -- -o written.bin form.txt
cmp -s written.bin form.bin || { echo "FAIL: -o did not write the binary form"; failures=$((failures + 1)); }
expect 0 "" -- --to text form.txt
cmp -s out form.txt || { echo "FAIL: --to text on text did not reproduce it"; failures=$((failures + 1)); }
"$formconv" - < form.bin > out 2> err && cmp -s out form.txt || { echo "FAIL: stdin to stdout"; failures=$((failures + 1)); }
"$formconv" --help | grep -q "Usage: formconv" || { echo "FAIL: --help prints no usage"; failures=$((failures + 1)); }
expect 2 "no input file" --
expect 2 "unknown option -x" -- -x form.txt
expect 2 "more than one input file" -- form.txt form.bin
expect 2 "--to takes text or binary" -- --to pdf form.txt
expect 2 "option -o needs a value" -- form.txt -o
expect 1 "formconv: missing.txt: " -- missing.txt
expect 1 "formconv: broken.txt: 'end' expected but end of text found at line 4, column 1" -- broken.txt
expect 1 "formconv: truncated.bin: Unexpected end of form data" -- truncated.bin
expect 1 "formconv: truncated.bin:" -- -o never.txt truncated.bin
[ ! -e never.txt ] || { echo "FAIL: a failed conversion left an output file"; failures=$((failures + 1)); }
expect 1 "formconv: .: Filename refers to a directory" -- -o . form.txt
# A pipe (or a device such as /dev/null) is written through, not replaced by a file.
mkfifo pipe
timeout 20 cat pipe > piped &
expect 0 "" -- -o pipe form.txt
wait
{ [ -p pipe ] && cmp -s piped form.bin; } || { echo "FAIL: a named pipe was not written through"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "formconv: all cases passed"
exit "$failures"

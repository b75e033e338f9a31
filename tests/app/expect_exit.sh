#!/usr/bin/env bash
# expect_exit.sh CODE COMMAND...: runs COMMAND and passes when it exits with CODE and,
# for a usage error, has written its message to stderr.
expected="$1"; shift
err="$(mktemp)"
"$@" >/dev/null 2>"$err"
actual=$?
if [ "$actual" -ne "$expected" ]; then
  echo "expected exit $expected, got $actual"; cat "$err"; rm -f "$err"; exit 1
fi
if [ "$expected" -ne 0 ] && [ ! -s "$err" ]; then
  echo "expected a message on stderr"; rm -f "$err"; exit 1
fi
rm -f "$err"

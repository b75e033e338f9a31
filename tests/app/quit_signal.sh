#!/usr/bin/env bash
# quit_signal.sh FUZZBOLT SIGNAL CODE: a headless run sent SIGNAL quits the way the game does
# (the quit save runs) and exits with CODE. Checked for `autoplay` (its save must then hold the
# progress of the last fight it printed), for `sim` and for `levels strength` (its workers end).
set -uo pipefail
bin="$1" signal="$2" code="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$bin" --log-level error --data-dir "$work" autoplay --levels 1000000 --json >"$work/out" &
pid=$!
# Wait for two fights, so that the signal lands in the middle of a level.
for _ in $(seq 600); do
    [ "$(wc -l <"$work/out")" -ge 2 ] && break
    sleep 0.05
done
kill -"$signal" $pid
wait $pid
actual=$?
[ "$actual" -eq "$code" ] || { echo "autoplay: expected exit $code after SIG$signal, got $actual"; exit 1; }
# The last fight line (a summary of the advertisements follows it).
last="$(grep '"level":' "$work/out" | tail -n 1)"
shown="${last#*\"level\":}"
saved="$("$bin" --log-level error --data-dir "$work" save show --json)" || exit 1
level="${saved#*\"curGameLevel\":}"
# After a won fight the save is past its level (the 0-based level to play is at least the
# displayed one); after a lost one (the bot loses the third level once) it replays it.
needed="${shown%%,*}"
case "$last" in *'"result":"lose"'*) needed=$((needed - 1)) ;; esac
[ "${level%%,*}" -ge "$needed" ] || { echo "the quit save lost progress: $saved after $last"; exit 1; }

"$bin" --log-level error sim --level 5 >/dev/null &
pid=$!
sleep 0.05
kill -"$signal" $pid
wait $pid
actual=$?
# A fight that ended before the signal arrived exits 0.
[ "$actual" -eq "$code" ] || [ "$actual" -eq 0 ] || { echo "sim: expected exit $code after SIG$signal, got $actual"; exit 1; }

# `levels strength` ends its worker processes and leaves no scratch folder behind.
mkdir "$work/tmp"
TMPDIR="$work/tmp" "$bin" levels strength --seeds 1000 --workers 2 >/dev/null 2>&1 &
pid=$!
sleep 0.5
kill -"$signal" $pid
wait $pid
actual=$?
[ "$actual" -eq "$code" ] || { echo "levels strength: expected exit $code after SIG$signal, got $actual"; exit 1; }
[ -z "$(ls -A "$work/tmp")" ] || { echo "levels strength left $(ls "$work/tmp") behind"; exit 1; }

#!/usr/bin/env bash
# Runs the tool beside a simulated unit: installs what is missing, builds,
# starts a JACK server with the dummy driver unless one is running, starts
# zt4q-sim in its normal mode and then the tool, both on JACK MIDI.
# Without a display the tool runs on a virtual X server (Xvfb); once it has
# connected to the unit, a screenshot is saved and everything is stopped.
# Ctrl+C, or closing the tool's window, stops everything the script started.
#
# Files: build/zt4q-sim-trace.txt (every message the unit received and sent),
# build/zt4q-sim.log, build/jackd.log, build/zt4q-screenshot.png (without a
# display). ZT4Q_BUILD_DIR picks another build folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ZT4Q_BUILD_DIR:-$root/build}"

"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)" --target zt4qinterface zt4q-sim translations

pids=()
cleanup() {
    trap - EXIT INT TERM
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Waits up to $2 seconds until the file $1 holds a line matching $3.
wait_for_line() {
    local file=$1 seconds=$2 pattern=$3 t
    for ((t = 0; t < seconds * 10; t++)); do
        grep -q -- "$pattern" "$file" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# The demo's own JACK server, so that it meets no other JACK user.
export JACK_DEFAULT_SERVER="${JACK_DEFAULT_SERVER:-zt4qdemo}"
export JACK_NO_AUDIO_RESERVATION=1
export ZT4Q_MIDI_API=jack
# A longer period (21 ms) makes the dummy driver's missed cycles, which drop
# MIDI events, rare on a loaded machine.
if [ "$(jack_wait -s "$JACK_DEFAULT_SERVER" -c 2>/dev/null)" != running ]; then
    jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 1024 >"$build/jackd.log" 2>&1 &
    pids+=($!)
    jack_wait -s "$JACK_DEFAULT_SERVER" -w -t 10 >/dev/null
fi

trace="$build/zt4q-sim-trace.txt"
"$build/bin/zt4q-sim" --api jack --trace "$trace" </dev/null >"$build/zt4q-sim.log" 2>&1 &
pids+=($!)
wait_for_line "$build/zt4q-sim.log" 10 '^ports open:' || {
    echo "zt4q-sim did not open its ports:" >&2
    cat "$build/zt4q-sim.log" >&2
    exit 1
}
echo "Simulated unit running; trace in $trace"

tool="$build/bin/zt4qinterface"
if [ -n "${DISPLAY:-}" ]; then
    "$tool"
    exit 0
fi

# No display: a virtual one. It prints its display number on descriptor 3.
displayfile="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$displayfile" 2>"$build/xvfb.log" &
pids+=($!)
wait_for_line "$displayfile" 10 '[0-9]' || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$displayfile")"
rm -f "$displayfile"

# Nobody can close the Version dialog of a first start here: mark this
# version as seen in the program folder's session file, as that dialog does.
session="$build/bin/.ztsession"
if ! grep -q '^\[Last_Version\]' "$session" 2>/dev/null; then
    printf '[Last_Version]\nVersion=354\n' >>"$session"
fi

# The tool writes "ZT4Q Connected - SN: ..." into its monthly log once the
# unit is read.
log="$build/bin/logs/$(date +%y%m)_zt354.log"
before=$(grep -c 'ZT4Q Connected - SN:' "$log" 2>/dev/null || true)
"$tool" &
pids+=($!)
connected=0
for ((t = 0; t < 600; t++)); do
    now=$(grep -c 'ZT4Q Connected - SN:' "$log" 2>/dev/null || true)
    if [ "${now:-0}" -gt "${before:-0}" ]; then
        connected=1
        break
    fi
    sleep 0.1
done
sleep 2   # let the window and the information box paint
shot="$build/zt4q-screenshot.png"
xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >"$shot"
if [ "$connected" = 1 ]; then
    echo "Connected: $(grep 'ZT4Q Connected - SN:' "$log" | tail -n1)"
else
    echo "The tool did not connect within 60 s" >&2
fi
echo "Screenshot: $shot"
echo "Requests the unit received: $(grep -c ' recv ' "$trace" || true) (trace: $trace)"
[ "$connected" = 1 ]

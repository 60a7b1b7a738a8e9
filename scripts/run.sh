#!/usr/bin/env bash
# Runs the tool beside a simulated unit: installs what is missing, builds,
# starts a JACK server with the dummy driver unless one is running, starts
# zt4q-sim in its normal mode and then the tool, both on JACK MIDI.
# Without a display the tool runs on a virtual X server (Xvfb); once it has
# connected to the unit, a picture of its window, with the box it shows painted
# over it, is saved and everything is stopped.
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

# The tool's windows that show, top first, one "id x y title" a line.
tool_windows() {
    local id info
    for id in $(xwininfo -root -children | awk '/\("zt4qinterface" "zt4qinterface"\)/ {print $1}'); do
        info=$(xwininfo -id "$id")
        grep -q 'Map State: IsViewable' <<<"$info" || continue
        printf '%s %s %s %s\n' "$id" \
            "$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")" \
            "$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")" \
            "$(sed -n 's/^xwininfo: Window id: [^ ]* "\(.*\)"$/\1/p' <<<"$info")"
    done
}

grab_window() {
    xwd -id "$1" -silent | xwdtopnm 2>/dev/null
}

# Saves the tool's main window in $1 as a user sees it, and says what it shows.
# With no window manager, a grab of the virtual screen is black wherever a box
# stands over the window: each window is grabbed on its own and every box is
# painted over the main window where it stands.
save_screenshot() {
    local shot=$1 dir windows=() main mainx mainy id x y title boxes=() i
    mapfile -t windows < <(tool_windows)
    if [ ${#windows[@]} -eq 0 ]; then
        echo "No window of the tool to save" >&2
        return 1
    fi
    dir="$(mktemp -d)"
    read -r main mainx mainy _ <<<"${windows[-1]}"
    grab_window "$main" >"$dir/shot.pnm"
    for ((i = ${#windows[@]} - 2; i >= 0; i--)); do
        read -r id x y title <<<"${windows[i]}"
        grab_window "$id" >"$dir/box.pnm"
        pamcomp -xoff=$((x - mainx)) -yoff=$((y - mainy)) "$dir/box.pnm" "$dir/shot.pnm" \
            >"$dir/next.pnm"
        mv "$dir/next.pnm" "$dir/shot.pnm"
        boxes+=("\"$title\"")
    done
    pnmtopng <"$dir/shot.pnm" >"$shot"
    rm -rf "$dir"
    if [ ${#boxes[@]} -gt 0 ]; then
        echo "Screenshot: $shot (the window, with the box ${boxes[*]} painted over it)"
    else
        echo "Screenshot: $shot (the window; no box open)"
    fi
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
    jack_wait -s "$JACK_DEFAULT_SERVER" -w -t 30 >/dev/null
fi

trace="$build/zt4q-sim-trace.txt"
"$build/bin/zt4q-sim" --api jack --trace "$trace" </dev/null >"$build/zt4q-sim.log" 2>&1 &
pids+=($!)
wait_for_line "$build/zt4q-sim.log" 30 '^ports open:' || {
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
wait_for_line "$displayfile" 30 '[0-9]' || { echo "Xvfb did not start" >&2; exit 1; }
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
shot="$build/zt4q-screenshot.png"
if [ "$connected" = 1 ]; then
    echo "Connected: $(grep 'ZT4Q Connected - SN:' "$log" | tail -n1)"
    # The information box follows the connection.
    for ((t = 0; t < 300; t++)); do
        [ "$(tool_windows | wc -l)" -ge 2 ] && break
        sleep 0.1
    done
else
    echo "The tool did not connect within 60 s" >&2
fi
sleep 2   # let the window and its box paint
save_screenshot "$shot" || true
echo "Requests the unit received: $(grep -c ' recv ' "$trace" || true) (trace: $trace)"
[ "$connected" = 1 ]

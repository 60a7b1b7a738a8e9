#!/usr/bin/env python3
"""Start-up time of the tool against a bare Qt window of the same size.

Runs both alternately on a private Xvfb display and reports the median time
from the start of the process to the map of its first top-level window (as
seen by xev on the root window), and the ratio. The tool runs from a copy of
the program folder with a session that holds all 666 mapping rows and no
unit present, once with an empty main configuration file and once with one
whose 128 slots hold every key.

With "session" as third argument it compares instead the start-up with an
empty session file and with one of 50 MB (of valid groups, or one line),
once where the tool can keep the file's copy aside and once where it cannot
(the program folder made immutable, as root).

    bench/startup.py [build folder] [runs] [session]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 9
display = None


def session_text():
    lines = ["[Last_Version]", "Version=354", "", "[Global%20Settings]", "Width=1150",
             "Height=718", "MaxWin=0", ""]
    return "\n".join(lines)


def time_to_map(argv, cwd, env):
    """Seconds from the start of argv to the first MapNotify of a top-level window."""
    xev = subprocess.Popen(["xev", "-display", display, "-root", "-event", "substructure"],
                           stdout=subprocess.PIPE, text=True, bufsize=1)
    time.sleep(0.3)   # xev selects its events before the program starts
    start = time.monotonic()
    program = subprocess.Popen(argv, cwd=cwd, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    elapsed = None
    for line in xev.stdout:
        if line.startswith("MapNotify"):
            elapsed = time.monotonic() - start
            break
    program.kill()
    program.wait()
    xev.kill()
    xev.wait()
    return elapsed


def big_sessions():
    size = 50 * 1024 * 1024
    group = b"[Group%07d]\nKey=%s\n"
    groups = bytearray()
    n = 0
    while len(groups) < size:
        groups += group % (n, b"v" * 40)
        n += 1
    line = b"[Global%20Settings]\nv=" + b"x" * size + b"\n"
    return [("empty session", b""), ("50 MB of groups", bytes(groups)),
            ("one 50 MB line", line)]


def session_runs(folder, env, runs):
    session = os.path.join(folder, ".ztsession")
    open(os.path.join(folder, "_zt4qConfigs.preset"), "w").close()
    # The log folder and the folder of private copies exist before the
    # program folder is made immutable.
    time_to_map([os.path.join(folder, "zt4qinterface")], folder, env)
    medians = {}
    cases = big_sessions()
    for name, content in cases:
        for movable in (True, False):
            times = []
            for _ in range(runs):
                for entry in os.listdir(folder):
                    if entry.startswith(".ztsession"):
                        os.remove(os.path.join(folder, entry))
                with open(session, "wb") as f:
                    f.write(content)
                if not movable:
                    subprocess.run(["chattr", "+i", folder], check=True)
                try:
                    times.append(time_to_map([os.path.join(folder, "zt4qinterface")], folder, env))
                finally:
                    if not movable:
                        subprocess.run(["chattr", "-i", folder], check=True)
            medians[(name, movable)] = statistics.median(times) * 1000
    for movable in (True, False):
        base = medians[("empty session", movable)]
        print("runs %d, %s: empty session %.0f ms" % (
            runs, "copy kept aside" if movable else "no copy possible", base)
            + "".join(", %s %.0f ms (%+.0f ms)" % (name, medians[(name, movable)],
                                                   medians[(name, movable)] - base)
                      for name, _ in cases[1:]))


def main():
    global display
    number = 100 + os.getpid() % 800
    display = ":%d" % number
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                             "-noreset"],
                            stderr=subprocess.DEVNULL)
    socket = "/tmp/.X11-unix/X%d" % number
    for _ in range(100):
        if os.path.exists(socket) or xvfb.poll() is not None:
            break
        time.sleep(0.05)
    if xvfb.poll() is not None:
        sys.exit("Xvfb could not start on " + display)
    folder = tempfile.mkdtemp(prefix="zt4q-startup-")
    try:
        for name in os.listdir(os.path.join(build, "bin")):
            if name == "zt4qinterface" or name.endswith(".qm"):
                shutil.copy(os.path.join(build, "bin", name), folder)
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
        env.pop("ZT4Q_MIDI_API", None)
        if len(sys.argv) > 3 and sys.argv[3] == "session":
            session_runs(folder, env, runs)
            return
        # A returning user's window settings and every mapping row assigned.
        with open(os.path.join(folder, ".ztsession"), "w") as f:
            f.write(session_text())
        subprocess.run([os.path.join(build, "bin", "bench_mapping"), "--write-session",
                        os.path.join(folder, ".ztsession")], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # An empty main configuration file, or one with all 128 slots full.
        configs = os.path.join(folder, "_zt4qConfigs.preset")
        full = os.path.join(folder, "full.preset")
        subprocess.run([os.path.join(build, "bin", "bench_presets"), "--write-configs", full],
                       env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        tool, tool_full, bare = [], [], []
        for _ in range(runs):
            open(configs, "w").close()
            tool.append(time_to_map([os.path.join(folder, "zt4qinterface")], folder, env))
            shutil.copy(full, configs)
            tool_full.append(time_to_map([os.path.join(folder, "zt4qinterface")], folder, env))
            bare.append(time_to_map([os.path.join(build, "bin", "bench_barewindow")], folder, env))
        tool_ms = statistics.median(tool) * 1000
        full_ms = statistics.median(tool_full) * 1000
        bare_ms = statistics.median(bare) * 1000
        print("runs %d: tool %.0f ms, with a full configuration file %.0f ms (+%.0f ms), "
              "bare window %.0f ms, ratio %.2f"
              % (runs, tool_ms, full_ms, full_ms - tool_ms, bare_ms, tool_ms / bare_ms))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
        xvfb.kill()
        xvfb.wait()


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The game's tick rate and CPU use in a real window under Xvfb.

Two scenes: the idle main menu, and play (level 1, Space held so the ship
lives on). The game dumps its state at two ticks of each scene; the files'
write times give the ticks a second, and the game's CPU time read from
/proc at those moments gives its CPU use, start-up left out. With --hold
every buffer swap is held to the next refresh of a display of --hz (60), as
vsync or a compositor would do.

    bench/tick_rate.py [--build DIR] [--ticks N] [--hold] [--hz 60]
"""
import argparse, os, random, subprocess, tempfile, time

here = os.path.dirname(os.path.abspath(__file__))
args = argparse.ArgumentParser()
args.add_argument("--build", default="build")
args.add_argument("--ticks", type=int, default=2400)
args.add_argument("--hold", action="store_true")
args.add_argument("--hz", type=float, default=60)
a = args.parse_args()
bin_dir = os.path.abspath(os.path.join(a.build, "bin"))
tmp = tempfile.mkdtemp()
display = ":%d" % random.randint(90, 190)
xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
time.sleep(1)
env = dict(os.environ, DISPLAY=display, PRESENT_HZ=str(a.hz))
if a.hold:
    lib = os.path.join(tmp, "present_hold.so")
    subprocess.check_call(["cc", "-O2", "-shared", "-fPIC", "-o", lib, os.path.join(here, "present_hold.c"), "-ldl"])
    env["LD_PRELOAD"] = lib
tick_seconds = 1 / os.sysconf("SC_CLK_TCK")

def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * tick_seconds  # utime + stime

def scene(name, script, start):
    path = os.path.join(tmp, name + ".script")
    with open(path, "w") as f:
        f.write(script)
    marks = [start, start + a.ticks]
    dumps = [os.path.join(tmp, "%s%d.json" % (name, t)) for t in marks]
    command = [os.path.join(bin_dir, "qorvane"), "--dev-keys", "--script", path, "--frames", str(marks[1] + 10)]
    for t, d in zip(marks, dumps):
        command += ["--dump", "%d:%s" % (t, d)]
    game = subprocess.Popen(command, cwd=bin_dir, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    cpu = [None, None]
    while game.poll() is None:
        for i, d in enumerate(dumps):
            if cpu[i] is None and os.path.exists(d):
                cpu[i] = cpu_seconds(game.pid)
        time.sleep(0.005)
    wall = os.path.getmtime(dumps[1]) - os.path.getmtime(dumps[0])
    print("%-5s ticks a second: %6.1f   CPU: %5.1f %% of one core" % (name, a.ticks / wall, 100 * (cpu[1] - cpu[0]) / wall))

try:
    scene("menu", "", 800)
    scene("play", "652 down Return\n653 up Return\n800 down Return\n801 up Return\n1600 down Space\n", 1700)
finally:
    xvfb.kill()

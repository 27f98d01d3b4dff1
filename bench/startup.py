#!/usr/bin/env python3
"""Start-up to quit of pinwheel, headless (one frame) or offscreen (first frame drawn).

usage: bench/startup.py [--runs 15] [--offscreen] PINWHEEL [OTHER_PINWHEEL]

Each run gets a fresh copy of a data folder at level 136 (made once with the
bot). Prints wall and CPU seconds (min/median/max) per binary; with two
binaries they run in turn and the ratio is taken pair by pair.
"""
import argparse, os, shutil, statistics, subprocess, sys, tempfile, time


def run(argv, env):
    t0 = time.perf_counter()
    p = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, ru = os.wait4(p.pid, 0)
    return time.perf_counter() - t0, ru.ru_utime + ru.ru_stime, os.waitstatus_to_exitcode(status)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=15)
    ap.add_argument("--offscreen", action="store_true")
    ap.add_argument("binaries", nargs="+")
    a = ap.parse_args()
    work = tempfile.mkdtemp(prefix="pw-startup-")
    save = os.path.join(work, "save")
    subprocess.run([a.binaries[0], "--headless", "--autoplay", "--level", "135", "--attempts", "1",
                    "--mute", "--data", save], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env = dict(os.environ)
    mode = ["--headless"]
    if a.offscreen:
        env["SDL_VIDEODRIVER"] = "offscreen"
        mode = []
    rows = {b: [] for b in a.binaries}
    for r in range(a.runs + 1):
        for b in a.binaries:
            data = os.path.join(work, f"d{r}")
            shutil.rmtree(data, ignore_errors=True)
            shutil.copytree(save, data)
            got = run([b] + mode + ["--frames", "1", "--mute", "--seed", "1", "--data", data], env)
            if r > 0:  # the first round warms the caches
                rows[b].append(got)
    shutil.rmtree(work, ignore_errors=True)
    mmm = lambda v: "/".join(f"{x:.3f}" for x in (min(v), statistics.median(v), max(v)))
    print(f"{'offscreen' if a.offscreen else 'headless'} start-up to quit, {a.runs} runs, min/median/max")
    for b in a.binaries:
        rs = rows[b]
        print(f"{b}\n  wall s {mmm([x[0] for x in rs])}   cpu s {mmm([x[1] for x in rs])}   rc {sorted({x[2] for x in rs})}")
    if len(a.binaries) == 2:
        ratio = [x[0] / y[0] for x, y in zip(rows[a.binaries[0]], rows[a.binaries[1]])]
        print(f"wall ratio first/second {mmm(ratio)}")


if __name__ == "__main__":
    sys.exit(main())

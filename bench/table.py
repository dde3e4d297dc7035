#!/usr/bin/env python3
"""Runs quorvel-bench in rounds and gives the rows of docs/benchmarks.md under its one rule.

A row is met when the median of its rounds, at least nine, is within the target. Each round runs every benchmark
once, one after another, so that the two sides of a row are measured seconds apart; a ratio is taken within a round,
and its median and spread (lowest to highest) over the rounds. Counter conditions ("no allocation", "10 draws") are
judged by their median in the same way.

    bench/table.py --rounds 9 --order alternate [--cpus 2-5] [--filter REGEX] [--runs FILE]
    bench/table.py --from FILE [FILE...] [--by-order]   # the rows from runs already taken
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys
from dataclasses import dataclass, field

HERE = os.path.dirname(os.path.abspath(__file__))
BENCH = os.path.join(HERE, "..", "build", "release", "bin", "quorvel-bench")
ENOUGH_ROUNDS = 9


@dataclass
class Row:
    name: str  # the benchmark judged
    what: str  # what it times
    against: str = ""  # its twin or other size, for a ratio
    ratio: float = 0  # the most that name / against may be
    most: float = 0  # the most time, in the unit below, when the target is a time
    unit: str = "µs"  # that of the target; the figures take the unit that suits them
    counters: dict = field(default_factory=dict)  # counter: the most it may be
    least: dict = field(default_factory=dict)  # counter: the least it may be
    target: str = ""  # as the table states it


ROWS = [
    Row("Binding/Method", "a script calling a bound method", "Binding/MethodBaseline", 0.7, target="0.7 times"),
    Row("Binding/Property", "a script reading a bound property", "Binding/MethodBaseline", 0.6, target="0.6 times"),
    Row("Pack/Open", "opening and decompressing a pack", "Pack/OpenBaseline", 1.11,
        target="0.9 of its speed (1.11 times its time)"),
    Row("Objects/Reparent/25000", "moving an object to another parent among 25,000", "Objects/Reparent/25", 1.1,
        target="level"),
    Row("Objects/Idle/25000", "an empty frame with 25,000 objects", "Objects/Idle/0", 1.1, target="level"),
    Row("Launch/Cold", "starting the client with real GL to `startup.lua`, the data folder emptied before each",
        most=500, unit="ms", target="500 ms"),
    Row("Root/IdleFrame", "a whole frame of the running game with nothing to do (the counter: before drawing)",
        counters={"beforeDrawing": 20, "allocations": 0}, target="20 µs before drawing, no allocation"),
    Row("Downloads/Pass/2000", "one scheduling pass over 2,000 waiting downloads", most=1, unit="ms", target="1 ms"),
    Row("Pools/Idle/10000", "a frame of the asset pools with 10,000 resident", "Pools/Idle/100", 1.1, target="level"),
    Row("Entity/Build/1000", "building an entity tree of 1,000 nodes", most=1, unit="ms", target="1 ms"),
    Row("Entity/Build/10000", "the same with 10,000 nodes", "Entity/Build/1000", 11, target="linear: 11 times"),
    Row("Entity/Build/30000", "the same with 30,000 nodes", "Entity/Build/1000", 32, target="32 times"),
    Row("Entity/Idle/10000", "a frame of the entity runtime with 10,000 idle nodes", "Entity/Idle/100", 1.1,
        target="level"),
    Row("Entity/FillPools", "filling the component pools (the counter: the longest frame, in ms)",
        counters={"longest_frame_ms": 4}, target="4 ms"),
    Row("Canvas/Rows", "a canvas of rows drawn", counters={"draws": 10}, target="10 draws"),
    Row("Window/Open", "a window of 1,001 elements from its template to the submitted frame", most=2, unit="ms",
        counters={"draws": 10}, target="2 ms, 10 draws"),
    Row("Window/Idle", "a frame of that window with nothing changed", most=50, counters={"allocations": 0},
        target="50 µs, no allocation"),
    Row("Window/ChangeText", "a frame of that window in which one text changes", "Window/ChangeTextBaseline", 1.5,
        target="1.5 times"),
    Row("Animation/Actors/1000", "a frame of 1,000 animators, 40 bones and two layers each",
        "Animation/ActorsBaseline/1000", 1.5, target="1.5 times"),
    Row("Animation/Actors/1000", "the same", "Animation/Actors/100", 11, target="linear: 11 times"),
    Row("Animation/Culled/1000", "1,000 animators that cull completely", "Animation/Actors/1000", 0.1,
        target="a tenth"),
    Row("ClassicText/Chat/100", "a chat of 100 emoji texts rebuilt", "ClassicText/ChatBaseline/100", 1.5,
        counters={"allocations": 0}, target="1.5 times, no allocation"),
    Row("Controls/HitTest", "a pointer tested against 2,000 nodes", most=100, target="100 µs"),
    Row("Layout/ResizeOneChild/1000", "one child resized among 1,000 columns", "Layout/ResizeOneChild/10", 1.1,
        counters={"laidOut": 1}, target="level, one column laid out"),
    Row("List/Fling/100000", "a frame of a flung list of 100,000", "List/Fling/100", 1.2,
        counters={"allocations": 0}, target="1.2 times, no allocation"),
    Row("ClassicList/Fling/100000", "the same as a classic list", "ClassicList/Fling/100", 1.2,
        counters={"allocations": 0}, target="1.2 times, no allocation"),
    Row("Pipeline/Renderers/5000", "a frame of 5,000 renderers through the pipeline", most=2, unit="ms",
        counters={"allocations": 0}, target="2 ms, no allocation"),
    Row("Pipeline/Renderers/20000", "the same with 20,000", "Pipeline/Renderers/5000", 5.1,
        target="n log n: 5.1 times"),
    Row("Features/Instances", "instanced features drawn", counters={"draws": 100}, target="100 draws"),
    Row("Features/BoundsCulling/10000", "a frame of bounds culling over 10,000", "Features/BoundsCulling/100", 1.1,
        target="level"),
    Row("Scene/Culling/30000", "a frame of a streamed scene's culling, 30,000 at the same density",
        "Scene/Culling/1000", 1.1, target="level"),
    Row("ClassicScene/Culling/30000", "the same for a classic scene", "ClassicScene/Culling/1000", 1.1,
        target="level"),
    Row("ClassicScene/Load", "a classic map of 2,000 renderers built again from its downloaded data",
        "ClassicScene/LoadBaseline", 1.5, target="1.5 times"),
    Row("Path/Open", "a path over the open walk grid", "Path/OpenBaseline", 3, counters={"allocations": 0},
        target="3 times, no allocation"),
    Row("Net/Tcp", "framed messages over loopback (the counter: messages a second)",
        least={"items_per_second": 0.5e6}, target="0.5 million a second"),
    Row("Debugger/Hierarchy/10000", "the debugger's searched hierarchy, only the matches drawn",
        "Debugger/Hierarchy/1000", 11, target="linear: 11 times"),
    Row("Debugger/Hierarchy/10000", "the same", most=2, unit="ms", target="2 ms"),
    Row("Particles/Simulate/10000", "a step of 10,000 particles", "Particles/SimulateBaseline/10000", 1.5,
        counters={"allocations": 0}, target="1.5 times, no allocation"),
    Row("Particles/RingBuffer/100000", "1,000 births into a full ring buffer of 100,000, each taking its oldest away",
        "Particles/RingBuffer/10000", 1.1, counters={"allocations": 0},
        target="level: it follows the births, no allocation"),
    Row("Particles/Draw", "8 systems of 1,000 under 2 materials", counters={"draws": 8}, target="8 draws"),
    Row("Particles/Collide/2000", "2,000 particles bouncing on a floor of the physics world",
        "Particles/CollideBaseline/2000", 2.4, counters={"allocations": 0}, target="2.4 times, no allocation"),
    Row("Particles/Campfire", "a frame of the sample's campfire, its three systems stepped within the frame's budget "
        "(the counters: units of the budget a frame and its arrival spend, of 32,768)", most=50,
        counters={"units": 1000, "arrivalUnits": 1000}, target="50 µs, a thousand units"),
    Row("Skeleton2D/Update/100", "100 skeletons of 30 bones animated and meshed", "Skeleton2D/UpdateBaseline/100", 2,
        counters={"allocations": 0}, target="2 times, no allocation"),
    Row("Effects/Create", "a pooled entity effect of 9 nodes", "Effects/CreateBaseline", 2, target="2 times"),
    Row("Actors/LevelOfDetail/1000", "one frame's level-of-detail pass, the camera moving",
        "Actors/LevelOfDetail/100", 1.1, counters={"allocations": 0}, target="level, no allocation"),
    Row("Actors/Create", "a pooled actor with 3 parts and its attachments", "Actors/CreateBaseline", 2,
        target="2 times"),
    Row("Moveable/Walkers/1000", "a frame of 1,000 walkers on a ground of 20,000 triangles, one ground cast each",
        "Moveable/Walkers/100", 11, target="linear: 11 times"),
    Row("Followers/Plates/1000", "a frame of 1,000 name plates following their targets",
        "Followers/PlatesBaseline/1000", 1.5, counters={"allocations": 0}, target="1.5 times, no allocation"),
    Row("Physics/Raycast/Mesh", "a ray straight down onto that ground", "Physics/RaycastBaseline/Mesh", 1.5,
        counters={"allocations": 0}, target="1.5 times, no allocation"),
    Row("Profiles/ClosedHook", "the nine profile hooks of a frame, profiling closed", "Profiles/ClosedHookBaseline",
        1.5, target="1.5 times"),
]

UNITS = {"ns": 1, "µs": 1e3, "ms": 1e6}


def plain(name):
    """The name as the table gives it, without the options that the library adds to it."""
    return re.sub(r"/(real_time|iterations:\d+)$", "", name)


def load_runs(paths):
    runs = {}
    for path in paths:
        with open(path) as lines:
            for line in lines:
                run = json.loads(line)
                runs.setdefault((path, run["round"]), {})[plain(run["name"])] = run
    return runs


def number(value, digits=3):
    if value == 0 or value != value:
        return f"{value:g}"
    text = f"{value:.{digits}g}"
    return f"{float(text):,.0f}" if abs(value) >= 10 ** digits else f"{float(text):g}"


def median(values):
    return statistics.median(sorted(values))


def span(values):
    return f"{number(min(values))} to {number(max(values))}"


def counter_text(counter, values):
    """A counter by its median, and its range where the rounds differ."""
    middle = median(values)
    return f"{counter} {number(middle)}" + ("" if min(values) == max(values) else f" ({span(values)})")


def judge(row, rounds):
    """The row's median, spread, rounds, loads and verdict over the rounds that measured it."""
    def good(r, name):
        return name in r and not r[name]["error"]

    taken = [r for r in rounds if good(r, row.name) and (not row.against or good(r, row.against))]
    if not taken:
        return None
    met = True
    own = [r[row.name]["real_ns"] for r in taken]
    unit = next(u for u, size in (("ms", 1e6), ("µs", 1e3), ("ns", 1)) if median(own) >= size or u == "ns")

    def shown(values):
        return [value / UNITS[unit] for value in values]

    if row.against:
        other = [r[row.against]["real_ns"] for r in taken]
        ratios = [a / b for a, b in zip(own, other)]
        met &= median(ratios) <= row.ratio
        figure = f"{number(median(ratios))} times ({number(median(shown(own)))} against " \
                 f"{number(median(shown(other)))} {unit})"
        spread = span(ratios)
    else:
        met &= not row.most or median(own) <= row.most * UNITS[row.unit]
        figure, spread = f"{number(median(shown(own)))} {unit}", f"{span(shown(own))} {unit}"
    extras = []
    for counter, limit in list(row.counters.items()) + list(row.least.items()):
        values = [r[row.name]["counters"].get(counter, float("nan")) for r in taken]
        met &= median(values) <= limit if counter in row.counters else median(values) >= limit
        extras.append(counter_text(counter, values))
    if extras:
        figure += "; " + ", ".join(extras)
    loads = [r[row.name]["load"] for r in taken]
    verdict = ("met" if met else "not met") + ("" if len(taken) >= ENOUGH_ROUNDS else f" (only {len(taken)} rounds)")
    return figure, spread, len(taken), f"{min(loads):.1f}–{max(loads):.1f}", verdict


def read(path):
    try:
        with open(path, encoding="utf-8") as source:
            return source.read()
    except OSError:
        return ""


def size_text(kib):
    return f"{kib // 1024:g} MB" if kib >= 1024 and kib % 1024 == 0 else (
        f"{kib / 1024:.3g} MB" if kib >= 1024 else f"{kib} KB")


def machine():
    """The machine as it describes itself now: processor, caches, cores, memory, compiler. The table is only true of
    the machine that it was made on, so it says which that was rather than keeping an old one's description."""
    cpuinfo = read("/proc/cpuinfo")
    model = re.search(r"^model name\s*:\s*(.+)$", cpuinfo, re.M)
    mhz = re.search(r"^cpu MHz\s*:\s*([\d.]+)$", cpuinfo, re.M)
    hypervisor = " under a hypervisor" if re.search(r"^flags\s*:.*\bhypervisor\b", cpuinfo, re.M) else ""
    processor = model.group(1).strip() if model else "an unnamed processor"
    if mhz:
        processor += f" at {float(mhz.group(1)) / 1000:.3g} GHz"
    caches = []
    base = "/sys/devices/system/cpu/cpu0/cache"
    for index in sorted(os.listdir(base)) if os.path.isdir(base) else []:
        folder = os.path.join(base, index)
        kind = read(os.path.join(folder, "type")).strip()
        if kind == "Instruction":
            continue
        level = read(os.path.join(folder, "level")).strip()
        size = re.match(r"(\d+)K", read(os.path.join(folder, "size")).strip())
        shared = read(os.path.join(folder, "shared_cpu_list")).strip()
        if not size:
            continue
        whose = "a core" if shared in ("", "0") else f"shared by processors {shared}"
        name = f"L{level}d" if kind == "Data" else f"L{level}"
        caches.append(f"{size_text(int(size.group(1)))} of {name} ({whose})")
    memory = re.search(r"^MemTotal:\s*(\d+) kB", read("/proc/meminfo"), re.M)
    try:
        version = subprocess.run(["c++", "--version"], capture_output=True, text=True).stdout.splitlines()[0]
        compiler = "c++ " + version.split()[-1]
    except (OSError, IndexError):
        compiler = "an unnamed compiler"
    parts = [f"A machine{hypervisor} that reports {processor}, with {os.cpu_count()} processors"]
    if caches:
        parts.append(", ".join(caches))
    if memory:
        parts.append(f"{int(memory.group(1)) / 1024 / 1024:.3g} GB of memory")
    return "; ".join(parts) + f" (`/proc/cpuinfo`, `/sys/devices/system/cpu/cpu0/cache/`); {compiler}, release build."


def table(rounds, every_row):
    """The rows, each judged over the rounds. A row that ran in no round is left out of a filtered run, whose rounds
    were never meant to hold it; in a run of every benchmark it stays, as not met, since its benchmark went missing."""
    lines = ["| Benchmark | What it times | Against | Target | Median | Spread | Rounds | Load | Verdict |",
             "|---|---|---|---|---|---|---|---|---|"]
    ran = {name for r in rounds for name in r}
    for row in ROWS:
        judged = judge(row, rounds)
        missing = [f"`{name}`" for name in (row.name, row.against) if name and name not in ran]
        if not judged and not every_row and len(missing) == (2 if row.against else 1):
            continue
        against = f"`{row.against}`" if row.against else "—"
        if judged:
            cells = judged
        elif missing and not every_row:
            cells = ("not run", "", 0, "", f"not judged: {' and '.join(missing)} did not run")
        else:
            cells = ("not measured", "", 0, "", "not met")
        lines.append(f"| `{row.name}` | {row.what} | {against} | {row.target} | " + " | ".join(map(str, cells)) + " |")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=ENOUGH_ROUNDS)
    parser.add_argument("--order", default="alternate", choices=["forward", "reverse", "alternate"])
    parser.add_argument("--cpus", help="runs the benchmarks on these processors only (taskset's list)")
    parser.add_argument("--filter", default=".")
    parser.add_argument("--min-time", type=float, help="the library's least time of a repetition, in seconds")
    parser.add_argument("--runs", default="runs.jsonl", help="where the runs are written")
    parser.add_argument("--bench", default=BENCH)
    parser.add_argument("--by-order", action="store_true",
                        help="also gives each row's median and verdict over the forward and the reverse rounds apart")
    parser.add_argument("--from", dest="sources", nargs="+", help="runs already taken")
    options = parser.parse_args()

    sources = options.sources
    if not sources and not os.access(options.bench, os.X_OK):
        sys.exit(f"table.py: there is no {os.path.relpath(options.bench)}; it is built with the tests' packages, "
                 "which ./check installs (docs/benchmarks.md says how to build it alone)")
    if not sources:
        command = [options.bench, f"--rounds={options.rounds}", f"--order={options.order}",
                   f"--benchmark_filter={options.filter}", f"--runs_out={options.runs}"]
        if options.min_time:
            command.append(f"--benchmark_min_time={options.min_time}")
        if options.cpus:
            command = ["taskset", "-c", options.cpus] + command
        print(" ".join(command), file=sys.stderr)
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        sources = [options.runs]
    runs = load_runs(sources)
    if not options.sources:
        print("## The machine\n\n" + machine() + "\n")
    print(table(list(runs.values()), every_row=not options.sources and options.filter == "."))
    if options.by_order:
        print("\n" + by_order(runs))


def by_order(runs):
    """Each row's median and verdict over the forward rounds and over the reverse ones, from alternate order, and
    how far the two orders lie apart."""
    lines = ["| Benchmark | Against | Forward rounds | Reverse rounds |", "|---|---|---|---|"]
    halves = [[r for (path, index), r in runs.items() if index % 2 == keep] for keep in (0, 1)]
    differing, widest = [], (0, "")
    for row in ROWS:
        judged = [judge(row, half) for half in halves]
        cells = [f"{j[0].split(' (')[0].split(';')[0]}, {j[4].split(' (')[0]}" if j else "—" for j in judged]
        against = f"`{row.against}`" if row.against else row.target
        lines.append(f"| `{row.name}` | {against} | {cells[0]} | {cells[1]} |")
        if all(judged):
            if judged[0][4].split(" (")[0] != judged[1][4].split(" (")[0]:
                differing.append(row.name)
            medians = [float(j[0].split(" ")[0].replace(",", "")) for j in judged]
            gap = abs(medians[0] - medians[1]) / min(medians)
            widest = max(widest, (gap, f"{row.name} against {row.against or row.target}"))
    lines.append(f"\nVerdicts that differ between the orders: {', '.join(differing) or 'none'}. The widest gap "
                 f"between the two orders' medians: {widest[0]:.1%}, {widest[1]}.")
    return "\n".join(lines)


if __name__ == "__main__":
    main()

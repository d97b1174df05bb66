#!/usr/bin/env python3
"""Turns google-benchmark JSON runs of two builds into the README's Markdown table.

    bench_table.py BASE_NAME base-1.json [...] -- now-1.json [...]

Each figure is the median over the runs given for its side."""
import json
import statistics
import sys


def medians(paths):
    runs = {}
    for path in paths:
        with open(path) as f:
            for b in json.load(f)["benchmarks"]:
                if b.get("error_occurred"):
                    continue
                for counter in ("us/frame", "max_us", "allocs/frame", "frames"):
                    if counter in b:
                        runs.setdefault(b["name"], {}).setdefault(counter, []).append(b[counter])
    return {name: {k: statistics.median(v) for k, v in counters.items()} for name, counters in runs.items()}


def table(base_name, base, now):
    def cell(side, name, counter, digits):
        value = side.get(name, {}).get(counter)
        return "—" if value is None else f"{value:,.{digits}f}"

    lines = [
        f"| benchmark | µs/frame {base_name} | µs/frame now | now / {base_name} | allocs/frame {base_name} "
        f"| allocs/frame now | frames |",
        "|---|---:|---:|---:|---:|---:|---:|",
    ]
    for name in sorted(now, key=lambda n: (not n.startswith("BM_Walkthrough"), n)):
        b, n = base.get(name, {}).get("us/frame"), now[name].get("us/frame")
        ratio = "—" if not b or n is None else f"{n / b:.2f}"
        label = name.removeprefix("BM_").replace("/", " ")
        lines.append(
            f"| {label} | {cell(base, name, 'us/frame', 1)} | {cell(now, name, 'us/frame', 1)} | {ratio} "
            f"| {cell(base, name, 'allocs/frame', 2)} | {cell(now, name, 'allocs/frame', 2)} "
            f"| {cell(now, name, 'frames', 0)} |")
    return "\n".join(lines)


def main(argv):
    if len(argv) < 4 or "--" not in argv:
        sys.exit(__doc__)
    split = argv.index("--")
    print(table(argv[1], medians(argv[2:split]), medians(argv[split + 1:])))


if __name__ == "__main__":
    main(sys.argv)

#!/usr/bin/env python3
"""Makes large GTFS-JP feeds in a temporary folder and times hy3tool on them.

  tests/tools/measure-big-feeds.py build/bin/hy3tool

big:       1,000,000 stop_times rows (3,334 trips of 300 stops), 30 zones of
           10 stops and a rule for every zone pair (465 rules): it imports.
long-rows: the same feed with fare_rules.txt's header naming 2 columns and
           its rows holding 4 (as a real prefecture feed was published).
conflicts: the same feed with 3,000 route-only rules of 3,000 prices: every
           one of the trip's 44,850 stop pairs has ~4.5 million conflicting
           rule pairs.
big-ride:  the big feed again, with --ride (the trip file of its first trip).
Each line: the case, the exit status, seconds and peak memory (/usr/bin/time).
Nothing is kept: the feeds are made again at every run.
"""
import os
import subprocess
import sys
import tempfile

STOPS, TRIPS = 300, 3334
FULL = str.maketrans("0123456789", "０１２３４５６７８９")


def write(path, lines):
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def make(folder, rules):
    os.makedirs(folder)
    write(f"{folder}/stops.txt", ["stop_id,stop_name,zone_id"] + [f"S{i},停留所{str(i).translate(FULL)},Z{i // 10}" for i in range(STOPS)])
    write(f"{folder}/routes.txt", ["route_id,route_type", "R1,3"])
    write(f"{folder}/trips.txt", ["route_id,service_id,trip_id"] + [f"R1,W,T{t}" for t in range(TRIPS)])
    with open(f"{folder}/stop_times.txt", "w", encoding="utf-8") as f:
        f.write("trip_id,arrival_time,departure_time,stop_id,stop_sequence\n")
        for t in range(TRIPS):
            for i in range(STOPS):
                time = f"{6 + (t * 3 + i) // 60 % 18}:{(t * 3 + i) % 60:02d}:00"
                f.write(f"T{t},{time},{time},S{i},{i + 1}\n")
    write(f"{folder}/fare_attributes.txt", ["fare_id,price"] + [f"F{p},{p}" for p in range(100, 3100)])
    write(f"{folder}/fare_rules.txt", rules)


def main():
    tool = sys.argv[1] if len(sys.argv) > 1 else "build/bin/hy3tool"
    pairs = [(a, b) for a in range(STOPS // 10) for b in range(a, STOPS // 10)]
    zone_rules = [f"F{100 + (b - a) % 3000},R1,Z{a},Z{b}" for a, b in pairs]
    cases = {
        "big": ["fare_id,route_id,origin_id,destination_id"] + zone_rules,
        "long-rows": ["fare_id,route_id"] + zone_rules,
        "conflicts": ["fare_id,route_id"] + [f"F{p},R1" for p in range(100, 3100)],
        "big-ride": None,
    }
    with tempfile.TemporaryDirectory() as tmp:
        for name, rules in cases.items():
            feed = f"{tmp}/{name}"
            ride = []
            if rules is None:
                feed, ride = f"{tmp}/big", ["--ride", f"{tmp}/1.trip"]
            else:
                make(feed, rules)
            r = subprocess.run(["/usr/bin/time", "-f", "%e s %M KB", tool, "gtfs", feed, "--route", "R1"] + ride +
                               [f"{tmp}/1.hy3"], capture_output=True, text=True)
            lines = r.stderr.strip().splitlines()
            print(f"{name}: exit {r.returncode}, {lines[-1]}, {len(lines) - 1} lines of messages")
            print(f"  first: {lines[0][:160] if len(lines) > 1 else '-'}")


if __name__ == "__main__":
    main()

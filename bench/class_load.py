#!/usr/bin/python3
"""A class handing in at once: ljlab-class on loopback (a data folder of its own), one
activity, STUDENTS students each handing in RUNS lab records from THREADS connections within
a minute; prints the hand-ins' latency (p50, p99, the slowest), the rate and the server's
peak memory (VmHWM).

Usage: class_load.py LJLAB_CLASS SITE_DIR [students=300] [runs=3] [threads=30]
"""
import concurrent.futures
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request

RECORD = "sequence,what,Density\n" + "".join(f"{k},Run,0.3\n" for k in range(1, 40))


def call(address, path, body=None, token=None):
    request = urllib.request.Request(address + path, data=body and json.dumps(body).encode())
    request.add_header("Content-Type", "application/json")
    if token:
        request.add_header("Authorization", "Bearer " + token)
    with urllib.request.urlopen(request, timeout=30) as answer:
        return answer.status, json.loads(answer.read())


def main():
    program, site = sys.argv[1], sys.argv[2]
    given = [int(a) for a in sys.argv[3:6]]
    students, runs, threads = given + [300, 3, 30][len(given):]
    with tempfile.TemporaryDirectory() as data:
        server = subprocess.Popen([program, "serve", "--data", data, "--listen", "127.0.0.1:0",
                                   "--site", site], stdout=subprocess.PIPE, text=True)
        line = server.stdout.readline()
        address, token = line.split(" ", 1)[1].strip().split("/teacher#")
        _, made = call(address, "/api/activities", {"title": "Load", "seed": 1}, token)
        path = f"/api/activities/{made['code']}/handins"

        def hand_in(k):
            start = time.perf_counter()
            status, _ = call(address, path, {"student": f"s{k // runs}", "client_id": f"c{k}",
                                             "record": RECORD})
            assert status == 201, status
            return time.perf_counter() - start

        began = time.perf_counter()
        with concurrent.futures.ThreadPoolExecutor(threads) as pool:
            latencies = sorted(pool.map(hand_in, range(students * runs)))
        took = time.perf_counter() - began
        with open(f"/proc/{server.pid}/status") as status:
            peak = next(l.split()[1] for l in status if l.startswith("VmHWM"))
        _, listed = call(address, path, token=token)
        server.terminate()
        server.wait()
    n = len(latencies)
    print(f"{n} hand-ins of {students} students from {threads} connections in {took:.2f} s "
          f"({n / took:.0f}/s); latency p50 {1000 * statistics.median(latencies):.1f} ms, "
          f"p99 {1000 * latencies[int(0.99 * (n - 1))]:.1f} ms, slowest "
          f"{1000 * latencies[-1]:.1f} ms; server peak memory {int(peak) / 1024:.1f} MiB; "
          f"{len(listed)} stored")
    return 0 if len(listed) == n else 1


if __name__ == "__main__":
    sys.exit(main())

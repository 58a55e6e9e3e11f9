#!/usr/bin/python3
"""A class handing in at once: ljlab-class on loopback (a data folder of its own), one
activity, STUDENTS students each handing in RUNS lab records from THREADS connections within
a minute; prints the hand-ins' latency (p50, p99, the slowest), the rate and the server's
peak memory (VmHWM). With LJLAB_CLASS_POSTGRES=1 the server stores them in a PostgreSQL of
the benchmark's own (Debian's, in a temporary folder, reached by its socket only).

Usage: class_load.py LJLAB_CLASS SITE_DIR [students=300] [runs=3] [threads=30]
"""
import contextlib
import glob
import concurrent.futures
import json
import os
import pwd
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


@contextlib.contextmanager
def postgres(folder):
    """A PostgreSQL cluster in `folder` (run as user postgres under root); yields its address."""
    bin_dir = sorted(glob.glob("/usr/lib/postgresql/*/bin"))[-1]
    as_owner = ["runuser", "-u", "postgres", "--"] if os.geteuid() == 0 else []
    if os.geteuid() == 0:
        owner = pwd.getpwnam("postgres")
        os.chown(folder, owner.pw_uid, owner.pw_gid)
    data = os.path.join(folder, "data")
    subprocess.run(as_owner + [f"{bin_dir}/initdb", "-D", data, "-A", "trust", "-U", "postgres"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(as_owner + [f"{bin_dir}/pg_ctl", "-D", data, "-l", f"{folder}/log", "-w",
                               "-o", f"-c listen_addresses='' -k {folder} -p 54330", "start"],
                   check=True, stdout=subprocess.DEVNULL)
    try:
        yield f"postgresql://postgres@/postgres?host={folder}&port=54330"
    finally:
        subprocess.run(as_owner + [f"{bin_dir}/pg_ctl", "-D", data, "-m", "fast", "stop"],
                       stdout=subprocess.DEVNULL)


def main():
    program, site = sys.argv[1], sys.argv[2]
    given = [int(a) for a in sys.argv[3:6]]
    students, runs, threads = given + [300, 3, 30][len(given):]
    with contextlib.ExitStack() as stack:
        data = stack.enter_context(tempfile.TemporaryDirectory())
        database = []
        if os.environ.get("LJLAB_CLASS_POSTGRES"):
            folder = stack.enter_context(tempfile.TemporaryDirectory())
            database = ["--database", stack.enter_context(postgres(folder))]
        command = [program, "serve", "--data", data, "--listen", "127.0.0.1:0", "--site", site]
        server = subprocess.Popen(command + database, stdout=subprocess.PIPE, text=True)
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
    store = "PostgreSQL" if os.environ.get("LJLAB_CLASS_POSTGRES") else "SQLite"
    print(f"{store}: {n} hand-ins of {students} students from {threads} connections in "
          f"{took:.2f} s ({n / took:.0f}/s); "
          f"latency p50 {1000 * statistics.median(latencies):.1f} ms, "
          f"p99 {1000 * latencies[int(0.99 * (n - 1))]:.1f} ms, slowest "
          f"{1000 * latencies[-1]:.1f} ms; server peak memory {int(peak) / 1024:.1f} MiB; "
          f"{len(listed)} stored")
    return 0 if len(listed) == n else 1


if __name__ == "__main__":
    sys.exit(main())

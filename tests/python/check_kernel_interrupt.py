"""The notebook's stop button: a Jupyter kernel running a long run is interrupted as the
notebook interrupts it (SIGINT from the kernel manager), and the cell ends with
ljlab.Interrupted while the system keeps the state it reached, ready for the next cell."""

import os
import sys
import tempfile
import time

from jupyter_client.manager import start_new_kernel


def run_cell(client, code, timeout=120):
    """Executes `code`; returns (the error's name or None, what it printed on stdout)."""
    msg_id = client.execute(code)
    error, text = None, ""
    while True:
        msg = client.get_iopub_msg(timeout=timeout)
        if msg["parent_header"].get("msg_id") != msg_id:
            continue
        kind, content = msg["msg_type"], msg["content"]
        if kind == "stream" and content["name"] == "stdout":
            text += content["text"]
        elif kind == "error":
            error, text = content["ename"], text + content["evalue"]
        elif kind == "status" and content["execution_state"] == "idle":
            return error, text


def main():
    marker = os.path.join(tempfile.mkdtemp(), "started")
    manager, client = start_new_kernel(kernel_name="python3")
    try:
        error, text = run_cell(client, "import ljlab\n"
                                       "s = ljlab.System(particles=20000, density=0.8, seed=1)")
        assert error is None, text
        # The cell's error must not cancel the cells queued after it (the notebook's own way).
        msg_id = client.execute(
            "s.run(10**9, every=1, callback=lambda s, i: i['done'] == 1 and "
            f"open({marker!r}, 'w').close())", stop_on_error=False)
        deadline = time.monotonic() + 120
        while not os.path.exists(marker):
            assert time.monotonic() < deadline, "the run never started"
            time.sleep(0.05)
        manager.interrupt_kernel()
        while True:
            msg = client.get_iopub_msg(timeout=120)
            if msg["parent_header"].get("msg_id") == msg_id and msg["msg_type"] == "error":
                break
        print(msg["content"]["ename"] + ": " + msg["content"]["evalue"])
        assert msg["content"]["ename"] == "Interrupted", msg["content"]
        error, text = run_cell(client, "print(s.step, s.time, len(s.run(10)), s.step)")
        assert error is None, text
        print("the next cell: step, time, records of run(10), step after it:", text.strip())
        step, _, runs, after = text.split()
        assert int(step) >= 1 and runs == "1" and int(after) == int(step) + 10, text
        return 0
    finally:
        client.stop_channels()
        manager.shutdown_kernel(now=True)


if __name__ == "__main__":
    sys.exit(main())

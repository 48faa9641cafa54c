"""Runs in Python threads: the same bytes as runs one after another, in less
wall time (the GIL is released while the library calculates); Ctrl-C stops a
long sweep with KeyboardInterrupt and writes nothing."""

import _thread
import os
import threading
import time
from concurrent.futures import ThreadPoolExecutor

import pytest

import zelbaros
from conftest import EXAMPLES

SPEEDS = [2000.0, 2500.0, 3000.0, 3500.0, 4000.0, 4500.0, 5000.0, 5500.0]


def run_at(case, speed):
    c = case.copy()
    c.speed = speed
    return zelbaros.run(c).to_json()


def test_eight_runs_in_threads_equal_eight_in_a_row():
    case = zelbaros.read_case(os.path.join(EXAMPLES, "three_supports"))
    in_a_row = [run_at(case, s) for s in SPEEDS]
    # Wall times: the threads must win once in five tries, on a machine with
    # cores to spare (a machine loaded beyond its cores says nothing of them).
    times = []
    for _ in range(5):
        t0 = time.perf_counter()
        for s in SPEEDS:
            run_at(case, s)
        serial = time.perf_counter() - t0
        t0 = time.perf_counter()
        with ThreadPoolExecutor(max_workers=8) as pool:
            in_threads = list(pool.map(lambda s: run_at(case, s), SPEEDS))
        parallel = time.perf_counter() - t0
        assert in_threads == in_a_row
        times.append((parallel, serial))
        if parallel < serial:
            break
    cores = os.cpu_count() or 1
    if cores >= 4 and os.getloadavg()[0] < cores - 2:
        assert any(p < s for p, s in times), times


def test_the_gil_is_released_while_a_sweep_calculates():
    # Python code of another thread goes on while the library calculates.
    case = zelbaros.read_case(os.path.join(EXAMPLES, "three_supports"))
    ticks = []
    done = threading.Event()

    def tick():
        while not done.is_set():
            ticks.append(time.perf_counter())
            time.sleep(0.001)

    t = threading.Thread(target=tick)
    t.start()
    try:
        start = time.perf_counter()
        zelbaros.sweep(case, [2000.0 + 10.0 * k for k in range(40)], jobs=1)
        end = time.perf_counter()
    finally:
        done.set()
        t.join()
    during = [x for x in ticks if start < x < end]
    assert len(during) >= 10, (len(during), end - start)


def test_ctrl_c_stops_a_sweep_and_writes_nothing(tmp_path):
    case = zelbaros.read_case(os.path.join(EXAMPLES, "three_supports"))
    speeds = [1000.0 + 10.0 * k for k in range(2000)]
    out = tmp_path / "table.csv"
    calls = []
    timer = threading.Timer(0.5, _thread.interrupt_main)
    timer.start()
    t0 = time.perf_counter()
    try:
        with pytest.raises(KeyboardInterrupt):
            s = zelbaros.sweep(case, speeds, jobs=2, progress=lambda done, total: calls.append(done))
            s.to_csv(out)
    finally:
        timer.cancel()
    stopped_after = time.perf_counter() - t0
    assert not out.exists() and os.listdir(tmp_path) == []
    # It stopped well before the sweep's end: far fewer points than asked.
    assert calls and calls[-1] < len(speeds)
    assert stopped_after < 30.0
    # The module goes on working after it.
    assert zelbaros.run(case).status == "finished"

"""Times the Python module's calls against the library's own (the benchmarks
run_in_memory/demo of bench_run): a run of the demo from Python, and a
100-speed Bearing.coefficients of a plain bearing on 8 threads against the
command's sweep of a rotor on two such bearings over the same speeds.

    PYTHONPATH=build/python python3 bench/python_run.py build
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import zelbaros

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(SOURCE, "build")


def best(f, repeat):
    t = []
    for _ in range(repeat):
        t0 = time.perf_counter()
        f()
        t.append(time.perf_counter() - t0)
    return min(t)


case = zelbaros.read_case(os.path.join(SOURCE, "examples", "demo"))
py = best(lambda: zelbaros.run(case), 300)
out = subprocess.run([os.path.join(build, "bench_run"), "--benchmark_filter=run_in_memory/demo",
                      "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=false",
                      "--benchmark_format=csv"], capture_output=True, text=True).stdout
lib = min(float(line.split(",")[3]) for line in out.splitlines()
          if line.startswith('"run_in_memory/demo"')) / 1000.0  # ms -> s
print("demo run: Python %.3f ms, library %.3f ms, ratio %.3f" % (py * 1e3, lib * 1e3, py / lib))

# 100 speeds of a plain bearing, 8 threads, against the command's sweep of
# the validation's rotor (two such bearings, the load shared) over them.
sys.path.insert(0, os.path.join(SOURCE, "validation"))
sys.dont_write_bytecode = True
import validate  # noqa: E402

row = {"LD": 0.5, "S": 0.319, "att": 48.14}
b = zelbaros.Bearing(diameter=validate.D, length=row["LD"] * validate.D, clearance=validate.C,
                     viscosity=validate.viscosity(row["S"], row["LD"]),
                     lobes=[validate.full_segments(row["att"])[0]], grid=(validate.NPTS, validate.NZ),
                     min_film=validate.HLIM)
speeds = [1000.0 + 50.0 * k for k in range(100)]
coef = best(lambda: b.coefficients(speeds, validate.W, jobs=8), 3)
work = tempfile.mkdtemp()
try:
    validate.write_case(work, row["LD"], row["S"], validate.full_segments(row["att"]))
    text = ",".join("%g" % s for s in speeds)
    cmd = best(lambda: subprocess.run([os.path.join(build, "zelbaros"), "sweep", "--speed", text, "--jobs", "8",
                                       "-C", work], capture_output=True, check=True), 3)
finally:
    shutil.rmtree(work)
print("100 speeds on 8 threads: Bearing.coefficients %.3f s, command sweep %.3f s, ratio %.3f"
      % (coef, cmd, coef / cmd))

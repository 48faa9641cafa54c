"""Job directories as untrusted input: a good sweep job directory, tampered
one fault at a time (manifest fields, parts, files that are not regular
files, a case directory that is not the job's), must be refused by collect
with the right exit status and a message naming the file and field, never
crash or hang, and write nothing; command lines with empty names are usage
errors; a job directory is never written over another job or left half made.

usage: tampered_test.py ZELBAROS EXAMPLES"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import Checks, copy_case, run, slurp  # noqa: E402

zelbaros, examples = os.path.abspath(sys.argv[1]), sys.argv[2]
c = Checks()
TIMEOUT = 30  # a FIFO that blocked a reader would end the run here


def edit(path, change):
    """Applies `change` to the JSON document of `path`."""
    with open(path) as f:
        d = json.load(f)
    change(d)
    with open(path, "w") as f:
        json.dump(d, f)


def replace_with(kind):
    def put(path):
        os.rename(path, path + ".elsewhere")
        if kind == "dir":
            os.mkdir(path)
        elif kind == "fifo":
            os.mkfifo(path)
        else:
            os.symlink(os.path.basename(path) + ".elsewhere", path)
    put.whole = True  # replaces the file instead of editing its JSON
    return put


def stamp(path):
    """When the file was last changed, or None."""
    try:
        return os.stat(path).st_mtime_ns
    except FileNotFoundError:
        return None


def point(n, change):
    return lambda d: change(d["points"][n])


def bearing(change):
    return lambda d: change(d["points"][0]["bearings"][0])


def set_at(path, value):
    """Sets the member at `path` (keys and indices from the document's root)."""
    def change(d):
        for k in path[:-1]:
            d = d[k]
        d[path[-1]] = value
    return change


def stopped_with(**stop):
    """Makes the first point a stopped one, its stop's fields changed by `stop`."""
    def change(d):
        p = d["points"][0]
        s = {"kind": "pass_limit", "support": 0, "message": "x", "residual": 0}
        s.update(stop)
        p["outcome"].update(status="stopped", exit_status=2, stop=s)
        p["bearings"] = []
    return change


def dotted(path):
    return "".join(f"[{k}]" if isinstance(k, int) else ("." if i else "") + k
                   for i, k in enumerate(path))


with tempfile.TemporaryDirectory() as tmp:
    case = copy_case(examples, "demo", os.path.join(tmp, "case"))
    other = copy_case(examples, "three_supports", os.path.join(tmp, "other"))
    good = os.path.join(tmp, "good")
    st, out, err = run(zelbaros, "sweep", "-C", case, "--speed", "1000,2750", "--slurm", good)
    st2, out, err2 = run(zelbaros, "sweep", "--tasks", "all", good)
    if not c.check(st == 0 and st2 == 0, f"a good job directory: {err} {err2}"):
        c.done()
    st, out, err = run(zelbaros, "collect", good)
    c.check(st == 0, f"the good job directory collects: {st} {err}")
    wyn = os.path.join(case, "WYN")
    sentinel = {n: b"earlier " + n.encode() for n in os.listdir(wyn)}

    # Each tampered job directory: what is done to it, the exit status of
    # collect, and a text its message must hold.
    missing = os.path.join(tmp, "no", "such", "case")
    manifest = "manifest.json"
    part = "parts/task-1.json"
    rows = [
        (manifest, lambda d: d.update(chunk=-1, tasks=0), 1, "'chunk'"),
        (manifest, lambda d: d.update(chunk=2.5), 1, "'chunk'"),
        (manifest, lambda d: d.update(chunk=3, tasks=1), 1, "'chunk'"),
        (manifest, lambda d: d.update(tasks=5), 1, "'tasks'"),
        (manifest, lambda d: d.update(kind="sweeps"), 1, "'kind'"),
        (manifest, lambda d: d.update(speeds_rpm=[1000, -5]), 1, "'speeds_rpm[1]'"),
        (manifest, lambda d: d.update(speeds_rpm=[1000, 1.7e308]), 1, "'speeds_rpm[1]'"),
        (manifest, lambda d: d.update(case=""), 1, "'case'"),
        (manifest, lambda d: d.update(case="case"), 1, "'case'"),
        (manifest, lambda d: d.update(case="/"), 1, "'case'"),
        (manifest, lambda d: d.update(case=missing), 1, "'case'"),
        (manifest, lambda d: d.update(case=other), 1, "'case'"),
        (manifest, replace_with("dir"), 1, "a directory"),
        (manifest, replace_with("fifo"), 1, "not a regular file"),
        (manifest, replace_with("link"), 1, "symbolic link"),
        (part, replace_with("dir"), 2, "a directory"),
        (part, replace_with("fifo"), 2, "not a regular file"),
        (part, point(0, lambda p: p["bearings"].append(p["bearings"][0])), 2,
         "3 bearings for the case's 2 supports"),
        (part, point(0, lambda p: p["bearings"].pop()), 2, "1 bearings for the case's 2"),
        (part, bearing(lambda b: b.update(EPS=1.797e308)), 2, "bearings[0].EPS'"),
        (part, bearing(lambda b: b.update(EPS="nan")), 2, "bearings[0].EPS'"),
        (part, point(0, lambda p: p["outcome"].update(status="melted")), 2,
         "'points[0].outcome.status': the name of a status expected, not 'melted'"),
        (part, point(0, lambda p: p["outcome"].update(status=0)), 2, "'points[0].outcome.status'"),
        (part, point(0, lambda p: p["outcome"].update(exit_status=2)), 2,
         "'points[0].outcome.exit_status'"),
        (part, point(0, lambda p: p["outcome"].update(status="stopped", exit_status=2, stop={
            "kind": 4, "support": 1, "message": "x", "residual": 0})), 2,
         "'points[0].outcome.stop.kind'"),
        (part, point(0, lambda p: p.update(search="quick")), 2, "'points[0].search'"),
        # A part of the first format (enums as numbers, no "format") is refused, not misread.
        (part, lambda d: d.pop("format"), 2, "another version of zelbaros (part format 1"),
        (part, lambda d: d.update(format=3), 2, "part format 3, this version reads 2"),
        (part, point(0, lambda p: p.update(seconds=-1)), 2, "'points[0].seconds'"),
        (part, lambda d: d.update(task=1.5), 2, "another job or task"),
        (part, lambda d: d.update(program=7), 2, "another job or task"),
        (part, lambda d: d.update(id=["x"]), 2, "another job or task"),
        (part, set_at(["points", 0, "speed_rpm"], 2751), 2, "another speed than the manifest"),
    ]
    # Every other field a part holds, each tampered alone: refused by its name.
    pt, br = ["points", 0], ["points", 0, "bearings", 0]
    fields = [(br + ["support"], 2), (br + ["support"], 0)]
    fields += [(br + [k], "x") for k in ("GAM_rad", "x_m", "y_m", "WX_N", "WY_N", "residual_N")]
    fields += [(br + ["GAM_N_per_m", k], "x") for k in ("GAM11", "GAM12", "GAM21", "GAM22")]
    fields += [(br + ["BETA_N_s_per_m", k], "x") for k in ("BETA11", "BETA12", "BETA21", "BETA22")]
    fields += [(br + ["characteristics", k], "x")
               for k in ("EPS", "GAM_deg", "FI_deg", "GM_kW", "QC_m3_per_s", "PMAX_Pa", "HMIN_m")]
    fields += [(br + ["segments"], [{}]), (pt + ["start_rpm"], -1), (pt + ["last_pass"], -1)]
    fields += [(pt + ["counters", k], -1) for k in ("sweeps", "node_updates", "evaluations")]
    rows += [(part, set_at(path, value), 2, "'" + dotted(path) + "'") for path, value in fields]
    rows += [(part, stopped_with(**{k: v}), 2, "'points[0].outcome.stop." + k + "'")
             for k, v in (("support", 3), ("message", 5), ("residual", "x"))]
    for n, (name, change, status, says) in enumerate(rows):
        job = os.path.join(tmp, f"job{n}")
        shutil.copytree(good, job)
        path = os.path.join(job, name)
        change(path) if getattr(change, "whole", False) else edit(path, change)
        for name_, text in sentinel.items():
            with open(os.path.join(wyn, name_), "wb") as f:
                f.write(text)
        what = f"row {n} ({name}: {says})"
        root_table = stamp("/WYN/PRZYKLAD.sweep.csv")
        try:
            st, out, err = run(zelbaros, "collect", job, timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            c.check(False, f"{what}: collect hangs")
            continue
        c.check(st == status, f"{what}: collect exits {st}, not {status}: {err}")
        c.check(says in err and (status == 2 or name in err), f"{what}: the message: {err}")
        c.check(all(slurp(os.path.join(wyn, k)) == v for k, v in sentinel.items()),
                f"{what}: the earlier tables are kept")
        c.check(not os.path.exists(missing) and stamp("/WYN/PRZYKLAD.sweep.csv") == root_table,
                f"{what}: nothing is made outside the case")
        if status == 2:
            c.check("task 1 (speeds 2750)" in err, f"{what}: the damaged task is listed: {err}")

    # --task and --tasks refuse a manifest or part that is not a regular file.
    for kind in ("dir", "fifo"):
        job = os.path.join(tmp, f"task-{kind}")
        shutil.copytree(good, job)
        replace_with(kind)(os.path.join(job, manifest))
        for args in (["--task", "0"], ["--tasks", "all"]):
            try:
                st, out, err = run(zelbaros, "sweep", *args, job, timeout=TIMEOUT)
                c.check(st == 1 and "manifest.json" in err, f"{args} with a {kind} manifest: {st} {err}")
            except subprocess.TimeoutExpired:
                c.check(False, f"{args} with a {kind} manifest hangs")
    job = os.path.join(tmp, "task-part-dir")
    shutil.copytree(good, job)
    replace_with("dir")(os.path.join(job, "parts", "task-0.json"))
    st, out, err = run(zelbaros, "sweep", "--task", "0", job, timeout=TIMEOUT)
    c.check(st == 1 and "task 0 failed" in err, f"--task with a directory as its part: {st} {err}")

    # Empty names are usage errors; nothing is written into the working directory.
    cwd = os.path.join(tmp, "cwd")
    os.mkdir(cwd)
    for args in (["sweep", "-C", case, "--speed", "1000", "--slurm", ""],
                 ["sweep", "-C", "", "--speed", "1000"],
                 ["-C", ""], ["check", "-C", ""],
                 ["batch", case, ""], ["batch", "--slurm", "", case],
                 ["collect", ""], ["sweep", "--task", "0", ""]):
        st, out, err = run(zelbaros, *args, cwd=cwd)
        c.check(st == 64 and "Try" in err, f"{args}: exit {st}, not 64: {err}")
    c.check(os.listdir(cwd) == [], f"nothing written into the working directory: {os.listdir(cwd)}")

    # A job directory is new or empty, found by where the path leads.
    before = slurp(os.path.join(good, manifest))
    os.symlink(good, os.path.join(tmp, "link-to-good"))
    for where, jobdir in ((good, "."), (tmp, "link-to-good"), (tmp, "good/parts/..")):
        st, out, err = run(zelbaros, "sweep", "-C", case, "--speed", "3000", "--slurm", jobdir,
                           cwd=where)
        c.check(st == 1 and "not empty" in err, f"--slurm {jobdir} in {where}: {st} {err}")
    c.check(slurp(os.path.join(good, manifest)) == before, "the job's manifest is kept")

    # A --chunk above the number of points is one task of all of them.
    st, out, err = run(zelbaros, "sweep", "-C", case, "--speed", "1000,2750", "--chunk", "9",
                       "--slurm", os.path.join(tmp, "big-chunk"))
    c.check(st == 0 and "2 points in 1 array tasks of 2" in out, f"--chunk 9: {st} {out} {err}")
    st, out, err = run(zelbaros, "sweep", "--tasks", "all", os.path.join(tmp, "big-chunk"))
    st2, out, err2 = run(zelbaros, "collect", os.path.join(tmp, "big-chunk"))
    c.check(st == 0 and st2 == 0, f"--chunk 9 collects: {st} {st2} {err} {err2}")

    # A case directory whose name is not UTF-8: refused, no job directory left.
    latin = os.path.join(os.fsencode(tmp), b"caf\xe9")
    shutil.copytree(os.fsencode(case), latin)
    for args in ([b"sweep", b"-C", latin, b"--speed", b"1000"], [b"batch", latin]):
        jobdir = os.path.join(tmp, "latin-job")
        st, out, err = run(zelbaros, *args, b"--slurm", jobdir.encode())
        c.check(st == 1 and "UTF-8" in err, f"{args[0]} --slurm of a non-UTF-8 name: {st} {err}")
        c.check(not os.path.exists(jobdir), f"{args[0]}: no half-made job directory")

c.done()

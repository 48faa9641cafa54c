"""The cluster path without a cluster: a sweep and a batch written as job
directories under awkward names, their job script run here as Slurm would run
each array task, collected byte for byte against the local run; a task's part
removed, named by collect (exit 2) and run again; refused command lines.

usage: jobdir_test.py ZELBAROS EXAMPLES"""
import json
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import AWKWARD, Checks, copy_case, run, slurp, tables  # noqa: E402

zelbaros, examples = os.path.abspath(sys.argv[1]), sys.argv[2]
SPEEDS = "1000,200,2750,4000,5000"  # 200 stops: a stopped point among finished ones
c = Checks()


def run_script(script, task, cwd):
    """The job script as slurmd runs it for one array task."""
    env = dict(os.environ, SLURM_ARRAY_TASK_ID=str(task))
    env.pop("SLURM_CPUS_PER_TASK", None)
    return subprocess.run(["sh", script], cwd=cwd, env=env, timeout=120).returncode


with tempfile.TemporaryDirectory() as tmp:
    local = copy_case(examples, "demo", os.path.join(tmp, "local"))
    case = copy_case(examples, "demo", os.path.join(tmp, AWKWARD))
    jobdir = os.path.join(tmp, "jobs " + AWKWARD)
    local_run = run(zelbaros, "sweep", "-C", local, "--speed", SPEEDS, "--jobs", "2")
    c.check(local_run[0] == 2, f"local sweep exit 2 (200 stops): {local_run}")

    # 1. The job directory: manifest, scripts that the shell accepts, the case copied.
    st, out, err = run(zelbaros, "sweep", "-C", case, "--speed", SPEEDS, "--slurm", jobdir,
                       "--chunk", "2", "--sbatch", "--time=5 --comment='a b'")
    c.check(st == 0, f"--slurm exit 0: {st} {err}")
    c.check("5 points in 3 array tasks of 2" in out, f"--slurm says what it wrote: {out}")
    m = json.loads(slurp(os.path.join(jobdir, "manifest.json")))
    c.check(m["kind"] == "sweep" and m["tasks"] == 3 and m["case"] == case, f"manifest: {m}")
    c.check(m["speeds_rpm"] == [1000, 200, 2750, 4000, 5000], "manifest speeds")
    c.check(m["executable"] == zelbaros, "the script calls this program by its absolute path")
    job = slurp(os.path.join(jobdir, "job.sh")).decode()
    c.check("#SBATCH --array=0-2\n" in job, "array directive")
    c.check("#SBATCH --time=5 --comment='a b'\n" in job, "extra sbatch options passed through")
    for script in ("job.sh", "collect.sh"):
        c.check(subprocess.run(["sh", "-n", os.path.join(jobdir, script)]).returncode == 0,
                f"{script} parses")
    c.check(os.path.isfile(os.path.join(jobdir, "case", "DAN", "AANAZWA")), "case copied")

    # 2. Every array task as Slurm would start it (from another working
    # directory), then collect: the local tables, byte for byte.
    for t in range(3):
        c.check(run_script(os.path.join(jobdir, "job.sh"), t, tmp) == 0, f"task {t} ran")
    c.check(not os.path.exists(os.path.join(tmp, "PWNED")) and not os.path.exists("PWNED"),
            "nothing in the names was run by the shell")
    c.check(sorted(os.listdir(os.path.join(jobdir, "parts"))) ==
            ["task-0.json", "task-1.json", "task-2.json"], "one part per task, nothing else")
    collected = run(zelbaros, "collect", jobdir)
    c.check("5 speeds: 4 finished, 1 stopped" in collected[1], f"collect summary: {collected}")
    c.same_summary(local_run, collected, [local], [case], "collect")
    c.same_tables(local, case, "collect")

    # 3. A task run twice (a requeue) leaves the same results in its part.
    part1 = os.path.join(jobdir, "parts", "task-1.json")

    def results(path):
        d = json.loads(slurp(path))
        for p in d["points"]:
            p.pop("seconds")
        return d
    before = results(part1)
    c.check(run_script(os.path.join(jobdir, "job.sh"), 1, tmp) == 0, "task 1 again")
    c.check(results(part1) == before, "a task run twice leaves the same part")

    # 4. A part lost: collect names the task and its speeds, writes nothing,
    # exits 2; running that task again completes the study.
    os.remove(part1)
    for ext, _ in tables(case).items():
        os.remove(os.path.join(case, "WYN", "PRZYKLAD" + ext))
    st, out, err = run(zelbaros, "collect", jobdir)
    c.check(st == 2, f"collect with a part missing exits 2: {st}")
    c.check(re.search(r"task 1 \(speeds 2750, 4000\): no part", err) is not None,
            f"collect names the missing task and its points: {err}")
    c.check("zelbaros sweep --tasks 1 --submit" in err, f"collect says how to rerun: {err}")
    c.check(tables(case) == {}, "nothing written while a part is missing")
    st, out, err = run(zelbaros, "sweep", "--tasks", "1", jobdir)
    c.check(st == 0 and os.path.exists(part1), f"--tasks 1 runs the task here: {st} {err}")
    collected = run(zelbaros, "collect", jobdir)
    c.same_summary(local_run, collected, [local], [case], "collect after the rerun")
    c.same_tables(local, case, "collect after the rerun")

    # 5. A batch of two cases (one with the awkward name) as a job directory,
    # with the Newton search and result files: the tasks apply them, so each
    # WYN/ (the .json and .html included) is the local batch's.
    b_local = [copy_case(examples, e, os.path.join(tmp, "bl", e)) for e in ("demo", "chain")]
    b_case = [copy_case(examples, "demo", os.path.join(tmp, "bc", AWKWARD)),
              copy_case(examples, "chain", os.path.join(tmp, "bc", "chain"))]
    newton = ["--search", "newton", "--report"]
    local_run = run(zelbaros, "batch", *b_local, "--jobs", "1", "--out", tmp, *newton)
    c.check(os.path.isfile(os.path.join(b_local[0], "WYN", "PRZYKLAD.json")), "batch --report")
    bjob = os.path.join(tmp, "batchjob")
    st2, out, err = run(zelbaros, "batch", "--slurm", bjob, *newton, "--", *b_case)
    m = json.loads(slurp(os.path.join(bjob, "manifest.json")))
    c.check(m["search"] == "newton" and m["report"] is True, f"batch manifest: {m}")
    c.check(st2 == 0 and "2 cases in 2 array tasks of 1" in out, f"batch --slurm: {st2} {err}")
    for t in range(2):
        c.check(run_script(os.path.join(bjob, "job.sh"), t, tmp) == 0, f"batch task {t} ran")
    collected = run(zelbaros, "collect", bjob)
    c.check("2 cases: 2 finished" in collected[1], f"batch collect: {collected}")
    c.same_summary(local_run, collected, b_local, b_case, "batch collect")
    for a, b in zip(b_local, b_case):
        for name in sorted(os.listdir(os.path.join(a, "WYN"))):
            c.check(slurp(os.path.join(a, "WYN", name)) == slurp(os.path.join(b, "WYN", name)),
                    f"batch {name} of {os.path.basename(a)} equals the local batch's")

    # 6. A sweep with the Newton search, result files and continuation: the
    # tasks write each point's reports into the case's WYN/sweep/ as the local
    # sweep does; with one task (the chain is a task's points) the tables are
    # the local sweep's.
    s_local = copy_case(examples, "three_supports", os.path.join(tmp, "sl"))
    s_case = copy_case(examples, "three_supports", os.path.join(tmp, "sc " + AWKWARD))
    opts = ["--speed", "500:30000:2500", "--search", "newton", "--report", "--continuation"]
    local_run = run(zelbaros, "sweep", "-C", s_local, *opts, "--jobs", "3")
    c.check(local_run[0] == 0 and "12 speeds: 12 finished" in local_run[1],
            f"local newton sweep: {local_run}")
    sjob = os.path.join(tmp, "sweepjob")
    st, out, err = run(zelbaros, "sweep", "-C", s_case, *opts, "--slurm", sjob, "--chunk", "12")
    m = json.loads(slurp(os.path.join(sjob, "manifest.json")))
    c.check((m["search"], m["report"], m["keep"], m["continuation"]) == ("newton", True, True, True),
            f"sweep manifest: {m}")
    c.check(run_script(os.path.join(sjob, "job.sh"), 0, tmp) == 0, "newton sweep task ran")
    collected = run(zelbaros, "collect", sjob)
    c.same_summary(local_run, collected, [s_local], [s_case], "newton sweep collect")
    c.same_tables(s_local, s_case, "newton sweep")
    kept_local = os.path.join(s_local, "WYN", "sweep")
    kept_case = os.path.join(s_case, "WYN", "sweep")
    c.check(sorted(os.listdir(kept_local)) == sorted(os.listdir(kept_case)), "the same points kept")
    for speed in os.listdir(kept_local):
        for name in ("TRZYPODP.CHI", "TRZYPODP.json", "TRZYPODP.html", "TRZYPODP.LOG"):
            c.check(slurp(os.path.join(kept_local, speed, name)) ==
                    slurp(os.path.join(kept_case, speed, name)), f"kept {speed}/{name}")

    # 7. Command lines refused (64) and job directories that cannot be used (1).
    for args, status in ((["sweep", "-C", case, "--speed", "1000", "--chunk", "2"], 64),
                         (["sweep", "-C", case, "--speed", "1000", "--submit"], 64),
                         (["sweep", "-C", case, "--speed", "1000", "--slurm", jobdir], 1),
                         (["sweep", "-C", case, "--speed", "1000", "--slurm", tmp + "/j2",
                           "--chunk", "0"], 64),
                         (["sweep", "-C", case, "--speed", "1000", "--slurm", tmp + "/j3",
                           "--search", "quick"], 64),
                         (["batch", "--task", "0", jobdir], 64),
                         (["sweep", "--task", "3", jobdir], 64),
                         (["sweep", "--task", "0", "--speed", "1000", jobdir], 64),
                         (["sweep", "--task", "0", tmp], 1),
                         (["collect", tmp], 1),
                         (["collect"], 64)):
        st, out, err = run(zelbaros, *args)
        c.check(st == status and err != "", f"{args[:3]}...: exit {st} (want {status}): {err}")

c.done()

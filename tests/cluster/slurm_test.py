"""The cluster path on a real Slurm: a one-node cluster started here
(slurm_cluster.py), a sweep of a case under an awkward name submitted as an
array of several tasks with its follow-up step, collected and compared byte
for byte with the local sweep; then one task's part removed, named by collect
(exit 2), resubmitted alone with --tasks and collected to completion.
Exits 77 (skipped) only when the daemons cannot start here, saying why.

usage: slurm_test.py ZELBAROS EXAMPLES"""
import os
import re
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import AWKWARD, Checks, copy_case, run, tables  # noqa: E402
from slurm_cluster import CannotStart, SlurmCluster  # noqa: E402

zelbaros, examples = os.path.abspath(sys.argv[1]), sys.argv[2]
SPEEDS = "1000,1500,2000,2500,3000,3500"  # 3 tasks of 2
WAIT = 180  # seconds for a job to leave the queue
c = Checks()

with tempfile.TemporaryDirectory() as tmp:
    os.chmod(tmp, 0o755)
    local = copy_case(examples, "demo", os.path.join(tmp, "local"))
    case = copy_case(examples, "demo", os.path.join(tmp, AWKWARD))
    jobdir = os.path.join(tmp, "job " + AWKWARD)
    local_run = run(zelbaros, "sweep", "-C", local, "--speed", SPEEDS)
    c.check(local_run[0] == 0, f"local sweep: {local_run}")
    try:
        cluster = SlurmCluster()
        cluster.__enter__()
    except CannotStart as e:
        print("SKIPPED: a Slurm cluster cannot run here:", e, flush=True)
        sys.exit(77)
    try:
        # 1. The whole sweep as an array and its follow-up collect step.
        t0 = time.monotonic()
        st, out, err = run(zelbaros, "sweep", "-C", case, "--speed", SPEEDS, "--slurm", jobdir,
                           "--chunk", "2", "--submit", "--sbatch", "--time=10",
                           env=cluster.env, cwd=tmp)
        c.check(st == 0 and re.search(r"^\d+$", out, re.M), f"--submit prints the job id: {st} {out} {err}")
        c.check(cluster.wait_queue_empty(WAIT), f"the array and its follow-up ended within {WAIT} s")
        t_all = time.monotonic() - t0
        logs = os.path.join(jobdir, "logs")
        c.check(sorted(os.listdir(logs)) == ["collect.log", "task-0.log", "task-1.log", "task-2.log"],
                f"one log per task and the follow-up's: {os.listdir(logs)}")
        c.check(not os.path.exists(os.path.join(tmp, "PWNED")), "nothing in the names was run")
        c.same_tables(local, case, "the follow-up step's collect")
        st, out, err = run(zelbaros, "collect", jobdir)
        c.check(st == 0 and "6 speeds: 6 finished" in out, f"collect: {st} {out} {err}")
        c.same_summary(local_run, (st, out, err), [local], [case], "collect")
        c.same_tables(local, case, "collect")
        m = re.search(r"([\d.]+) s of work in 3 tasks", out)
        work = float(m.group(1)) if m else 0.0
        print(f"measured: 3 tasks of 2 points from submission to an empty queue {t_all:.2f} s; "
              f"the points' own work {work:.3f} s", flush=True)

        # 2. One task's part lost: named by collect; resubmitted alone; complete again.
        os.remove(os.path.join(jobdir, "parts", "task-1.json"))
        st, out, err = run(zelbaros, "collect", jobdir)
        c.check(st == 2 and "task 1 (speeds 2000, 2500): no part" in err,
                f"collect names the missing task: {st} {err}")
        st, out, err = run(zelbaros, "sweep", "--tasks", "1", "--submit", jobdir, env=cluster.env)
        c.check(st == 0 and re.search(r"^\d+$", out, re.M), f"--tasks 1 --submit: {st} {out} {err}")
        c.check(cluster.wait_queue_empty(WAIT), f"the rerun ended within {WAIT} s")
        c.check(os.path.exists(os.path.join(jobdir, "parts", "task-1.json")), "task 1's part is back")
        for ext in list(tables(case)):
            os.remove(os.path.join(case, "WYN", "PRZYKLAD" + ext))
        st, out, err = run(zelbaros, "collect", jobdir)
        c.check(st == 0, f"collect after the rerun: {st} {err}")
        c.same_tables(local, case, "collect after the rerun")
    finally:
        cluster.stop()

c.done()

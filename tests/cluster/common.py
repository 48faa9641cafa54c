"""Helpers of the cluster tests: scratch case directories with awkward names,
running the program, comparing a collected sweep with the local one."""
import os
import re
import shutil
import subprocess
import sys

# A case directory name that a careless script would split, unquote or run.
AWKWARD = "case 'one' \"two\" $(touch PWNED); echo x"
TABLES = (".sweep.csv", ".sweep.json", ".sweep.html")


def copy_case(examples, example, dest):
    os.makedirs(os.path.join(dest, "WYN"), exist_ok=True)
    shutil.copytree(os.path.join(examples, example, "DAN"), os.path.join(dest, "DAN"))
    return dest


def run(zelbaros, *args, env=None, cwd=None, timeout=120):
    """The program's exit status, standard output and standard error."""
    p = subprocess.run([zelbaros, *args], capture_output=True, text=True, errors="replace",
                       env=env, cwd=cwd, timeout=timeout)
    return p.returncode, p.stdout, p.stderr


def slurp(path):
    with open(path, "rb") as f:
        return f.read()


def tables(case_dir):
    """The sweep tables of a case directory, by extension."""
    wyn = os.path.join(case_dir, "WYN")
    out = {}
    for name in os.listdir(wyn):
        for ext in TABLES:
            if name.endswith(ext):
                out[ext] = slurp(os.path.join(wyn, name))
    return out


def summary(text, dirs):
    """A study's summary as the lines that the local run and collect of the
    same job share: each directory of `dirs` replaced by its place in it,
    blanks collapsed, the times left out (each case's, and the work's:
    threads or tasks); the local batch's own comparison file left out."""
    lines = []
    for line in text.splitlines():
        if line.startswith("comparison: "):
            continue
        for k, d in sorted(enumerate(dirs), key=lambda kd: -len(kd[1])):
            line = line.replace(d, f"DIR{k}")
        line = re.sub(r"; \d+\.\d\d s (on \d+ threads|of work in \d+ tasks)$", "; WORK", line)
        line = re.sub(r"(?<= )\d+\.\d{3}(?= )", "T", " " + " ".join(line.split()) + " ")
        lines.append(line.strip())
    return lines


class Checks:
    """Counts failed checks and says each one."""

    def __init__(self):
        self.failed = 0

    def check(self, ok, what):
        if not ok:
            self.failed += 1
            print("FAILED:", what, flush=True)
        return ok

    def same_tables(self, local_dir, cluster_dir, what):
        a, b = tables(local_dir), tables(cluster_dir)
        self.check(sorted(a) == list(sorted(TABLES)), f"{what}: the local sweep wrote its tables")
        for ext in TABLES:
            self.check(a.get(ext) is not None and a.get(ext) == b.get(ext),
                       f"{what}: {ext} equals the local sweep's byte for byte")

    def same_summary(self, local, collected, local_dirs, cluster_dirs, what):
        """local, collected: (exit status, standard output, standard error)
        of the local run and of collect; the dirs in each one's summary."""
        self.check(local[0] == collected[0],
                   f"{what}: collect exits {collected[0]}, the local run {local[0]}")
        for k, name in ((1, "standard output"), (2, "standard error")):
            a, b = summary(local[k], local_dirs), summary(collected[k], cluster_dirs)
            if k == 2:
                # Which earlier tables a study replaced depends on what its
                # directory held before, not on where the points were computed.
                a = [line for line in a if ": replaced the earlier " not in line]
                b = [line for line in b if ": replaced the earlier " not in line]
            self.check(a != [] or k == 2, f"{what}: the local run prints a summary")
            self.check(a == b, f"{what}: collect's {name} is the local run's:\n{a}\n{b}")

    def done(self):
        print("OK" if self.failed == 0 else f"{self.failed} checks failed", flush=True)
        sys.exit(1 if self.failed else 0)

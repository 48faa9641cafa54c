"""A one-node Slurm cluster on this machine for the tests: a munge key and a
minimal slurm.conf in a temporary directory (the node is this machine under
its own short host name, with its own processors, reached on 127.0.0.1),
munged, slurmctld and slurmd started as root in the foreground, every wait
bounded, and every daemon stopped when the block ends, also on failure (and
by the kernel should the test itself be killed)."""
import ctypes
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time


class CannotStart(Exception):
    """The daemons cannot run here (the reason is the message)."""


def _die_with_parent():
    # PR_SET_PDEATHSIG: a daemon gets SIGTERM when the test process ends.
    ctypes.CDLL(None).prctl(1, signal.SIGTERM)


def _free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def _find(name):
    for d in (os.environ.get("PATH", "").split(":") + ["/usr/sbin", "/sbin"]):
        p = os.path.join(d, name)
        if d and os.access(p, os.X_OK):
            return p
    return None


class SlurmCluster:
    def __init__(self, wait_seconds=60):
        self.wait_seconds = wait_seconds
        self.procs = []
        self.dir = None
        self.env = None

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def _log_tail(self):
        out = []
        for name in sorted(os.listdir(self.dir)):
            if name.endswith(".log"):
                with open(os.path.join(self.dir, name), errors="replace") as f:
                    out.append(f"--- {name}\n" + "".join(f.readlines()[-15:]))
        return "\n".join(out)

    def _spawn(self, name, argv):
        log = open(os.path.join(self.dir, name + ".log"), "ab")
        p = subprocess.Popen(argv, stdout=log, stderr=subprocess.STDOUT, env=self.env,
                             stdin=subprocess.DEVNULL, preexec_fn=_die_with_parent)
        log.close()
        self.procs.append((name, p))
        return p

    def _start(self):
        if os.geteuid() != 0:
            raise CannotStart("the daemons must run as root and this test does not")
        tools = {n: _find(n) for n in ("munged", "slurmctld", "slurmd", "sbatch", "sinfo", "squeue")}
        missing = [n for n, p in tools.items() if p is None]
        if missing:
            # The set-up script installs them: their absence is an error, not a skip.
            raise RuntimeError("not installed: " + ", ".join(missing) + " (scripts/setup.sh)")
        self.dir = tempfile.mkdtemp(prefix="zelbaros-slurm-")
        os.chmod(self.dir, 0o755)  # munge wants its socket's directory open to all
        d = self.dir
        for sub in ("state", "spool", "munge"):
            os.makedirs(os.path.join(d, sub), mode=0o700)
        key = os.path.join(d, "munge", "munge.key")
        with open(key, "wb") as f:
            f.write(os.urandom(1024))
        os.chmod(key, 0o400)
        sock = os.path.join(d, "munge.socket")
        host = socket.gethostname().split(".")[0]
        cpus = os.cpu_count() or 1
        conf = os.path.join(d, "slurm.conf")
        plugins = next((p for p in ("/usr/lib/x86_64-linux-gnu/slurm-wlm",
                                    "/usr/lib/aarch64-linux-gnu/slurm-wlm", "/usr/lib/slurm")
                        if os.path.isdir(p)), None)
        with open(conf, "w") as f:
            f.write(f"""ClusterName=zelbaros-test
SlurmctldHost={host}(127.0.0.1)
SlurmctldPort={_free_port()}
SlurmdPort={_free_port()}
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket={sock}
StateSaveLocation={d}/state
SlurmdSpoolDir={d}/spool
SlurmctldPidFile={d}/slurmctld.pid
SlurmdPidFile={d}/slurmd.pid
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
MpiDefault=none
SwitchType=switch/none
ReturnToService=2
SchedulerParameters=sched_min_interval=100000
{"PluginDir=" + plugins if plugins else ""}
NodeName={host} NodeAddr=127.0.0.1 CPUs={cpus} State=UNKNOWN
PartitionName=test Nodes={host} Default=YES MaxTime=INFINITE State=UP
""")
        self.env = dict(os.environ, SLURM_CONF=conf)
        self._spawn("munged", [tools["munged"], "--foreground", "--force", "--socket=" + sock,
                               "--key-file=" + key, "--pid-file=" + d + "/munge/munged.pid",
                               "--seed-file=" + d + "/munge/seed", "--log-file=" + d + "/munged.file"])
        self._until(lambda: os.path.exists(sock), "munged to open its socket")
        self._spawn("slurmctld", [tools["slurmctld"], "-D", "-i", "-f", conf])
        self._spawn("slurmd", [tools["slurmd"], "-D", "-N", host, "-f", conf])
        self._until(self._idle, "the node to be idle")

    def _idle(self):
        p = subprocess.run(["sinfo", "-h", "-N", "-o", "%t"], capture_output=True, text=True,
                           env=self.env, timeout=20)
        return p.returncode == 0 and p.stdout.strip() == "idle"

    def _until(self, ready, what):
        end = time.monotonic() + self.wait_seconds
        while time.monotonic() < end:
            for name, p in self.procs:
                if p.poll() is not None:
                    raise CannotStart(f"{name} ended with status {p.returncode} while waiting for "
                                      f"{what}:\n{self._log_tail()}")
            if ready():
                return
            time.sleep(0.2)
        raise CannotStart(f"no {what} within {self.wait_seconds} s:\n{self._log_tail()}")

    def queue_empty(self):
        p = subprocess.run(["squeue", "-h", "-o", "%i"], capture_output=True, text=True,
                           env=self.env, timeout=20)
        return p.returncode == 0 and p.stdout.strip() == ""

    def wait_queue_empty(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if self.queue_empty():
                return True
            time.sleep(0.2)
        return False

    def stop(self):
        # Last started, first stopped; each waited for, then killed.
        for name, p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=15)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait(timeout=15)
        self.procs = []
        if self.dir:
            shutil.rmtree(self.dir, ignore_errors=True)
            self.dir = None

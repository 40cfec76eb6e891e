"""A single-node SLURM cluster on this machine, for the tests.

Starts munged, slurmctld and slurmd in the foreground as child processes,
with a slurm.conf generated in a scratch folder and free loopback ports, and
stops them by their process ids. Every SLURM command of the tests must run
with the environment of `env()`: SLURM_CONF points at the generated file,
so that no command looks for a controller anywhere else.
"""

import os
import shutil
import socket
import subprocess
import time

DAEMONS = ("munged", "slurmctld", "slurmd")
COMMANDS = ("sbatch", "scontrol", "scancel", "squeue", "sinfo")


class Unavailable(Exception):
    """The cluster cannot run here; the message says why."""


def _free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def _memory_mb():
    with open("/proc/meminfo", encoding="ascii") as info:
        for line in info:
            if line.startswith("MemTotal:"):
                return int(line.split()[1]) // 1024
    return 2048


def _program(name):
    for folder in ("/usr/sbin", "/usr/bin"):
        path = os.path.join(folder, name)
        if os.access(path, os.X_OK):
            return path
    return shutil.which(name)


class SlurmCluster:
    def __init__(self, scratch):
        self.scratch = scratch
        self.processes = []
        self.host = socket.gethostname().split(".")[0]
        self.conf = os.path.join(scratch, "slurm.conf")

    def env(self, base=None):
        env = dict(os.environ if base is None else base)
        env["SLURM_CONF"] = self.conf
        return env

    def start(self):
        missing = [name for name in DAEMONS + COMMANDS if not _program(name)]
        if missing:
            raise Unavailable("not installed: " + " ".join(missing))
        if os.geteuid() != 0:
            raise Unavailable("slurmd runs jobs as their users and needs root")
        for folder in ("state", "spool", "logs"):
            os.makedirs(os.path.join(self.scratch, folder), exist_ok=True)
        self._start_munge()
        self._write_conf()
        self._start([_program("slurmctld"), "-D", "-i", "-f", self.conf], "slurmctld")
        self._start([_program("slurmd"), "-D", "-f", self.conf, "-N", self.host], "slurmd")
        self._wait_for_idle_node()

    def stop(self):
        """Ends the daemons by their process ids, newest first."""
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
        deadline = time.monotonic() + 20
        for process in reversed(self.processes):
            try:
                process.wait(timeout=max(0.1, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        self.processes = []

    def log(self, name):
        path = os.path.join(self.scratch, "logs", name + ".log")
        try:
            with open(path, encoding="utf-8", errors="replace") as text:
                return text.read()
        except OSError:
            return ""

    def _start(self, command, name):
        output = open(os.path.join(self.scratch, "logs", name + ".out"), "wb")
        with output:
            process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=output,
                                       stderr=subprocess.STDOUT, env=self.env())
        self.processes.append(process)
        time.sleep(0.2)
        if process.poll() is not None:
            raise Unavailable(f"{name} ended at once (exit status {process.returncode}): "
                              + self.log(name)[-500:])

    def _start_munge(self):
        key = os.path.join(self.scratch, "munge.key")
        with open(key, "wb") as out:
            out.write(os.urandom(1024))
        os.chmod(key, 0o600)
        self.munge_socket = os.path.join(self.scratch, "munge.socket")
        # --force: munged refuses to run as root without it.
        self._start([_program("munged"), "--foreground", "--force", "--key-file", key,
                     "--socket", self.munge_socket,
                     "--pid-file", os.path.join(self.scratch, "munged.pid"),
                     "--seed-file", os.path.join(self.scratch, "munged.seed"),
                     "--log-file", os.path.join(self.scratch, "logs", "munged.log")], "munged")
        deadline = time.monotonic() + 10
        while not os.path.exists(self.munge_socket):
            if time.monotonic() > deadline:
                raise Unavailable("munged made no socket: " + self.log("munged")[-500:])
            time.sleep(0.05)

    def _write_conf(self):
        s = self.scratch
        cpus = os.cpu_count() or 1
        memory = max(1024, _memory_mb() // 2)
        lines = [
            "ClusterName=tracefit-test",
            f"SlurmctldHost={self.host}(127.0.0.1)",
            f"SlurmctldPort={_free_port()}",
            f"SlurmdPort={_free_port()}",
            "AuthType=auth/munge",
            "CredType=cred/munge",
            f"AuthInfo=socket={self.munge_socket}",
            "SlurmUser=root",
            "SlurmdUser=root",
            f"StateSaveLocation={s}/state",
            f"SlurmdSpoolDir={s}/spool",
            f"SlurmctldPidFile={s}/slurmctld.pid",
            f"SlurmdPidFile={s}/slurmd.pid",
            f"SlurmctldLogFile={s}/logs/slurmctld.log",
            f"SlurmdLogFile={s}/logs/slurmd.log",
            "ProctrackType=proctrack/linuxproc",
            "TaskPlugin=task/none",
            "AccountingStorageType=accounting_storage/none",
            "JobAcctGatherType=jobacct_gather/none",
            "JobCompType=jobcomp/none",
            "SelectType=select/cons_tres",
            "SelectTypeParameters=CR_Core_Memory",
            "DefMemPerCPU=500",
            "MpiDefault=none",
            "ReturnToService=2",
            # Finished jobs stay known to the controller long enough to be asked about.
            "MinJobAge=600",
            f"NodeName={self.host} NodeAddr=127.0.0.1 CPUs={cpus} RealMemory={memory} State=UNKNOWN",
            f"PartitionName=test Nodes={self.host} Default=YES MaxTime=INFINITE State=UP",
        ]
        with open(self.conf, "w", encoding="ascii") as conf:
            conf.write("\n".join(lines) + "\n")

    def _wait_for_idle_node(self):
        deadline = time.monotonic() + 30
        state = ""
        while time.monotonic() < deadline:
            done = subprocess.run(["sinfo", "--noheader", "--format=%t"], env=self.env(),
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            state = done.stdout.strip()
            if done.returncode == 0 and state.startswith("idle"):
                return
            for process in self.processes:
                if process.poll() is not None:
                    raise Unavailable(f"{process.args[0]} ended (exit status {process.returncode})")
            time.sleep(0.2)
        raise Unavailable(f"the node did not become idle (sinfo: {state!r}): "
                          + self.log("slurmd")[-500:])

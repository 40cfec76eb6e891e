# Settings checked once, the structures of the set found, and the jobs laid
# out. Finding the set only lists folders and reads file sizes: it never
# opens a structure.

import shutil

from snakemake.exceptions import WorkflowError

sys.path.insert(0, os.path.join(workflow.basedir, "scripts"))
from structure_set import (  # noqa: E402
    find_structures, group_file, group_structures, load_set, save_set, set_file)
from snakemake.common import Mode


def _as_flag(value):
    # --config split=true arrives as the text "true".
    words = {"true": True, "yes": True, "1": True, "false": False, "no": False, "0": False}
    if isinstance(value, str) and value.lower() in words:
        return words[value.lower()]
    return value


def _as_path(value):
    # --config input=2024 arrives as a number, --config tracefit= as None.
    if value is None:
        return ""
    return value if isinstance(value, str) else str(value)


def _as_list(value):
    if isinstance(value, str):
        return [word.strip() for word in value.split(",") if word.strip()] or [value]
    return value


for key in ("input", "results", "tracefit"):
    config[key] = _as_path(config.get(key))
config["split"] = _as_flag(config.get("split"))
validate(config, "../schemas/config.schema.yaml")
config["outputs"] = _as_list(config["outputs"])


def _find_tracefit(configured):
    if configured:
        return os.path.abspath(configured) if os.sep in configured else shutil.which(configured) or configured
    built = os.path.join(workflow.basedir, "..", "build", "tracefit")
    if os.access(built, os.X_OK):
        return os.path.abspath(built)
    on_path = shutil.which("tracefit")
    if on_path:
        return on_path
    raise WorkflowError(
        "tracefit not found: build it (cmake --build build), put it on the PATH "
        "or give it with --config tracefit=PROGRAM"
    )


# A folder whose name starts with "-" would read as an option.
RESULTS = config["results"] if not config["results"].startswith("-") else "./" + config["results"]
TRACEFIT = _find_tracefit(config["tracefit"])
# The interpreter that runs snakemake runs the helper scripts too: it has
# what they import, whatever python3 comes first on the PATH.
PYTHON = sys.executable
SCRIPTS = os.path.join(workflow.basedir, "scripts")

# The run lists the input once and writes the set's groups beside the
# results, each group in a file of its own that its job reads, so that no
# path passes through a command line; each job of a cluster run reads the
# whole set back instead of walking the input again (thousands of jobs times
# a large folder on a network file system), and so sees exactly the groups
# that the run planned.
GROUPS_FOLDER = os.path.join(RESULTS, "groups")
SET_FILE = set_file(GROUPS_FOLDER)
if workflow.mode == Mode.cluster and os.path.exists(SET_FILE):
    GROUPS = load_set(SET_FILE)
else:
    STRUCTURES = find_structures(config["input"])
    if not STRUCTURES:
        raise WorkflowError(f"no structure files (.pdb, .ent, .cif, plain or .gz) in {config['input']!r}")
    GROUPS = group_structures(STRUCTURES, config["group_size"], config["group_megabytes"])
    save_set(GROUPS_FOLDER, GROUPS)
# SLURM writes each job's own log there (profiles/slurm) and does not make
# the folder itself.
os.makedirs(os.path.join(RESULTS, "logs"), exist_ok=True)
GROUP_IDS = [f"{number:05d}" for number in range(1, len(GROUPS) + 1)]
GROUP_OF = dict(zip(GROUP_IDS, GROUPS))


def group_table(kind):
    return os.path.join(GROUPS_FOLDER, "{group}." + kind + ".tsv")

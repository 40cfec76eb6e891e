# One job fits a group of structures one after another, each into a folder
# of its own. The helper records a refusal or a crash of the tool as a row of
# the group's tables, so that one bad file never stops the set. When the
# group's tracefit process died, the job leaves a note and the tables job
# hands the group back (its file, the job's input, written anew), so that a
# plain rerun fits the group again.


def _memory_mb(wildcards):
    # The tool holds one structure at a time; its peak grows with the size of
    # the file (about 130 MiB for a 100,000-atom trace of 8 MB).
    largest = max(structure.megabytes for structure in GROUP_OF[wildcards.group])
    return int(200 + 20 * largest)


def _runtime_minutes(wildcards):
    # About 2.5 s of CPU per megabyte of trace at the slowest, taken 3 times.
    total = sum(structure.megabytes for structure in GROUP_OF[wildcards.group])
    return int(5 + total * 2.5 * 3 / 60)


def _min_plddt_argument():
    value = config.get("min_plddt")
    return "" if value is None else f"--min-plddt {float(value)!r}"


rule fit:
    input:
        group=group_file(GROUPS_FOLDER, "{group}"),
    output:
        summary=group_table("summary"),
        segments=group_table("segments"),
    log:
        os.path.join(RESULTS, "logs", "fit-{group}.log"),
    params:
        python=PYTHON,
        script=os.path.join(SCRIPTS, "fit_structures.py"),
        tracefit=TRACEFIT,
        maxdegree=config["maxdegree"],
        outputs=",".join(config["outputs"]),
        split="--split" if config["split"] else "--no-split",
        min_plddt=_min_plddt_argument(),
        max_segment_length=config.get("max_segment_length", 30),
        results=RESULTS,
    threads: config["threads"]
    resources:
        mem_mb=_memory_mb,
        runtime=_runtime_minutes,
    wildcard_constraints:
        group=r"\d+",
    shell:
        "{params.python:q} {params.script:q} --tracefit {params.tracefit:q}"
        " --maxdegree {params.maxdegree} --outputs {params.outputs:q} {params.split}"
        " {params.min_plddt} --max-segment-length {params.max_segment_length}"
        " --threads {threads} --summary {output.summary:q} --segments {output.segments:q}"
        " --log {log:q} --results {params.results:q} --group {input.group:q}"

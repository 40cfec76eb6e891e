# The groups' tables joined into the two tables of the set, in the order of
# the structures' folders.


rule tables:
    input:
        summaries=expand(group_table("summary"), group=GROUP_IDS),
        segments=expand(group_table("segments"), group=GROUP_IDS),
    output:
        summary=os.path.join(RESULTS, "summary.tsv"),
        segments=os.path.join(RESULTS, "segments.tsv"),
    params:
        python=PYTHON,
        script=os.path.join(SCRIPTS, "join_tables.py"),
        groups=os.path.join(RESULTS, "groups"),
    shell:
        "{params.python:q} {params.script:q} --summary {output.summary:q}"
        " --segments {output.segments:q} --groups {params.groups:q} --count %d" % len(GROUP_IDS)


# The set drawn as one page from the two tables; each fitted structure links
# to its own report when the run kept HTML reports.
rule summary_page:
    input:
        summary=os.path.join(RESULTS, "summary.tsv"),
        segments=os.path.join(RESULTS, "segments.tsv"),
    output:
        page=os.path.join(RESULTS, "summary.html"),
    params:
        python=PYTHON,
        script=os.path.join(SCRIPTS, "summary_page.py"),
        reports="--reports" if "html" in config["outputs"] else "",
    shell:
        "{params.python:q} {params.script:q} --summary {input.summary:q}"
        " --segments {input.segments:q} --output {output.page:q} {params.reports}"

#!/usr/bin/python3
"""Checks a JSON result that tracefit wrote.

Usage: check_json_result.py SCHEMA RESULT [REPORT]

Validates RESULT against the JSON Schema, then checks what a schema cannot
say: the pieces cover the trace in order, each segment lies inside its piece
and starts where the one before it ended, every count and total agrees with
its parts, and every trace atom names the segment that runs over it. Given
the run's REPORT, every figure, segment row and control point of the report
must read as the JSON's number printed to six significant digits (the
report's format). Prints "JSON check passed" and exits 0, or prints the
problems and exits 1.
"""

import json
import math
import re
import sys

import jsonschema

from check_verdict import verdict

problems = []


def expect(condition, text):
    if not condition:
        problems.append(text)


def close(a, b):
    return math.isclose(a, b, rel_tol=1e-12, abs_tol=1e-9)


def check_structure(result):
    trace = result["trace"]
    expect(sum(p["residues"] for p in result["pieces"]) == len(trace), "pieces do not cover the trace")
    position = 0
    fitted = [p for p in result["pieces"] if p["fitted"]]
    number = 0
    for piece in result["pieces"]:
        expect(piece["start"]["index"] == position, "piece %d starts at %d" % (piece["number"], position))
        expect(piece["end"]["index"] == position + piece["residues"] - 1, "piece %d end" % piece["number"])
        expect(piece["fitted"] == (piece["residues"] >= 2), "piece %d fitted flag" % piece["number"])
        previous_end = piece["start"]["index"]
        for segment in piece["segments"]:
            number += 1
            expect(segment["number"] == number, "segment numbering at %d" % number)
            expect(segment["start"]["index"] == previous_end, "segment %d does not start where the last ended" % number)
            expect(segment["residues"] == segment["end"]["index"] - segment["start"]["index"] + 1,
                   "segment %d residues" % number)
            expect(len(segment["control_points"]) == segment["degree"] + 1, "segment %d control points" % number)
            expect(segment["degree"] <= result["max_degree"], "segment %d degree" % number)
            for index in range(segment["start"]["index"] + (0 if previous_end == piece["start"]["index"] else 1),
                               segment["end"]["index"] + 1):
                expect(trace[index]["segment"] == number, "trace atom %d is not in segment %d" % (index, number))
            previous_end = segment["end"]["index"]
        if piece["fitted"]:
            expect(previous_end == piece["end"]["index"], "piece %d not covered by its segments" % piece["number"])
            expect(close(sum(s["bits"] for s in piece["segments"]), piece["total_bits"]),
                   "piece %d: segment bits do not add up" % piece["number"])
        for index in range(piece["start"]["index"], piece["end"]["index"] + 1):
            expect(trace[index]["piece"] == piece["number"], "trace atom %d piece" % index)
        position += piece["residues"]
    stated = sum(p["residues"] - 1 for p in fitted)
    expect(result["residues"] == sum(p["residues"] for p in fitted), "residues")
    expect(result["segments"] == number, "segment count")
    expect(close(result["null_bits"], sum(p["null_bits"] for p in fitted)), "null bits total")
    expect(close(result["total_bits"], sum(p["total_bits"] for p in fitted)), "total bits")
    expect(close(result["bits_per_residue"], result["total_bits"] / stated), "bits per residue")
    expect(close(result["null_bits_per_residue"], result["null_bits"] / stated), "null bits per residue")
    check_deviations(result)


def deviation_figures(deviations):
    """(rmsd, max_deviation) of a list of deviations, None for none."""
    if not deviations:
        return None, None
    return math.sqrt(sum(d * d for d in deviations) / len(deviations)), max(deviations)


def expect_figures(part, deviations, what):
    rmsd, largest = deviation_figures(deviations)
    if rmsd is None:
        expect(part["rmsd"] is None and part["max_deviation"] is None, "%s: figures without atoms" % what)
        return
    expect(close(part["rmsd"], rmsd), "%s: rmsd %r, not %r" % (what, part["rmsd"], rmsd))
    expect(part["max_deviation"] == largest, "%s: max_deviation %r, not %r" % (what, part["max_deviation"], largest))


def check_deviations(result):
    """The root mean square and largest deviation of the structure and of each
    piece are those of its trace atoms; a segment's largest is at least that of
    every atom it runs over without starting there; the curves beat the null
    model when they take fewer bits."""
    trace = result["trace"]
    fitted = [a["deviation"] for a in trace if a["deviation"] is not None]
    expect_figures(result, fitted, "structure")
    expect(result["beats_null_model"] == (result["total_bits"] < result["null_bits"]), "beats_null_model")
    for piece in result["pieces"]:
        atoms = trace[piece["start"]["index"]:piece["end"]["index"] + 1]
        expect_figures(piece, [a["deviation"] for a in atoms if a["deviation"] is not None],
                       "piece %d" % piece["number"])
        expect(piece["beats_null_model"] == (piece["total_bits"] < piece["null_bits"]),
               "piece %d beats_null_model" % piece["number"])
        for segment in piece["segments"]:
            inner = [trace[k]["deviation"] for k in range(segment["start"]["index"] + 1, segment["end"]["index"] + 1)]
            expect(segment["max_deviation"] >= max(inner) and segment["rmsd"] <= segment["max_deviation"],
                   "segment %d figures" % segment["number"])


def number_of(residue):
    return int(residue["number"] or 0)


def check_left_out(result):
    """A run that left residues out for their confidence cut its trace there:
    no trace atom is one of them and no piece runs across a stretch."""
    if "min_plddt" not in result:
        return
    expect(result["split"], "min_plddt without split")
    named = {(a["chain"], a["number"], a["icode"]) for a in result["trace"]}
    for stretch in result["left_out"]:
        start, end = stretch["start"], stretch["end"]
        expect(start["chain"] == end["chain"], "left-out stretch across chains")
        for end_residue in (start, end):
            expect((end_residue["chain"], end_residue["number"], end_residue["icode"]) not in named,
                   "left-out residue %s in the trace" % label(end_residue))
        for piece in result["pieces"]:
            across = (piece["start"]["chain"] == start["chain"] and piece["end"]["chain"] == start["chain"]
                      and number_of(piece["start"]) < number_of(start)
                      and number_of(piece["end"]) > number_of(end))
            expect(not across, "piece %d runs across the stretch left out at %s" % (piece["number"], label(start)))
        expect(stretch["reason"] == "confidence below %s" % g(result["min_plddt"]), "reason %r" % stretch["reason"])


def g(value):
    return "%g" % value


def report_figures(lines):
    """(name, text) of every headline figure, in order."""
    pattern = re.compile(r"^(Pieces|Residues fitted|Bounding box volume|Null Model Fit|Bezier model fit|"
                         r"Bits per residue|# of segments|RMS deviation from the curves|Largest deviation): (\S+)")
    return [m.groups() for m in map(pattern.match, lines) if m]


def expected_figures(result):
    figures = []
    if result["split"]:
        figures += [("Pieces", str(len(result["pieces"]))), ("Residues fitted", str(result["residues"])),
                    ("Null Model Fit", g(result["null_bits"])),
                    ("Bits per residue", g(result["null_bits_per_residue"])),
                    ("Bezier model fit", g(result["total_bits"])),
                    ("Bits per residue", g(result["bits_per_residue"])),
                    ("# of segments", str(result["segments"]))] + deviation_lines(result)
    for piece in result["pieces"]:
        if not piece["fitted"]:
            continue
        stated = piece["residues"] - 1
        figures += [("Bounding box volume", g(piece["bounding_box_volume"])),
                    ("Null Model Fit", g(piece["null_bits"])),
                    ("Bits per residue", g(piece["null_bits"] / stated)),
                    ("Bezier model fit", g(piece["total_bits"])),
                    ("Bits per residue", g(piece["total_bits"] / stated)),
                    ("# of segments", str(len(piece["segments"])))]
        if result["split"]:
            figures += deviation_lines(piece)
    return figures


def deviation_lines(part):
    """A split run's report states how far the atoms lie from their curves."""
    return [("RMS deviation from the curves", g(part["rmsd"] or 0)),
            ("Largest deviation", g(part["max_deviation"] or 0))]


def point_text(point):
    return "(%s)" % ", ".join(g(c) for c in point)


def label(residue):
    return ("%s %s%s" % (residue["chain"], residue["number"], residue["icode"])).strip()


def check_report(result, report_path):
    with open(report_path) as report:
        lines = report.read().split("\n")
    expect(report_figures(lines) == expected_figures(result), "headline figures differ from the report")
    if "min_plddt" in result:
        left_out = sum(s["residues"] for s in result["left_out"])
        stretches = len(result["left_out"])
        wanted = "Left out for a confidence below %s: %d residue%s in %d stretch%s (%s)" % (
            g(result["min_plddt"]), left_out, "" if left_out == 1 else "s", stretches,
            "" if stretches == 1 else "es", result["confidence_source"])
        expect(wanted in lines, "no report line %r" % wanted)
    segments = [s for p in result["pieces"] for s in p["segments"]]
    rows = [k for k, line in enumerate(lines) if len(line) > 75 and line[:15].strip().isdigit()]
    expect(len(rows) == len(segments), "%d report rows for %d segments" % (len(rows), len(segments)))
    for k, segment in zip(rows, segments):
        row, following = lines[k], lines[k + 1]
        points = re.findall(r"\([^)]*\)", row) + re.findall(r"\([^)]*\)", following)
        cp = segment["control_points"]
        wanted = [cp[0]] + cp[1:2] * (len(cp) > 2) + [cp[-1]] + cp[2:3] * (len(cp) > 3)
        expect([int(row[:15]), row[15:30].strip(), row[30:45].strip(), int(row[45:60]), row[60:75].strip()] ==
               [segment["number"], label(segment["start"]), label(segment["end"]), segment["residues"],
                g(segment["bits"])], "segment %d row differs: %s" % (segment["number"], row))
        expect(points == [point_text(p) for p in wanted], "segment %d control points differ" % segment["number"])


def main():
    with open(sys.argv[1]) as schema_file, open(sys.argv[2]) as result_file:
        schema, result = json.load(schema_file), json.load(result_file)
    try:
        jsonschema.validate(result, schema, cls=jsonschema.Draft202012Validator)
    except jsonschema.ValidationError as error:
        print("schema: %s at %s" % (error.message, "/".join(map(str, error.absolute_path))))
        return 1
    check_structure(result)
    check_left_out(result)
    if len(sys.argv) > 3:
        check_report(result, sys.argv[3])
    return verdict(problems, "JSON")


if __name__ == "__main__":
    sys.exit(main())

"""max_segment_length, the most residues of one curve segment: every fit
function takes it as the command line's --max-segment-length, and the
result states it only when it is not the tool's 30."""

import json
import math
import re

import numpy
import pytest

import tracefit
from conftest import PROJECT, run_tool, without_times

EXAMPLE = PROJECT / "examples" / "5eep.pdb.gz"


def ideal_helix(residues):
    """C-alpha positions of an ideal alpha helix: 1.5 A rise, 2.3 A radius,
    100 degrees a residue."""
    angles = numpy.radians(100.0 * numpy.arange(residues))
    return numpy.column_stack([2.3 * numpy.cos(angles), 2.3 * numpy.sin(angles),
                               1.5 * numpy.arange(residues)])


def ends(result):
    return [(segment["start"]["index"], segment["end"]["index"]) for segment in result.segments]


def test_a_sixty_residue_helix_is_cut_at_thirty_and_whole_at_sixty():
    helix = ideal_helix(60)
    thirty = tracefit.fit(helix)
    sixty = tracefit.fit(helix, max_segment_length=60)
    assert ends(thirty) == [(0, 1), (1, 30), (30, 59)]
    assert ends(sixty) == [(0, 59)]
    assert "max_segment_length" not in thirty.to_dict()
    assert sixty.to_dict()["max_segment_length"] == 60
    stated = tracefit.fit(helix, max_segment_length=30)
    assert without_times(stated.to_dict()) == without_times(thirty.to_dict())
    [many] = tracefit.fit_many([helix], max_segment_length=60)
    assert ends(many) == ends(sixty)


def test_the_field_follows_the_schema():
    jsonschema = pytest.importorskip("jsonschema")
    with open(PROJECT / "docs" / "tracefit-result.schema.json", encoding="utf-8") as file:
        schema = json.load(file)
    for length in (3, 30, 60):
        jsonschema.validate(tracefit.fit(ideal_helix(40), max_segment_length=length).to_dict(),
                            schema)
    stated_thirty = tracefit.fit(ideal_helix(40)).to_dict()
    stated_thirty["max_segment_length"] = 30
    with pytest.raises(jsonschema.ValidationError):
        jsonschema.validate(stated_thirty, schema)


@pytest.mark.parametrize("length", [12, 60])
def test_file_fit_equals_the_command_lines_json(tmp_path, length):
    status, console, expected = run_tool(EXAMPLE, tmp_path, "--maxdegree", "3",
                                         "--max-segment-length", str(length))
    assert status == 0, console
    result = tracefit.fit_file(EXAMPLE, max_segment_length=length)
    assert without_times(result.to_dict()) == without_times(expected)
    assert max(end - start + 1 for start, end in ends(result)) <= length


def calls(length):
    helix = ideal_helix(20)
    return [lambda: tracefit.fit(helix, max_segment_length=length),
            lambda: tracefit.fit_many([helix], max_segment_length=length),
            lambda: tracefit.fit_file(EXAMPLE, max_segment_length=length)]


@pytest.mark.parametrize("length,error,message", [
    (2, tracefit.Error, "max_segment_length is 2; it is 3 to 1000 residues"),
    (-30, tracefit.Error, "max_segment_length is -30; it is 3 to 1000 residues"),
    (1001, tracefit.Error, "max_segment_length is 1001; it is 3 to 1000 residues"),
    (2**70, OverflowError, ""),
    (60.0, TypeError, "argument 'max_segment_length' must be int"),
    (True, TypeError, "argument 'max_segment_length' must be int"),
    (None, TypeError, "argument 'max_segment_length' must be int"),
])
def test_refused_lengths_raise(length, error, message):
    for call in calls(length):
        with pytest.raises(error, match=re.escape(message)):
            call()


def test_a_gemmi_structure_takes_it_too():
    gemmi = pytest.importorskip("gemmi")
    structure = gemmi.read_structure(str(EXAMPLE))
    expected = tracefit.fit_file(EXAMPLE, max_segment_length=12)
    assert ends(tracefit.fit_structure(structure, max_segment_length=12)) == ends(expected)
    with pytest.raises(tracefit.Error, match="max_segment_length is 1"):
        tracefit.fit_structure(structure, max_segment_length=1)
    assert not math.isnan(expected.total_bits)

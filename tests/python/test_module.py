"""The Python module against the command line, on real structure files and
on arrays: the same results, the same refusals, the same results on threads."""

import concurrent.futures
import json
import math
import re
import warnings

import numpy
import pytest

import tracefit
from conftest import PROJECT, run_tool, structure_file, without_times

# Every fittable file of ../shared/data (gzip, NMR models, insertion codes,
# negative numbers, blank and lower-case chains, alternate locations, CRLF
# line ends, a legacy .ent file, 2,868 atoms in six chains), each with its
# default options and some with a model, chains, a degree or the split.
FITTABLE = ["1A8O.pdb.gz", "1LCD.pdb.gz", "1crn.pdb", "1hel.pdb", "1hel_crlf_derived.pdb",
            "1igy.pdb", "1iqj.pdb", "1l2y.pdb", "1o1z.pdb", "1orc.pdb", "2cas.pdb.gz",
            "2j4z_xy_lowercase_derived.pdb", "3J6R.pdb", "3al1.pdb", "pdb1gdr.ent"]
FILES = [("data", name, {}) for name in FITTABLE] + [
    ("data", "1LCD.pdb.gz", {"model": 2}),
    ("data", "1l2y.pdb", {"model": 38, "max_degree": 1}),
    ("data", "1o1z.pdb", {"max_degree": 2}),
    ("data", "3al1.pdb", {"split": True}),
    ("data", "1igy.pdb", {"chains": ["D", "B"], "split": True}),
    ("data", "3J6R.pdb", {"split": True}),
    ("mmcif", "1CRN.cif.gz", {}), ("mmcif", "1o1z.cif", {}), ("mmcif", "res_ids.cif", {"split": True}),
    ("mmcif", "1v5a-3models.cif", {"model": 3, "max_degree": 2}),
]
# The project's own files, in every checkout: the bundled example, blank and
# lower-case chains, negative numbers, insertion codes and a chain break, a
# missing loop, models, residues beyond the standard rule, both formats.
EXAMPLE = PROJECT / "examples" / "5eep.pdb.gz"
FIXTURES = PROJECT / "tests" / "fixtures"
PROJECT_FILES = [
    ("project", "examples/5eep.pdb.gz", {}),
    ("project", "examples/5eep.pdb.gz", {"max_degree": 2}),
    ("project", "tests/fixtures/results/blank_chain_negative.pdb", {}),
    ("project", "tests/fixtures/results/chains_x_y.pdb", {"chains": ["y", "x"]}),
    ("project", "tests/fixtures/results/insertion_codes_chain_break.pdb", {"split": True}),
    ("project", "tests/fixtures/split/missing-loop.pdb", {"split": True, "max_degree": 1}),
    ("project", "tests/fixtures/reader/two_models.pdb.gz", {"model": 2}),
    ("project", "tests/fixtures/reader/modified.cif", {"split": True}),
    ("project", "tests/fixtures/reader/two_models.cif", {"model": 2, "max_degree": 2}),
    ("project", "tests/fixtures/plddt/5eep-modelcif.cif", {}),
]


def options_of(arguments):
    """The command line's options for fit_file's keyword arguments."""
    options = ["--maxdegree", str(arguments.get("max_degree", 3))]
    if "model" in arguments:
        options += ["--model", str(arguments["model"])]
    if "chains" in arguments:
        options += ["--chain", ",".join(arguments["chains"])]
    if arguments.get("split"):
        options.append("--split")
    if "min_plddt" in arguments:
        options += ["--min-plddt", str(arguments["min_plddt"])]
    return options


def expect_same_as_tool(path, arguments, tmp_path):
    status, console, expected = run_tool(path, tmp_path, *options_of(arguments))
    assert status == 0, console
    result = tracefit.fit_file(str(path), **arguments)
    assert without_times(result.to_dict()) == without_times(expected)
    # The text too, as the command line writes it.
    with open(next(tmp_path.glob("*.json")), encoding="utf-8") as file:
        written = file.read()
    times = re.compile(r'"cpu_seconds": [0-9.e+-]+')
    assert times.sub("", result.to_json()) == times.sub("", written)
    return result


@pytest.mark.parametrize("folder,name,arguments", FILES + PROJECT_FILES,
                         ids=[f"{name}{arguments}" for _, name, arguments in FILES + PROJECT_FILES])
def test_file_fit_equals_the_json_output(tmp_path, folder, name, arguments):
    expect_same_as_tool(structure_file(folder, name), arguments, tmp_path)


# Predicted models made from 5EEP (tests/fixtures/plddt/make_fixtures.py):
# the confidence in the B-factor column, and in a ModelCIF table that says
# otherwise.
PREDICTED = FIXTURES / "plddt"


@pytest.mark.parametrize("name,left_out", [("5eep-plddt.pdb", [("60", "69"), ("145", "147")]),
                                           ("5eep-modelcif.cif", [("100", "109")])])
def test_min_plddt_fit_equals_the_json_output(tmp_path, name, left_out):
    result = expect_same_as_tool(PREDICTED / name, {"min_plddt": 70}, tmp_path).to_dict()
    assert result["split"] and result["min_plddt"] == 70
    assert [(s["start"]["number"], s["end"]["number"]) for s in result["left_out"]] == left_out


def test_min_plddt_of_a_gemmi_structure_reads_the_b_factors():
    gemmi = pytest.importorskip("gemmi")
    path = PREDICTED / "5eep-plddt.pdb"
    from_structure = tracefit.fit_structure(gemmi.read_structure(str(path)), min_plddt=70.0)
    expected = tracefit.fit_file(path, min_plddt=70)
    assert from_structure.to_dict()["left_out"] == expected.to_dict()["left_out"]
    assert from_structure.segment_count == expected.segment_count


# crystal.pdb: an X-ray structure whose B-factors a minimum of 70 would cut
# at A 5-6. Its note is a warning, and the structure is left whole; the
# same fit of a gemmi structure reads the method gemmi writes back.
def test_min_plddt_on_an_experimental_structure_warns_and_keeps_it_whole():
    path = PREDICTED / "crystal.pdb"
    with pytest.warns(UserWarning, match="states the experimental method X-RAY DIFFRACTION"):
        result = tracefit.fit_file(path, min_plddt=70)
    document = result.to_dict()
    assert document["left_out"] == [] and document["residues"] == 10
    gemmi = pytest.importorskip("gemmi")
    with pytest.warns(UserWarning, match="experimental method"):
        tracefit.fit_structure(gemmi.read_structure(str(path)), min_plddt=70)


# Forced, its B-factors are read as pLDDT and cut it at A 5-6, as
# --force-plddt cuts it, without a warning; from a gemmi structure too.
# Forcing without a minimum is refused, as on the command line.
def test_force_plddt_cuts_an_experimental_structure_as_the_command_line(tmp_path):
    path = PREDICTED / "crystal.pdb"
    status, console, expected = run_tool(path, tmp_path, "--maxdegree", "3", "--min-plddt", "70",
                                         "--force-plddt")
    assert status == 0, console
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        forced = tracefit.fit_file(path, min_plddt=70, force_plddt=True)
    document = without_times(forced.to_dict())
    assert document == without_times(expected)
    assert [(s["start"]["number"], s["end"]["number"]) for s in document["left_out"]] == [
        ("5", "6")]
    with pytest.raises(tracefit.Error, match="^force_plddt needs min_plddt$"):
        tracefit.fit_file(path, force_plddt=True)
    gemmi = pytest.importorskip("gemmi")
    structure = gemmi.read_structure(str(path))
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        from_structure = tracefit.fit_structure(structure, min_plddt=70, force_plddt=True)
    assert from_structure.to_dict()["left_out"] == document["left_out"]
    assert from_structure.total_bits == forced.total_bits
    with pytest.raises(tracefit.Error, match="^force_plddt needs min_plddt$"):
        tracefit.fit_structure(structure, force_plddt=True)


def test_min_plddt_of_a_predicted_model_warns_of_nothing():
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        tracefit.fit_file(PREDICTED / "5eep-plddt.pdb", min_plddt=70)


@pytest.mark.parametrize("minimum,message", [
    (100.5, "min_plddt is 100.5; it is a number from 0 to 100"),
    (-1, "min_plddt is -1; it is a number from 0 to 100"),
    (math.nan, "min_plddt is nan; it is a number from 0 to 100"),
    (95, "has 0 of its 140 C-alpha atoms with a confidence of at least 95"),
])
def test_refused_min_plddt_raises(minimum, message):
    with pytest.raises(tracefit.Error, match=re.escape(message)):
        tracefit.fit_file(PREDICTED / "5eep-plddt.pdb", min_plddt=minimum)


def labels_of(document):
    trace = document["trace"]
    return {"chains": [atom["chain"] for atom in trace],
            "residues": [atom["number"] + atom["icode"] for atom in trace],
            "names": [atom["name"] for atom in trace]}


@pytest.mark.parametrize("folder,name,split", [
    ("data", "1orc.pdb", False), ("data", "3al1.pdb", True), ("data", "1iqj.pdb", True),
    ("project", "examples/5eep.pdb.gz", False),
    ("project", "tests/fixtures/results/insertion_codes_chain_break.pdb", True)])
def test_array_of_a_files_trace_gives_the_files_result(folder, name, split):
    from_file = tracefit.fit_file(str(structure_file(folder, name)), split=split)
    document = from_file.to_dict()
    from_array = tracefit.fit(from_file.coordinates, split=split, **labels_of(document))
    given = from_array.to_dict()
    assert given["input"] == {"path": "", "format": "array", "model": 1,
                              "chains": document["input"]["chains"]}
    del given["input"], document["input"]
    assert without_times(given) == without_times(document)


def test_arrays_of_any_numeric_kind_and_default_labels():
    coordinates = tracefit.fit_file(str(EXAMPLE)).coordinates
    expected = without_times(tracefit.fit(coordinates).to_dict())
    every_other = numpy.repeat(coordinates, 2, axis=0)[::2]
    for given in (coordinates.tolist(), tuple(map(tuple, coordinates)),
                  numpy.asfortranarray(coordinates), every_other):
        assert without_times(tracefit.fit(given).to_dict()) == expected
    first = expected["trace"][0]
    assert (first["chain"], first["number"], first["icode"], first["name"]) == ("", "1", "", "UNK")
    assert expected["trace"][-1]["number"] == str(len(coordinates))


SPLIT_FILES = [("data", "3al1.pdb"), ("data", "1iqj.pdb"),
               ("project", "tests/fixtures/results/insertion_codes_chain_break.pdb")]


@pytest.mark.parametrize("folder,name", SPLIT_FILES, ids=[name for _, name in SPLIT_FILES])
def test_segments_and_deviations_are_those_of_the_document(folder, name):
    result = tracefit.fit_file(str(structure_file(folder, name)), split=True)
    document = result.to_dict()
    listed = [(piece["number"], segment) for piece in document["pieces"]
              for segment in piece["segments"]]
    assert len(result.segments) == len(listed) == result.segment_count == document["segments"]
    for segment, (piece, expected) in zip(result.segments, listed):
        assert segment["piece"] == piece
        assert segment["control_points"].shape == (expected["degree"] + 1, 3)
        assert segment["control_points"].tolist() == expected["control_points"]
        for key in ("number", "start", "end", "residues", "degree", "bits"):
            assert segment[key] == expected[key]
    deviations = [math.nan if atom["deviation"] is None else atom["deviation"]
                  for atom in document["trace"]]
    numpy.testing.assert_array_equal(result.deviations, deviations)
    assert result.segment_numbers.tolist() == [atom["segment"] or 0 for atom in document["trace"]]
    for key in ("max_degree", "split", "residues", "null_bits", "total_bits", "bits_per_residue"):
        assert getattr(result, key) == document[key]
    assert json.loads(result.to_json()) == document


def test_a_fit_prints_nothing(capfd):
    result = tracefit.fit_file(str(EXAMPLE), split=True)
    tracefit.fit(result.coordinates)
    tracefit.fit_many([result.coordinates] * 2, threads=2)
    for refused in (lambda: tracefit.fit_file(str(FIXTURES / "reader" / "crlf.pdb")),
                    lambda: tracefit.fit_file(str(FIXTURES / "reader" / "truncated.pdb.gz")),
                    lambda: tracefit.fit([[0.0, 0.0, 0.0]])):
        with pytest.raises(tracefit.Error):
            refused()
    assert capfd.readouterr() == ("", "")


REFUSED_FILES = [
    ("data", "HEM.pdb", {}), ("data", "1bna.pdb", {}), ("data", "1ubi_badcoord_derived.pdb", {}),
    ("data", "5eep_truncated_derived.pdb.gz", {}), ("data", "1crn.pdb", {"model": 2}),
    ("data", "1crn.pdb", {"chains": ["B"]}), ("data", "no such file.pdb", {}),
    ("project", "tests/fixtures/reader/crlf.pdb", {}),
    ("project", "tests/fixtures/reader/blank_chain.pdb", {"chains": ["B"]}),
    ("project", "tests/fixtures/reader/truncated.pdb.gz", {}),
    ("project", "tests/fixtures/fuzz/occupancy-overflow-to-infinity.pdb", {}),
    ("project", "tests/fixtures/reader/two_models.cif", {"model": 3}),
    ("project", "examples/5eep.pdb.gz", {"chains": ["B"]}),
    ("project", "examples/no such file.pdb", {}),
]


@pytest.mark.parametrize("folder,name,arguments", REFUSED_FILES,
                         ids=[f"{name}{arguments}" for _, name, arguments in REFUSED_FILES])
def test_refused_files_raise_the_command_lines_message(tmp_path, folder, name, arguments):
    path = structure_file(folder, name)
    status, console, _ = run_tool(path, tmp_path, *options_of(arguments))
    assert status == 1
    with pytest.raises(tracefit.Error) as refused:
        tracefit.fit_file(path, **arguments)
    # The reason alone: the console's last line without what frames it there.
    message = str(refused.value)
    assert message and "\n" not in message
    assert not message.startswith(("Error", "File")) and not message.endswith("...")
    assert console.endswith((f"\nError: {message} ...\n", f"\nError: {message}\n",
                             f"\nFile {message} ...\n"))


BAD_ARRAYS = [
    ([[0.0, 0.0, 0.0]], "the trace given has 1 C-alpha atoms; at least two are needed"),
    (numpy.zeros((0, 3)), "the trace given has 0 C-alpha atoms"),
    (numpy.zeros((5, 2)), "the coordinates have shape (5, 2); an (N, 3) array is needed"),
    (numpy.zeros((2, 5, 3)), "the coordinates have shape (2, 5, 3)"),
    (numpy.zeros(6), "the coordinates have shape (6)"),
    ([[0, 0, 0], [1, math.nan, 0], [2, 0, 0]], "not a finite number at atom 1"),
    ([[0, 0, 0], [3.8, 0, 0], [math.inf, 0, 0]], "not a finite number at atom 2"),
    ([["a", "b", "c"], ["d", "e", "f"]], "the coordinates are not an array of numbers"),
]


@pytest.mark.parametrize("coordinates,message", BAD_ARRAYS)
def test_bad_arrays_raise(coordinates, message):
    with pytest.raises(tracefit.Error, match=re.escape(message)):
        tracefit.fit(coordinates)


def test_bad_arguments_raise():
    line = [[3.8 * k, 0.0, 0.0] for k in range(4)]
    for degree in (0, 4):
        with pytest.raises(tracefit.Error, match=f"unsupported maximum degree {degree}"):
            tracefit.fit(line, degree)
    with pytest.raises(tracefit.Error, match="chains give one value per atom: 4 are needed"):
        tracefit.fit(line, chains=["A", "B"])
    with pytest.raises(tracefit.Error, match="threads is 0"):
        tracefit.fit_many([line], threads=0)
    # A refused frame names itself, whichever thread met it.
    frames = [line, line, [[0.0, 0.0, 0.0]], line]
    with pytest.raises(tracefit.Error,
                       match=r"^frame 2: the trace given has 1 C-alpha atoms; at least two are needed$"):
        tracefit.fit_many(frames, threads=2)
    assert isinstance(tracefit.Error("x"), ValueError)


def frames_of(coordinates, count):
    """Frames of a small trajectory: the trace shaken a little, differently
    each frame."""
    generator = numpy.random.default_rng(7)
    return [coordinates + generator.normal(scale=0.4, size=coordinates.shape)
            for _ in range(count)]


def test_threads_give_the_results_of_one_thread():
    frames = frames_of(tracefit.fit_file(str(EXAMPLE)).coordinates, 6)
    one_by_one = [without_times(tracefit.fit(frame).to_dict()) for frame in frames]
    assert len({json.dumps(document) for document in one_by_one}) == len(frames)
    for threads in (1, 2, 4, 10):
        results = tracefit.fit_many(frames, threads=threads)
        assert [without_times(result.to_dict()) for result in results] == one_by_one
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        results = list(pool.map(tracefit.fit, frames))
    assert [without_times(result.to_dict()) for result in results] == one_by_one
    stacked = tracefit.fit_many(numpy.stack(frames), threads=2)
    generated = tracefit.fit_many((frame for frame in frames), threads=2)
    for results in (stacked, generated):
        assert [without_times(result.to_dict()) for result in results] == one_by_one
    assert tracefit.fit_many([]) == []


@pytest.mark.parametrize("folder,names", [
    ("data", ["1crn.pdb", "1A8O.pdb.gz", "1orc.pdb", "3al1.pdb", "pdb1gdr.ent", "1hel.pdb"]),
    ("project", ["examples/5eep.pdb.gz", "tests/fixtures/results/chains_x_y.pdb",
                 "tests/fixtures/plddt/5eep-modelcif.cif", "tests/fixtures/split/missing-loop.pdb",
                 "tests/fixtures/reader/modified.cif", "tests/fixtures/results/blank_chain_negative.pdb"])])
def test_files_read_on_threads_give_the_results_of_one_thread(folder, names):
    paths = [str(structure_file(folder, name)) for name in names]
    one_by_one = [without_times(tracefit.fit_file(path).to_dict()) for path in paths]
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        results = list(pool.map(tracefit.fit_file, paths))
    assert [without_times(result.to_dict()) for result in results] == one_by_one


@pytest.mark.parametrize("folder,name", SPLIT_FILES, ids=[name for _, name in SPLIT_FILES])
def test_results_follow_the_schema(folder, name):
    jsonschema = pytest.importorskip("jsonschema")
    from conftest import PROJECT
    with open(PROJECT / "docs" / "tracefit-result.schema.json", encoding="utf-8") as file:
        schema = json.load(file)
    from_file = tracefit.fit_file(str(structure_file(folder, name)), split=True)
    for result in (from_file, tracefit.fit(from_file.coordinates, 2, chains="Q", names="ALA")):
        jsonschema.validate(result.to_dict(), schema)

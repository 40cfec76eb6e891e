"""The package as Python code expects it to behave: results that pickle and
compare, JSON of any indent, TypeError for an argument of the wrong type,
the reason alone in a refusal, per-atom label arrays, docstrings and
signatures, one version with the command line, gemmi's structures fitted as
their files, and the report as the command line writes it, inline in a
notebook."""

import concurrent.futures
import html
import inspect
import json
import os
import pathlib
import pickle
import re
import subprocess
import traceback

import numpy
import pytest

import tracefit
from conftest import PROJECT, binary, structure_file, without_times

EXAMPLE = PROJECT / "examples" / "5eep.pdb.gz"
# Two chains, insertion codes and a chain break: pieces when split.
CHAINS = PROJECT / "tests" / "fixtures" / "results" / "insertion_codes_chain_break.pdb"
LINE = [[3.8 * k, 0.3 * k * k, 0.0] for k in range(6)]
TIMES = re.compile(r'"cpu_seconds": ?[0-9.eE+-]+')


def labels(document):
    """The chain, number, insertion code and name of every atom."""
    return [(atom["chain"], atom["number"], atom["icode"], atom["name"])
            for atom in document["trace"]]


def some_results():
    from_file = tracefit.fit_file(CHAINS, split=True)
    return [from_file, tracefit.fit_file(EXAMPLE, 2),
            tracefit.fit(from_file.coordinates, chains="Q", residues=[f"{k}A" for k in range(
                len(from_file.coordinates))], names='A"&<b>'),
            *tracefit.fit_many([LINE, numpy.array(LINE) * 1.1], threads=2)]


def test_results_pickle_to_equal_results():
    results = some_results()
    for result in results:
        restored = pickle.loads(pickle.dumps(result))
        assert restored == result and not restored != result
        assert restored.to_json() == result.to_json()
        assert restored.to_html() == result.to_html()
        numpy.testing.assert_array_equal(restored.coordinates, result.coordinates)
        numpy.testing.assert_array_equal(restored.deviations, result.deviations)
        assert labels(restored.to_dict()) == labels(result.to_dict())
    assert results[3] != results[4] and results[0] != results[1]
    with pytest.raises(TypeError):
        hash(results[0])
    damaged = tracefit.Result.__new__(tracefit.Result)
    with pytest.raises(ValueError, match="not a saved tracefit result"):
        damaged.__setstate__(b"\x00not cbor")


def fit_in_worker(path):
    return tracefit.fit_file(path, split=True)


def test_results_cross_a_process_pool():
    paths = [str(EXAMPLE), str(CHAINS)]
    with concurrent.futures.ProcessPoolExecutor(max_workers=1) as pool:
        results = list(pool.map(fit_in_worker, paths))
    for path, result in zip(paths, results):
        assert without_times(result.to_dict()) == without_times(fit_in_worker(path).to_dict())


def test_json_of_any_indent():
    result = tracefit.fit_file(EXAMPLE)
    document = result.to_dict()
    compact = result.to_json(indent=None)
    assert "\n" not in compact and ": " not in compact and ", " not in compact
    assert json.loads(compact) == document
    assert result.to_json() == result.to_json(1) and result.to_json().endswith("}\n")
    for indent in (0, 4):
        text = result.to_json(indent=indent)
        assert json.loads(text) == document
        assert "\n" + " " * indent + '"format_version"' in text
    with pytest.raises(ValueError, match="'indent' is -1"):
        result.to_json(-1)


WRONG_TYPES = [
    (lambda: tracefit.fit_file(EXAMPLE, chains=5), "fit_file", "chains", "int"),
    (lambda: tracefit.fit_file(EXAMPLE, chains=["A", 5]), "fit_file", "chains", "int"),
    (lambda: tracefit.fit_file(5), "fit_file", "path", "int"),
    (lambda: tracefit.fit_file(bytes(EXAMPLE)), "fit_file", "path", "bytes"),
    (lambda: tracefit.fit_file(EXAMPLE, "3"), "fit_file", "max_degree", "str"),
    (lambda: tracefit.fit_file(EXAMPLE, max_degree=2.0), "fit_file", "max_degree", "float"),
    (lambda: tracefit.fit_file(EXAMPLE, max_degree=True), "fit_file", "max_degree", "bool"),
    (lambda: tracefit.fit_file(EXAMPLE, model="1"), "fit_file", "model", "str"),
    (lambda: tracefit.fit_file(EXAMPLE, split="no"), "fit_file", "split", "str"),
    (lambda: tracefit.fit_file(EXAMPLE, min_plddt="70"), "fit_file", "min_plddt", "str"),
    (lambda: tracefit.fit_file(EXAMPLE, min_plddt=True), "fit_file", "min_plddt", "bool"),
    (lambda: tracefit.fit_file(EXAMPLE, min_plddt=70, force_plddt=1), "fit_file", "force_plddt",
     "int"),
    (lambda: tracefit.fit(LINE, chains=5), "fit", "chains", "int"),
    (lambda: tracefit.fit(LINE, residues=3.5), "fit", "residues", "float"),
    (lambda: tracefit.fit(LINE, split=1), "fit", "split", "int"),
    (lambda: tracefit.fit_many(5), "fit_many", "frames", "int"),
    (lambda: tracefit.fit_many([LINE], threads="2"), "fit_many", "threads", "str"),
    (lambda: tracefit.fit_many([LINE], names=7), "fit_many", "names", "int"),
    (lambda: tracefit.fit_structure(str(EXAMPLE)), "fit_structure", "structure", "str"),
    (lambda: tracefit.fit_file(EXAMPLE).to_json(indent="2"), "to_json", "indent", "str"),
]


@pytest.mark.parametrize("call,function,name,given", WRONG_TYPES,
                         ids=[f"{function}-{name}-{given}" for _, function, name, given in WRONG_TYPES])
def test_wrong_types_raise_type_error_naming_the_parameter(call, function, name, given):
    with pytest.raises(TypeError) as wrong:
        call()
    assert re.fullmatch(rf"{function}\(\) argument '{name}' must be .+, not {given}",
                        str(wrong.value)), str(wrong.value)


def test_the_types_python_code_passes_are_taken():
    expected = without_times(tracefit.fit_file(str(CHAINS), 2, 1, ["B"], True).to_dict())
    for given in (tracefit.fit_file(CHAINS, numpy.int64(2), numpy.int32(1), ("B",),
                                    numpy.bool_(True)),
                  tracefit.fit_file(pathlib.PurePath(CHAINS), chains="B",
                                    max_degree=2, model=1, split=True)):
        assert without_times(given.to_dict()) == expected


@pytest.mark.parametrize("call,message", [
    (lambda: tracefit.fit_file("/nonexistent.pdb"), '"/nonexistent.pdb" does not exist'),
    (lambda: tracefit.fit(LINE, 4), "unsupported maximum degree 4; it is 1, 2 or 3"),
    (lambda: tracefit.fit(LINE, 10 ** 12), "unsupported maximum degree 1000000000000; it is 1, 2 or 3"),
    (lambda: tracefit.fit(LINE[:1]), "the trace given has 1 C-alpha atoms; at least two are needed"),
    (lambda: tracefit.fit(LINE, chains=["A"]), "chains give one value per atom: 6 are needed"),
])
def test_refusals_give_the_reason_alone(call, message):
    with pytest.raises(tracefit.Error) as refused:
        call()
    assert str(refused.value) == message
    assert type(refused.value).__module__ == "tracefit"
    assert traceback.format_exception_only(refused.value) == [f"tracefit.Error: {message}\n"]


@pytest.mark.parametrize("folder,names", [
    ("data", ["3al1.pdb", "1igy.pdb", "1o1z.pdb"]),
    ("project", ["tests/fixtures/results/insertion_codes_chain_break.pdb",
                 "tests/fixtures/results/blank_chain_negative.pdb", "tests/fixtures/results/chains_x_y.pdb"])])
def test_label_arrays_align_with_the_coordinates(folder, names):
    for result in (tracefit.fit_file(structure_file(folder, names[0]), split=True),
                   *(tracefit.fit_file(structure_file(folder, name)) for name in names[1:])):
        document = result.to_dict()
        count = len(result.coordinates)
        columns = (result.chains, result.residue_numbers, result.insertion_codes,
                   result.residue_names, result.deviations, result.segment_numbers)
        assert [len(column) for column in columns] == [count] * len(columns)
        assert [column.dtype.kind for column in columns[:4]] == ["U", "i", "U", "U"]
        assert result.residue_numbers.dtype == numpy.int64
        assert list(zip(result.chains, map(str, result.residue_numbers), result.insertion_codes,
                        result.residue_names)) == [
            (chain, str(int(number)), icode, name) for chain, number, icode, name in labels(document)]
    given = tracefit.fit(LINE[:4], chains=["A", "A", "B", ""], residues=["5", "5A", "-3", "+7"],
                         names="GLY")
    assert given.chains.tolist() == ["A", "A", "B", ""]
    assert given.residue_numbers.tolist() == [5, 5, -3, 7]
    assert given.insertion_codes.tolist() == ["", "A", "", ""]
    assert given.residue_names.tolist() == ["GLY"] * 4

# A file may number its residues with any text; only the column of numbers
# refuses what is none.
LETTERED = """data_lettered
loop_
_atom_site.group_PDB
_atom_site.label_atom_id
_atom_site.label_comp_id
_atom_site.label_asym_id
_atom_site.auth_seq_id
_atom_site.Cartn_x
_atom_site.Cartn_y
_atom_site.Cartn_z
ATOM CA GLY A 1 0.0 0.0 0.0
ATOM CA GLY A x 3.8 0.0 0.0
ATOM CA GLY A 3 7.6 0.5 0.0
"""


def test_a_files_residue_that_is_no_number_is_refused_by_its_column(tmp_path):
    path = tmp_path / "lettered.cif"
    path.write_text(LETTERED, encoding="utf-8")
    result = tracefit.fit_file(path)
    assert [atom["number"] + atom["icode"] for atom in result.to_dict()["trace"]] == ["1", "x", "3"]
    with pytest.raises(tracefit.Error, match='atom 1 has the residue number "", which is not'):
        _ = result.residue_numbers


def test_every_public_name_has_a_docstring_and_signature():
    assert tracefit.__doc__
    for name in tracefit.__all__:
        if name != "__version__":
            assert getattr(tracefit, name).__doc__, name
    members = [name for name in dir(tracefit.Result) if not name.startswith("__")]
    assert "_repr_html_" in members and "residue_names" in members
    for name in members:
        assert getattr(tracefit.Result, name).__doc__, name
    for function, first in ((tracefit.fit_file, "path"), (tracefit.fit_structure, "structure")):
        assert str(inspect.signature(function)) == (
            f"({first}, max_degree=3, model=None, chains=None, split=False, min_plddt=None, "
            "max_segment_length=30, *, force_plddt=False)")
    assert str(inspect.signature(tracefit.fit)) == (
        "(coordinates, max_degree=3, *, chains=None, residues=None, names=None, split=False, "
        "max_segment_length=30)")
    assert str(inspect.signature(tracefit.Result.to_json)) == "(self, indent=1)"
    assert str(inspect.signature(tracefit.fit_file(EXAMPLE).to_json)) == "(indent=1)"
    assert tracefit.Result.__module__ == tracefit.Error.__module__ == "tracefit"


def test_one_version_for_the_module_the_program_and_the_json():
    assert re.fullmatch(r"[0-9]+\.[0-9]+\.[0-9]+", tracefit.__version__)
    assert tracefit.fit(LINE).to_dict()["tool"]["version"] == tracefit.__version__
    run = subprocess.run([binary(), "--version"], capture_output=True, text=True, check=False)
    assert (run.returncode, run.stdout, run.stderr) == (0, f"tracefit {tracefit.__version__}\n", "")


STRUCTURES = [("data", "1crn.pdb", {}), ("data", "1hel.pdb", {"max_degree": 2}),
              ("data", "1l2y.pdb", {"model": 38}), ("data", "3al1.pdb", {"split": True}),
              ("data", "1igy.pdb", {"chains": ["D", "B"], "split": True}),
              ("data", "1A8O.pdb.gz", {}),
              ("mmcif", "1o1z.cif", {}), ("mmcif", "1v5a-3models.cif", {"model": 3}),
              ("mmcif", "1igy.cif.gz", {"chains": "B"}), ("mmcif", "res_ids.cif", {"split": True}),
              ("project", "examples/5eep.pdb.gz", {}),
              ("project", "tests/fixtures/results/insertion_codes_chain_break.pdb", {"split": True}),
              ("project", "tests/fixtures/results/chains_x_y.pdb", {"chains": ["x"]}),
              ("project", "tests/fixtures/reader/two_models.pdb", {"model": 2}),
              ("project", "tests/fixtures/plddt/5eep-modelcif.cif", {"max_degree": 2})]


def page_parts(page):
    """The page's data block, parsed, and the text around it."""
    start = page.index('<script type="application/json" id="tracefit-data">')
    start = page.index(">", start) + 1
    end = page.index("</script>", start)
    return json.loads(page[start:end]), page[:start] + page[end:]


@pytest.mark.parametrize("folder,name,arguments", STRUCTURES,
                         ids=[f"{name}{arguments}" for _, name, arguments in STRUCTURES])
def test_gemmi_structure_fits_as_its_file(folder, name, arguments):
    gemmi = pytest.importorskip("gemmi")
    path = structure_file(folder, name)
    structure = gemmi.read_structure(str(path))
    from_structure = tracefit.fit_structure(structure, **arguments)
    from_file = tracefit.fit_file(path, **arguments)
    given, expected = from_structure.to_dict(), from_file.to_dict()
    assert given["input"].pop("path") == structure.name
    expected["input"].pop("path")
    assert without_times(given) == without_times(expected)
    # The report too, with the file's helices and strands, under the name of
    # the structure (for mmCIF, its data block's) instead of the file's.
    (given_data, given_page), (expected_data, expected_page) = (
        page_parts(from_structure.to_html()), page_parts(from_file.to_html()))
    assert given_data.pop("name") == structure.name
    file_name = expected_data.pop("name")
    for data in (given_data, expected_data):
        del data["result"]["input"]["path"]
    assert without_times(given_data) == without_times(expected_data)
    assert given_page == expected_page.replace(f"<title>tracefit: {file_name}</title>",
                                               f"<title>tracefit: {structure.name}</title>")


def test_gemmi_structure_refusals_name_the_structure():
    gemmi = pytest.importorskip("gemmi")
    structure = gemmi.read_structure(str(EXAMPLE))
    with pytest.raises(tracefit.Error, match=r'^"5eep" has no model 2; its models are 1$'):
        tracefit.fit_structure(structure, model=2)
    with pytest.raises(tracefit.Error, match=r'^"5eep" has no chain "B" in model 1'):
        tracefit.fit_structure(structure, chains="B")
    empty = gemmi.Structure()
    with pytest.raises(tracefit.Error, match="has 0 C-alpha atoms"):
        tracefit.fit_structure(empty)


def test_report_is_the_command_lines_page_and_shows_inline(tmp_path):
    path = EXAMPLE
    run = subprocess.run([binary(), "--pdbfile", str(path), "--maxdegree", "3", "--outputs", "html",
                          "--outdir", str(tmp_path)], capture_output=True, text=True, check=False)
    assert run.returncode == 0, run.stdout
    # Named after the path as given, which may hold a dotted folder.
    [page] = tmp_path.glob("*.html")
    written = page.read_text(encoding="utf-8")
    result = tracefit.fit_file(path)
    assert TIMES.sub("", result.to_html()) == TIMES.sub("", written)
    # Inline: the page whole in the srcdoc attribute of an iframe, with
    # every quote, ampersand and angle bracket of it escaped.
    for shown in (result, tracefit.fit(LINE, chains="'\"", names="<&amp;>")):
        inline = shown._repr_html_()
        match = re.fullmatch(r'<iframe [^>]*srcdoc="([^"]*)"[^>]*></iframe>', inline)
        assert match, inline[:200]
        assert "<" not in match.group(1) and ">" not in match.group(1)
        assert html.unescape(match.group(1)) == shown.to_html()
    assert 'sandbox="allow-scripts"' in inline


def test_the_typed_script_uses_every_public_name_and_passes_mypy_strict(tmp_path):
    script = PROJECT / "tests" / "python" / "typed_usage.py"
    text = script.read_text(encoding="utf-8")
    used = set(re.findall(r"tracefit\.(\w+)", text)) | set(re.findall(r"\.(\w+)", text))
    public = {name for name in tracefit.__all__} | {
        name for name in dir(tracefit.Result) if not name.startswith("__")}
    assert public - used == set()
    run = subprocess.run(["/usr/bin/python3", str(script), str(EXAMPLE)], capture_output=True,
                         text=True, check=False, env=dict(os.environ))
    assert run.returncode == 0, run.stderr
    if subprocess.run(["/usr/bin/python3", "-c", "import mypy"], check=False).returncode:
        pytest.skip("mypy is not installed")
    package = pathlib.Path(tracefit.__file__).parent.parent
    check = subprocess.run(
        ["/usr/bin/python3", "-m", "mypy", "--strict", "--no-incremental", "--cache-dir",
         str(tmp_path / "cache"), str(script)], capture_output=True, text=True, check=False,
        env={**os.environ, "MYPYPATH": str(package)})
    assert check.returncode == 0, check.stdout + check.stderr

"""Every public name of tracefit, used as typed code uses it: mypy --strict
checks this script against the package's stubs, and the tests run it.

  typed_usage.py STRUCTURE_FILE
"""

import pickle
import sys
from typing import Any, Optional

import numpy
from numpy.typing import NDArray

import tracefit


def describe(result: tracefit.Result) -> str:
    figures: list[float] = [result.null_bits, result.null_bits_per_residue, result.total_bits,
                            result.bits_per_residue, result.cpu_seconds]
    counts: list[int] = [result.max_degree, result.residues, result.segment_count]
    split: bool = result.split
    segments: list[dict[str, Any]] = result.segments
    return f"{counts} {figures[:2]} {split} {len(segments)}"


def per_atom(result: tracefit.Result) -> int:
    coordinates: NDArray[numpy.float64] = result.coordinates
    deviations: NDArray[numpy.float64] = result.deviations
    numbers: NDArray[numpy.int32] = result.segment_numbers
    chains: NDArray[numpy.str_] = result.chains
    residues: NDArray[numpy.int64] = result.residue_numbers
    codes: NDArray[numpy.str_] = result.insertion_codes
    names: NDArray[numpy.str_] = result.residue_names
    columns: list[NDArray[Any]] = [deviations, numbers, chains, residues, codes, names]
    assert all(len(column) == len(coordinates) for column in columns)
    return len(coordinates)


def outputs(result: tracefit.Result, indent: Optional[int]) -> int:
    document: dict[str, Any] = result.to_dict()
    text: str = result.to_json(indent=indent)
    page: str = result.to_html()
    inline: str = result._repr_html_()
    return len(document) + len(text) + len(page) + len(inline)


def main(path: str) -> None:
    print("tracefit", tracefit.__version__)
    result = tracefit.fit_file(path, max_degree=3, model=None, chains=None, split=False)
    print(describe(result), per_atom(result), outputs(result, None))
    forced = tracefit.fit_file(path, min_plddt=0.0, force_plddt=True)
    print(describe(forced))
    again: tracefit.Result = pickle.loads(pickle.dumps(result))
    assert again == result
    state: bytes = result.__getstate__()
    assert state
    line = numpy.array([[3.8 * k, 0.0, 0.1 * k * k] for k in range(5)])
    fitted = tracefit.fit(line, 2, chains="A", residues=None, names=["ALA"] * 5, split=False)
    frames: list[tracefit.Result] = tracefit.fit_many([line, line * 1.1], threads=2, max_degree=1)
    print(describe(fitted), len(frames))
    try:
        import gemmi  # type: ignore[import]  # gemmi ships no type information
    except ImportError:
        pass
    else:
        structure = gemmi.read_structure(path)
        print(describe(tracefit.fit_structure(structure, 3, None, None, False)))
    try:
        tracefit.fit(line[:1])
    except tracefit.Error as refused:
        print("refused:", refused)


if __name__ == "__main__":
    main(sys.argv[1])

import os
from typing import Any, ClassVar, Final, Iterable, Optional, Sequence, Union, final

import numpy
from numpy.typing import ArrayLike, NDArray

__version__: str

# The labels of fit() and fit_many(): one str for every atom or one value
# per atom; a residue is an int or a str of a number and at most one letter.
_Labels = Union[str, Sequence[object], None]
_Residues = Union[str, Sequence[Union[int, str, numpy.integer[Any]]], None]

class Error(ValueError): ...

@final
class Result:
    def to_dict(self) -> dict[str, Any]: ...
    def to_json(self, indent: Optional[int] = 1) -> str: ...
    def to_html(self) -> str: ...
    def _repr_html_(self) -> str: ...
    # Read-only figures and columns of the fit (properties of the module).
    segments: Final[list[dict[str, Any]]]
    deviations: Final[NDArray[numpy.float64]]
    segment_numbers: Final[NDArray[numpy.int32]]
    coordinates: Final[NDArray[numpy.float64]]
    chains: Final[NDArray[numpy.str_]]
    residue_numbers: Final[NDArray[numpy.int64]]
    insertion_codes: Final[NDArray[numpy.str_]]
    residue_names: Final[NDArray[numpy.str_]]
    segment_count: Final[int]
    max_degree: Final[int]
    split: Final[bool]
    residues: Final[int]
    null_bits: Final[float]
    null_bits_per_residue: Final[float]
    total_bits: Final[float]
    bits_per_residue: Final[float]
    cpu_seconds: Final[float]
    def __eq__(self, other: object) -> bool: ...
    __hash__: ClassVar[None]  # type: ignore[assignment]
    def __getstate__(self) -> bytes: ...
    def __setstate__(self, state: bytes) -> None: ...

def fit(
    coordinates: ArrayLike,
    max_degree: int = 3,
    *,
    chains: _Labels = None,
    residues: _Residues = None,
    names: _Labels = None,
    split: bool = False,
    max_segment_length: int = 30,
) -> Result: ...
def fit_file(
    path: Union[str, os.PathLike[str]],
    max_degree: int = 3,
    model: Optional[int] = None,
    chains: Union[str, Iterable[str], None] = None,
    split: bool = False,
    min_plddt: Optional[float] = None,
    max_segment_length: int = 30,
    *,
    force_plddt: bool = False,
) -> Result: ...
# structure: a gemmi.Structure (gemmi ships no type information).
def fit_structure(
    structure: Any,
    max_degree: int = 3,
    model: Optional[int] = None,
    chains: Union[str, Iterable[str], None] = None,
    split: bool = False,
    min_plddt: Optional[float] = None,
    max_segment_length: int = 30,
    *,
    force_plddt: bool = False,
) -> Result: ...
def fit_many(
    frames: Iterable[ArrayLike],
    threads: int = 1,
    max_degree: int = 3,
    *,
    chains: _Labels = None,
    residues: _Residues = None,
    names: _Labels = None,
    split: bool = False,
    max_segment_length: int = 30,
) -> list[Result]: ...

# SPDX-License-Identifier: MIT
# Types of the kurvex package. Units: mm, N, N/m, Nm, MPa, g/cm³, N/mm.
from dataclasses import dataclass
from typing import Any, Dict, Iterable, List, Mapping, Optional, Sequence, Tuple, Union

import numpy as np
import numpy.typing as npt

__version__: str
RESULT_KEYS: Tuple[str, ...]
VALUE_NAMES: Tuple[str, ...]

class InputError(ValueError): ...

@dataclass(frozen=True)
class Section:
    name: str
    family: str
    shape: int
    shape_key: str
    h: float  # mm
    b: float  # mm
    tw: float  # mm
    tf: float  # mm
    r1: float  # mm
    r2: float  # mm
    dimensions: Dict[str, float]  # the window's H, B, s, t, ... in mm
    A: float  # mm²
    I: float  # mm⁴
    W: float  # mm³
    e: float  # mm
    W_top: float  # mm³
    W_bottom: float  # mm³
    A_r: float  # mm², with radii
    I_r: float  # mm⁴
    W_r: float  # mm³
    e_r: float  # mm
    W_pl: Optional[float]  # mm³, None where the family has none
    I_z: Optional[float]  # mm⁴
    I_t: Optional[float]  # mm⁴
    I_w: Optional[float]  # mm⁶
    A_v: Optional[float]  # mm², EN 1993-1-1 6.2.6(3) without eta

@dataclass(frozen=True)
class Material:
    key: str
    name: str
    rho: float  # g/cm³
    E: float  # MPa
    fy: float  # MPa
    source: str
    licence: str

def section(name: str) -> Section: ...
def sections(family: Optional[str] = ...) -> List[Section]: ...
def materials() -> List[Material]: ...
def calculate(
    shape: Union[int, str, Section, None] = ...,
    case: Optional[int] = ...,
    precision: int = ...,
    material: Optional[str] = ...,
    *,
    texts: bool = ...,
    **values: Union[float, str, Section],
) -> Dict[str, Any]: ...
def calculate_table(columns: Union[Mapping[str, Union[Sequence[Any], npt.ArrayLike]], Any], *, texts: bool = ...) -> Any: ...
def report(
    path: str,
    shape: Union[int, str, Section, None] = ...,
    case: Optional[int] = ...,
    precision: int = ...,
    material: Optional[str] = ...,
    *,
    lang: str = ...,  # "en" (the default) or "de"
    **values: Union[float, str, Section],
) -> None: ...

SupportKind = Union[str, Tuple[str, float]]

class Beam:
    L: float  # mm
    def __init__(
        self,
        L: float,
        section: Union[str, Section, None] = ...,
        material: Optional[str] = ...,
        E: Optional[float] = ...,
        I: Optional[float] = ...,
        *,
        shape: Union[int, str, None] = ...,
        precision: int = ...,
        shear_deformation: bool = ...,
        G: Optional[float] = ...,  # MPa
        nu: Optional[float] = ...,
        at: Optional[Iterable[float]] = ...,  # mm
        id: Union[str, int, None] = ...,
        **values: float,  # H, h, B, b, s, t, D, d (mm), rho (g/cm³), fy (MPa), limit
    ) -> None: ...
    def support(
        self,
        x: float,
        kind: SupportKind = ...,
        *,
        kr: Optional[float] = ...,  # Nm/rad, on a pin or spring
        settle: Optional[float] = ...,  # mm, downwards positive
    ) -> Beam: ...
    def hinge(self, x: float) -> Beam: ...
    # action "G", "Q", "Q:B", "S" or "W" (category "A".."H" of an imposed load), for design()
    def point(self, x: float, F: float, *, action: Optional[str] = ..., category: Optional[str] = ...) -> Beam: ...
    def udl(self, x1: float, x2: float, q: float, *, action: Optional[str] = ...,
            category: Optional[str] = ...) -> Beam: ...
    def linear(self, x1: float, x2: float, q1: float, q2: float, *, action: Optional[str] = ...,
               category: Optional[str] = ...) -> Beam: ...
    def moment(self, x: float, M: float, *, side: Optional[str] = ..., action: Optional[str] = ...,
               category: Optional[str] = ...) -> Beam: ...  # side "left" or "right" at a hinge
    def self_weight(self) -> Beam: ...
    def to_json(self) -> str: ...  # the line kurvex-calc --beams reads
    def solve(self) -> Solution: ...
    def design(
        self,
        *,
        combination: Optional[str] = ...,  # "6.10" or "6.10ab"
        annex: Optional[str] = ...,  # "EN", "DE", "UK"
        restraints: Union[Sequence[float], str, None] = ...,  # x in mm, or "continuous"
        load_level: Optional[str] = ...,  # "top", "centroid", "bottom"
        limit: Optional[float] = ...,
    ) -> Dict[str, Any]: ...

def lightest(beam: Beam, families: Sequence[str] = ..., **design_options: Any) -> Dict[str, Any]: ...

@dataclass(frozen=True)
class Reaction:
    x: float  # mm
    type: str
    R: float  # N, upwards positive
    M: float  # Nm, clockwise positive

@dataclass(frozen=True)
class Span:
    x1: float
    x2: float
    overhang: bool
    w: float  # mm
    x_w: float  # mm
    @property
    def length(self) -> float: ...

_X = Union[float, npt.NDArray[np.floating[Any]], Sequence[float]]

class Solution:
    beam: Beam
    L: float
    record: Optional[Dict[str, Any]]
    reactions: List[Reaction]
    extrema: Dict[str, Tuple[float, float]]  # name -> (value, x)
    spans: List[Span]
    breakpoints: List[float]
    def V(self, x: _X) -> Any: ...  # N
    def M(self, x: _X) -> Any: ...  # Nm
    def theta(self, x: _X) -> Any: ...  # rad
    def w(self, x: _X) -> Any: ...  # mm
    def left(self, x: float) -> Tuple[float, float, float, float]: ...
    def right(self, x: float) -> Tuple[float, float, float, float]: ...
    def check(self, fy: Optional[float] = ..., limit: Optional[float] = ...) -> Dict[str, Any]: ...
    def diagram(self, n: int = ...) -> Any: ...
    # The beam's sheet, as kurvex-calc --report; lang "en" (the default) or "de".
    def report(self, path: str, lang: str = ...) -> None: ...
    def plot(self, n: int = ...) -> Any: ...
    def _repr_html_(self) -> str: ...
    def _repr_png_(self) -> bytes: ...

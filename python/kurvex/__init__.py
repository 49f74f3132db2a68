# SPDX-License-Identifier: MIT
"""Kurvex's beam and section calculations for Python.

The numbers are those of the Kurvex window and of ``kurvex-calc``, from the same C++
libraries. Units throughout: lengths mm, forces N, line loads N/m, moments Nm,
stresses and moduli MPa, densities g/cm³, spring stiffnesses N/mm. Loads and
deflections are positive downwards, a sagging moment is positive, x runs from the
left end.
"""
from __future__ import annotations

import json
import math
import os
from dataclasses import dataclass, field
from typing import Any, Dict, Iterable, List, Mapping, Optional, Sequence, Tuple

import numpy as np

from . import _core
from ._core import InputError

__all__ = [
    "InputError",
    "Section",
    "Material",
    "section",
    "sections",
    "materials",
    "calculate",
    "calculate_table",
    "Beam",
    "lightest",
    "Solution",
    "Reaction",
    "Span",
    "report",
    "RESULT_KEYS",
    "VALUE_NAMES",
]

InputError.__doc__ = (
    "A value, name or combination that the calculation cannot take; the message is "
    "the command line's. A ValueError."
)

#: The numeric results of a load-case calculation, in kurvex-calc's order.
RESULT_KEYS: Tuple[str, ...] = tuple(_core.result_keys())
#: The NAME=VALUE inputs: dimensions (mm), L (mm), rho (g/cm³), E (MPa), q (N/m), F (N), fy (MPa), limit.
VALUE_NAMES: Tuple[str, ...] = tuple(_core.value_names())
_SETTINGS = ("shape", "case", "precision", "material", "profile", "id")


@dataclass(frozen=True)
class Section:
    """A standard steel section.

    ``h``, ``b``, ``tw``, ``tf``, ``r1``, ``r2`` are the catalogue dimensions in mm.
    ``A`` (mm²), ``I`` (mm⁴), ``W`` (mm³), ``e`` (mm, centroid above the bottom edge),
    ``W_top`` and ``W_bottom`` (mm³) come from the window's formulas for ``shape``
    with ``dimensions``; ``A_r``, ``I_r``, ``W_r``, ``e_r`` are the catalogue geometry
    with root, toe and corner radii. The design properties (EN 1993-1-1) from the catalogue
    geometry: ``W_pl`` (mm³), ``I_z`` (mm⁴), ``I_t`` (mm⁴), ``I_w`` (mm⁶) and ``A_v``
    (mm², 6.2.6(3) without η); None where the family has none (channels' I_t, angles' ...).
    """

    name: str
    family: str
    shape: int
    shape_key: str
    h: float
    b: float
    tw: float
    tf: float
    r1: float
    r2: float
    dimensions: Dict[str, float]
    A: float
    I: float
    W: float
    e: float
    W_top: float
    W_bottom: float
    A_r: float
    I_r: float
    W_r: float
    e_r: float
    W_pl: Optional[float]
    I_z: Optional[float]
    I_t: Optional[float]
    I_w: Optional[float]
    A_v: Optional[float]

    def __str__(self) -> str:
        return self.name


@dataclass(frozen=True)
class Material:
    """A material: ``rho`` in g/cm³, ``E`` and ``fy`` in MPa, with its source and licence."""

    key: str
    name: str
    rho: float
    E: float
    fy: float
    source: str
    licence: str


def _text(name: str, value: Any) -> str:
    if not isinstance(value, str):
        raise TypeError(f"{name} must be a text, not {type(value).__name__}")
    return value


def section(name: str) -> Section:
    """The standard section with this name, written as engineers do ("IPE 200", "HE200B",
    "RHS200x100x8", "FL100x10", "RD20"). Raises InputError naming the closest known ones."""
    return Section(**_core.section(_text("name", name)))


def sections(family: Optional[str] = None) -> List[Section]:
    """The listed standard sections of one family ("IPE", "HEA", ...), or of all."""
    return [Section(**d) for d in _core.sections("" if family is None else _text("family", family))]


def materials() -> List[Material]:
    """The materials that ``material=`` knows."""
    return [Material(**d) for d in _core.materials()]


def _closest(name: str, known: Sequence[str]) -> Optional[str]:
    """The known name nearest to a mistyped one, preferring one of the same case; None if
    none is near."""
    import difflib

    close = difflib.get_close_matches(name, known, n=1, cutoff=0.6) or difflib.get_close_matches(
        name.lower(), [k.lower() for k in known], n=1, cutoff=0.6)
    return next(k for k in known if k.lower() == close[0].lower()) if close else None


def _fields(shape, case, precision, material, values: Mapping[str, Any]) -> Dict[str, Any]:
    for key in values:
        if key not in VALUE_NAMES and key not in _SETTINGS:
            close = _closest(key, VALUE_NAMES + _SETTINGS)
            raise TypeError(f"unexpected argument '{key}'" + (f"; did you mean '{close}'?" if close else ""))
    fields: Dict[str, Any] = {}
    if isinstance(shape, Section):
        # Else the profile= below would silently take its place.
        if "profile" in values:
            other = values["profile"]
            raise InputError(f"a profile ({other.name if isinstance(other, Section) else other}) and a Section "
                             f"given as shape ({shape.name}) both name the section; give one of them")
        fields["profile"] = shape.name
    elif shape is not None:
        fields["shape"] = shape
    for key, value in (("case", case), ("precision", precision), ("material", material)):
        if value is not None:
            fields[key] = value
    for key, value in values.items():
        if isinstance(value, Section):
            value = value.name
        fields[key] = value
    return fields


def _record(text: str, texts: bool) -> Dict[str, Any]:
    if texts:
        return json.loads(text, parse_float=str, parse_int=str)
    return json.loads(text)


def calculate(
    shape: Any = None,
    case: Optional[int] = None,
    precision: int = 4,
    material: Optional[str] = None,
    *,
    texts: bool = False,
    **values: Any,
) -> Dict[str, Any]:
    """One calculation, as ``kurvex-calc --format json`` gives it.

    ``shape`` is 1-12 or a name ("i", "rect-tube", ...), or a Section; ``profile=`` names a
    standard section instead. ``case`` 1-4 adds the beam results; ``precision`` is the
    number of decimal places of the results. ``values`` are kurvex-calc's NAME=VALUE
    inputs: H, h, B, b, s, t, D, d (mm), L (mm), rho (g/cm³), E (MPa), q (N/m), F (N),
    fy (MPa), limit (L/limit). Results: area mm², mass kg, I mm⁴, W mm³, deflection mm,
    moment Nm, stress MPa, strain %, e mm, stresses MPa.

    Numbers are floats of the very texts the window shows; with ``texts=True`` they stay
    those texts. A calculation that fails raises InputError with the window's message;
    the partial record is its ``record`` attribute. An argument it does not know is a
    TypeError naming the closest known one.
    """
    record_text = _core.calculate(_fields(shape, case, precision, material, values))
    record = _record(record_text, texts)
    if record.get("error"):
        error = InputError(record["error"])
        error.record = record
        raise error
    return record


def _columns(columns: Any) -> Tuple[Dict[str, Any], int, Any]:
    """The columns as a dict of name -> sequence, their common length, and the DataFrame's index."""
    index = None
    if hasattr(columns, "to_dict") and hasattr(columns, "columns") and hasattr(columns, "index"):
        index = columns.index
        columns = {str(c): columns[c].to_numpy() for c in columns.columns}
    if not isinstance(columns, Mapping):
        raise TypeError(f"calculate_table takes a mapping of columns or a DataFrame, not {type(columns).__name__}")
    lengths = {}
    for name, column in columns.items():
        if not isinstance(name, str):
            raise TypeError(f"column names must be texts, not {type(name).__name__}")
        if name not in VALUE_NAMES and name not in _SETTINGS:
            close = _closest(name, VALUE_NAMES + _SETTINGS)
            if close:
                raise InputError(f"unknown column '{name}'; did you mean '{close}'?")
            raise InputError(f"unknown column '{name}' (see kurvex.VALUE_NAMES and {', '.join(_SETTINGS)})")
        if isinstance(column, (str, bytes)) or not hasattr(column, "__len__"):
            raise TypeError(f"column '{name}' must be a sequence or array, not {type(column).__name__}")
        lengths[name] = len(column)
    if len(set(lengths.values())) > 1:
        described = ", ".join(f"'{n}' {k}" for n, k in lengths.items())
        raise InputError(f"the columns differ in length: {described} rows")
    return dict(columns), next(iter(lengths.values()), 0), index


def _value_column(name: str, column: Any) -> np.ndarray:
    array = np.asarray(column)
    if array.dtype == bool or array.dtype.kind not in "iuf":
        if array.dtype.kind == "O":
            try:
                return np.array([_number(name, v) for v in array], dtype=np.float64)
            except TypeError:
                raise
        raise TypeError(f"column '{name}' must hold numbers, not {array.dtype}")
    return np.ascontiguousarray(array, dtype=np.float64)


def _number(name: str, value: Any) -> float:
    if value is None:
        return math.nan
    if isinstance(value, (bool, str, bytes)) or not isinstance(value, (int, float, np.number)):
        raise TypeError(f"column '{name}' must hold numbers, not {type(value).__name__}")
    return float(value)


def _check_label(name: str, v: Any) -> str:
    if isinstance(v, Section):
        return v.name
    whole = isinstance(v, (int, np.integer)) and not isinstance(v, (bool, np.bool_))
    if isinstance(v, str) or (whole and name in ("shape", "case", "precision", "id")):
        return str(v)
    kind = "texts or whole numbers" if name in ("shape", "case", "precision") else "texts"
    raise TypeError(f"column '{name}' must hold {kind}, not {type(v).__name__}")


def _narrow(codes: np.ndarray, labels: List[str]) -> Tuple[Optional[np.ndarray], List[str]]:
    """The codes in the narrowest integer that holds them, or none where every cell has the
    one label: a million rows of a few labels take a megabyte or nothing while the table is
    calculated, not eight."""
    if len(labels) == 1 and len(codes) and codes.min() == 0:
        return None, labels
    return codes.astype(next(t for t in (np.int8, np.int16, np.int32, np.int64)
                             if len(labels) <= np.iinfo(t).max)), labels


def _whole_codes(name: str, array: np.ndarray) -> Tuple[np.ndarray, List[str]]:
    """Codes and labels of whole numbers. Small ones (a case or precision column) are their
    own codes, the array as given, with a label for every number up to the largest: the
    labels no row has are never looked at."""
    if len(array) and array.dtype != np.uint64:
        low, high = int(array.min()), int(array.max())
        if low >= 0 and high <= np.iinfo(np.int8).max:
            for present in np.flatnonzero(np.bincount(array)).tolist():
                _check_label(name, present)
            own = array.dtype.kind == "i" and array.flags.c_contiguous
            return array if own else array.astype(np.int8), [str(v) for v in range(high + 1)]
    uniques, codes = np.unique(array, return_inverse=True)
    return _narrow(codes, [_check_label(name, u) for u in uniques.tolist()])


def _setting_column(name: str, column: Any) -> Tuple[Optional[np.ndarray], List[str]]:
    """Codes into the distinct labels; -1 for a missing cell (None, NaN): the default; no
    codes (None) where every cell has the one label. Only the distinct labels are looked
    at, so a million rows of a few names cost little."""
    array = np.asarray(column) if not isinstance(column, np.ndarray) else column
    if array.dtype.kind in "iu":
        return _whole_codes(name, array)
    if array.dtype.kind in "OU" and len(array) and isinstance(array[0], str) and (array == array[0]).all():
        return None, [_check_label(name, array[0])]  # one comparison a cell, not a hash
    try:
        import pandas as pd
    except ImportError:
        pd = None
    if pd is not None and array.dtype.kind in "OU":
        codes, uniques = pd.factorize(array, use_na_sentinel=True)
        return _narrow(codes, [_check_label(name, u) for u in uniques.tolist()])
    labels: Dict[str, int] = {}
    codes = np.empty(len(array), dtype=np.int64)
    for i, v in enumerate(array.tolist()):
        if v is None or (isinstance(v, float) and math.isnan(v)):
            codes[i] = -1
        else:
            codes[i] = labels.setdefault(_check_label(name, v), len(labels))
    return _narrow(codes, list(labels))


def calculate_table(columns: Any, *, texts: bool = False) -> Any:
    """Many calculations at once, column by column, without the GIL.

    ``columns`` maps kurvex-calc's batch column names (shape, case, precision, material,
    profile, id and the NAME=VALUE names, units as in :func:`calculate`) to sequences or
    NumPy arrays of one length, or is a pandas DataFrame with those columns. A missing
    setting (None) takes the default. A NaN counts as not given, as an empty cell of a
    batch, where the row does not need the value (a dimension its shape does not use or
    its profile fills, the load its case does not read, a value its material gives, fy
    and limit), so one table can mix shapes and cases; a NaN the row needs is its error.
    The settings are checked as :func:`calculate` checks them: a row that gives both a
    shape and a profile, say, has that as its error, in either form of the results.

    Returns the results column-wise: a DataFrame when given one, else a dict of NumPy
    arrays. By default the results are the unrounded float64 numbers of the calculation,
    NaN only where a value was not computed (no load case, no fy or limit, or the row's
    ``error``); ``verdict`` is "ok", "fails" or None; ``deflection_r`` is the deflection
    with the standard section's real I (I_r), NaN without a profile or a load case;
    ``warning`` says why a row's results are not reliable (deflection over L/10, strain over
    fy/E) or is None; with numbers it names the kind alone, its numbers being in the table's
    columns, with ``texts=True`` it is the record's whole text.
    With ``texts=True`` every row is
    kurvex-calc's JSON record with the window's texts (rounded to ``precision``), and the
    columns hold those texts.
    """
    given, rows, index = _columns(columns)
    values = [(n, _value_column(n, c)) for n, c in given.items() if n in VALUE_NAMES]
    settings = [(n, *_setting_column(n, c)) for n, c in given.items() if n in _SETTINGS]
    out: Dict[str, Any] = {}
    if "id" in given:
        out["id"] = np.asarray(given["id"], dtype=object)
    if texts:
        records = _core.table_texts(rows, values, settings)
        keys: List[str] = []
        parsed = []
        for text in records:
            record = json.loads(text, parse_float=str, parse_int=str)
            for k in record:
                if k not in keys:
                    keys.append(k)
            parsed.append(record)
        for k in keys:
            if k == "id" and "id" in out:
                continue
            out[k] = np.array([r.get(k) for r in parsed], dtype=object)
    else:
        results, verdict, errors, deflection_r, warning = _core.table_numbers(rows, values, settings)
        out.update(results)
        out["verdict"] = verdict
        error_column = np.full(rows, None, dtype=object)
        for row, message in errors:
            error_column[row] = message
        out["error"] = error_column
        out["deflection_r"] = deflection_r
        out["warning"] = warning
    if index is not None:
        import pandas as pd

        return pd.DataFrame(out, index=index)
    return out


# ---- beams ----

_SUPPORT_TYPES = ("pin", "roller", "fixed")


def _finite(name: str, value: Any) -> float:
    if isinstance(value, (bool, str, bytes)) or not isinstance(value, (int, float, np.number)):
        raise TypeError(f"{name} must be a number, not {type(value).__name__}")
    return float(value)


#: The section's values a Beam takes as keywords, as for :func:`calculate` (mm, g/cm³, MPa).
_BEAM_VALUES = ("H", "h", "B", "b", "s", "t", "D", "d", "rho", "fy", "limit")
_LOADS = "loads (udl, point, linear, moment)"
#: What keywords of calculate() that a beam on supports has no use for apply to.
_NOT_FOR_BEAMS = {
    "q": f"q applies to the load cases; a beam on supports takes its loads from {_LOADS}",
    "F": f"F applies to the load cases; a beam on supports takes its loads from {_LOADS}",
    "case": f"case applies to the load cases; a beam on supports has none: its loads come from {_LOADS}",
    "profile": "profile applies to calculate() and calculate_table(); a Beam names its standard section with section=",
    "lang": "lang applies to Solution.report() and report(), not to a Beam",
    "texts": "texts applies to calculate() and calculate_table(), not to a Beam",
}
_BEAM_ARGUMENTS = ("L", "section", "material", "E", "I", "shape", "precision", "shear_deformation", "G", "nu", "at",
                   "id") + _BEAM_VALUES


def _unknown_argument(name: str) -> InputError:
    if name in _NOT_FOR_BEAMS:
        return InputError(_NOT_FOR_BEAMS[name])
    known = _closest(name, _BEAM_ARGUMENTS)
    if known:
        return InputError(f'unknown argument "{name}"; did you mean "{known}"?')
    return InputError(f'unknown argument "{name}" (a Beam takes {", ".join(_BEAM_ARGUMENTS)})')


# One encoder for every beam's line: json.dumps makes a new one for each call given options.
_BEAM_LINE = json.JSONEncoder(ensure_ascii=False, allow_nan=False, separators=(",", ":"))


def _plain(name: str, value: Any) -> Any:
    """A number as the JSON line holds it: a whole number stays whole."""
    v = _finite(name, value)
    return int(value) if isinstance(value, (int, np.integer)) else v


def _not_finite(line: Dict[str, Any]) -> InputError:
    """The first value of a beam's line that JSON cannot hold (NaN, infinity), named."""
    named: List[Tuple[str, Any]] = [(k, v) for k, v in line.items() if isinstance(v, float)]
    for i, s in enumerate(line["supports"], 1):
        named += [(f"support {i}: {'K' if k == 'k' else k}", v) for k, v in s.items() if k != "type"]
    named += [(f"hinge {i}: x", x) for i, x in enumerate(line["hinges"], 1)]
    for i, load in enumerate(line["loads"], 1):
        named += [(f"load {i} ({load['type']}): {k}", v) for k, v in load.items() if not isinstance(v, str)]
    named += [(f"at {i}", x) for i, x in enumerate(line.get("at", []), 1)]
    name, value = next((n, v) for n, v in named if not math.isfinite(v))
    return InputError(f"{name} is {value}; it must be a finite number")


class Beam:
    """A straight beam from x = 0 to x = L (mm), with supports, hinges and loads anywhere.

    The section comes from ``section`` (a name or a :class:`Section`), or ``shape`` with
    its dimensions (H, h, B, b, s, t, D, d in mm) as in :func:`calculate`; ``material``
    ("S235", ...) gives E (MPa) and rho (g/cm³), which ``E=`` and ``rho=`` override;
    ``fy`` (MPa) and ``limit`` (span/limit) ask for the check. ``shear_deformation=True``
    adds the shear part of the deflection, with the shear modulus ``G`` (MPa) or
    Poisson's ratio ``nu``; ``at`` lists x (mm) where the record gives V, M, theta and w
    (both sides where they jump); ``id`` names the beam in its record.

    Such a beam is the JSON object that ``kurvex-calc --beams`` reads (:meth:`to_json`),
    and is read and solved by the same code, with the same checks and messages.
    Without a section, ``E`` (MPa) and ``I`` (mm⁴) alone describe the beam (no
    self-weight, shear deformation, check or record then). An argument a beam has no use
    for (``q``, ``case``, ...) or does not know is an InputError saying so.
    Methods return the beam, so calls chain: ``Beam(6000, section="IPE 200",
    material="S235").support(0, "pin").support(6000, "pin").udl(0, 6000, 5000).solve()``.
    """

    def __init__(
        self,
        L: float,
        section: Any = None,
        material: Optional[str] = None,
        E: Optional[float] = None,
        I: Optional[float] = None,
        *,
        shape: Any = None,
        precision: int = 4,
        shear_deformation: bool = False,
        G: Optional[float] = None,
        nu: Optional[float] = None,
        at: Optional[Iterable[float]] = None,
        id: Any = None,
        **values: Any,
    ) -> None:
        for name in values:
            if name not in _BEAM_VALUES:
                raise _unknown_argument(name)
        self.L = _finite("L", L)
        self._I = None if I is None else _finite("I", I)
        self._E = None if E is None else _finite("E", E)
        if self._I is not None and (section is not None or shape is not None or material is not None):
            raise InputError("give either a section (section=, shape=, material=) or E and I, not both")
        if self._I is not None and self._E is None:
            raise InputError("a beam given by I needs E (MPa) too")
        if self._I is None and section is None and shape is None:
            raise InputError("a beam needs a section (section= or shape=) or E and I")
        if not isinstance(shear_deformation, (bool, np.bool_)):
            raise TypeError(f"shear_deformation must be True or False, not {type(shear_deformation).__name__}")
        self._fields: Dict[str, Any] = {}
        self._at: List[float] = [] if at is None else [_finite("at", x) for x in at]
        self._shear: Dict[str, Any] = {}
        if self._I is None:
            if id is not None:
                self._fields["id"] = int(id) if isinstance(id, (int, np.integer)) else _text("id", id)
            if section is not None:
                self._fields["profile"] = section.name if isinstance(section, Section) else _text("section", section)
            if shape is not None:
                self._fields["shape"] = int(shape) if isinstance(shape, (int, np.integer)) else _text("shape", shape)
            if material is not None:
                self._fields["material"] = _text("material", material)
            self._fields["precision"] = precision
            self._fields["L"] = _plain("L", L)
            if E is not None:
                self._fields["E"] = _plain("E", E)
            self._fields.update((k, _plain(k, v)) for k, v in values.items())
            if shear_deformation:
                self._shear["shear_deformation"] = True
            for name, value in (("G", G), ("nu", nu)):
                if value is not None:
                    self._shear[name] = _plain(name, value)
        else:
            given = [n for n, v in (("shear_deformation", shear_deformation), ("G", G), ("nu", nu), ("at", at),
                                    ("id", id)) if v] + list(values)
            if given:
                raise InputError(f"a beam given by E and I takes no {', '.join(given)}: give it a section "
                                 "(section= or shape=)")
        self._supports: List[tuple] = []
        self._hinges: List[float] = []
        self._loads: List[tuple] = []
        # Beside each support and load, what only the beam's line carries (kr, settle, side).
        self._support_options: List[Dict[str, Any]] = []
        self._load_options: List[Dict[str, Any]] = []
        # The action of each load for design(): {"action": ..., "category": ...} or {}.
        self._actions: List[Dict[str, str]] = []
        self._self_weight = False

    def _action(self, action: Optional[str], category: Optional[str]) -> None:
        given = {}
        if action is not None:
            given["action"] = _text("action", action)
        if category is not None:
            given["category"] = _text("category", category)
        self._actions.append(given)

    def _options(self, **given: Any) -> Dict[str, Any]:
        """The options given (not None): for the beam's line, or for a beam given by E and I
        beside its support or load."""
        return {k: v for k, v in given.items() if v is not None}

    def support(self, x: float, kind: Any = "pin", *, kr: Optional[float] = None,
                settle: Optional[float] = None) -> "Beam":
        """A support at x (mm): "pin" (holds w; "roller" is the same here), "fixed" (holds w
        and slope), ("spring", K) with K in N/mm, or ("rotspring", KR), a rotational spring
        of KR Nm/rad that holds the slope only.

        ``kr`` (Nm/rad) adds a rotational spring to a pin or spring: a partial fixity.
        ``settle`` (mm, downwards positive) moves the support's point (of a spring, its base)
        before the loads act. Which support takes which is checked as kurvex-calc --beams
        checks it, when the beam is solved."""
        options = self._options(kr=None if kr is None else _plain("kr", kr),
                                settle=None if settle is None else _plain("settle", settle))
        if isinstance(kind, tuple):
            if len(kind) != 2 or kind[0] not in ("spring", "rotspring"):
                raise InputError(f"unknown support {kind!r} (\"pin\", \"fixed\", (\"spring\", K) or "
                                 "(\"rotspring\", KR))")
            if kind[0] == "rotspring":
                if "kr" in options:
                    raise InputError("a rotational spring's KR is given once: (\"rotspring\", KR), not kr= too")
                options = {**options, "kr": _plain("kr", kind[1])}
                self._supports.append((_finite("x", x), "rotspring", None))
            else:
                self._supports.append((_finite("x", x), "spring", _finite("K", kind[1])))
        elif isinstance(kind, str):
            if kind not in _SUPPORT_TYPES:
                raise InputError(f"unknown support type '{kind}' (pin, roller, fixed or (\"spring\", K))")
            self._supports.append((_finite("x", x), kind, None))
        else:
            raise TypeError(f"a support's kind must be a text or (\"spring\", K), not {type(kind).__name__}")
        self._support_options.append(options)
        return self

    def hinge(self, x: float) -> "Beam":
        """A hinge (moment zero) at an inner x (mm)."""
        self._hinges.append(_finite("x", x))
        return self

    # Every load may name its action for design(): "G", "Q" (or "Q:B", or category="B"),
    # "S" or "W"; solve() lets it be.
    def point(self, x: float, F: float, *, action: Optional[str] = None, category: Optional[str] = None) -> "Beam":
        """A point load F (N, downwards positive) at x (mm)."""
        self._loads.append(("point", _finite("x", x), None, _finite("F", F), None))
        self._load_options.append({})
        self._action(action, category)
        return self

    def udl(self, x1: float, x2: float, q: float, *, action: Optional[str] = None,
            category: Optional[str] = None) -> "Beam":
        """A uniform load q (N/m, downwards positive) from x1 to x2 (mm)."""
        self._loads.append(("udl", _finite("x1", x1), _finite("x2", x2), _finite("q", q), None))
        self._load_options.append({})
        self._action(action, category)
        return self

    def linear(self, x1: float, x2: float, q1: float, q2: float, *, action: Optional[str] = None,
               category: Optional[str] = None) -> "Beam":
        """A load varying linearly from q1 at x1 to q2 at x2 (N/m, mm)."""
        self._loads.append(("linear", _finite("x1", x1), _finite("x2", x2), _finite("q1", q1), _finite("q2", q2)))
        self._load_options.append({})
        self._action(action, category)
        return self

    def moment(self, x: float, M: float, *, side: Optional[str] = None, action: Optional[str] = None,
               category: Optional[str] = None) -> "Beam":
        """A moment M (Nm, clockwise positive) at x (mm).

        At a hinge ``side`` ("left" or "right") says which part of the beam the moment
        turns; it must be given there and only there (checked when the beam is solved).
        A beam given by E and I takes no side."""
        options = self._options(side=None if side is None else _text("side", side))
        self._loads.append(("moment", _finite("x", x), None, _finite("M", M), None))
        self._load_options.append(options)
        self._action(action, category)
        return self

    def self_weight(self) -> "Beam":
        """Adds rho·g·A (g = 9.81 m/s²) over the whole length."""
        if self._I is not None:
            raise InputError("self-weight needs a section and a density: give section= and material=")
        self._self_weight = True
        return self

    def _object(self, **check: float) -> Dict[str, Any]:
        """The JSON object of kurvex-calc --beams, with the check values given over the beam's."""
        if self._I is not None:
            raise InputError("a beam given by E and I has no line for kurvex-calc --beams: give it a section "
                             "(section= or shape=)")
        line = {**self._fields, **check}
        line["supports"] = [{"x": x, "type": kind, **({} if k is None else {"k": k}), **options}
                            for (x, kind, k), options in zip(self._supports, self._support_options)]
        line["hinges"] = list(self._hinges)
        loads = []
        for (kind, x1, x2, v1, v2), options, action in zip(self._loads, self._load_options, self._actions):
            if kind == "point" or kind == "moment":
                loads.append({"type": kind, "x": x1, ("F" if kind == "point" else "M"): v1, **options, **action})
            elif kind == "udl":
                loads.append({"type": kind, "x1": x1, "x2": x2, "q": v1, **action})
            else:
                loads.append({"type": kind, "x1": x1, "x2": x2, "q1": v1, "q2": v2, **action})
        line["loads"] = loads
        if self._at:
            line["at"] = list(self._at)
        if self._self_weight:
            line["self_weight"] = True
        line.update(self._shear)
        return line

    def _line(self, **check: float) -> str:
        line = self._object(**check)
        try:
            return _BEAM_LINE.encode(line)
        except ValueError:  # a NaN or infinity, which the line cannot hold
            raise _not_finite(line) from None

    def to_json(self) -> str:
        """The beam as the one line of JSON that ``kurvex-calc --beams`` reads, which gives
        the record of :meth:`solve`. Needs a beam given a section."""
        return self._line()

    def design(self, *, combination: Optional[str] = None, annex: Optional[str] = None,
               restraints: Any = None, load_level: Optional[str] = None,
               limit: Optional[float] = None) -> Dict[str, Any]:
        """The steel design to EN 1990 and EN 1993-1-1, as ``kurvex-calc --design`` gives it:
        the beam's record with the design's keys (class, M_Ed_max, ..., segments, u_max,
        governing, verdict). Every load names its action. ``combination`` "6.10" (default)
        or "6.10ab"; ``annex`` "EN" (default), "DE" or "UK"; ``restraints`` a list of x (mm)
        where the compression flange is held sideways, or "continuous"; ``load_level``
        "top" (default), "centroid" or "bottom"; ``limit`` the deflection check's span/limit.
        A bad input or what cannot be designed is an InputError with the command line's
        message; a check not covered is verdict "not covered"."""
        return _beam_record(_core.solve_beam(self._design_line(
            combination=combination, annex=annex, restraints=restraints, load_level=load_level,
            limit=limit))[1])

    def _design_line(self, **options: Any) -> str:
        line = self._object()
        line["design"] = True
        for name, value in options.items():
            if value is None:
                continue
            if name == "restraints":
                value = value if isinstance(value, str) else [_plain("restraints", x) for x in value]
            elif name == "limit":
                value = _plain("limit", value)
            else:
                value = _text(name, value)
            line[name] = value
        try:
            return _BEAM_LINE.encode(line)
        except ValueError:
            raise _not_finite(line) from None

    def solve(self) -> "Solution":
        """Solves the beam exactly; raises InputError with the command line's message for a
        bad item or a beam that can move (its ``record`` attribute the record with the error)."""
        if self._I is None:
            solution, record = _core.solve_beam(self._line())
            return Solution(self, solution, _beam_record(record))
        solution = _core.solve_plain(self.L, self._E, self._I, self._supports, self._hinges, self._loads,
                                     self._support_options, self._load_options)
        return Solution(self, solution, None)


def lightest(beam: Beam, families: Sequence[str] = ("IPE",), **design_options: Any) -> Dict[str, Any]:
    """The lightest section of the families ("IPE", "HEA", ...) that passes every check of
    :meth:`Beam.design` for this beam (its own section is set aside; its self-weight, if
    asked for, is each candidate's own): the design record of that section with
    ``selected``, ``candidates`` (how many were designed) and ``next_lighter`` with its
    ``next_lighter_u_max`` and ``next_lighter_governing``. ``design_options`` as for
    :meth:`Beam.design`. None passes: InputError naming the heaviest and why it fails."""
    if isinstance(families, str):
        families = [families]
    names = [_text("families", f) for f in families]
    if not names:
        raise InputError("lightest() needs at least one family (\"IPE\", \"HEA\", ...)")
    for name in design_options:
        if name not in ("combination", "annex", "restraints", "load_level", "limit"):
            raise _unknown_argument(name)
    text = beam._design_line(**design_options)
    line = json.loads(text)
    # The candidates bring their own section.
    for key in ("profile", "shape", "H", "h", "B", "b", "s", "t", "D", "d"):
        line.pop(key, None)
    line["select"] = ",".join(names)
    return _beam_record(_core.solve_beam(_BEAM_LINE.encode(line))[1])


def _beam_record(text: str) -> Dict[str, Any]:
    record = json.loads(text)
    if record.get("error"):
        error = InputError(record["error"])
        error.record = record
        raise error
    return record


@dataclass(frozen=True)
class Reaction:
    """A support's reaction: R in N (upwards positive); M in Nm for a fixed support
    (the moment it puts on the beam, clockwise positive), else 0."""

    x: float
    type: str
    R: float
    M: float


@dataclass(frozen=True)
class Span:
    """A span between supports, or an overhang: w is its largest |w| with its sign (mm) at x_w."""

    x1: float
    x2: float
    overhang: bool
    w: float
    x_w: float

    @property
    def length(self) -> float:
        return self.x2 - self.x1


class Solution:
    """A solved beam. ``V`` (N), ``M`` (Nm, sagging positive), ``theta`` (rad) and ``w``
    (mm, downwards positive) take a number or a NumPy array of x (mm) in [0, L].
    ``record`` is kurvex-calc's JSON record of the beam (None for a beam given by E and I).
    ``extrema`` maps M_max, M_min, V_max_abs, w_max, w_min to (value, x), with an M or w
    that is only the solution's rounding (below 1e-12 of the largest) as 0, as the record."""

    def __init__(self, beam: Beam, core: Any, record: Optional[Dict[str, Any]]) -> None:
        self.beam = beam
        self._core = core
        self.record = record
        self.L = beam.L
        self.reactions = [Reaction(*r) for r in core.reactions()]
        self.extrema: Dict[str, Tuple[float, float]] = core.extrema()
        self.spans = [Span(*s) for s in core.spans()]
        self.breakpoints: List[float] = core.breakpoints()

    def _eval(self, x: Any, which: int) -> Any:
        if isinstance(x, (bool, str, bytes)):
            raise TypeError(f"x must be a number or an array of numbers, not {type(x).__name__}")
        array = np.asarray(x)
        if array.dtype.kind not in "iuf":
            raise TypeError(f"x must be a number or an array of numbers, not {array.dtype}")
        result = self._core.eval(np.ascontiguousarray(array, dtype=np.float64).ravel())[which]
        return float(result[0]) if array.ndim == 0 else result.reshape(array.shape)

    def V(self, x: Any) -> Any:
        """Shear force, N: the sum of the upward forces left of x (right-continuous)."""
        return self._eval(x, 0)

    def M(self, x: Any) -> Any:
        """Bending moment, Nm, sagging positive."""
        return self._eval(x, 1)

    def theta(self, x: Any) -> Any:
        """Slope dw/dx, rad."""
        return self._eval(x, 2)

    def w(self, x: Any) -> Any:
        """Deflection, mm, downwards positive."""
        return self._eval(x, 3)

    def left(self, x: float) -> Tuple[float, float, float, float]:
        """(V, M, theta, w) just left of x."""
        return self._core.left(_finite("x", x))

    def right(self, x: float) -> Tuple[float, float, float, float]:
        """(V, M, theta, w) just right of x."""
        return self._core.right(_finite("x", x))

    def check(self, fy: Optional[float] = None, limit: Optional[float] = None) -> Dict[str, Any]:
        """The command line's check: the edge stresses (MPa) at the governing sections
        against fy (MPa), and each span's largest deflection against span/limit (an
        overhang against 2·length/limit). Returns the check's part of kurvex-calc's record
        (stresses, utilisation, deflection_utilisation, spans, verdict)."""
        if self.record is None:
            raise InputError("a check needs a section: give the beam section= or shape=")
        check = {k: _plain(k, v) for k, v in (("fy", fy), ("limit", limit)) if v is not None}
        _, record = _core.solve_beam(self.beam._line(**check))
        record = _beam_record(record)
        keys = (
            "x_stress", "stress_top", "stress_bottom", "x_stress_other", "stress_top_other",
            "stress_bottom_other", "stress_max", "utilisation", "deflection_utilisation", "spans", "verdict",
            "warning",
        )
        return {k: record[k] for k in keys if k in record}

    def diagram(self, n: int = 201) -> Any:
        """x (mm), V (N), M (Nm), theta (rad), w (mm) at n evenly spaced points plus every
        jump (left then right value) and extremum, in order of x: a DataFrame if pandas is
        installed, else a dict of arrays."""
        if isinstance(n, bool) or not isinstance(n, (int, np.integer)):
            raise TypeError(f"n must be a whole number, not {type(n).__name__}")
        x, V, M, theta, w = self._core.diagram(int(n))
        columns = {"x": x, "V": V, "M": M, "theta": theta, "w": w}
        try:
            import pandas as pd
        except ImportError:
            return columns
        return pd.DataFrame(columns)

    def report(self, path: str, lang: str = "en") -> None:
        """Writes the calculation sheet of the beam (one A4 PDF page, as kurvex-calc --report
        draws it): the beam to scale, reactions, extremes, stresses, the check per span and
        the V, M and w lines; ``lang`` is "en" (the default) or "de", as kurvex-calc's
        --lang. Needs a beam given a section."""
        if lang not in ("de", "en"):
            raise InputError(f"unknown language '{lang}' (de or en)")
        if self.record is None:
            raise InputError("a sheet needs the beam's section: give section= or shape= to Beam")
        _find_sheet_library()
        pdf = _core.beam_sheet(self.beam.to_json(), lang == "de", __version__)
        with open(path, "wb") as f:
            f.write(pdf)

    def plot(self, n: int = 401) -> Any:
        """A matplotlib figure: the beam with its supports and loads, and its V, M and w
        lines with the extrema marked."""
        from ._plot import plot_solution

        return plot_solution(self, n)

    def _repr_html_(self) -> str:
        from ._plot import solution_html

        return solution_html(self)

    def _repr_png_(self) -> bytes:
        from ._plot import figure_png

        return figure_png(self.plot())

    def __repr__(self) -> str:
        m_max = self.extrema["M_max"]
        w_max = self.extrema["w_max"]
        return (
            f"<kurvex.Solution L={self.L:g} mm, {len(self.reactions)} supports, "
            f"M_max={m_max[0]:.6g} Nm at x={m_max[1]:.6g} mm, w_max={w_max[0]:.6g} mm at x={w_max[1]:.6g} mm>"
        )


def _find_sheet_library() -> None:
    """The sheet's drawing is a library of its own, beside the module or where the package
    installed it."""
    if "KURVEX_SHEET_LIBRARY" not in os.environ:
        here = os.path.join(os.path.dirname(__file__), "libkurvex_sheet.so")
        if os.path.exists(here):
            os.environ["KURVEX_SHEET_LIBRARY"] = here
        else:
            from ._paths import SHEET_LIBRARY

            os.environ["KURVEX_SHEET_LIBRARY"] = SHEET_LIBRARY


def report(
    path: str,
    shape: Any = None,
    case: Optional[int] = None,
    precision: int = 4,
    material: Optional[str] = None,
    *,
    lang: str = "en",
    **values: Any,
) -> None:
    """Writes the calculation sheet (one A4 PDF page) of a load-case calculation, with the
    arguments of :func:`calculate`; ``lang`` is "en" (the default) or "de", as kurvex-calc's
    --lang."""
    if lang not in ("de", "en"):
        raise InputError(f"unknown language '{lang}' (de or en)")
    _find_sheet_library()
    pdf = _core.load_case_sheet(_fields(shape, case, precision, material, values), lang == "de", __version__)
    with open(path, "wb") as f:
        f.write(pdf)


__version__: str = _core.version()

# SPDX-License-Identifier: MIT
import gc
import math
import random
import sys

import numpy as np
import pytest

import kurvex

DIMENSIONS = {
    "rod": "D", "tube": "D d", "flat": "B H", "rect-tube": "B b H h", "i": "B H s t", "h": "B H s t",
    "u": "B H h s", "u-head": "B H h s", "u-side": "B H h s", "angle": "B H s", "t": "B H s t",
    "t-head": "B H s t",
}
#: The load each load case reads.
LOADS = {1: "F", 2: "q", 3: "F", 4: "q"}


def random_rows(count, seed):
    """Rows as kurvex-calc's batch takes them, a few of them impossible or bad."""
    rng = random.Random(seed)
    profiles = [s.name for s in kurvex.sections("IPE")] + ["RHS 200x100x8", "UPE 200", "L100x10"]
    rows = []
    for i in range(count):
        row = {"id": f"r{i}", "case": rng.randint(1, 4), "precision": rng.choice([0, 2, 4, 6])}
        if rng.random() < 0.3:
            row["profile"] = rng.choice(profiles)
            row["material"] = rng.choice(["S235", "S355"])
        else:
            shape = rng.choice(list(DIMENSIONS))
            row["shape"] = shape
            for d in DIMENSIONS[shape].split():
                row[d] = round(rng.uniform(2, 300), rng.choice([0, 1, 3]))
        row["L"] = rng.choice([500, 3000, 12345.5])
        # Only the load the case reads: the other one would be the row's error.
        loads = {"F": round(rng.uniform(0, 1e5), 2), "q": round(rng.uniform(0, 1e4), 1)}
        load = LOADS[row["case"]]
        row[load] = loads[load]
        if rng.random() < 0.5:
            row["fy"] = 235
            row["limit"] = 300
        if rng.random() < 0.05:
            row[rng.choice(["L", load])] = rng.choice([-1.5, 0])
        rows.append(row)
    return rows


def as_csv(rows):
    names = []
    for r in rows:
        names += [k for k in r if k not in names]
    lines = [",".join(names)]
    for r in rows:
        lines.append(",".join("" if r.get(k) is None else (repr(r[k]) if isinstance(r[k], float) else str(r[k]))
                              for k in names))
    return "\n".join(lines) + "\n"


@pytest.fixture(scope="module")
def rows():
    return random_rows(300, seed=18)


@pytest.fixture(scope="module")
def cli_records(rows, calc):
    return calc("--batch", "-", "--format", "json", stdin=as_csv(rows), texts=True)


def test_seed_values():
    # Case 2, simply supported IPE 200-like I section: the window's numbers.
    r = kurvex.calculate(shape="i", case=2, B=100, H=200, s=8.5, t=5.6, L=6000, q=5000, E=210000, rho=7.85)
    assert r["area"] == 2724.8 and r["moment"] == 22500
    assert r["deflection"] == pytest.approx(5 * 5 * 6000**4 / (384 * 210000 * r["I"]), rel=1e-4)


def test_single_calls_are_digit_identical_to_the_command_line(rows, cli_records):
    for row, expected in zip(rows, cli_records):
        args = {k: v for k, v in row.items() if k != "id"}
        try:
            got = kurvex.calculate(texts=True, **args)
        except kurvex.InputError as e:
            assert expected["error"] == str(e), row
            assert {k: v for k, v in e.record.items() if k != "id"} == {
                k: v for k, v in expected.items() if k != "id"}
            continue
        assert expected["error"] is None, row
        assert {k: v for k, v in got.items() if k != "id"} == {k: v for k, v in expected.items() if k != "id"}


def columns_of(rows):
    names = []
    for r in rows:
        names += [k for k in r if k not in names]
    return {n: [r.get(n, math.nan if n in kurvex.VALUE_NAMES else None) for r in rows] for n in names}


def test_table_texts_are_the_command_lines_records(rows, cli_records):
    # Mixed shapes: each row leaves the dimensions of the others NaN.
    table = kurvex.calculate_table(columns_of(rows), texts=True)
    for i, expected in enumerate(cli_records):
        assert {k: table[k][i] for k in expected} == expected, rows[i]


def test_table_numbers_round_to_the_texts(rows):
    table = kurvex.calculate_table(columns_of(rows))
    texts = kurvex.calculate_table(columns_of(rows), texts=True)
    compared = 0
    for i, row in enumerate(rows):
        assert table["error"][i] == texts["error"][i], row
        assert table["verdict"][i] == texts["verdict"][i], row
        for key in kurvex.RESULT_KEYS:
            number, text = table[key][i], texts[key][i]
            if text is None:
                assert math.isnan(number), (row, key)
                continue
            # The text is the number rounded to the row's places.
            places = row["precision"]
            assert abs(number - float(text)) <= 0.5 * 10**-places * (1 + 1e-9) + abs(number) * 1e-15, (row, key)
            compared += 1
    assert compared > 1000


def warning_kinds(text):
    return ("over L/10" in (text or ""), "over fy/E" in (text or ""))


def test_table_numbers_have_the_warning_and_deflection_r_of_a_single_call(rows):
    table = kurvex.calculate_table(columns_of(rows))
    texts = kurvex.calculate_table(columns_of(rows), texts=True)
    kinds = {"deflection": 0, "strain": 0, "deflection_r": 0}
    for i, row in enumerate(rows):
        try:
            record = kurvex.calculate(texts=True, **{k: v for k, v in row.items() if k != "id"})
        except kurvex.InputError as e:
            record = e.record
        assert texts["warning"][i] == record["warning"], row
        # The numbers' table says which warning: its numbers are in the table's own columns.
        assert warning_kinds(table["warning"][i]) == warning_kinds(record["warning"]), row
        kinds["deflection"] += "over L/10" in (record["warning"] or "")
        kinds["strain"] += "over fy/E" in (record["warning"] or "")
        number, text = table["deflection_r"][i], record["deflection_r"]
        assert texts["deflection_r"][i] == text, row
        if text is None:
            assert math.isnan(number), row
            continue
        assert abs(number - float(text)) <= 0.5 * 10**-row["precision"] * (1 + 1e-9) + abs(number) * 1e-15, row
        kinds["deflection_r"] += 1
    assert min(kinds.values()) > 10, kinds


def same_table(got, expected, rows):
    """Bit for bit, NaN where NaN, with the row and key of the first difference."""
    for i in rows:
        assert got["error"][i] == expected["error"][i], i
        assert got["verdict"][i] == expected["verdict"][i], i
        for key in kurvex.RESULT_KEYS:
            assert np.float64(got[key][i]).tobytes() == np.float64(expected[key][i]).tobytes(), (i, key)


def distinct_rods(n):
    # Each row its own standard section: as many profile labels as rows.
    rng = np.random.default_rng(5)
    return {"profile": [f"RD{d}" for d in range(1, n + 1)], "case": rng.integers(1, 5, n),
            "L": rng.uniform(100, 9000, n), "F": rng.uniform(0, 1e4, n), "q": rng.uniform(0, 1e3, n),
            "limit": np.where(rng.random(n) < 0.5, 300.0, math.nan)}


@pytest.mark.parametrize(
    "make, sample",
    [
        # Shapes, standard sections, errors and checks in turn; 300 ids need 16-bit codes.
        (lambda rows: columns_of(rows), range(300)),
        # As many section labels as rows: 16-bit and 32-bit codes.
        (lambda rows: distinct_rods(300), range(0, 300, 7)),
        (lambda rows: distinct_rods(40000), range(0, 40000, 1999)),
        (lambda rows: {**columns_of(rows), "case": np.array([r["case"] for r in rows], dtype=np.int8)},
         range(0, 300, 7)),
        # Columns of more than a megabyte each, in memory of their own.
        (lambda rows: distinct_rods(200000) | {"profile": ["RD 30"] * 200000}, range(0, 200000, 9973)),
    ],
    ids=["mixed", "300-labels", "40000-labels", "int8-case", "large"],
)
def test_a_row_alone_gives_what_it_gives_among_others(rows, make, sample):
    columns = make(rows)
    table = kurvex.calculate_table(columns)
    for i in sample:
        alone = kurvex.calculate_table({k: v[i:i + 1] for k, v in columns.items()})
        same_table({k: v[i:i + 1] for k, v in table.items()}, alone, [0])


@pytest.mark.parametrize("dtype", [np.int8, np.uint8, np.int16, np.int64, np.uint64, None])
@pytest.mark.parametrize("numbers", [[2, 1, 4, 0, 3, 5, 4, 127, 1, 2], [2, -1, 4, 3, 2**40, 1, 2]],
                         ids=["small", "negative-and-far"])
def test_whole_number_settings_are_their_texts(dtype, numbers):
    # Good cases and cases that do not exist, each as its text would be.
    cases = [c for c in numbers if dtype is None or np.iinfo(dtype).min <= c <= np.iinfo(dtype).max]
    n = len(cases)
    # Each good case with its own load (a NaN where the case does not read it).
    values = {"shape": ["i"] * n, "B": [100.0] * n, "H": [200.0] * n, "s": [8.0] * n, "t": [6.0] * n,
              "q": [5000.0 if LOADS.get(c) == "q" else math.nan for c in cases],
              "F": [1e4 if LOADS.get(c) == "F" else math.nan for c in cases], "L": np.linspace(1000, 6000, n)}
    given = cases if dtype is None else np.array(cases, dtype=dtype)
    got = kurvex.calculate_table({**values, "case": given})
    expected = kurvex.calculate_table({**values, "case": [str(c) for c in cases]})
    same_table(got, expected, range(n))
    assert sum(e is None for e in got["error"]) == sum(1 <= c <= 4 for c in cases)


def nones_kept(call):
    """How many more references None has after the call than before (no assert in here:
    pytest's rewritten asserts keep Nones of their own). The collector waits meanwhile:
    the call's own objects (the warnings' texts) would otherwise start it, and it would
    free Nones that earlier tests left in cycles."""
    gc.collect()
    gc.disable()
    try:
        before = sys.getrefcount(None)
        call()
        return sys.getrefcount(None) - before
    finally:
        gc.enable()


def test_verdicts_hold_references_of_their_own():
    # Checked rows that pass and fail, and rows without a check (fy not given). The settings
    # are whole numbers: pandas' factorize (1.5) keeps Nones of its own at each call.
    n = 2000
    fy = np.where(np.arange(n) % 3 == 0, math.nan, 235.0)
    columns = {"shape": [3] * n, "case": [1] * n, "B": [20.0] * n, "H": [40.0] * n, "L": [1000.0] * n,
               "F": np.linspace(0, 2e4, n), "fy": fy}

    def check():
        verdicts = kurvex.calculate_table(columns)["verdict"]
        for word in ("ok", "fails"):
            rows = [i for i, v in enumerate(verdicts) if v == word]
            assert len(rows) > 100, word
            assert sys.getrefcount(verdicts[rows[0]]) > len(rows), word
        assert all((v is None) == math.isnan(f) for v, f in zip(verdicts, fy))

    check()  # what a first call sets up keeps its Nones
    assert nones_kept(check) == 0


def test_bad_rows_carry_their_error_and_the_rest_go_on():
    t = kurvex.calculate_table(
        {
            "shape": ["i", "nonsense", "i", None, "i"],
            "case": [1, 1, 1, 1, 9],
            "B": [100, 100, 100, 100, 100],
            "H": [200, 200, math.nan, 200, 200],
            "D": [math.nan, math.nan, math.nan, math.nan, math.nan],  # not used by "i": not given
            "s": [10.0, 10, 10, 10, 10],
            "t": [6, 6, 6, 6, 6],
        }
    )
    assert list(t["error"]) == [
        None,
        "column 'shape': unknown shape 'nonsense' (1-12 or a name, see --help)",
        "'nan' is not a valid floating point value.",
        "no shape in the row: give a shape or profile column",
        "column 'case': unknown load case '9' (1-4)",
    ]
    assert not math.isnan(t["moment"][0])
    assert all(math.isnan(t["moment"][i]) for i in range(1, 5))


@pytest.mark.parametrize("order", [("shape", "profile"), ("profile", "shape")])
def test_a_row_naming_a_shape_and_a_profile_is_refused_by_every_path(order):
    # Only the rows that give both are refused; the later column is the one in the error.
    nan = math.nan
    given = {"shape": ["i", None, "rect-tube", "h"], "profile": ["IPE 200", "IPE 300", None, "HEA 100"]}
    columns = {name: given[name] for name in order} | {
        "case": [2, 2, 2, 2], "L": [6000.0] * 4, "q": [5000.0] * 4,
        "B": [100.0, nan, 100, 100], "H": [200.0, nan, 200, 200], "b": [nan, nan, 80, nan],
        "h": [nan, nan, 180, nan], "s": [8.0, nan, nan, 8], "t": [6.0, nan, nan, 6]}
    numbers = kurvex.calculate_table(columns)
    texts = kurvex.calculate_table(columns, texts=True)
    both = "column '{}': a {} and a {} ({}) both name the section; give one of them"
    assert list(numbers["error"]) == list(texts["error"]) == [
        both.format(order[1], order[1], order[0], "i" if order[0] == "shape" else "IPE 200"),
        None,
        None,
        both.format(order[1], order[1], order[0], "h" if order[0] == "shape" else "HEA 100"),
    ]
    assert all(math.isnan(numbers["moment"][i]) for i in (0, 3))
    for i in (1, 2):
        row = {k: v[i] for k, v in columns.items() if v[i] is not None and v[i] == v[i]}
        assert numbers["I"][i] == pytest.approx(kurvex.calculate(**row)["I"], rel=1e-4)
    with pytest.raises(kurvex.InputError, match="both name the section; give one of them"):
        kurvex.calculate(**{k: v[0] for k, v in columns.items()})


def test_a_standard_section_without_e_and_rho_is_the_default_steel_in_a_table(calc):
    # The rows of other sections give E and rho; a profile's NaN there is an empty cell.
    nan = math.nan
    columns = {"shape": ["i", None, None, None], "profile": [None, "IPE 200", "IPE 200", "IPE 200"],
               "case": [2] * 4, "L": [6000.0] * 4, "q": [5000.0] * 4, "B": [100.0, nan, nan, nan],
               "H": [200.0, nan, nan, nan], "s": [8.0, nan, nan, nan], "t": [6.0, nan, nan, nan],
               "E": [210000.0, nan, 70000, nan], "rho": [7.85, nan, nan, 2.7]}
    expected = calc("--batch", "-", "--format", "json", texts=True, stdin=(
        "shape,profile,case,L,q,B,H,s,t,E,rho\ni,,2,6000,5000,100,200,8,6,210000,7.85\n"
        ",IPE 200,2,6000,5000,,,,,,\n,IPE 200,2,6000,5000,,,,,70000,\n,IPE 200,2,6000,5000,,,,,,2.7\n"))
    texts = kurvex.calculate_table(columns, texts=True)
    numbers = kurvex.calculate_table(columns)
    assert texts["material"][1] == "S235 (default for steel sections)"
    # E alone or rho alone: no default steel, and the other one a NaN the row needs.
    nan_needed = "'nan' is not a valid floating point value."
    assert list(texts["error"]) == list(numbers["error"]) == [None, None, nan_needed, nan_needed]
    assert [r["error"] for r in expected] == [None] * 4
    for key in ("mass", "deflection", "deflection_r"):
        assert texts[key][1] == expected[1][key]
        assert numbers[key][1] == pytest.approx(float(expected[1][key]), abs=1e-4)


def test_dataframe_in_dataframe_out():
    pd = pytest.importorskip("pandas")
    frame = pd.DataFrame({"profile": ["IPE 200", "IPE 300"], "case": [2, 2], "L": [6000, 6000],
                          "q": [5000, 5000], "material": ["S235", "S235"]}, index=["a", "b"])
    out = kurvex.calculate_table(frame)
    assert isinstance(out, pd.DataFrame) and list(out.index) == ["a", "b"]
    assert out["moment"].tolist() == [22500, 22500]
    assert out["stress"]["a"] > out["stress"]["b"]


@pytest.mark.parametrize(
    "call, error, message",
    [
        (lambda: kurvex.calculate(shape="i", case=1, H=math.nan), kurvex.InputError, "'nan' is not a valid"),
        (lambda: kurvex.calculate(shape="i", case=1, L=math.inf), kurvex.InputError, "'inf' is not a valid"),
        (lambda: kurvex.calculate(shape="i", case=1, H=-5), kurvex.InputError,
         "'-5' is negative; H must be zero or more"),
        (lambda: kurvex.calculate(shape="flat", case=1, H=0), kurvex.InputError, "division by zero"),
        (lambda: kurvex.calculate(shape="i", case=1, H=0, B=0), kurvex.InputError, r"2·s \(16 mm\) is larger than H"),
        (lambda: kurvex.calculate(shape="i", case=5), kurvex.InputError, r"unknown load case '5' \(1-4\)"),
        (lambda: kurvex.calculate(shape="pipe"), kurvex.InputError, "unknown shape 'pipe'"),
        (lambda: kurvex.calculate(profile="IPE 201"), kurvex.InputError, "closest: IPE 200"),
        (lambda: kurvex.calculate(shape="i", material="S999"), kurvex.InputError, "unknown material 'S999'"),
        (lambda: kurvex.calculate(case=1), kurvex.InputError, "no shape"),
        (lambda: kurvex.calculate(shape="i", H="200"), TypeError, "H must be a number, not str"),
        (lambda: kurvex.calculate(shape="i", H=True), TypeError, "H must be a number, not bool"),
        (lambda: kurvex.calculate(shape=1.5), TypeError, "shape must be"),
        (lambda: kurvex.calculate(shape="i", X=1), TypeError, "unexpected argument 'X'"),
        (lambda: kurvex.calculate_table({"H": [1, 2], "L": [1]}), kurvex.InputError, "differ in length"),
        (lambda: kurvex.calculate_table({"Q": [1]}), kurvex.InputError, "unknown column 'Q'"),
        (lambda: kurvex.calculate_table({"H": ["a"]}), TypeError, "column 'H' must hold numbers"),
        (lambda: kurvex.calculate_table({"shape": [1.5]}), TypeError, "column 'shape' must hold"),
        (lambda: kurvex.calculate_table([1, 2]), TypeError, "mapping of columns"),
    ],
)
def test_bad_input(call, error, message):
    with pytest.raises(error, match=message):
        call()


def test_no_nan_in_a_row_without_error():
    rng = np.random.default_rng(3)
    n = 20000
    # Zero widths and lengths among them: the window's faults, each the row's error.
    some_zero = lambda a: np.where(rng.random(n) < 0.05, 0.0, a)  # noqa: E731
    t = kurvex.calculate_table({"shape": np.full(n, "i", dtype=object), "case": rng.integers(1, 5, n),
                                "B": some_zero(rng.uniform(0, 500, n)), "H": some_zero(rng.uniform(0, 500, n)),
                                "s": rng.uniform(0, 50, n), "t": rng.uniform(0, 50, n),
                                "L": some_zero(rng.uniform(0, 1e4, n)), "fy": np.full(n, 235.0)})
    ok = np.array([e is None for e in t["error"]])
    assert 0 < ok.sum() < n
    for key in kurvex.RESULT_KEYS[:15]:
        assert np.isfinite(t[key][ok]).all(), key


def test_load_case_sheet(tmp_path):
    path = tmp_path / "sheet.pdf"
    if not kurvex._core.sheets_available():  # a build without Qt (-DKURVEX_UI=OFF)
        with pytest.raises(RuntimeError, match="without the calculation sheet"):
            kurvex.report(str(path), profile="IPE 200", case=2, L=6000, q=5000)
        return
    kurvex.report(str(path), profile="IPE 200", case=2, material="S235", L=6000, q=5000, lang="en")
    assert path.read_bytes().startswith(b"%PDF")
    import shutil
    import subprocess

    if shutil.which("pdftotext"):
        text = subprocess.run(["pdftotext", str(path), "-"], capture_output=True, text=True).stdout
        assert "Load case 2" in text and "IPE 200" in text
    with pytest.raises(kurvex.InputError, match="needs a load case"):
        kurvex.report(str(path), profile="IPE 200")


@pytest.mark.parametrize(
    "write, english, german",
    [
        (lambda path: kurvex.report(path, profile="IPE 200", case=2, L=6000, q=5000), "Load case 2", "Lastfall"),
        (lambda path: kurvex.Beam(6000, section="IPE 200").support(0).support(6000).udl(0, 6000, 5000).solve()
         .report(path), "Beam on supports: calculation sheet", "Träger auf Auflagern"),
    ],
    ids=["load case", "beam"],
)
def test_sheets_are_english_unless_asked(tmp_path, write, english, german):
    """A sheet is in German only when lang="de" asks for it."""
    import shutil
    import subprocess

    if not kurvex._core.sheets_available() or not shutil.which("pdftotext"):
        pytest.skip("needs the calculation sheet (a build with Qt) and pdftotext")
    path = tmp_path / "sheet.pdf"
    write(str(path))
    text = " ".join(subprocess.run(["pdftotext", str(path), "-"], capture_output=True, text=True).stdout.split())
    assert english in text and german not in text

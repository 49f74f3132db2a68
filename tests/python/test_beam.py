# SPDX-License-Identifier: MIT
import json
import subprocess
import sys

import numpy as np
import pytest

import kurvex

E, I = 210000.0, 19431682.510835923  # MPa, mm^4 (IPE 200 with radii)


def plain(L):
    return kurvex.Beam(L, E=E, I=I)


@pytest.mark.parametrize(
    "name, build, checks",
    [
        # simply supported, udl q (N/m = N/mm * 1000): M = qL²/8, w = 5qL⁴/384EI
        ("simple udl", lambda: plain(6000).support(0).support(6000).udl(0, 6000, 5000),
         {"M_max": (5 * 6000**2 / 8 / 1000, 3000), "w_max": (5 * 5 * 6000**4 / (384 * E * I), 3000)}),
        # propped cantilever, udl: clamp moment -qL²/8, largest sagging 9qL²/128 at 5L/8
        ("propped udl", lambda: plain(8000).support(0).support(8000, "fixed").udl(0, 8000, 2000),
         {"M_min": (-2 * 8000**2 / 8 / 1000, 8000), "M_max": (9 * 2 * 8000**2 / 128 / 1000, 3000)}),
        # two equal spans, udl: -qL²/8 over the middle support
        ("two spans", lambda: plain(10000).support(0).support(5000).support(10000).udl(0, 10000, 4000),
         {"M_min": (-4 * 5000**2 / 8 / 1000, 5000)}),
        # cantilever with a point load at the free end: M = -FL at the clamp, w = FL³/3EI
        ("cantilever", lambda: plain(2000).support(0, "fixed").point(2000, 1000),
         {"M_min": (-1000 * 2000 / 1000, 0), "w_max": (1000 * 2000**3 / (3 * E * I), 2000)}),
    ],
)
def test_closed_forms(name, build, checks):
    s = build().solve()
    for key, (value, x) in checks.items():
        got, at = s.extrema[key]
        assert got == pytest.approx(value, rel=1e-10, abs=1e-9), key
        assert at == pytest.approx(x, rel=1e-9, abs=1e-9), key
    # Equilibrium: the reactions carry the loads.
    loads = sum(v1 if k == "point" else (v1 + (v1 if v2 is None else v2)) / 2 * (x2 - x1) / 1000
                for k, x1, x2, v1, v2 in s.beam._loads if k != "moment")
    assert sum(r.R for r in s.reactions) == pytest.approx(loads, rel=1e-12)


def test_arrays_are_the_point_values_and_m_is_the_integral_of_v():
    s = (plain(9000).support(0).support(5000).support(9000, "fixed").hinge(6500)
         .udl(0, 9000, 6000).point(2500, 15000).linear(5000, 9000, 0, 4000).moment(7000, 1200).solve())
    x = np.linspace(0, 9000, 1001)
    V, M, w = s.V(x), s.M(x), s.w(x)
    assert V.shape == M.shape == w.shape == x.shape
    for xi, Vi, Mi, wi in zip(x[::97], V[::97], M[::97], w[::97]):
        assert (Vi, Mi, wi) == (s.V(float(xi)), s.M(float(xi)), s.w(float(xi)))
    # dM/dx = V: V is quadratic inside a piece, so Simpson's rule integrates it exactly (Nm -> Nmm).
    dM = np.diff(M) * 1000
    mid = (V[:-1] + 4 * s.V((x[1:] + x[:-1]) / 2) + V[1:]) / 6 * np.diff(x)
    smooth = ~np.isin(np.arange(len(dM)), np.searchsorted(x, s.breakpoints) - 1)
    assert np.allclose(dM[smooth], mid[smooth], rtol=1e-9, atol=1e-6)
    assert s.M(np.array([[0.0, 6500.0]])).shape == (1, 2)
    assert abs(s.M(6500.0)) < 1e-9  # the hinge


def test_beam_matches_the_command_line(calc):
    args = ["--profile", "IPE 200", "--material", "S235", "L=9000", "--support", "0:pin", "--support",
            "5000:pin", "--support", "9000:fixed", "--hinge", "6500", "--load", "udl:0:9000:6000",
            "--load", "point:2500:15000", "--load", "linear:5000:9000:0:4000", "--load", "moment:7000:1200",
            "--self-weight", "fy=235", "limit=300", "--format", "json"]
    (expected,) = calc(*args)
    beam = (kurvex.Beam(9000, section="IPE 200", material="S235").support(0, "pin").support(5000, "pin")
            .support(9000, "fixed").hinge(6500).udl(0, 9000, 6000).point(2500, 15000)
            .linear(5000, 9000, 0, 4000).moment(7000, 1200).self_weight())
    s = beam.solve()
    check = s.check(fy=235, limit=300)
    for key in ("stress_max", "utilisation", "deflection_utilisation", "verdict", "spans"):
        assert check[key] == expected[key], key
    assert s.extrema["M_max"][0] == pytest.approx(expected["M_max"], abs=5e-5)
    assert [round(r.R, 4) for r in s.reactions] == [r["R"] for r in expected["reactions"]]
    assert s.record["reactions"] == expected["reactions"]


@pytest.mark.parametrize(
    "build, error, message",
    [
        (lambda: plain(6000).support(0).udl(0, 6000, 1000), kurvex.InputError, "the beam can move"),
        (lambda: plain(9000).support(0).support(9000).udl(0, 12000, 1), kurvex.InputError,
         r"load 1 \(udl\): x2 \(12000 mm\) is beyond the beam's length \(9000 mm\)"),
        (lambda: plain(6000).support(0).support(6000).support(0), kurvex.InputError, "support"),
        (lambda: plain(6000).support(0).support(6000, ("spring", -1)), kurvex.InputError, "spring"),
        (lambda: plain(6000).support(0).support(6000).point(float("nan"), 1), kurvex.InputError, "finite"),
        (lambda: plain(6000).support(0, "hinged"), kurvex.InputError, "unknown support type 'hinged'"),
        (lambda: plain(6000).point("1", 1), TypeError, "x must be a number"),
        (lambda: kurvex.Beam(6000, section="IPE 2000"), kurvex.InputError, "closest"),
        (lambda: kurvex.Beam(6000), kurvex.InputError, "needs a section"),
    ],
)
def test_bad_beams(build, error, message):
    with pytest.raises(error, match=message):
        build().solve()


# Beams with every kind of item, given as kurvex-calc --beams reads them.
JSON_BEAMS = {
    "section and check": lambda: (
        kurvex.Beam(9000, section="IPE 200", material="S235", fy=235, limit=300, id="b1")
        .support(0).support(5000, "roller").support(9000, "fixed").hinge(6500).udl(0, 9000, 6000)
        .point(2500, 15000).linear(5000, 9000, 0, 4000).moment(7000, 1200).self_weight()),
    "shape, spring, shear with G": lambda: (
        kurvex.Beam(4000, shape="rect-tube", B=120, b=100, H=200, h=180, E=210000, rho=7.85, precision=6,
                    shear_deformation=True, G=81000, at=[0, 1000, 2000.5, 4000], id=7)
        .support(0).support(4000, ("spring", 5000)).point(1000, 20000)),
    "shear with nu": lambda: (
        kurvex.Beam(3000, section=kurvex.section("HEB 200"), material="S355", shear_deformation=True, nu=0.3,
                    at=[1500]).support(0, "fixed").udl(0, 3000, 10000)),
    "impossible section": lambda: (
        kurvex.Beam(3000, shape="i", B=100, H=20, s=15, t=6, E=210000).support(0).support(3000).point(10, 1)),
    "no shear modulus": lambda: (
        kurvex.Beam(3000, section="IPE 100", shear_deformation=True).support(0).support(3000).point(10, 1)),
    "load beyond the beam": lambda: kurvex.Beam(3000, section="IPE 100").support(0).support(3000).point(4000, 1),
}


@pytest.mark.parametrize("make", JSON_BEAMS.values(), ids=JSON_BEAMS.keys())
def test_to_json_is_the_line_kurvex_calc_reads(make, calc):
    beam = make()
    (expected,) = calc("--beams", "-", "--format", "json", stdin=beam.to_json() + "\n")
    if expected["error"]:
        with pytest.raises(kurvex.InputError) as e:
            beam.solve()
        # The batch puts the line before a fault of the line itself, not of the beam.
        assert expected["error"].removeprefix("line 1: ") == str(e.value)
        assert e.value.record == {**expected, "error": str(e.value)}
    else:
        assert beam.solve().record == expected
        assert len(expected["at"]) == len(json.loads(beam.to_json()).get("at", []))


def test_shear_deformation_and_at_as_the_command_line(calc):
    (expected,) = calc("--profile", "HEB 200", "--material", "S355", "L=3000", "--support", "0:fixed", "--load",
                       "udl:0:3000:10000", "--shear-deformation", "nu=0.3", "--at", "1500", "--at", "3000",
                       "--format", "json")

    def make(**shear):
        return (kurvex.Beam(3000, section="HEB 200", material="S355", at=[1500, 3000], **shear)
                .support(0, "fixed").udl(0, 3000, 10000).solve())

    shear, bending = make(shear_deformation=True, nu=0.3), make()
    assert shear.record == expected
    # A cantilever under q, clamped at 0: V = q (L - x) and M = -q (L - x)² / 2.
    middle = expected["at"][0]
    assert (middle["x"], middle["V"], middle["M"]) == (1500, 15000, -11250)
    assert middle["w"] == pytest.approx(shear.w(1500.0), abs=5e-5)
    assert expected["at"][1]["V"] == 0 and expected["at"][1]["M"] == 0
    # The shear part at the free end: q L² / (2 G A_s), A_s the web (H - 2 tf) tw, G = E / 2(1 + nu).
    G = 210000 / (2 * 1.3)
    assert shear.w(3000.0) - bending.w(3000.0) == pytest.approx(10 * 3000**2 / (2 * G * (200 - 2 * 15) * 9), rel=1e-9)
    assert shear.record["w_max"] == pytest.approx(shear.w(3000.0), abs=5e-5)


@pytest.mark.parametrize(
    "make, message",
    [
        (lambda: kurvex.Beam(6000, E=E, I=I, shear_deformation=True), "takes no shear_deformation"),
        (lambda: kurvex.Beam(6000, E=E, I=I, nu=0.3, at=[1]), "takes no nu, at"),
        (lambda: plain(6000).support(0).support(6000).to_json(), "has no line for kurvex-calc --beams"),
        (lambda: kurvex.Beam(6000, section="IPE 200", at=[float("inf")]).support(0).support(6000).to_json(),
         "at 1 is inf; it must be a finite number"),
    ],
)
def test_what_a_beam_given_by_e_and_i_cannot_have(make, message):
    with pytest.raises(kurvex.InputError, match=message):
        make()


@pytest.mark.parametrize(
    "given, message",
    [
        ({"q": 5000}, "q applies to the load cases; a beam on supports takes its loads from loads "
                      "(udl, point, linear, moment)"),
        ({"F": 1000, "q": 5000}, "F applies to the load cases; a beam on supports takes its loads from loads "
                                 "(udl, point, linear, moment)"),
        ({"case": 2}, "case applies to the load cases; a beam on supports has none: its loads come from loads "
                      "(udl, point, linear, moment)"),
        ({"profile": "IPE 300"}, "profile applies to calculate() and calculate_table(); a Beam names its "
                                 "standard section with section="),
        ({"shaep": "i"}, 'unknown argument "shaep"; did you mean "shape"?'),
        ({"materail": "S235"}, 'unknown argument "materail"; did you mean "material"?'),
        ({"limt": 300}, 'unknown argument "limt"; did you mean "limit"?'),
        ({"NU": 0.3}, 'unknown argument "NU"; did you mean "nu"?'),
        ({"wobble": 1}, 'unknown argument "wobble" (a Beam takes L, section, material, E, I, shape, precision, '
                        "shear_deformation, G, nu, at, id, H, h, B, b, s, t, D, d, rho, fy, limit)"),
    ],
)
def test_arguments_a_beam_has_no_use_for_are_errors(given, message):
    for section in ({"section": "IPE 200"}, {"E": E, "I": I}):
        with pytest.raises(kurvex.InputError) as e:
            kurvex.Beam(6000, **section, **given)
        assert str(e.value) == message


def test_values_outside_the_beam_are_errors():
    s = plain(6000).support(0).support(6000).udl(0, 6000, 1000).solve()
    with pytest.raises(kurvex.InputError):
        s.M(np.array([0.0, 7000.0]))
    with pytest.raises(kurvex.InputError):
        s.w(float("nan"))
    with pytest.raises(TypeError):
        s.V("1")
    with pytest.raises(kurvex.InputError, match="needs a section"):
        s.check(fy=235)


def test_diagram_plot_and_notebook_view():
    pd = pytest.importorskip("pandas")
    s = kurvex.Beam(6000, section="IPE 200", material="S235").support(0).support(4500).point(6000, 2000).solve()
    d = s.diagram(51)
    assert isinstance(d, pd.DataFrame) and list(d.columns) == ["x", "V", "M", "theta", "w"]
    assert d["x"].is_monotonic_increasing and len(d) > 51
    assert d["M"].min() == pytest.approx(s.extrema["M_min"][0])
    fig = s.plot()
    assert len(fig.axes) == 4
    assert s._repr_png_().startswith(b"\x89PNG")
    html = s._repr_html_()
    assert "<table>" in html and "fixed" not in html and "pin" in html


def test_plot_shows_rotational_springs_and_settlements():
    pytest.importorskip("matplotlib")
    from matplotlib.patches import Polygon

    beam = (kurvex.Beam(6000, section="IPE 200", material="S235")
            .support(0, settle=10).support(3000, ("rotspring", 5e6)).support(6000, kr=2e6).udl(0, 6000, 1000))
    ax = beam.solve().plot().axes[0]
    texts = [t.get_text() for t in ax.texts]
    assert "settles 10 mm" in texts
    assert "k_r 5e+06 Nm/rad" in texts and "k_r 2e+06 Nm/rad" in texts
    # The rotational spring alone holds no w: two triangles (outlines; the load is filled),
    # for the two pins.
    assert sum(isinstance(p, Polygon) and not p.get_fill() for p in ax.patches) == 2


def test_extrema_are_what_the_record_writes():
    # w at the pin with kr is 3.6e-15 from rounding alone: 0 in the record, 0 here, and so
    # in the plot's label.
    beam = (kurvex.Beam(6000, section="IPE 200", material="S235").support(0, settle=10)
            .support(3000, ("rotspring", 5e6)).support(6000, kr=2e6).udl(0, 6000, 1000).point(1500, 4000))
    solution = beam.solve()
    record = solution.record
    assert solution.extrema["w_min"] == (record["w_min"], record["x_w_min"]) == (0.0, 6000.0)
    assert solution.extrema["w_max"][0] == pytest.approx(record["w_max"], rel=1e-5)


def test_import_does_not_load_matplotlib_or_pandas():
    code = "import sys, kurvex; print('matplotlib' in sys.modules, 'pandas' in sys.modules)"
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True).stdout
    assert out.split() == ["False", "False"]


def test_beam_sheet_says_what_the_command_line_says(tmp_path, calc):
    """The sheet of a beam: the command line's numbers in the sheet's language."""
    if not kurvex._core.sheets_available():
        pytest.skip("a build without Qt has no calculation sheet")
    s = (
        kurvex.Beam(9000, section="IPE 200", material="S235")
        .support(0, "pin").support(5000, "pin").support(9000, "fixed").hinge(6500)
        .udl(0, 9000, 6000).point(2500, 15000).solve()
    )
    path = tmp_path / "beam.pdf"
    s.report(str(path), lang="de")
    import shutil
    import subprocess

    assert path.read_bytes().startswith(b"%PDF")
    if not shutil.which("pdftotext"):
        return
    text = " ".join(subprocess.run(["pdftotext", str(path), "-"], capture_output=True, text=True).stdout.split())
    (row,) = calc(
        "--profile", "IPE 200", "--material", "S235", "L=9000", "--support", "0:pin", "--support", "5000:pin",
        "--support", "9000:fixed", "--hinge", "6500", "--load", "udl:0:9000:6000", "--load", "point:2500:15000",
        "--format", "json", texts=True,
    )
    for reaction in row["reactions"]:  # in the table of supports and reactions
        assert " " + reaction["R"].replace(".", ",").replace("-", "−") + " " in text
    assert "Träger auf Auflagern" in text
    plain = kurvex.Beam(1000, E=210000, I=1e6).support(0).support(1000).point(500, 10).solve()
    with pytest.raises(kurvex.InputError, match="needs the beam's section"):
        plain.report(str(path))


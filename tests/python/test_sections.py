# SPDX-License-Identifier: MIT
import pytest

import kurvex


def test_section_matches_the_command_line(calc):
    s = kurvex.section("ipe200")
    (row,) = calc("--profile", "IPE 200", "--format", "json", "--precision", "10")
    assert s.name == "IPE 200" and s.family == "IPE" and s.shape == 5
    assert (s.h, s.b, s.tw, s.tf, s.r1) == (200, 100, 5.6, 8.5, 12)
    for key in ("area", "I", "W"):
        ours = {"area": s.A}.get(key, getattr(s, key, None))
        assert ours == pytest.approx(row[key], rel=1e-12), key
    # With a standard section the command line's edges are the real section's.
    assert row["check_geometry"] == "catalogue"
    real_edges = {"e": s.e_r, "W_top": s.I_r / (s.h - s.e_r), "W_bottom": s.I_r / s.e_r}
    for key, ours in real_edges.items():
        assert ours == pytest.approx(row[key], rel=1e-12), key
    for key in ("A_r", "I_r", "W_r"):
        assert getattr(s, key) == pytest.approx(row[key], rel=1e-12), key
    # The radii add area: the catalogue's 28.5 cm² against the window's two-flange shape.
    assert s.A_r == pytest.approx(2848, rel=1e-3) and s.A < s.A_r


def test_asymmetric_section_has_two_moduli():
    u = kurvex.section("L100x10")
    assert u.W_top != pytest.approx(u.W_bottom)
    assert u.I == pytest.approx(u.W_top * (u.h - u.e), rel=1e-12)


@pytest.mark.parametrize(
    "name, closest",
    [("IPE 210", "IPE 200"), ("HEB 205", "HEB 200"), ("XYZ 100", None)],
)
def test_unknown_section_names_the_closest(name, closest):
    with pytest.raises(kurvex.InputError, match=f"unknown profile '{name}'; closest: ") as e:
        kurvex.section(name)
    assert isinstance(e.value, ValueError)
    if closest:
        assert closest in str(e.value)


def test_families_and_materials():
    ipe = kurvex.sections("IPE")
    assert ipe and all(s.family == "IPE" for s in ipe)
    assert [s.name for s in ipe] == sorted((s.name for s in ipe), key=lambda n: float(n.split()[1]))
    assert len(kurvex.sections()) > len(ipe)
    with pytest.raises(kurvex.InputError, match="unknown profile family 'IPX'"):
        kurvex.sections("IPX")
    with pytest.raises(TypeError):
        kurvex.section(200)
    s235 = {m.key: m for m in kurvex.materials()}["S235"]
    assert (s235.E, s235.fy, s235.rho) == (210000, 235, 7.85)
    assert s235.source and s235.licence

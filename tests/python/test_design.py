# SPDX-License-Identifier: MIT
"""The steel design from Python: the section's design properties, Beam.design() as
kurvex-calc --design gives it, kurvex.lightest(), and their errors."""
import pytest

import kurvex


@pytest.mark.parametrize(
    "name, W_pl, I_z, I_t, I_w, A_v",
    [
        # EN 10365 / producers' tables: W_pl,y cm³, I_z cm⁴, I_t cm⁴, I_w 10³ cm⁶, A_v,z cm²
        ("IPE 200", 220.6, 142.4, 6.98, 12.99, 14.00),
        ("IPE 450", 1702, 1676, 66.87, 791.0, 50.85),
        ("HEA 300", 1383, 6310, 85.17, 1200, 37.28),
    ],
)
def test_section_design_properties_match_the_tables(name, W_pl, I_z, I_t, I_w, A_v):
    s = kurvex.section(name)
    for got, table in ((s.W_pl, W_pl * 1e3), (s.I_z, I_z * 1e4), (s.I_t, I_t * 1e4), (s.I_w, I_w * 1e9),
                       (s.A_v, A_v * 1e2)):
        assert got == pytest.approx(table, rel=0.0015)


@pytest.mark.parametrize("name, none, some", [
    ("UPE 200", ("I_t", "I_w"), ("W_pl", "I_z", "A_v")),
    ("L100x10", ("W_pl", "I_t", "I_w", "A_v"), ("I_z",)),
    ("RHS200x100x8", ("I_w",), ("W_pl", "I_z", "I_t", "A_v")),
])
def test_section_without_a_design_property_says_none(name, none, some):
    s = kurvex.section(name)
    assert all(getattr(s, k) is None for k in none)
    assert all(getattr(s, k) > 0 for k in some)


def two_spans(section="IPE 300"):
    return (kurvex.Beam(11000, section=section, material="S355").support(0).support(6000).support(11000)
            .udl(0, 11000, 8000, action="G").udl(0, 11000, 6000, action="Q", category="B")
            .point(3000, 12000, action="S").self_weight())


def test_design_is_the_command_lines_record(calc):
    d = two_spans().design(restraints=[3000], limit=300)
    [cli] = calc("--profile", "IPE 300", "--material", "S355", "L=11000", "--support", "0:pin", "--support",
                 "6000:pin", "--support", "11000:pin", "--load", "udl:0:11000:8000@G", "--load",
                 "udl:0:11000:6000@Q:B", "--load", "point:3000:12000@S", "--self-weight", "--design",
                 "--restraint", "3000", "limit=300", "--format", "json")
    assert d == cli
    assert d["verdict"] == "ok"
    assert [(s["x1"], s["x2"]) for s in d["segments"]] == [(0, 3000), (3000, 6000), (6000, 11000)]
    assert d["u_max"] == max(d[k] for k in ("u_bending", "u_shear", "u_ltb", "u_deflection"))


def test_design_options_change_the_design():
    base = two_spans().design()
    centroid = two_spans().design(load_level="centroid")
    assert centroid["segments"][0]["M_cr"] > base["segments"][0]["M_cr"]
    assert two_spans().design(annex="DE")["gamma_M1"] == 1.1
    # 6.10ab: the less favourable of 6.10a and 6.10b (xi 0.85) is below 6.10, by hand for
    # the hogging moment: G and Q:B on both spans, S on span 1 with psi0 = 0.5.
    ab = two_spans().design(combination="6.10ab")
    assert abs(ab["M_Ed_min"]) < abs(base["M_Ed_min"])
    assert ab["segments"][1]["combination"].startswith("ULS 6.10b, Q:B leading")
    held = two_spans().design(restraints="continuous")
    assert held["segments"] == [] and held["u_ltb"] is None


def test_lightest_ipe_of_a_hand_checked_beam():
    # M_Ed = (1.35·5 + 1.5·5)·5²/8 = 44.53 kNm needs W_pl ≥ 189.5 cm³ in S235: IPE 200.
    beam = (kurvex.Beam(5000, section="IPE 600", material="S235").support(0).support(5000)
            .udl(0, 5000, 5000, action="G").udl(0, 5000, 5000, action="Q"))
    r = kurvex.lightest(beam, families=["IPE"], restraints="continuous")
    assert (r["selected"], r["candidates"], r["next_lighter"]) == ("IPE 200", 7, "IPE 180")
    assert r["next_lighter_u_max"] == pytest.approx(44531.25 / (166.4 * 235), abs=0.003)
    assert r["section"] == "IPE 200" and r["verdict"] == "ok"


@pytest.mark.parametrize(
    "call, message",
    [
        (lambda: two_spans().design(annex="FR"), "unknown annex 'FR'"),
        (lambda: two_spans().design(restraints=[12000]), "outside the beam"),
        (lambda: kurvex.Beam(6000, section="IPE 300").support(0).support(6000).udl(0, 6000, 5000).design(),
         "load 1 has no action"),
        (lambda: kurvex.Beam(6000, section="IPE 300").support(0).support(6000)
         .udl(0, 6000, 5000, action="G", category="B").design(), "a category applies to an imposed load"),
        (lambda: kurvex.lightest(two_spans(), families=["IPX"]), "did you mean IPE?"),
        (lambda: kurvex.lightest(two_spans(), families=["IPE"], colour="red"), "colour"),
        (lambda: kurvex.lightest(two_spans().udl(0, 11000, 9e6, action="G"), families=["IPE"]),
         "no section of IPE passes"),
    ],
)
def test_bad_design_input_is_named(call, message):
    with pytest.raises((kurvex.InputError, TypeError)) as e:
        call()
    assert message in str(e.value)


def test_actions_are_let_be_by_solve():
    plain = kurvex.Beam(6000, section="IPE 300").support(0).support(6000).udl(0, 6000, 5000).solve()
    acted = kurvex.Beam(6000, section="IPE 300").support(0).support(6000).udl(0, 6000, 5000, action="Q").solve()
    assert plain.record == acted.record

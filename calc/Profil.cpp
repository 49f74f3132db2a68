// SPDX-License-Identifier: MIT
#include "calc/Profil.h"

#include "platform/Extended.h"

namespace kurvex {

namespace {

// The constants are the doubles nearest to these decimal values, applied as
// multipliers; pi is deliberately the eight-decimal value, not the full one.
constexpr double PI = 3.14159265;
constexpr double DRITTEL = 1.0 / 3.0;
constexpr double SECHSTEL = 1.0 / 6.0;
constexpr double ZWOELFTEL = 1.0 / 12.0;
constexpr double MIKRO = 1e-6;

// Each operation stores its result and returns exactly what it stored.
double store(double &member, Ext value)
{
    member = toDouble(value);
    return member;
}

} // namespace

struct profil::TwoRects {
    Ext w1; // width of the full-height part
    Ext w2; // width of the flange rest beside it
    Ext k;  // height of the flange rest
    Ext H;
    Ext S() const { return w1 * H + w2 * k; }
    // Centroid distance from the reference edge, rounded to double as it is held.
    double e() const { return toDouble((w1 * H * H + w2 * k * k) / S() * 0.5); }
};

double profil::masseAusFlaeche()
{
    return store(masse, (Ext(flaeche) * laenge) * (Ext(dichte) * MIKRO));
}

// ---- 1 solid rod ----
double profil::flaecheVollstab()
{
    const Ext D = durchmesser1;
    return store(flaeche, D * D * PI * 0.25);
}
double profil::masseVollstab()
{
    return masseAusFlaeche();
}
double profil::traegheitsmomentVollstab()
{
    const Ext D = durchmesser1;
    return store(traegheitsmoment, D * D * D * D * PI * 0.015625);
}
double profil::widerstandsmomentVollstab()
{
    const Ext D = durchmesser1;
    return store(widerstandsmoment, D * D * D * PI * 0.03125);
}

// ---- 2 tube ----
double profil::flaecheRohr()
{
    const Ext D = durchmesser1, d = durchmesser2;
    return store(flaeche, (D * D - d * d) * PI * 0.25);
}
double profil::masseRohr()
{
    return masseAusFlaeche();
}
double profil::traegheitsmomentRohr()
{
    const Ext D = durchmesser1, d = durchmesser2;
    return store(traegheitsmoment, (D * D * D * D - d * d * d * d) * PI * 0.015625);
}
double profil::widerstandsmomentRohr()
{
    const Ext D = durchmesser1, d = durchmesser2;
    return store(widerstandsmoment, (D * D * D * D - d * d * d * d) * PI / (32 * D));
}

// ---- 3 flat bar ----
double profil::flaecheFlachprofil()
{
    const Ext B = breite1, H = hoehe1;
    return store(flaeche, B * H);
}
double profil::masseFlachprofil()
{
    return masseAusFlaeche();
}
double profil::traegheitsmomentFlachprofil()
{
    const Ext B = breite1, H = hoehe1;
    return store(traegheitsmoment, B * H * H * H * ZWOELFTEL);
}
double profil::widerstandsmomentFlachprofil()
{
    const Ext B = breite1, H = hoehe1;
    return store(widerstandsmoment, B * H * H * SECHSTEL);
}

// ---- 4 rectangular tube ----
double profil::flaecheRechteckrohr()
{
    const Ext B = breite1, b = breite2, H = hoehe1, h = hoehe2;
    return store(flaeche, B * H - b * h);
}
double profil::masseRechteckrohr()
{
    return masseAusFlaeche();
}
double profil::traegheitsmomentRechteckrohr()
{
    const Ext B = breite1, b = breite2, H = hoehe1, h = hoehe2;
    return store(traegheitsmoment, (B * H * H * H - b * h * h * h) * ZWOELFTEL);
}
double profil::widerstandsmomentRechteckrohr()
{
    const Ext B = breite1, b = breite2, H = hoehe1, h = hoehe2;
    return store(widerstandsmoment, (B * H * H * H - b * h * h * h) / (6 * H));
}

// ---- 5 I-section: flanges B x s, web t, height H ----
double profil::flaecheIProfil()
{
    const Ext B = breite1, H = hoehe1, s = staerke1, t = staerke2;
    return store(flaeche, (H - 2 * s) * t + 2 * B * s);
}
double profil::masseIProfil()
{
    return masseAusFlaeche();
}
double profil::traegheitsmomentIProfil()
{
    const Ext B = breite1, H = hoehe1, s = staerke1, t = staerke2;
    const Ext c = H - 2 * s; // stays extended
    return store(traegheitsmoment, (B * H * H * H - (B - t) * (c * c * c)) * ZWOELFTEL);
}
double profil::widerstandsmomentIProfil()
{
    const Ext B = breite1, H = hoehe1, s = staerke1, t = staerke2;
    const Ext c = H - 2 * s;
    return store(widerstandsmoment, (B * H * H * H - (B - t) * (c * c * c)) / (6 * H));
}

// ---- 6 H-section: flanges s x H at the sides, web t at mid-height ----
double profil::flaecheHProfil()
{
    const Ext B = breite1, H = hoehe1, s = staerke1, t = staerke2;
    return store(flaeche, (B - 2 * s) * t + 2 * H * s);
}
double profil::masseHProfil()
{
    return masseAusFlaeche();
}
double profil::traegheitsmomentHProfil()
{
    const Ext B = breite1, H = hoehe1, s = staerke1, t = staerke2;
    return store(traegheitsmoment, ((B - 2 * s) * (t * t * t) + 2 * s * (H * H * H)) * ZWOELFTEL);
}
double profil::widerstandsmomentHProfil()
{
    const Ext B = breite1, H = hoehe1, s = staerke1, t = staerke2;
    return store(widerstandsmoment, ((B - 2 * s) * (t * t * t) + 2 * s * (H * H * H)) / (6 * H));
}

// ---- two-rectangle shapes: second moment about the reference edge, moved to the centroid ----
double profil::traegheitsmomentZweiRechtecke(const TwoRects &r)
{
    const Ext S = r.S();
    const Ext e = r.e();
    const Ext H = r.H;
    return store(traegheitsmoment, (r.w1 * H * H * H + r.w2 * r.k * r.k * r.k) * DRITTEL - S * e * e);
}

// W refers to the edge the drawing names, not necessarily the one nearer the centroid.
double profil::widerstandsmomentZweiRechtecke(const TwoRects &r, bool toReferenceEdge)
{
    const double e = r.e();
    const double c = toReferenceEdge ? e : toDouble(r.H - e);
    return store(widerstandsmoment, Ext(traegheitsmoment) / c);
}

profil::TwoRects profil::uProfil() const
{
    const Ext B = breite1, s = staerke1;
    return {2 * s, B - 2 * s, hoehe2, hoehe1};
}
profil::TwoRects profil::winkel() const
{
    const Ext B = breite1, s = staerke1;
    return {s, B - s, s, hoehe1};
}
profil::TwoRects profil::tProfil() const
{
    const Ext B = breite1, t = staerke2;
    return {t, B - t, staerke1, hoehe1};
}
profil::TwoRects profil::tProfilKopf() const
{
    const Ext B = breite1, s = staerke1;
    return {s, B - s, staerke2, hoehe1};
}

// ---- 7 channel opening upwards, W to the ends of the legs ----
double profil::flaecheUProfil()
{
    const Ext B = breite1, H = hoehe1, h = hoehe2, s = staerke1;
    return store(flaeche, B * h + 2 * (H - h) * s);
}
double profil::masseUProfil()
{
    return masseAusFlaeche();
}
double profil::traegheitsmomentUProfil()
{
    return traegheitsmomentZweiRechtecke(uProfil());
}
double profil::widerstandsmomentUProfil()
{
    return widerstandsmomentZweiRechtecke(uProfil(), false);
}

// ---- 8 channel opening downwards, W to the outer face of the base ----
double profil::flaecheUProfilKopf()
{
    return flaecheUProfil();
}
double profil::masseUProfilKopf()
{
    return masseAusFlaeche();
}
double profil::traegheitsmomentUProfilKopf()
{
    return traegheitsmomentZweiRechtecke(uProfil());
}
double profil::widerstandsmomentUProfilKopf()
{
    return widerstandsmomentZweiRechtecke(uProfil(), true);
}

// ---- 9 channel opening sideways (symmetric about the bending axis) ----
double profil::flaecheUProfilSeitlich()
{
    const Ext B = breite1, H = hoehe1, h = hoehe2, s = staerke1;
    return store(flaeche, H * s + 2 * (B - s) * h);
}
double profil::masseUProfilSeitlich()
{
    return masseAusFlaeche();
}
double profil::traegheitsmomentUProfilSeitlich()
{
    const Ext B = breite1, H = hoehe1, s = staerke1;
    const Ext c = toDouble(H - 2 * Ext(hoehe2));
    return store(traegheitsmoment, (B * H * H * H - (B - s) * (c * c * c)) * ZWOELFTEL);
}
double profil::widerstandsmomentUProfilSeitlich()
{
    const Ext B = breite1, H = hoehe1, s = staerke1;
    const Ext c = toDouble(H - 2 * Ext(hoehe2));
    return store(widerstandsmoment, (B * H * H * H - (B - s) * (c * c * c)) / (6 * H));
}

// ---- 10 angle, W to the end of the upright leg ----
double profil::flaecheWinkel()
{
    const Ext B = breite1, H = hoehe1, s = staerke1;
    return store(flaeche, H * s + (B - s) * s);
}
double profil::masseWinkel()
{
    return masseAusFlaeche();
}
double profil::traegheitsmomentWinkel()
{
    return traegheitsmomentZweiRechtecke(winkel());
}
double profil::widerstandsmomentWinkel()
{
    return widerstandsmomentZweiRechtecke(winkel(), false);
}

// ---- 11 T with the flange (s) on top, W to the end of the web ----
double profil::flaecheTProfil()
{
    const Ext B = breite1, H = hoehe1, s = staerke1, t = staerke2;
    return store(flaeche, B * s + (H - s) * t);
}
double profil::masseTProfil()
{
    return masseAusFlaeche();
}
double profil::traegheitsmomentTProfil()
{
    return traegheitsmomentZweiRechtecke(tProfil());
}
double profil::widerstandsmomentTProfil()
{
    return widerstandsmomentZweiRechtecke(tProfil(), false);
}

// ---- 12 inverted T, flange t at the bottom, W to the flange face ----
double profil::flaecheTProfilKopf()
{
    const Ext B = breite1, H = hoehe1, s = staerke1, t = staerke2;
    return store(flaeche, B * t + (H - t) * s);
}
double profil::masseTProfilKopf()
{
    return masseAusFlaeche();
}
double profil::traegheitsmomentTProfilKopf()
{
    return traegheitsmomentZweiRechtecke(tProfilKopf());
}
double profil::widerstandsmomentTProfilKopf()
{
    return widerstandsmomentZweiRechtecke(tProfilKopf(), true);
}

// ---- load cases: deflection in mm, moment in Nm, stress in MPa, strain in % ----
void profil::spannungUndDehnung()
{
    const double momentNmm = toDouble(Ext(biegemoment) * 1000);
    spannung = toDouble(Ext(momentNmm) / widerstandsmoment);
    dehnung = toDouble((Ext(spannung) / emodul) * 100);
}

void profil::lastfall1()
{
    const Ext L = laenge, F = punktlast, E = emodul, I = traegheitsmoment;
    const Ext Lm = toDouble(Ext(0.001) * L);
    durchbiegung = toDouble((F * L * L * L) / (48 * E * I));
    biegemoment = toDouble(F * Lm * 0.25);
    spannungUndDehnung();
}

void profil::lastfall2()
{
    const Ext L = laenge, q = streckenlast, E = emodul, I = traegheitsmoment;
    const Ext Lm = toDouble(Ext(0.001) * L);
    const Ext qmm = toDouble(Ext(0.001) * q);
    durchbiegung = toDouble((5 * qmm * (L * L * L * L)) / (384 * E * I));
    biegemoment = toDouble(Lm * Lm * q * 0.125);
    spannungUndDehnung();
}

void profil::lastfall3()
{
    const Ext L = laenge, F = punktlast, E = emodul, I = traegheitsmoment;
    const Ext Lm = toDouble(Ext(0.001) * L);
    durchbiegung = toDouble((L * L * L * F) / (3 * E * I));
    biegemoment = toDouble(F * Lm);
    spannungUndDehnung();
}

void profil::lastfall4()
{
    const Ext L = laenge, q = streckenlast, E = emodul, I = traegheitsmoment;
    const Ext Lm = toDouble(Ext(0.001) * L);
    const Ext qmm = toDouble(Ext(0.001) * q);
    durchbiegung = toDouble((L * L * L * L * qmm) / (8 * E * I));
    biegemoment = toDouble(Lm * Lm * q * 0.5);
    spannungUndDehnung();
}

} // namespace kurvex

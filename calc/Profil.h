// SPDX-License-Identifier: MIT
#pragma once
// The beam calculation record: material, span, loads and cross-section dimensions in,
// section properties and beam results out. Plain public data; every operation reads
// the members and writes its result back. Nothing is validated: a fault (division by
// zero, invalid operation, overflow) is raised before the failing step stores anything.
#include <cstdint>

namespace kurvex {

class profil {
public:
    profil() = default;

    double emodul = 25000;            // E, MPa
    double traegheitsmoment = 737298; // I, mm^4
    double widerstandsmoment = 32130; // W, mm^3
    double masse = 0;                 // kg
    double breite1 = 80;              // B, mm
    double breite2 = 40;              // b, mm
    double hoehe1 = 80;               // H, mm
    double hoehe2 = 40;               // h, mm
    double staerke1 = 8;              // s, mm
    double staerke2 = 4;              // t, mm
    double laenge = 1000;             // L, mm
    double dichte = 2;                // g/cm^3
    double punktlast = 100;           // F, N
    double streckenlast = 50;         // q, N/m
    double durchmesser1 = 10;         // D, mm
    double durchmesser2 = 5;          // d, mm
    double flaeche = 0;               // A, mm^2
    double durchbiegung = 0;          // mm
    double biegemoment = 0;           // Nm
    double spannung = 0;              // MPa
    double dehnung = 0;               // %
    std::int32_t praezision = 4;      // decimal places of shown results

    double flaecheVollstab();
    double masseVollstab();
    double traegheitsmomentVollstab();
    double widerstandsmomentVollstab();

    double flaecheRohr();
    double masseRohr();
    double traegheitsmomentRohr();
    double widerstandsmomentRohr();

    double flaecheFlachprofil();
    double masseFlachprofil();
    double traegheitsmomentFlachprofil();
    double widerstandsmomentFlachprofil();

    double flaecheRechteckrohr();
    double masseRechteckrohr();
    double traegheitsmomentRechteckrohr();
    double widerstandsmomentRechteckrohr();

    double flaecheIProfil();
    double masseIProfil();
    double traegheitsmomentIProfil();
    double widerstandsmomentIProfil();

    double flaecheHProfil();
    double masseHProfil();
    double traegheitsmomentHProfil();
    double widerstandsmomentHProfil();

    double flaecheUProfil();
    double masseUProfil();
    double traegheitsmomentUProfil();
    double widerstandsmomentUProfil();

    double flaecheUProfilKopf();
    double masseUProfilKopf();
    double traegheitsmomentUProfilKopf();
    double widerstandsmomentUProfilKopf();

    double flaecheUProfilSeitlich();
    double masseUProfilSeitlich();
    double traegheitsmomentUProfilSeitlich();
    double widerstandsmomentUProfilSeitlich();

    double flaecheWinkel();
    double masseWinkel();
    double traegheitsmomentWinkel();
    double widerstandsmomentWinkel();

    double flaecheTProfil();
    double masseTProfil();
    double traegheitsmomentTProfil();
    double widerstandsmomentTProfil();

    double flaecheTProfilKopf();
    double masseTProfilKopf();
    double traegheitsmomentTProfilKopf();
    double widerstandsmomentTProfilKopf();

    void lastfall1(); // simply supported, point load at mid-span
    void lastfall2(); // simply supported, evenly distributed load
    void lastfall3(); // cantilever, point load at the free end
    void lastfall4(); // cantilever, evenly distributed load

private:
    // Shapes 7, 8, 10, 11 and 12 are two rectangles standing on one reference edge:
    // a full-height part w1 x H and the rest of the flange w2 x k.
    struct TwoRects;
    double masseAusFlaeche();
    double traegheitsmomentZweiRechtecke(const TwoRects &r);
    double widerstandsmomentZweiRechtecke(const TwoRects &r, bool toReferenceEdge);
    TwoRects uProfil() const;
    TwoRects winkel() const;
    TwoRects tProfil() const;
    TwoRects tProfilKopf() const;
    void spannungUndDehnung();
};

} // namespace kurvex

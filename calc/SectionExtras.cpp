// SPDX-License-Identifier: MIT
#include "calc/SectionExtras.h"

#include "platform/Extended.h"

namespace kurvex {

namespace {

// An asymmetric section as two rectangles standing on one reference edge: a full-height
// part w1 x H and the rest of the flange, base or leg, w2 x k.
struct TwoParts {
    double w1, w2, k;
    bool referenceOnTop;
};

TwoParts twoParts(const profil &p, int shape)
{
    const double B = p.breite1, s = p.staerke1, t = p.staerke2;
    switch (shape) {
    case 7:
        return {toDouble(2 * Ext(s)), toDouble(B - 2 * Ext(s)), p.hoehe2, false};
    case 8:
        return {toDouble(2 * Ext(s)), toDouble(B - 2 * Ext(s)), p.hoehe2, true};
    case 10:
        return {s, toDouble(B - Ext(s)), s, false};
    case 11:
        return {t, toDouble(B - Ext(t)), s, true};
    default:
        return {s, toDouble(B - Ext(s)), t, false}; // 12
    }
}

} // namespace

Edge wEdge(const ShapeRow &shape)
{
    switch (shape.number) {
    case 11:
    case 12:
        return Edge::Bottom;
    default:
        return Edge::Top;
    }
}

SectionExtras sectionExtras(const profil &p, const ShapeRow &shape)
{
    if (shape.symmetric) {
        const double height = shape.number <= 2 ? p.durchmesser1 : p.hoehe1;
        return {toDouble(Ext(height) * 0.5), p.widerstandsmoment, p.widerstandsmoment};
    }
    const TwoParts r = twoParts(p, shape.number);
    const Ext H = p.hoehe1;
    const Ext S = r.w1 * H + r.w2 * r.k;
    const double fromReference = toDouble((r.w1 * H * H + r.w2 * r.k * r.k) / S * 0.5);
    const double e = r.referenceOnTop ? toDouble(H - fromReference) : fromReference;
    const Ext I = p.traegheitsmoment;
    if (wEdge(shape) == Edge::Top)
        return {e, p.widerstandsmoment, toDouble(I / e)};
    return {e, toDouble(I / toDouble(H - e)), p.widerstandsmoment};
}

} // namespace kurvex

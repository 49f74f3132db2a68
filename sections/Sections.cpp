// SPDX-License-Identifier: MIT
#include "sections/Sections.h"

#include "sections/Geometry.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>

namespace kurvex {

extern const char kSectionsCsv[]; // sections/sections.csv, built in

namespace {

std::string upper(std::string_view s)
{
    std::string out;
    for (char c : s)
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Shortest text that reads back as v; no locale (Qt sets the C library's).
std::string number(double v)
{
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, ec == std::errc() ? end : buf);
}

// A name as letters, sizes and an optional trailing letter: "HE 200 B" -> HE, {200}, B.
struct Key {
    std::string prefix;
    std::vector<double> sizes;
    std::string suffix;
    bool ok = false;
    std::string text() const
    {
        std::string t = prefix;
        for (std::size_t i = 0; i < sizes.size(); ++i)
            t += (i ? "X" : "") + number(sizes[i]);
        return t + suffix;
    }
};

Key parseKey(std::string_view raw)
{
    std::string s;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(raw[i]);
        if (c == 0xC3 && i + 1 < raw.size() && static_cast<unsigned char>(raw[i + 1]) == 0x97) { // U+00D7
            s += 'X';
            ++i;
        } else if (c == '*')
            s += 'X';
        else if (c == ',')
            s += '.';
        else if (!std::isspace(c) && c != '-' && c != '_')
            s += static_cast<char>(std::toupper(c));
    }
    Key k;
    std::size_t i = 0;
    while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i])))
        k.prefix += s[i++];
    while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.')) {
        double v = 0;
        const auto [end, ec] = std::from_chars(s.data() + i, s.data() + s.size(), v);
        if (ec != std::errc() || !(v > 0) || !std::isfinite(v))
            return k;
        k.sizes.push_back(v);
        i = static_cast<std::size_t>(end - s.data());
        if (i < s.size() && s[i] == 'X' && i + 1 < s.size() &&
            (std::isdigit(static_cast<unsigned char>(s[i + 1])) || s[i + 1] == '.'))
            ++i;
    }
    while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i])))
        k.suffix += s[i++];
    k.ok = i == s.size() && !k.prefix.empty() && !k.sizes.empty();
    return k;
}

// Engineers' spellings mapped onto the table's: HE200B = HEB200, UNP = UPN, L100x10 =
// L100x100x10, SHS100x5 = SHS100x100x5, a square RHS = SHS.
Key canonical(Key k)
{
    if (k.prefix == "HE" && (k.suffix == "A" || k.suffix == "B" || k.suffix == "M")) {
        k.prefix += k.suffix;
        k.suffix.clear();
    }
    if (k.prefix == "UNP")
        k.prefix = "UPN";
    if (k.prefix == "FLAT" || k.prefix == "FLA")
        k.prefix = "FL";
    if (k.prefix == "ROD" || k.prefix == "RND" || k.prefix == "ROUND")
        k.prefix = "RD";
    if ((k.prefix == "L" || k.prefix == "SHS") && k.sizes.size() == 2)
        k.sizes.insert(k.sizes.begin(), k.sizes[0]);
    if (k.prefix == "RHS" && k.sizes.size() == 3 && k.sizes[0] == k.sizes[1])
        k.prefix = "SHS";
    return k;
}

double toNumber(std::string_view field)
{
    double v = 0;
    std::from_chars(field.data(), field.data() + field.size(), v);
    return v;
}

// Every front end reads the table on its first look-up, the web page before its first
// result: split in place, without a stream or a string a cell.
const std::vector<StandardSection> &table()
{
    static const std::vector<StandardSection> rows = [] {
        std::vector<StandardSection> out;
        std::string_view rest(kSectionsCsv);
        bool header = true;
        while (!rest.empty()) {
            const std::size_t end = std::min(rest.find('\n'), rest.size());
            const std::string_view line = rest.substr(0, end);
            rest.remove_prefix(std::min(end + 1, rest.size()));
            if (line.empty() || line[0] == '#')
                continue;
            if (header) { // the column names
                header = false;
                continue;
            }
            std::array<std::string_view, 8> f;
            std::size_t count = 0;
            for (std::string_view cells = line;; ++count) {
                const std::size_t comma = cells.find(',');
                if (count < f.size())
                    f[count] = cells.substr(0, comma);
                if (comma == std::string_view::npos)
                    break;
                cells.remove_prefix(comma + 1);
            }
            if (count + 1 != f.size())
                continue;
            out.push_back({std::string(f[0]), std::string(f[1]), toNumber(f[2]), toNumber(f[3]),
                           toNumber(f[4]), toNumber(f[5]), toNumber(f[6]), toNumber(f[7])});
        }
        return out;
    }();
    return rows;
}

} // namespace

std::size_t editDistance(const std::string &a, const std::string &b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diag = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

namespace geometry {

Moments rect(double w, double y0, double y1)
{
    return {w * (y1 - y0), w * (y1 * y1 - y0 * y0) / 2, w * (y1 * y1 * y1 - y0 * y0 * y0) / 3};
}

Moments spandrel(double r, double yc, bool up)
{
    const double a = (1 - kPi / 4) * r * r;
    const double s = (5.0 / 6.0 - kPi / 4) * r * r * r;
    const double i = (1 - 5 * kPi / 16) * r * r * r * r;
    const double sign = up ? 1 : -1;
    return {a, a * yc + sign * s, a * yc * yc + sign * 2 * yc * s + i};
}

namespace {

// A b x h rectangle standing on y0 with all four corners rounded to r.
Moments roundedRect(double b, double y0, double h, double r)
{
    Moments m = rect(b, y0, y0 + h);
    m.add(spandrel(r, y0, true), -2).add(spandrel(r, y0 + h, false), -2);
    return m;
}

// Gauss-Legendre nodes and weights on [0, 1]: exact for the line pieces (polynomials of
// degree 3) and far below a double's rounding for an arc of a right angle or less.
struct Quadrature {
    static constexpr int kPoints = 12;
    std::array<double, kPoints> t{}, w{};
    Quadrature()
    {
        for (int i = 0; i < kPoints; ++i) {
            double x = std::cos(kPi * (i + 0.75) / (kPoints + 0.5)), dp = 1;
            for (int step = 0; step < 100; ++step) {
                double p0 = 1, p1 = x;
                for (int k = 2; k <= kPoints; ++k) {
                    const double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
                    p0 = p1;
                    p1 = p2;
                }
                dp = kPoints * (x * p1 - p0) / (x * x - 1);
                const double dx = p1 / dp;
                x -= dx;
                if (std::fabs(dx) < 1e-17)
                    break;
            }
            t[static_cast<std::size_t>(i)] = (1 - x) / 2;
            w[static_cast<std::size_t>(i)] = 1 / ((1 - x * x) * dp * dp);
        }
    }
};

// Adds ∮ of one piece, given as position and dy/du at u in [0, 1].
template <typename Piece> void integrate(Moments &m, Piece &&piece)
{
    static const Quadrature q;
    for (std::size_t i = 0; i < q.t.size(); ++i) {
        const auto [x, y, dy] = piece(q.t[i]);
        m.A += q.w[i] * x * dy;
        m.S += q.w[i] * x * y * dy;
        m.I0 += q.w[i] * x * y * y * dy;
    }
}

} // namespace

// The line pieces and the arcs that round the corners, integrated along the outline
// (Green's theorem: A = ∮ x dy, S = ∮ x·y dy, I0 = ∮ x·y² dy).
Moments outline(const std::vector<Corner> &corners)
{
    struct Point {
        double x, y;
    };
    struct Arc {
        Point from, to, centre;
        double r, start, sweep;
    };
    // Each corner becomes the points where its rounding meets the two faces, and the arc.
    const std::size_t n = corners.size();
    std::vector<Arc> arcs(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Corner &p = corners[(i + n - 1) % n], &c = corners[i], &q = corners[(i + 1) % n];
        const double ux = c.x - p.x, uy = c.y - p.y, lu = std::hypot(ux, uy);
        const double vx = q.x - c.x, vy = q.y - c.y, lv = std::hypot(vx, vy);
        const Point u{ux / lu, uy / lu}, v{vx / lv, vy / lv};
        const double cross = u.x * v.y - u.y * v.x, dot = u.x * v.x + u.y * v.y;
        const double turn = std::atan2(cross, dot); // + left (convex), - right
        const double d = c.r * std::tan(std::fabs(turn) / 2);
        const Point from{c.x - u.x * d, c.y - u.y * d}, to{c.x + v.x * d, c.y + v.y * d};
        const double side = turn >= 0 ? 1 : -1; // the centre lies on the side the outline turns to
        const Point centre{from.x - side * u.y * c.r, from.y + side * u.x * c.r};
        arcs[i] = {from, to, centre, c.r, std::atan2(from.y - centre.y, from.x - centre.x), turn};
    }
    Moments m;
    for (std::size_t i = 0; i < n; ++i) {
        const Arc &a = arcs[i], &next = arcs[(i + 1) % n];
        if (a.r > 0 && a.sweep != 0)
            integrate(m, [&](double u) {
                const double phi = a.start + u * a.sweep;
                return std::array<double, 3>{a.centre.x + a.r * std::cos(phi),
                                             a.centre.y + a.r * std::sin(phi), a.r * std::cos(phi) * a.sweep};
            });
        integrate(m, [&](double u) {
            return std::array<double, 3>{a.to.x + u * (next.from.x - a.to.x),
                                         a.to.y + u * (next.from.y - a.to.y), next.from.y - a.to.y};
        });
    }
    return m;
}

// The flange of a UPN is tf thick at half its width and thickens towards the web by the
// slope, with root radius r1 and toe radius r2.
std::vector<Corner> channelOutline(const StandardSection &s)
{
    const double h = s.h, b = s.b, tw = s.tw, tf = s.tf;
    const double slope = s.family == "UPN" ? (h > 300 ? 0.05 : 0.08) : 0;
    const auto t = [&](double x) { return tf + slope * (b / 2 - x); };
    // Counter-clockwise from the bottom of the web's back.
    return std::vector<Corner>({{0, 0, 0},
                                {b, 0, 0},
                                {b, t(b), s.r2},
                                {tw, t(tw), s.r1},
                                {tw, h - t(tw), s.r1},
                                {b, h - t(b), s.r2},
                                {b, h, 0},
                                {0, h, 0}});
}

std::vector<Corner> swapAxes(std::vector<Corner> corners)
{
    std::reverse(corners.begin(), corners.end()); // a mirror turns the sense round
    for (Corner &c : corners)
        std::swap(c.x, c.y);
    return corners;
}

} // namespace geometry

using namespace geometry;

int StandardSection::shape() const
{
    if (family == "IPE" || family == "HEA" || family == "HEB" || family == "HEM")
        return 5;
    if (family == "UPE" || family == "UPN")
        return 9;
    if (family == "L")
        return 10;
    if (family == "RHS" || family == "SHS")
        return 4;
    if (family == "CHS")
        return 2;
    if (family == "FL")
        return 3;
    return 1; // RD
}

std::vector<std::pair<Dimension, double>> StandardSection::dimensions() const
{
    using D = Dimension;
    switch (shape()) {
    case 5:
        return {{D::B, b}, {D::H, h}, {D::s, tf}, {D::t, tw}};
    case 9:
        return {{D::B, b}, {D::H, h}, {D::h, tf}, {D::s, tw}};
    case 10:
        return {{D::B, b}, {D::H, h}, {D::s, tw}};
    case 4:
        return {{D::B, b}, {D::b, b - 2 * tw}, {D::H, h}, {D::h, h - 2 * tw}};
    case 2:
        return {{D::D, h}, {D::d, h - 2 * tw}};
    case 3:
        return {{D::B, b}, {D::H, h}};
    default:
        return {{D::D, h}};
    }
}

std::optional<StandardSection> findSection(std::string_view name)
{
    const Key k = canonical(parseKey(name));
    if (!k.ok || !k.suffix.empty())
        return std::nullopt;
    if (k.prefix == "FL" && k.sizes.size() == 2) // lying flat: B = width, H = thickness
        return StandardSection{"FL", "FL " + number(k.sizes[0]) + "x" + number(k.sizes[1]), k.sizes[1],
                               k.sizes[0]};
    if (k.prefix == "RD" && k.sizes.size() == 1)
        return StandardSection{"RD", "RD " + number(k.sizes[0]), k.sizes[0], k.sizes[0]};
    // The rows' keys, formed once: a batch may look up a section in every row.
    static const std::unordered_map<std::string, std::size_t> keys = [] {
        std::unordered_map<std::string, std::size_t> out;
        for (std::size_t i = 0; i < table().size(); ++i)
            out.emplace(canonical(parseKey(table()[i].name)).text(), i);
        return out;
    }();
    if (const auto it = keys.find(k.text()); it != keys.end())
        return table()[it->second];
    return std::nullopt;
}

std::vector<std::string> closestSections(std::string_view name, std::size_t count)
{
    const Key k = canonical(parseKey(name));
    const std::string wanted = k.prefix.empty() ? upper(name) : k.text();
    struct Rank {
        bool otherFamily;
        double distance; // a size gap can be any typed number, so it stays a double
        std::size_t row;
    };
    std::vector<Rank> ranked;
    const auto &rows = table();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Key rk = canonical(parseKey(rows[i].name));
        // Within the family asked for, nearer sizes first; other families after.
        double d = static_cast<double>(editDistance(wanted, rk.text()));
        if (rk.prefix == k.prefix && !k.sizes.empty() && !rk.sizes.empty()) {
            d = std::abs(rk.sizes[0] - k.sizes[0]);
            if (std::isnan(d))
                d = std::numeric_limits<double>::infinity();
        }
        ranked.push_back({rk.prefix != k.prefix, d, i});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Rank &a, const Rank &b) {
        return a.otherFamily != b.otherFamily ? !a.otherFamily : a.distance < b.distance;
    });
    std::vector<std::string> out;
    for (std::size_t i = 0; i < ranked.size() && out.size() < count; ++i)
        out.push_back(rows[ranked[i].row].name);
    return out;
}

std::vector<StandardSection> listSections(std::string_view family)
{
    const std::string f = upper(family);
    std::vector<StandardSection> out;
    for (const StandardSection &row : table())
        if (f.empty() || row.family == f)
            out.push_back(row);
    return out;
}

std::vector<std::string> sectionFamilies()
{
    std::vector<std::string> out;
    for (const StandardSection &row : table())
        if (std::find(out.begin(), out.end(), row.family) == out.end())
            out.push_back(row.family);
    out.push_back("FL");
    out.push_back("RD");
    return out;
}

StandardSection withDimension(StandardSection s, Dimension dimension, double value)
{
    using D = Dimension;
    const int shape = s.shape();
    switch (dimension) {
    case D::B:
        s.b = value;
        break;
    case D::H:
        s.h = value;
        break;
    case D::D:
        s.h = s.b = value;
        break;
    case D::d: // tube: the wall from the bore
        s.tw = s.tf = (s.h - value) / 2;
        break;
    case D::b: // hollow section: the walls from the inner width
        s.tw = s.tf = (s.b - value) / 2;
        break;
    case D::h:
        if (shape == 9)
            s.tf = value;
        else
            s.tw = s.tf = (s.h - value) / 2;
        break;
    case D::s:
        if (shape == 5)
            s.tf = value;
        else if (shape == 10)
            s.tw = s.tf = value;
        else
            s.tw = value;
        break;
    case D::t:
        s.tw = value;
        break;
    }
    return s;
}

void applySection(const StandardSection &section, profil &p)
{
    for (const auto &[dimension, value] : section.dimensions())
        p.*kDimensions[static_cast<std::size_t>(dimension)].member = value;
}

CatalogueGeometry catalogueGeometry(const StandardSection &s)
{
    const double h = s.h, b = s.b, tw = s.tw, tf = s.tf;
    Moments m;
    switch (s.shape()) {
    case 9:
        if (s.family == "UPN") {
            m = outline(channelOutline(s));
            break;
        }
        [[fallthrough]];
    case 5: // two flanges, web, four root fillets
    {       // channel (UPE): the same with two fillets
        const int fillets = s.shape() == 5 ? 2 : 1;
        m.add(rect(b, 0, tf)).add(rect(b, h - tf, h)).add(rect(tw, tf, h - tf));
        m.add(spandrel(s.r1, tf, true), fillets).add(spandrel(s.r1, h - tf, false), fillets);
        m.add(spandrel(s.r2, tf, false), -1).add(spandrel(s.r2, h - tf, true), -1);
        break;
    }
    case 10: // horizontal leg, upright leg, root fillet, toe roundings at both leg ends
        m.add(rect(b, 0, tf)).add(rect(tw, tf, h)).add(spandrel(s.r1, tf, true));
        m.add(spandrel(s.r2, tf, false), -1).add(spandrel(s.r2, h, false), -1);
        break;
    case 4:
        m.add(roundedRect(b, 0, h, s.r1)).add(roundedRect(b - 2 * tw, tw, h - 2 * tw, s.r2), -1);
        break;
    case 2: {
        const double d = h - 2 * tw;
        m.A = kPi / 4 * (h * h - d * d);
        m.S = m.A * h / 2;
        m.I0 = kPi / 64 * (h * h * h * h - d * d * d * d) + m.A * h * h / 4;
        break;
    }
    case 3:
        m = rect(b, 0, h);
        break;
    default:
        m.A = kPi / 4 * h * h;
        m.S = m.A * h / 2;
        m.I0 = kPi / 64 * h * h * h * h + m.A * h * h / 4;
    }
    CatalogueGeometry g;
    g.A = m.A;
    g.e = m.S / m.A;
    g.I = m.I0 - m.A * g.e * g.e;
    g.wTop = g.I / (h - g.e);
    g.wBottom = g.I / g.e;
    // The window's W of the angle refers to the top edge; the others are symmetric.
    g.W = s.shape() == 10 ? g.wTop : g.I / (h / 2);
    return g;
}

std::string sectionNote(const StandardSection &s, bool german)
{
    if (s.family == "UPN")
        return german ? "UPN: die Formeln nehmen parallele Flansche mit der Dicke in halber Flanschbreite; "
                        "A_r, I_r und W_r mit den geneigten Flanschen (8 %, über UPN 300 5 %) und "
                        "Ausrundungen."
                      : "UPN: the formulas take parallel flanges as thick as at half the flange width; "
                        "A_r, I_r and W_r with the sloping flanges (8 %, 5 % above UPN 300) and the radii.";
    if (s.family == "RHS" || s.family == "SHS")
        return german ? "Hohlprofil: die Formeln rechnen mit scharfen Ecken und ergeben mehr als das "
                        "wirkliche Profil (nicht auf der sicheren Seite); gerundet außen 1,5 t, innen "
                        "1,0 t (EN 10210-2), kaltgefertigt (EN 10219) noch stärker."
                      : "Hollow section: the formulas take sharp corners and give more than the real "
                        "section (not on the safe side); corners rounded 1.5 t outside, 1.0 t inside "
                        "(EN 10210-2), more for cold-formed sections (EN 10219).";
    if (s.family == "L")
        return german ? "Winkel: die Formeln lassen die Rundung an den Schenkelenden weg und ergeben "
                        "mehr als das wirkliche Profil (nicht auf der sicheren Seite)."
                      : "Angle: the formulas leave out the rounded leg ends and give more than the real "
                        "section (not on the safe side).";
    return {};
}

} // namespace kurvex

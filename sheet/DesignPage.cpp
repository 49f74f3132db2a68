// SPDX-License-Identifier: MIT
#include "sheet/DesignPage.h"

#include "sheet/Drawing.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kurvex::sheet {

namespace {

// Content may reach 1 mm above kBottom; the footnote's rule is drawn at kBottom + 3 mm, so content
// and footnote never meet.
constexpr double kEnd = kBottom - 1; // last line of content, above the footnote
// Envelope heights in mm: each is capped at kPlotMax, a text scale is preferred that leaves at
// least kPlotMin, and the height is raised to kPlotFloor at the least, even where less was
// measured spare.
constexpr double kPlotMax = 42, kPlotMin = 26, kPlotFloor = 16;
const QColor kAmber(0xa8, 0x5a, 0x00);

// Shared by reference with each Layout: measuring passes with paint false settle k and plot, then
// one pass with paint true draws with the same numbers, so measured and drawn positions agree.
struct Fit {
    double k = 1;     // text sizes and gaps
    double plot = 30; // height of each envelope, mm
    // False: every method still moves y and checks room, but nothing is drawn.
    bool paint = false;
};

QColor statusColour(const std::string &status)
{
    // Any status other than "ok", "fails" or empty is amber, such as "not covered" in check().
    return status == "ok" ? kGreen : status == "fails" ? kRed : status.empty() ? kMuted : kAmber;
}

// A step of 1, 2 or 5 times a power of ten that cuts [lo, hi] into about n parts.
double niceStep(double span, int n)
{
    // Example: span 130, n 4 gives raw 32.5 and p 10, and 5 × 10 = 50 is the first multiple not
    // below raw. The span must be above zero, which envelope() ensures.
    const double raw = span / n;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (m * p >= raw)
            return m * p;
    // Reached when raw is above 5p: raw 9.25 gives p 1 and a step of 10.
    return 10 * p;
}

// One pass down the page: y is the position in mm, and each block measures itself, then draws only
// if room() allows. The same code measures and paints; fit_.paint decides whether anything reaches
// the page.
class Layout {
public:
    Layout(QPainter &p, const SheetContent &s, const Fit &fit) : p_(p), s_(s), d_(*s.design), fit_(fit) {}

    double y = kTop;
    // Set by any failed room check and never cleared, so after draw() it tells whether anything
    // was left out.
    bool cut = false;

    QFont f(double pt, bool bold = false, bool italic = false) const
    {
        return font(pt * fit_.k, bold, italic);
    }
    double gap(double mm) const { return mm * fit_.k; }

    // Measures the text wrapped in a column w mm wide and up to 1000 mm tall at y, drawing it only
    // when both draw and fit_.paint hold. y does not move: the caller adds the returned height,
    // converted from px, so 600 px is 25.4 mm.
    double text(double x, double w, const QString &t, const QFont &fnt, const QColor &c = kInk,
                bool draw = true, Qt::Alignment align = Qt::AlignLeft)
    {
        p_.setFont(fnt);
        p_.setPen(c);
        const QRectF r = box(x, y, w, 1000);
        const int flags = Qt::TextWordWrap | align | Qt::AlignTop;
        const QRectF used = p_.boundingRect(r, flags, t);
        if (draw && fit_.paint)
            p_.drawText(r, flags, t);
        return used.height() * 25.4 / kDpi;
    }

    bool room(double h)
    {
        // Fits when the block ends at or above end_, which draw() lowers while the checks run. A
        // refusal sets cut; later, shorter blocks may still fit.
        if (y + h <= end_)
            return true;
        cut = true;
        return false;
    }

    void rule(double thickness, const QColor &c)
    {
        if (!fit_.paint)
            return;
        p_.setPen(QPen(c, px(thickness)));
        p_.drawLine(QPointF(px(kLeft), px(y)), QPointF(px(kRight), px(y)));
    }

    bool heading(const std::string &t)
    {
        // Asks for h + gap(10.4) but uses h + gap(4.3); the rest keeps a heading from standing
        // alone at the foot of the page. False tells the caller to skip the section's body.
        const double h = text(kLeft, kRight - kLeft, qs(t), f(9.5, true), kBlue, false);
        if (!room(gap(2.4) + h + gap(2) + gap(6)))
            return false;
        y += gap(2.4);
        y += text(kLeft, kRight - kLeft, qs(t), f(9.5, true), kBlue) + gap(0.6);
        rule(0.2, kBlue);
        y += gap(1.3);
        return true;
    }

    // A label in the left column, its text wrapped in the rest of the width w from x.
    void row(double x, double w, double labelW, const SheetLine &l)
    {
        // The row is as tall as the taller of label and text, each wrapped; the label keeps 1.5 mm
        // clear of the text. A row that does not fit is skipped and the rows after it still try.
        const double h = std::max(text(x, labelW - 1.5, qs(l.label), f(7.6), kMuted, false),
                                  text(x + labelW, w - labelW, qs(l.text), f(7.6), kInk, false));
        if (!room(h))
            return;
        text(x, labelW - 1.5, qs(l.label), f(7.6), kMuted);
        text(x + labelW, w - labelW, qs(l.text), f(7.6), kInk);
        y += h + gap(0.5);
    }

    // Two lists side by side.
    void columns(const std::vector<SheetLine> &left, const std::vector<SheetLine> &right)
    {
        // Each column is (194 − 16 − 4) / 2 = 87 mm with 4 mm between, labels 40 mm wide. Both
        // start at the same y, and y ends below the longer one.
        const double colW = (kRight - kLeft - 4) / 2, top = y;
        double bottom = y;
        for (int c = 0; c < 2; ++c) {
            y = top;
            for (const SheetLine &l : c ? right : left)
                row(kLeft + c * (colW + 4), colW, 40, l);
            bottom = std::max(bottom, y);
        }
        y = bottom;
    }

    void line(double x, const std::string &t, const QFont &fnt, const QColor &c = kInk)
    {
        // Left out whole when it does not fit; 0.35 mm (scaled) follows it.
        const double h = text(x, kRight - x, qs(t), fnt, c, false);
        if (!room(h))
            return;
        y += text(x, kRight - x, qs(t), fnt, c) + gap(0.35);
    }

    void envelope(const SheetEnvelope &e, const QRectF &area);
    void envelopes(double height);
    void check(const SheetCheck &c);
    void table(const SheetTable &t);

    // Returns the last y: in a measuring pass where the content ends, in a painting pass the
    // footnote's line.
    double draw();

private:
    QPainter &p_;
    const SheetContent &s_;
    const SheetDesign &d_;
    const Fit &fit_;
    double end_ = kEnd; // kEnd less what the verdict keeps free for itself
};

// The band between the smallest and the largest value, a value scale, the supports and
// restraints marked along x, the extremes marked with their short label.
void Layout::envelope(const SheetEnvelope &e, const QRectF &area)
{
    const bool german = s_.german;
    // In px, as area is: 13 mm at the left for the scale's numbers; the plot leaves 4.5 mm above
    // for the title, 4 mm below for the x numbers and 2.5 mm at the right.
    const double axisW = px(13);
    const QRectF plot(area.left() + axisW, area.top() + px(4.5), area.width() - axisW - px(2.5),
                      area.height() - px(8.5));
    // L is taken as 1 where it is not positive, so X never divides by zero.
    const double L = d_.L > 0 ? d_.L : 1;
    // Downwards envelopes are drawn with the sign flipped, so positive values lie below the zero
    // line.
    auto shown = [&](double v) { return e.downwards ? -v : v; };
    // lo and hi start at zero, so the zero line is always in range; non-finite values are skipped.
    // e.max and e.min are read at every index of e.x.
    double lo = 0, hi = 0;
    for (std::size_t i = 0; i < e.x.size(); ++i)
        for (double v : {shown(e.max[i]), shown(e.min[i])})
            if (std::isfinite(v))
                lo = std::min(lo, v), hi = std::max(hi, v);
    // The negated test also catches NaN; an all-zero envelope gets the range −1 to 1.
    if (!(hi - lo > 0))
        hi = 1, lo = -1;
    // The side reaching away from zero gets 22% of the span, a side at zero 4% of the span already
    // widened: lo −30, hi 0 gives lo −36.6 and hi 1.464; lo 0, hi 30 gives lo −1.2 and hi 36.6.
    const double pad = 0.22 * (hi - lo);
    lo -= lo < 0 ? pad : 0.04 * (hi - lo);
    hi += hi > 0 ? pad : 0.04 * (hi - lo);
    auto X = [&](double x) { return plot.left() + plot.width() * x / L; };
    auto Y = [&](double v) { return plot.bottom() - plot.height() * (v - lo) / (hi - lo); };

    p_.setFont(font(7.2, true));
    p_.setPen(kInk);
    p_.drawText(QPointF(area.left(), area.top() + px(3)), qs(e.title));
    p_.setPen(QPen(kRule, px(0.15)));
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(plot);

    // The value scale: round numbers, the zero line drawn stronger.
    p_.setFont(font(6.4));
    // About four steps over the padded range, starting at the first multiple of step at or above
    // lo; the 1e-9 tolerance keeps a top value that rounding puts a hair above hi.
    const double step = niceStep(hi - lo, 4);
    for (double v = std::ceil(lo / step) * step; v <= hi + step * 1e-9; v += step) {
        // A value rounded to nearly zero is snapped to 0, so its label reads 0 and not a tiny
        // number.
        const double value = std::fabs(v) < step * 1e-9 ? 0 : v;
        p_.setPen(QPen(kRule, px(0.1), Qt::DotLine));
        p_.drawLine(QPointF(plot.left(), Y(value)), QPointF(plot.right(), Y(value)));
        p_.setPen(kMuted);
        // Negated back for a downwards envelope: the number shows the value's own sign while its
        // line stands where it is drawn.
        p_.drawText(QRectF(area.left(), Y(value) - px(1.6), axisW - px(1.5), px(3.2)),
                    Qt::AlignRight | Qt::AlignVCenter, numberText(e.downwards ? -value : value, german));
    }
    p_.setPen(QPen(kInk, px(0.25)));
    p_.drawLine(QPointF(plot.left(), Y(0)), QPointF(plot.right(), Y(0)));

    // Supports and restraints along x.
    double lastRight = -1e9;
    // Each tick gets its mark; its number is skipped when it would start within 0.8 mm of the last
    // number drawn, compared in the order of d_.ticks.
    for (double x : d_.ticks) {
        p_.setPen(QPen(kMuted, px(0.2)));
        p_.drawLine(QPointF(X(x), plot.bottom()), QPointF(X(x), plot.bottom() + px(0.9)));
        const QString t = numberText(x, german);
        const QRectF r(X(x) - px(10), plot.bottom() + px(0.9), px(20), px(3));
        const QRectF used = p_.boundingRect(r, Qt::AlignHCenter | Qt::AlignTop, t);
        if (used.left() < lastRight + px(0.8))
            continue;
        p_.setPen(kMuted);
        p_.drawText(r, Qt::AlignHCenter | Qt::AlignTop, t);
        lastRight = used.right();
    }
    p_.drawText(QRectF(area.left(), plot.bottom() + px(0.9), axisW - px(1.5), px(3)),
                Qt::AlignRight | Qt::AlignTop, QStringLiteral("x [mm]"));

    // The band and its two edges.
    QPainterPath band;
    // One closed outline, along the max edge forwards and back along the min edge, filled
    // translucent; the edges are then stroked on top.
    for (std::size_t i = 0; i < e.x.size(); ++i) {
        const QPointF pt(X(e.x[i]), Y(shown(e.max[i])));
        i == 0 ? band.moveTo(pt) : band.lineTo(pt);
    }
    for (std::size_t i = e.x.size(); i-- > 0;)
        band.lineTo(X(e.x[i]), Y(shown(e.min[i])));
    band.closeSubpath();
    QColor fill = kBlue;
    fill.setAlpha(45);
    p_.setPen(Qt::NoPen);
    p_.setBrush(fill);
    p_.drawPath(band);
    p_.setBrush(Qt::NoBrush);
    for (const std::vector<double> *edge : {&e.max, &e.min}) {
        QPainterPath path;
        for (std::size_t i = 0; i < e.x.size(); ++i) {
            const QPointF pt(X(e.x[i]), Y(shown((*edge)[i])));
            i == 0 ? path.moveTo(pt) : path.lineTo(pt);
        }
        p_.setPen(QPen(kBlue, px(0.35)));
        p_.drawPath(path);
    }

    // The extremes: a dot, and the label on the side away from the band.
    std::vector<QRectF> taken;
    // Above the dot for values drawn at or above zero, below otherwise; right of it in the first
    // 60% of L, left of it beyond. Example: L 5000, a mark at x 4000 is past 3000, so its label
    // ends left of the dot.
    for (const SheetEnvelope::Mark &m : e.marks) {
        const QPointF at(X(m.x), Y(shown(m.value)));
        p_.setPen(QPen(kRed, px(0.2)));
        p_.setBrush(kRed);
        p_.drawEllipse(at, px(0.7), px(0.7));
        p_.setFont(font(6.4, true));
        const QString t = qs(m.label);
        const QRectF size = p_.boundingRect(QRectF(0, 0, px(80), px(4)), Qt::AlignLeft, t);
        const bool above = shown(m.value) >= 0;
        const bool right = m.x < L * 0.6;
        QRectF label(right ? at.x() + px(1.5) : at.x() - px(1.5) - size.width(),
                     above ? at.y() - size.height() - px(0.6) : at.y() + px(0.6), size.width(),
                     size.height());
        // Kept inside the plot, 0.8 mm from its sides and 0.2 mm from top and bottom.
        label.moveLeft(
            std::clamp(label.left(), plot.left() + px(0.8), plot.right() - px(0.8) - label.width()));
        label.moveTop(
            std::clamp(label.top(), plot.top() + px(0.2), plot.bottom() - px(0.2) - label.height()));
        // Checked once against each earlier label in order; a hit moves it to the far side of that
        // label, below it for an upper label, above it for a lower one.
        for (const QRectF &other : taken)
            if (label.intersects(other))
                label.moveTop(above ? other.bottom() + px(0.3) : other.top() - px(0.3) - label.height());
        taken.push_back(label);
        p_.setPen(QPen(kRed, px(0.15)));
        // Nearly opaque white, so band and grid lines behind do not cross the text.
        p_.setBrush(QColor(255, 255, 255, 235));
        p_.drawRoundedRect(label.adjusted(-px(0.6), -px(0.1), px(0.6), px(0.1)), px(0.5), px(0.5));
        p_.setPen(kRed);
        p_.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, t);
    }
}

// The three envelopes side by side, the captions of their marks below them.
void Layout::envelopes(double height)
{
    // Every mark's caption is gathered first so its height joins the plots in one room check: the
    // block is drawn whole or not at all. With no envelopes nothing is drawn and cut stays as it
    // was.
    std::vector<std::string> captions;
    for (const SheetEnvelope &e : d_.envelopes)
        for (const auto &m : e.marks)
            captions.push_back(m.caption);
    double h = 0;
    for (const std::string &c : captions)
        h += text(kLeft, kRight - kLeft, qs(c), f(6.8), kInk, false) + gap(0.3);
    if (d_.envelopes.empty() || !room(height + h))
        return;
    // Panels share the width with 3 mm between: three give (178 − 6) / 3 ≈ 57.3 mm each. In a
    // measuring pass nothing is drawn, but y still moves by height, which is 0 there.
    const double n = static_cast<double>(d_.envelopes.size()), gapX = 3;
    const double w = (kRight - kLeft - gapX * (n - 1)) / n;
    if (fit_.paint)
        for (std::size_t i = 0; i < d_.envelopes.size(); ++i)
            envelope(d_.envelopes[i], box(kLeft + static_cast<double>(i) * (w + gapX), y, w, height));
    y += height;
    for (const std::string &c : captions)
        line(kLeft, c, f(6.8), kInk);
}

// Columns as wide as their widest cell, the rest of the line shared out.
void Layout::table(const SheetTable &t)
{
    // A table without header or rows draws nothing, its notes included.
    if (t.header.empty() || t.rows.empty())
        return;
    const QFont cell = f(6.8), head = f(6.8, true);
    // A column is as wide as its widest cell on one line, unwrapped; cells beyond the header's
    // count are ignored, and short rows are allowed.
    std::vector<double> widths(t.header.size(), 0);
    auto measure = [&](const std::string &s, const QFont &fnt) {
        p_.setFont(fnt);
        return p_.boundingRect(QRectF(0, 0, px(100), px(10)), Qt::AlignLeft, qs(s)).width() * 25.4 / kDpi;
    };
    for (std::size_t c = 0; c < t.header.size(); ++c) {
        widths[c] = measure(t.header[c], head);
        for (const auto &r : t.rows)
            if (c < r.size())
                widths[c] = std::max(widths[c], measure(r[c], cell));
    }
    double total = 0;
    for (double w : widths)
        total += w;
    // Indented 4 mm; the rest of the line is shared equally among the columns, nothing when the
    // table is wider than the line.
    const double x0 = kLeft + 4,
                 spare = std::max(0.0, (kRight - x0) - total) / static_cast<double>(widths.size());
    // Every row is one line of "0" tall, so each cell is taken as one line; header and all rows
    // must fit together or the table is left out.
    const double rowH = text(x0, 40, QStringLiteral("0"), cell, kInk, false) + gap(0.4);
    if (!room(rowH * static_cast<double>(t.rows.size() + 1)))
        return;
    auto drawRow = [&](const std::vector<std::string> &cells, const QFont &fnt, const QColor &c) {
        double x = x0;
        for (std::size_t i = 0; i < cells.size() && i < widths.size(); ++i) {
            // Numbers right-aligned, so that their places line up.
            text(x, widths[i] + spare - 1, qs(cells[i]), fnt, c, true,
                 i < 2 ? Qt::AlignLeft : Qt::AlignRight);
            x += widths[i] + spare;
        }
        y += rowH;
    };
    drawRow(t.header, head, kMuted);
    // Falls under the header, since drawRow has already moved y one row down.
    rule(0.12, kRule);
    for (const auto &r : t.rows)
        drawRow(r, cell, kInk);
    for (const std::string &n : t.notes)
        line(x0, n, f(6.8), kMuted);
}

void Layout::check(const SheetCheck &c)
{
    // The status takes 34 mm at the right and the title wraps in the rest; the room check adds 4
    // mm (scaled) below, so a check's title does not end the page alone.
    const double statusW = 34;
    const double h = text(kLeft, kRight - kLeft - statusW, qs(c.title), f(7.8, true), kInk, false);
    if (!room(gap(1.2) + h + gap(4)))
        return;
    y += gap(1.2);
    text(kLeft, kRight - kLeft - statusW, qs(c.title), f(7.8, true));
    text(kRight - statusW, statusW, qs(c.statusText), f(7.8, true), statusColour(c.status), true,
         Qt::AlignRight);
    y += h + gap(0.4);
    // A formula naming "not covered" is amber only while the check's own status is "not covered".
    for (const std::string &t : c.formulas)
        line(kLeft + 4, t, f(7.2),
             c.status == "not covered" && t.find("not covered") != std::string::npos ? kAmber : kInk);
    table(c.table);
}

double Layout::draw()
{
    auto tr = [&](const char *en, const char *de) { return QString::fromUtf8(s_.german ? de : en); };
    // A long section name makes the title wrap: the rule goes below it.
    const double titleH = text(kLeft, 130, qs(d_.title), font(12.5, true));
    text(kRight - 50, 50, tr("Page 2 of 2", "Seite 2 von 2"), font(8), kMuted, true, Qt::AlignRight);
    y += 4;
    text(kRight - 50, 50, tr("Date ", "Datum ") + qs(s_.date), font(8), kMuted, true, Qt::AlignRight);
    // The rule goes under the lower of the right-hand block, 8.5 mm from kTop, and the title plus
    // 1 mm.
    y = std::max(kTop + 8.5, kTop + titleH + 1);
    rule(0.5, kInk);
    y += 1;

    // Basis labels are 28 mm wide, the actions' 44 mm.
    if (heading(d_.basisHeading))
        for (const SheetLine &l : d_.basis)
            row(kLeft, kRight - kLeft, 28, l);
    if (heading(d_.actionsHeading)) {
        for (const SheetLine &l : d_.actions)
            row(kLeft, kRight - kLeft, 44, l);
        y += gap(0.6);
        columns(d_.combinations, d_.serviceability);
        for (const std::string &n : d_.combinationNotes)
            line(kLeft, n, f(7, false, true), kMuted);
    }
    if (heading(d_.envelopesHeading)) {
        // fit_.plot is 0 while measuring, so only the captions count there and kEnd less the end
        // is what the envelopes may take.
        envelopes(fit_.plot);
        line(kLeft, d_.envelopeNote, f(6.8, false, true), kMuted);
    }
    // The governing check and the verdict are never left out: their room is kept free,
    // with a line for the note that something else was.
    const double h = text(kLeft + 2, kRight - kLeft - 4, qs(d_.verdictText), f(9.5, true), kInk, false);
    const double governingH =
        d_.governing.empty() ? 0 : text(kLeft, kRight - kLeft, qs(d_.governing), f(8, true), kInk, false);
    // Example at k 1 with a 5 mm verdict and no governing line: 1.5 + 0 + 0.35 + 1.5 + 5 + 2 + 4 =
    // 14.35 mm, so end_ is 263.65 mm. Restored below, so only the checks give way.
    end_ = kEnd - (gap(1.5) + governingH + gap(0.35) + gap(1.5) + h + 2) - gap(4);
    if (heading(d_.checksHeading))
        for (const SheetCheck &c : d_.checks)
            check(c);
    end_ = kEnd;
    // The note is drawn only when painting; while measuring it adds nothing, its room being the 4
    // mm kept by end_.
    if (cut && fit_.paint) {
        y += gap(0.8);
        y += text(
            kLeft, kRight - kLeft,
            tr("… more than one page: lines left out; the program's output has every value.",
               "… mehr als eine Seite: Zeilen ausgelassen; die Ausgabe des Programms enthält jeden Wert."),
            f(7.4, true, true), kRed);
    }

    y += gap(1.5);
    if (!d_.governing.empty())
        line(kLeft, d_.governing, f(8, true));
    // The box runs 1 mm above and below the text: drawn from y − 1 and h + 2 tall.
    if (room(gap(1.5) + h + 2)) {
        y += gap(1.5);
        const QColor c = statusColour(d_.verdict);
        if (fit_.paint) {
            p_.setPen(QPen(c, px(0.4)));
            QColor bg = c;
            bg.setAlpha(28);
            p_.setBrush(bg);
            p_.drawRoundedRect(box(kLeft, y - 1, kRight - kLeft, h + 2), px(1), px(1));
        }
        text(kLeft + 2, kRight - kLeft - 4, qs(d_.verdictText), f(9.5, true), c);
        y += h + 2;
    }
    // Only when painting, so a measuring pass returns where the content ends.
    if (fit_.paint) {
        y = kBottom + 3;
        rule(0.2, kRule);
        y += 1.2;
        text(kLeft, kRight - kLeft, QStringLiteral("kurvex-calc %1 · %2").arg(qs(s_.version), qs(s_.date)),
             font(7.5, false, true), kMuted, true, Qt::AlignRight);
    }
    return y;
}

} // namespace

void drawDesignPage(QPainter &painter, const SheetContent &sheet)
{
    // Without a design nothing is drawn.
    if (!sheet.design)
        return;
    // The largest text whose page leaves the envelopes at least kPlotMin mm each.
    Fit fit;
    // Each measure runs with plot 0, so kEnd − end is the height spare. Example: content ending at
    // 230 mm leaves 48, and plot = min(42, 41) = 41. The first scale with nothing cut and plot ≥
    // 26 is kept; otherwise k 0.7 and its plot remain.
    for (double k : {1.0, 0.94, 0.88, 0.82, 0.76, 0.7}) {
        fit.k = k;
        fit.plot = 0;
        Layout measure(painter, sheet, fit);
        const double end = measure.draw();
        const double spare = kEnd - end;
        // The headings and checks look a few mm ahead before they start.
        fit.plot = std::min(kPlotMax, spare - 7);
        if (!measure.cut && fit.plot >= kPlotMin)
            break;
    }
    // Not even the smallest text leaves that: the envelopes shrink further before lines go.
    fit.plot = std::max(fit.plot, kPlotFloor);
    fit.paint = true;
    // A fresh Layout, so y, cut and end_ start over for the painting pass.
    Layout page(painter, sheet, fit);
    page.draw();
}

} // namespace kurvex::sheet

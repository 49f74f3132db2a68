// SPDX-License-Identifier: MIT
#include "sheet/Sheet.h"

#include "calc/BeamLines.h"
#include "sheet/DesignPage.h"
#include "sheet/Drawing.h"
#include "sheet/LabelPlace.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numeric>

static void initSheetPictures()
{
    Q_INIT_RESOURCE(sheet_pictures); // a static library drops it otherwise
}

namespace kurvex {

namespace {

using namespace sheet;

constexpr double kPi = 3.14159265358979323846;

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "kurvex-calc: %s\n", qPrintable(message));
    });
    static int argc = 1;
    static char name[] = "kurvex-calc";
    static char *argv[] = {name, nullptr};
    new QGuiApplication(argc, argv); // lives until the program ends
}

// How large the sheet is set: text sizes and gaps scale with `k`; the diagrams take
// the height left over. Chosen by measuring, so that everything fits on one page.
struct Fit {
    double k = 1;
    double plot = 27;     // height of each of the three diagrams, mm
    bool diagrams = true; // false: not even small ones fit
    bool paint = false;   // false: only measure
};

constexpr double kPlotMax = 27, kPlotMin = 18;
// A beam's plots (the frame alone): tall enough for a value scale and a label beyond
// each extreme, and for the lines between them to be read.
constexpr double kBeamPlotMax = 34, kBeamPlotMin = 22, kBeamPlotFloor = 15;
// Where a beam's x = 0 and x = L stand on the page, mm: its drawing and its lines alike.
constexpr double kPlotLeft = kLeft + 20, kPlotRight = kRight - 4;
constexpr double kEnd = kBottom - 1; // last line of content, above the footnote

class Page {
public:
    Page(QPainter &painter, const SheetContent &s, const Fit &fit) : p_(painter), s_(s), fit_(fit) {}

    double y = kTop;
    bool cut = false; // a line did not fit and was left out

    QFont f(double pt, bool bold = false, bool italic = false) const
    {
        return font(pt * fit_.k, bold, italic);
    }
    double gap(double mm) const { return mm * fit_.k; }
    bool painting() const { return fit_.paint; }

    // Text in a column, wrapped; returns its height in mm.
    double text(double x, double w, const QString &t, const QFont &font, const QColor &c = kInk,
                bool draw = true)
    {
        p_.setFont(font);
        p_.setPen(c);
        const QRectF r = box(x, y, w, 1000);
        const QRectF used = p_.boundingRect(r, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, t);
        if (draw && fit_.paint)
            p_.drawText(r, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, t);
        return used.height() * 25.4 / kDpi;
    }

    // Whether h more mm fit above the footnote; a line that does not is left out, never
    // drawn over the footnote or onto a second page.
    bool room(double h)
    {
        if (y + h <= kEnd - (fit_.diagrams ? 0 : gap(5)))
            return true;
        cut = true;
        return false;
    }

    void rule(double thickness = 0.25, const QColor &c = kRule)
    {
        if (!fit_.paint)
            return;
        p_.setPen(QPen(c, px(thickness)));
        p_.drawLine(QPointF(px(kLeft), px(y)), QPointF(px(kRight), px(y)));
    }

    double headingHeight(const std::string &t)
    {
        return gap(3) + text(kLeft, kRight - kLeft, qs(t), f(10, true), kBlue, false) + gap(0.8 + 1.6);
    }

    bool heading(const std::string &t)
    {
        if (!room(headingHeight(t) + gap(8)))
            return false;
        y += gap(3);
        y += text(kLeft, kRight - kLeft, qs(t), f(10, true), kBlue) + gap(0.8);
        rule(0.2, kBlue);
        y += gap(1.6);
        return true;
    }

    // Label in the left column, text wrapped in the right one.
    void row(double x, double w, double labelW, const SheetLine &l, const QColor &c = kInk)
    {
        const double h = std::max(text(x, labelW - 2, qs(l.label), f(8.2), kMuted, false),
                                  text(x + labelW, w - labelW, qs(l.text), f(8.2), c, false));
        if (!room(h))
            return;
        text(x, labelW - 2, qs(l.label), f(8.2), kMuted);
        text(x + labelW, w - labelW, qs(l.text), f(8.2), c);
        y += h + gap(0.9);
    }

    // Two lists side by side, each a table of label and text, its labels as wide as the
    // widest (up to half the column); moves y below the longer one.
    void columns(const std::vector<SheetLine> &left, const std::vector<SheetLine> &right)
    {
        const double colW = (kRight - kLeft - 4) / 2, top = y;
        double bottom = y;
        for (int c = 0; c < 2; ++c) {
            y = top;
            const std::vector<SheetLine> &lines = c ? right : left;
            double labelW = 0;
            p_.setFont(f(8.2));
            for (const SheetLine &l : lines)
                labelW = std::max(labelW, p_.boundingRect(QRectF(), Qt::AlignLeft, qs(l.label)).width());
            labelW = std::min(labelW * 25.4 / kDpi + 3, colW / 2);
            for (const SheetLine &l : lines)
                row(kLeft + c * (colW + 4), colW, labelW, l);
            bottom = std::max(bottom, y);
        }
        y = bottom;
    }

    // A table's column widths, mm: each as wide as its widest cell, on one line.
    std::vector<double> tableColumns(const SheetTable &t)
    {
        std::vector<double> w(t.header.size(), 0);
        auto widen = [&](const std::vector<std::string> &cells, const QFont &font) {
            const QFontMetricsF m(font, p_.device());
            for (std::size_t i = 0; i < cells.size() && i < w.size(); ++i)
                w[i] = std::max(w[i], m.horizontalAdvance(qs(cells[i])) * 25.4 / kDpi + gap(2.1));
        };
        widen(t.header, f(7.8, true));
        for (const auto &r : t.rows)
            widen(r, f(7.8));
        return w;
    }

    static double sum(const std::vector<double> &w) { return std::accumulate(w.begin(), w.end(), 0.0); }

    // A table under its caption at x; columns wider than `w` in all are narrowed alike and
    // their cells wrap. Returns the height drawn, mm; y stays.
    double table(double x, double w, const std::string &caption, const SheetTable &t, bool draw)
    {
        std::vector<double> cols = tableColumns(t);
        if (const double total = sum(cols); total > w)
            for (double &c : cols)
                c *= w / total;
        const double top = y;
        y += text(x, w, qs(caption), f(9, true), kBlue, draw) + gap(0.5);
        auto line = [&](const std::vector<std::string> &cells, const QFont &font, const QColor &c) {
            double h = 0, cx = x;
            for (std::size_t i = 0; i < cells.size() && i < cols.size(); ++i) {
                h = std::max(h, text(cx, cols[i] - gap(1.2), qs(cells[i]), font, c, draw));
                cx += cols[i];
            }
            return h;
        };
        const double headH = line(t.header, f(7.8, true), kMuted);
        y += headH + gap(0.4);
        if (draw && fit_.paint) {
            p_.setPen(QPen(kRule, px(0.2)));
            p_.drawLine(QPointF(px(x), px(y)), QPointF(px(x + sum(cols)), px(y)));
        }
        y += gap(0.6);
        for (const auto &r : t.rows) {
            const double h = line(r, f(7.8), kInk);
            y += h + gap(0.5);
        }
        const double h = y - top;
        y = top;
        return h;
    }

    // Two tables side by side, the first at the left edge, the second at the right; moves
    // y below them. Nothing where they do not fit.
    void pair(const std::string &c1, const SheetTable &t1, const std::string &c2, const SheetTable &t2)
    {
        const double w1 = sum(tableColumns(t1)), w2 = sum(tableColumns(t2));
        const double h = std::max(table(kLeft, w1, c1, t1, false), table(kRight - w2, w2, c2, t2, false));
        if (!room(h))
            return;
        table(kLeft, w1, c1, t1, true);
        table(kRight - w2, w2, c2, t2, true);
        y += h + gap(1);
    }

    void single(const std::string &caption, const SheetTable &t)
    {
        const double h = table(kLeft, kRight - kLeft, caption, t, false);
        if (!room(h))
            return;
        table(kLeft, kRight - kLeft, caption, t, true);
        y += h + gap(1);
    }

    // The loads' and the supports' tables side by side where both fit; else a long list
    // of loads in two halves side by side, the supports below.
    void tables(const SheetContent &s)
    {
        const bool loads = !s.loadTable.rows.empty(), supports = !s.supportTable.rows.empty();
        if (!loads && !supports)
            return;
        const double full = kRight - kLeft, wL = sum(tableColumns(s.loadTable)),
                     wS = sum(tableColumns(s.supportTable));
        y += gap(2.5);
        if (loads && supports && wL + wS + 6 <= full) {
            pair(s.loadsHeading, s.loadTable, s.supportsHeading, s.supportTable);
            return;
        }
        if (s.loadTable.rows.size() > 6 && 2 * wL + 6 <= full) {
            const auto mid =
                s.loadTable.rows.begin() + static_cast<std::ptrdiff_t>((s.loadTable.rows.size() + 1) / 2);
            const SheetTable first{s.loadTable.header, {s.loadTable.rows.begin(), mid}, {}},
                second{s.loadTable.header, {mid, s.loadTable.rows.end()}, {}};
            pair(s.loadsHeading, first, " ", second);
        } else if (loads) {
            single(s.loadsHeading, s.loadTable);
        }
        if (supports)
            single(s.supportsHeading, s.supportTable);
    }

    void footnote()
    {
        if (!fit_.paint)
            return;
        const double old = y;
        y = kBottom + 3;
        rule(0.2);
        y += 1.2;
        text(kLeft, 120, QStringLiteral("* ") + qs(s_.warning), font(7.5, false, true), kMuted);
        p_.drawText(box(kLeft + 120, y, kRight - kLeft - 120, 4), Qt::AlignRight | Qt::AlignTop,
                    QStringLiteral("kurvex-calc %1 · %2").arg(qs(s_.version), qs(s_.date)));
        y = old;
    }

private:
    QPainter &p_;
    const SheetContent &s_;
    const Fit &fit_;
};

void picture(QPainter &p, int index, const QRectF &target, double visibleRows = 160)
{
    QSvgRenderer svg(QStringLiteral(":/sheet/%1").arg(index));
    if (!svg.isValid())
        return;
    p.save();
    p.setClipRect(QRectF(target.topLeft(), QSizeF(target.width(), target.height() * visibleRows / 160)));
    svg.render(&p, target);
    p.restore();
    p.setPen(QPen(kRule, px(0.2)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(target.topLeft(), QSizeF(target.width(), target.height() * visibleRows / 160)));
}

// One line along the beam: axes with units, the curve, its extremes marked.
struct Curve {
    QString title;
    std::function<double(const BeamPoint &)> value;
    bool downwards; // drawn below the axis where positive: the deflection, a beam sheet's moment
    QColor colour;
    const std::vector<SheetMark> &marks;
};

// A round step for about `count` steps over `range`: 1, 2, 2.5 or 5 times a power of ten.
double niceStep(double range, int count)
{
    const double raw = range / count, power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 2.5, 5.0})
        if (f * power >= raw)
            return f * power;
    return 10 * power;
}

// How a diagram is drawn along x: where its ticks stand and whether they are labelled.
struct Axis {
    std::vector<double> ticks;
    bool labels = true;
};

void diagram(QPainter &p, const QRectF &area, const SheetLines &lines, const Curve &c, const Axis &axis,
             bool german)
{
    const double axisW = px(20), titleH = lines.valueScale ? px(1) : px(5),
                 below = axis.labels ? px(6) : px(1);
    const QRectF plot(area.left() + axisW, area.top() + titleH, area.width() - axisW - px(4),
                      area.height() - titleH - below);
    const std::vector<BeamPoint> &line = lines.points;
    const double L = lines.L;
    auto shown = [&](double v) { return c.downwards ? -v : v; };
    double lo = 0, hi = 0;
    for (const BeamPoint &pt : line) {
        lo = std::min(lo, shown(c.value(pt)));
        hi = std::max(hi, shown(c.value(pt)));
    }
    if (hi - lo <= 0 || !std::isfinite(hi - lo))
        hi = 1, lo = -1;
    const QFont markFont = font(7.6, true);
    const double labelH = QFontMetricsF(markFont, p.device()).height() + px(0.6);
    double top = plot.top(), bottom = plot.bottom();
    if (lines.valueScale) {
        // Room for a label beyond each extreme, on the sides the line reaches.
        const double room = labelH + px(2.2);
        top += hi > 0 ? room : px(1);
        bottom -= lo < 0 ? room : px(1);
    } else {
        const double pad = 0.12 * (hi - lo);
        lo -= lo < 0 ? pad : 0;
        hi += hi > 0 ? pad : 0;
    }
    auto X = [&](double x) { return plot.left() + plot.width() * (L > 0 ? x / L : 0); };
    auto Y = [&](double v) { return bottom - (bottom - top) * (v - lo) / (hi - lo); };

    p.setFont(font(8.5, true));
    p.setPen(kInk);
    if (lines.valueScale) {
        // The name up the left edge, as a plot's axis is named.
        p.save();
        p.translate(area.left() + px(3), (plot.top() + plot.bottom()) / 2);
        p.rotate(-90);
        p.drawText(QRectF(-plot.height() / 2, -px(3), plot.height(), px(4)), Qt::AlignCenter, c.title);
        p.restore();
    } else {
        p.drawText(QPointF(area.left(), area.top() + px(3)), c.title);
    }
    // Frame, zero line and ticks along x.
    p.setPen(QPen(kRule, px(0.15)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(plot);
    p.setFont(font(6.8));
    double lastRight = -1e300;
    for (double x : axis.ticks) {
        p.setPen(QPen(kRule, px(0.1), Qt::DotLine));
        p.drawLine(QPointF(X(x), plot.top()), QPointF(X(x), plot.bottom()));
        if (!axis.labels)
            continue;
        const QRectF r(X(x) - px(10), plot.bottom() + px(0.8), px(20), px(3.5));
        const QRectF used = p.boundingRect(r, Qt::AlignHCenter, numberText(x, german));
        if (used.left() < lastRight + px(0.8))
            continue; // too close to the last one to be read
        p.setPen(kMuted);
        p.drawText(r, Qt::AlignHCenter, numberText(x, german));
        lastRight = used.right();
    }
    if (axis.labels)
        p.drawText(QRectF(plot.right() - px(30), plot.bottom() + px(3.6), px(30), px(3.5)), Qt::AlignRight,
                   QStringLiteral("x [mm]"));
    const double zero = Y(0);
    p.setPen(kMuted);
    if (lines.valueScale) {
        // Round values up and down the axis, each with a faint line across.
        // Over the whole frame, the room for the labels too; as many steps as there is
        // height for their numbers to stand apart.
        const double perPx = (hi - lo) / (bottom - top);
        const double vLow = lo - (plot.bottom() - bottom) * perPx, vHigh = hi + (top - plot.top()) * perPx;
        double step = niceStep(vHigh - vLow, 6);
        for (int count = 5; count >= 1 && step / perPx < px(3.8); --count)
            step = niceStep(vHigh - vLow, count);
        for (double v = std::ceil(vLow / step) * step; v <= vHigh; v += step) {
            const double y = Y(v);
            if (y < plot.top() + px(1.2) || y > plot.bottom() - px(1.2))
                continue; // its number would reach into the next plot's
            if (std::fabs(v) > 1e-9 * step) {
                p.setPen(QPen(kRule, px(0.1), Qt::DotLine));
                p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
            }
            p.setPen(kMuted);
            p.drawLine(QPointF(plot.left() - px(0.8), y), QPointF(plot.left(), y));
            p.drawText(QRectF(area.left(), y - px(1.8), axisW - px(1.5), px(3.5)),
                       Qt::AlignRight | Qt::AlignVCenter,
                       numberText(std::fabs(v) > 1e-9 * step ? (c.downwards ? -v : v) : 0, german));
        }
    } else {
        p.drawText(QRectF(area.left(), zero - px(1.8), axisW - px(1.5), px(3.5)),
                   Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
    }
    p.setPen(QPen(kInk, px(0.25)));
    p.drawLine(QPointF(plot.left(), zero), QPointF(plot.right(), zero));

    // The curve, filled to the axis.
    std::vector<LabelPoint> curve;
    QPainterPath path(QPointF(X(line.front().x), zero));
    for (const BeamPoint &pt : line) {
        const QPointF q(X(pt.x), Y(shown(c.value(pt))));
        path.lineTo(q);
        curve.push_back({q.x(), q.y()});
    }
    path.lineTo(X(line.back().x), zero);
    QColor fill = c.colour;
    fill.setAlpha(40);
    p.setBrush(fill);
    p.setPen(QPen(c.colour, px(0.45)));
    p.drawPath(path);

    // Each extreme, marked and labelled beside it in a box clear of the lines and of the
    // other labels; where nothing beside it is free, nearby with a leader.
    const std::vector<std::vector<LabelPoint>> drawn{curve,
                                                     {{plot.left(), zero}, {plot.right(), zero}},
                                                     {{curve.front().x, zero}, curve.front()},
                                                     {{curve.back().x, zero}, curve.back()}};
    std::vector<LabelBox> taken;
    const LabelBox room{plot.left() + px(0.4), plot.top() + px(0.4), plot.right() - px(0.4),
                        plot.bottom() - px(0.4)};
    p.setFont(markFont);
    for (const SheetMark &mark : c.marks) {
        const QPointF m(X(mark.x), Y(shown(mark.value)));
        p.setPen(QPen(c.colour, px(0.2)));
        p.setBrush(c.colour);
        p.drawEllipse(m, px(0.7), px(0.7));
        const QString text = qs(mark.text);
        const double w = QFontMetricsF(markFont, p.device()).horizontalAdvance(text) + px(1.6);
        QRectF label;
        bool leader = false;
        if (lines.valueScale) {
            const auto placed = placeLabel({m.x(), m.y()}, w, labelH, room, drawn, taken, px(0.5));
            if (!placed)
                continue; // no room at all: the results list has it
            label = QRectF(placed->box.left, placed->box.top, placed->box.width(), placed->box.height());
            leader = placed->leader;
            taken.push_back(placed->box);
        } else {
            // The load-case sheet: beside the point, on its own side of the zero line.
            const bool right = mark.x < L * 0.6;
            const double h = px(4), clear = px(0.8);
            double y = m.y() - h / 2;
            if (m.y() <= zero) // above the zero line: stay between the frame and the line
                y = std::min(y, zero - clear - h);
            else
                y = std::max(y, zero + clear);
            y = std::clamp(y, plot.top() + px(0.3),
                           std::max(plot.top() + px(0.3), plot.bottom() - px(0.3) - h));
            const QRectF r(right ? m.x() + px(2) : m.x() - px(92), y, px(90), h);
            label = p.boundingRect(r, (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, text);
            label.adjust(-px(0.8), -px(0.2), px(0.8), px(0.2));
        }
        p.setPen(QPen(c.colour, px(0.2)));
        if (leader) {
            const QPointF near(std::clamp(m.x(), label.left(), label.right()),
                               std::clamp(m.y(), label.top(), label.bottom()));
            p.drawLine(m, near);
        }
        p.setBrush(QColor(255, 255, 255, 235));
        p.drawRoundedRect(label, px(0.6), px(0.6));
        p.drawText(label, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
}

// A beam given by supports, hinges and loads, drawn to scale along x: distributed loads
// as trapezoids above the beam (loads side by side share a row), point loads as arrows,
// moments as arcs, each the way it acts and labelled with its size; supports below, and
// the positions of supports and hinges on a dimension line.
constexpr double kLabelRow = 3.9, kBandH = 3.0, kBandRow = kBandH + kLabelRow;

bool isBand(const SheetScheme::Action &a)
{
    return a.type == SheetScheme::Load::Udl || a.type == SheetScheme::Load::Linear;
}

// The row of each distributed load: the first row where it meets no other one.
std::vector<int> bandRows(const SheetScheme &sc, int &rows)
{
    std::vector<int> row(sc.loads.size(), -1);
    rows = 0;
    for (std::size_t i = 0; i < sc.loads.size(); ++i) {
        if (!isBand(sc.loads[i]))
            continue;
        for (int r = 0;; ++r) {
            bool free = true;
            for (std::size_t j = 0; j < i; ++j)
                if (row[j] == r && sc.loads[j].x1 < sc.loads[i].x2 && sc.loads[i].x1 < sc.loads[j].x2)
                    free = false;
            if (free) {
                row[i] = r;
                rows = std::max(rows, r + 1);
                break;
            }
        }
    }
    return row;
}

double schemeHeight(const SheetScheme &sc)
{
    int rows = 0;
    bandRows(sc, rows);
    return kLabelRow + std::max(1, rows) * kBandRow + 1.5 + 4.2 + 4.2 + 3.6;
}

// x0 and x1: where x = 0 and x = L are drawn, px; y0 the top, mm.
void scheme(QPainter &p, double x0, double x1, double y0, const SheetScheme &sc, bool german)
{
    const double L = sc.L > 0 ? sc.L : 1;
    auto X = [&](double x) { return x0 + (x1 - x0) * x / L; };
    int rows = 0;
    const std::vector<int> row = bandRows(sc, rows);
    const double above = kLabelRow + std::max(1, rows) * kBandRow;
    const double beamY = px(y0 + above + 0.5), top = px(y0 + kLabelRow);
    const QColor load(0xb3, 0x1b, 0x1b), steel(0x30, 0x30, 0x30);
    using Sense = SheetScheme::Sense;
    std::vector<std::vector<LabelPoint>> drawn; // every line a label must keep clear of
    auto segment = [&](QPointF a, QPointF b) { drawn.push_back({{a.x(), a.y()}, {b.x(), b.y()}}); };

    auto arrow = [&](QPointF from, QPointF to, double size = 1) {
        p.drawLine(from, to);
        segment(from, to);
        const double dx = to.x() - from.x(), dy = to.y() - from.y(), n = std::hypot(dx, dy);
        if (n <= 0)
            return;
        const double ux = dx / n, uy = dy / n, a = px(1.1) * size, b = px(0.55) * size;
        QPainterPath head(to);
        head.lineTo(to.x() - a * ux + b * uy, to.y() - a * uy - b * ux);
        head.lineTo(to.x() - a * ux - b * uy, to.y() - a * uy + b * ux);
        head.closeSubpath();
        p.fillPath(head, p.pen().color());
    };

    // What is to be labelled, placed once everything is drawn.
    struct Label {
        QPointF at;
        QString text;
        std::vector<LabelBox> preferred;
    };
    std::vector<Label> labels;
    const QFont labelFont = font(6.6);
    const QFontMetricsF metrics(labelFont, p.device());
    const double labelH = metrics.height() + px(0.3);
    auto width = [&](const QString &t) { return metrics.horizontalAdvance(t) + px(0.8); };
    // Centred above a point, or with its left or right edge there.
    auto aboveAt = [&](double x, double bottom, const QString &t, int align) {
        const double w = width(t), left = align < 0 ? x - w : align > 0 ? x : x - w / 2;
        bottom -= px(0.4); // clear of the line below
        return LabelBox{left, bottom - labelH, left + w, bottom};
    };

    // Distributed loads: a trapezoid in their row, arrows the way each end acts.
    double qMax = 0;
    for (const auto &a : sc.loads)
        if (isBand(a))
            qMax =
                std::max({qMax, std::fabs(a.v1), std::fabs(a.type == SheetScheme::Load::Udl ? a.v1 : a.v2)});
    for (std::size_t i = 0; i < sc.loads.size(); ++i) {
        const auto &a = sc.loads[i];
        if (!isBand(a))
            continue;
        const double base = beamY - px(0.6 + kBandRow * row[i]);
        const double q2 = a.type == SheetScheme::Load::Udl ? a.v1 : a.v2;
        // To scale, but a small load (self-weight beside large loads) still shows its arrows.
        auto height = [&](double q) {
            return q == 0 || qMax <= 0 ? 0.0 : std::max(px(1.3), px(kBandH) * std::fabs(q) / qMax);
        };
        QPainterPath band(QPointF(X(a.x1), base));
        band.lineTo(X(a.x1), base - height(a.v1));
        band.lineTo(X(a.x2), base - height(q2));
        band.lineTo(X(a.x2), base);
        band.closeSubpath();
        QColor fill = load;
        fill.setAlpha(38);
        p.setBrush(fill);
        p.setPen(QPen(load, px(0.2)));
        p.drawPath(band);
        segment({X(a.x1), base - height(a.v1)}, {X(a.x2), base - height(q2)});
        segment({X(a.x1), base}, {X(a.x1), base - height(a.v1)});
        segment({X(a.x2), base}, {X(a.x2), base - height(q2)});
        const int n = std::max(2, static_cast<int>((X(a.x2) - X(a.x1)) / px(4)));
        for (int k = 0; k <= n; ++k) {
            const double x = a.x1 + (a.x2 - a.x1) * k / n;
            const double q = a.v1 + (q2 - a.v1) * k / n;
            if (height(q) <= px(0.9))
                continue;
            const QPointF tip(X(x), base), tail(X(x), base - height(q));
            if (q >= 0)
                arrow(tail, tip);
            else
                arrow(tip, tail);
        }
        const double rowTop = base - px(kBandH);
        if (a.type == SheetScheme::Load::Linear) {
            // Each end's size above that end, inside the load's extent.
            const QString t1 = qs(a.label), t2 = qs(a.label2);
            labels.push_back({{X(a.x1), base - height(a.v1)}, t1, {aboveAt(X(a.x1), rowTop, t1, 1)}});
            labels.push_back({{X(a.x2), base - height(q2)}, t2, {aboveAt(X(a.x2), rowTop, t2, -1)}});
        } else {
            const QString t = qs(a.label);
            const double mid = (X(a.x1) + X(a.x2)) / 2;
            labels.push_back({{mid, base - height(a.v1)}, t, {aboveAt(mid, rowTop, t, 0)}});
        }
    }

    // The beam, its hinges, point loads and moments.
    p.setPen(QPen(steel, px(0.8), Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(X(0), beamY), QPointF(X(L), beamY));
    drawn.push_back({{X(0), beamY - px(0.4)}, {X(L), beamY - px(0.4)}});
    drawn.push_back({{X(0), beamY + px(0.4)}, {X(L), beamY + px(0.4)}});
    for (const auto &a : sc.loads) {
        if (a.type == SheetScheme::Load::Point) {
            // Heavier than a distributed load's arrows, so that it reads across them.
            p.setPen(QPen(load, px(0.45)));
            const QPointF high(X(a.x1), top), low(X(a.x1), beamY - px(0.5));
            if (a.sense1 == Sense::Up)
                arrow(low, high, 1.5);
            else
                arrow(high, low, 1.5);
            const QString t = qs(a.label);
            labels.push_back({high,
                              t,
                              {aboveAt(X(a.x1), top, t, 0), aboveAt(X(a.x1) - px(0.6), top, t, -1),
                               aboveAt(X(a.x1) + px(0.6), top, t, 1)}});
        } else if (a.type == SheetScheme::Load::Moment) {
            p.setPen(QPen(load, px(0.35)));
            p.setBrush(Qt::NoBrush);
            const double r = px(2.6), cx = X(a.x1);
            const QRectF circle(cx - r, beamY - r, 2 * r, 2 * r);
            // Over the top from 200° to -20°; the head at the end it turns to.
            p.drawArc(circle, 200 * 16, -220 * 16);
            for (int k = 0; k < 8; ++k) {
                const double a0 = (200 - 220.0 * k / 8) * kPi / 180,
                             a1 = (200 - 220.0 * (k + 1) / 8) * kPi / 180;
                segment({cx + r * std::cos(a0), beamY - r * std::sin(a0)},
                        {cx + r * std::cos(a1), beamY - r * std::sin(a1)});
            }
            const bool clockwise = a.sense1 == Sense::Clockwise;
            const double end = (clockwise ? -20.0 : 200.0) * kPi / 180;
            const QPointF tip(cx + r * std::cos(end), beamY - r * std::sin(end));
            const QPointF back(tip.x() + (clockwise ? -px(0.4) : px(0.4)), tip.y() - px(1));
            arrow(back, tip);
            const QString t = qs(a.label);
            const double w = width(t);
            labels.push_back(
                {{cx, beamY - r},
                 t,
                 {LabelBox{cx + r + px(0.6), beamY - r - labelH, cx + r + px(0.6) + w, beamY - r},
                  LabelBox{cx - r - px(0.6) - w, beamY - r - labelH, cx - r - px(0.6), beamY - r},
                  LabelBox{cx + r + px(0.6), beamY + px(0.8), cx + r + px(0.6) + w,
                           beamY + px(0.8) + labelH}}});
        }
    }
    for (double h : sc.hinges) {
        p.setPen(QPen(steel, px(0.3)));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(X(h), beamY), px(0.9), px(0.9));
    }

    // Supports below the beam.
    const double ground = beamY + px(4.2);
    auto hatch = [&](double xa, double xb, double y) {
        p.setPen(QPen(steel, px(0.25)));
        p.drawLine(QPointF(xa, y), QPointF(xb, y));
        for (double x = xa; x < xb - px(0.2); x += px(0.9))
            p.drawLine(QPointF(x + px(0.9), y), QPointF(x, y + px(0.9)));
    };
    std::vector<LabelBox> taken;
    for (const auto &b : sc.supports) {
        const double x = X(b.x);
        p.setPen(QPen(steel, px(0.3)));
        p.setBrush(Qt::white);
        taken.push_back({x - px(2.7), beamY, x + px(2.7), ground + px(1)});
        if (b.type == SheetScheme::Support::Pin) {
            QPolygonF t;
            t << QPointF(x, beamY + px(0.4)) << QPointF(x - px(1.9), ground) << QPointF(x + px(1.9), ground);
            p.drawPolygon(t);
            hatch(x - px(2.6), x + px(2.6), ground);
        } else if (b.type == SheetScheme::Support::RotSpring) {
            // Drawn with the partial fixities below: the spiral alone, no bearing under it.
        } else if (b.type == SheetScheme::Support::Spring) {
            QPainterPath zig(QPointF(x, beamY + px(0.4)));
            for (int i = 1; i <= 6; ++i)
                zig.lineTo(x + (i % 2 ? px(1.2) : -px(1.2)), beamY + px(0.4) + px(3.6) * i / 7);
            zig.lineTo(x, ground);
            p.setBrush(Qt::NoBrush);
            p.drawPath(zig);
            hatch(x - px(2.6), x + px(2.6), ground);
        } else {
            // A clamp: a wall across the beam, hatched on the side away from it.
            const bool leftEnd = b.x <= 0, rightEnd = b.x >= L;
            taken.push_back({x - px(1.2), beamY - px(4), x + px(1.2), beamY + px(4)});
            p.setPen(QPen(steel, px(0.5)));
            p.drawLine(QPointF(x, beamY - px(4)), QPointF(x, beamY + px(4)));
            p.setPen(QPen(steel, px(0.25)));
            for (double y = beamY - px(4); y < beamY + px(4); y += px(1)) {
                if (!rightEnd)
                    p.drawLine(QPointF(x, y + px(1)), QPointF(x - (leftEnd ? px(1) : px(0.6)), y + px(1.8)));
                if (!leftEnd)
                    p.drawLine(QPointF(x, y), QPointF(x + px(1), y + px(0.9)));
            }
        }
    }

    // A rotational spring: a spiral about the beam's axis at the support.
    for (const auto &b : sc.supports) {
        if (!b.rotational && b.type != SheetScheme::Support::RotSpring)
            continue;
        const double x = X(b.x);
        taken.push_back({x - px(2.3), beamY - px(4), x + px(2.3), beamY});
        QPainterPath spiral;
        for (int i = 0; i <= 36; ++i) {
            const double a = i * 0.35, radius = px(0.6) + px(1.6) * i / 36;
            const QPointF point(x + radius * std::cos(a), beamY - px(2.2) - radius * std::sin(a));
            if (i == 0)
                spiral.moveTo(point);
            else
                spiral.lineTo(point);
        }
        // On a white disc: a load drawn there stays behind it.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(x, beamY - px(2.2)), px(2.4), px(2.4));
        p.setPen(QPen(steel, px(0.25)));
        p.setBrush(Qt::NoBrush);
        p.drawPath(spiral);
    }

    // Positions on a dimension line: the ends, supports and hinges.
    const double dimY = ground + px(4.2);
    p.setPen(QPen(kMuted, px(0.15)));
    p.drawLine(QPointF(X(0), dimY), QPointF(X(L), dimY));
    std::vector<double> marks{0, L};
    for (const auto &b : sc.supports)
        marks.push_back(b.x);
    for (double h : sc.hinges)
        marks.push_back(h);
    std::sort(marks.begin(), marks.end());
    marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
    p.setFont(font(6.4));
    double lastRight = -1e300;
    for (double m : marks) {
        p.setPen(QPen(kMuted, px(0.15)));
        p.drawLine(QPointF(X(m), dimY - px(0.9)), QPointF(X(m), dimY + px(0.9)));
        const QString t = numberText(m, german);
        const QRectF r(X(m) - px(12), dimY + px(0.9), px(24), px(3));
        const QRectF used = p.boundingRect(r, Qt::AlignHCenter | Qt::AlignTop, t);
        if (used.left() < lastRight + px(0.8))
            continue; // too close to the last one to be read
        p.setPen(kMuted);
        p.drawText(r, Qt::AlignHCenter | Qt::AlignTop, t);
        lastRight = used.right();
    }
    p.setPen(kMuted);
    p.drawText(QRectF(X(0) - px(16), dimY - px(1.5), px(14.5), px(3)), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("x [mm]"));

    // The labels: where each prefers, else the nearest free place in the drawing.
    const LabelBox room{X(0) - px(8), px(y0), X(L) + px(8), dimY - px(0.3)};
    p.setFont(labelFont);
    for (const Label &l : labels) {
        const auto placed =
            placeLabel({l.at.x(), l.at.y()}, width(l.text), labelH, room, drawn, taken, px(0.3), l.preferred);
        if (!placed)
            continue; // the loads table has it
        taken.push_back(placed->box);
        const QRectF r(placed->box.left, placed->box.top, placed->box.width(), placed->box.height());
        p.setPen(QPen(load, px(0.15)));
        if (placed->leader)
            p.drawLine(l.at, QPointF(std::clamp(l.at.x(), r.left(), r.right()),
                                     std::clamp(l.at.y(), r.top(), r.bottom())));
        p.fillRect(r, QColor(255, 255, 255, 235));
        p.setPen(load);
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, l.text);
    }
}

bool beamStyle(const SheetContent &s)
{
    return s.lines && s.lines->valueScale;
}

// Height of the diagrams' block below their heading besides the three plots' heights:
// a beam's drawing, titles and x labels, and the note.
double diagramsExtra(Page &page, const SheetContent &s)
{
    const double note =
        page.text(kLeft, kRight - kLeft, qs(s.diagramNote), page.f(7.6, false, true), kMuted, false) + 1;
    if (!beamStyle(s))
        return 3 * 0.5 + note;
    return (s.scheme ? schemeHeight(*s.scheme) + 1 : 0) + 3 * 1 + 1 + 1 + 6 + note;
}

struct Drawn {
    double end; // where the content above the diagrams ends, mm
    bool cut;   // a line was left out
};

// Draws (or, with fit.paint false, measures) the sheet.
Drawn draw(QPainter &p, const SheetContent &s, const Fit &fit)
{
    auto tr = [&](const char *en, const char *de) { return QString::fromUtf8(s.german ? de : en); };
    Page page(p, s, fit);

    // Title block.
    page.text(kLeft, 120, qs(s.title), font(15, true));
    page.text(kRight - 60, 60, tr("Date ", "Datum ") + qs(s.date), font(8.2), kMuted);
    page.y += 4.2;
    page.text(kRight - 60, 60, QStringLiteral("kurvex-calc ") + qs(s.version), font(8.2), kMuted);
    if (!s.id.empty()) {
        page.y += 4.2;
        page.text(kRight - 60, 60, QStringLiteral("id ") + qs(s.id), font(8.2), kMuted);
    }
    page.y = kTop + 8;
    page.y += page.text(kLeft, 120, qs(s.shapeName + " · " + s.caseName), font(9.5), kInk);
    page.y = std::max(page.y, kTop + 16.5) + 1;
    page.rule(0.5, kInk);
    page.y += 3;

    // Pictures beside the inputs; what is longer than the pictures runs below them.
    const double top = page.y;
    const double picturesEnd = top + (s.loadCase ? 36 + 34 * 90.0 / 160 : 34);
    if (fit.paint) {
        picture(p, s.shape, box(kLeft, top, 34, 34));
        if (s.loadCase)
            picture(p, 12 + s.loadCase, box(kLeft, top + 36, 34, 34), 90);
    }
    const double col = kLeft + 40;
    auto left = [&] { return page.y < picturesEnd + 1 ? col : kLeft; };
    page.y = top;
    page.text(col, 100, qs(s.inputsHeading), page.f(10, true), kBlue);
    page.y += page.gap(5.5);
    const std::size_t half = (s.inputs.size() + 1) / 2;
    for (std::size_t i = 0; i < half; ++i) {
        // Two inputs a row; a long value wraps in its cell and the row grows with it.
        double h = 0;
        for (std::size_t j : {i, i + half})
            if (j < s.inputs.size()) {
                const double cx = j < half ? col : col + 70;
                h = std::max({h, page.text(cx, 33, qs(s.inputs[j].label), page.f(8.2), kMuted, false),
                              page.text(cx + 34, 35, qs(s.inputs[j].text), page.f(8.2, true), kInk, false)});
            }
        if (!page.room(h))
            break;
        for (std::size_t j : {i, i + half})
            if (j < s.inputs.size()) {
                const double cx = j < half ? col : col + 70;
                page.text(cx, 33, qs(s.inputs[j].label), page.f(8.2), kMuted);
                page.text(cx + 34, 35, qs(s.inputs[j].text), page.f(8.2, true));
            }
        page.y += std::max(h + page.gap(0.9), page.gap(4.6));
    }
    page.y += page.gap(0.8);
    for (const std::string &n : s.notes) {
        const double x = left();
        const double h = page.text(x, kRight - x, qs(n), page.f(7.8, false, true), kMuted, false);
        if (!page.room(h))
            continue;
        page.y += page.text(x, kRight - x, qs(n), page.f(7.8, false, true), kMuted) + page.gap(0.7);
    }
    if (!s.catalogue.empty() && page.room(page.gap(9))) {
        page.y += page.gap(1);
        const double x = left(); // the block in one column
        page.y += page.text(x, kRight - x, qs(s.catalogueHeading), page.f(8.2, true), kBlue) + page.gap(0.6);
        for (const SheetLine &l : s.catalogue)
            page.row(x, kRight - x, 14, l);
    }
    page.y = std::max(page.y, picturesEnd);
    page.tables(s);
    // With lines, the beam is drawn above them on their x scale; without, here.
    if (s.scheme && !s.lines && page.room(schemeHeight(*s.scheme) + 2)) {
        page.y += 1;
        if (fit.paint)
            scheme(p, px(kPlotLeft), px(kPlotRight), page.y, *s.scheme, s.german);
        page.y += schemeHeight(*s.scheme) + 1;
    }

    if (!s.results.empty() && page.heading(s.resultsHeading))
        for (const SheetLine &l : s.results)
            page.row(kLeft, kRight - kLeft, 46, l, l.fault ? kRed : kInk);
    if ((!s.extras.empty() || !s.checks.empty()) && page.heading(s.extrasHeading)) {
        if (s.checks.empty()) {
            // Without a check the edges fill both columns.
            const auto mid = s.extras.begin() + static_cast<std::ptrdiff_t>((s.extras.size() + 1) / 2);
            page.columns({s.extras.begin(), mid}, {mid, s.extras.end()});
        } else {
            page.columns(s.extras, s.checks);
        }
    }
    if (!s.spanTable.rows.empty()) {
        page.y += page.gap(1.5);
        const double h = page.table(kLeft, kRight - kLeft, s.spanHeading, s.spanTable, false);
        if (page.room(h)) {
            page.table(kLeft, kRight - kLeft, s.spanHeading, s.spanTable, true);
            page.y += h;
        }
        if (!s.spanNote.empty()) {
            const double n =
                page.text(kLeft, kRight - kLeft, qs(s.spanNote), page.f(7.6, false, true), kMuted, false);
            if (page.room(n)) {
                page.text(kLeft, kRight - kLeft, qs(s.spanNote), page.f(7.6, false, true), kMuted);
                page.y += n + page.gap(0.5);
            }
        }
    }
    if (!s.verdictText.empty()) {
        const double h =
            page.text(kLeft + 2, kRight - kLeft - 4, qs(s.verdictText), page.f(10, true), kInk, false);
        if (page.room(page.gap(2) + h + 2)) {
            page.y += page.gap(2);
            const QColor c = s.verdict == "ok" ? kGreen : kRed;
            if (fit.paint) {
                p.setPen(QPen(c, px(0.4)));
                QColor bg = c;
                bg.setAlpha(28);
                p.setBrush(bg);
                p.drawRoundedRect(box(kLeft, page.y - 1, kRight - kLeft, h + 2), px(1), px(1));
            }
            page.text(kLeft + 2, kRight - kLeft - 4, qs(s.verdictText), page.f(10, true), c);
            page.y += h + 2;
        }
    }
    if (!s.error.empty()) {
        const QString t = tr("Error: ", "Fehler: ") + qs(s.error);
        const double h = page.text(kLeft, kRight - kLeft, t, page.f(9, true), kRed, false);
        if (page.room(page.gap(1) + h)) {
            page.y += page.gap(1);
            page.y += page.text(kLeft, kRight - kLeft, t, page.f(9, true), kRed) + page.gap(1);
        }
    }
    const double contentEnd = page.y;

    if (s.lines && fit.diagrams && page.heading(s.diagramsHeading)) {
        const SheetLines &lines = *s.lines;
        const double w = kRight - kLeft, h = fit.plot;
        const bool beam = lines.valueScale; // short names up the edge, the note says the rest
        const Curve moment{beam ? QStringLiteral("M [Nm]")
                                : tr("Bending moment M(x) [Nm]", "Biegemoment M(x) [Nm]"),
                           [](const BeamPoint &b) { return b.M; }, lines.sagBelow, kBlue, lines.moment};
        const Curve deflection{beam ? QStringLiteral("w [mm]")
                                    : tr("Deflection w(x) [mm], drawn downwards",
                                         "Durchbiegung w(x) [mm], nach unten gezeichnet"),
                               [](const BeamPoint &b) { return b.w; }, true, QColor(0xc2, 0x5b, 0x12),
                               lines.deflection};
        const Curve shear{beam ? QStringLiteral("V [N]") : tr("Shear force V(x) [N]", "Querkraft V(x) [N]"),
                          [](const BeamPoint &b) { return b.V; }, false, QColor(0x55, 0x55, 0x55),
                          lines.shear};
        if (lines.valueScale) {
            // A beam on supports: the beam above its lines, all on one x scale, ticks at the
            // ends, supports and hinges; V, M and w in the order of the Python plot.
            if (s.scheme) {
                if (fit.paint)
                    scheme(p, px(kPlotLeft), px(kPlotRight), page.y, *s.scheme, s.german);
                page.y += schemeHeight(*s.scheme) + 1;
            }
            Axis axis{{0, lines.L}, false};
            if (s.scheme) {
                for (const auto &b : s.scheme->supports)
                    axis.ticks.push_back(b.x);
                axis.ticks.insert(axis.ticks.end(), s.scheme->hinges.begin(), s.scheme->hinges.end());
            }
            std::sort(axis.ticks.begin(), axis.ticks.end());
            axis.ticks.erase(std::unique(axis.ticks.begin(), axis.ticks.end()), axis.ticks.end());
            for (const Curve *c : {&shear, &moment, &deflection}) {
                axis.labels = c == &deflection;
                const double area = h + 1 + (axis.labels ? 6 : 1);
                if (fit.paint)
                    diagram(p, box(kLeft, page.y, w, area), lines, *c, axis, s.german);
                page.y += area;
            }
        } else {
            const Axis axis{{0, lines.L / 4, lines.L / 2, 3 * lines.L / 4, lines.L}, true};
            if (fit.paint) {
                diagram(p, box(kLeft, page.y, w, h), lines, moment, axis, s.german);
                diagram(p, box(kLeft, page.y + h + 0.5, w, h), lines, deflection, axis, s.german);
                diagram(p, box(kLeft, page.y + 2 * (h + 0.5), w, h), lines, shear, axis, s.german);
            }
            page.y += 3 * (h + 0.5);
        }
        page.text(kLeft, kRight - kLeft, qs(s.diagramNote), page.f(7.6, false, true), kMuted);
    }
    if (s.lines && !fit.diagrams) {
        // Too much above for the lines: the beam at least, and where the lines are.
        const QString why = tr("The lines V, M and w do not fit on this page: kurvex-calc --diagram FILE.csv "
                               "writes them.",
                               "Die Linien V, M und w passen nicht auf diese Seite: kurvex-calc --diagram "
                               "DATEI.csv schreibt sie.");
        const double h = page.text(kLeft, kRight - kLeft, why, page.f(7.8, false, true), kMuted, false);
        if (s.scheme && page.room(page.headingHeight(s.diagramsHeading) + schemeHeight(*s.scheme) + h + 2) &&
            page.heading(s.diagramsHeading)) {
            if (fit.paint)
                scheme(p, px(kPlotLeft), px(kPlotRight), page.y, *s.scheme, s.german);
            page.y += schemeHeight(*s.scheme) + 1;
        }
        if (page.room(h))
            page.text(kLeft, kRight - kLeft, why, page.f(7.8, false, true), kMuted);
    }
    if (page.cut && fit.paint) {
        // Only a precision far beyond any drawing's need gets here.
        page.y = kEnd - page.gap(4.5);
        page.text(kLeft, kRight - kLeft,
                  tr("… more than one page at this precision: lines left out; the program's output has "
                     "every value.",
                     "… mehr als eine Seite bei dieser Genauigkeit: Zeilen ausgelassen; die Ausgabe des "
                     "Programms enthält jeden Wert."),
                  page.f(7.8, true, true), kRed);
    }
    page.footnote();
    return {contentEnd, page.cut};
}

// The largest text and diagrams that fit: first the diagrams shrink, then the text; with
// the smallest text and no room for diagrams, they are left out.
Fit fitting(QPainter &p, const SheetContent &s)
{
    Fit fit;
    const bool beam = beamStyle(s);
    // A beam's plots may go lower still before the text gets smaller than the smallest.
    const std::vector<double> floors =
        beam ? std::vector<double>{kBeamPlotMin, (kBeamPlotMin + kBeamPlotFloor) / 2, kBeamPlotFloor}
             : std::vector<double>{kPlotMin};
    for (double floor : floors)
        for (double k : {1.0, 0.94, 0.88, 0.82, 0.76, 0.7}) {
            fit.k = k;
            const Drawn d = draw(p, s, fit);
            if (d.cut)
                continue;
            if (!s.lines)
                return fit;
            Page page(p, s, fit);
            const double spare =
                kEnd - d.end - page.headingHeight(s.diagramsHeading) - diagramsExtra(page, s);
            fit.plot = std::min(beam ? kBeamPlotMax : kPlotMax, spare / 3);
            if (fit.plot >= floor)
                return fit;
        }
    fit.diagrams = false;
    return fit;
}

} // namespace

std::string renderSheet(const SheetContent &sheet)
{
    ensureApplication();
    initSheetPictures();
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(kDpi);
        writer.setTitle(QString::fromStdString(sheet.title));
        writer.setCreator(QStringLiteral("kurvex-calc"));
        QPainter painter;
        if (!painter.begin(&writer))
            throw SheetError("the PDF writer did not start");
        painter.setRenderHint(QPainter::Antialiasing);
        Fit fit = fitting(painter, sheet);
        fit.paint = true;
        draw(painter, sheet, fit);
        if (sheet.design) {
            writer.newPage();
            drawDesignPage(painter, sheet);
        }
        painter.end();
    }
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace kurvex

extern "C" bool kurvex_render_sheet(const kurvex::SheetContent *sheet, std::string *pdf, std::string *error)
{
    try {
        *pdf = kurvex::renderSheet(*sheet);
        return true;
    } catch (const std::exception &e) {
        *error = e.what();
        return false;
    }
}

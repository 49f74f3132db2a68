// SPDX-License-Identifier: MIT
#include "sheet/Sheet.h"

#include "calc/BeamLines.h"
#include "sheet/DesignPage.h"
#include "sheet/Drawing.h"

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

static void initSheetPictures()
{
    Q_INIT_RESOURCE(sheet_pictures); // a static library drops it otherwise
}

namespace kurvex {

namespace {

using namespace sheet;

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

// One line along the beam: axes with units, the curve, its extreme marked.
struct Curve {
    QString title;
    std::function<double(const BeamPoint &)> value;
    bool downwards; // deflection: drawn below the axis as the beam bends
    QColor colour;
    const SheetMark &mark;
};

void diagram(QPainter &p, const QRectF &area, const SheetLines &lines, const Curve &c, bool german)
{
    const double axisW = px(20);
    const QRectF plot(area.left() + axisW, area.top() + px(5), area.width() - axisW - px(4),
                      area.height() - px(11));
    const std::vector<BeamPoint> &line = lines.points;
    const double L = lines.L;
    double lo = 0, hi = 0;
    for (const BeamPoint &pt : line) {
        const double v = c.downwards ? -c.value(pt) : c.value(pt);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    if (hi - lo <= 0 || !std::isfinite(hi - lo))
        hi = 1, lo = -1;
    const double pad = 0.12 * (hi - lo);
    lo -= lo < 0 ? pad : 0;
    hi += hi > 0 ? pad : 0;
    auto X = [&](double x) { return plot.left() + plot.width() * (L > 0 ? x / L : 0); };
    auto Y = [&](double v) { return plot.bottom() - plot.height() * (v - lo) / (hi - lo); };

    p.setFont(font(8.5, true));
    p.setPen(kInk);
    p.drawText(QPointF(area.left(), area.top() + px(3)), c.title);
    // Frame, zero line and ticks along x.
    p.setPen(QPen(kRule, px(0.15)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(plot);
    p.setFont(font(6.8));
    for (int i = 0; i <= 4; ++i) {
        const double x = L * i / 4;
        p.setPen(QPen(kRule, px(0.1), Qt::DotLine));
        p.drawLine(QPointF(X(x), plot.top()), QPointF(X(x), plot.bottom()));
        p.setPen(kMuted);
        p.drawText(QRectF(X(x) - px(10), plot.bottom() + px(0.8), px(20), px(3.5)), Qt::AlignHCenter,
                   numberText(x, german));
    }
    p.drawText(QRectF(plot.right() - px(30), plot.bottom() + px(3.6), px(30), px(3.5)), Qt::AlignRight,
               QStringLiteral("x [mm]"));
    const double zero = Y(0);
    p.setPen(QPen(kInk, px(0.25)));
    p.drawLine(QPointF(plot.left(), zero), QPointF(plot.right(), zero));
    p.setPen(kMuted);
    p.drawText(QRectF(area.left(), zero - px(1.8), axisW - px(1.5), px(3.5)),
               Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));

    // The curve, filled to the axis.
    QPainterPath path(QPointF(X(line.front().x), zero));
    for (const BeamPoint &pt : line)
        path.lineTo(X(pt.x), Y(c.downwards ? -c.value(pt) : c.value(pt)));
    path.lineTo(X(line.back().x), zero);
    QColor fill = c.colour;
    fill.setAlpha(40);
    p.setBrush(fill);
    p.setPen(QPen(c.colour, px(0.45)));
    p.drawPath(path);

    // The extreme, marked and labelled beside it, on its own side of the zero line.
    const QPointF m(X(c.mark.x), Y(c.downwards ? -c.mark.value : c.mark.value));
    p.setBrush(c.colour);
    p.drawEllipse(m, px(0.7), px(0.7));
    p.setFont(font(7.6, true));
    const bool right = c.mark.x < L * 0.6;
    const double h = px(4), clear = px(0.8);
    double top = m.y() - h / 2;
    if (m.y() <= zero) // above the zero line: stay between the frame and the line
        top = std::min(top, zero - clear - h);
    else
        top = std::max(top, zero + clear);
    top = std::clamp(top, plot.top() + px(0.3), std::max(plot.top() + px(0.3), plot.bottom() - px(0.3) - h));
    const QRectF room(right ? m.x() + px(2) : m.x() - px(92), top, px(90), h);
    const QString mark = qs(c.mark.text);
    QRectF label = p.boundingRect(room, (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, mark);
    label.adjust(-px(0.8), -px(0.2), px(0.8), px(0.2));
    p.setPen(QPen(c.colour, px(0.2)));
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(label, px(0.6), px(0.6));
    p.drawText(room, (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, mark);
}

// A beam given by supports, hinges and loads, drawn to scale along x: distributed loads
// as bands above the beam (one row each), point loads as arrows, moments as arcs,
// supports below, and the positions of supports and hinges on a dimension line.
double schemeHeight(const SheetScheme &sc)
{
    std::size_t bands = 0;
    for (const auto &a : sc.loads)
        bands += a.type == SheetScheme::Load::Udl || a.type == SheetScheme::Load::Linear;
    return 6 + std::max(8.0, 4.6 * static_cast<double>(bands) + 2) + 15;
}

void scheme(QPainter &p, double x0, double y0, double width, const SheetScheme &sc, bool german)
{
    const double L = sc.L > 0 ? sc.L : 1;
    auto X = [&](double x) { return px(x0 + 10 + (width - 20) * x / L); };
    std::size_t bands = 0;
    for (const auto &a : sc.loads)
        bands += a.type == SheetScheme::Load::Udl || a.type == SheetScheme::Load::Linear;
    const double above = std::max(8.0, 4.6 * static_cast<double>(bands) + 2);
    const double beamY = px(y0 + 6 + above);
    const QColor load(0xb3, 0x1b, 0x1b), steel(0x30, 0x30, 0x30);

    auto arrow = [&](QPointF from, QPointF to) {
        p.drawLine(from, to);
        const double dx = to.x() - from.x(), dy = to.y() - from.y(), n = std::hypot(dx, dy);
        if (n <= 0)
            return;
        const double ux = dx / n, uy = dy / n, a = px(1.1), b = px(0.55);
        QPainterPath head(to);
        head.lineTo(to.x() - a * ux + b * uy, to.y() - a * uy - b * ux);
        head.lineTo(to.x() - a * ux - b * uy, to.y() - a * uy + b * ux);
        head.closeSubpath();
        p.fillPath(head, p.pen().color());
    };
    auto label = [&](QPointF at, const std::string &t, Qt::Alignment align) {
        p.setFont(font(6.6));
        const QRectF r(at.x() - px(30), at.y() - px(1.7), px(60), px(3.4));
        const QRectF used = p.boundingRect(r, align | Qt::AlignVCenter, qs(t));
        p.fillRect(used.adjusted(-px(0.4), 0, px(0.4), 0), QColor(255, 255, 255, 220));
        p.drawText(r, align | Qt::AlignVCenter, qs(t));
    };

    // Distributed loads, each in its own row, the first next to the beam.
    double qMax = 0;
    for (const auto &a : sc.loads)
        if (a.type == SheetScheme::Load::Udl || a.type == SheetScheme::Load::Linear)
            qMax =
                std::max({qMax, std::fabs(a.v1), std::fabs(a.type == SheetScheme::Load::Udl ? a.v1 : a.v2)});
    int row = 0;
    for (const auto &a : sc.loads) {
        if (a.type != SheetScheme::Load::Udl && a.type != SheetScheme::Load::Linear)
            continue;
        const double base = beamY - px(0.6 + 4.6 * row++);
        const double q2 = a.type == SheetScheme::Load::Udl ? a.v1 : a.v2;
        auto height = [&](double q) { return px(3.6) * (qMax > 0 ? std::fabs(q) / qMax : 0); };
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
        const int n = std::max(2, static_cast<int>((X(a.x2) - X(a.x1)) / px(4)));
        for (int i = 0; i <= n; ++i) {
            const double x = a.x1 + (a.x2 - a.x1) * i / n;
            const double q = a.v1 + (q2 - a.v1) * i / n;
            if (height(q) > px(0.9))
                arrow(QPointF(X(x), base - height(q)), QPointF(X(x), base));
        }
        p.setPen(load);
        label(QPointF((X(a.x1) + X(a.x2)) / 2, base - px(2)), a.label, Qt::AlignHCenter);
    }

    // The beam, its hinges, point loads and moments.
    p.setPen(QPen(steel, px(0.8), Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(X(0), beamY), QPointF(X(L), beamY));
    int n = 0;
    for (const auto &a : sc.loads) {
        if (a.type == SheetScheme::Load::Point) {
            p.setPen(QPen(load, px(0.35)));
            const double top = beamY - px(above + 1);
            if (a.v1 >= 0)
                arrow(QPointF(X(a.x1), top), QPointF(X(a.x1), beamY - px(0.5)));
            else
                arrow(QPointF(X(a.x1), beamY - px(0.5)), QPointF(X(a.x1), top));
            label(QPointF(X(a.x1), top - px(n++ % 2 ? 4.6 : 1.8)), a.label, Qt::AlignHCenter);
        } else if (a.type == SheetScheme::Load::Moment) {
            p.setPen(QPen(load, px(0.35)));
            p.setBrush(Qt::NoBrush);
            const double r = px(2.6);
            const QRectF circle(X(a.x1) - r, beamY - r, 2 * r, 2 * r);
            // Clockwise positive: the arc runs over the top from left to right.
            p.drawArc(circle, 200 * 16, -220 * 16);
            const double end = (a.v1 >= 0 ? -20.0 : 200.0) * 3.14159265358979 / 180;
            const QPointF tip(X(a.x1) + r * std::cos(end), beamY - r * std::sin(end));
            const QPointF back(tip.x() + (a.v1 >= 0 ? -px(0.4) : px(0.4)), tip.y() - px(1));
            arrow(back, tip);
            // Below the beam: the bands above it leave no room.
            label(QPointF(X(a.x1), beamY + r + px(1.9)), a.label, Qt::AlignHCenter);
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
    for (const auto &b : sc.supports) {
        const double x = X(b.x);
        p.setPen(QPen(steel, px(0.3)));
        p.setBrush(Qt::white);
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
        QPainterPath spiral;
        for (int i = 0; i <= 36; ++i) {
            const double a = i * 0.35, radius = px(0.6) + px(1.6) * i / 36;
            const QPointF point(x + radius * std::cos(a), beamY - px(2.2) - radius * std::sin(a));
            if (i == 0)
                spiral.moveTo(point);
            else
                spiral.lineTo(point);
        }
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
    double lastRight = -1e9;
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
    p.drawText(QRectF(X(L) + px(1.5), dimY - px(3.6), px(12), px(3)), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("x [mm]"));
}

// Height of the diagrams' block below their heading: three diagrams and the note.
double diagramsHeight(Page &page, const SheetContent &s, double plot)
{
    return 3 * (plot + 0.5) +
           page.text(kLeft, kRight - kLeft, qs(s.diagramNote), page.f(7.6, false, true), kMuted, false) + 1;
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
    if (s.scheme && page.room(schemeHeight(*s.scheme) + 2)) {
        page.y += 1;
        if (fit.paint)
            scheme(p, kLeft, page.y, kRight - kLeft, *s.scheme, s.german);
        page.y += schemeHeight(*s.scheme) + 1;
    }

    if (page.heading(s.resultsHeading))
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
        if (fit.paint) {
            diagram(p, box(kLeft, page.y, w, h), lines,
                    {tr("Bending moment M(x) [Nm]", "Biegemoment M(x) [Nm]"),
                     [](const BeamPoint &b) { return b.M; }, false, kBlue, lines.moment},
                    s.german);
            diagram(
                p, box(kLeft, page.y + h + 0.5, w, h), lines,
                {tr("Deflection w(x) [mm], drawn downwards", "Durchbiegung w(x) [mm], nach unten gezeichnet"),
                 [](const BeamPoint &b) { return b.w; }, true, QColor(0xc2, 0x5b, 0x12), lines.deflection},
                s.german);
            diagram(p, box(kLeft, page.y + 2 * (h + 0.5), w, h), lines,
                    {tr("Shear force V(x) [N]", "Querkraft V(x) [N]"), [](const BeamPoint &b) { return b.V; },
                     false, QColor(0x55, 0x55, 0x55), lines.shear},
                    s.german);
        }
        page.y += 3 * (h + 0.5);
        page.text(kLeft, kRight - kLeft, qs(s.diagramNote), page.f(7.6, false, true), kMuted);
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
    for (double k : {1.0, 0.94, 0.88, 0.82, 0.76, 0.7}) {
        fit.k = k;
        const Drawn d = draw(p, s, fit);
        if (d.cut)
            continue;
        if (!s.lines)
            return fit;
        Page page(p, s, fit);
        const double spare =
            kEnd - d.end - page.headingHeight(s.diagramsHeading) - diagramsHeight(page, s, 0);
        fit.plot = std::min(kPlotMax, spare / 3 - 0.5);
        if (fit.plot >= kPlotMin)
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

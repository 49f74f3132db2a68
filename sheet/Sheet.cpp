// SPDX-License-Identifier: MIT
#include "sheet/Sheet.h"

#include "calc/BeamLines.h"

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

constexpr int kDpi = 600;
// The page is A4, 210 x 297 mm; positions are in mm from its top-left corner.
constexpr double kLeft = 16, kRight = 194, kTop = 14, kBottom = 279;
const QColor kInk(0x20, 0x20, 0x20), kRule(0x9a, 0xa4, 0xae), kMuted(0x5c, 0x66, 0x70);
const QColor kGreen(0x1b, 0x7a, 0x2e), kRed(0xb3, 0x1b, 0x1b), kBlue(0x1f, 0x5f, 0xa8);

double px(double mm)
{
    return mm * kDpi / 25.4;
}
QRectF box(double x, double y, double w, double h)
{
    return {px(x), px(y), px(w), px(h)};
}
QString qs(const std::string &s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QFont font(double pt, bool bold = false, bool italic = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(pt);
    f.setBold(bold);
    f.setItalic(italic);
    // No ligatures: "fi" stays two letters when the text is copied out of the PDF.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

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

class Page {
public:
    Page(QPdfWriter &writer, QPainter &painter, const SheetContent &s) : writer_(writer), p_(painter), s_(s)
    {
    }

    double y = kTop;

    // Text in a column, wrapped; returns its height in mm.
    double text(double x, double w, const QString &t, const QFont &f, const QColor &c = kInk,
                bool draw = true)
    {
        p_.setFont(f);
        p_.setPen(c);
        const QRectF r = box(x, y, w, 1000);
        const QRectF used = p_.boundingRect(r, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, t);
        if (draw)
            p_.drawText(r, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, t);
        return used.height() * 25.4 / kDpi;
    }

    void rule(double thickness = 0.25, const QColor &c = kRule)
    {
        p_.setPen(QPen(c, px(thickness)));
        p_.drawLine(QPointF(px(kLeft), px(y)), QPointF(px(kRight), px(y)));
    }

    void heading(const std::string &t)
    {
        need(12);
        y += 3;
        y += text(kLeft, kRight - kLeft, qs(t), font(10, true), kBlue) + 0.8;
        rule(0.2, kBlue);
        y += 1.6;
    }

    // Label in the left column, text wrapped in the right one.
    void row(const std::string &label, const std::string &t, const QColor &c = kInk, double labelW = 46)
    {
        const double h = std::max(text(kLeft, labelW - 2, qs(label), font(8.2), kMuted, false),
                                  text(kLeft + labelW, kRight - kLeft - labelW, qs(t), font(8.2), c, false));
        need(h + 0.9);
        text(kLeft, labelW - 2, qs(label), font(8.2), kMuted);
        text(kLeft + labelW, kRight - kLeft - labelW, qs(t), font(8.2), c);
        y += h + 0.9;
    }

    void need(double h)
    {
        if (y + h <= kBottom)
            return;
        footnote();
        writer_.newPage();
        y = kTop;
    }

    void footnote()
    {
        const double old = y;
        y = kBottom + 3;
        rule(0.2);
        y += 1.2;
        text(kLeft, 120, QStringLiteral("* ") + qs(s_.warning), font(7.5, false, true), kMuted);
        p_.drawText(box(kLeft + 120, y, kRight - kLeft - 120, 4), Qt::AlignRight | Qt::AlignTop,
                    QStringLiteral("kurvex-calc %1 · %2").arg(qs(s_.version), qs(s_.date)));
        y = old;
    }

    QPainter &painter() { return p_; }

private:
    QPdfWriter &writer_;
    QPainter &p_;
    const SheetContent &s_;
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

// One line along the beam: axes with units, the curve, its largest value marked.
struct Curve {
    QString title;
    std::function<double(const BeamPoint &)> value;
    bool downwards; // deflection: drawn below the axis as the beam bends
    QColor colour;
    double markAt; // x of the labelled extreme
    QString mark;
};

void diagram(QPainter &p, const QRectF &area, const std::vector<BeamPoint> &line, const BeamLoad &load,
             const Curve &c)
{
    const double axisW = px(20);
    const QRectF plot(area.left() + axisW, area.top() + px(5), area.width() - axisW - px(4),
                      area.height() - px(11));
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
    auto X = [&](double x) { return plot.left() + plot.width() * (load.L > 0 ? x / load.L : 0); };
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
        const double x = load.L * i / 4;
        p.setPen(QPen(kRule, px(0.1), Qt::DotLine));
        p.drawLine(QPointF(X(x), plot.top()), QPointF(X(x), plot.bottom()));
        p.setPen(kMuted);
        const QString t = QString::number(x, 'g', 6);
        p.drawText(QRectF(X(x) - px(10), plot.bottom() + px(0.8), px(20), px(3.5)), Qt::AlignHCenter, t);
    }
    p.drawText(QRectF(plot.right() - px(30), plot.bottom() + px(3.6), px(30), px(3.5)), Qt::AlignRight,
               QStringLiteral("x [mm]"));
    p.setPen(QPen(kInk, px(0.25)));
    p.drawLine(QPointF(plot.left(), Y(0)), QPointF(plot.right(), Y(0)));
    p.setPen(kMuted);
    p.drawText(QRectF(area.left(), Y(0) - px(1.8), axisW - px(1.5), px(3.5)),
               Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));

    // The curve, filled to the axis.
    QPainterPath path(QPointF(X(line.front().x), Y(0)));
    for (const BeamPoint &pt : line)
        path.lineTo(X(pt.x), Y(c.downwards ? -c.value(pt) : c.value(pt)));
    path.lineTo(X(line.back().x), Y(0));
    QColor fill = c.colour;
    fill.setAlpha(40);
    p.setBrush(fill);
    p.setPen(QPen(c.colour, px(0.45)));
    p.drawPath(path);

    // The extreme, marked and labelled.
    const BeamPoint at = beamAt(load, c.markAt);
    const QPointF m(X(c.markAt), Y(c.downwards ? -c.value(at) : c.value(at)));
    p.setBrush(c.colour);
    p.drawEllipse(m, px(0.7), px(0.7));
    p.setFont(font(7.6, true));
    const bool right = c.markAt < load.L * 0.6;
    const QRectF room(right ? m.x() + px(2) : m.x() - px(62),
                      m.y() < plot.center().y() ? m.y() + px(1) : m.y() - px(5), px(60), px(4));
    QRectF label = p.boundingRect(room, (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, c.mark);
    label.adjust(-px(0.8), -px(0.2), px(0.8), px(0.2));
    p.setPen(QPen(c.colour, px(0.2)));
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(label, px(0.6), px(0.6));
    p.drawText(room, (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, c.mark);
}

void draw(QPdfWriter &writer, QPainter &p, const SheetContent &s)
{
    auto tr = [&](const char *en, const char *de) { return QString::fromUtf8(s.german ? de : en); };
    Page page(writer, p, s);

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

    // Pictures beside the inputs.
    const double top = page.y;
    picture(p, s.shape, box(kLeft, top, 34, 34));
    if (s.loadCase)
        picture(p, 12 + s.loadCase, box(kLeft, top + 36, 34, 34), 90);
    const double col = kLeft + 40;
    page.y = top;
    page.text(col, 100, qs(s.inputsHeading), font(10, true), kBlue);
    page.y += 5.5;
    const std::size_t half = (s.inputs.size() + 1) / 2;
    const double startY = page.y;
    for (std::size_t i = 0; i < s.inputs.size(); ++i) {
        const double cx = i < half ? col : col + 70;
        page.y = startY + 4.6 * static_cast<double>(i < half ? i : i - half);
        page.text(cx, 34, qs(s.inputs[i].label), font(8.2), kMuted);
        page.text(cx + 34, 36, qs(s.inputs[i].text), font(8.2, true));
    }
    page.y = startY + 4.6 * static_cast<double>(half) + 1.5;
    for (const std::string &n : s.notes)
        page.y += page.text(col, kRight - col, qs(n), font(7.8, false, true), kMuted) + 0.8;
    if (!s.catalogue.empty()) {
        page.y += 1;
        page.y += page.text(col, kRight - col, qs(s.catalogueHeading), font(8.2, true), kBlue) + 0.6;
        for (const SheetLine &l : s.catalogue) {
            page.text(col, 12, qs(l.label), font(8.2), kMuted);
            page.y += page.text(col + 12, kRight - col - 12, qs(l.text), font(8.2)) + 0.5;
        }
    }
    page.y = std::max(page.y, top + (s.loadCase ? 36 + 34 * 90.0 / 160 : 34));

    page.heading(s.resultsHeading);
    for (const SheetLine &l : s.results)
        page.row(l.label, l.text, l.fault ? kRed : kInk);
    if (!s.extras.empty()) {
        page.heading(s.extrasHeading);
        // Two columns of short lines; a long one (a formula) takes the whole width.
        const double colW = (kRight - kLeft) / 2;
        for (std::size_t i = 0; i < s.extras.size(); ++i) {
            const SheetLine &l = s.extras[i];
            if (l.text.size() > 30) {
                page.row(l.label, l.text);
                continue;
            }
            const bool second = i + 1 < s.extras.size() && s.extras[i + 1].text.size() <= 30;
            const SheetLine *m = second ? &s.extras[i + 1] : nullptr;
            double h = std::max(page.text(kLeft, 34, qs(l.label), font(8.2), kMuted, false),
                                page.text(kLeft + 36, colW - 38, qs(l.text), font(8.2), kInk, false));
            if (m)
                h = std::max({h, page.text(kLeft + colW, 34, qs(m->label), font(8.2), kMuted, false),
                              page.text(kLeft + colW + 36, colW - 36, qs(m->text), font(8.2), kInk, false)});
            page.need(h + 1.2);
            page.text(kLeft, 34, qs(l.label), font(8.2), kMuted);
            page.text(kLeft + 36, colW - 38, qs(l.text), font(8.2));
            if (m) {
                page.text(kLeft + colW, 34, qs(m->label), font(8.2), kMuted);
                page.text(kLeft + colW + 36, colW - 36, qs(m->text), font(8.2));
                ++i;
            }
            page.y += h + 1.2;
        }
    }
    if (!s.verdictText.empty()) {
        page.need(9);
        page.y += 2;
        const QColor c = s.verdict == "ok" ? kGreen : kRed;
        const double h =
            page.text(kLeft + 2, kRight - kLeft - 4, qs(s.verdictText), font(10, true), c, false);
        p.setPen(QPen(c, px(0.4)));
        QColor bg = c;
        bg.setAlpha(28);
        p.setBrush(bg);
        p.drawRoundedRect(box(kLeft, page.y - 1, kRight - kLeft, h + 2), px(1), px(1));
        page.text(kLeft + 2, kRight - kLeft - 4, qs(s.verdictText), font(10, true), c);
        page.y += h + 2;
    }
    if (!s.error.empty()) {
        page.need(8);
        page.y += 1;
        page.y +=
            page.text(kLeft, kRight - kLeft, tr("Error: ", "Fehler: ") + qs(s.error), font(9, true), kRed) +
            1;
    }

    if (s.beam) {
        const BeamLoad &load = *s.beam;
        const auto line = beamLines(load, 201);
        const double mAt = maxMomentAt(load), wAt = maxDeflectionAt(load);
        page.need(84);
        page.heading(s.diagramsHeading);
        const double w = kRight - kLeft;
        diagram(p, box(kLeft, page.y, w, 27), line, load,
                {tr("Bending moment M(x) [Nm]", "Biegemoment M(x) [Nm]"),
                 [](const BeamPoint &b) { return b.M; }, false, kBlue, mAt, qs(s.momentMark)});
        page.y += 27.5;
        diagram(p, box(kLeft, page.y, w, 27), line, load,
                {tr("Deflection w(x) [mm], drawn downwards", "Durchbiegung w(x) [mm], nach unten gezeichnet"),
                 [](const BeamPoint &b) { return b.w; }, true, QColor(0xc2, 0x5b, 0x12), wAt,
                 qs(s.deflectionMark)});
        page.y += 27.5;
        const double vAt = load.loadCase == 4 ? load.L : 0;
        diagram(p, box(kLeft, page.y, w, 18), line, load,
                {tr("Shear force V(x) [N]", "Querkraft V(x) [N]"), [](const BeamPoint &b) { return b.V; },
                 false, QColor(0x55, 0x55, 0x55), vAt, qs(s.shearMark)});
        page.y += 19;
    }
    page.footnote();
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
        draw(writer, painter, sheet);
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

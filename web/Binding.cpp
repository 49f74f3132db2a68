// SPDX-License-Identifier: MIT
// The page's way into the engine (embind): a beam's JSON object solved and written by the
// very code of `kurvex-calc --beams - --format json`, its lines at points, and the names
// the page offers (sections, shapes and their dimensions, materials). No calculation here.
#include "beam/Beam.h"
#include "calc/Shapes.h"
#include "engine/Beams.h"
#include "engine/Design.h"
#include "engine/Output.h"
#include "sections/Materials.h"
#include "sections/Sections.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace {

using emscripten::val;
using namespace kurvex;

// The last beam solved, for its lines and the values under the pointer.
std::optional<beam::Solution> last;
int lastPrecision = 4;

// One JSON object (no line end), as kurvex-calc --beams answers a line of it, without the
// batch's "line N: " in front of an error.
std::string solve(const std::string &text)
{
    engine::BeamInput in;
    engine::BeamResult result;
    last.reset();
    try {
        engine::beamFromJson(text, in);
        engine::solveBeam(in, result);
    } catch (const std::exception &e) {
        result.clear();
        result.error = e.what();
    }
    if (result.error.empty() && result.solution) {
        last = std::move(result.solution);
        lastPrecision = in.row.precision;
    }
    engine::Output out(nullptr);
    engine::writeBeam(engine::Format::Json, in, result, out);
    std::string line(out.pending());
    while (!line.empty() && line.back() == '\n')
        line.pop_back();
    return line;
}

val numbers(const std::vector<double> &v)
{
    return val::global("Float64Array").new_(val(emscripten::typed_memory_view(v.size(), v.data())));
}

// x, V, M, theta, w of the last beam, five numbers a point: `points` evenly spaced plus both
// sides of every jump and every extremum, in order of x (what --diagram writes).
val diagram(int points)
{
    std::vector<double> v;
    if (last)
        for (const auto &[x, at] : last->diagram(points))
            v.insert(v.end(), {x, at.V, at.M, at.theta, at.w});
    return numbers(v);
}

// The last beam's lines as `kurvex-calc --diagram` writes them; empty without one.
std::string diagramCsv()
{
    return last ? engine::beamDiagramCsv(*last, lastPrecision) : std::string();
}

// V, M, theta, w just left and just right of x on the last beam; empty without one.
val valuesAt(double x)
{
    std::vector<double> v;
    if (last) {
        const beam::Values l = last->left(x), r = last->right(x);
        v = {l.V, l.M, l.theta, l.w, r.V, r.M, r.theta, r.w};
    }
    return numbers(v);
}

val strings(const std::vector<std::string> &items)
{
    val a = val::array();
    for (const std::string &s : items)
        a.call<void>("push", s);
    return a;
}

// What the page's choices list: every standard section (name, family, the shape it is),
// the twelve shapes with the dimensions each uses, the materials with their values, and
// the unit of each of the record's single values.
val catalogue()
{
    // The sections as one text, a line each (name, family, shape separated by tabs): a
    // thousand objects made through the binding would cost the page's start a tenth of a second.
    std::string profiles;
    for (const StandardSection &s : listSections())
        profiles += s.name + '\t' + s.family + '\t' + shapeByNumber(s.shape())->key + '\n';
    val shapes = val::array();
    for (const ShapeRow &row : kShapes) {
        std::vector<std::string> dims;
        for (std::size_t i = 0; i < kDimensionCount; ++i)
            if (row.uses[i])
                dims.emplace_back(kDimensions[i].letter);
        val s = val::object();
        s.set("key", std::string(row.key));
        s.set("number", row.number);
        s.set("dimensions", strings(dims));
        shapes.call<void>("push", s);
    }
    val mats = val::array();
    for (const Material &m : materials()) {
        val o = val::object();
        o.set("key", m.key);
        o.set("name", m.name);
        o.set("nameDe", m.nameDe);
        o.set("rho", m.rho);
        o.set("E", m.E);
        o.set("fy", m.fy);
        mats.call<void>("push", o);
    }
    val units = val::object();
    for (const engine::BeamValue &v : engine::kBeamValues)
        units.set(std::string(v.key), std::string(v.unit));
    for (const auto &[key, unit] : engine::designUnits())
        units.set(key, unit);
    val c = val::object();
    c.set("units", units);
    c.set("profiles", profiles);
    c.set("shapes", shapes);
    c.set("materials", mats);
    return c;
}

} // namespace

EMSCRIPTEN_BINDINGS(kurvex)
{
    emscripten::function("solve", &solve);
    emscripten::function("diagram", &diagram);
    emscripten::function("diagramCsv", &diagramCsv);
    emscripten::function("valuesAt", &valuesAt);
    emscripten::function("catalogue", &catalogue);
}

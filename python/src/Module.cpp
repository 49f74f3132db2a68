// SPDX-License-Identifier: MIT
// kurvex._core: the C++ side of the Python module. The package kurvex (kurvex/__init__.py)
// wraps it in the classes and functions users see; everything here takes and returns
// plain values, arrays and JSON records of kurvex-calc.
#include "Table.h"

#include "beam/Beam.h"
#include "calc/SectionExtras.h"
#include "engine/Beams.h"
#include "engine/Calculation.h"
#include "engine/Design.h"
#include "engine/Output.h"
#include "engine/Reports.h"
#include "engine/SheetBuilder.h"
#include "engine/Values.h"
#ifdef KURVEX_WITH_SHEET
#include "engine/SheetLoader.h"
#endif
#include "platform/NumberText.h"
#include "sections/Materials.h"
#include "sections/Sections.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <sys/mman.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace py = pybind11;

namespace kurvex::python {

namespace {

// Everything the user gave wrongly; kurvex.InputError (a ValueError) in Python.
class InputFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string typeName(py::handle h)
{
    return py::str(py::type::handle_of(h).attr("__name__"));
}

// A number the user passed, as the text the command line would have been given.
std::string valueText(std::string_view name, py::handle v)
{
    if (PyBool_Check(v.ptr()) || PyUnicode_Check(v.ptr()) || PyBytes_Check(v.ptr()) ||
        !PyNumber_Check(v.ptr()))
        throw py::type_error(std::string(name) + " must be a number, not " + typeName(v));
    const double d = PyFloat_AsDouble(v.ptr());
    if (d == -1.0 && PyErr_Occurred())
        throw py::error_already_set();
    return numberText(d);
}

// A setting (shape, case, precision, material, profile, id) as the command line's text.
std::string settingText(std::string_view name, py::handle v)
{
    if (PyUnicode_Check(v.ptr()))
        return v.cast<std::string>();
    if ((name == "shape" || name == "case" || name == "precision") && PyLong_Check(v.ptr()) &&
        !PyBool_Check(v.ptr()))
        return py::str(v).cast<std::string>();
    throw py::type_error(std::string(name) + " must be " +
                         (name == "shape"       ? "a number 1-12 or a name"
                          : name == "case"      ? "a number 1-4"
                          : name == "precision" ? "a whole number"
                                                : "a text") +
                         ", not " + typeName(v));
}

// The row of one calculation from keyword arguments; `texts` keeps what the views point at.
engine::RowInput rowFrom(const py::dict &fields, std::vector<std::string> &texts)
{
    engine::RowInput row;
    texts.reserve(fields.size());
    std::vector<std::pair<std::string, std::size_t>> given;
    for (auto [key, value] : fields) {
        if (value.is_none())
            continue;
        const std::string name = key.cast<std::string>();
        const auto field = engine::fieldByName(name);
        if (!field)
            throw py::type_error("unexpected argument '" + name + "'");
        texts.push_back(field->kind == engine::Field::Kind::Value ? valueText(name, value)
                                                                  : settingText(name, value));
        given.emplace_back(name, texts.size() - 1);
    }
    for (const auto &[name, i] : given) {
        try {
            engine::setField(row, name, texts[i]);
        } catch (const engine::UsageError &e) {
            throw InputFault(e.what());
        }
    }
    if (!row.shape)
        throw InputFault("no shape: give shape= (1-12 or a name) or profile=");
    return row;
}

std::string jsonRecord(const engine::RowInput &row, const engine::Result &result)
{
    engine::Output out(nullptr);
    engine::writeRow(engine::Format::Json, row, result, out);
    return std::string(out.pending());
}

py::str calculate(const py::dict &fields)
{
    std::vector<std::string> texts;
    const engine::RowInput row = rowFrom(fields, texts);
    engine::Result result;
    engine::calculate(row, result);
    return jsonRecord(row, result);
}

// A sheet drawn by the sheet's library, which is opened on first use.
py::bytes pdf(const SheetContent &sheet)
{
#ifdef KURVEX_WITH_SHEET
    try {
        return py::bytes(engine::renderSheetPdf(sheet));
    } catch (const engine::UsageError &e) {
        throw std::runtime_error(e.what());
    }
#else
    (void)sheet;
    throw std::runtime_error("this kurvex was built without the calculation sheet (it needs Qt)");
#endif
}

py::bytes loadCaseSheet(const py::dict &fields, bool german, const std::string &version)
{
    std::vector<std::string> texts;
    const engine::RowInput row = rowFrom(fields, texts);
    if (!row.loadCase)
        throw InputFault("a sheet needs a load case: give case= (1-4)");
    engine::Result result;
    engine::calculate(row, result);
    if (!result.error.empty())
        throw InputFault(result.error);
    return pdf(engine::buildSheet(row, result, result.record, german, engine::sheetDate(), version));
}

// The window's formulas for a standard section, and its catalogue geometry with radii.
py::dict sectionInfo(const StandardSection &s)
{
    engine::RowInput row;
    row.profile = s;
    row.shape = shapeByNumber(s.shape());
    engine::Result r;
    engine::calculate(row, r);
    if (!r.error.empty())
        throw InputFault(s.name + ": " + r.error);
    const profil &p = r.record;
    const SectionExtras x = sectionExtras(p, *row.shape);
    const CatalogueGeometry g = catalogueGeometry(s);
    py::dict d;
    d["name"] = s.name;
    d["family"] = s.family;
    d["shape"] = s.shape();
    d["shape_key"] = row.shape->key;
    d["h"] = s.h;
    d["b"] = s.b;
    d["tw"] = s.tw;
    d["tf"] = s.tf;
    d["r1"] = s.r1;
    d["r2"] = s.r2;
    py::dict dims;
    for (const auto &[dim, value] : s.dimensions())
        dims[kDimensions[static_cast<std::size_t>(dim)].letter] = value;
    d["dimensions"] = dims;
    d["A"] = p.flaeche;
    d["I"] = p.traegheitsmoment;
    d["W"] = p.widerstandsmoment;
    d["e"] = x.e;
    d["W_top"] = x.wTop;
    d["W_bottom"] = x.wBottom;
    d["A_r"] = g.A;
    d["I_r"] = g.I;
    d["W_r"] = g.W;
    d["e_r"] = g.e;
    // The design properties, None where the family has none.
    for (const engine::SectionDesignValue &v : engine::sectionDesignValues(s))
        d[py::str(std::string(v.key))] = v.value.value ? py::cast(*v.value.value) : py::none();
    return d;
}

py::dict section(const std::string &name)
{
    try {
        return sectionInfo(engine::parseProfile(name));
    } catch (const engine::UsageError &e) {
        throw InputFault(e.what());
    }
}

py::list sections(const std::string &family)
{
    const auto list = listSections(family);
    if (list.empty() && !family.empty()) {
        std::string known;
        for (const std::string &f : sectionFamilies())
            known += (known.empty() ? "" : ", ") + f;
        throw InputFault("unknown profile family '" + family + "' (" + known + ")");
    }
    py::list out;
    for (const StandardSection &s : list)
        out.append(sectionInfo(s));
    return out;
}

py::list materialList()
{
    py::list out;
    for (const Material &m : materials()) {
        py::dict d;
        d["key"] = m.key;
        d["name"] = m.name;
        d["rho"] = StrToFloat(m.rho, '.');
        d["E"] = StrToFloat(m.E, '.');
        d["fy"] = StrToFloat(m.fy, '.');
        d["source"] = m.source;
        d["licence"] = m.licence;
        out.append(d);
    }
    return out;
}

using DoubleArray = py::array_t<double, py::array::c_style | py::array::forcecast>;
using CodeArray = py::array_t<std::int64_t, py::array::c_style | py::array::forcecast>;

// Codes of this type in native order, one after another.
template <typename T> bool codesOf(const py::array &a)
{
    return py::isinstance<py::array_t<T>>(a) && (a.flags() & py::array::c_style);
}

// The table from the columns the package has already checked and brought into shape:
// values as float64 arrays, settings as codes into their distinct labels.
Table tableFrom(std::size_t rows, const py::list &values, const py::list &settings,
                std::vector<py::array> &keep)
{
    Table t;
    t.rows = rows;
    for (py::handle item : values) {
        const auto pair = item.cast<py::tuple>();
        const std::string name = pair[0].cast<std::string>();
        const auto index = engine::valueIndex(name);
        if (!index)
            throw py::value_error("unknown value column " + name);
        DoubleArray a = pair[1].cast<DoubleArray>();
        if (static_cast<std::size_t>(a.size()) != rows)
            throw InputFault("column '" + name + "' has " + std::to_string(a.size()) + " rows, the others " +
                             std::to_string(rows));
        t.values.push_back({*index, a.data()});
        keep.push_back(std::move(a));
    }
    for (py::handle item : settings) {
        const auto triple = item.cast<py::tuple>();
        SettingColumn c;
        c.name = triple[0].cast<std::string>();
        if (!engine::fieldByName(c.name))
            throw py::value_error("unknown setting column " + c.name);
        if (triple[1].is_none()) { // every row the one label
            c.labels = triple[2].cast<std::vector<std::string>>();
            if (c.labels.size() != 1)
                throw py::value_error("no codes for the labels of " + c.name);
            c.codes = {nullptr, 0};
            t.settings.push_back(std::move(c));
            continue;
        }
        // Narrow codes are taken as they are; anything else becomes int64.
        py::array a = triple[1].cast<py::array>();
        if (!codesOf<std::int8_t>(a) && !codesOf<std::int16_t>(a) && !codesOf<std::int32_t>(a))
            a = triple[1].cast<CodeArray>();
        c.codes = {a.data(), static_cast<std::size_t>(a.itemsize())};
        c.labels = triple[2].cast<std::vector<std::string>>();
        if (static_cast<std::size_t>(a.size()) != rows)
            throw InputFault("column '" + c.name + "' has " + std::to_string(a.size()) +
                             " rows, the others " + std::to_string(rows));
        for (std::size_t i = 0; i < rows; ++i)
            if (c.codes[i] >= static_cast<std::int64_t>(c.labels.size()))
                throw py::value_error("code beyond the labels of " + c.name);
        t.settings.push_back(std::move(c));
        keep.push_back(std::move(a));
    }
    return t;
}

// Memory of its own for a large result column, mapped and cleared by the kernel in one
// call rather than in one fault per page as the calculation first writes it.
class Mapping {
public:
    explicit Mapping(std::size_t bytes)
        : bytes_(bytes), data_(mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0))
    {
        if (data_ == MAP_FAILED)
            throw std::bad_alloc();
    }
    ~Mapping() { munmap(data_, bytes_); }
    Mapping(const Mapping &) = delete;
    Mapping &operator=(const Mapping &) = delete;
    double *data() const { return static_cast<double *>(data_); }

private:
    std::size_t bytes_;
    void *data_;
};

// A column the calculation writes once, so nothing clears it first. Not NumPy's own
// memory: NumPy asks large arrays for huge pages, whose first touch can keep the kernel
// compacting memory longer than the calculation takes.
py::array_t<double> resultColumn(std::size_t rows)
{
    const auto size = static_cast<py::ssize_t>(rows);
    if (rows * sizeof(double) < (std::size_t{1} << 20)) {
        auto column = std::make_unique_for_overwrite<double[]>(rows);
        py::capsule owner(column.get(), [](void *p) { delete[] static_cast<double *>(p); });
        return py::array_t<double>(size, column.release(), owner);
    }
    auto mapping = std::make_unique<Mapping>(rows * sizeof(double));
    double *data = mapping->data();
    py::capsule owner(mapping.get(), [](void *p) { delete static_cast<Mapping *>(p); });
    mapping.release();
    return py::array_t<double>(size, data, owner);
}

py::tuple tableNumbers(std::size_t rows, const py::list &values, const py::list &settings)
{
    std::vector<py::array> keep;
    const Table t = tableFrom(rows, values, settings, keep);
    // The calculation writes straight into the arrays it returns, each cell once.
    py::dict results;
    NumberColumns columns;
    for (std::size_t i = 0; i < engine::kResultCount; ++i) {
        py::array_t<double> column = resultColumn(rows);
        columns.results[i] = column.mutable_data();
        results[py::str(std::string(engine::kResults[i].key))] = std::move(column);
    }
    // The verdict column as Python wants it, objects, written without the GIL: it only
    // puts the pointers, and the references they need are taken afterwards.
    const py::str ok("ok"), fails("fails");
    py::array verdict = py::module_::import("numpy").attr("full")(rows, py::none(), py::arg("dtype") = "O");
    columns.verdict = static_cast<void **>(verdict.mutable_data());
    columns.ok = ok.ptr();
    columns.fails = fails.ptr();
    auto own = [&] {
        auto *const *cells = static_cast<PyObject **>(verdict.mutable_data());
        for (std::size_t r = 0; r < rows; ++r)
            if (cells[r] != Py_None) {
                Py_INCREF(cells[r]);
                Py_DECREF(Py_None);
            }
    };
    py::array_t<double> deflectionR = resultColumn(rows);
    columns.deflectionR = deflectionR.mutable_data();
    // A warning is one of three texts, each made once and shared by every row it warns.
    py::array warnings = py::module_::import("numpy").attr("full")(rows, py::none(), py::arg("dtype") = "O");
    auto **const warningCells = static_cast<PyObject **>(warnings.mutable_data());
    std::array<py::str, 4> kinds;
    for (unsigned k = 1; k < kinds.size(); ++k)
        kinds[k] = py::str(std::string(engine::warningKind(k)));
    const TakeWarnings take = [&](const RowWarnings &w) {
        py::gil_scoped_acquire gil;
        for (std::size_t i = 0; i < w.rows.size(); ++i) {
            PyObject *s = kinds[w.kinds[i]].ptr();
            Py_INCREF(s);
            Py_DECREF(warningCells[w.rows[i]]);
            warningCells[w.rows[i]] = s;
        }
    };
    RowErrors rowErrors;
    try {
        py::gil_scoped_release release;
        rowErrors = calculateNumbers(t, columns, take);
    } catch (...) {
        own();
        throw;
    }
    own();
    py::list errors;
    for (const auto &[row, message] : rowErrors)
        errors.append(py::make_tuple(row, message));
    return py::make_tuple(results, verdict, errors, deflectionR, warnings);
}

py::list tableTexts(std::size_t rows, const py::list &values, const py::list &settings)
{
    std::vector<py::array> keep;
    const Table t = tableFrom(rows, values, settings, keep);
    std::vector<std::string> texts;
    {
        py::gil_scoped_release release;
        texts = calculateTexts(t);
    }
    py::list out;
    for (const std::string &record : texts)
        out.append(py::str(record));
    return out;
}

// ---- beams ----

double finiteNumber(const std::string &what, py::handle v)
{
    if (PyBool_Check(v.ptr()) || PyUnicode_Check(v.ptr()) || !PyNumber_Check(v.ptr()))
        throw py::type_error(what + " must be a number, not " + typeName(v));
    const double d = PyFloat_AsDouble(v.ptr());
    if (d == -1.0 && PyErr_Occurred())
        throw py::error_already_set();
    if (!std::isfinite(d))
        throw InputFault(what + " is " + numberText(d) + "; it must be a finite number");
    return d;
}

beam::SupportType supportType(const std::string &type)
{
    if (const auto t = beam::supportType(type))
        return *t;
    throw InputFault("unknown support type '" + type + "' (" + beam::kSupportTypes + ")");
}

beam::LoadType loadType(const std::string &type)
{
    if (const auto t = beam::loadType(type))
        return *t;
    throw InputFault("unknown load type '" + type + "' (" + beam::kLoadTypes + ")");
}

// The items of a beam as the package collects them: supports (x, type, k), hinges x,
// loads (type, x1, x2, v1, v2).
// `supportOptions` and `loadOptions` hold, item by item, what the beam's line would carry
// beside the tuple: kr and settle of a support, the side of a moment.
void beamItems(const py::list &supports, const py::list &hinges, const py::list &loads,
               const py::list &supportOptions, const py::list &loadOptions, std::vector<beam::Support> &s,
               std::vector<double> &h, std::vector<beam::Load> &l)
{
    for (py::handle item : supports) {
        const auto t = item.cast<py::tuple>();
        const std::string n = "support " + std::to_string(s.size() + 1);
        beam::Support support{finiteNumber(n + ": x", t[0]), supportType(t[1].cast<std::string>()),
                              t[2].is_none() ? 0.0 : finiteNumber(n + ": K", t[2])};
        const auto options = supportOptions[s.size()].cast<py::dict>();
        if (options.contains("kr"))
            support.kr = finiteNumber(n + ": kr", options["kr"]);
        if (options.contains("settle"))
            support.settle = finiteNumber(n + ": settle", options["settle"]);
        s.push_back(support);
    }
    for (py::handle item : hinges)
        h.push_back(finiteNumber("hinge " + std::to_string(h.size() + 1) + ": x", item));
    for (py::handle item : loads) {
        const auto t = item.cast<py::tuple>();
        const std::string type = t[0].cast<std::string>();
        const std::string n = "load " + std::to_string(l.size() + 1) + " (" + type + ")";
        beam::Load load{loadType(type)};
        load.x1 = finiteNumber(n + ": x", t[1]);
        load.x2 = t[2].is_none() ? 0.0 : finiteNumber(n + ": x2", t[2]);
        load.v1 = finiteNumber(n + ": value", t[3]);
        load.v2 = t[4].is_none() ? 0.0 : finiteNumber(n + ": q2", t[4]);
        const auto options = loadOptions[l.size()].cast<py::dict>();
        if (options.contains("side")) {
            const auto side = beam::side(options["side"].cast<std::string>());
            if (!side)
                throw InputFault(n + ": side is not " + beam::kSides);
            load.side = *side;
        }
        l.push_back(load);
    }
}

// A beam given by the JSON object that kurvex-calc --beams reads, read by the same code
// and with the same messages (without the batch's "line N: ").
engine::BeamInput beamFromLine(const std::string &line, engine::BeamResult &r)
{
    engine::BeamInput in;
    try {
        engine::beamFromJson(line, in);
    } catch (const std::exception &e) {
        r.clear();
        r.error = e.what();
    }
    return in;
}

// The solved beam (None where it has an error) and kurvex-calc's JSON record of it.
py::tuple solveBeam(const std::string &line)
{
    engine::BeamResult r;
    const engine::BeamInput in = beamFromLine(line, r);
    if (r.error.empty()) {
        py::gil_scoped_release release;
        engine::solveBeam(in, r);
    }
    engine::Output out(nullptr);
    engine::writeBeam(engine::Format::Json, in, r, out);
    py::object solution = r.solution ? py::cast(std::move(*r.solution)) : py::none();
    return py::make_tuple(solution, out.pending());
}

// The calculation sheet of a beam given by its JSON object, as PDF bytes.
py::bytes beamSheet(const std::string &line, bool german, const std::string &version)
{
    engine::BeamResult r;
    const engine::BeamInput in = beamFromLine(line, r);
    if (r.error.empty())
        engine::solveBeam(in, r);
    if (!r.error.empty())
        throw InputFault(r.error);
    return pdf(engine::buildBeamSheet(in, r, german, engine::sheetDate(), version));
}

beam::Solution solvePlain(double L, double E, double I, const py::list &supports, const py::list &hinges,
                          const py::list &loads, const py::list &supportOptions, const py::list &loadOptions)
{
    beam::Beam b;
    b.L = L;
    b.E = E;
    b.I = I;
    beamItems(supports, hinges, loads, supportOptions, loadOptions, b.supports, b.hinges, b.loads);
    try {
        py::gil_scoped_release release;
        return beam::solve(b);
    } catch (const beam::BeamError &e) {
        throw InputFault(e.what());
    }
}

py::tuple valuesTuple(const beam::Values &v)
{
    return py::make_tuple(v.V, v.M, v.theta, v.w);
}

py::tuple extremum(const beam::Extremum &e)
{
    return py::make_tuple(e.value, e.x);
}

template <class F> auto beamCall(F &&f)
{
    try {
        return f();
    } catch (const beam::BeamError &e) {
        throw InputFault(e.what());
    }
}

} // namespace

} // namespace kurvex::python

PYBIND11_MODULE(_core, m)
{
    using namespace kurvex;
    using namespace kurvex::python;
    m.doc() = "The C++ core of kurvex; use the package kurvex.";
    py::register_exception<InputFault>(m, "InputError", PyExc_ValueError);

    m.def("calculate", &calculate, py::arg("fields"),
          "kurvex-calc's JSON record of one calculation; the fields are its NAME=VALUE names and settings.");
    m.def("load_case_sheet", &loadCaseSheet, py::arg("fields"), py::arg("german"), py::arg("version"),
          "The calculation sheet of one load case as PDF bytes.");
    m.def("section", &section, py::arg("name"), "A standard section by name, as a dict.");
    m.def("sections", &sections, py::arg("family") = std::string(),
          "The standard sections of a family, or all.");
    m.def("families", &sectionFamilies, "The families of standard sections.");
    m.def("materials", &materialList, "The known materials.");
    m.def("table_numbers", &tableNumbers, py::arg("rows"), py::arg("values"), py::arg("settings"),
          "Numbers of every row: (results, verdicts, [(row, error)], deflection_r, warnings); runs without "
          "the GIL.");
    m.def("table_texts", &tableTexts, py::arg("rows"), py::arg("values"), py::arg("settings"),
          "kurvex-calc's JSON record of every row, as its batch writes it; runs without the GIL.");
    m.def("result_keys", [] {
        std::vector<std::string> keys;
        for (const auto &r : engine::kResults)
            keys.emplace_back(r.key);
        return keys;
    });
    m.def("value_names", [] {
        std::vector<std::string> names;
        for (const auto &v : engine::kValues)
            names.emplace_back(v.name);
        return names;
    });
    m.def("sheets_available", &engine::sheetsAvailable);
    m.def("version", [] { return std::string(KURVEX_PYTHON_VERSION); });

    py::class_<beam::Solution>(m, "BeamSolution")
        .def("eval",
             [](const beam::Solution &s, DoubleArray x) {
                 const auto n = x.size();
                 py::array_t<double> V(n), M(n), theta(n), w(n);
                 std::vector<beam::Values> out(static_cast<std::size_t>(n));
                 const std::span<const double> xs(x.data(), static_cast<std::size_t>(n));
                 for (double v : xs)
                     if (std::isnan(v))
                         throw InputFault("x is nan; it must be a number within the beam");
                 beamCall([&] {
                     py::gil_scoped_release release;
                     s.eval(xs, out);
                     return 0;
                 });
                 double *pv = V.mutable_data(), *pm = M.mutable_data(), *pt = theta.mutable_data(),
                        *pw = w.mutable_data();
                 for (std::size_t i = 0; i < out.size(); ++i) {
                     pv[i] = out[i].V;
                     pm[i] = out[i].M;
                     pt[i] = out[i].theta;
                     pw[i] = out[i].w;
                 }
                 return py::make_tuple(V, M, theta, w);
             })
        .def("left", [](const beam::Solution &s,
                        double x) { return beamCall([&] { return valuesTuple(s.left(x)); }); })
        .def("right", [](const beam::Solution &s,
                         double x) { return beamCall([&] { return valuesTuple(s.right(x)); }); })
        .def("reactions",
             [](const beam::Solution &s) {
                 py::list out;
                 for (const beam::Reaction &r : s.reactions())
                     out.append(py::make_tuple(r.x, beam::name(r.type), r.R, r.M));
                 return out;
             })
        .def("spans",
             [](const beam::Solution &s) {
                 py::list out;
                 for (const beam::Span &sp : s.spans())
                     out.append(py::make_tuple(sp.x1, sp.x2, sp.overhang, sp.wAbsMax.value, sp.wAbsMax.x));
                 return out;
             })
        .def("extrema",
             [](const beam::Solution &s) {
                 // As the record writes them: what is only the solution's rounding (w = 5e-15
                 // at a support) is 0, against the largest of its kind on this beam.
                 auto noiseless = [](beam::Extremum e, double scale) {
                     if (std::fabs(e.value) <= 1e-12 * scale)
                         e.value = 0;
                     return e;
                 };
                 const double mScale = std::max(std::fabs(s.mMax().value), std::fabs(s.mMin().value));
                 const double wScale = std::max(std::fabs(s.wMax().value), std::fabs(s.wMin().value));
                 py::dict d;
                 d["M_max"] = extremum(noiseless(s.mMax(), mScale));
                 d["M_min"] = extremum(noiseless(s.mMin(), mScale));
                 d["V_max_abs"] = extremum(s.vAbsMax());
                 d["w_max"] = extremum(noiseless(s.wMax(), wScale));
                 d["w_min"] = extremum(noiseless(s.wMin(), wScale));
                 return d;
             })
        .def("breakpoints", &beam::Solution::breakpoints)
        .def("diagram", [](const beam::Solution &s, int n) {
            if (n < 2)
                throw InputFault("a diagram needs n of 2 or more points");
            const auto lines = s.diagram(n);
            const auto size = static_cast<py::ssize_t>(lines.size());
            py::array_t<double> x(size), V(size), M(size), theta(size), w(size);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                x.mutable_data()[i] = lines[i].first;
                V.mutable_data()[i] = lines[i].second.V;
                M.mutable_data()[i] = lines[i].second.M;
                theta.mutable_data()[i] = lines[i].second.theta;
                w.mutable_data()[i] = lines[i].second.w;
            }
            return py::make_tuple(x, V, M, theta, w);
        });

    m.def("solve_beam", &solveBeam, py::arg("line"),
          "(solution or None, kurvex-calc's JSON record) of a beam given as a line of kurvex-calc --beams.");
    m.def("beam_sheet", &beamSheet, py::arg("line"), py::arg("german"), py::arg("version"),
          "The calculation sheet of a beam given as a line of kurvex-calc --beams, as PDF bytes.");
    m.def("solve_plain", &solvePlain, py::arg("L"), py::arg("E"), py::arg("I"), py::arg("supports"),
          py::arg("hinges"), py::arg("loads"), py::arg("support_options"), py::arg("load_options"));
}

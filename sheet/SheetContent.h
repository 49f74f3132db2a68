// SPDX-License-Identifier: MIT
#pragma once
// What a calculation sheet says, in its language and with every number already written:
// the drawing code only lays it out. Plain data, no Qt, so front ends fill it without
// loading the drawing code.
#include "calc/BeamLines.h"

#include <optional>
#include <string>
#include <vector>

namespace kurvex {

struct SheetLine {
    std::string label; // "Area A"
    std::string text;  // "A = B·H = 80 · 80 = 6400 mm²", or the fault's message
    bool fault = false;
};

// An extreme of a line, marked and labelled with the sign the line has, rounded as the
// results are: "M max = 25 Nm", "M min = −400 Nm".
struct SheetMark {
    double x = 0;
    double value = 0;
    std::string text;
};

// The lines along the beam from x = 0 to x = L: points in order of x (a jump appears as
// two points at one x), and the extremes of each line to label.
struct SheetLines {
    double L = 0;
    std::vector<BeamPoint> points;
    std::vector<SheetMark> moment, deflection, shear;
    // A beam's sheet draws as the Python plot does: the sagging moment below the axis
    // (on the tension side), with a value scale. The load-case sheet keeps the window's
    // picture, M upwards.
    bool sagBelow = false;
    bool valueScale = false;
};

// A table as the sheet prints it: a heading row and rows of cells, every text written.
struct SheetTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> notes; // under the table
};

// A beam given by supports, hinges and loads, as the sheet draws it.
struct SheetScheme {
    double L = 0;
    // RotSpring holds the rotation only; a pin or spring with `rotational` holds it in part.
    enum class Support { Pin, Fixed, Spring, RotSpring };
    struct Bearing {
        double x = 0;
        Support type = Support::Pin;
        bool rotational = false;
    };
    std::vector<Bearing> supports;
    std::vector<double> hinges;
    enum class Load { Point, Udl, Linear, Moment };
    // Which way a load acts, as drawn: the sign of its value decides, the label is its size.
    enum class Sense { Down, Up, Clockwise, Anticlockwise };
    struct Action {
        Load type = Load::Point;
        double x1 = 0, x2 = 0, v1 = 0, v2 = 0; // as the beam's loads: N, N/m, Nm
        std::string label;                     // the size at x1: "4000 N", "6000 N/m", "3500 Nm"
        std::string label2;                    // a linear load's size at x2
        Sense sense1 = Sense::Down, sense2 = Sense::Down;
    };
    std::vector<Action> loads;
};

// The steel design on a page of its own (--design): what was combined, the envelopes of
// the combinations, every check with its clause, formula and the numbers put in, and the
// verdict. Texts in the sheet's language, numbers written.
struct SheetEnvelope {
    std::string title;               // "M_Ed [Nm], ULS 6.10"
    std::vector<double> x, max, min; // the band over every combination and pattern
    bool downwards = false;          // w: drawn below the axis as the beam bends
    // The extremes marked: their short label beside the band, their x and combination in
    // the caption under it.
    struct Mark {
        double x = 0, value = 0;
        std::string label;   // "97543 Nm", beside the mark
        std::string caption; // "M max = 97543 Nm at x = 2400 mm: ULS 6.10, Q:B leading, …"
    };
    std::vector<Mark> marks;
};

struct SheetCheck {
    std::string title;                 // "Bending resistance (EN 1993-1-1 6.2.5)"
    std::vector<std::string> formulas; // each with the numbers put in
    SheetTable table;                  // the segments of lateral-torsional buckling
    std::string status;                // "ok", "fails", "not covered"; empty: nothing to judge
    std::string statusText;            // the status and its utilisation, as shown: "u = 0.4372 ok"
};

struct SheetDesign {
    std::string title;
    std::string basisHeading, actionsHeading, envelopesHeading, checksHeading;
    std::vector<SheetLine> basis;          // section, steel, fy, annex values, the rule
    std::vector<SheetLine> actions;        // each action with its loads and psi0
    std::vector<SheetLine> combinations;   // each ULS combination with its factors
    std::vector<SheetLine> serviceability; // each SLS combination
    std::vector<std::string> combinationNotes;
    double L = 0;
    std::vector<double> ticks; // x of supports and restraints, marked under the diagrams
    std::vector<SheetEnvelope> envelopes;
    std::string envelopeNote; // the sign convention
    std::vector<SheetCheck> checks;
    std::string governing; // the governing check, u_max
    std::string verdict;   // "ok", "fails", "not covered"
    std::string verdictText;
};

struct SheetContent {
    bool german = false;
    std::string title;
    std::string date;
    std::string version;
    std::string id;
    int shape = 0;    // picture number 1-12
    int loadCase = 0; // 1-4, 0: the section alone
    std::string shapeName;
    std::string caseName;
    std::vector<SheetLine> inputs;
    std::vector<std::string> notes;   // material, profile, values that override a profile
    std::vector<SheetLine> results;   // the window's eight, in its order
    std::vector<SheetLine> extras;    // both edges
    std::vector<SheetLine> checks;    // the check against fy and the deflection limit
    std::vector<SheetLine> catalogue; // the profile's geometry with radii
    std::string verdict;              // "ok" or "fails", empty without a check
    std::string verdictText;
    std::string error;
    std::optional<SheetLines> lines;   // along the beam; none where they cannot be drawn
    std::optional<SheetScheme> scheme; // a beam given by supports and loads, drawn to scale
    std::string diagramNote;           // where x starts and which way each line is positive
    // A beam on supports: its loads and supports (with the reactions) as tables.
    SheetTable loadTable, supportTable;
    std::string loadsHeading, supportsHeading;
    SheetTable spanTable; // the deflection of each span against its limit
    std::string spanHeading, spanNote;
    int precision = 4;
    std::string warning; // the start-up warning, as footnote
    // Headings in the sheet's language.
    std::string inputsHeading, resultsHeading, extrasHeading, catalogueHeading, diagramsHeading;
    std::optional<SheetDesign> design; // --design: on a second page
};

} // namespace kurvex

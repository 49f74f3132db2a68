// SPDX-License-Identifier: MIT
#pragma once
// The design page of the calculation sheet (--design --report): the basis, the actions and
// the combinations used, the envelopes, every check with its clause, its formula and the
// numbers put in, the segments of lateral-torsional buckling, the governing check and the
// verdict, in German or English with every number written as the record writes it.
#include "sheet/SheetContent.h"

#include <optional>
#include <string>

namespace kurvex::engine {

struct BeamInput;
struct BeamResult;

// Nothing where the beam was not designed (an error before the checks). `selfWeight` is
// the self-weight's text in N/m where it is among the loads.
std::optional<SheetDesign> buildDesignSheet(const BeamInput &in, const BeamResult &result, bool german,
                                            const std::optional<std::string> &selfWeight);

} // namespace kurvex::engine

// SPDX-License-Identifier: MIT
#pragma once
// The beam a checker is shown the design sheet of: two spans of 6 m and 5 m, IPE 300 in
// S355, a permanent, an imposed (category B) and a wind load, self-weight, a lateral
// restraint at 3 m, the deflection limited to span/300.
#include <string>
#include <vector>

namespace kurvex::test {

inline std::vector<std::string> twoSpanDesign(const std::vector<std::string> &more = {})
{
    std::vector<std::string> a = {"--profile",
                                  "IPE 300",
                                  "--material",
                                  "S355",
                                  "L=11000",
                                  "--support",
                                  "0:pin",
                                  "--support",
                                  "6000:pin",
                                  "--support",
                                  "11000:pin",
                                  "--load",
                                  "udl:0:11000:5000@G",
                                  "--load",
                                  "udl:0:11000:8000@Q:B",
                                  "--load",
                                  "point:3000:20000@W",
                                  "--self-weight",
                                  "limit=300",
                                  "--design",
                                  "--restraint",
                                  "3000"};
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

} // namespace kurvex::test

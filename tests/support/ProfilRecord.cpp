// SPDX-License-Identifier: MIT
#include "ProfilRecord.h"

#include <algorithm>
#include <cmath>
#include <iomanip>

namespace kurvex::test {

testing::AssertionResult sameRecord(const profil &expected, const profil &actual,
                                    std::span<double profil::*const> except)
{
    bool same = true;
    testing::Message differences;
    differences << std::setprecision(17);
    for (const ProfilMember &m : kProfilDoubles) {
        if (std::find(except.begin(), except.end(), m.member) != except.end())
            continue;
        const double e = expected.*m.member, a = actual.*m.member;
        if (e == a || (std::isnan(e) && std::isnan(a)))
            continue;
        same = false;
        differences << "\n  " << m.name << ": expected " << e << ", got " << a;
    }
    if (expected.praezision != actual.praezision) {
        same = false;
        differences << "\n  praezision: expected " << expected.praezision << ", got " << actual.praezision;
    }
    if (same)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the records differ:" << differences;
}

testing::AssertionResult allFinite(const profil &p)
{
    bool finite = true;
    testing::Message members;
    for (const ProfilMember &m : kProfilDoubles)
        if (!std::isfinite(p.*m.member)) {
            finite = false;
            members << "\n  " << m.name << " = " << p.*m.member;
        }
    if (finite)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "not finite:" << members;
}

} // namespace kurvex::test

#include "platform/Power.h"

#include "platform/MessageBox.h"

#include <cmath>
#include <limits>

namespace kurvex {

double Power10(std::int32_t n)
{
    if (n >= 309) {
        showBox({programFileName(), "pow: OVERFLOW error", BoxIcon::Error, BoxOwner::ActiveWindow});
        return std::numeric_limits<double>::infinity();
    }
    if (n <= -309)
        return 0.0;
    return std::pow(10.0, static_cast<double>(n));
}

} // namespace kurvex

/*
 * Prints a derivative as its array number, so Jerk gives 3.
 */
#include "model/Derivative.h"

#include <ostream>

namespace pravix {

std::ostream& operator<<(std::ostream& out, TDerivative d) { return out << Index(d); }

}  // namespace pravix

/*
 * Joins the stored lines in order; an empty listing gives an empty string.
 */
#include "text/Listing.h"

namespace pravix {

std::string TListing::Text(const std::string& lineEnd) const {
    std::string out;
    for (const auto& line : Lines_) {
        out += line;
        out += lineEnd;
    }
    return out;
}

}  // namespace pravix

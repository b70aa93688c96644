/*
 * Formats one ad's impression data as a single line of labelled text, writing the word none when
 * no revenue was reported so that it differs from a reported zero.
 */
#include "platform/sdk/ads/IAdMediation.h"

#include <sstream>

namespace platform {

std::string ImpressionData::ToString() const {
    std::ostringstream out;
    out << "adNetwork: " << adNetwork << ", adUnit: " << adUnit << ", instanceName: " << instanceName
        << ", placement: " << placement << ", revenue: ";
    if (revenue)
        out << *revenue;
    else
        out << "none";
    return out.str();
}

}  // namespace platform

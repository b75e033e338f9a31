/*
 * Builds the name an adapter carries in log lines, from its object's name and its runtime type.
 */
#include "game/ads/ICustomAds.h"

#include "engine/Object.h"

namespace Orvane::Ads {

std::string AdapterText(const engine::Object& adapter) {
    const std::string type = engine::TypeName(typeid(adapter));
    std::string dotted;
    for (std::size_t at = 0; at < type.size(); ++at) {
        if (type.compare(at, 2, "::") == 0) {
            dotted += '.';
            // Steps over the second colon, so "A::B" gives "A.B".
            ++at;
        } else {
            dotted += type[at];
        }
    }
    return adapter.GetName() + " (" + dotted + ")";
}

}  // namespace Orvane::Ads

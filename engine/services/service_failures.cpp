/*
 * Reads four environment variables into a set of failure switches; the result is a snapshot that
 * later changes to the environment do not alter.
 */
#include "engine/services/service_failures.hpp"

#include <cstdlib>
#include <cstring>

namespace engine {
namespace {
bool IsOn(const char* name) {
    const char* value = std::getenv(name);
    // Unset, empty and exactly "0" are off; "false" and "00" therefore count as on.
    return value && *value && std::strcmp(value, "0") != 0;
}
}  // namespace

ServiceFailures ServiceFailuresFromEnvironment() {
    ServiceFailures f;
    f.analyticsCheckFails = IsOn("PLANKFALL_ANALYTICS_FAIL");
    f.fetchFails = IsOn("PLANKFALL_FETCH_FAIL");
    f.adLoadsFail = IsOn("PLANKFALL_AD_FAIL");
    f.adDisplaysFail = IsOn("PLANKFALL_AD_SHOW_FAIL");
    return f;
}

}  // namespace engine

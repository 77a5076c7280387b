#pragma once
/// Failures of the outside services that can be asked for by hand, so that the game's failure
/// paths can be tried without a broken network: set in the environment before start.
///
///   PLANKFALL_ANALYTICS_FAIL=1   the analytics dependency check reports a failure status
///   PLANKFALL_FETCH_FAIL=1       every remote configuration fetch fails
///   PLANKFALL_AD_FAIL=1          every ad load of both networks fails (no fill)
///   PLANKFALL_AD_SHOW_FAIL=1     every full-screen ad of both networks fails to display
///
/// Any value other than empty or "0" turns a failure on. The stand-ins read these when they are
/// made; tests set the stand-ins' own switches instead.

namespace engine {

struct ServiceFailures {
    bool analyticsCheckFails = false;
    bool fetchFails = false;
    bool adLoadsFail = false;
    bool adDisplaysFail = false;
};

/// The failures asked for in the environment of this process.
ServiceFailures ServiceFailuresFromEnvironment();

}  // namespace engine

// The service settings the designers (and --ad-network / --consent) hand the game: the ad
// settings, the ad networks' stand-in behaviour and the consent service's answers. Each reader
// returns its error line, empty on success; a success must leave values its users can take
// (a latency or wait that a timer can hold).
#include <cmath>
#include "engine/services/stand_in_ad_network.hpp"
#include "engine/services/stand_in_consent.hpp"
#include "fuzz_json_input.hpp"
#include "game/ads/ad_settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<nlohmann::json> doc = fuzz::ReadInput(data, size, "settings.json");
    if (!doc) return 0;
    game::AdSettings ads;
    if (game::ParseAdSettings(*doc, ads).empty() &&
        !(std::isfinite(ads.waitTime) && ads.waitTime >= 0 && ads.waitTime <= 600))
        std::abort();
    engine::ConsentSettings consent;
    if (engine::ParseConsentSettings(*doc, consent).empty() &&
        !(std::isfinite(consent.latency) && consent.latency >= 0 && consent.latency <= 60))
        std::abort();
    engine::AdNetworkSettings network;
    if (engine::ParseAdNetworkSettings(*doc, network).empty()) {
        auto seconds = [](float s) { return std::isfinite(s) && s >= 0; };
        const engine::AdScreenBehaviour& sc = network.screen;
        if (!seconds(sc.showLatency) || !seconds(sc.closeLatency) ||
            !seconds(sc.closeButtonAfter) || !seconds(sc.videoSeconds))
            std::abort();
        for (const engine::AdNetworkBehaviour* n : {&network.admob, &network.max}) {
            if (!seconds(n->initLatency)) std::abort();
            for (const engine::AdFormatBehaviour& f : n->formats)
                if (!seconds(f.loadLatency) || !(f.fillRate >= 0 && f.fillRate <= 1) ||
                    f.revenueMicros < 0)
                    std::abort();
        }
    }
    return 0;
}

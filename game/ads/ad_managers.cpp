#include "game/ads/ad_managers.hpp"

namespace game {
namespace {
AdManagers::AdmobLookup& Admobs() {
    static AdManagers::AdmobLookup lookup;
    return lookup;
}
AdManagers::MaxLookup& Maxes() {
    static AdManagers::MaxLookup lookup;
    return lookup;
}
AdManagers::ConfigLookup& Configs() {
    static AdManagers::ConfigLookup lookup;
    return lookup;
}
}  // namespace

AdmobAdsManagerApi* AdManagers::Admob() {
    return Admobs() ? Admobs()() : nullptr;
}
MaxMediationManagerApi* AdManagers::Max() {
    return Maxes() ? Maxes()() : nullptr;
}
AdsConfigManagerApi* AdManagers::Config() {
    return Configs() ? Configs()() : nullptr;
}

void AdManagers::SetAdmobLookup(AdmobLookup lookup) {
    Admobs() = std::move(lookup);
}
void AdManagers::SetMaxLookup(MaxLookup lookup) {
    Maxes() = std::move(lookup);
}
void AdManagers::SetConfigLookup(ConfigLookup lookup) {
    Configs() = std::move(lookup);
}

}  // namespace game

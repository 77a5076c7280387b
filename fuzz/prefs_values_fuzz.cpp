// Typed values read back from the preference store: a damaged or hand-edited entry must read as
// the default (with one logged line), never throw out of the reader or crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "engine/prefs/prefs_store.hpp"
#include "game/profile/extended_prefs.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Prefs().SetString("fuzz", text);
    using game::ExtendedPrefs;
    (void)ExtendedPrefs::GetVector2("fuzz");
    (void)ExtendedPrefs::GetVector3("fuzz");
    (void)ExtendedPrefs::GetVector4("fuzz");
    (void)ExtendedPrefs::GetColor("fuzz");
    (void)ExtendedPrefs::GetQuaternion("fuzz");
    (void)ExtendedPrefs::GetList<float>("fuzz");
    (void)ExtendedPrefs::GetList<int>("fuzz");
    (void)ExtendedPrefs::GetList<std::string>("fuzz");
    (void)ExtendedPrefs::GetList<engine::Vec2>("fuzz");
    (void)ExtendedPrefs::GetBool("fuzz");
    (void)ExtendedPrefs::GetInt("fuzz");
    return 0;
}

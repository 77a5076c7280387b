// A level file as the game reads it at start: the file is written into a levels folder of its
// own and read by the loader, which checks both parts and their boards.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>
#include "fuzz_json_input.hpp"
#include "game/flow/level_content.hpp"

namespace {
std::filesystem::path LevelsFolder() {
    static const std::filesystem::path folder = fuzz::ScratchFolder("levels");
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = LevelsFolder() / "level_01.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string error;
    const std::optional<std::vector<game::LevelContent>> levels =
        game::LoadLevelContent(LevelsFolder(), error);
    if (!levels && error.empty()) std::abort();  // a refusal always says why
    return 0;
}

// The word tables: the input replaces one file of a copy of the shipped text folder (its first
// byte picks the language list or a table), and the whole folder is read as at start. A bad file
// gives one message and leaves the loaded words as they were.
#include <unistd.h>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "engine/text/localization.hpp"

#ifndef PLANKFALL_FUZZ_TEXT_DIR
#error "PLANKFALL_FUZZ_TEXT_DIR names the shipped text folder"
#endif

namespace {
namespace fs = std::filesystem;

struct Folder {
    fs::path dir;
    std::vector<fs::path> files;
};

const Folder& TextFolder() {
    static const Folder folder = [] {
        Folder f;
        f.dir = fs::temp_directory_path() / ("plankfall-fuzz-text-" + std::to_string(getpid()));
        fs::create_directories(f.dir);
        for (const auto& entry : fs::directory_iterator(PLANKFALL_FUZZ_TEXT_DIR)) {
            if (entry.path().extension() != ".json") continue;
            fs::copy_file(entry.path(), f.dir / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
            f.files.push_back(f.dir / entry.path().filename());
        }
        std::sort(f.files.begin(), f.files.end());
        return f;
    }();
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Folder& folder = TextFolder();
    const fs::path& target = folder.files[data[0] % folder.files.size()];
    const fs::path original = target.string() + ".orig";
    if (!fs::exists(original)) fs::copy_file(target, original);
    {
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    engine::Localization texts;
    const std::string error = texts.Load(folder.dir);
    if (error.empty() && texts.Languages().empty()) std::abort();  // success means words to show
    fs::copy_file(original, target, fs::copy_options::overwrite_existing);
    return 0;
}

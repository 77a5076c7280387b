// The word tables: the input replaces one file of a copy of the shipped text folder (its first
// byte picks the language list or a table), and the whole folder is read as at start. A bad file
// gives one message and leaves the loaded words as they were.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "engine/text/localization.hpp"
#include "fuzz_json_input.hpp"

#ifndef PLANKFALL_FUZZ_TEXT_DIR
#error "PLANKFALL_FUZZ_TEXT_DIR names the shipped text folder"
#endif

namespace {
namespace fs = std::filesystem;

struct Folder {
    fs::path dir;
    std::vector<fs::path> files;
    /// Each file's shipped bytes, put back after every input.
    std::vector<std::string> shipped;
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Written through a stream, which goes on after a signal interrupts a write: libFuzzer's timer
// signal once broke fs::copy_file here ("Interrupted system call") and read as a crash.
void WriteAll(const fs::path& path, const char* bytes, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes, static_cast<std::streamsize>(size));
}

const Folder& TextFolder() {
    static const Folder folder = [] {
        Folder f;
        f.dir = fuzz::ScratchFolder("text");
        for (const auto& entry : fs::directory_iterator(PLANKFALL_FUZZ_TEXT_DIR)) {
            if (entry.path().extension() == ".json") f.files.push_back(entry.path().filename());
        }
        std::sort(f.files.begin(), f.files.end());
        for (fs::path& file : f.files) {
            f.shipped.push_back(ReadAll(fs::path(PLANKFALL_FUZZ_TEXT_DIR) / file));
            file = f.dir / file;
            WriteAll(file, f.shipped.back().data(), f.shipped.back().size());
        }
        return f;
    }();
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Folder& folder = TextFolder();
    const std::size_t which = data[0] % folder.files.size();
    const fs::path& target = folder.files[which];
    WriteAll(target, reinterpret_cast<const char*>(data + 1), size - 1);
    engine::Localization texts;
    const std::string error = texts.Load(folder.dir);
    if (error.empty() && texts.Languages().empty()) std::abort();  // success means words to show
    WriteAll(target, folder.shipped[which].data(), folder.shipped[which].size());
    return 0;
}

// art-bake: renders every picture of the art manifest to a PNG at its own size in reference
// pixels (times --scale), through the game's own art rasteriser, for a build that cannot render
// SVG itself (the web build reads NAME.png where NAME.svg would be).
//
//   art-bake [--scale K] MANIFEST OUT_DIR

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/backend/sdl/art_rasteriser.hpp"
#include "engine/backend/sdl/png_file.hpp"
#include "engine/render/sprite_library.hpp"

namespace {

int Usage() {
    std::fputs("usage: art-bake [--scale K] MANIFEST OUT_DIR\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<std::string> args(argv + 1, argv + argc);
    float scale = 1;
    if (args.size() == 4 && args[0] == "--scale") {
        try {
            scale = std::stof(args[1]);
        } catch (const std::exception&) {
            return Usage();
        }
        if (!(scale > 0 && scale <= 4)) return Usage();
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() != 2) return Usage();
    std::string error;
    auto library = engine::SpriteLibrary::Load(args[0], error);
    if (!library) {
        std::fprintf(stderr, "art-bake: %s\n", error.c_str());
        return 2;
    }
    const fs::path out = args[1];
    std::error_code ec;
    fs::create_directories(out, ec);
    if (!fs::is_directory(out)) {
        std::fprintf(stderr, "art-bake: cannot make the folder '%s'\n", out.c_str());
        return 2;
    }
    // A file drawn by several sprites is baked once, at the largest size any of them has.
    std::map<std::string, engine::Vec2> files;
    for (const std::string& name : library->Names()) {
        const engine::SpritePtr sprite = library->Get(name);
        engine::Vec2& size = files[sprite->file];
        size.x = std::max(size.x, sprite->artSize.x);
        size.y = std::max(size.y, sprite->artSize.y);
    }
    int failed = 0;
    for (const auto& [file, artSize] : files) {
        const int w = std::max(1, static_cast<int>(std::ceil(artSize.x * scale)));
        const int h = std::max(1, static_cast<int>(std::ceil(artSize.y * scale)));
        std::vector<std::uint32_t> argb;
        const std::string svg = (fs::path(library->Folder()) / file).string();
        if (!engine::ArtRasteriser::DrawOnce(svg, artSize, w, h, argb, error)) {
            std::fprintf(stderr, "art-bake: %s\n", error.c_str());
            ++failed;
            continue;
        }
        const fs::path png = out / fs::path(file).replace_extension(".png");
        fs::create_directories(png.parent_path(), ec);
        if (!engine::PngFile::WriteArgb(png.string(), w, h, argb, error)) {
            std::fprintf(stderr, "art-bake: %s\n", error.c_str());
            ++failed;
        }
    }
    std::printf("art-bake: %zu pictures into %s%s\n", files.size() - failed, out.c_str(),
                failed ? " (some failed)" : "");
    return failed ? 1 : 0;
}

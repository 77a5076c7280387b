// The art manifest and the SVG files it names: what the renderer relies on when it loads them.

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

const fs::path kArtDir = fs::path(PLANKFALL_TEST_CONTENT_DIR) / "art";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

nlohmann::json LoadManifest() {
    std::ifstream in(kArtDir / "sprites.json");
    EXPECT_TRUE(in.is_open()) << "missing " << (kArtDir / "sprites.json");
    return nlohmann::json::parse(in);
}

/// The sprite entries of the manifest; keys starting with '_' are comments.
std::set<std::string> SpriteNames(const nlohmann::json& manifest) {
    std::set<std::string> names;
    for (const auto& [key, value] : manifest.items()) {
        if (!key.starts_with("_")) {
            names.insert(key);
        }
    }
    return names;
}

/// The opening tag of the root element when the document starts with <svg (after blanks and an
/// optional XML declaration), otherwise nothing.
std::optional<std::string> RootSvgTag(const std::string& text) {
    std::size_t pos = text.find_first_not_of(" \t\r\n");
    if (pos != std::string::npos && text.compare(pos, 5, "<?xml") == 0) {
        pos = text.find("?>", pos);
        pos = pos == std::string::npos ? pos : text.find_first_not_of(" \t\r\n", pos + 2);
    }
    if (pos == std::string::npos || text.compare(pos, 4, "<svg") != 0 ||
        (pos + 4 < text.size() && !std::isspace(static_cast<unsigned char>(text[pos + 4])))) {
        return std::nullopt;
    }
    const std::size_t end = text.find('>', pos);
    if (end == std::string::npos) {
        return std::nullopt;
    }
    return text.substr(pos, end - pos + 1);
}

/// The four numbers of the tag's viewBox attribute, when it has one that parses.
std::optional<std::array<double, 4>> ViewBox(const std::string& tag) {
    const std::string key = "viewBox=\"";
    const std::size_t start = tag.find(key);
    if (start == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t end = tag.find('"', start + key.size());
    std::istringstream numbers(tag.substr(start + key.size(), end - start - key.size()));
    std::array<double, 4> box{};
    for (double& v : box) {
        if (!(numbers >> v)) {
            return std::nullopt;
        }
        if (numbers.peek() == ',') {
            numbers.get();
        }
    }
    return box;
}

TEST(ArtManifest, EveryEntryNamesANonEmptySvgWhoseViewBoxIsItsSize) {
    const nlohmann::json manifest = LoadManifest();
    const std::set<std::string> names = SpriteNames(manifest);
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const nlohmann::json& entry = manifest.at(name);
        ASSERT_TRUE(entry.contains("file") && entry["file"].is_string());
        const fs::path file = kArtDir / entry["file"].get<std::string>();
        ASSERT_TRUE(fs::is_regular_file(file)) << file;
        ASSERT_GT(fs::file_size(file), 0u) << file;
        const std::optional<std::string> tag = RootSvgTag(ReadFile(file));
        ASSERT_TRUE(tag.has_value()) << file << " does not start with an <svg> element";
        const std::optional<std::array<double, 4>> box = ViewBox(*tag);
        ASSERT_TRUE(box.has_value()) << file << " has no usable viewBox";

        ASSERT_TRUE(entry.contains("size") && entry["size"].is_array() &&
                    entry["size"].size() == 2);
        const double w = entry["size"][0].get<double>();
        const double h = entry["size"][1].get<double>();
        EXPECT_GT(w, 0.0);
        EXPECT_GT(h, 0.0);
        // Slice borders are given in SVG units and sizes in reference pixels; they agree only
        // while the viewBox has the sprite's size.
        EXPECT_DOUBLE_EQ((*box)[2], w);
        EXPECT_DOUBLE_EQ((*box)[3], h);
    }
}

TEST(ArtManifest, PivotsAndSliceBordersLieInsideTheSprite) {
    const nlohmann::json manifest = LoadManifest();
    for (const std::string& name : SpriteNames(manifest)) {
        SCOPED_TRACE(name);
        const nlohmann::json& entry = manifest.at(name);
        const double w = entry.at("size")[0].get<double>();
        const double h = entry.at("size")[1].get<double>();
        ASSERT_TRUE(entry.contains("pivot") && entry["pivot"].size() == 2);
        for (const auto& p : entry["pivot"]) {
            EXPECT_GE(p.get<double>(), 0.0);
            EXPECT_LE(p.get<double>(), 1.0);
        }
        if (!entry.contains("slice")) {
            continue;
        }
        const nlohmann::json& slice = entry["slice"];
        ASSERT_EQ(slice.size(), 4u);
        for (const auto& border : slice) {
            EXPECT_GE(border.get<double>(), 0.0);
        }
        const double left = slice[0], top = slice[1], right = slice[2], bottom = slice[3];
        // The middle band must keep some width or height, or nothing would stretch.
        EXPECT_LT(left + right, w);
        EXPECT_LT(top + bottom, h);
        EXPECT_GT(left + right + top + bottom, 0.0)
            << "a slice of four zero borders slices nothing";
    }
}

TEST(ArtManifest, EverySvgInTheFolderIsListed) {
    const nlohmann::json manifest = LoadManifest();
    std::set<std::string> listed;
    for (const std::string& name : SpriteNames(manifest)) {
        listed.insert(manifest.at(name).at("file").get<std::string>());
    }
    std::size_t svgCount = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(kArtDir)) {
        if (e.path().extension() == ".svg") {
            ++svgCount;
            EXPECT_TRUE(listed.contains(e.path().filename().string()))
                << e.path().filename() << " is not in sprites.json";
        }
    }
    EXPECT_EQ(svgCount, listed.size()) << "two entries name the same file";
}

TEST(ArtManifest, SvgsAreSelfContainedWithoutRasterOrText) {
    // The renderer is given each file alone: anything fetched from elsewhere, embedded bitmaps
    // or text (which would need fonts) would draw differently or not at all. A pattern fill is
    // resampled through the renderer's slowest filter: on a screen-sized picture that alone
    // costs more start-up time than the rest of the art, so repeated motifs are drawn as shapes.
    const std::array<std::string, 5> forbidden = {"<image", "<text", "<foreignObject", "@import",
                                                  "<pattern"};
    const nlohmann::json manifest = LoadManifest();
    for (const std::string& name : SpriteNames(manifest)) {
        SCOPED_TRACE(name);
        const std::string text =
            ReadFile(kArtDir / manifest.at(name).at("file").get<std::string>());
        for (const std::string& bad : forbidden) {
            EXPECT_EQ(text.find(bad), std::string::npos) << "contains " << bad;
        }
        // Every reference, href="..." or url(...), must point inside the same document.
        for (const std::string opener : {"href=\"", "url("}) {
            for (std::size_t pos = text.find(opener); pos != std::string::npos;
                 pos = text.find(opener, pos + 1)) {
                std::size_t target = pos + opener.size();
                while (target < text.size() && (text[target] == '\'' || text[target] == '"')) {
                    ++target;
                }
                EXPECT_TRUE(target < text.size() && text[target] == '#')
                    << "reference to another document: " << text.substr(pos, 40);
            }
        }
    }
}

TEST(ArtManifest, EveryNutSkinHasAHeadAndAThread) {
    // The nut skin arrays index heads and threads with the same skin number, so a skin with
    // only one of the two pictures breaks the swap.
    const std::set<std::string> names = SpriteNames(LoadManifest());
    const std::string head = "screw_", thread = "screw_thread_";
    const std::set<std::string> notSkins = {"screw_shadow", "screw_locked"};
    std::size_t skins = 0;
    for (const std::string& name : names) {
        if (name.starts_with(thread)) {
            EXPECT_TRUE(names.contains(head + name.substr(thread.size()))) << name;
        } else if (name.starts_with(head) && !notSkins.contains(name)) {
            ++skins;
            EXPECT_TRUE(names.contains(thread + name.substr(head.size()))) << name;
        }
    }
    EXPECT_GE(skins, 4u);
}

}  // namespace

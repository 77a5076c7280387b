// The game as a player starts it on a content folder: found where the variable points, or beside
// the installed program, and never started on a broken designer file.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "tests/engine/core/program_run.hpp"
#include "tests/engine/prefs/prefs_test_support.hpp"

namespace {

namespace fs = std::filesystem;

using GameRun = program_test::ProgramRun;

/// Runs `program` headless on a fresh save folder with `script` on standard input. `contentDir`
/// empty: PLANKFALL_CONTENT_DIR is unset for the run.
GameRun RunGame(const fs::path& program, const fs::path& contentDir, const fs::path& dataDir,
                const std::string& script) {
    fs::remove_all(dataDir);
    std::string cmd = "cd /tmp && printf '" + script + "' | ";
    cmd += contentDir.empty() ? std::string("env -u PLANKFALL_CONTENT_DIR ")
                              : "env PLANKFALL_CONTENT_DIR='" + contentDir.string() + "' ";
    cmd += "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + program.string() +
           "' --headless --data-dir '" + dataDir.string() + "' --script - 2>&1";
    return program_test::RunCommand(cmd);
}

class ContentBoot : public testing::Test {
  protected:
    void SetUp() override {
        fs::copy(PLANKFALL_TEST_CONTENT_DIR, content, fs::copy_options::recursive);
    }
    /// Replaces `member`'s value in the copy's `file` by `value` (the member must appear once).
    void Spoil(const std::string& file, const std::string& member, const std::string& value) {
        std::string text = prefs_test::ReadBytes(content / file);
        const auto at = text.find("\"" + member + "\"");
        ASSERT_NE(at, std::string::npos) << member;
        const auto colon = text.find(':', at);
        const auto end = text.find_first_of(",}\n", colon);
        text.replace(colon + 1, end - colon - 1, " " + value);
        prefs_test::WriteBytes(content / file, text);
    }
    prefs_test::TempFolder folder;
    const fs::path content = folder.Path() / "content";
    const fs::path data = folder.Path() / "data";
};

TEST_F(ContentBoot, ABrokenDesignerFileStopsTheGameWithItsMessage) {
    struct Case {
        const char* file;
        const char* member;
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {"level_end.json", "winDelay", "\"soon\"", "winDelay: must be seconds from 0 to 30"},
        {"level_end.json", "screwAmountToGainTime", "0",
         "screwAmountToGainTime: must be a whole number from 1"},
        {"screens/gameplay_screen.json", "loadingTime", "-4",
         "loadingTime: must be seconds from 0 to 30"},
        {"screens/gameplay_screen.json", "hardPartExtraSeconds", "1e400",
         "entry \"hardPartExtraSeconds\": the number 1e400 is too large"},
        {"monthly_challenge.json", "levelRequiredToUnlock", "-1",
         "levelRequiredToUnlock: must be a whole number from 0"},
        {"remote_config_defaults.json", "value", "18446744073709551615",
         "the value must be a whole number of 32 bits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.member);
        fs::remove_all(content);
        fs::copy(PLANKFALL_TEST_CONTENT_DIR, content, fs::copy_options::recursive);
        // The first entry of the remote defaults is a bool; an int one takes the number.
        if (std::string(c.file) == "remote_config_defaults.json") {
            std::string text = prefs_test::ReadBytes(content / c.file);
            const auto at = text.find("\"interstitialCapTime\", \"type\": \"int\", \"value\": ");
            ASSERT_NE(at, std::string::npos);
            const auto value = text.find("\"value\": ", at) + 9;
            text.replace(value, text.find('}', value) - value, c.value);
            prefs_test::WriteBytes(content / c.file, text);
        } else {
            Spoil(c.file, c.member, c.value);
        }
        const GameRun r = RunGame(PLANKFALL_BINARY, content, data, "quit\\n");
        EXPECT_EQ(r.code, 2) << r.out;
        EXPECT_NE(r.out.find((content / c.file).string() + ": "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}

TEST_F(ContentBoot, TheNamedFolderServesTheRemoteConfigurationToo) {
    Spoil("remote_config.json", "interstitialCapTime", "77");
    // The services come up in the splash, past the consent panel of a fresh profile.
    const GameRun r = RunGame(PLANKFALL_BINARY, content, data,
                              "wait 0.5\\nclick localConsent/acceptBtn\\nwait 1.5\\n"
                              "expect config:interstitialCapTime 77\\n");
    EXPECT_EQ(r.code, 0) << r.out;
}

TEST_F(ContentBoot, AnInstalledProgramReadsTheContentBesideIt) {
    // The layout an install makes: bin/plankfall and share/plankfall/.
    const fs::path root = folder.Path() / "install";
    fs::create_directories(root / "bin");
    fs::create_directories(root / "share");
    std::error_code ec;
    fs::create_hard_link(PLANKFALL_BINARY, root / "bin/plankfall", ec);
    if (ec) fs::copy_file(PLANKFALL_BINARY, root / "bin/plankfall");
    fs::rename(content, root / "share/plankfall");
    const fs::path installed = root / "share/plankfall";
    // A mark only this copy has: a broken file there, which the game must report.
    prefs_test::WriteBytes(installed / "level_end.json", "{\"winDelay\": ");
    const GameRun r = RunGame(root / "bin/plankfall", fs::path(), data, "quit\\n");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find((installed / "level_end.json").string() + ": is not valid JSON"),
              std::string::npos)
        << r.out;
}

}  // namespace

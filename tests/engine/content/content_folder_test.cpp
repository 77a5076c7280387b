// Where the game finds its designer data: the environment's folder, the installed one beside the
// program, the build tree's, and one message naming the places when there is none.

#include "engine/content/content_folder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/engine/prefs/prefs_test_support.hpp"

namespace {

namespace fs = std::filesystem;

/// Sets PLANKFALL_CONTENT_DIR (or clears it) for one scope.
class ContentDirVariable {
  public:
    // Copies the old value into a string before changing anything, because the pointer getenv
    // returns may not stay valid after setenv. A variable that was set but empty is still saved as
    // a value, so it is told apart from one that was not set at all.
    explicit ContentDirVariable(const std::optional<std::string>& value) {
        if (const char* old = std::getenv("PLANKFALL_CONTENT_DIR")) m_saved = old;
        if (value) {
            ::setenv("PLANKFALL_CONTENT_DIR", value->c_str(), 1);
        } else {
            ::unsetenv("PLANKFALL_CONTENT_DIR");
        }
    }
    // Puts back exactly what was there, including the unset state. As a destructor it also runs
    // when a failed ASSERT leaves the test early, so later tests do not inherit the changed
    // environment.
    ~ContentDirVariable() {
        if (m_saved) {
            ::setenv("PLANKFALL_CONTENT_DIR", m_saved->c_str(), 1);
        } else {
            ::unsetenv("PLANKFALL_CONTENT_DIR");
        }
    }

  private:
    // No value means the variable was not set when the scope began, and the destructor then unsets
    // it.
    std::optional<std::string> m_saved;
};

TEST(ContentFolder, TakesTheFirstPlaceThatExistsAndNamesThemAllWhenNoneDoes) {
    prefs_test::TempFolder root;
    const fs::path named = root.Path() / "named";
    const fs::path program = root.Path() / "installed" / "bin";
    const fs::path installed = root.Path() / "installed" / "share" / "plankfall";
    const fs::path buildTree = root.Path() / "build-tree";
    struct Case {
        const char* what;
        std::optional<std::string> variable;
        bool installedExists;
        bool buildTreeExists;
        fs::path expected;  // empty: no folder, and the error holds every fragment
        std::vector<std::string> fragments;
    };
    // With every folder present, the first three rows differ only in the variable, so they show
    // the order of choice. Later rows take folders away. In the last row both fallbacks exist, yet
    // the answer must be empty and the error must name the folder asked for.
    const std::vector<Case> cases = {
        {"the variable wins over the others", named.string(), true, true, named, {}},
        {"an empty variable counts as unset", std::string(), true, true, installed, {}},
        {"beside the installed program", std::nullopt, true, true, installed, {}},
        {"the build tree last", std::nullopt, false, true, buildTree, {}},
        {"nowhere",
         std::nullopt,
         false,
         false,
         {},
         {installed.string(), buildTree.string(), "PLANKFALL_CONTENT_DIR"}},
        // A folder that was asked for by name is not silently replaced by another one.
        {"the variable names no folder",
         (root.Path() / "missing").string(),
         true,
         true,
         {},
         {"PLANKFALL_CONTENT_DIR", (root.Path() / "missing").string()}},
    };
    fs::create_directories(named);
    fs::create_directories(program);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // What the previous row created must go first, or "the build tree last" would still find
        // the installed folder. Removing share/plankfall leaves the sibling bin folder, from which
        // the search starts.
        fs::remove_all(installed);
        fs::remove_all(buildTree);
        if (c.installedExists) fs::create_directories(installed);
        if (c.buildTreeExists) fs::create_directories(buildTree);
        // Declared inside the loop body, so the environment is restored before the next row sets
        // its own value.
        ContentDirVariable variable(c.variable);
        std::string error;
        const fs::path found = engine::FindContentFolder(program, buildTree, error);
        EXPECT_EQ(found, c.expected);
        // The text of the error is checked only for rows that expect no folder.
        if (c.expected.empty()) {
            for (const std::string& f : c.fragments)
                EXPECT_NE(error.find(f), std::string::npos) << f << " in: " << error;
        }
    }
}

// Covers the two calls that take no program or build-tree folder. The variable is declared after
// the temporary folder and so is restored first, while that folder object still lives.
TEST(ContentFolder, EveryReaderFollowsTheVariable) {
    prefs_test::TempFolder elsewhere;
    ContentDirVariable variable(elsewhere.Path().string());
    std::string error;
    EXPECT_EQ(engine::FindContentFolder(error), elsewhere.Path());
    EXPECT_EQ(engine::ContentFolder(), elsewhere.Path());
}

TEST(ContentFolder, TheProgramFolderIsWhereTheRunningProgramLies) {
    const fs::path folder = engine::ExecutableFolder();
    // Stops here on an empty path, because the next check would then look for a relative name in
    // the working directory.
    ASSERT_FALSE(folder.empty());
    // Depends on the test binary being called plankfall_tests, so renaming that target means
    // changing this line.
    EXPECT_TRUE(fs::exists(folder / "plankfall_tests")) << folder;
}

}  // namespace

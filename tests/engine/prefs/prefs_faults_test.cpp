#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>

#include "engine/prefs/prefs_store.hpp"
#include "tests/engine/prefs/prefs_test_support.hpp"

namespace {

namespace fs = std::filesystem;
using engine::OpenResult;
using engine::PrefsStore;
using prefs_test::DiskFull;
using prefs_test::FilesStartingWith;
using prefs_test::LogCapture;
using prefs_test::RawDb;
using prefs_test::ReadBytes;
using prefs_test::TempFolder;
using prefs_test::WriteBytes;

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

/// The files moved aside, without their journals.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
    // A journal moved along with its database ends in "-wal" after the same prefix, so without
    // this filter one moved database could count as two files.
    std::vector<fs::path> found;
    for (const auto& path : FilesStartingWith(dir, "prefs.db.corrupt-")) {
        if (!path.string().ends_with("-wal")) found.push_back(path);
    }
    return found;
}

/// Writes a real store with enough entries to span several pages, then closes it.
void MakeFilledStore(const fs::path& dir) {
    {
        // The inner scope destroys the store before the checks below, which look at the file as a
        // closed store leaves it. The ASSERT lines return from this function alone, so a caller
        // has to look for fatal failures itself.
        PrefsStore store;
        ASSERT_EQ(store.Open(dir), OpenResult::Ok);
        // 300 values of 100 bytes make at least 30000 bytes, well over the 16384 that the size
        // check at the end asks for.
        for (int i = 0; i < 300; ++i) {
            store.SetString("key" + std::to_string(i), std::string(100, 'v'));
        }
        ASSERT_TRUE(store.Flush());
    }
    ASSERT_FALSE(fs::exists(dir / "prefs.db-wal")) << "closing should have checkpointed";
    ASSERT_GT(fs::file_size(dir / "prefs.db"), 4u * 4096u);
}

// One way to spoil a folder. The function runs inside the test, on that test's own folder, and
// leavesJournal states whether prefs.db-wal must exist once it is done.
struct BadFile {
    const char* name;
    std::function<void(const fs::path& dir)> make;
    bool leavesJournal = false;
};

// GoogleTest finds this by argument lookup and uses it to show the parameter; without it a failure
// would print the raw bytes of the struct.
void PrintTo(const BadFile& file, std::ostream* out) {
    *out << file.name;
}

const BadFile kBadFiles[] = {
    {"Garbage",
     [](const fs::path& dir) {
         std::string text;
         while (text.size() < 5000) text += "not a database, just what a broken copy left here\n";
         WriteBytes(dir / "prefs.db", text);
     }},
    {"TruncatedMidFile",
     [](const fs::path& dir) {
         MakeFilledStore(dir);
         // A database file is a whole number of pages, so half of it plus 100 bytes ends inside a
         // page. For example, 40960 bytes become 20580, which is five pages of 4096 and 100 bytes
         // of a sixth.
         fs::resize_file(dir / "prefs.db", fs::file_size(dir / "prefs.db") / 2 + 100);
     }},
    // Cut inside the 100-byte header: SQLite reads the missing bytes as zeros, so only a check of
    // the file tells it from a new, empty one.
    {"TruncatedInHeader",
     [](const fs::path& dir) {
         MakeFilledStore(dir);
         fs::resize_file(dir / "prefs.db", 50);
     }},
    // Every entry still reads, but the list of free pages is garbage: without a check at open the
    // store would start, and then every flush that needs a page would fail.
    {"DamagedFreeList",
     [](const fs::path& dir) {
         MakeFilledStore(dir);
         {
             PrefsStore store;
             ASSERT_EQ(store.Open(dir), OpenResult::Ok);
             // Removing key0 to key249 leaves 50 entries and empties whole pages, which SQLite
             // puts on its free list for later use.
             for (int i = 0; i < 250; ++i) store.DeleteKey("key" + std::to_string(i));
             ASSERT_TRUE(store.Flush());
         }
         std::string bytes = ReadBytes(dir / "prefs.db");
         // The cast keeps bytes of 0x80 and above from turning negative, which would spread sign
         // bits over the values put together below.
         const auto byteAt = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
         // The header stores its numbers with the high byte first: bytes 0x10 and 0x00 give 16 <<
         // 8 | 0 = 4096. Offset 32 holds the number of the first page of the free list.
         const size_t pageSize = byteAt(16) << 8 | byteAt(17);
         const size_t trunk = byteAt(32) << 24 | byteAt(33) << 16 | byteAt(34) << 8 | byteAt(35);
         // Zero would mean an empty free list, and page 1 holds the file header, so a usable
         // number is at least 2. The check also keeps the offset below from wrapping round.
         ASSERT_GT(trunk, 1u) << "deleting should have freed pages";
         // Pages are numbered from 1, so with pages of 4096 bytes page 7 starts at 6 * 4096 =
         // 24576. Just this page is overwritten, which leaves the pages with entries readable.
         for (size_t i = 0; i < pageSize; ++i) bytes[(trunk - 1) * pageSize + i] = char(0xA5);
         WriteBytes(dir / "prefs.db", bytes);
     }},
    // A row that breaks the table's own rules can only come from damage or tampering.
    {"RowBreakingTheTablesRules",
     [](const fs::path& dir) {
         {
             // A real store makes the table, so the row added below meets the store's own
             // constraints and not a copy of them written for the test.
             PrefsStore store;
             ASSERT_EQ(store.Open(dir), OpenResult::Ok);
             store.SetInt("GoldenScrews", 5);
             ASSERT_TRUE(store.Flush());
         }
         RawDb raw(dir / "prefs.db");
         // This shows that the constraint exists. If the plain insert went through, the row forced
         // in below would break no rule and the case would test nothing.
         EXPECT_NE(sqlite3_exec(raw.Get(), "INSERT INTO prefs VALUES ('text as int', 0, 'x')",
                                nullptr, nullptr, nullptr),
                   SQLITE_OK)
             << "the table itself must refuse the row";
         raw.Exec(
             "PRAGMA ignore_check_constraints = ON;"
             "INSERT INTO prefs VALUES ('text as int', 0, 'x')");
     }},
    {"OtherProgramsTables",
     [](const fs::path& dir) {
         RawDb raw(dir / "prefs.db", true);
         raw.Exec(
             "CREATE TABLE scores (name TEXT, points INTEGER);"
             "INSERT INTO scores VALUES ('ann', 10), ('bob', 20)");
     }},
    {"OtherProgramsPrefsTable",
     [](const fs::path& dir) {
         RawDb raw(dir / "prefs.db", true);
         // The table has the name the store uses but other columns, and a key the test asks for
         // later, so a check of the table name alone would take this file for a store.
         raw.Exec(
             "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT);"
             "INSERT INTO prefs VALUES ('GoldenScrews', '5')");
     }},
    // Its rows are only in the journal: left behind, that journal would be replayed into the new
    // store.
    {"OtherProgramsFileWithJournal",
     [](const fs::path& dir) {
         RawDb raw(dir / "prefs.db", true);
         raw.Exec(
             "PRAGMA journal_mode = WAL; CREATE TABLE prefs (key TEXT PRIMARY KEY, v);"
             "INSERT INTO prefs VALUES ('GoldenScrews', 5)");
         // Closing the last connection normally copies the journal into the database and deletes
         // it. Turning that off leaves prefs.db-wal on disk with the rows in it.
         sqlite3_db_config(raw.Get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
     },
     true},
};

class PrefsBadFile : public testing::TestWithParam<BadFile> {
  protected:
    TempFolder folder;
    LogCapture log;
};

TEST_P(PrefsBadFile, IsMovedAsideWithOneErrorAndTheStoreStartsFresh) {
    // A fatal failure inside the lambda leaves the lambda but not the test, so the macro is needed
    // to stop here when the file could not be prepared.
    ASSERT_NO_FATAL_FAILURE(GetParam().make(folder.Path()));
    const std::string wal = folder.Db().string() + "-wal";
    ASSERT_EQ(fs::exists(wal), GetParam().leavesJournal);
    // Both files are read before the open, since afterwards they have other names and a new
    // prefs.db stands in their place.
    const std::string original = ReadBytes(folder.Db());
    const std::string originalWal = GetParam().leavesJournal ? ReadBytes(wal) : "";
    // Making the bad file may itself have run stores, so the log is emptied to count just the
    // lines of the open under test.
    engine::LogSink::Clear();

    auto store = std::make_unique<PrefsStore>();
    ASSERT_EQ(store->Open(folder.Path()), OpenResult::Ok);

    const auto aside = AsideFiles(folder.Path());
    ASSERT_EQ(aside.size(), 1u);
    // The whole name has to match, so a further suffix on the first file moved aside in a folder
    // would fail here.
    EXPECT_TRUE(std::regex_match(aside[0].filename().string(),
                                 std::regex(R"(prefs\.db\.corrupt-\d{8}-\d{6})")))
        << aside[0];
    EXPECT_EQ(ReadBytes(aside[0]), original) << "the bad file must be kept as it was";
    // SQLite looks for a journal under the database's name plus "-wal", so both files must get the
    // same new name. The bytes are compared before RawDb opens the pair, because closing that
    // connection may fold the journal into the database and delete it.
    if (GetParam().leavesJournal) {
        EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), originalWal);
        // Kept together, the moved file still opens with its rows.
        EXPECT_EQ(RawDb(aside[0]).Scalar("SELECT v FROM prefs"), "5");
    }

    const auto errors = LogCapture::Errors();
    ASSERT_EQ(errors.size(), 1u);
    // The new name begins with the old path, so the closing quote is part of the search: without
    // it, a line naming just the moved file would pass.
    EXPECT_TRUE(Contains(errors[0], folder.Db().string() + "\"")) << errors[0];
    EXPECT_TRUE(Contains(errors[0], aside[0].string())) << errors[0];

    EXPECT_FALSE(store->HasKey("GoldenScrews"));
    EXPECT_FALSE(store->HasKey("key0"));
    store->SetInt("GoldenScrews", 12);
    ASSERT_TRUE(store->Flush());
    // The store must let go of the folder first, or the second open would be refused as locked.
    store.reset();

    PrefsStore reopened;
    ASSERT_EQ(reopened.Open(folder.Path()), OpenResult::Ok);
    EXPECT_EQ(reopened.GetInt("GoldenScrews"), 12);
    EXPECT_EQ(AsideFiles(folder.Path()).size(), 1u);
    EXPECT_EQ(LogCapture::Errors().size(), 1u) << "the new file must open cleanly";
}

// The entry's name becomes the last part of the test name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Files, PrefsBadFile, testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

class PrefsFaults : public testing::Test {
  protected:
    TempFolder folder;
    LogCapture log;
};

TEST_F(PrefsFaults, SecondBadFileIsKeptBesideTheFirst) {
    // Both land in the same second as a rule, so the second name must not clobber the first.
    for (const char* bytes : {"first bad file", "second bad file"}) {
        // The padding makes both files longer than the 100-byte SQLite header, so they are judged
        // as garbage and not as a cut header.
        WriteBytes(folder.Db(), std::string(bytes) + std::string(600, '#'));
        PrefsStore store;
        ASSERT_EQ(store.Open(folder.Path()), OpenResult::Ok);
    }
    const auto aside = AsideFiles(folder.Path());
    ASSERT_EQ(aside.size(), 2u);
    // Sixteen characters cover either text and some padding: 14 letters and spaces plus "##", or
    // 15 plus "#". Sorting the contents keeps the check independent of how the two file names
    // sort.
    std::vector<std::string> contents = {ReadBytes(aside[0]).substr(0, 16),
                                         ReadBytes(aside[1]).substr(0, 16)};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents[0], "first bad file##");
    EXPECT_EQ(contents[1], "second bad file#");
    EXPECT_EQ(LogCapture::Errors().size(), 2u);
}

TEST_F(PrefsFaults, EmptyFileIsANewStoreNotADamagedOne) {
    // SQLite takes a file of zero bytes for a new database, so nothing is lost by using it in
    // place. A file cut to 50 bytes, as in the table above, is moved aside instead.
    WriteBytes(folder.Db(), "");
    PrefsStore store;
    ASSERT_EQ(store.Open(folder.Path()), OpenResult::Ok);
    store.SetInt("k", 1);
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(AsideFiles(folder.Path()).empty());
    EXPECT_TRUE(LogCapture::Errors().empty());
}

TEST_F(PrefsFaults, SecondOpenOnTheSameFolderIsRefusedWhileTheFirstHoldsIt) {
    auto first = std::make_unique<PrefsStore>();
    ASSERT_EQ(first->Open(folder.Path()), OpenResult::Ok);
    first->SetInt("owner", 1);
    ASSERT_TRUE(first->Flush());

    {
        PrefsStore second;
        EXPECT_EQ(second.Open(folder.Path()), OpenResult::Locked);
        const auto errors = LogCapture::Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(Contains(errors[0], folder.Path().string())) << errors[0];
        EXPECT_TRUE(Contains(errors[0], "another running copy")) << errors[0];
        EXPECT_FALSE(second.HasKey("owner")) << "a refused store reads nothing of the file";
        // The change must not reach the file through a refused store, and Flush has to say so. The
        // raw connection can still read the file, so the hold on the folder does not shut out
        // other SQLite readers.
        second.SetInt("owner", 2);
        EXPECT_FALSE(second.Flush());
        EXPECT_EQ(RawDb(folder.Db()).Int("owner"), 1);
    }

    // The refused store has been destroyed by now, and that must not have ended the first one's
    // hold or its ability to write.
    first->SetInt("owner", 3);
    EXPECT_TRUE(first->Flush());
    first.reset();

    PrefsStore third;
    ASSERT_EQ(third.Open(folder.Path()), OpenResult::Ok);
    EXPECT_EQ(third.GetInt("owner"), 3);
    EXPECT_EQ(LogCapture::Errors().size(), 1u);
}

TEST_F(PrefsFaults, FolderThatCannotBeMadeFailsAndKeepsEntriesInMemory) {
    // A regular file in the middle of the path makes creating the folder fail even for root, which
    // a permission change would not.
    WriteBytes(folder.Path() / "blocker", "a file where a folder should go");
    PrefsStore store;
    EXPECT_EQ(store.Open(folder.Path() / "blocker" / "save"), OpenResult::Failed);
    const auto errors = LogCapture::Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(Contains(errors[0], "blocker")) << errors[0];

    store.SetInt("k", 5);
    EXPECT_EQ(store.GetInt("k"), 5);
    // After a failed open, Flush fails and the change stays pending. This differs from a store
    // that was never opened, whose Flush succeeds with no file.
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.HasPendingChanges());
}

TEST_F(PrefsFaults, FailedFlushKeepsChangesPendingAndTheFileIntact) {
    auto store = std::make_unique<PrefsStore>();
    ASSERT_EQ(store->Open(folder.Path()), OpenResult::Ok);
    store->SetInt("kept", 1);
    store->SetInt("deleted", 2);
    ASSERT_TRUE(store->Flush());

    store->SetInt("kept", 10);
    store->SetInt("added", 5);
    store->SetString("big", std::string(20000, 'y'));
    store->DeleteKey("deleted");
    int written = 0;
    store->SetOnWritten([&] { ++written; });
    {
        DiskFull full;
        EXPECT_FALSE(store->Flush());
        EXPECT_FALSE(store->Flush()) << "still full: the retry fails the same way";
    }
    EXPECT_EQ(written, 0) << "a failed flush changed nothing to copy";
    const auto errors = LogCapture::Errors();
    ASSERT_EQ(errors.size(), 1u) << "one line for a run of failures";
    EXPECT_TRUE(Contains(errors[0], folder.Db().string())) << errors[0];
    EXPECT_EQ(store->FailedFlushes(), 2);
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_EQ(store->GetInt("kept"), 10);
    {
        RawDb raw(folder.Db());
        EXPECT_EQ(raw.Scalar("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(raw.Int("kept"), 1);
        EXPECT_EQ(raw.Int("deleted"), 2);
        EXPECT_FALSE(raw.Row("added"));
    }

    ASSERT_TRUE(store->Flush());
    EXPECT_FALSE(store->HasPendingChanges());
    EXPECT_EQ(store->FailedFlushes(), 0);
    EXPECT_EQ(engine::LogSink::CountContaining("after 2 failed tries", engine::LogLevel::Info), 1u);
    {
        RawDb raw(folder.Db());
        EXPECT_EQ(raw.Int("kept"), 10);
        EXPECT_EQ(raw.Int("added"), 5);
        EXPECT_FALSE(raw.Row("deleted"));
        EXPECT_EQ(raw.Row("big")->text.size(), 20000u);
    }

    // A delete-all that fails must not empty the file either.
    store->DeleteAll();
    store->SetInt("after", 1);
    {
        DiskFull full;
        EXPECT_FALSE(store->Flush());
    }
    EXPECT_EQ(RawDb(folder.Db()).Scalar("SELECT count(*) FROM prefs"), "3");
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(RawDb(folder.Db()).Scalar("SELECT group_concat(key) FROM prefs"), "after");

    store.reset();
    PrefsStore reopened;
    ASSERT_EQ(reopened.Open(folder.Path()), OpenResult::Ok);
    EXPECT_EQ(reopened.GetInt("after"), 1);
    EXPECT_FALSE(reopened.HasKey("kept"));
}

// A save folder removed under a running store: writes to the still-open file would reach no path
// and be lost at exit, so the next flush makes folder, lock and file again and writes every entry,
// whether or not it changed since the last flush. While the folder cannot be made (a file stands
// in its way) flushes fail and keep everything pending, and the first one that can make it writes
// it all.
TEST_F(PrefsFaults, RemovedFolderIsMadeAgainWithEveryEntry) {
    const fs::path save = folder.Path() / "save";
    auto owned = std::make_unique<PrefsStore>();
    PrefsStore& store = *owned;
    ASSERT_EQ(store.Open(save), OpenResult::Ok);
    store.SetInt("flushed", 1);
    store.SetString("text", "kept");
    store.SetInt("gone", 7);
    ASSERT_TRUE(store.Flush());
    store.DeleteKey("gone");
    ASSERT_TRUE(store.Flush());
    EXPECT_TRUE(store.FileInPlace());

    fs::remove_all(save);
    EXPECT_FALSE(store.FileInPlace());
    EXPECT_TRUE(store.Flush()) << "nothing changed, yet the file must come back";
    EXPECT_TRUE(store.FileInPlace());
    {
        RawDb raw(save / "prefs.db");
        EXPECT_EQ(raw.Int("flushed"), 1);
        EXPECT_EQ(raw.Row("text")->text, "kept");
        EXPECT_FALSE(raw.Row("gone"));
    }
    EXPECT_EQ(engine::LogSink::CountContaining("went away while the game ran",
                                               engine::LogLevel::Warning),
              1u);

    // Gone again, and this time a file stands where the folder should be.
    fs::remove_all(save);
    WriteBytes(save, "in the way");
    store.SetInt("later", 2);
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.Flush()) << "still in the way";
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_FALSE(store.FileInPlace());
    EXPECT_TRUE(Contains(store.LastFlushError(), save.string())) << store.LastFlushError();
    EXPECT_EQ(LogCapture::Errors().size(), 1u) << "one line for the run of failures";
    EXPECT_EQ(store.GetInt("later"), 2);

    fs::remove(save);
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_EQ(store.FailedFlushes(), 0);

    // The folder made again is a save folder like the first: locked against a second copy, and
    // read back whole by the next start.
    PrefsStore second;
    EXPECT_EQ(second.Open(save), OpenResult::Locked);
    owned.reset();
    PrefsStore reopened;
    ASSERT_EQ(reopened.Open(save), OpenResult::Ok);
    EXPECT_EQ(reopened.GetInt("flushed"), 1);
    EXPECT_EQ(reopened.GetInt("later"), 2);
    EXPECT_EQ(reopened.GetString("text"), "kept");
}

// Something else put at the file's path (a copy restored over it) is not the file the store has
// open either: the running game's entries are what the player played, so they are written there.
TEST_F(PrefsFaults, FileReplacedUnderTheStoreTakesTheStoresEntries) {
    PrefsStore store;
    ASSERT_EQ(store.Open(folder.Path()), OpenResult::Ok);
    store.SetInt("level", 9);
    ASSERT_TRUE(store.Flush());
    {
        PrefsStore other;
        ASSERT_EQ(other.Open(folder.Path() / "elsewhere"), OpenResult::Ok);
        other.SetInt("level", 1);
        other.SetInt("stale", 1);
        ASSERT_TRUE(other.Flush());
    }
    fs::remove(folder.Db());
    fs::remove(folder.Path() / "prefs.db-wal");
    fs::copy_file(folder.Path() / "elsewhere" / "prefs.db", folder.Db());
    EXPECT_FALSE(store.FileInPlace());
    ASSERT_TRUE(store.Flush());
    RawDb raw(folder.Db());
    EXPECT_EQ(raw.Scalar("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(raw.Int("level"), 9);
    EXPECT_FALSE(raw.Row("stale"));
}

}  // namespace

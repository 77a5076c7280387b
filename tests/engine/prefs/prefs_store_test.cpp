/*
 * Exercises the preference store from two sides: through its own getters and setters, and through
 * a second, raw SQLite connection that shows what the file really holds. Most tests follow one
 * path: open a store on a private folder, change entries in memory, compare them with the
 * unchanged file, flush, and compare again. Others run a store that was never opened, which keeps
 * its entries in memory. Transactions, the written hook and reopening are checked against the same
 * split between memory and file. Because raw reads go beside the store, a correct getter cannot
 * hide a missing or early write.
 */
#include "engine/prefs/prefs_store.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "tests/engine/prefs/prefs_test_support.hpp"

namespace {

using engine::OpenResult;
using engine::PrefsStore;
using prefs_test::LogCapture;
using prefs_test::RawDb;
using prefs_test::TempFolder;

// Each test gets a fresh fixture, so no rows or log lines carry over. Stores are locals of the
// test body and are destroyed before the fixture, so their file is closed by the time the folder
// is removed.
class PrefsStoreTest : public testing::Test {
  protected:
    // Uses EXPECT because ASSERT returns without a value and does not compile in a function that
    // returns a pointer. A failed open is therefore reported, but the test goes on with that
    // store.
    std::unique_ptr<PrefsStore> OpenStore() {
        auto store = std::make_unique<PrefsStore>();
        EXPECT_EQ(store->Open(folder.Path()), OpenResult::Ok);
        return store;
    }

    TempFolder folder;
    LogCapture log;
};

TEST_F(PrefsStoreTest, WriteIsReadAtOnceAndReachesTheFileOnlyAtFlush) {
    auto store = OpenStore();
    EXPECT_FALSE(store->HasPendingChanges());
    store->SetInt("GoldenScrews", 250);
    store->SetFloat("Volume", 0.75f);
    store->SetString("LastTimeClaim", "2026-12-23 05:27:00");

    EXPECT_EQ(store->GetInt("GoldenScrews"), 250);
    EXPECT_EQ(store->GetFloat("Volume"), 0.75f);
    EXPECT_EQ(store->GetString("LastTimeClaim"), "2026-12-23 05:27:00");
    EXPECT_TRUE(store->HasPendingChanges());
    {
        // RawDb opens without the create flag, and Row reports a failure if the table is missing.
        // This block thus also requires that Open alone has made the file and its prefs table,
        // before any flush.
        RawDb raw(folder.Db());
        EXPECT_FALSE(raw.Row("GoldenScrews"));
        EXPECT_FALSE(raw.Row("Volume"));
        EXPECT_FALSE(raw.Row("LastTimeClaim"));
    }

    ASSERT_TRUE(store->Flush());
    EXPECT_FALSE(store->HasPendingChanges());
    {
        RawDb raw(folder.Db());
        EXPECT_EQ(raw.Int("GoldenScrews"), 250);
        ASSERT_TRUE(raw.Row("Volume"));
        // A float is kept in the file as the integer value of its bits, not as an SQL real: 0.75f
        // is 0x3F400000, so the row holds 1061158912. The cast compares just the low 32 bits, so
        // it holds whether the integer was stored signed or unsigned.
        EXPECT_EQ(static_cast<uint32_t>(raw.Row("Volume")->number), std::bit_cast<uint32_t>(0.75f));
        ASSERT_TRUE(raw.Row("LastTimeClaim"));
        EXPECT_EQ(raw.Row("LastTimeClaim")->text, "2026-12-23 05:27:00");
    }

    // A later change is pending again while the file keeps the flushed value.
    store->SetInt("GoldenScrews", 240);
    EXPECT_EQ(store->GetInt("GoldenScrews"), 240);
    EXPECT_TRUE(store->HasPendingChanges());
    // The temporary connection closes at the end of the statement, so no reader is open when the
    // next flush writes.
    EXPECT_EQ(RawDb(folder.Db()).Int("GoldenScrews"), 250);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(RawDb(folder.Db()).Int("GoldenScrews"), 240);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PrefsStoreTest, TransactionHoldsFlushesUntilItsOutermostScopeCloses) {
    auto store = OpenStore();
    {
        const PrefsStore::Transaction grant(*store);
        store->SetInt("GoldenScrews", 900);
        // The held call returns false but is remembered: it is this request that makes the closing
        // scope write.
        EXPECT_FALSE(store->Flush()) << "a held flush must not claim the file has the change";
        {
            const PrefsStore::Transaction inner(*store);
            store->SetInt("BlueCards", 5);
            store->Flush();
        }
        // Closing the inner scope must not write half of the outer one.
        EXPECT_TRUE(store->HasPendingChanges());
        // Declared after the outer transaction and so destroyed before it: the raw connection is
        // already closed when the transaction's end writes to the file.
        RawDb raw(folder.Db());
        EXPECT_FALSE(raw.Row("GoldenScrews"));
        EXPECT_FALSE(raw.Row("BlueCards"));
    }
    EXPECT_FALSE(store->HasPendingChanges());
    RawDb raw(folder.Db());
    EXPECT_EQ(raw.Int("GoldenScrews"), 900);
    EXPECT_EQ(raw.Int("BlueCards"), 5);

    // A scope that asked for no flush writes nothing when it closes.
    {
        const PrefsStore::Transaction quiet(*store);
        store->SetInt("GoldenScrews", 800);
    }
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_EQ(RawDb(folder.Db()).Int("GoldenScrews"), 900);
    EXPECT_TRUE(log.Errors().empty());
}

// Leaving by exception must be told apart from a normal close, since the flush was requested in
// both cases. Here the request is dropped during unwinding instead of being carried out.
TEST_F(PrefsStoreTest, TransactionLeftByAnExceptionWritesNothing) {
    auto store = OpenStore();
    try {
        const PrefsStore::Transaction grant(*store);
        store->SetInt("BlueCards", 5);
        store->Flush();
        throw std::runtime_error("the grant failed half-way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(RawDb(folder.Db()).Row("BlueCards"));
    // The store works normally afterwards: the next flush is not held.
    store->SetInt("GoldenScrews", 900);
    // The hold must end with the scope even when the write is dropped. If it stayed, this and
    // every later flush would return false.
    EXPECT_FALSE(store->InTransaction());
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(RawDb(folder.Db()).Int("GoldenScrews"), 900);
}

TEST_F(PrefsStoreTest, ReadOfAnotherKindGivesTheCallersDefault) {
    PrefsStore store;
    store.SetInt("int", 7);
    store.SetFloat("float", 1.5f);
    store.SetString("string", "text");

    // One row per key, with the getters that should find a value. A getter whose flag is false
    // must return the default passed in, and those defaults differ from the stored values, so the
    // two outcomes cannot be confused.
    struct Case {
        const char* key;
        bool readsInt, readsFloat, readsString;
    };
    const Case cases[] = {
        {"int", true, false, false},
        {"float", false, true, false},
        {"string", false, false, true},
        {"absent", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.GetInt(c.key, -3), c.readsInt ? 7 : -3);
        EXPECT_EQ(store.GetFloat(c.key, -2.25f), c.readsFloat ? 1.5f : -2.25f);
        EXPECT_EQ(store.GetString(c.key, "def"), c.readsString ? "text" : "def");
        // HasKey ignores the kind: it is true for a key even where two of the three getters fall
        // back to their defaults.
        EXPECT_EQ(store.HasKey(c.key), std::string(c.key) != "absent");
    }

    // Writing another kind replaces the entry: the old kind now reads as absent.
    store.SetString("int", "now text");
    EXPECT_EQ(store.GetInt("int", -3), -3);
    EXPECT_EQ(store.GetString("int"), "now text");
}

TEST_F(PrefsStoreTest, DeleteAndDeleteAllReachTheFileAtFlush) {
    auto store = OpenStore();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetString("c", "three");
    ASSERT_TRUE(store->Flush());

    store->DeleteKey("a");
    // Deleting a key that does not exist must be harmless, and must not disturb the pending delete
    // of "a".
    store->DeleteKey("never-written");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", 9), 9);
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_EQ(RawDb(folder.Db()).Int("a"), 1);
    ASSERT_TRUE(store->Flush());
    EXPECT_FALSE(RawDb(folder.Db()).Row("a"));
    EXPECT_EQ(RawDb(folder.Db()).Int("b"), 2);

    // Deleted and written again before a flush: the file ends with the new value.
    store->DeleteKey("b");
    store->SetInt("b", 22);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(RawDb(folder.Db()).Int("b"), 22);

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
    store->SetInt("c", 33);  // written after the delete-all, so it must survive it
    EXPECT_TRUE(store->HasPendingChanges());
    // The file still has the rows "b" and "c" from the earlier flushes. Neither the delete-all nor
    // the new "c" has reached it.
    EXPECT_EQ(RawDb(folder.Db()).Scalar("SELECT count(*) FROM prefs"), "2");
    ASSERT_TRUE(store->Flush());
    {
        RawDb raw(folder.Db());
        // group_concat joins all keys with commas, so a surviving "b" would show up beside "c" in
        // the result.
        EXPECT_EQ(raw.Scalar("SELECT group_concat(key) FROM prefs"), "c");
        EXPECT_EQ(raw.Int("c"), 33);
        // "c" was a string before, so its row must carry the integer kind, 0, and not just a new
        // value.
        EXPECT_EQ(raw.Row("c")->kind, 0);
    }

    // The old store is closed first. Assigning directly would open the second store while the
    // first still had the file open.
    store.reset();
    store = OpenStore();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("c"), 33);
}

TEST_F(PrefsStoreTest, ReopenReadsBackEveryValueExactly) {
    const int32_t ints[] = {0, 1, -1, std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max()};
    const float floats[] = {0.1f,
                            -0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::infinity(),
                            std::bit_cast<float>(0x7fc12345u),  // a NaN with a payload
                            16777217.0f};
    // Strings with an inner nul need an explicit length, because construction from a plain literal
    // stops at the nul: "with\0nul" would shrink from 8 bytes to 4. The quoted entries break any
    // statement that pastes text into SQL instead of binding it.
    const std::string strings[] = {
        "",
        "plain",
        "Zoë, 日本語, 🔩",
        std::string("with\0nul", 8),
        "it's \"quoted\"'); DROP TABLE prefs; --",
        std::string(100000, 'x'),
    };
    // Keys come from outside too, so they take whatever a string can hold.
    const std::string oddKeys[] = {"", "x'; DROP TABLE prefs; --", "Zoë", std::string("k\0ey", 4)};

    {
        // The inner scope destroys the writing store, so the values below can come only from the
        // file.
        auto store = OpenStore();
        for (size_t i = 0; i < std::size(ints); ++i)
            store->SetInt("int" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < std::size(floats); ++i) {
            store->SetFloat("float" + std::to_string(i), floats[i]);
        }
        for (size_t i = 0; i < std::size(strings); ++i) {
            store->SetString("string" + std::to_string(i), strings[i]);
        }
        for (size_t i = 0; i < std::size(oddKeys); ++i) store->SetInt(oddKeys[i], 1000 + int(i));
        store->SetInt("changed kind", 5);
        store->SetFloat("changed kind", 5.5f);
        ASSERT_TRUE(store->Flush());
    }

    auto store = OpenStore();
    for (size_t i = 0; i < std::size(ints); ++i) {
        // The default 12345 is not among the stored integers, so a lost entry cannot pass as a
        // match.
        EXPECT_EQ(store->GetInt("int" + std::to_string(i), 12345), ints[i]) << i;
    }
    for (size_t i = 0; i < std::size(floats); ++i) {
        // Bits are compared because == fails both ways here: a NaN is unequal to itself, while
        // -0.0f equals 0.0f and would hide a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(store->GetFloat("float" + std::to_string(i), 3.0f)),
                  std::bit_cast<uint32_t>(floats[i]))
            << i;
    }
    for (size_t i = 0; i < std::size(strings); ++i) {
        EXPECT_EQ(store->GetString("string" + std::to_string(i), "default"), strings[i]) << i;
    }
    for (size_t i = 0; i < std::size(oddKeys); ++i) {
        EXPECT_EQ(store->GetInt(oddKeys[i]), 1000 + int(i)) << i;
    }
    EXPECT_EQ(store->GetFloat("changed kind"), 5.5f);
    EXPECT_EQ(store->GetInt("changed kind", -1), -1);
    EXPECT_FALSE(store->HasPendingChanges());
    // 5 integers, 7 floats, 6 strings, 4 odd keys and the one key that changed kind make 23 rows.
    // A key cut at its nul or a second row for the changed kind would show here or in the reads
    // above.
    EXPECT_EQ(RawDb(folder.Db()).Scalar("SELECT count(*) FROM prefs"),
              std::to_string(std::size(ints) + std::size(floats) + std::size(strings) +
                             std::size(oddKeys) + 1));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PrefsStoreTest, FlushWritesOnlyWhatChanged) {
    auto store = OpenStore();
    store->SetInt("touched", 1);
    store->SetInt("untouched", 2);
    ASSERT_TRUE(store->Flush());

    // Alter a row behind the store's back: a flush that rewrote every entry would undo this.
    RawDb(folder.Db()).Exec("UPDATE prefs SET value = 99 WHERE key = 'untouched'");

    store->SetInt("touched", 1);  // the same value again is no change
    EXPECT_FALSE(store->HasPendingChanges());
    store->SetFloat("zero", 0.0f);
    ASSERT_TRUE(store->Flush());
    // Change detection has to compare bits, since -0.0f == 0.0f is true and would drop this write.
    store->SetFloat("zero", -0.0f);  // equal as numbers, but another value
    EXPECT_TRUE(store->HasPendingChanges());
    store->SetInt("touched", 3);
    ASSERT_TRUE(store->Flush());

    RawDb raw(folder.Db());
    EXPECT_EQ(raw.Int("touched"), 3);
    // The store still holds 2 for this key in memory, so 99 survives the two later flushes only if
    // they leave unchanged entries alone.
    EXPECT_EQ(raw.Int("untouched"), 99);
    EXPECT_EQ(static_cast<uint32_t>(*raw.Int("zero")), std::bit_cast<uint32_t>(-0.0f));
}

// The web page copies the save folder to the browser's storage from this hook: it must fire
// after every flush that changed the file, and only then.
TEST_F(PrefsStoreTest, WrittenHookFollowsEveryFlushThatChangedTheFile) {
    auto store = OpenStore();
    int written = 0;
    bool fileHeldTheWrite = false;
    // The hook reads through its own connection, which sees committed data only. The flag
    // therefore becomes true just when the write is finished before the hook is called.
    store->SetOnWritten([&] {
        ++written;
        fileHeldTheWrite = RawDb(folder.Db()).Int("k") == store->GetInt("k");
    });
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(written, 0) << "nothing pending, nothing written";

    store->SetInt("k", 1);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(written, 1);
    EXPECT_TRUE(fileHeldTheWrite) << "the hook runs once the file has the change";
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(written, 1);

    {
        PrefsStore::Transaction both(*store);
        store->SetInt("k", 2);
        store->Flush();
        EXPECT_EQ(written, 1) << "a transaction holds the flush, and the hook with it";
    }
    // The second call comes from the closing scope, which carries out the held flush and runs the
    // hook once.
    EXPECT_EQ(written, 2);
    store->DeleteAll();
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(written, 3) << "deleting everything changes the file too";

    PrefsStore memoryOnly;
    memoryOnly.SetOnWritten([&] { ++written; });
    memoryOnly.SetInt("k", 1);
    EXPECT_TRUE(memoryOnly.Flush());
    EXPECT_EQ(written, 3) << "a store without a file writes nothing";
}

TEST_F(PrefsStoreTest, OpenCreatesAMissingFolderForItsOwnerOnly) {
    // Both "new" and "save" are missing, so Open has to create the parent as well. The mode is
    // checked on the innermost folder.
    const auto dir = folder.Path() / "new" / "save";
    PrefsStore store;
    ASSERT_EQ(store.Open(dir), OpenResult::Ok);
    // The struct keyword is required: the function stat hides the type of the same name.
    struct stat info {};
    ASSERT_EQ(::stat(dir.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(store.FilePath(), dir / "prefs.db");
    store.SetInt("k", 1);
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.db"));
}

TEST_F(PrefsStoreTest, StoreWithoutFileKeepsEntriesInMemory) {
    PrefsStore store;
    store.SetInt("k", 4);
    EXPECT_TRUE(store.HasPendingChanges());
    // With no file to write, a flush still succeeds and clears the pending state, so callers need
    // no special case for a store in memory.
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_EQ(store.GetInt("k"), 4);
    store.DeleteKey("k");
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_TRUE(store.FilePath().empty());
}

TEST_F(PrefsStoreTest, CurrentStoreIsTheInstalledOneOrTheBuiltIn) {
    engine::PrefsStore& builtIn = engine::Prefs();
    EXPECT_TRUE(builtIn.FilePath().empty());
    PrefsStore mine;
    engine::SetPrefs(&mine);
    engine::Prefs().SetInt("through current", 8);
    EXPECT_EQ(&engine::Prefs(), &mine);
    EXPECT_EQ(mine.GetInt("through current"), 8);
    // The current store is a process-wide pointer to an object it does not own. It must be reset
    // before "mine" goes out of scope, or later callers of Prefs() would use a destroyed store.
    engine::SetPrefs(nullptr);
    EXPECT_EQ(&engine::Prefs(), &builtIn);
    EXPECT_FALSE(builtIn.HasKey("through current"));
}

}  // namespace

/*
 * Checks how typed values become entries of the preference store and how they read back. Values go
 * in through the ExtendedPrefs setters, and the tests then look at the raw entry in
 * `engine::Prefs()` or at what the matching getter returns; some plant a raw entry first to see
 * how a getter copes with it. The fixture tests reuse a few short key names, so a later write
 * replaces an earlier one. The flush test opens a file store for each case instead, to see which
 * writes reach the disk.
 */
#include "game/profile/extended_prefs.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/game/profile/profile_test_support.hpp"

namespace {

using engine::Color;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using game::ExtendedPrefs;
using prefs_test::LogCapture;

// Sample record mixing an integer, a float, a string and a nested vector, so one value exercises
// several conversions. The defaulted `==` compares floats by value, so a record holding NaN is
// unequal even to itself; tests with such values compare field by field.
struct DayRecord {
    int day = 0;
    float progress = 0;
    std::string label;
    Vec2 offset;
    bool operator==(const DayRecord&) const = default;
};
// Keep this list in step with the struct: the JSON text expected further down has these names in
// this order.
PREFS_RECORD(DayRecord, day, progress, label, offset)

class ExtendedPrefsTest : public profile_test::CleanPrefs {};

// Compares floats by representation. `==` would take -0.0 for 0.0 and would call a NaN different
// from itself.
std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

TEST_F(ExtendedPrefsTest, BooleansReadTrueOnlyForAStoredOne) {
    struct Case {
        const char* stored;  // nullptr: absent
        int value;
        int defaultArg;  // -1: the one-argument reader
        bool expected;
    };
    // The default counts only when the key is absent or holds another kind. A stored 2 with
    // default true still reads false, because an integer is there and it is not 1.
    const std::vector<Case> cases = {
        {nullptr, 0, -1, false}, {nullptr, 0, 1, true},  {nullptr, 0, 0, false},
        {"int", 1, -1, true},    {"int", 1, 0, true},    {"int", 1, 1, true},
        {"int", 0, 1, false},    {"int", 2, 1, false},   {"int", 2, -1, false},
        {"int", -1, 1, false},   {"string", 0, 1, true},  // another kind: the store's default
    };
    for (const auto& c : cases) {
        engine::Prefs().DeleteAll();
        if (c.stored && std::string(c.stored) == "int") engine::Prefs().SetInt("Flag", c.value);
        // The text is "1" on purpose: a getter that converted strings to numbers would pass for
        // default true, so what this row pins is that a string entry does not break the read.
        if (c.stored && std::string(c.stored) == "string") engine::Prefs().SetString("Flag", "1");
        const bool got = c.defaultArg < 0 ? ExtendedPrefs::GetBool("Flag")
                                          : ExtendedPrefs::GetBool("Flag", c.defaultArg == 1);
        EXPECT_EQ(got, c.expected)
            << (c.stored ? c.stored : "absent") << " " << c.value << " default " << c.defaultArg;
    }
    ExtendedPrefs::SetBool("Flag", true);
    // The fallback 9 is neither 0 nor 1, so a setter that stored nothing could not pass here or
    // below.
    EXPECT_EQ(engine::Prefs().GetInt("Flag", 9), 1);
    ExtendedPrefs::SetBool("Flag", false);
    EXPECT_EQ(engine::Prefs().GetInt("Flag", 9), 0);
}

TEST_F(ExtendedPrefsTest, AbsentKeysReadAsTheirTypesDefaults) {
    EXPECT_EQ(ExtendedPrefs::GetInt("none"), 0);
    EXPECT_EQ(ExtendedPrefs::GetString("none"), "");
    EXPECT_EQ(ExtendedPrefs::GetVector2("none"), (Vec2{0, 0}));
    EXPECT_EQ(ExtendedPrefs::GetVector3("none"), (Vec3{0, 0, 0}));
    EXPECT_EQ(ExtendedPrefs::GetVector4("none"), (Vec4{0, 0, 0, 0}));
    // Transparent black, not the colour type's own opaque white.
    EXPECT_EQ(ExtendedPrefs::GetColor("none"), (Color{0, 0, 0, 0}));
    // The default is the identity rotation, with w = 1, and not four zeros like the Vec4 above.
    EXPECT_EQ(ExtendedPrefs::GetQuaternion("none"), (Quat{0, 0, 0, 1}));
    EXPECT_TRUE(ExtendedPrefs::GetList<int>("none").empty());
    EXPECT_EQ(ExtendedPrefs::GetObject<DayRecord>("none"), DayRecord{});

    // The same absent key again, now with a caller's default, which must come back unchanged and
    // replace the type's own.
    EXPECT_EQ(ExtendedPrefs::GetVector2("none", {3, 4}), (Vec2{3, 4}));
    EXPECT_EQ(ExtendedPrefs::GetColor("none", Color::Red()), Color::Red());
    EXPECT_EQ(ExtendedPrefs::GetQuaternion("none", {0, 0, 1, 0}), (Quat{0, 0, 1, 0}));
    const DayRecord fallback{3, 0.5f, "three", {1, 2}};
    EXPECT_EQ(ExtendedPrefs::Get("none", fallback), fallback);
    // Reading never creates the entry.
    EXPECT_FALSE(engine::Prefs().HasKey("none"));
}

TEST_F(ExtendedPrefsTest, FloatsSurviveAWriteAndAReadBitForBit) {
    // Covers both signs, zero with a sign, the smallest normal and denormal values and the largest
    // finite one. 16777217 is 2^24 + 1, which a float cannot hold, so the literal already is
    // 16777216 before it is stored.
    const std::vector<float> values = {
        0.1f,           1.0f / 3.0f,  -0.0f,
        7.038531e-26f,  // rounds wrongly through a short decimal
        -7.038531e-26f, FLT_MIN,      std::numeric_limits<float>::denorm_min(),
        FLT_MAX,        -123456.789f, 16777217.0f};
    for (float f : values) {
        // Dividing gives more values with long fractions, and pushes the smallest inputs further
        // down: FLT_MIN / 7 is a denormal and denorm_min / 7 rounds to zero, keeping its sign.
        ExtendedPrefs::SetVector4("v", {f, -f, f / 7, f / 3});
        const Vec4 back = ExtendedPrefs::GetVector4("v");
        EXPECT_EQ(Bits(back.x), Bits(f)) << f;
        EXPECT_EQ(Bits(back.y), Bits(-f)) << f;
        EXPECT_EQ(Bits(back.z), Bits(f / 7)) << f;
        EXPECT_EQ(Bits(back.w), Bits(f / 3)) << f;
    }
    ExtendedPrefs::SetList<float>("floats", values);
    const auto list = ExtendedPrefs::GetList<float>("floats");
    // Stops here on a wrong length, so the loop below cannot index past the end of `list`.
    ASSERT_EQ(list.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(Bits(list[i]), Bits(values[i]));
    // The short form is kept where it is exact.
    ExtendedPrefs::SetVector2("short", {0.1f, 2.5f});
    // Widened to double, 0.1f would print as 0.10000000149011612. The exact comparison makes sure
    // the writer picks the shortest text that still reads back as the same float.
    EXPECT_EQ(engine::Prefs().GetString("short"), R"({"x":0.1,"y":2.5})");
}

TEST_F(ExtendedPrefsTest, NonFiniteFloatsSurviveWhereverTheySitAndKeepTheFiniteOnes) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The NaNs differ only in their bits: sign, quiet or signaling, and a payload of 0x123 in the
    // last one. All of them must come back exactly, so a path that turns every NaN into the
    // default one fails.
    const std::vector<float> odd = {inf,
                                    -inf,
                                    nan,
                                    -nan,
                                    std::numeric_limits<float>::signaling_NaN(),
                                    std::bit_cast<float>(std::uint32_t{0x7fc00123u})};
    for (float f : odd) {
        SCOPED_TRACE(Bits(f));
        ExtendedPrefs::SetVector3("v", {f, 0.25f, -3});
        // The default of nines shows up if the whole value is given up. Reading 0.25 and -3 proves
        // the odd member did not drag its neighbours down.
        const Vec3 v = ExtendedPrefs::GetVector3("v", {9, 9, 9});
        EXPECT_EQ(Bits(v.x), Bits(f));
        EXPECT_EQ(v.y, 0.25f);
        EXPECT_EQ(v.z, -3);
        // The odd value sits both directly in the record and inside the nested vector, since both
        // places must use the same float form.
        ExtendedPrefs::SetObject("rec", DayRecord{3, f, "x", {f, 1}});
        const DayRecord rec = ExtendedPrefs::GetObject<DayRecord>("rec");
        EXPECT_EQ(rec.day, 3);
        EXPECT_EQ(rec.label, "x");
        EXPECT_EQ(Bits(rec.progress), Bits(f));
        EXPECT_EQ(Bits(rec.offset.x), Bits(f));
        ExtendedPrefs::SetList<float>("list", {1, f});
        const auto list = ExtendedPrefs::GetList<float>("list");
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(Bits(list[1]), Bits(f));
    }
    // The stored form stays JSON a person can read; finite values are plain numbers as before.
    ExtendedPrefs::SetVector4("v", {inf, -inf, nan, 0.5f});
    EXPECT_EQ(engine::Prefs().GetString("v"),
              R"({"x":"Infinity","y":"-Infinity","z":"NaN","w":0.5})");
    // Non-finite values are ordinary input, so neither writing nor reading them may log an error.
    EXPECT_TRUE(LogCapture::Errors().empty());
}

TEST_F(ExtendedPrefsTest, OlderSavesWithNullForAFloatKeepTheirOtherValues) {
    // A null member reads as NaN, not as the 7 of the default; the default is for a value that
    // cannot be read as a whole.
    engine::Prefs().SetString("v", R"({"x":null,"y":2.5})");
    const Vec2 v = ExtendedPrefs::GetVector2("v", {7, 7});
    EXPECT_TRUE(std::isnan(v.x));
    EXPECT_EQ(v.y, 2.5f);
    engine::Prefs().SetString(
        "rec", R"({"day":5,"progress":null,"label":"a","offset":{"x":1.0,"y":null}})");
    const DayRecord rec = ExtendedPrefs::GetObject<DayRecord>("rec");
    EXPECT_EQ(rec.day, 5);
    EXPECT_TRUE(std::isnan(rec.progress));
    EXPECT_EQ(rec.offset.x, 1.0f);
    EXPECT_TRUE(LogCapture::Errors().empty());
    // A text that is no float's form is still a fault of that value.
    engine::Prefs().SetString("v", R"({"x":"Inf","y":1})");
    // One bad member rejects the whole vector: y is 7 from the default, although the stored 1 was
    // readable.
    EXPECT_EQ(ExtendedPrefs::GetVector2("v", {7, 7}), (Vec2{7, 7}));
    EXPECT_EQ(LogCapture::Errors().size(), 1u);
}

TEST(PrefsFloatForm, EveryBitPatternReadsBackAsItself) {
    // A stride through all 2^32 patterns that meets every exponent, both signs, and NaNs with
    // many payloads; the stride is odd, so the low mantissa bits vary too.
    for (std::uint64_t b = 0; b <= 0xffffffffu; b += 65521) {
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(b));
        const std::string text = engine::WritePrefsFloat(f).dump();
        const float back = engine::ReadPrefsFloat(engine::PrefsJson::parse(text));
        // An ASSERT, so a broken conversion stops at its first bad pattern instead of reporting
        // tens of thousands.
        ASSERT_EQ(Bits(back), Bits(f)) << text;
    }
    // Edges the stride steps over: both infinities, a signaling NaN with the lowest payload, a
    // negative NaN with every payload bit set, -0.0, the smallest denormal and the largest finite
    // float.
    for (std::uint32_t b : {0x7f800000u, 0xff800000u, 0x7f800001u, 0xffffffffu, 0x80000000u,
                            0x00000001u, 0x7f7fffffu}) {
        const float f = std::bit_cast<float>(b);
        EXPECT_EQ(
            Bits(engine::ReadPrefsFloat(engine::PrefsJson::parse(engine::WritePrefsFloat(f).dump()))), b);
    }
}

TEST_F(ExtendedPrefsTest, StructuredValuesAreObjectsWithMembersInDeclarationOrder) {
    struct Case {
        std::function<void()> write;
        std::string text;
    };
    // The texts are compared character by character, which fixes member order, the lack of spaces
    // and the ".0" on whole floats, while integers stay bare. A list is wrapped in an object under
    // "list", and an empty one still writes that wrapper.
    const std::vector<Case> cases = {
        {[] {
             ExtendedPrefs::SetVector3("k", {1, 2, 3});
         },
         R"({"x":1.0,"y":2.0,"z":3.0})"},
        {[] {
             ExtendedPrefs::SetQuaternion("k", {0.5f, 0, 0, 1});
         },
         R"({"x":0.5,"y":0.0,"z":0.0,"w":1.0})"},
        {[] {
             ExtendedPrefs::SetColor("k", {1, 0.5f, 0.25f, 0});
         },
         R"({"r":1.0,"g":0.5,"b":0.25,"a":0.0})"},
        {[] {
             ExtendedPrefs::SetList<int>("k", {3, 1, 2});
         },
         R"({"list":[3,1,2]})"},
        {[] { ExtendedPrefs::SetList<int>("k", {}); }, R"({"list":[]})"},
        {[] {
             ExtendedPrefs::SetList<Vec2>("k", {{1, 2}});
         },
         R"({"list":[{"x":1.0,"y":2.0}]})"},
        {[] {
             ExtendedPrefs::SetObject("k", DayRecord{4, 0.5f, "a", {0, 1}});
         },
         R"({"day":4,"progress":0.5,"label":"a","offset":{"x":0.0,"y":1.0}})"},
    };
    // All cases write the same key, so each write must replace the entry of the one before,
    // whatever its type was.
    for (const auto& c : cases) {
        c.write();
        EXPECT_EQ(engine::Prefs().GetString("k"), c.text);
        // The string reader sees the same entry.
        EXPECT_EQ(ExtendedPrefs::GetString("k"), c.text);
    }
}

TEST_F(ExtendedPrefsTest, ListsAndRecordsReadBackAsCopies) {
    const std::vector<int> fallback = {7, 8};
    auto got = ExtendedPrefs::GetList<int>("absent", fallback);
    EXPECT_EQ(got, fallback);
    // Growing the result must leave the caller's default alone, which would fail if the getter
    // handed out a reference to it.
    got.push_back(9);
    EXPECT_EQ(fallback, (std::vector<int>{7, 8}));

    ExtendedPrefs::SetList<std::string>("names", {"ann", "bo"});
    // The default differs from the stored names, so falling back to it cannot pass for a
    // successful read.
    EXPECT_EQ(ExtendedPrefs::GetList<std::string>("names", {"x"}),
              (std::vector<std::string>{"ann", "bo"}));

    // The quotes inside the label have to be escaped in the JSON and restored on reading. The
    // floats are exact binary fractions.
    const DayRecord rec{12, 0.75f, "day \"12\"", {-1.5f, 2}};
    // `Set` and `Get` deduce the type from their argument, and must share the entry format of
    // `GetObject`.
    ExtendedPrefs::Set("rec", rec);
    EXPECT_EQ(ExtendedPrefs::GetObject<DayRecord>("rec"), rec);
    EXPECT_EQ(ExtendedPrefs::Get("rec", DayRecord{}), rec);

    // The wrapper of a fresh list is empty.
    EXPECT_TRUE(ExtendedPrefs::ListWrapper<int>{}.list.empty());
}

TEST_F(ExtendedPrefsTest, UnreadableTextLogsTheKeyAndGivesTheDefault) {
    // A raw entry and a check that its getter gave back the default; the check performs the read
    // that is expected to log.
    struct Case {
        std::string stored;
        std::function<bool()> readsDefault;
    };
    const DayRecord fallback{1, 1, "f", {}};
    // The ways a text can fail: no JSON at all, cut short, an array where an object belongs, a
    // missing member, a member of the wrong type, and the empty string. {"x":1} lacks y, so both
    // members come from the default {5, 6} and the stored x is dropped.
    const std::vector<Case> cases = {
        {"not json",
         [] {
             return ExtendedPrefs::GetVector2("bad", {5, 6}) == Vec2{5, 6};
         }},
        {R"({"x":1)", [] { return ExtendedPrefs::GetVector2("bad") == Vec2{}; }},
        {"[1,2]", [] { return ExtendedPrefs::GetVector2("bad") == Vec2{}; }},
        {R"({"x":1})",
         [] {
             return ExtendedPrefs::GetVector2("bad", {5, 6}) == Vec2{5, 6};
         }},
        {R"({"r":"red","g":0,"b":0,"a":1})",
         [] { return ExtendedPrefs::GetColor("bad") == Color::Clear(); }},
        {"", [] { return ExtendedPrefs::GetQuaternion("bad") == Quat::Identity(); }},
        {R"({"list":5})", [] { return ExtendedPrefs::GetList<int>("bad", {1}) == std::vector{1}; }},
        {R"([1,2,3])", [] { return ExtendedPrefs::GetList<int>("bad").empty(); }},
        {R"({"list":["a"]})", [] { return ExtendedPrefs::GetList<int>("bad").empty(); }},
        {R"({"day":"x"})", [&] { return ExtendedPrefs::Get("bad", fallback) == fallback; }},
    };
    for (const auto& c : cases) {
        // Empties the log for each case, so the count of one below belongs to this read alone.
        engine::LogSink::Clear();
        engine::Prefs().SetString("bad", c.stored);
        EXPECT_TRUE(c.readsDefault()) << c.stored;
        const auto errors = LogCapture::Errors();
        ASSERT_EQ(errors.size(), 1u) << c.stored;
        EXPECT_NE(errors[0].find("'bad'"), std::string::npos) << errors[0];
        // A failed read must not overwrite or delete the entry; the stored text stays available.
        EXPECT_EQ(engine::Prefs().GetString("bad"), c.stored) << "the entry must stay as it was";
    }
}

TEST(ExtendedPrefsFlush, OnlyTheBooleanIntegerAndStringWritersFlush) {
    LogCapture log;
    // `flushes` tells whether the setter itself brings the entry to disk, or leaves it pending in
    // memory.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> write;
        bool flushes;
    };
    const std::vector<Case> cases = {
        {"SetBool", [](auto& k) { ExtendedPrefs::SetBool(k, true); }, true},
        {"SetInt", [](auto& k) { ExtendedPrefs::SetInt(k, 5); }, true},
        {"SetString", [](auto& k) { ExtendedPrefs::SetString(k, "s"); }, true},
        {"SetVector2",
         [](auto& k) {
             ExtendedPrefs::SetVector2(k, {1, 2});
         },
         false},
        {"SetVector3",
         [](auto& k) {
             ExtendedPrefs::SetVector3(k, {1, 2, 3});
         },
         false},
        {"SetVector4",
         [](auto& k) {
             ExtendedPrefs::SetVector4(k, {1, 2, 3, 4});
         },
         false},
        {"SetColor", [](auto& k) { ExtendedPrefs::SetColor(k, Color::Red()); }, false},
        {"SetQuaternion", [](auto& k) { ExtendedPrefs::SetQuaternion(k, {}); }, false},
        {"SetList", [](auto& k) { ExtendedPrefs::SetList<int>(k, {1}); }, false},
        {"SetObject", [](auto& k) { ExtendedPrefs::SetObject(k, DayRecord{}); }, false},
        {"Set", [](auto& k) { ExtendedPrefs::Set(k, DayRecord{}); }, false},
    };
    for (const auto& c : cases) {
        // A new file store for each case, so that a "key" flushed by an earlier case is not found
        // on disk by this one.
        profile_test::FileStore file;
        c.write("key");
        // Reads see the entry at once in both groups; only its arrival on disk differs. The two
        // checks after it are opposites: either the entry is on disk and nothing is pending, or
        // the other way round.
        EXPECT_TRUE(engine::Prefs().HasKey("key")) << c.name;
        EXPECT_EQ(file.OnDisk("key"), c.flushes) << c.name;
        EXPECT_EQ(file.Store().HasPendingChanges(), !c.flushes) << c.name;
        if (!c.flushes) {
            // A pending JSON entry reaches the file with the next flush anyone asks for.
            ExtendedPrefs::SetInt("other", 1);
            EXPECT_TRUE(file.OnDisk("key")) << c.name;
        }
    }
}

}  // namespace

// Only plain http(s) addresses reach the desktop's handler; crafted values are refused before
// anything is started.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/device/address_opener.hpp"

namespace {

struct Case {
    const char* what;
    // A string and not a character pointer, so that one case can hold a NUL byte in the middle.
    std::string address;
};

class AddressOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Takes the place of the real handler, so the tests open nothing on the machine; it
        // records what it is given and reports success.
        engine::AddressOpener::Of(eng).SetHandler([this](const std::string& a) {
            handed.push_back(a);
            return true;
        });
    }
    engine::Engine eng;
    std::vector<std::string> handed;
};

TEST_F(AddressOpenerTest, CraftedAddressesAreRefusedAndNothingStarts) {
    // The NUL case gives its length, 20 characters of address plus the NUL and the x, because a
    // conversion from the literal alone would end at the NUL.
    const Case cases[] = {
        {"a local file", "file:///etc/passwd"},
        {"a script", "javascript:alert(1)"},
        {"an option for the launcher", "--help"},
        {"an option before the scheme", "-https://example.org"},
        {"a quote that ends an argument", "https://example.org/\" --new-window"},
        {"a single quote", "https://example.org/'x"},
        {"a newline", "https://example.org/\nhttps://evil.example"},
        {"a carriage return", "https://example.org/\r"},
        {"a space", "https://example.org/a b"},
        {"a backtick", "https://example.org/`id`"},
        {"no host", "https://"},
        {"no host before the path", "http:///path"},
        {"empty", ""},
        {"too long", "https://example.org/" + std::string(3000, 'a')},
        {"a NUL byte", std::string("https://example.org/\0x", 22)},
        {"another scheme", "market://details?id=x"},
    };
    for (const Case& c : cases) {
        // The reason for refusing is returned as text, and empty text means the address is
        // accepted.
        EXPECT_FALSE(engine::AddressProblem(c.address).empty()) << c.what;
        EXPECT_FALSE(engine::AddressOpener::Of(eng).Open(c.address)) << c.what;
    }
    EXPECT_TRUE(handed.empty());
    EXPECT_TRUE(engine::AddressOpener::Of(eng).Opened().empty());
}

TEST_F(AddressOpenerTest, PlainWebAddressesReachTheHandlerOnceEach) {
    // Covers a query, a scheme in capitals with no path, and a port with a fragment.
    const std::vector<std::string> good = {
        "https://play.example.org/store/apps/details?id=net.plankfall.game&hl=en",
        "HTTP://Example.org",
        "https://example.org:8443/privacy#top",
    };
    for (const std::string& a : good) {
        EXPECT_EQ(engine::AddressProblem(a), "") << a;
        EXPECT_TRUE(engine::OpenAddress(a)) << a;
    }
    // Comparing whole lists checks the order, that nothing is handed over twice and that the text
    // arrives unchanged, capitals included.
    EXPECT_EQ(handed, good);
    EXPECT_EQ(engine::AddressOpener::Of(eng).Opened(), good);
}

TEST_F(AddressOpenerTest, ARefusalLogsOneLineWithoutTheControlCharacters) {
    // The log may already hold lines, so only the growth from here on is checked.
    const std::size_t before = engine::LogSink::Lines().size();
    engine::OpenAddress("file:///x\nFAKE LOG LINE");
    const auto& lines = engine::LogSink::Lines();
    // Ends the test on failure, since the checks below read the last line.
    ASSERT_EQ(lines.size(), before + 1);
    EXPECT_EQ(lines.back().level, engine::LogLevel::Warning);
    EXPECT_EQ(lines.back().text.find('\n'), std::string::npos);
    // The newline is kept in visible form, as a backslash followed by x0a, so the address stays on
    // one line of the log.
    EXPECT_NE(lines.back().text.find("\\x0a"), std::string::npos);
}

TEST_F(AddressOpenerTest, AHandlerThatFailsIsReportedAsAFailure) {
    // Replaces the recording handler from SetUp. The address is a good one, so the false result
    // comes from the handler.
    engine::AddressOpener::Of(eng).SetHandler([](const std::string&) { return false; });
    EXPECT_FALSE(engine::OpenAddress("https://example.org"));
}

}  // namespace

/*
 * Checks that the log keeps only its latest lines while still counting every line since the last
 * clear.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.hpp"

namespace {

using engine::LogSink;

/// The text of the last line the test writes, when it writes `written` lines.
std::string LastLine(std::size_t written) {
    const std::size_t i = written - 1;
    return i % 2 == 0 ? "tick" : "line " + std::to_string(i);
}

/// Quiet and empty for the test.
class LogWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        LogSink::Clear();
        LogSink::SetEcho(false);
    }
    void TearDown() override {
        LogSink::SetEcho(true);
        LogSink::Clear();
    }
};

TEST_F(LogWindowTest, KeepsTheLatestLinesAndCountsEveryLineSinceTheClear) {
    const std::size_t written = LogSink::kWindow * 4 + 3;
    engine::Log("first");
    for (std::size_t i = 1; i < written; ++i) {
        engine::Log(i % 2 == 0 ? std::string("tick") : "line " + std::to_string(i));
    }
    ASSERT_EQ(LogSink::Lines().size(), LogSink::kWindow);
    EXPECT_EQ(LogSink::Lines().back().text, LastLine(written));
    EXPECT_EQ(LogSink::CountOf("first"), 1u) << "long gone from the window, still counted";
    EXPECT_EQ(LogSink::CountOf("tick"), (written - 1) / 2);
    EXPECT_EQ(LogSink::CountOf("line 1"), 1u);
    EXPECT_EQ(LogSink::CountOf("never written"), 0u);

    LogSink::Clear();
    EXPECT_TRUE(LogSink::Lines().empty());
    EXPECT_EQ(LogSink::CountOf("tick"), 0u);
}

}  // namespace

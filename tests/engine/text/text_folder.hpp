/*
 * Creates an empty directory named after the process and the running test, and lets the test write
 * files into it.
 */
#pragma once
// A word-table folder of its own for each test, in the temporary directory, removed afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

namespace plankfall::testing {

class TextFolder {
  public:
    TextFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "-" + test->name();
        // Parameterized test names contain a slash, which would otherwise split the path into
        // nested directories.
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        m_path = std::filesystem::temp_directory_path() /
                 ("plankfall-text-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TextFolder() { std::filesystem::remove_all(m_path); }
    // A copy would delete the same directory a second time.
    TextFolder(const TextFolder&) = delete;
    TextFolder& operator=(const TextFolder&) = delete;

    void Write(const std::string& name, const std::string& text) const {
        // Binary mode keeps the bytes as given, and the temporary stream closes the file before
        // Write returns.
        std::ofstream(m_path / name, std::ios::binary) << text;
    }
    const std::filesystem::path& Path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

}  // namespace plankfall::testing

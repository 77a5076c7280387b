// The command line: arguments are the input split at NUL bytes. A line either parses or names
// one bad flag or value; it never throws, crashes or reads out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "engine/core/command_line.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back().push_back(static_cast<char>(data[i]));
        }
    }
    const engine::CommandLineResult result = engine::ParseCommandLine(args);
    (void)result;
    return 0;
}

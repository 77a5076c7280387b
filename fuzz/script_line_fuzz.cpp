// Script lines as the driver takes them apart: the words of a line, numbers and values.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <nlohmann/json.hpp>
#include "engine/automation/script_driver.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const engine::ScriptDriver::Args words = engine::ScriptDriver::Split(line);
    for (const auto& word : words) {
        double number = 0;
        // A number the driver accepts is a whole finite one.
        if (engine::ParseScriptNumber(word, number) && !std::isfinite(number)) std::abort();
        const nlohmann::json value = engine::ParseScriptValue(word);
        // Printed the way the driver prints values: bytes that are not UTF-8 are replaced.
        (void)value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return 0;
}

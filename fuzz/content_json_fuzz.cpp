// The one JSON reader every designer file, the remote configuration and the service settings go
// through: bad text gives a message, never a crash, and what it accepts stays within the nesting
// bound the rest of the program relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <nlohmann/json.hpp>
#include "engine/content/json_file.hpp"

namespace {
int Depth(const nlohmann::json& j) {
    int deepest = 0;
    if (j.is_structured()) {
        for (const auto& item : j) deepest = std::max(deepest, Depth(item));
        return deepest + 1;
    }
    return 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (bool rejectDuplicates : {false, true}) {
        std::string error;
        engine::JsonReadOptions options;
        options.rejectDuplicateTopLevelKeys = rejectDuplicates;
        const std::optional<nlohmann::json> doc =
            engine::ParseJsonText(text, "fuzz.json", error, options);
        if (doc) {
            if (Depth(*doc) > engine::kMaxJsonDepth + 1) std::abort();
            (void)doc->dump();
        } else if (error.empty()) {
            std::abort();  // a refusal always says why
        }
    }
    return 0;
}

/*
 * Turns a file or a piece of text into a JSON document, or into one line saying what is wrong and
 * where. ReadJsonFile takes the bytes from ReadContentFile and hands them to ParseJsonText, whose
 * callback keeps a stack of the open objects and arrays beside the parse. When an exception breaks
 * the parse off, that stack still describes the spot reached, and the handlers build the entry
 * path of the message from it. The number helpers at the end take values out of a document without
 * wrapping or overflow.
 */
#include "engine/content/json_file.hpp"

#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

/// Where the parser is: one frame per open object or array.
struct Frame {
    bool array = false;
    std::string key;        // the member being read, in an object
    // Counts the elements already finished, so it is the zero-based place of the one being read.
    std::size_t index = 0;  // the element being read, in an array
};

/// "normal.layout.holes[3][0]"; frames past `limit` are shown as "...".
std::string PathOf(const std::vector<Frame>& frames, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < frames.size() && i < limit; ++i) {
        const Frame& f = frames[i];
        if (f.array) {
            out += "[" + std::to_string(f.index) + "]";
        } else if (!f.key.empty()) {
            // No dot before the first name, so a path starts "normal" and not ".normal". An object
            // whose first key has not been read adds nothing.
            if (!out.empty()) out += '.';
            out += f.key;
        }
    }
    if (frames.size() > limit) out += "...";
    return out;
}

std::string InEntry(const std::string& path) {
    return path.empty() ? std::string() : " in entry \"" + path + "\"";
}

std::string EntryPrefix(const std::string& path) {
    return path.empty() ? std::string() : "entry \"" + path + "\": ";
}

/// The parser's text without its exception tag, which means nothing to a designer.
std::string ParserMessage(const std::exception& e) {
    std::string text = e.what();
    const auto tagEnd = text.find("] ");
    // "[json.exception.parse_error.101] parse error at ..." keeps what follows the "] "; a text
    // without the tag stays whole.
    if (text.rfind("[json.exception.", 0) == 0 && tagEnd != std::string::npos) {
        text.erase(0, tagEnd + 2);
    }
    return text;
}

// Thrown by the parser callback to leave the parse; it carries nothing, since the frames hold the
// place.
struct TooDeep {};
struct Duplicate {
    std::string key;
};

}  // namespace

std::optional<std::string> ReadContentFile(const fs::path& path, std::string& error) {
    // With an error code these checks return false instead of throwing, so a missing path falls
    // through to "cannot be read".
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        error = path.string() + ": is a folder, not a file";
        return std::nullopt;
    }
    // Anything but a plain file (a device, a pipe) could block or never end.
    if (!fs::is_regular_file(path, ec)) {
        error = path.string() + ": cannot be read";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // An empty file sets the fail bit of `bytes`, not of `in`, so it passes the check below and
    // comes back as an empty string.
    if (in) bytes << in.rdbuf();
    if (!in || in.bad()) {
        error = path.string() + ": cannot be read";
        return std::nullopt;
    }
    return std::move(bytes).str();
}

std::optional<json> ReadJsonFile(const fs::path& path, std::string& error,
                                 const JsonReadOptions& options) {
    const std::optional<std::string> text = ReadContentFile(path, error);
    if (!text) return std::nullopt;
    return ParseJsonText(*text, path.string(), error, options);
}

std::optional<json> ParseJsonText(std::string_view text, const std::string& file,
                                  std::string& error, const JsonReadOptions& options) {
    std::vector<Frame> frames;
    std::set<std::string, std::less<>> topKeys;
    // The parser gives an opening bracket the depth of its parent and a key the depth of its own
    // object, so top-level keys have depth 1. The 64th nested bracket arrives with depth 63 and
    // passes; the 65th has depth 64 and throws.
    const json::parser_callback_t track = [&](int depth, json::parse_event_t event, json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                // Stop before the parser opens one more level than allowed.
                if (depth + 1 > kMaxJsonDepth) throw TooDeep{};
                frames.push_back({event == json::parse_event_t::array_start, {}, 0});
                break;
            case json::parse_event_t::key:
                if (!frames.empty()) frames.back().key = parsed.get<std::string>();
                if (options.rejectDuplicateTopLevelKeys && depth == 1 &&
                    !topKeys.insert(parsed.get<std::string>()).second) {
                    throw Duplicate{parsed.get<std::string>()};
                }
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                if (!frames.empty()) frames.pop_back();
                // A nested object or array is itself an element of the array around it: in
                // [[1,2],3] the inner end moves the outer index from 0 to 1.
                if (!frames.empty() && frames.back().array) ++frames.back().index;
                break;
            case json::parse_event_t::value:
                if (!frames.empty() && frames.back().array) ++frames.back().index;
                break;
        }
        // Keeps the value; false would drop it from the document.
        return true;
    };
    // out_of_range derives from json::exception, so its handler has to stay ahead of the general
    // one.
    try {
        return json::parse(text.data(), text.data() + text.size(), track);
    } catch (const TooDeep&) {
        error = file + ": " + EntryPrefix(PathOf(frames, 4)) + "brackets nest deeper than " +
                std::to_string(kMaxJsonDepth) + " levels";
    } catch (const Duplicate& d) {
        error = file + ": entry \"" + d.key + "\" appears twice";
    } catch (const json::out_of_range& e) {
        // The one range fault of the parser: a number too large for a double (1e400).
        std::string number = ParserMessage(e);
        // The parser quotes the number in its message; without a quote the whole message is used.
        if (const auto at = number.find('\''); at != std::string::npos) {
            number = number.substr(at + 1);
            if (!number.empty() && number.back() == '\'') number.pop_back();
        }
        error = file + ": " + EntryPrefix(PathOf(frames, frames.size())) + "the number " + number +
                " is too large";
    } catch (const json::exception& e) {
        error = file + ": is not valid JSON" + InEntry(PathOf(frames, frames.size())) + ": " +
                ParserMessage(e);
    }
    return std::nullopt;
}

std::optional<std::int64_t> JsonWholeNumber(const json& value) {
    // The parser stores whole numbers without a minus sign as unsigned, and is_number_integer is
    // true for those too, so this test goes first. 9223372036854775807 passes, one more gives
    // nullopt.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    return std::nullopt;
}

std::optional<float> JsonFloat(const json& value) {
    if (!value.is_number()) return std::nullopt;
    const double d = value.get<double>();
    // 1e39 is a finite double but lies above the float maximum of about 3.4e38, so both tests are
    // needed.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(d);
}

}  // namespace engine

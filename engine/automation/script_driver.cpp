/*
 * Runs a text script against an engine, one line at a time. Run() feeds each line to RunLine(),
 * which cuts the comment, splits the words, handles a few built-in words itself and looks the rest
 * up in the map of registered commands. The constructor fills that map and the print targets with
 * the driver's own entries, and modules add theirs through the same Add functions. Frames advance
 * through the step callback, so waiting is a count of frames rather than a sleep. Throughout
 * RunLine(), -1 means go on and any other code ends the run.
 */
#include "engine/automation/script_driver.hpp"

#include <charconv>
#include <cmath>
#include <exception>
#include <istream>
#include <ostream>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

// The newest living driver. Each driver remembers the one before it and puts it back when
// destroyed, so nested drivers must end in reverse order of creation.
ScriptDriver* g_driver = nullptr;

/// A day of real time: a script never needs to step frames for longer, and a larger count of
/// frames would not fit the frame counter.
constexpr double kLongestWait = 86400;

/// The target and value of `expect WHAT VALUE` (and of wait-until's tail): a "quoted" target may
/// hold spaces (log-count of a line with words); the value is the rest of the line.
struct Expectation {
    std::string what;
    // A view into the script line, valid only while that line's text lives; `what` is a copy.
    std::string_view valueText;
};

std::string_view TrimFront(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

// Gives nullopt when nothing separates a target from a value, as in `expect scene`.
std::optional<Expectation> ParseExpectation(std::string_view rest) {
    rest = TrimFront(rest);
    const bool quoted = !rest.empty() && rest.front() == '"';
    const auto space = quoted ? rest.find('"', 1) : rest.find_first_of(" \t");
    if (space == std::string_view::npos) return std::nullopt;
    // For `"a b" 3` the closing quote is at index 4, so substr(1, 3) yields `a b` without its
    // quotes and the value starts after index 4.
    return Expectation{std::string(quoted ? rest.substr(1, space - 1) : rest.substr(0, space)),
                       TrimFront(rest.substr(space + 1))};
}

/// What follows the first `words` words of `line` (the words as Split found them).
std::string_view After(std::string_view line, const std::vector<std::string>& words,
                       std::size_t count) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Searching from the end of the previous word keeps a repeated word from matching too
        // early. `count` must not exceed the number of words.
        at = line.find(words[i], at);
        at += words[i].size();
    }
    return line.substr(at);
}

bool ParseLong(const std::string& s, long& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    // Both tests matter: `10x` parses as 10 but stops before the end, and a number too large for a
    // long sets `ec`.
    return ec == std::errc{} && p == end;
}

}  // namespace

bool ParseScriptNumber(std::string_view text, double& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    // from_chars also accepts `inf` and `nan`, which would pass range checks or break frame
    // counts, hence the finite test. `out` may have been written even when this returns false.
    return ec == std::errc{} && p == end && std::isfinite(out);
}

std::string DumpScriptValue(const nlohmann::json& value) {
    // Script lines and stored texts may hold bytes that are not UTF-8; they print as U+FFFD
    // instead of throwing out of the driver.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// `3` becomes a number, `true` a boolean and `Menu` a string; a string that looks like a number
// has to be written `"3"`. The false argument makes a failed parse return a discarded value
// instead of throwing.
nlohmann::json ParseScriptValue(std::string_view text) {
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return nlohmann::json(std::string(text));
    return parsed;
}

// The handlers registered here capture `this`, so they are valid only as long as this driver
// object.
ScriptDriver::ScriptDriver(Engine& engine, std::function<void()> stepFrame, float frameSeconds)
    : m_engine(engine), m_stepFrame(std::move(stepFrame)), m_frameSeconds(frameSeconds),
      m_previous(g_driver) {
    g_driver = this;

    AddCommand("frames", [this](const Args& a) -> std::string {
        long n = 0;
        if (a.size() != 1 || !ParseLong(a[0], n) || n < 0) return "frames needs a count N >= 0";
        RunFrames(n);
        return {};
    });
    AddCommand("wait", [this](const Args& a) -> std::string {
        double s = 0;
        if (a.size() != 1 || !ParseScriptNumber(a[0], s) || s < 0 || s > kLongestWait) {
            return "wait needs SECONDS from 0 to " +
                   std::to_string(static_cast<int>(kLongestWait)) +
                   " (move the device clock with 'clock +SECONDS' for longer spans)";
        }
        WaitSeconds(s);
        return {};
    });
    AddCommand("load", [this](const Args& a) -> std::string {
        if (a.size() != 1) return "load needs a scene NAME";
        if (!m_engine.HasScene(a[0])) return "no scene named '" + a[0] + "'";
        m_engine.LoadScene(a[0]);
        // One frame runs before the next script line, so `load` also advances frame time.
        StepFrame();
        return {};
    });
    AddPrintTarget("scene", [this]() -> std::optional<nlohmann::json> {
        return nlohmann::json(m_engine.ActiveSceneName());
    });
    AddPrintPrefix("log-count", [](std::string_view text) -> std::optional<nlohmann::json> {
        return nlohmann::json(LogSink::CountOf(text));
    });
}

ScriptDriver::~ScriptDriver() { g_driver = m_previous; }

ScriptDriver* ScriptDriver::Current() { return g_driver; }

// Registering a name again replaces the earlier entry. The words RunLine() handles itself are
// tested first, so a command registered as `print` or `quit` is reachable only through Call().
void ScriptDriver::AddCommand(std::string name, CommandFn fn) { m_commands[std::move(name)] = std::move(fn); }
void ScriptDriver::AddPrintTarget(std::string name, PrintFn fn) { m_targets[std::move(name)] = std::move(fn); }
void ScriptDriver::AddPrintPrefix(std::string prefix, PrintPrefixFn fn) {
    m_prefixes[std::move(prefix)] = std::move(fn);
}

std::string ScriptDriver::Call(std::string_view command, const Args& args) {
    auto it = m_commands.find(command);
    if (it == m_commands.end()) return "unknown command '" + std::string(command) + "'";
    return it->second(args);
}

// Quit is checked before each frame, so a request made during one frame stops the rest.
void ScriptDriver::RunFrames(long frames) {
    for (long i = 0; i < frames && !m_engine.QuitRequested(); ++i) StepFrame();
}

void ScriptDriver::WaitSeconds(double seconds) {
    // Rounds up to whole frames: 0.02 s at 1/60 s is 1.2 frames, so 2 run. The small subtraction
    // keeps a quotient a hair above a whole number from costing an extra frame.
    RunFrames(static_cast<long>(std::ceil(seconds / m_frameSeconds - 1e-6)));
}

ScriptDriver::Args ScriptDriver::Split(std::string_view line) {
    Args words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string word;
        // A quote counts only at the start of a word: `log-count:"a b"` makes two words,
        // `"log-count:a b"` one. Without a closing quote the word runs to the end of the line.
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') word += line[i++];
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

// Exact names win over prefixes, and only the first colon splits, so `log-count:a:b` passes the
// key `a:b`. An empty result alone is not a failure; callers start with an empty `error` and test
// that.
std::optional<nlohmann::json> ScriptDriver::Evaluate(std::string_view what, std::string& error) const {
    if (auto it = m_targets.find(what); it != m_targets.end()) return it->second();
    const auto colon = what.find(':');
    if (colon != std::string_view::npos) {
        if (auto it = m_prefixes.find(what.substr(0, colon)); it != m_prefixes.end()) {
            return it->second(what.substr(colon + 1));
        }
    }
    error = "unknown print target '" + std::string(what) + "'";
    return std::nullopt;
}

nlohmann::json ScriptDriver::Dump() const {
    nlohmann::json all = nlohmann::json::object();
    // Prefix targets are left out, since they have no value without a key.
    for (const auto& [name, fn] : m_targets) {
        if (auto v = fn()) all[name] = *v;
    }
    return all;
}

int ScriptDriver::RunLine(std::string_view raw, int lineNumber, std::ostream& out, std::ostream& err) {
    std::string_view line = raw;
    if (auto hash = line.find('#'); hash != std::string_view::npos) {
        // '#' starts a comment unless it is inside a quoted word.
        bool quoted = false;
        std::size_t cut = std::string_view::npos;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') quoted = !quoted;
            if (line[i] == '#' && !quoted) {
                cut = i;
                break;
            }
        }
        line = line.substr(0, cut);
    }
    // Split() does not treat '\r' as a blank, and the value of `expect` runs to the end of the
    // line, so leftovers here would become part of it.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    Args words = Split(line);
    if (words.empty()) return -1;
    const std::string command = words.front();
    auto bad = [&](const std::string& why) {
        err << "script line " << lineNumber << ": " << why << "\n";
        return 2;
    };

    if (command == "quit") {
        m_engine.RequestQuit();
        return 0;
    }
    if (command == "print") {
        if (words.size() != 2) return bad("print needs one target");
        std::string error;
        auto v = Evaluate(words[1], error);
        if (!error.empty()) return bad(error);
        out << words[1] << " = " << (v ? DumpScriptValue(*v) : "null") << "\n";
        return -1;
    }
    if (command == "dump") {
        out << DumpScriptValue(Dump()) << "\n";
        return -1;
    }
    if (command == "expect") {
        // Reads the value from the line, not from `words`, because Split() drops the quotes that
        // tell `"3"` from 3.
        const std::optional<Expectation> e = ParseExpectation(After(line, words, 1));
        if (!e) return bad("expect needs a target and a value");
        std::string error;
        auto v = Evaluate(e->what, error);
        if (!error.empty()) return bad(error);
        const nlohmann::json want = ParseScriptValue(e->valueText);
        // A target that does not apply now compares as null, so `expect WHAT null` can test for
        // that.
        const nlohmann::json got = v ? *v : nlohmann::json(nullptr);
        if (got != want) {
            err << "script line " << lineNumber << ": expected " << e->what << " = "
                << DumpScriptValue(want) << ", got " << DumpScriptValue(got) << "\n";
            return 1;
        }
        return -1;
    }
    if (command == "wait-until") {
        double seconds = 0;
        const bool timed = words.size() >= 2 && ParseScriptNumber(words[1], seconds) &&
                           seconds >= 0 && seconds <= kLongestWait;
        const std::optional<Expectation> e =
            timed ? ParseExpectation(After(line, words, 2)) : std::nullopt;
        if (!e) {
            return bad("wait-until needs SECONDS from 0 to " +
                       std::to_string(static_cast<int>(kLongestWait)) +
                       ", a target and a value");
        }
        std::string error;
        // An unknown target fails here at once instead of after the whole wait; later lookups can
        // then ignore the error.
        if (Evaluate(e->what, error); !error.empty()) return bad(error);
        const nlohmann::json want = ParseScriptValue(e->valueText);
        auto got = [&] {
            std::string ignored;
            const auto v = Evaluate(e->what, ignored);
            return v ? *v : nlohmann::json(nullptr);
        };
        // The value is looked at before each frame and after the last one.
        const long frames = static_cast<long>(std::ceil(seconds / m_frameSeconds - 1e-6));
        // With a limit of 0 the value is checked once and no frame runs; with 3 frames it is
        // checked up to four times.
        for (long i = 0; got() != want; ++i) {
            if (i == frames || m_engine.QuitRequested()) {
                err << "script line " << lineNumber << ": waited " << words[1] << " s for "
                    << e->what << " = " << DumpScriptValue(want) << ", still "
                    << DumpScriptValue(got()) << "\n";
                return 1;
            }
            StepFrame();
        }
        return -1;
    }
    auto it = m_commands.find(command);
    if (it == m_commands.end()) return bad("unknown command '" + command + "'");
    words.erase(words.begin());
    const std::string error = it->second(words);
    if (!error.empty()) return bad(error);
    // A command during which quit was requested ends the script with success, even if lines
    // remain.
    return m_engine.QuitRequested() ? 0 : -1;
}

int ScriptDriver::Run(std::istream& script, std::ostream& out, std::ostream& err) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        int code = -1;
        try {
            code = RunLine(line, number, out, err);
        } catch (const std::exception& e) {
            // No line may end the program uncleanly: whatever a command throws stops the run as
            // a bad line, and the program exits through its normal path (which saves).
            err << "script line " << number << ": " << e.what() << "\n";
            code = 2;
        }
        out.flush();
        if (code >= 0) return code;
    }
    // getline() stops both at the end of the script and on a read failure; only the latter sets
    // bad().
    if (script.bad()) {
        err << "script: reading stopped after line " << number << "\n";
        return 2;
    }
    return 0;
}

}  // namespace engine

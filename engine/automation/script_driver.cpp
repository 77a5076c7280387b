/*
 * Runs a text script against the engine, one line at a time, stepping frames through a callback.
 * Run() feeds lines to RunLine(), which strips comments, handles quit, print, dump and expect
 * itself, and looks up other words in a table of registered commands. Values for print, dump and
 * expect come from registered functions that return JSON. Command handlers report failure as a
 * non-empty string, and RunLine() turns the outcome into a code that either continues or ends the
 * script.
 */
#include "engine/automation/script_driver.hpp"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/device/device_clock.hpp"

namespace engine {
namespace {

// The most recently constructed driver still alive, provided drivers are destroyed in reverse
// order of construction.
ScriptDriver* g_driver = nullptr;

// Accepts the text only if all of it is a finite number: "1.5x", "inf" and an empty string fail. A
// leading '+' fails too, as from_chars doesn't take one.
bool ParseDouble(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc{} && p == end && std::isfinite(out);
}

bool ParseLong(const std::string& s, long& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc{} && p == end;
}

}  // namespace

// Text that isn't valid JSON becomes a string, so 5 is a number, "5" in quotes a string, and a
// bare word needs no quotes.
nlohmann::json ParseScriptValue(std::string_view text) {
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return nlohmann::json(std::string(text));
    return parsed;
}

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
        if (a.size() != 1 || !ParseDouble(a[0], s) || s < 0) return "wait needs SECONDS >= 0";
        WaitSeconds(s);
        return {};
    });
    AddCommand("load", [this](const Args& a) -> std::string {
        if (a.size() != 1) return "load needs a scene NAME";
        if (!m_engine.HasScene(a[0])) return "no scene named '" + a[0] + "'";
        m_engine.LoadScene(a[0]);
        // One step follows the load before the next script line runs.
        StepFrame();
        return {};
    });
    AddCommand("clock", [](const Args& a) -> std::string {
        if (a.size() != 1) return "clock needs \"yyyy-MM-dd HH:mm:ss\" or +SECONDS";
        const std::string& v = a[0];
        if (!v.empty() && (v[0] == '+' || v[0] == '-')) {
            double s = 0;
            // The '+' is removed because ParseDouble() rejects it, while '-' stays as the sign:
            // +90 advances by 90, -5 by -5.
            if (!ParseDouble(v[0] == '+' ? v.substr(1) : v, s)) return "bad clock offset '" + v + "'";
            DeviceClock::Advance(s);
            return {};
        }
        auto t = DeviceClock::Parse(v);
        if (!t) return "bad clock time '" + v + "' (want \"yyyy-MM-dd HH:mm:ss\")";
        DeviceClock::Set(*t);
        return {};
    });
    AddPrintTarget("scene", [this]() -> std::optional<nlohmann::json> {
        return nlohmann::json(m_engine.ActiveSceneName());
    });
    AddPrintPrefix("log-count", [](std::string_view text) -> std::optional<nlohmann::json> {
        return nlohmann::json(LogSink::CountOf(text));
    });
}

// Puts back the driver that was current at construction, so nested drivers must end innermost
// first.
ScriptDriver::~ScriptDriver() { g_driver = m_previous; }

ScriptDriver* ScriptDriver::Current() { return g_driver; }

// Registering a name again replaces the earlier function, here and in the two methods below.
void ScriptDriver::AddCommand(std::string name, CommandFn fn) { m_commands[std::move(name)] = std::move(fn); }
void ScriptDriver::AddPrintTarget(std::string name, PrintFn fn) { m_targets[std::move(name)] = std::move(fn); }
void ScriptDriver::AddPrintPrefix(std::string prefix, PrintPrefixFn fn) {
    m_prefixes[std::move(prefix)] = std::move(fn);
}

// Looks only in the command table, so the words RunLine() handles itself are unknown here unless
// registered too.
std::string ScriptDriver::Call(std::string_view command, const Args& args) {
    auto it = m_commands.find(command);
    if (it == m_commands.end()) return "unknown command '" + std::string(command) + "'";
    return it->second(args);
}

// Quit is tested before each step, so fewer frames than asked may run.
void ScriptDriver::RunFrames(long frames) {
    for (long i = 0; i < frames && !m_engine.QuitRequested(); ++i) StepFrame();
}

void ScriptDriver::WaitSeconds(double seconds) {
    // Rounds up to whole frames. The small subtraction absorbs float error: 0.05 s at 0.01f per
    // frame divides to slightly over 5 and must give 5 frames, not 6.
    RunFrames(static_cast<long>(std::ceil(seconds / m_frameSeconds - 1e-6)));
}

// Splits on spaces and tabs; a word that starts with a quote runs to the next quote, or to the
// line's end if there is none. There are no escapes, and "" gives an empty word.
ScriptDriver::Args ScriptDriver::Split(std::string_view line) {
    Args words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string word;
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

// An exact name wins over a prefix, and the prefix ends at the first colon, so log-count:a:b
// passes "a:b". An empty result with `error` untouched means the target is known but has no value;
// callers therefore pass in an empty `error` and test that, not the result.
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

// Targets without a value are left out, and prefixes are absent because they need an argument.
nlohmann::json ScriptDriver::Dump() const {
    nlohmann::json all = nlohmann::json::object();
    for (const auto& [name, fn] : m_targets) {
        if (auto v = fn()) all[name] = *v;
    }
    return all;
}

// Returns -1 to go on with the next line, 0 to end in success, 1 for a failed expectation and 2
// for a line that can't be run.
int ScriptDriver::RunLine(std::string_view raw, int lineNumber, std::ostream& out, std::ostream& err) {
    std::string_view line = raw;
    if (auto hash = line.find('#'); hash != std::string_view::npos) {
        // '#' starts a comment unless it is inside a quoted word.
        bool quoted = false;
        // Stays npos when each '#' is quoted, which makes the substr() below keep the whole line.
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
    // Matters for expect, which takes its value from the raw line: a '\r' left by a Windows line
    // ending would become part of a bare-word value.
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
        out << words[1] << " = " << (v ? v->dump() : "null") << "\n";
        return -1;
    }
    if (command == "dump") {
        out << Dump().dump() << "\n";
        return -1;
    }
    if (command == "expect") {
        // The value is the rest of the line after the target.
        const auto start = line.find(words[0]) + words[0].size();
        // Works on the unsplit line because Split() would drop the quotes and break up JSON values
        // that contain spaces.
        std::string_view rest = line.substr(start);
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
        // A "quoted" target may hold spaces (log-count of a line with words).
        const bool quoted = !rest.empty() && rest.front() == '"';
        // For a quoted target this is the index of the closing quote, searched from 1 to skip the
        // opening one. With "log-count:two words" 3 the target is log-count:two words and the
        // value 3.
        const auto space =
            quoted ? rest.find('"', 1) : rest.find_first_of(" \t");
        if (space == std::string_view::npos) return bad("expect needs a target and a value");
        const std::string what(quoted ? rest.substr(1, space - 1) : rest.substr(0, space));
        std::string_view valueText = rest.substr(space + 1);
        while (!valueText.empty() && (valueText.front() == ' ' || valueText.front() == '\t')) {
            valueText.remove_prefix(1);
        }
        std::string error;
        auto v = Evaluate(what, error);
        if (!error.empty()) return bad(error);
        const nlohmann::json want = ParseScriptValue(valueText);
        // A known target without a value compares as null, so a script can expect null.
        const nlohmann::json got = v ? *v : nlohmann::json(nullptr);
        if (got != want) {
            err << "script line " << lineNumber << ": expected " << what << " = " << want.dump()
                << ", got " << got.dump() << "\n";
            return 1;
        }
        return -1;
    }
    auto it = m_commands.find(command);
    if (it == m_commands.end()) return bad("unknown command '" + command + "'");
    // Handlers receive only the arguments, without the command name.
    words.erase(words.begin());
    const std::string error = it->second(words);
    if (!error.empty()) return bad(error);
    // A quit requested while the command ran ends the script as a success.
    return m_engine.QuitRequested() ? 0 : -1;
}

int ScriptDriver::Run(std::istream& script, std::ostream& out, std::ostream& err) {
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        const int code = RunLine(line, number, out, err);
        // Flushed after each line so that output is visible while later lines still run.
        out.flush();
        if (code >= 0) return code;
    }
    return 0;
}

}  // namespace engine

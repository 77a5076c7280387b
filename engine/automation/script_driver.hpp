#pragma once
/// The script driver: runs a scenario, one command a line ('#' starts a comment), against the
/// current engine. It knows only the engine core: every module and game subsystem that serves
/// scripts offers a Register...ScriptCommands(ScriptDriver&) adding its own commands and `print`
/// targets, and the program calls the ones it wants.
///
/// The driver's own commands (the modules add the rest):
///     frames N                        run N frames
///     wait SECONDS                    run frames until SECONDS of frame time have passed
///     wait-until SECONDS WHAT VALUE   run frames until `print WHAT` gives VALUE; when it still
///                                     does not after SECONDS, fail as `expect` does, with one
///                                     line saying what it waited for and what it got
///     load NAME    print WHAT    expect WHAT VALUE    dump    quit
///
/// Exit codes of Run(): 0 when the script ran to its end or `quit`; 1 when an `expect` or a
/// `wait-until` failed; 2 for a bad line (unknown command, bad argument), with a message naming
/// the line.

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Engine;

class ScriptDriver {
public:
    using Args = std::vector<std::string>;
    /// Returns an error text for a bad use, or an empty string.
    using CommandFn = std::function<std::string(const Args&)>;
    /// The value of a target, or nullopt when it does not apply now (printed as null, left out of
    /// `dump`).
    using PrintFn = std::function<std::optional<nlohmann::json>()>;
    /// Targets of the form "prefix:KEY".
    using PrintPrefixFn = std::function<std::optional<nlohmann::json>(std::string_view key)>;

    /// `stepFrame` runs one frame the way the program's loop does (headless: 1/60 s).
    ScriptDriver(Engine& engine, std::function<void()> stepFrame, float frameSeconds = 1.0f / 60);
    ~ScriptDriver();

    static ScriptDriver* Current();

    void AddCommand(std::string name, CommandFn fn);
    void AddPrintTarget(std::string name, PrintFn fn);
    void AddPrintPrefix(std::string prefix, PrintPrefixFn fn);

    int Run(std::istream& script, std::ostream& out, std::ostream& err);
    /// Runs one line; returns the exit code it asks for (or -1 to go on). For tests.
    int RunLine(std::string_view line, int lineNumber, std::ostream& out, std::ostream& err);

    /// Runs a registered command as a script line would; returns its error text (empty: done).
    std::string Call(std::string_view command, const Args& args);

    void StepFrame() { m_stepFrame(); }
    void RunFrames(long frames);
    /// Runs frames until `seconds` of real time have passed.
    void WaitSeconds(double seconds);
    float FrameSeconds() const { return m_frameSeconds; }

    /// The value `print WHAT` would show; sets `error` for an unknown target.
    std::optional<nlohmann::json> Evaluate(std::string_view what, std::string& error) const;
    nlohmann::json Dump() const;

    /// Splits a line into words; "double quoted" words may hold spaces.
    static Args Split(std::string_view line);

private:
    Engine& m_engine;
    std::function<void()> m_stepFrame;
    float m_frameSeconds;
    std::map<std::string, CommandFn, std::less<>> m_commands;
    std::map<std::string, PrintFn, std::less<>> m_targets;
    std::map<std::string, PrintPrefixFn, std::less<>> m_prefixes;
    ScriptDriver* m_previous;
};

/// Parses a whole finite number (no trailing text), as commands take their arguments.
bool ParseScriptNumber(std::string_view text, double& out);

/// Parses a script value: JSON when it parses, otherwise the text itself as a JSON string.
nlohmann::json ParseScriptValue(std::string_view text);
/// A value as `print` shows it: one line of JSON, with bytes that are not UTF-8 shown as U+FFFD.
std::string DumpScriptValue(const nlohmann::json& value);

}  // namespace engine

/*
 * Turns the program's arguments into an AppOptions, stopping at the first bad one with a one-line
 * error. ParseCommandLine walks the list once; a flag that needs a value takes the next argument
 * through a small helper that also moves the loop on. Parsing only fills the result: nothing is
 * shared until SetOptions stores the options, which Options then hands out.
 */
#include "engine/core/command_line.hpp"

#include <charconv>

#include "engine/core/engine_local.hpp"
#include "engine/core/local_time.hpp"

namespace engine {
namespace {

AppOptions& Stored() {
    return EngineLocal<AppOptions>();
}

bool ParseSize(const std::string& v, int& w, int& h) {
    // "540x960" splits at the first x. "540x960x2" leaves "960x2" for the height, where the number
    // stops at the second x, so it is refused.
    const auto x = v.find('x');
    if (x == std::string::npos) return false;
    auto parse = [](std::string_view s, int& out) {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // The whole text must be used up, so "960px" fails; zero, negative sizes and sizes above
        // 16384 fail as well.
        return ec == std::errc{} && p == s.data() + s.size() && out > 0 && out <= 16384;
    };
    return parse(std::string_view(v).substr(0, x), w) && parse(std::string_view(v).substr(x + 1), h);
}

}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult r;
    // Refers into the result, so an early return carries the options read so far along with the
    // error.
    AppOptions& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the following argument whatever it looks like: "--scene --offline" sets the scene
        // to "--offline" and leaves the offline flag alone. Moving `i` keeps the value from being
        // read as an option.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        // A later flag overrides an earlier one, so "--windowed --fullscreen" ends as fullscreen.
        // --help and --version do not stop the parse; a bad option after them is still an error.
        if (a == "--windowed") o.windowMode = AppOptions::WindowMode::Windowed;
        else if (a == "--fullscreen") o.windowMode = AppOptions::WindowMode::Fullscreen;
        else if (a == "--headless") o.headless = true;
        else if (a == "--offline") o.offline = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--size") {
            if (!value(v)) return r;
            if (!ParseSize(v, o.width, o.height)) {
                r.error = "--size: bad value '" + v + "' (want WxH, e.g. 540x960)";
                return r;
            }
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
            if (o.dataDir.empty()) {
                r.error = "--data-dir: empty folder name";
                return r;
            }
        } else if (a == "--now") {
            if (!value(v)) return r;
            std::string why;
            // Parsed here only to reject a bad time at once; the text itself is what gets stored.
            if (!ParseLocalTime(v, &why)) {
                r.error = "--now: bad value '" + v + "': " + why;
                return r;
            }
            o.now = v;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            std::uint32_t s = 0;
            // For an unsigned type from_chars takes no minus sign and reports overflow, so "-1"
            // and "4294967296" both fail. The seed stays unset then.
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
            if (ec != std::errc{} || p != v.data() + v.size()) {
                r.error = "--seed: bad value '" + v + "' (want a whole number 0..4294967295)";
                return r;
            }
            o.seed = s;
        } else if (a == "--remote-config") {
            if (!value(o.remoteConfig)) return r;
        } else if (a == "--ad-network") {
            if (!value(o.adNetwork)) return r;
            if (o.adNetwork.empty()) {
                r.error = "--ad-network: empty file name";
                return r;
            }
        } else if (a == "--consent") {
            if (!value(o.consent)) return r;
            if (o.consent.empty()) {
                r.error = "--consent: empty file name";
                return r;
            }
        } else if (a == "--scene") {
            if (!value(o.scene)) return r;
        } else if (a == "--script") {
            if (!value(o.script)) return r;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return r;
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    // Checked after the loop, so the order of the flags does not matter.
    if (o.windowMode != AppOptions::WindowMode::Default && o.headless) {
        r.error = "--headless cannot be combined with --windowed or --fullscreen";
    }
    return r;
}

std::string CommandLineHelp() {
    // Written by hand, apart from the parser: a flag added to ParseCommandLine needs its line here
    // too.
    return R"(Usage: plankfall [options]

Plankfall: lift a screw, drive it into a free hole, and let every plank fall.

  --windowed | --fullscreen   window mode (F11 toggles while playing)
  --size WxH                  window size in pixels, e.g. 540x960
  --data-dir DIR              save folder (default: the per-user data folder)
  --now "yyyy-MM-dd HH:mm:ss" start the device clock at this local time
  --seed N                    seed of the game's random numbers
  --offline                   the device reports no network connection
  --remote-config FILE        the file the remote configuration serves
  --ad-network FILE           how the stand-in ad networks fill, wait and fail
  --consent FILE              how the stand-in consent service answers
  --scene NAME                start on this scene
  --headless                  no window, fixed 1/60 s frames (for scripts and tests)
  --script FILE|-             run a scenario script (from standard input with -), then exit
  --screenshot FILE           save the first frame as PNG and exit
  --help                      this text
  --version                   the version
)";
}

const AppOptions& Options() { return Stored(); }
void SetOptions(AppOptions options) { Stored() = std::move(options); }

}  // namespace engine

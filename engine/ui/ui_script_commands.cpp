/*
 * Lets an automation script press widgets by path, or tap a screen or world point, and read
 * interface state back. A command returns an empty string on success and the reason otherwise; a
 * print prefix returns JSON, or nullopt when it has nothing to report. Path clicks go through two
 * helpers: one settles the layout and proves that the widget's centre would reach it, the other
 * taps there and confirms that the widget took the click. Nothing calls a widget's handler
 * directly, so covering panels and disabled states count as they do for a player. Tapping steps
 * the driver by two frames, and game code run in them may destroy the widget.
 */
#include "engine/ui/ui_script_commands.hpp"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/automation/script_driver.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script_commands.hpp"
#include "engine/input/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/text/line_breaks.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_raycaster.hpp"
#include "engine/ui/ui_routing.hpp"

namespace engine {
namespace {

// The whole string must be one finite number: "12.5" passes, while "12px" fails because parsing
// stops before the end, and "inf" parses but fails the finite check. `out` may already be written
// when this returns false.
bool ParseFloat(const std::string& s, float& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc{} && p == end && std::isfinite(out);
}

/// Like Engine::Find, but also among inactive objects (to tell "inactive" from "missing").
SceneObject* FindAny(std::string_view path) {
    // For "Menu/Play", `first` is "Menu" and `rest` is "Play"; for plain "Menu", `rest` is empty
    // and the root itself is the match.
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (SceneObject* root : Engine::Current().RootObjects()) {
        if (root->IsDestroyPending()) continue;
        if (root->Name() == first) {
            if (rest.empty()) return root;
            if (SceneObject* o = root->FindDescendant(rest, true)) return o;
        }
        // The path need not start at a root, so the whole of it is also tried below each one.
        if (SceneObject* o = root->FindDescendant(path, true)) return o;
    }
    return nullptr;
}

/// Presses and releases the primary pointer at a screen point, one frame each.
void Tap(ScriptDriver& driver, Vec2 screen) {
    UIRouting::Install(Engine::Current());
    Input& in = *Input::Find();
    in.Queue(InputEvent::PointerDown(screen));
    // Press and release each get a frame of their own. Both use the same point, so the tap itself
    // adds no pointer movement that could turn it into a drag.
    driver.StepFrame();
    in.Queue(InputEvent::PointerUp(screen));
    driver.StepFrame();
}

// Formats a point for error messages.
std::string Describe(Vec2 p) {
    std::ostringstream s;
    s << "(" << p.x << ", " << p.y << ")";
    return s.str();
}

/// Why the widget at `path` cannot be clicked now, or empty; fills the widget and the point.
std::string ClickProblem(const std::string& path, Selectable*& widget, Vec2& point) {
    UIRouting::Install(Engine::Current());
    // Positions are read below without a frame being drawn first, so pending layout has to be
    // applied here or the centre could be out of date.
    LayoutGroup::ApplyAll();
    SceneObject* o = Engine::Current().Find(path);
    if (!o) return FindAny(path) ? "'" + path + "' is inactive" : "no object at '" + path + "'";
    // Set before the remaining checks, so a caller may get a widget together with a problem; it
    // keeps its incoming value when the object is not found.
    widget = o->GetComponent<Selectable>();
    if (!widget) return "'" + path + "' is not a button or toggle";
    if (!widget->IsInteractable()) return "'" + path + "' is not interactable";
    const RectTransform* rt = o->GetComponent<RectTransform>();
    if (!rt) return "'" + path + "' has no RectTransform";
    const auto c = rt->ScreenCorners();
    // The mean of the corners is the centre whatever their order, and for a rotated rectangle too:
    // corners (10, 20), (110, 20), (110, 60) and (10, 60) give (60, 40).
    point = (c[0] + c[1] + c[2] + c[3]) / 4;
    const Vec2 screen = Screen::Size();
    if (point.x < 0 || point.y < 0 || point.x > screen.x || point.y > screen.y) {
        return "'" + path + "' is off screen, at " + Describe(point);
    }
    Graphic* top = UIRouting::Raycast(point);
    if (!top) return "'" + path + "' has no raycast target at its centre " + Describe(point);
    // The topmost graphic may be a child such as a label, so what is compared is the click handler
    // found from it upwards, the same lookup a real press makes.
    if (UiRaycaster::FindHandler(top->Owner(), UiRaycaster::HandlerKind::Click) != widget) {
        return "'" + path + "' is covered by '" + top->Owner()->Name() + "'";
    }
    return {};
}

/// Clicks through the routing and checks that the widget took the click.
std::string ClickAt(ScriptDriver& driver, const std::string& path, Selectable* widget, Vec2 point) {
    // Taken before the tap, because the last clicked widget alone could be left over from an
    // earlier click on the same one.
    const std::uint64_t before = Selectable::ClickSerial();
    Tap(driver, point);
    // Compare the serial, not the widget: a click that loads a scene destroys its button.
    const bool arrived = Selectable::ClickSerial() != before && Selectable::LastClicked() == widget;
    if (!arrived) return "the click on '" + path + "' did not arrive";
    return {};
}

// No active object at the path, or one without a Selectable, gives nullopt, which keeps "nothing
// to ask" apart from false.
std::optional<nlohmann::json> Interactable(std::string_view path) {
    SceneObject* o = Engine::Current().Find(path);
    const Selectable* s = o ? o->GetComponent<Selectable>() : nullptr;
    if (!s) return std::nullopt;
    return nlohmann::json(s->IsInteractable());
}

}  // namespace

// The commands capture `driver` by reference, so it must outlive every call made to them.
void RegisterUiScriptCommands(ScriptDriver& driver) {
    RegisterInputScriptCommands(driver);

    driver.AddCommand("tap-screen", [&driver](const ScriptDriver::Args& a) -> std::string {
        Vec2 p;
        if (a.size() != 2 || !ParseFloat(a[0], p.x) || !ParseFloat(a[1], p.y)) {
            return "tap-screen needs X Y in screen pixels";
        }
        Tap(driver, p);
        return {};
    });
    driver.AddCommand("tap", [&driver](const ScriptDriver::Args& a) -> std::string {
        Vec2 w;
        if (a.size() != 2 || !ParseFloat(a[0], w.x) || !ParseFloat(a[1], w.y)) {
            return "tap needs X Y in world units";
        }
        const Camera* cam = Camera::Main();
        if (!cam) return "tap needs a main camera to place a world point (tap-screen takes pixels)";
        // The world point is taken on the plane z = 0 before the camera projects it to pixels.
        Tap(driver, cam->WorldToScreenPoint(Vec3{w.x, w.y, 0}).xy());
        return {};
    });
    driver.AddCommand("click", [&driver](const ScriptDriver::Args& a) -> std::string {
        if (a.size() != 1) return "click needs a PATH";
        Selectable* widget = nullptr;
        Vec2 point;
        if (std::string why = ClickProblem(a[0], widget, point); !why.empty()) {
            return "cannot click: " + why;
        }
        return ClickAt(driver, a[0], widget, point);
    });
    driver.AddCommand("click-if", [&driver](const ScriptDriver::Args& a) -> std::string {
        if (a.size() != 1) return "click-if needs a PATH";
        Selectable* widget = nullptr;
        Vec2 point;
        // A widget that cannot be clicked now counts as success here, and so does a click that
        // does not arrive; only a wrong argument count is reported.
        if (!ClickProblem(a[0], widget, point).empty()) return {};
        ClickAt(driver, a[0], widget, point);
        return {};
    });
    driver.AddCommand("toggle", [&driver](const ScriptDriver::Args& a) -> std::string {
        if (a.size() != 2 || (a[1] != "on" && a[1] != "off")) return "toggle needs PATH on|off";
        const bool want = a[1] == "on";
        Selectable* widget = nullptr;
        Vec2 point;
        // Held back rather than returned at once: a toggle already in the wanted state succeeds
        // even while it is covered, off screen or not interactable.
        const std::string why = ClickProblem(a[0], widget, point);
        auto* toggle = dynamic_cast<Toggle*>(widget);
        if (widget && !toggle) return "cannot toggle: '" + a[0] + "' is not a toggle";
        if (toggle && toggle->IsOn() == want) return {};
        if (!why.empty()) return "cannot toggle: " + why;
        // Taken before the click, since the two frames it runs may destroy the toggle and leave
        // the raw pointer dangling.
        Ref<Toggle> ref(toggle);
        if (std::string err = ClickAt(driver, a[0], widget, point); !err.empty()) return err;
        // A toggle whose change replaced the scene is gone; its click arrived, that is all.
        if (ref && ref->IsOn() != want) {
            return "'" + a[0] + "' stayed " + (want ? "off" : "on") +
                   " (its group keeps one toggle on)";
        }
        return {};
    });

    driver.AddPrintPrefix("text", [](std::string_view path) -> std::optional<nlohmann::json> {
        SceneObject* o = Engine::Current().Find(path);
        const Text* t = o ? o->GetComponent<Text>() : nullptr;
        if (!t) return std::nullopt;
        return nlohmann::json(t->text);
    });
    driver.AddPrintPrefix("active", [](std::string_view path) -> std::optional<nlohmann::json> {
        // Find skips inactive objects, so an inactive object and a missing one both print false.
        return nlohmann::json(Engine::Current().Find(path) != nullptr);
    });
    driver.AddPrintPrefix("interactable", Interactable);
    // Whether `click PATH` would press the button now: what a script waits for before a click.
    driver.AddPrintPrefix("clickable", [](std::string_view path) -> std::optional<nlohmann::json> {
        Selectable* widget = nullptr;
        Vec2 point;
        // Sends no tap, but does install the routing and apply the layout groups as a click would.
        return nlohmann::json(ClickProblem(std::string(path), widget, point).empty());
    });
    // breaks:LANG/TEXT: where a line of TEXT may break, as byte offsets, so that a build's
    // line breaking (its ICU and ICU's data) can be checked from a script.
    driver.AddPrintPrefix("breaks", [](std::string_view key) -> std::optional<nlohmann::json> {
        const auto slash = key.find('/');
        if (slash == std::string_view::npos) return std::nullopt;
        // Only the first slash separates, so TEXT may contain more: "en/a/b" asks for the breaks
        // of "a/b" in "en".
        const LineBreaks b = FindLineBreaks(key.substr(slash + 1), key.substr(0, slash));
        return nlohmann::json{{"allowed", b.allowed}, {"preferred", b.preferred}};
    });
}

}  // namespace engine

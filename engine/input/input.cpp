/*
 * Turns a queue of raw events into per-frame pointer and key state. Queue only stores events;
 * OnInput clears the previous frame's edges and feeds the queue to Apply until it is empty or an
 * event has to wait. Losing focus adds release events to the same queue, so they follow the same
 * path.
 */
#include "engine/input/input.hpp"

#include "engine/input/key_names.hpp"

namespace engine {
namespace {

bool ValidButton(int b) {
    return b >= 0 && b < Input::kButtonCount;
}

/// Key names are stored canonically; an unknown name is kept as written so that a backend key
/// the table does not list still round-trips.
std::string Canonical(std::string_view name) {
    std::string n = NormalizeKeyName(name);
    return n.empty() ? std::string(name) : n;
}

}  // namespace

Input& Input::Install(Engine& engine) {
    if (Input* in = engine.GetModule<Input>()) return *in;
    return engine.AddModule(std::make_unique<Input>());
}

Input* Input::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetModule<Input>() : nullptr;
}

void Input::Queue(InputEvent event) {
    m_queue.push_back(std::move(event));
}

void Input::OnInput() {
    // Only edges and movement sums are cleared; held buttons, held keys and the pointer position
    // carry over between frames.
    for (int b = 0; b < kButtonCount; ++b) m_down[b] = m_up[b] = false;
    m_keysDown.clear();
    m_keysUp.clear();
    m_delta = {};
    m_wheel = {};
    while (!m_queue.empty()) {
        // Events are taken in order; the first one that would undo an edge of this frame waits,
        // and everything after it with it, so the order of events is never changed.
        if (!Apply(m_queue.front())) break;
        m_queue.pop_front();
    }
}

bool Input::Apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::PointerDown:
        case K::PointerUp: {
            if (!ValidButton(e.button)) return true;
            const int b = e.button;
            // One edge per button and frame. A queued press, release and press of one button
            // therefore takes three frames. The test comes before the position changes, so a
            // waiting event does not add its movement twice.
            if (m_down[b] || m_up[b]) return false;
            m_delta += e.position - m_position;
            m_position = e.position;
            const bool press = e.kind == K::PointerDown;
            // A press of a held button, or a release of one that is up, still moves the pointer
            // but makes no edge.
            if (press != m_held[b]) {
                m_held[b] = press;
                (press ? m_down : m_up)[b] = true;
            }
            return true;
        }
        case K::PointerMove:
            m_delta += e.position - m_position;
            m_position = e.position;
            return true;
        case K::KeyDown:
        case K::KeyUp: {
            const std::string key = Canonical(e.key);
            // Any further event for a key that already has an edge this frame waits, even a
            // repeated press.
            if (m_keysDown.count(key) || m_keysUp.count(key)) return false;
            const bool press = e.kind == K::KeyDown;
            const bool held = m_keysHeld.count(key) > 0;
            // A repeated press of a held key is consumed without a new edge, so KeyDown does not
            // fire again.
            if (press && !held) {
                m_keysHeld.insert(key);
                m_keysDown.insert(key);
            } else if (!press && held) {
                m_keysHeld.erase(key);
                m_keysUp.insert(key);
            }
            return true;
        }
        case K::Wheel:
            m_wheel += e.wheel;
            return true;
    }
    return true;
}

void Input::OnFocusChanged(bool focused) {
    if (focused) return;
    for (int b = 0; b < kButtonCount; ++b) {
        // The release uses the last position taken in and goes behind the events already queued.
        // The held flag stays set until Apply handles it, so the release produces a normal up
        // edge.
        if (m_held[b]) m_queue.push_back(InputEvent::PointerUp(m_position, b));
    }
    for (const std::string& key : m_keysHeld) m_queue.push_back(InputEvent::KeyUp(key));
}

bool Input::ButtonDown(int b) const {
    return ValidButton(b) && m_down[b];
}
bool Input::ButtonHeld(int b) const {
    return ValidButton(b) && m_held[b];
}
bool Input::ButtonUp(int b) const {
    return ValidButton(b) && m_up[b];
}

bool Input::KeyDown(std::string_view name) const {
    return m_keysDown.count(Canonical(name)) > 0;
}
bool Input::KeyHeld(std::string_view name) const {
    return m_keysHeld.count(Canonical(name)) > 0;
}
bool Input::KeyUp(std::string_view name) const {
    return m_keysUp.count(Canonical(name)) > 0;
}

}  // namespace engine

/*
 * Runs the completion panel's celebration from one clock, m_time, which Play sets to zero and
 * Update advances. Each frame the confetti moves on by the time passed, while stars and counts are
 * worked out afresh from the clock, so a slow frame does not leave them behind. The show ends in
 * Finish, either when the counts are done and no piece falls, or at once through Skip, which a
 * click calls. m_pieces and m_state run in parallel: the same index is one piece's object and its
 * motion.
 */
#include "game/flow/level_end_show.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"
#include "engine/device/random.hpp"
#include "engine/tween/ease.hpp"

namespace game {
namespace {

constexpr float kPi = 3.14159265f;
/// Reference pixels per second squared: the pieces fall fast at first, like thrown paper.
constexpr float kGravity = 1150;
/// A socket: the star not earned, dim on the panel's face.
constexpr engine::Color kSocket{0.45f, 0.38f, 0.3f, 0.35f};

float Between(float low, float high) {
    return low + (high - low) * engine::Random::Value();
}

void SetScale(engine::Transform& t, float sx, float sy) {
    t.SetLocalScale({sx, sy, 1});
}

}  // namespace

// Multiplies the time left instead of dividing the limit, so odd limits lose nothing to rounding.
// With a limit of 60, 30 seconds left give three stars (60 >= 60), 29 give two (58 < 60, but 116
// >= 60), 15 still give two and 14 give one (56 < 60).
int LevelEndShow::StarsFor(int timeLimit, int timeLeft) {
    if (timeLimit <= 0) return 3;
    const int left = std::clamp(timeLeft, 0, timeLimit);
    if (left * 2 >= timeLimit) return 3;
    if (left * 4 >= timeLimit) return 2;
    return 1;
}

void LevelEndShow::Play(int earnedStars, int sticks, int badges) {
    m_earned = std::clamp(earnedStars, 0, static_cast<int>(stars.size()));
    m_sticks = std::max(0, sticks);
    m_badges = std::max(0, badges);
    m_time = 0;
    m_landed = 0;
    m_playing = true;
    if (sticksReward) sticksReward->SetActive(m_sticks > 0);
    if (badgesReward) badgesReward->SetActive(m_badges > 0);
    if (confettiArea) confettiArea->Owner()->SetActive(true);
    // Has to come before the loop below, which walks m_state and reads m_pieces at the same index;
    // both have their full length only after this call.
    MakePieces();
    const engine::Vec2 area = confettiArea ? confettiArea->Size() : engine::Vec2{1080, 1920};
    for (std::size_t i = 0; i < m_state.size(); ++i) {
        Piece& p = m_state[i];
        // Above the top edge, spread over the width and a little past it, thrown in over the
        // first third of a second so the rain does not arrive as one line.
        p.position = {Between(-area.x * 0.55f, area.x * 0.55f), area.y * 0.5f + Between(30, 220)};
        // The draws come from one shared sequence, and braces evaluate them left to right. Adding,
        // removing or moving a draw changes what every later piece gets from the same seed.
        p.velocity = {Between(-90, 90), -Between(320, 560)};
        p.delay = Between(0, 0.35f);
        p.spin = Between(-420, 420);
        p.angle = Between(0, 360);
        p.swayPhase = Between(0, 2 * kPi);
        p.swayWidth = Between(12, 46);
        p.flipSpeed = Between(4, 11);
        p.falling = true;
        if (engine::RectTransform* rt = m_pieces[i].Get()) {
            const float size = Between(0.9f, 1.6f);
            rt->sizeDelta = {24 * size, 36 * size};
            if (auto* image = rt->Owner()->GetComponent<engine::Image>()) {
                if (!confettiColors.empty()) {
                    image->color = confettiColors[static_cast<std::size_t>(
                        engine::Random::Range(0, static_cast<int>(confettiColors.size())))];
                }
            }
            // Hidden until its delay has passed; StepConfetti switches it on. This also clears
            // away a piece left on screen when Play is called again during a show.
            rt->Owner()->SetActive(false);
        }
    }
    // At time 0 no star has reached its start, so all show as sockets and no landing sound plays.
    ShowStars(0);
    ShowCounts(0);
}

void LevelEndShow::Skip() {
    if (!m_playing) return;
    m_time = kCountStart + kCountSeconds;
    for (Piece& p : m_state) p.falling = false;
    for (const auto& rt : m_pieces) {
        if (rt) rt->Owner()->SetActive(false);
    }
    // Marks the earned stars as landed before ShowStars runs. Otherwise it would take each star
    // not yet seen as a fresh landing and play all their sounds at once.
    m_landed = m_earned;
    ShowStars(m_time + kLanding);
    ShowCounts(m_time);
    Finish();
}

int LevelEndShow::FallingPieces() const {
    return static_cast<int>(
        std::count_if(m_state.begin(), m_state.end(), [](const Piece& p) { return p.falling; }));
}

void LevelEndShow::OnPointerClick(const engine::PointerEventData& /*e*/) {
    Skip();
}

void LevelEndShow::Update() {
    if (!m_playing) return;
    // Real time: the celebration plays the same whether or not the game's clock is held.
    const float dt = engine::Time::UnscaledDeltaTime();
    m_time += dt;
    StepConfetti(dt);
    ShowStars(m_time);
    ShowCounts(m_time);
    // Both conditions are needed: the counts end at 1.8 seconds, but late pieces may still be
    // falling, and with no confetti at all the counts alone decide.
    if (m_time >= kCountStart + kCountSeconds && FallingPieces() == 0) Finish();
}

void LevelEndShow::MakePieces() {
    // Pieces are kept between shows, so a second Play with the same count creates nothing. A
    // larger count adds only the difference; a smaller one removes none.
    if (!confettiArea || static_cast<int>(m_pieces.size()) == confettiCount) return;
    for (int i = static_cast<int>(m_pieces.size()); i < confettiCount; ++i) {
        engine::RectTransform* rt =
            engine::CreateUiObject("piece" + std::to_string(i), confettiArea->Owner());
        auto* image = rt->Owner()->AddComponent<engine::Image>();
        image->sprite = confettiSprite;
        image->raycastTarget = false;
        rt->Owner()->SetActive(false);
        m_pieces.emplace_back(rt);
    }
    m_state.resize(m_pieces.size());
}

void LevelEndShow::StepConfetti(float dt) {
    if (!confettiArea) return;
    // Pieces start around the centre of the area, so its lower edge is at minus half the height:
    // 1920 high gives -960, and a piece is dropped below -1040. The extra 80 exceeds half the
    // diagonal of the largest piece (about 35), so none vanishes in view.
    const float bottom = -confettiArea->Size().y * 0.5f - 80;
    for (std::size_t i = 0; i < m_state.size(); ++i) {
        Piece& p = m_state[i];
        engine::RectTransform* rt = m_pieces[i].Get();
        if (!p.falling || !rt) continue;
        if (m_time < p.delay) continue;
        rt->Owner()->SetActive(true);
        // Paper falls with gravity but its drag keeps it from falling ever faster.
        p.velocity.y = std::max(p.velocity.y - kGravity * dt, -1500.0f);
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
        const float life = m_time - p.delay;
        // The sway is added only to the shown position and never stored in p.position, so it
        // swings around the falling path and does not build up from frame to frame.
        const float sway = p.swayWidth * std::sin(p.swayPhase + life * 5);
        rt->SetAnchoredPosition({p.position.x + sway, p.position.y});
        rt->GetTransform().SetLocalEulerAngles({0, 0, p.angle});
        // Its flat side turning to and from the eye: the width narrows and widens.
        SetScale(rt->GetTransform(),
                 std::max(0.2f, std::fabs(std::cos(p.swayPhase + life * p.flipSpeed))), 1);
        if (p.position.y < bottom) {
            p.falling = false;
            rt->Owner()->SetActive(false);
        }
    }
}

void LevelEndShow::ShowStars(float t) {
    for (std::size_t i = 0; i < stars.size(); ++i) {
        engine::Image* star = stars[i].Get();
        if (!star) continue;
        engine::Transform& tr = star->GetTransform();
        // Stars fill from the left: with two earned, indexes 0 and 1 land and index 2 stays a
        // socket for the whole show.
        if (static_cast<int>(i) >= m_earned) {
            star->color = kSocket;
            SetScale(tr, 1, 1);
            continue;
        }
        // Starts are 0.25, 0.55 and 0.85 seconds for the first three stars. The third has settled
        // at 1.1, just when the counts begin.
        const float start = kFirstStar + kStarStep * static_cast<float>(i);
        const float u = std::clamp((t - start) / kLanding, 0.0f, 1.0f);
        if (t < start) {
            // Still to come: the socket shows where it will land.
            star->color = kSocket;
            SetScale(tr, 1, 1);
            continue;
        }
        // m_landed counts the stars whose sound has been played. ShowStars runs every frame, and
        // without this check a landed star would sound again on each of them.
        if (static_cast<int>(i) >= m_landed) {
            m_landed = static_cast<int>(i) + 1;
            if (starSource) starSource->PlayOneShot(starSource->clip);
        }
        // From twice its size to its own, past it a little and back: the punch of a landing.
        const float scale = 2 - engine::EaseValue(engine::Ease::OutBack, u);
        star->color =
            engine::Color::Lerp({1, 1, 1, 0}, engine::Color::White(), std::min(1.0f, u * 3));
        SetScale(tr, scale, scale);
    }
}

void LevelEndShow::ShowCounts(float t) {
    // Before the start u is clamped to 0, which shows "+0". Halfway, at 1.45 seconds, OutQuad
    // turns 0.5 into 0.75, so a total of 5 shows "+3" (3.75 rounded down).
    const float u = std::clamp((t - kCountStart) / kCountSeconds, 0.0f, 1.0f);
    const float eased = engine::EaseValue(engine::Ease::OutQuad, u);
    auto show = [eased](const engine::Ref<engine::Text>& text, int total) {
        if (!text || total <= 0) return;
        // The end uses the total itself, since a float cannot hold every large int exactly; the
        // min keeps a rounded product from showing more than was granted.
        const int value =
            eased >= 1
                ? total
                : std::min(total, static_cast<int>(std::floor(static_cast<float>(total) * eased)));
        text->text = "+" + std::to_string(value);
    };
    show(sticksText, m_sticks);
    show(badgesText, m_badges);
}

void LevelEndShow::Finish() {
    m_playing = false;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        if (engine::Image* star = stars[i].Get()) {
            star->color = static_cast<int>(i) < m_earned ? engine::Color::White() : kSocket;
            SetScale(star->GetTransform(), 1, 1);
        }
    }
}

}  // namespace game

#pragma once
// The completion panel's short celebration: paper confetti falls over the screen, the stars the
// player earned land one by one with a punch (the others stay as dim sockets), and the level's
// rewards count up from nothing to what was granted. It runs about two seconds of real time (the
// panel shows while the game's clock may be held) and a tap anywhere on the panel jumps to its
// end. Every random draw of the confetti comes from the game's seeded source, so a run with the
// same seed shows the same rain.

#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace game {

class LevelEndShow : public engine::Component, public engine::PointerHandler {
  public:
    /// Stars earned for a part won with `timeLeft` of `timeLimit` seconds (the limit counts every
    /// bought top-up): three with at least half the limit left, two with at least a quarter, one
    /// otherwise. A part without a limit earns three.
    static int StarsFor(int timeLimit, int timeLeft);

    /// Seconds after Play() at which the first star lands, and between two landings.
    static constexpr float kFirstStar = 0.25f;
    static constexpr float kStarStep = 0.3f;
    /// Seconds a landing takes: from twice its size down to its own, overshooting a little.
    static constexpr float kLanding = 0.25f;
    /// The count-up of the rewards, after the last star.
    static constexpr float kCountStart = 1.1f;
    static constexpr float kCountSeconds = 0.7f;

    /// The three star pictures, left to right.
    std::vector<engine::Ref<engine::Image>> stars;
    /// The area the confetti falls over (the whole screen); its pieces are made on first use.
    engine::Ref<engine::RectTransform> confettiArea;
    engine::SpritePtr confettiSprite;
    int confettiCount = 110;
    /// Tints of the white paper pieces.
    std::vector<engine::Color> confettiColors;
    /// The sticks the level granted: the row's object and its number.
    engine::Ref<engine::SceneObject> sticksReward;
    engine::Ref<engine::Text> sticksText;
    /// The trophy league's badges: the row's object and its number.
    engine::Ref<engine::SceneObject> badgesReward;
    engine::Ref<engine::Text> badgesText;
    /// Played as each star lands.
    engine::Ref<engine::AudioSource> starSource;

    /// Starts the celebration: `earnedStars` of three, and the granted sticks and badges (a row
    /// with 0 is hidden).
    void Play(int earnedStars, int sticks, int badges);
    /// Jumps to the end: every earned star in place, the counts at their totals, no confetti.
    void Skip();
    bool IsPlaying() const { return m_playing; }
    int EarnedStars() const { return m_earned; }
    /// Confetti pieces still falling.
    int FallingPieces() const;
    /// The confetti pieces (shown or not), for tests and the script driver.
    const std::vector<engine::Ref<engine::RectTransform>>& Pieces() const { return m_pieces; }

    bool HandlesClicks() const override { return true; }
    void OnPointerClick(const engine::PointerEventData& e) override;
    void Update() override;

  private:
    struct Piece {
        engine::Vec2 position;
        engine::Vec2 velocity;
        float delay = 0;
        float spin = 0;
        float angle = 0;
        float swayPhase = 0;
        float swayWidth = 0;
        float flipSpeed = 0;
        bool falling = false;
    };
    void MakePieces();
    void StepConfetti(float dt);
    void ShowStars(float t);
    void ShowCounts(float t);
    void Finish();

    std::vector<engine::Ref<engine::RectTransform>> m_pieces;
    std::vector<Piece> m_state;
    bool m_playing = false;
    float m_time = 0;
    int m_earned = 0;
    int m_sticks = 0;
    int m_badges = 0;
    int m_landed = 0;
};

}  // namespace game

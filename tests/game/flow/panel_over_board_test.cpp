// A panel over the board either covers the board's frame whole or sits well inside it: a panel
// only a little smaller or off leaves the frame and its corner screws showing around it as a
// second border. Measured on screen, from the board's drawn picture and each panel's rectangle.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/game/flow/gameplay_screen_fixture.hpp"

namespace {

using game::LevelType;

class PanelOverBoard : public screen_test::GameplayScreen {
  protected:
    /// The board's picture on screen, pixels, top-left origin.
    engine::Rect BoardOnScreen() const {
        const engine::SceneObject* board = eng.Find("Board");
        const auto* renderer = board->GetComponent<engine::SpriteRenderer>();
        const engine::Rect w = renderer->WorldBounds();
        const engine::Camera* cam = engine::Camera::Main();
        const engine::Vec3 a = cam->WorldToScreenPoint({w.x, w.y, 0});
        const engine::Vec3 b = cam->WorldToScreenPoint({w.x + w.width, w.y + w.height, 0});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    /// How far `inner` keeps inside `outer` on its nearest side, pixels (negative: out of it).
    static float Inside(const engine::Rect& inner, const engine::Rect& outer) {
        return std::min({inner.x - outer.x, inner.y - outer.y,
                         outer.x + outer.width - (inner.x + inner.width),
                         outer.y + outer.height - (inner.y + inner.height)});
    }
};

TEST_F(PanelOverBoard, EveryPanelCoversTheBoardOrSitsWellInsideIt) {
    Play(2, LevelType::Normal);
    const engine::Rect board = BoardOnScreen();
    ASSERT_GT(board.width, 500);
    game::UIManager* ui = Ui();
    struct Opened {
        const char* name;
        engine::Ref<engine::SceneObject> shown;  // what the screen shows (a layer or a store)
        bool face;                               // its face is its child "panel"
    };
    // The gameplay screen's panels that open while the board shows.
    const Opened panels[] = {
        {"power-up", ui->BoosterPanel, true},
        {"hard part", ui->hardLevelPanel, true},
        {"pause", ui->pausePanel, true},
        {"failure", ui->levelFailPanel, true},
        {"silver tickets", ui->silverTicketStorePanel, false},
        {"blue tickets", ui->blueTicketStorePanel, false},
        {"golden screws", ui->goldenScrewStorePanel, false},
    };
    for (const Opened& o : panels) {
        SCOPED_TRACE(o.name);
        ASSERT_TRUE(o.shown);
        // Shown with every parent, as the screen opens it.
        std::vector<engine::SceneObject*> opened;
        for (engine::Transform* t = &o.shown->GetTransform(); t; t = t->Parent()) {
            if (!t->Owner()->ActiveSelf()) {
                t->Owner()->SetActive(true);
                opened.push_back(t->Owner());
            }
        }
        Seconds(0.3f);  // measured once its opening pop has grown it into place
        engine::SceneObject* face = o.shown.Get();
        if (o.face) {
            face = nullptr;
            engine::Transform& layer = o.shown->GetTransform();
            for (std::size_t i = 0; i < layer.ChildCount() && !face; ++i) {
                if (layer.GetChild(i)->Owner()->Name() == "panel")
                    face = layer.GetChild(i)->Owner();
            }
        }
        ASSERT_NE(face, nullptr);
        const engine::Rect at = face->GetComponent<engine::RectTransform>()->ScreenRect();
        const float covers = Inside(board, at);
        const float inside = Inside(at, board);
        EXPECT_TRUE(covers >= 4 || inside >= 40)
            << "the board's frame shows around it: it covers to " << covers
            << " px past the board's nearest edge, or keeps " << inside << " px inside it";
        for (auto it = opened.rbegin(); it != opened.rend(); ++it) (*it)->SetActive(false);
    }
}

}  // namespace

/*
 * Checks which material a sprite renderer draws with and where its corners fall. A renderer draws
 * with the shared material until GetMaterial gives it a copy of its own, and SetSharedMaterial
 * discards that copy. The local rectangle comes from pivot, size, flip and draw mode, and the
 * transform then carries it into the world.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace {

TEST(SpriteRenderer, OwnMaterialIsACopySoTheSharedOneStaysUntouched) {
    engine::Engine eng;
    auto dissolve = std::make_shared<engine::Material>("Dissolve", "Dissolve");
    dissolve->SetFloat("_DissolveAmount", 1);
    auto* a = engine::CreateObject("A")->AddComponent<engine::SpriteRenderer>();
    auto* b = engine::CreateObject("B")->AddComponent<engine::SpriteRenderer>();
    a->SetSharedMaterial(dissolve);
    b->SetSharedMaterial(dissolve);
    a->GetMaterial().SetFloat("_DissolveAmount", 0.25f);
    EXPECT_TRUE(a->HasOwnMaterial());
    EXPECT_EQ(a->DrawMaterial()->GetFloat("_DissolveAmount"), 0.25f);
    EXPECT_EQ(a->DrawMaterial()->Effect(), "Dissolve");
    EXPECT_EQ(dissolve->GetFloat("_DissolveAmount"), 1);
    EXPECT_EQ(b->DrawMaterial()->GetFloat("_DissolveAmount"), 1);
    // A second call keeps the same copy.
    a->GetMaterial().SetFloat("_DissolveAmount", 0.5f);
    EXPECT_EQ(a->DrawMaterial()->GetFloat("_DissolveAmount"), 0.5f);
    // Sharing again drops the copy.
    a->SetSharedMaterial(dissolve);
    // Compares pointers: the renderer must be back on the shared object itself, not on a copy with
    // equal values.
    EXPECT_EQ(a->DrawMaterial(), dissolve);
}

TEST(SpriteRenderer, CornersFollowPivotFlipSliceSizeAndTransform) {
    engine::Engine eng;
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->size = {2, 1};
    sprite->pivot = {0.25f, 0};  // left quarter of the bottom edge
    auto* obj = engine::CreateObject("Plank");
    auto* r = obj->AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    // The left edge is -0.25 * 2 = -0.5, so the rectangle spans -0.5 to 1.5; mirrored below, it
    // spans -1.5 to 0.5.
    EXPECT_EQ(r->LocalRect(), (engine::Rect{-0.5f, 0, 2, 1}));
    r->flipX = true;  // mirrored about the pivot
    EXPECT_EQ(r->LocalRect(), (engine::Rect{-1.5f, 0, 2, 1}));
    const auto flipped = r->WorldCorners();
    EXPECT_EQ(flipped[0], (engine::Vec2{0.5f, 0})) << "the art's bottom-left is now on the right";
    r->flipX = false;
    r->drawMode = engine::SpriteDrawMode::Sliced;
    r->size = {4, 1};
    // Sliced mode takes the renderer's own size, not the sprite's, so the left edge is -0.25 * 4 =
    // -1.
    EXPECT_EQ(r->LocalRect(), (engine::Rect{-1, 0, 4, 1}));

    obj->GetTransform().SetPosition({10, 0, 0});
    obj->GetTransform().SetEulerAngles({0, 0, 90});
    // A quarter turn maps (x, y) to (-y, x). The rectangle, x from -1 to 3 and y from 0 to 1,
    // becomes x from -1 to 0 and y from -1 to 3; moving it by 10 gives x from 9 to 10.
    const engine::Rect b = r->WorldBounds();
    EXPECT_NEAR(b.x, 9, 1e-5f);
    EXPECT_NEAR(b.y, -1, 1e-5f);
    EXPECT_NEAR(b.width, 1, 1e-5f);
    EXPECT_NEAR(b.height, 4, 1e-5f);
}

}  // namespace

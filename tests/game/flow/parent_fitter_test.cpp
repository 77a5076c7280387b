// ParentFitter: a picture of one size stretched so that it covers its parent's rectangle.

#include "game/flow/parent_fitter.hpp"

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/engine/ui/ui_test_support.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;

class ParentFitterTest : public testing::Test {
  protected:
    /// A parent widget of `parentSize` under a canvas and a child of `childSize` that fits.
    game::ParentFitter* Make(Vec2 parentSize, Vec2 childSize) {
        canvas = uitest::MakeCanvas();
        parent = uitest::MakeRect("parent", canvas->Owner(), {0, 0}, parentSize);
        child = uitest::MakeRect("child", parent->Owner(), {0, 0}, childSize);
        return child->Owner()->AddComponent<game::ParentFitter>();
    }
    Vec3 Scale() const { return child->GetTransform().LocalScale(); }

    engine::Engine eng;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* parent = nullptr;
    engine::RectTransform* child = nullptr;
};

TEST_F(ParentFitterTest, ScalesEachAxisSoTheChildCoversItsParentAndFollowsAResize) {
    Make({1000, 500}, {200, 100});
    eng.Frame(1.0f / 60);
    EXPECT_EQ(Scale(), (Vec3{5, 5, 1}));
    parent->sizeDelta = {1200, 300};
    eng.Frame(1.0f / 60);
    EXPECT_EQ(Scale(), (Vec3{6, 3, 1}));
    child->sizeDelta = {400, 300};
    eng.Frame(1.0f / 60);
    EXPECT_EQ(Scale(), (Vec3{3, 1, 1}));
}

TEST_F(ParentFitterTest, LeavesTheScaleWhenThereIsNothingToFitOrItAlreadyFits) {
    Make({1000, 500}, {0, 100});
    child->GetTransform().SetLocalScale({2, 2, 1});
    eng.Frame(1.0f / 60);
    EXPECT_EQ(Scale(), (Vec3{2, 2, 1})) << "an empty width";

    // Within the closeness the fitter does not count as a change, the scale stays as it is.
    child->sizeDelta = {200, 100};
    const Vec3 near{5 + 5e-6f, 5, 1};
    child->GetTransform().SetLocalScale(near);
    eng.Frame(1.0f / 60);
    EXPECT_EQ(Scale(), near);

    // Under an object with no rectangle.
    engine::SceneObject* plain = engine::CreateObject("plain");
    engine::RectTransform* orphan = uitest::MakeRect("orphan", plain, {0, 0}, {10, 10});
    auto* fitter = orphan->Owner()->AddComponent<game::ParentFitter>();
    fitter->Fit();
    EXPECT_EQ(orphan->GetTransform().LocalScale(), (Vec3{1, 1, 1}));
}

}  // namespace

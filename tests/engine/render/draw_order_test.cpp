/*
 * Compares the order in which RenderList::Build returns renderers with handwritten lists of their
 * owners' names. The fixture's helpers create objects holding a renderer or a sorting group on a
 * named layer, and Names turns the built list into text that a failing check can print. Layers are
 * compared first, then orders, then place in the hierarchy, while a sorting group takes part as
 * one item with its members sorted inside it. The layer table is static and shared between tests,
 * so the fixture resets it after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_list.hpp"
#include "engine/render/sorting_group.hpp"
#include "engine/render/sorting_layers.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace {

using engine::SceneObject;

class DrawOrder : public ::testing::Test {
  protected:
    // One test reconfigures the layers; without this reset its order would still be in force for
    // the next test.
    void TearDown() override { engine::SortingLayers::Reset(); }

    engine::SpriteRenderer* Renderer(const std::string& name, const char* layer, int order,
                                     SceneObject* parent = nullptr) {
        auto* r = engine::CreateObject(name, parent)->AddComponent<engine::SpriteRenderer>();
        // A renderer without a sprite is left out of the list, so the helper gives each one the
        // shared sprite.
        r->sprite = m_sprite;
        r->SetSortingLayerName(layer);
        r->sortingOrder = order;
        return r;
    }
    // Returns the object, not the group component, so that it can be passed on as a parent.
    SceneObject* Group(const std::string& name, const char* layer, int order) {
        SceneObject* o = engine::CreateObject(name);
        auto* g = o->AddComponent<engine::SortingGroup>();
        g->SetSortingLayerName(layer);
        g->sortingOrder = order;
        return o;
    }
    // Renderers are told apart by owner name alone, so names within one test should be unique.
    static std::vector<std::string> Names(const std::vector<engine::Renderer*>& list) {
        std::vector<std::string> names;
        for (auto* r : list) names.push_back(r->Owner()->Name());
        return names;
    }

    engine::Engine eng;
    engine::SpritePtr m_sprite = std::make_shared<engine::Sprite>();
};

TEST_F(DrawOrder, LayerThenOrderThenSortingGroupThenHierarchy) {
    Renderer("Board", "Board", 0);
    // The order of -5 has no effect against other layers: Screw still comes after everything on
    // Board and Wood.
    Renderer("Screw", "Screw", -5);
    // Plank1 sorts at Wood 2 as a whole; its members sort inside it.
    SceneObject* plank1 = Group("Plank1", "Wood", 2);
    Renderer("P1Hole", "Wood", 1, plank1);
    Renderer("P1Body", "Wood", 0, plank1);
    // Plank2 sorts at Wood 1: its hole's order 100 stays inside the group, below Plank1.
    SceneObject* plank2 = Group("Plank2", "Wood", 1);
    Renderer("P2Hole", "Wood", 100, plank2);
    SceneObject* body = engine::CreateObject("P2Frame", plank2);
    // The direct parent has no group, so the one that counts is found further up, on Plank2.
    // Sorted on its own, this renderer would land among the Default ties; inside the group it
    // merely precedes P2Hole.
    Renderer("P2Body", "Default", 0, body);
    // Same layer and order as Plank2, made later: after it.
    Renderer("Loose", "Wood", 1);
    Renderer("Bg", "Background", 5);
    // Ties in one layer and order: depth first, a parent before its children.
    auto* tieA = Renderer("TieA", "Default", 0);
    Renderer("TieAChild", "Default", 0, tieA->Owner());
    Renderer("TieB", "Default", 0);

    // Not drawn: disabled, inactive, no sprite, being destroyed, and a disabled group's
    // member sorts on its own.
    Renderer("Disabled", "UI", 0)->SetEnabled(false);
    Renderer("Inactive", "UI", 0)->Owner()->SetActive(false);
    Renderer("NoSprite", "UI", 0)->sprite = nullptr;
    // No frame runs between this call and Build, so the object has to be skipped while its
    // destruction is still pending.
    engine::Destroy(Renderer("Doomed", "UI", 0)->Owner());
    SceneObject* offGroup = Group("OffGroup", "Background", 0);
    offGroup->GetComponent<engine::SortingGroup>()->SetEnabled(false);
    // With its group off, the renderer's own UI layer counts and puts it last; through the group
    // it would sort at Background 0.
    Renderer("Ungrouped", "UI", 1, offGroup);

    // By layer this reads Background, Default, Board, Wood, Screw, UI. Within Wood, Plank2 and
    // Loose at order 1 come before Plank1 at order 2.
    const std::vector<std::string> expected = {"Bg",     "TieA",   "TieAChild", "TieB",
                                               "Board",  "P2Body", "P2Hole",    "Loose",
                                               "P1Body", "P1Hole", "Screw",     "Ungrouped"};
    EXPECT_EQ(Names(engine::RenderList::Build()), expected);
}

TEST_F(DrawOrder, NestedGroupsSortInsideTheirParentGroup) {
    SceneObject* outer = Group("Outer", "Default", 0);
    Renderer("OuterTop", "Default", 10, outer);
    SceneObject* inner = engine::CreateObject("Inner", outer);
    auto* g = inner->AddComponent<engine::SortingGroup>();
    // Inner sits at 5 inside Outer, below OuterTop's 10. That is why InnerHigh comes before
    // OuterTop in spite of its UI layer and order 50.
    g->sortingOrder = 5;
    Renderer("InnerHigh", "UI", 50, inner);
    Renderer("InnerLow", "Background", 0, inner);
    // Order 1 is compared with Outer's 0, not with the 10 inside it, so this follows the whole
    // group.
    Renderer("After", "Default", 1);
    EXPECT_EQ(Names(engine::RenderList::Build()),
              (std::vector<std::string>{"InnerLow", "InnerHigh", "OuterTop", "After"}));
}

TEST_F(DrawOrder, ReorderedLayersKeepTheirIdsAndChangeTheOrder) {
    auto* wood = Renderer("Wood", "Wood", 0);
    auto* screw = Renderer("Screw", "Screw", 0);
    const int woodId = wood->sortingLayerID;
    EXPECT_EQ(Names(engine::RenderList::Build()), (std::vector<std::string>{"Wood", "Screw"}));
    // Swaps Wood and Screw and leaves "Default" out. Renderers hold a layer's id, so an id that
    // shifted with the position would move them to another layer.
    engine::SortingLayers::Configure({"Background", "Screw", "Wood", "Board", "UI"});
    EXPECT_EQ(wood->sortingLayerID, woodId);
    EXPECT_EQ(wood->SortingLayerName(), "Wood");
    EXPECT_EQ(Names(engine::RenderList::Build()), (std::vector<std::string>{"Screw", "Wood"}));
    EXPECT_EQ(engine::SortingLayers::IdOf("Default"), 0) << "Default is always there";

    engine::LogSink::Clear();
    engine::LogSink::SetEcho(false);
    // An unknown name keeps the previous layer and logs one warning.
    screw->SetSortingLayerName("Nope");
    engine::LogSink::SetEcho(true);
    EXPECT_EQ(screw->SortingLayerName(), "Screw");
    EXPECT_EQ(engine::LogSink::CountContaining("Sorting layer 'Nope' does not exist",
                                               engine::LogLevel::Warning),
              1u);
}

TEST_F(DrawOrder, CameraListLeavesOutRenderersOutsideTheView) {
    auto* cam = engine::CreateObject("Main Camera")->AddComponent<engine::Camera>();
    cam->orthographicSize = 5;  // a 100 x 100 window shows -5..5 both ways
    Renderer("Inside", "Default", 0)->Owner()->GetTransform().SetPosition({4, 4, 0});
    // The sprite is 1 x 1 around its pivot: 5.4 reaches into the view, 5.6 does not.
    Renderer("Edge", "Default", 1)->Owner()->GetTransform().SetPosition({5.4f, 0, 0});
    // The left edges decide: 5.4 - 0.5 = 4.9 lies within the view's 5, while 5.6 - 0.5 = 5.1 lies
    // beyond it.
    Renderer("Outside", "Default", 2)->Owner()->GetTransform().SetPosition({5.6f, 0, 0});
    EXPECT_EQ(Names(engine::RenderList::Build(*cam, {100, 100})),
              (std::vector<std::string>{"Inside", "Edge"}));
    // Without a camera nothing is culled, so all three are listed.
    EXPECT_EQ(engine::RenderList::Build().size(), 3u);
}

}  // namespace

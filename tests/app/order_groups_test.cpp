#include "entity/nodes/rgui_node.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/graphics/scene/renderer.h"
#include "tests/app/both_modes_test.h"
#include "ui/order/ui_override_order.h"

namespace Quorvel {
namespace {

using testing::ElementsAre;

class OrderGroupsTest : public BothModesTest {
 protected:
  // B is nested in A and has an increment and an offset, Bare has a member but no canvas, C asks
  // for a fixed order, and D shows where the running order stands after them.
  OrderGroupsTest() {
    game.Write("content/uis/shop/window.entity.json", R"({
      "components": {"Canvas": {"sortingOrder": 100}, "CanvasScaler": {}},
      "children": [
        {"name": "A", "components": {"Canvas": {}, "UIOverrideOrder": {}}, "children": [
          {"name": "B", "components": {"Canvas": {}, "UIOverrideOrder": {"incOrder": 3, "orderOffset": 2}}}]},
        {"name": "Bare", "components": {"RectTransform": {}, "UIOverrideOrder": {}}},
        {"name": "C", "components": {"Canvas": {}, "UIOverrideOrder": {"forceOrder": 7}}},
        {"name": "D", "components": {"Canvas": {}, "UIOverrideOrder": {}}}]})");
  }

  // Changes take effect in later frames, so a few are run first. The result lists the window's own
  // canvas first and then the others in hierarchy order; Bare has no canvas and does not appear.
  static std::vector<int> Orders(const SceneObject& window) {
    RunFrames(3);
    std::vector<int> orders;
    for (const Canvas* canvas : window.GetComponentsInChildren<Canvas>()) orders.push_back(canvas->SortingOrder());
    return orders;
  }
};
INSTANTIATE_FOR_BOTH_MODES(OrderGroupsTest);

TEST_P(OrderGroupsTest, OrdersFollowTheHierarchyTheWindowAndTheBand) {
  Boot();
  // The second window is there to give a member away. Both start at 100, and neither moves the
  // orders of the other.
  const Ref<SceneObject> window = Create("window.prefab").go, other = Create("window.prefab").go;
  window->SetName("Window");
  // C has exactly the 7 it asks for, whatever the window's order is, and D goes on counting from
  // the members before it.
  EXPECT_THAT(Orders(*window), ElementsAre(100, 101, 107, 7, 110));

  // The newcomer lands after B inside A, so it is the fourth value below, and the window's own D
  // moves from 110 to 112.
  other->GetTransform().Find("D")->SetParent(window->GetTransform().Find("A"), false);
  EXPECT_THAT(Orders(*window), ElementsAre(100, 101, 107, 107, 7, 112));

  // Sets the width on the managers of both modes, so the test need not know which one is at work.
  const auto setBand = [](int width) {
    return RunLua(fmt::format(R"(
      for _, groups in ipairs({{RGUIOverrideOrderGroupMgr, Velmora.Singleton_OverrideOrderGroupMgr}}) do
        groups.Instance:SetGroupCanvasOrderInterval({})
      end)",
                              width));
  };
  // The width of 0 is ignored and 9 stays in force, as the orders below show.
  ASSERT_TRUE(setBand(9) && setBand(0));
  ASSERT_TRUE(RunLua("Engine.SceneObject.Find('Window'):GetComponent(typeof(Engine.Canvas)).sortingOrder = 200"));
  // The orders moved up with the window, but a band of 9 from 200 ends at 208. The last D would be
  // at 212, just as it was at 112 over 100, and is held at 208.
  EXPECT_THAT(Orders(*window), ElementsAre(200, 201, 207, 207, 7, 208));
  // The width is kept by shared managers and not by the window, so the narrow band is not left
  // behind.
  ASSERT_TRUE(setBand(60));
}

// Effects of one name under one canvas draw at one order and take the band's orders once; under another canvas the
// same name takes orders of its own.
TEST_P(OrderGroupsTest, EffectsNamedAlikeUnderOneCanvasShareAnOrder) {
  constexpr std::string_view kGlow = R"({"name": "Glow", "components": {"RectTransform": {}, "UIEffect": {}},
      "children": [{"name": "Fx", "components": {"Transform": {}, "MeshFilter": {}, "MeshRenderer": {}}}]})";
  game.Write("content/uis/shop/effects.entity.json", fmt::format(R"({{
      "components": {{"Canvas": {{"sortingOrder": 100}}, "CanvasScaler": {{}}}},
      "children": [{0}, {0},
        {{"name": "After", "components": {{"Canvas": {{}}, "UIOverrideOrder": {{}}}}}},
        {{"name": "Panel", "components": {{"Canvas": {{}}}}, "children": [{0}]}}]}})",
                                                                 kGlow));
  Boot();
  const Ref<SceneObject> window = Create("effects.prefab").go;
  ASSERT_TRUE(window);
  RunFrames(3);
  // A missing renderer gives -1, which none of the expected orders can match.
  const auto orderOf = [](Transform& effect) {
    const auto* renderer = effect.Find("Fx")->GetObject().GetComponent<Renderer>();
    return renderer ? renderer->sortingOrder : -1;
  };
  Transform& root = window->GetTransform();
  // The two effects have the same name, so they are reached by index; Find could not tell them
  // apart.
  EXPECT_EQ(orderOf(*root.GetChild(0)), 101);
  EXPECT_EQ(orderOf(*root.GetChild(1)), 101) << "the same name under the same canvas";
  EXPECT_EQ(root.Find("After")->GetObject().GetComponent<Canvas>()->SortingOrder(), 102)
      << "the next member goes on from where the first effect left the running order";
  EXPECT_EQ(orderOf(*root.Find("Panel/Glow")), 104) << "under another canvas";
}

using ClassicOrderGroupsTest = BothModesTest;
// The parameter false selects the classic mode, the one mode this suite runs in.
INSTANTIATE_TEST_SUITE_P(Mode, ClassicOrderGroupsTest, testing::Values(false));

// A canvas below a mask takes its children out of the mask's reach. A member with isSupportClip
// hands the clip on to them, and one without it leaves them unclipped.
TEST_P(ClassicOrderGroupsTest, AMemberPassesItsMasksClipOnToWhatItLiftsOutOfReach) {
  game.Write("content/uis/shop/window.entity.json", R"({"components": {"Canvas": {}, "CanvasScaler": {}}, "children": [
    {"name": "View", "components": {"RectTransform": {"sizeDelta": [100, 50]}, "RectMask2D": {}}, "children": [
      {"name": "Clipped", "components": {"Canvas": {}, "UIOverrideOrder": {"isSupportClip": true}},
       "children": [{"name": "Icon", "components": {"RectTransform": {}, "Image": {}}}]},
      {"name": "Free", "components": {"Canvas": {}, "UIOverrideOrder": {}},
       "children": [{"name": "Icon", "components": {"RectTransform": {}, "Image": {}}}]}]}]})");
  Boot();
  Transform& view = *Create("window.prefab").go->GetTransform().Find("View");
  // A renderer without a clip reports a width of 0, so 0 below means that the icon is not clipped.
  const auto clipWidth = [&](std::string_view path) {
    RunFrames(3);
    return view.Find(path)->GetObject().GetComponent<CanvasRenderer>()->ClipRect().value_or(Rect{}).width;
  };
  EXPECT_NEAR(clipWidth("Clipped/Icon"), 100, 0.01);
  EXPECT_EQ(clipWidth("Free/Icon"), 0);

  // The clip has to follow the mask when its size changes, not just be copied once.
  view.GetObject().GetRectTransform()->SetSizeDelta({80, 50});
  EXPECT_NEAR(clipWidth("Clipped/Icon"), 80, 0.01);
  auto& member = *view.Find("Clipped")->GetObject().GetComponent<UIOverrideOrder>();
  member.SetEnabled(false);
  EXPECT_EQ(clipWidth("Clipped/Icon"), 0);
  member.SetEnabled(true);
  EXPECT_NEAR(clipWidth("Clipped/Icon"), 80, 0.01);
}

// The smallest member that can be sorted: it notes the order it is given and reports that it took
// up 4. Its sharing canvas is the nearest one above it, which decides which effects of one name
// belong together.
class Effect : public Component, public IOverrideOrder {
  ENGINE_OBJECT(Effect, Component);

 public:
  SceneObject* GetTarget() override { return &GetObject(); }
  int SetOverrideOrder(int given, int, int) override { return order = given, 4; }
  Canvas* GetSharedOrderCanvas() override { return GetObject().GetComponentInParent<Canvas>(); }

  // An effect that is passed over keeps this 0.
  int order = 0;
};

using OrderGroupsCoreTest = EngineTest;

TEST_F(OrderGroupsCoreTest, LikeEffectsShareAnOrderAndAnObjectGetsOnlyOne) {
  const auto child = [](std::string_view name, SceneObject* parent) {
    auto* object = New<SceneObject>(name, RectTransform::kType);
    if (parent) object->GetTransform().SetParent(&parent->GetTransform(), false);
    return object;
  };
  SceneObject* window = child("Window", nullptr);
  Canvas& canvas = *window->AddComponent<Canvas>();
  SceneObject *first = child("Glow", window), *second = child("Glow", window), *spark = child("Spark", window);
  SceneObject* panel = child("Panel", window);
  panel->AddComponent<Canvas>();

  OrderGroups groups;
  std::vector<Effect*> effects;
  // Two effects share the name Glow under the window, two sit on the one Spark object, one Glow is
  // under the panel's own canvas, and the last is on the window itself.
  for (SceneObject* host : {first, second, spark, spark, child("Glow", panel), window}) {
    groups.Add(canvas, effects.emplace_back(host->AddComponent<Effect>()));
  }
  groups.Update();
  std::vector<int> orders;
  for (const Effect* effect : effects) orders.push_back(effect->order);
  // Both Glows get 1. An effect takes 4 and the next order is one further, so Spark gets 1 + 4 + 1
  // = 6 and the panel's Glow 6 + 4 + 1 = 11. Of the two effects on Spark the one added later gets
  // the order, and the first stays at 0.
  EXPECT_THAT(orders, ElementsAre(1, 1, 0, 6, 11, 0));
}

// An entity window's group lasts as long as its scaler's node stays in the same life: a pooled canvas object that
// outlives the node must not be switched to sorting by itself again. The first group found gone holds up the rest.
TEST_F(OrderGroupsCoreTest, AGroupEndsWithTheLifeOfItsScalerNode) {
  const auto window = [](std::string_view name) {
    auto* object = New<SceneObject>(name, RectTransform::kType);
    auto* member = New<SceneObject>("Glow", RectTransform::kType);
    member->GetTransform().SetParent(&object->GetTransform(), false);
    return std::pair{object->AddComponent<Canvas>(), member->AddComponent<Effect>()};
  };
  const auto [oldCanvas, oldMember] = window("Old");
  const auto [liveCanvas, liveMember] = window("Live");
  RGUINode scaler;
  // A node's life is told by its id, and the group belongs to the life with the id it was added
  // under.
  scaler.nodeId = 4;
  OrderGroups groups;
  groups.Add(*oldCanvas, oldMember, &scaler);
  groups.Update();
  ASSERT_TRUE(oldCanvas->OverrideSorting());

  scaler.nodeId = 0;  // released to the pool
  // Switched off by hand and marked as changed, so that a refresh of the old group would show by
  // switching it on again.
  oldCanvas->SetOverrideSorting(false);
  groups.SetDirty(oldCanvas);
  // Added without a scaler node, so this group does not depend on the life of one.
  groups.Add(*liveCanvas, liveMember);
  groups.Update();
  EXPECT_FALSE(oldCanvas->OverrideSorting()) << "the group of a released node is dropped, not refreshed";
  EXPECT_FALSE(liveCanvas->OverrideSorting()) << "the other groups wait a frame";
  groups.Update();
  EXPECT_TRUE(liveCanvas->OverrideSorting());
  EXPECT_EQ(liveMember->order, 1);

  // The same node object is in use again, but 9 is not the 4 that the group was added under.
  scaler.nodeId = 9;  // the node's next life does not bring the old group back
  groups.SetDirty(oldCanvas);
  groups.Update();
  EXPECT_FALSE(oldCanvas->OverrideSorting());
}

}  // namespace
}  // namespace Quorvel

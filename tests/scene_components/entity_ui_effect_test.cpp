/*
 * Checks how the interface effect clips, how it fades with canvas groups, and how its binary
 * record is read. The clip and fade tests get their effect from a fixture that builds a window,
 * gives it a camera of its own and runs a frame. The remembered clip rectangle and the screen size
 * outlive a single effect, so the fixture resets both. The record test needs no window: it writes
 * a blob's sections by hand and reads them back, first whole and then cut short.
 */
#include "entity/data/rgui_data.h"
#include "entity/nodes/rgui_node.h"
#include "foundation/packs/section_table.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_group.h"
#include "platform/graphics/scene/camera.h"
#include "platform/graphics/screen.h"
#include "platform/objects/scene_object.h"
#include "scene_components/effects/effect_kinds.h"
#include "scene_components/effects/rgui_effect.h"
#include "tests/support/content/blob_sections.h"
#include "tests/support/content/entity_test.h"

namespace Quorvel {
namespace {

class EntityUIEffect : public EntityTest {
 protected:
  // A rectangle remembered from an earlier test could answer for this one, so it is forgotten
  // before the test as well as after it.
  EntityUIEffect() { RGUIEffect::ForgetSharedClipRect(); }
  ~EntityUIEffect() override {
    // Restored here too, so that a test that ends while the screen is resized does not pass its
    // size on.
    Screen::SetSize(width_, height_);
    RGUIEffect::ForgetSharedClipRect();
  }

  /// A window drawn by its own camera at `cameraX`, with an effect under a list, under a canvas group of `alpha`.
  RGUIEffect& Window(float cameraX, float alpha = 1) {
    // This is a format string, so doubled braces come out as single ones and the one plain pair
    // takes `alpha`.
    RGUINode& window = Build(fmt::format(R"({{"components": {{"Canvas": {{}}, "CanvasScaler": {{}}}},
        "children": [{{"name": "List", "components": {{"CanvasGroup": {{"alpha": {}}}}},
          "children": [{{"name": "Fx", "components": {{"UIEffect": {{}}}}}}]}}]}})",
                                         alpha));
    auto* camera = New<SceneObject>("Camera")->AddComponent<Camera>();
    camera->GetTransform().SetPosition({cameraX, 0, -10});
    Canvas& canvas = *window.canvas;
    canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(camera);
    RunFrames(1);
    return ComAt<RGUIEffect>(window, "List/Fx", ComType::UIEffect);
  }

  // Read while the fixture is built, before a test body can resize the screen.
  const int width_ = Screen::Width();
  const int height_ = Screen::Height();
};

// The screen rectangle that all effects share once answered for any canvas, camera and screen whose clip rectangle
// had the same numbers.
TEST_F(EntityUIEffect, TheSharedScreenRectangleAnswersForOneRootCameraAndScreenOnly) {
  const Rect clip{-40, -40, 80, 80};
  RGUIEffect& first = Window(0);
  RGUIEffect& second = Window(25);
  first.SetClipRect(clip, true);
  // A copy, so it still holds the old numbers after later calls change the effect's rectangle.
  const Vector4 firstRect = first.MaterialClipRect();
  second.SetClipRect(clip, true);
  EXPECT_TRUE(first.IsCliped() && second.IsCliped());
  EXPECT_NE(second.MaterialClipRect().x, firstRect.x) << "another window seen by another camera";

  // Clip numbers, canvas and camera stay as they were; the screen alone differs, so an unchanged z
  // would mean a stale rectangle.
  Screen::SetSize(width_ / 2, height_ / 2);
  first.SetClipRect(clip, true);
  EXPECT_NE(first.MaterialClipRect().z, firstRect.z) << "a resized screen";
  Screen::SetSize(width_, height_);
  first.SetClipRect(clip, true);
  EXPECT_EQ(first.MaterialClipRect().z, firstRect.z);

  first.SetClipRect(clip, false);
  EXPECT_FALSE(first.IsCliped());
  EXPECT_EQ(first.MaterialClipRect().x, 0);
}

TEST_F(EntityUIEffect, FadesWithTheCanvasGroupsAboveIt) {
  RGUIEffect& effect = Window(0, 0.5f);
  effect.OnPostWillRenderCanvases();
  EXPECT_FLOAT_EQ(effect.Core().canvasGroupAlpha, 0.5f);
  // The effect sits at List/Fx, so its parent is the List node that carries the canvas group.
  auto* group = effect.node->parent->GetGameObject()->GetComponent<CanvasGroup>();
  ASSERT_TRUE(group);
  group->SetAlpha(0);
  effect.OnPostWillRenderCanvases();
  EXPECT_FLOAT_EQ(effect.Core().canvasGroupAlpha, 0);
}

/// The effect's record of 16 bytes, against bytes written out by hand, in a blob that holds just this record.
std::shared_ptr<const RGUIData> LoadRecord(const Bytes& fields, size_t declaredSize) {
  constexpr size_t kSectionCount = 13, kRecordSection = 10;
  std::vector<Bytes> sections = EmptyBlobSections(kSectionCount);
  sections[1] = Bytes(16);
  sections[2] = Bytes(12);
  Bytes& records = sections[kRecordSection];
  // Two lengths depend on the arguments: with ten field bytes the first is 14 and the declared one
  // 10. Both are cast to a single byte, so `fields` can hold 251 bytes at most before the first
  // wraps.
  records = {1,
             0,
             0,
             0,
             uint8_t(ComType::UIEffect),
             1,
             0,
             0,
             0,
             uint8_t(fields.size() + 4),
             0,
             0,
             0,
             static_cast<uint8_t>(declaredSize),
             0,
             0,
             0};
  records.insert(records.end(), fields.begin(), fields.end());
  RegisterSceneEffectKinds();
  Result<std::shared_ptr<const RGUIData>> data = RGUIData::ReadDataInBuffer(1, WriteSectionTable(sections));
  // A failed read becomes a null pointer, which the test takes as a refusal.
  return data ? *data : nullptr;
}

TEST_F(EntityUIEffect, ReadsItsRecordFieldByFieldAndRefusesOneCutShort) {
  const Bytes fields = {
      1,    2,                 // isIgnoreTimeScale, needOffZTest: 2 is not true
      3,    0,    0,    0,     // orderOffset 3
      0xce, 0xff, 0xff, 0xff,  // overrideSortingOrder -50
      0,    1,                 // maskable, raycastTarget
  };
  const auto data = LoadRecord(fields, fields.size());
  ASSERT_TRUE(data);
  const auto& item = RGUIComDataPool<RGUIEffectItem>::GetItem(data->GetPool(ComType::UIEffect), 0);
  EXPECT_EQ(std::tuple(item.isIgnoreTimeScale, item.needOffZTest, item.orderOffset, item.overrideSortingOrder,
                       item.maskable, item.raycastTarget),
            std::tuple(true, false, 3, -50, false, true));

  ExpectLog("[RGUIEffectComDataPool] ReadBuffer");
  // Seven bytes remain: the two flags, orderOffset and the first byte of overrideSortingOrder. The
  // declared size shrinks with them, so the header agrees with the bytes and it is the reading of
  // the fields that runs out.
  const Bytes cut(fields.begin(), fields.end() - 3);
  EXPECT_FALSE(LoadRecord(cut, cut.size()));
}

}  // namespace
}  // namespace Quorvel

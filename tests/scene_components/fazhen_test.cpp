/*
 * Checks a component that scales its object against an authored size and turns it to a world
 * angle, and the binary record that fills it. The first test builds the component from a source
 * tree and calls its setters. The second reads hand-made blobs, where the record refers to its
 * size by an id into the blob's pool of 2-vectors, so a bad id or a missing byte fails the whole
 * read.
 */
#include "scene_components/effects/rgui_fazhen.h"

#include "entity/data/rgui_data.h"
#include "foundation/packs/section_table.h"
#include "platform/objects/scene_object.h"
#include "scene_components/scene_component_kinds.h"
#include "tests/scene_components/scene_test.h"
#include "tests/support/content/blob_sections.h"

namespace Quorvel {
namespace {

class EntityMagicCircle : public SceneTest {};

TEST_F(EntityMagicCircle, TakesItsAuthoredSizeFromTheRecordAndTurnsInTheWorld) {
  RGUINode& root = Build(R"({"name": "Area", "components": {"Transform": {"rotation": [0, 0, 0]}}, "children": [
    {"name": "Circle", "components": {"Transform": {}, "Fazhen": {"originalSize": [2, 2]}}}]})");
  auto& circle = ComAt<RGUIFazhen>(root, "Circle", ComType::Fazhen);
  EXPECT_EQ(circle.originalSize, (Vector2{2, 2}));
  EXPECT_FALSE(circle.animator) << "no animator node named";
  Transform& t = circle.GetGameObject()->GetTransform();
  // The scale is the asked size over the authored one: 4 / 2 = 2 across and 2 / 2 = 1 along, with
  // z left at 1.
  circle.SetSize({4, 2});
  EXPECT_EQ(t.LocalScale(), (Vector3{2, 1, 1}));
  circle.SetSize({0, 0});
  EXPECT_EQ(t.LocalScale(), (Vector3{2, 1, 1})) << "a zero size keeps the scale";

  // With the parent turned by 30 degrees, local and world angles differ: a local 90 would come out
  // as 120 in the world.
  root.GetGameObject()->GetTransform().SetEulerAngles({0, 30, 0});
  t.SetEulerAngles({10, 30, 20});
  circle.SetRotateY(90);
  const Vector3 euler = t.EulerAngles();
  EXPECT_NEAR(euler.x, 10, 1e-3f);
  EXPECT_NEAR(euler.y, 90, 1e-3f) << "the world angle, whatever the parent's turn";
  EXPECT_NEAR(euler.z, 20, 1e-3f);
  circle.Play(1, 4);  // without an animator or animations: nothing to play
}

// A blob with one 2-vector, (2, 3), and one record of the circle's kind holding `fields`.
std::shared_ptr<const RGUIData> CircleBlob(const Bytes& fields) {
  std::vector<Bytes> sections = EmptyBlobSections(13);
  sections[1] = Bytes(16);
  sections[2] = {1, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0x40, 0x40, 0, 0, 0, 0, 0, 0, 0, 0};
  sections[3] = Bytes(4);
  sections[10] = OneRecordSection(ComType::Fazhen, fields);
  RegisterSceneComponentKinds();
  auto data = RGUIData::ReadDataInBuffer(1, WriteSectionTable(sections));
  return data ? *data : nullptr;
}

TEST_F(EntityMagicCircle, ItsRecordIsASizeIdAndALinkCheckedAgainstTheBlob) {
  // The first two bytes are the id of the size and the last two the link id.
  const auto data = CircleBlob({0, 0, 5, 0});
  ASSERT_TRUE(data);
  const FazhenItem& item = RGUIComDataPool<FazhenItem>::GetItem(data->GetPool(ComType::Fazhen), 0);
  EXPECT_EQ(item.originalSize, (Vector2{2, 3}));
  EXPECT_EQ(item.animatorLinkId, 5);

  AllowLog("RGUIFazhenComDataPool");
  AllowLog("Fazhen");
  // The pool holds one vector, so 0 is the last valid id and 1 is already outside.
  EXPECT_FALSE(CircleBlob({1, 0, 5, 0})) << "a size outside the 2-vector pool";
  EXPECT_FALSE(CircleBlob({0, 0, 5})) << "a record cut short";
}

}  // namespace
}  // namespace Quorvel

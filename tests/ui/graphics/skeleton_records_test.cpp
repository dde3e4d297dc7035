#include "entity/data/rgui_data.h"
#include "foundation/packs/section_table.h"
#include "tests/support/content/blob_sections.h"
#include "tests/support/engine_test.h"
#include "ui/graphics/graphic_kinds.h"
#include "ui/graphics/rgui_block_polygon.h"
#include "ui/graphics/rgui_skeleton_graphic.h"

namespace Quorvel {
namespace {

/// The skeleton graphic's record of 54 bytes, against bytes written out by hand, in a blob that holds just this record,
/// one colour and the string "lit".
class SkeletonRecords : public EngineTest {
 protected:
  std::shared_ptr<const RGUIData> Load(ComType kind, const Bytes& fields, size_t declaredSize) {
    constexpr size_t kSectionCount = 13, kRecordSection = 10;
    std::vector<Bytes> sections = EmptyBlobSections(kSectionCount);
    sections[0] = {1, 0, 0, 0, 4, 0, 0, 0, 'l', 'i', 't'};
    sections[1] = Bytes(16);
    sections[2] = Bytes(12);
    sections[3] = {1, 0, 0, 0, 0, 0, 0x80, 0x3f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3f};  // red
    const auto size = static_cast<uint8_t>(declaredSize);
    Bytes& records = sections[kRecordSection];
    records = {1, 0, 0, 0, uint8_t(kind), 1, 0, 0, 0, uint8_t(fields.size() + 4), 0, 0, 0, size, 0, 0, 0};
    records.insert(records.end(), fields.begin(), fields.end());
    RegisterGraphicKinds();
    Result<std::shared_ptr<const RGUIData>> data = RGUIData::ReadDataInBuffer(1, WriteSectionTable(sections));
    return data ? *data : nullptr;
  }
};

const Bytes kFields = {
    0, 0, 0, 0,                                            // colour 0, no material
    0, 0, 0, 0,    0, 0, 0, 0,    0, 0, 0, 0, 0, 0, 0, 0,  // the four names of data and atlas
    0, 0, 0, 0,    0, 0, 0, 0,                             // skin and starting animation
    1, 0, 2, 1,    0, 0, 1, 0,    1, 0, 1, 0,              // isSync ... isStaticSkeleton; 2 is not true
    0, 1,                                                  // raycastTarget, maskable
    0, 0, 0, 0x3f, 0, 0, 0, 0x40,                          // zSpacing 0.5, timeScale 2
};

TEST_F(SkeletonRecords, ReadsEveryFieldInItsPlace) {
  ASSERT_EQ(kFields.size(), 50u);
  const auto data = Load(ComType::SkeletonGraphic, kFields, kFields.size());
  ASSERT_TRUE(data);
  const auto& item = RGUIComDataPool<SkeletonGraphicItem>::GetItem(data->GetPool(ComType::SkeletonGraphic), 0);
  EXPECT_EQ(item.color, Color::Red());
  EXPECT_EQ(std::tuple(item.skeletonAsset.bundle, item.skeletonAsset.asset, item.atlas.asset, item.startingAnimation),
            std::tuple("lit", "lit", "lit", "lit"));
  EXPECT_EQ(std::tuple(item.isSync, item.useClipping, item.pmaVertexColors, item.tintBlack, item.initialFlipX,
                       item.initialFlipY, item.startingLoop, item.freeze, item.unscaledTime, item.isStaticSkeleton),
            std::tuple(true, false, false, true, true, false, true, false, true, false));
  EXPECT_EQ(std::tuple(item.raycastTarget, item.maskable, item.zSpacing, item.timeScale),
            std::tuple(false, true, 0.5f, 2.f));
}

TEST_F(SkeletonRecords, RefusesARecordCutShortOrAColourOutsideItsPool) {
  ExpectLog("ReadBuffer");
  const Bytes cut(kFields.begin(), kFields.end() - 6);
  EXPECT_FALSE(Load(ComType::SkeletonGraphic, cut, cut.size())) << "cut short";
  Bytes unknownColour = kFields;
  unknownColour[0] = 9;
  EXPECT_FALSE(Load(ComType::SkeletonGraphic, unknownColour, unknownColour.size())) << "colour 9";

  // A string outside the pool is the format's "no text": the graphic then never loads.
  Bytes unknownName = kFields;
  unknownName[4] = 9;
  const auto named = Load(ComType::SkeletonGraphic, unknownName, unknownName.size());
  ASSERT_TRUE(named);
  EXPECT_EQ(
      RGUIComDataPool<SkeletonGraphicItem>::GetItem(named->GetPool(ComType::SkeletonGraphic), 0).skeletonAsset.bundle,
      "");
  const Bytes ghost = {8, 0, 0, 0, 0, 0, 0x20, 0x41};  // a ghost renderer's record is its fade speed
  const auto data = Load(ComType::SkeletonGhostRenderer, Bytes(ghost.begin() + 4, ghost.end()), 4);
  ASSERT_TRUE(data);
  EXPECT_EQ(
      RGUIComDataPool<SkeletonGhostRendererItem>::GetItem(data->GetPool(ComType::SkeletonGhostRenderer), 0).fadeSpeed,
      10.f);
}

// The block polygon's pool is not named after its kind.
TEST_F(SkeletonRecords, ABlockPolygonLongerThanItsCornersIsReportedUnderItsPoolsName) {
  const Bytes corner = {1, 2, 0, 0, 0, 0x80, 0x3f, 0, 0, 0, 0x40, 0xee};  // tiled, (1, 2), a byte more
  ExpectLog("[RGUIBlockPolygonComDataPool] ReadBuffer，反序列化失败!");
  const auto data = Load(ComType::UIBlockPolygon, corner, corner.size());
  ASSERT_TRUE(data);
  const auto& item = RGUIComDataPool<RGUIBlockPolygonItem>::GetItem(data->GetPool(ComType::UIBlockPolygon), 0);
  EXPECT_EQ(std::tuple(item.autoTiling, item.points.size(), item.points[0]), std::tuple(true, 1u, Vector2{1, 2}));
}

}  // namespace
}  // namespace Quorvel

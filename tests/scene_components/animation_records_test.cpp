#include "entity/data/com_kinds.h"
#include "entity/data/rgui_data.h"
#include "scene_components/actors/animation/rgui_actor_anim_controller.h"
#include "scene_components/attachments/rgui_timeline_asset_attach.h"
#include "scene_components/cameras/cut_scenes/cut_scene_kinds.h"
#include "scene_components/mirrors/rgui_animation.h"
#include "scene_components/mirrors/rgui_animator.h"
#include "tests/support/content/blob_sections.h"
#include "tests/support/engine_test.h"
#include "tools/pack/context.h"
#include "tools/pack/entity/blob_writer.h"
#include "tools/pack/entity/window_reader.h"
#include "tools/pack/source/json_node.h"

namespace Quorvel {
namespace {

/// The records of the animation components and the timeline attachment, laid out byte by byte. Each record is framed
/// by its one length; the bytes given here are those that follow it.
class AnimationRecords : public EngineTest {
 protected:
  AnimationRecords() {
    RegisterAnimatorKinds();
    RegisterAnimationKinds();
    RegisterActorAnimControllerKinds();
    RegisterCutSceneKinds();
  }

  template <class Item>
  const Item& Read(ComType kind, const Bytes& fields) {
    std::vector<Bytes> sections = EmptyBlobSections(13);
    sections[0] = {2, 0, 0, 0, 8, 0, 0, 0, 13, 0, 0, 0, 'a', 'n', 'i', 'm', 's', 'r', 'u', 'n'};  // "anims", "run"
    sections[1] = Bytes(16);
    sections[2] = Bytes(12);
    sections[10] = OneRecordSection(kind, fields);
    const auto read = RGUIData::ReadDataInBuffer(1, WriteSectionTable(sections));
    if (!read) throw std::runtime_error(read.Error());
    data_ = *read;
    return RGUIComDataPool<Item>::GetItem(data_->GetPool(kind), 0);
  }

 private:
  std::shared_ptr<const RGUIData> data_;
};

TEST_F(AnimationRecords, FixedRecordsHaveNoLengthBesidesTheirFraming) {
  // Length 12, then bundle and asset, update and culling modes, and the shared controller's id: 16 bytes.
  const auto& animator = Read<RGUIAnimatorItem>(ComType::Animator, {0, 0, 0, 0, 1, 0, 0, 0, 2, 1, 7, 0});
  EXPECT_EQ(std::tuple(animator.controller.bundle, animator.controller.asset, animator.updateMode, animator.cullingMode,
                       animator.controllerID),
            std::tuple("anims", "run", 2, 1, 7));

  // Length 10, then bundle and asset, play automatically and culling type: 14 bytes.
  const auto& animation = Read<RGUIAnimationItem>(ComType::Animation, {0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  EXPECT_EQ(std::tuple(animation.clip.bundle, animation.clip.asset, animation.playAutomatically, animation.cullingType),
            std::tuple("anims", "run", false, 1));

  // Length 4, then the animator's link and the setting's id: 8 bytes.
  const auto& controller = Read<RGUIActorAnimControllerItem>(ComType::ActorAnimController, {3, 0, 2, 0});
  EXPECT_EQ(std::tuple(controller.animatorLinkId, controller.settingId), std::tuple(3, 2));
}

TEST_F(AnimationRecords, AnAnimationAttachCountsItsEntriesRightAfterTheLength) {
  const auto& item = Read<RGUIAnimationAttachItem>(ComType::AnimationAttach,
                                                   {2,                           // two entries
                                                    2,  0, 9, 0, 0,  0, 1,       // link 2, default name 9, one clip
                                                    11, 0, 0, 0, 12, 0, 0, 0,    // asset 11 under name 12
                                                    1,  4, 0,                    // renderer link 4
                                                    5,  0, 8, 0, 0,  0, 0, 0});  // link 5, default 8, nothing else
  ASSERT_EQ(item.animations.size(), 2u);
  const RGUIAnimationAttachEntry& first = item.animations[0];
  EXPECT_EQ(std::tuple(first.animationLinkId, first.defaultNameId), std::tuple(2, 9));
  ASSERT_EQ(first.clips.size(), 1u);
  EXPECT_EQ(std::tuple(first.clips[0].guidStrId, first.clips[0].nameStrId), std::tuple(11, 12));
  EXPECT_EQ(first.renderers, (std::vector<LinkId>{4}));
  const RGUIAnimationAttachEntry& second = item.animations[1];
  EXPECT_EQ(std::tuple(second.animationLinkId, second.defaultNameId, second.clips.size(), second.renderers.size()),
            std::tuple(5, 8, 0u, 0u));
}

TEST_F(AnimationRecords, ATimelineTrackOfAnotherKindIsKeptAndAsksForNothing) {
  const auto& item = Read<TimelineAssetAttachItem>(ComType::TimelineAssetAttach,
                                                   {5, 0, 0,  0, 2,     // timeline 5, two tracks
                                                    0, 1, 21, 0, 0, 0,  // an animation track with clip 21
                                                    3, 1, 22, 0, 0, 0,  // a track of kind 3 with asset 22
                                                    1, 1, 0});          // one binding, link 1
  ASSERT_EQ(item.trackItems.size(), 2u);
  EXPECT_EQ(item.trackItems[0].trackType, TimelineAssetLoads::TrackType::AnimationTrack);
  EXPECT_EQ(static_cast<int>(item.trackItems[1].trackType), 3);
  EXPECT_EQ(item.trackItems[1].assetGuidStrIds, (std::vector<int32_t>{22}));
  EXPECT_EQ(item.bindingObjectLinkIds, (std::vector<LinkId>{1}));

  std::vector<AttachAsset> assets;
  item.ListAttachAssets(assets);
  std::vector<int32_t> ids;
  for (const AttachAsset& asset : assets) ids.push_back(asset.guidStrId);
  EXPECT_EQ(ids, (std::vector<int32_t>{5, 21})) << "the other track's asset is not loaded ahead";
}

// The packer writes through the same descriptions: one length, then the fields.
TEST_F(AnimationRecords, ThePackerWritesTheSameLayout) {
  Pack::Context context({});
  EntityBlobWriter blob;
  const auto source = Pack::JsonNode::Parse(R"({"components": {
      "Animator": {"updateMode": 2, "cullingMode": 1, "controllerID": 7},
      "Animation": {"playAutomatically": false, "cullingType": 1}}})",
                                            "t");
  ASSERT_TRUE(blob.AddTree("b", "t", Pack::ReadWindow(context, source, "t")));
  const Bytes written = blob.Finish();
  const auto table = ReadSectionTable(written);
  ASSERT_TRUE(table);

  std::map<int, Bytes> records;
  ByteReader entries(table->sections.at(10).bytes);
  for (int32_t count = entries.Int32(); count > 0 && entries.Ok(); --count) {
    const uint8_t kind = entries.UInt8();
    EXPECT_EQ(entries.Int32(), 1) << "records of kind " << int(kind);
    const ByteSpan bytes = entries.Take(static_cast<size_t>(entries.Int32()));
    records[kind].assign(bytes.begin(), bytes.end());
  }
  ASSERT_TRUE(entries.AtEnd());
  // Its size, its length, and its last `tail` bytes.
  const auto framed = [&records](ComType kind, size_t tail) {
    const Bytes& record = records.at(int(kind));
    return std::tuple(record.size(), ByteReader(record).Int32(), Bytes(record.end() - tail, record.end()));
  };
  EXPECT_EQ(framed(ComType::Animator, 4), std::tuple(16u, 12, Bytes{2, 1, 7, 0}));
  EXPECT_EQ(framed(ComType::Animation, 2), std::tuple(14u, 10, Bytes{0, 1}));
}

}  // namespace
}  // namespace Quorvel

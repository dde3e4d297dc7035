/*
 * Hand-written bytes go through the blob reader here, and the decoded records are compared with
 * the numbers those bytes spell. Load puts one record beside a small vector pool and reads the
 * whole blob; Read does the same but throws on refusal, so that no test looks at a record that was
 * not decoded. Numbers wider than a byte have their low byte first, and a record names a vector by
 * its index in the pool. The last test feeds counts and indices that do not fit and expects a
 * refusal with one logged error.
 */
#include "entity/data/rgui_data.h"
#include "scene_components/actors/avatars/rgui_avatar_attach.h"
#include "scene_components/actors/avatars/rgui_avatar_offset.h"
#include "scene_components/actors/dress/rgui_actor_attachment.h"
#include "scene_components/actors/dress/rgui_change_skin.h"
#include "scene_components/scene_component_kinds.h"
#include "tests/support/content/blob_sections.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

/// The records of the actor attachments and the change of skin, against bytes written out by hand, in blobs whose
/// 3-vector pool holds (1, 2, 3) and (0, 90, 0), and whose 4-vector pool a quarter turn about y.
class DressRecords : public EngineTest {
 protected:
  bool Load(ComType kind, const Bytes& fields) {
    constexpr size_t kSectionCount = 13, kVectorSection = 2, kRecordSection = 10;
    std::vector<Bytes> sections = EmptyBlobSections(kSectionCount);
    sections[1] = Bytes(16);
    ByteWriter vectors;
    // After the leading zero, a pool is a count and then its floats: two 3-vectors in six floats,
    // one 4-vector in four. A count that disagrees with its floats would shift whatever is read
    // after it.
    vectors.Int32(0).Int32(2);
    for (const float number : {1.f, 2.f, 3.f, 0.f, 90.f, 0.f}) vectors.Float(number);
    vectors.Int32(1);
    for (const float number : {0.f, 0.5f, 0.f, 0.75f}) vectors.Float(number);
    sections[kVectorSection] = Bytes(vectors.View().begin(), vectors.View().end());
    sections[kRecordSection] = OneRecordSection(kind, fields);
    RegisterSceneComponentKinds();
    return blob_.Read(sections);
  }

  template <class Item>
  const Item& Read(ComType kind, const Bytes& fields) {
    if (!Load(kind, fields)) throw std::runtime_error("refused");
    return blob_.First<Item>(kind);
  }

 private:
  RecordBlob blob_;
};

TEST_F(DressRecords, AnActorAttachmentHasASixteenBitProfessionAndAByteCountOfPoints) {
  const auto& item = Read<ActorAttachmentItem>(ComType::ActorAttachment, {0xff, 0xff, 2, 5, 0, 0xff, 0xff});
  EXPECT_EQ(item.prof, 65535) << "unsigned";
  EXPECT_EQ(item.attachPointIDs, (std::vector<LinkId>{5, kNoLink}));
}

TEST_F(DressRecords, AnAttachObjectTakesItsPlacementsFromTheVectorPool) {
  // A placement takes eight bytes after the count byte. In the first, 7 0 is Prof, index 0 picks
  // (1, 2, 3) as Position and index 1 picks (0, 90, 0) as Rotation.
  const auto& item = Read<AttachObjectItem>(ComType::AttachObject, {2, 7, 0, 0, 0, 1, 0, 0, 0,  // two placements
                                                                    9, 0, 1, 0, 0, 0, 1, 0});
  ASSERT_EQ(item.physiqueConfigItems.size(), 2u);
  const PhysiqueConfig& first = item.physiqueConfigItems[0];
  EXPECT_EQ(first.Prof, 7);
  EXPECT_EQ(first.Position, Vector3(1, 2, 3));
  EXPECT_EQ(first.Rotation, Vector3(0, 90, 0));
  EXPECT_EQ(item.physiqueConfigItems[1].Position, Vector3(0, 90, 0));
}

TEST_F(DressRecords, AChangeOfSkinHasAByteCountOfNamesAndASixteenBitCountOfBones) {
  // The name count is one byte and a name four; the bone count is two bytes, as is a bone's link,
  // where 0xffff reads back as kNoLink.
  const auto& item = Read<ChangeSkinItem>(ComType::ChangeSkin, {1, 7, 0, 0, 0, 2, 0, 4, 0, 0xff, 0xff});
  EXPECT_EQ(item.exposedTransformStrIds, (std::vector<int32_t>{7}));
  EXPECT_EQ(item.bonesID, (std::vector<LinkId>{4, kNoLink}));
}

TEST_F(DressRecords, AnAvatarItemIsASixteenBitLinkAndTwoStringIds) {
  const auto& item =
      Read<AvatarAttachRecord>(ComType::AvatarAttach, {2,    5,    0, 0xff, 0xff, 0xff, 0xff, 9, 0, 0, 0,  //
                                                       0xff, 0xff, 3, 0,    0,    0,    4,    0, 0, 0});
  ASSERT_EQ(item.avatars.size(), 2u);
  EXPECT_EQ(item.avatars[0].animatorLinkID, 5);
  EXPECT_EQ(item.avatars[1].animatorLinkID, kNoLink);
  EXPECT_EQ(item.avatars[0].avatar.bundle, "");  // Ids outside the blob's strings are no text.
}

TEST_F(DressRecords, AnAvatarOffsetTakesItsPartsFromTheVectorPools) {
  // Index 1 is the position, and the two zeros point into different pools: the rotation into the
  // 4-vectors, the scale into the 3-vectors.
  const auto& item = Read<AvatarOffsetRecord>(ComType::AvatarOffset, {1, 0, 0, 0, 0, 0});
  EXPECT_EQ(item.position, Vector3(0, 90, 0));
  EXPECT_EQ(item.rotation, (Quaternion{0, 0.5f, 0, 0.75f}));
  EXPECT_EQ(item.scale, Vector3(1, 2, 3));
}

TEST_F(DressRecords, CountsThatOutrunTheirRecordAreRefusedWithThePoolsMessage) {
  struct Case {
    const char* why;
    ComType kind;
    Bytes fields;
    const char* pool;
  };
  // Two kinds of misfit appear. Counts ask for more bytes than follow, as 200 points need 400 and
  // find 2; indices pass the end of a pool, as rotation 1 does where the pool holds one entry.
  for (const auto& [why, kind, fields, pool] : {
           Case{"200 points in two bytes",
                ComType::ActorAttachment,
                {0, 0, 200, 1, 0},
                "RGUIActorAttachmentComDataPool"},
           Case{"no point count", ComType::ActorAttachment, {0, 0}, "RGUIActorAttachmentComDataPool"},
           Case{"3 placements in one",
                ComType::AttachObject,
                {3, 0, 0, 0, 0, 0, 0, 0, 0},
                "RGUIAttachObjectComDataPool"},
           Case{"a vector id past the pool",
                ComType::AttachObject,
                {1, 0, 0, 2, 0, 0, 0, 0, 0},
                "RGUIAttachObjectComDataPool"},
           Case{"65535 bones in two bytes", ComType::ChangeSkin, {0, 0xff, 0xff, 1, 0}, "RGUIChangeSkinComDataPool"},
           Case{"a name cut short", ComType::ChangeSkin, {1, 7, 0}, "RGUIChangeSkinComDataPool"},
           Case{"two avatars in one",
                ComType::AvatarAttach,
                {2, 5, 0, 1, 0, 0, 0, 2, 0, 0, 0},
                "RGUIAvatarAttachComDataPool"},
           Case{"a rotation past the pool", ComType::AvatarOffset, {0, 0, 1, 0, 0, 0}, "RGUIAvatarOffsetDataPool"},
       }) {
    AllowLog("");
    // Pool names recur from case to case, so the test compares the count before and after a load
    // instead of expecting a total of one.
    const int before = CountLog(std::string("[") + pool + "] ReadBuffer，反序列化失败!");
    EXPECT_FALSE(Load(kind, fields)) << why;
    EXPECT_EQ(CountLog(std::string("[") + pool + "] ReadBuffer，反序列化失败!"), before + 1) << why;
  }
}

}  // namespace
}  // namespace Quorvel

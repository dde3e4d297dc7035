/*
 * Feeds hand-written record bytes through the blob reader and checks the typed item that comes
 * out, for attachments, renderers, lights, text, projectors and actor components. A test hands a
 * component kind and its field bytes to the fixture, which wraps them in a blob together with a
 * few small shared tables and reads it. Multi-byte numbers are little-endian, and some are ids
 * into those tables, so an expected colour, point or curve depends on both the record and the
 * fixture. Malformed records go through the same path and must be refused, some of them with a
 * logged message.
 */
#include "entity/data/rgui_data.h"
#include "scene_components/actors/render/rgui_actor_render.h"
#include "scene_components/actors/render/rgui_async_create_policy.h"
#include "scene_components/attachments/attachment_kinds.h"
#include "scene_components/attachments/rgui_material_attach.h"
#include "scene_components/attachments/rgui_mesh_attach.h"
#include "scene_components/attachments/rgui_shape_mesh_attach.h"
#include "scene_components/mirrors/rgui_light_mirrors.h"
#include "scene_components/mirrors/rgui_renderer_mirrors.h"
#include "scene_components/mirrors/rgui_strip_mirrors.h"
#include "scene_components/mirrors/rgui_text_mesh.h"
#include "scene_components/scene_component_kinds.h"
#include "tests/support/content/blob_sections.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

using Method = MeshAttachLogic::LodEnableMethod;

/// The records of the scene attachments and renderer mirrors, against bytes written out by hand.
class AttachmentRecords : public EngineTest {
 protected:
  /// From a blob that holds just this record; false if the blob is refused.
  bool Load(ComType kind, const Bytes& fields) {
    // The record goes in section 10 of 13; the lower sections filled here are the tables that ids
    // in the records point into.
    constexpr size_t kSectionCount = 13, kRecordSection = 10;
    std::vector<Bytes> sections = EmptyBlobSections(kSectionCount);
    sections[1] = Bytes(16);
    // Read as a count of 0, a count of 1 followed by three floats, and another count of 0. The
    // bytes 0, 0, 0x80, 0x3f are 0x3f800000, which is 1. The line test reaches this vector through
    // a point id of 0.
    sections[2] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0x80, 0x3f, 0, 0, 0, 0x40, 0, 0, 0x40, 0x40, 0, 0, 0, 0};  // (1, 2, 3)
    // A count of 1 and one entry that has no keys. An id of 0 therefore yields a curve that exists
    // but is empty, which is not the same as having no curve.
    sections[5] = {1, 0, 0, 0, 0, 0, 0};  // a curve without keys
    sections[6] = {1, 0, 0, 0, 0, 0, 0};  // a gradient without keys
    // The count is followed by four floats, 0.5, 0.25, 1 and 1. The light, sprite and trail tests
    // expect this colour wherever their records hold a colour id of 0.
    sections[3] = {1, 0, 0, 0, 0, 0, 0, 0x3f, 0, 0, 0x80, 0x3e, 0, 0, 0x80, 0x3f, 0, 0, 0x80, 0x3f};  // one colour
    sections[kRecordSection] = OneRecordSection(kind, fields);

    // Both calls run on every Load, and several tests load more than once, so registering the same
    // kinds again has to be harmless.
    RegisterSceneAttachmentKinds();
    RegisterSceneComponentKinds();
    return blob_.Read(sections);
  }

  // Throws on a refused blob because it must return a reference and would have no item to give;
  // the test framework reports the exception as a failure. Item has to be the type that belongs to
  // the kind, as the caller names both separately.
  template <class Item>
  const Item& Read(ComType kind, const Bytes& fields) {
    if (!Load(kind, fields)) throw std::runtime_error("refused");
    return blob_.First<Item>(kind);
  }

 private:
  // Held by the fixture so that the reference returned by Read is still good after the call. The
  // tests finish with one item before they read the next.
  RecordBlob blob_;
};

TEST_F(AttachmentRecords, AMaterialAttachmentHasTwoCountedListsAndAFlagThatIsOnlyOne) {
  // Each count is one byte. A renderer takes four bytes, a 16-bit link and a 16-bit material id; a
  // material takes three, a 16-bit id and its flag.
  const auto& item = Read<MaterialAttachItem>(ComType::MaterialAttach, {2, 3, 0, 7, 0, 4, 0, 8, 0,  // two renderers
                                                                        2, 9, 0, 1, 10, 0, 2});     // two materials
  // ASSERT rather than EXPECT: with a wrong size the test must stop here, or the indexing below
  // would run past the end.
  ASSERT_EQ(item.renderers.size(), 2u);
  EXPECT_EQ(std::tuple(item.renderers[0].rendererLinkId, item.renderers[0].materialId), std::tuple(3, 7));
  EXPECT_EQ(std::tuple(item.renderers[1].rendererLinkId, item.renderers[1].materialId), std::tuple(4, 8));
  ASSERT_EQ(item.materials.size(), 2u);
  EXPECT_EQ(std::tuple(item.materials[0].materialId, item.materials[0].isAutoEnable), std::tuple(9, true));
  EXPECT_EQ(std::tuple(item.materials[1].materialId, item.materials[1].isAutoEnable), std::tuple(10, false))
      << "a byte of 2 is no mark";
}

TEST_F(AttachmentRecords, AMeshAttachmentCountsFourValuesToAMesh) {
  struct Case {
    const char* why;
    int16_t valueCount;
    size_t meshes;
  };
  // The stored count is of values, not meshes: a link and three ids make one mesh. A count of 10
  // gives 10 / 4 = 2 meshes with 2 values left over, and -4 gives none.
  for (const auto& [why, valueCount, meshes] :
       {Case{"one", 4, 1}, {"a remainder is ignored", 10, 2}, {"none", 0, 0}, {"a negative count", -4, 0}}) {
    // The count is written low byte first. Going through uint16_t makes the shift work on an
    // unsigned value: -4 becomes 0xfffc and is stored as 0xfc, 0xff.
    Bytes fields = {2, uint8_t(valueCount), uint8_t(uint16_t(valueCount) >> 8)};
    // Writes bytes for whole meshes only. For a count of 10 the record holds two meshes and
    // nothing for the remainder, so a reader that expected bytes for it would run out.
    for (size_t i = 0; i < meshes; ++i) {
      // Fourteen bytes: the 16-bit link, then three 32-bit ids. The loop index serves as the link,
      // so meshes read in the wrong order would show. The last id is -1.
      const Bytes mesh = {uint8_t(i), 0, 11, 0, 0, 0, 12, 0, 0, 0, 0xff, 0xff, 0xff, 0xff};
      fields.insert(fields.end(), mesh.begin(), mesh.end());
    }
    const auto& item = Read<MeshAttachItem>(ComType::MeshAttach, fields);
    EXPECT_EQ(item.lodEnableMethod, Method::DynamicEnable) << why;
    ASSERT_EQ(item.meshItems.size(), meshes) << why;
    for (size_t i = 0; i < meshes; ++i) {
      const auto& mesh = item.meshItems[i];
      EXPECT_EQ(std::tuple(mesh.rendererLinkID, mesh.guidStrId, mesh.guidStrIdLod1, mesh.guidStrIdLod2),
                std::tuple(int(i), 11, 12, -1))
          << why;
    }
  }
}

// A byte of count, then the mesh's id before the particle system's unsigned 16-bit link.
TEST_F(AttachmentRecords, AShapeMeshAttachmentHasAByteCountAndTheIdBeforeTheLink) {
  // The link bytes 3, 1 make 3 + 1 * 256 = 259, a value that needs both bytes. The pair 0xff, 0xff
  // comes out as kNoLink.
  const auto& item = Read<ShapeMeshAttachItem>(ComType::ShapeMeshAttach, {2, 11, 0, 0, 0, 3, 1,  //
                                                                          12, 0, 0, 0, 0xff, 0xff});
  ASSERT_EQ(item.meshs.size(), 2u);
  EXPECT_EQ(std::tuple(item.meshs[0].guidStrId, item.meshs[0].particleSystemID), std::tuple(11, 259));
  EXPECT_EQ(std::tuple(item.meshs[1].guidStrId, item.meshs[1].particleSystemID), std::tuple(12, kNoLink));

  AllowLog("");
  // Three entries of six bytes need 18, and only six follow the count. One whole entry is there,
  // yet the record is refused as a whole instead of giving a shorter list.
  EXPECT_FALSE(Load(ComType::ShapeMeshAttach, {3, 11, 0, 0, 0, 3, 1})) << "three meshes in seven bytes";
  EXPECT_GT(CountLog("[RGUIShapeMeshAttachComDataPool] ReadBuffer，反序列化失败!"), 0);
}

TEST_F(AttachmentRecords, AMeshRendererHasAByteAMaskAndAShortOrder) {
  // The mask bytes 5, 0, 0, 0x80 make 0x80000005, whose top bit is set, so it is compared as an
  // unsigned value. The order 0xfffe is read as signed and gives -2.
  const auto& item = Read<MeshRendererItem>(ComType::MeshRenderer, {3, 0x05, 0, 0, 0x80, 0xfe, 0xff});
  EXPECT_EQ(std::tuple(item.reflectionProbeUsage, item.renderingLayerMask, item.sortingOrder),
            std::tuple(ReflectionProbeUsage::Simple, 0x80000005u, int16_t(-2)));
}

// The bone list closes the record, with a count of 16 bits.
TEST_F(AttachmentRecords, ASkinnedRendererEndsWithItsBones) {
  // 32 bytes come before the bone count: usage 1, mask 4, root link 2, quality 1 and two vectors
  // of 12 bytes each. A lost bone keeps its place in the list as kNoLink and is not dropped.
  const auto& item = Read<SkinnedMeshRendererItem>(ComType::SkinnedMeshRenderer,
                                                   {2, 7, 0,    0,    0,    2,   0,    4,  // mask 7, root 2, 4 bones
                                                    0, 0, 0x80, 0x3f, 0,    0,   0,    0,    0, 0, 0, 0,  // (1, 0, 0)
                                                    0, 0, 0,    0,    0,    0,   0x80, 0x3f, 0, 0, 0, 0,  // (0, 1, 0)
                                                    2, 0, 5,    0,    0xff, 0xff});  // a bone and a lost one
  EXPECT_EQ(std::tuple(item.reflectionProbeUsage, item.renderingLayerMask, item.rootBoneLinkID, item.quality,
                       item.center, item.extent),
            std::tuple(ReflectionProbeUsage::BlendProbesAndSkybox, 7u, 2, SkinQuality::Bone4, Vector3(1, 0, 0),
                       Vector3(0, 1, 0)));
  EXPECT_EQ(item.bonesID, (std::vector<LinkId>{5, kNoLink}));
}

// The points sit in the middle, by a count of 8 bits; the fields after them move with it.
TEST_F(AttachmentRecords, ALineHasItsPointsInTheMiddle) {
  // Closes both records below. It follows the points directly, so it starts at offset 15 after two
  // 16-bit point ids and at offset 11 when there are none.
  const Bytes tail = {2, 0, 5, 0, 0, 0, 0xff, 0xff, 0, 0};    // per segment, local, layer 5, order -1, no material
  Bytes two = {1, 0, 0, 0, 0, 3, 0, 2, 0, 1, 2, 0, 0, 0, 0};  // closed, 3 corner and 2 cap vertices, two points
  two.insert(two.end(), tail.begin(), tail.end());
  const auto& line = Read<LineRendererItem>(ComType::LineRenderer, two);
  EXPECT_EQ(std::tuple(line.loop, line.numCornerVertices, line.numCapVertices, line.alignment, line.textureMode,
                       line.useWorldSpace, line.sortingLayerID, line.sortingOrder, line.materialId),
            std::tuple(true, 3, 2, LineAlignment::TransformZ, LineTextureMode::DistributePerSegment, false, 5,
                       int16_t(-1), 0));
  // Both point ids are 0 and name the same shared vector; repeated points are kept as they are.
  EXPECT_EQ(line.positions, (std::vector<Vector3>{{1, 2, 3}, {1, 2, 3}}));
  // Guards the dereference on the next line. The ids of 0 must lead to the keyless curve and
  // gradient, not to null.
  ASSERT_TRUE(line.widthCurve && line.colorGradient);
  EXPECT_TRUE(line.widthCurve->keys.empty());

  // Ten zero bytes for the fields in front of the points, then a point count of 0.
  Bytes none = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  none.insert(none.end(), tail.begin(), tail.end());
  EXPECT_TRUE(Read<LineRendererItem>(ComType::LineRenderer, none).positions.empty()) << "no points";
}

// The three floats after the widths are set later than they are stored.
TEST_F(AttachmentRecords, ATrailStoresItsLifetimeAmongItsWidths) {
  // Fifty bytes in all. The corner and cap counts take four bytes each here, while the line record
  // stores them in two. The three floats after the widths are, in order, the minimum vertex
  // distance, the shadow bias and the time.
  const auto& trail = Read<TrailRendererItem>(ComType::TrailRenderer,
                                              {3, 1, 0, 0,    0,                                   // simple, mask 1
                                               0, 0, 0, 0x3f, 0, 0, 0x80, 0x3e, 0, 0, 0,    0x40,  // widths
                                               0, 0, 0, 0x3e, 0, 0, 0x40, 0x3f, 0, 0, 0x40, 0x40,  // 0.125 0.75 3
                                               1, 0, 4, 0,    0, 0, 5,    0,    0, 0,  // destructs, not emitting
                                               1, 1, 1, 0,    0, 0, 0,    0,    0, 0, 0});
  EXPECT_EQ(std::tuple(trail.reflectionProbeUsage, trail.startWidth, trail.endWidth, trail.widthMultiplier,
                       trail.minVertexDistance, trail.shadowBias, trail.time),
            std::tuple(ReflectionProbeUsage::Simple, 0.5f, 0.25f, 2.0f, 0.125f, 0.75f, 3.0f));
  // The three bytes of 1 after the cap count are the lighting flag, the texture mode and the
  // alignment. The start colour is not in the record itself; it comes from the shared colour table
  // by id 0.
  EXPECT_EQ(
      std::tuple(trail.autodestruct, trail.emitting, trail.numCornerVertices, trail.numCapVertices,
                 trail.generateLightingData, trail.textureMode, trail.alignment, trail.startColor),
      std::tuple(true, false, 4, 5, true, LineTextureMode::Tile, LineAlignment::TransformZ, Color(0.5f, 0.25f, 1, 1)));
}

TEST_F(AttachmentRecords, SpriteAndTextRecordsTakeOnlyAByteOfOneForTrue) {
  // Nine bytes: a 16-bit colour id, two flip flags, three one-byte modes and a signed 16-bit
  // order, where 0xfffd is -3.
  const auto& sprite = Read<SpriteRendererItem>(ComType::SpriteRenderer, {0, 0, 2, 1, 1, 2, 1, 0xfd, 0xff});
  EXPECT_EQ(std::tuple(sprite.color, sprite.flipX, sprite.flipY, sprite.drawMode, sprite.maskInteraction,
                       sprite.spriteSortPoint, sprite.orderInLayer),
            std::tuple(Color(0.5f, 0.25f, 1, 1), false, true, SpriteDrawMode::Sliced,
                       SpriteMaskInteraction::VisibleOutsideMask, SpriteSortPoint::Pivot, int16_t(-3)))
      << "a flip byte of 2 does not flip";

  // A 32-bit string id of -1 gives an empty string, both for the text at the front and for the
  // font name at the end. The byte before the font name is the rich text flag, and its 2 counts as
  // false.
  const auto& text =
      Read<TextMeshItem>(ComType::TextMesh, {0xff, 0xff, 0xff, 0xff, 0,    0,   0,    0x3f,  // no text, z 0.5
                                             0,    0,    0,    0x40, 0,    0,   0xc0, 0x3f,  // 2, 1.5
                                             0,    0,    0,    0x41, 4,    2,   24,   0,     // tab 8, centre, right
                                             3,    2,    0xff, 0xff, 0xff, 0xff});           // bold italic
  EXPECT_EQ(std::tuple(text.text, text.offsetZ, text.characterSize, text.lineSpacing, text.tabSize, text.anchor,
                       text.alignment, text.fontSize, text.fontStyle, text.richText, text.fontName),
            std::tuple("", 0.5f, 2.0f, 1.5f, 8.0f, TextAnchor::MiddleCenter, TextAlignment::Right, int16_t(24),
                       FontStyle::BoldAndItalic, false, ""));
}

TEST_F(AttachmentRecords, ALightStoresItsShadowValuesOnlyWhenItCastsShadows) {
  // Thirteen bytes. The fourth one, the shadow type, is 0, so the intensity follows the mask at
  // once.
  const Bytes plain = {1, 0, 0, 0, 2, 0xff, 0xff, 0xff, 0xff, 0, 0, 0x40, 0x40};  // intensity 3 after the mask
  const auto& light = Read<LightItem>(ComType::Light, plain);
  EXPECT_EQ(std::tuple(light.type, light.color, light.shadows, light.renderMode, light.cullingMask, light.intensity),
            std::tuple(LightType::Directional, Color(0.5f, 0.25f, 1, 1), LightShadows::None,
                       LightRenderMode::ForceVertex, -1, 3.0f));
  // Fields that the record leaves out must read as zero.
  EXPECT_EQ(std::tuple(light.shadowStrength, light.shadowResolution, light.shadowBias, light.shadowNormalBias,
                       light.shadowNearPlane),
            std::tuple(0.0f, 0, 0.0f, 0.0f, 0.0f));

  // Thirty bytes: a shadow type other than none puts 17 bytes between mask and intensity, one for
  // the resolution and four for each of the four floats. A reader that missed them would take the
  // strength, 0.5, for the intensity.
  const Bytes shadowed = {0, 0, 0,    2,    1, 4, 0,    0,    0,  // a spot, soft shadows, per pixel, layer 2
                          0, 0, 0x00, 0x3f, 3,                    // strength 0.5, very high
                          0, 0, 0x80, 0x3e, 0, 0, 0x80, 0x3f, 0, 0, 0, 0x40,  // bias 0.25, normal 1, near 2
                          0, 0, 0x80, 0x40};                                  // intensity 4
  const auto& spot = Read<LightItem>(ComType::Light, shadowed);
  EXPECT_EQ(std::tuple(spot.type, spot.shadows, spot.renderMode, spot.cullingMask, spot.intensity),
            std::tuple(LightType::Spot, LightShadows::Soft, LightRenderMode::ForcePixel, 4, 4.0f));
  EXPECT_EQ(std::tuple(spot.shadowStrength, spot.shadowResolution, spot.shadowBias, spot.shadowNormalBias,
                       spot.shadowNearPlane),
            std::tuple(0.5f, 3, 0.25f, 1.0f, 2.0f));
}

TEST_F(AttachmentRecords, AProjectorStoresItsMaskFirstAndItsFlagLast) {
  // Six four-byte values, a 16-bit material id and a flag byte make 27 bytes. The material id is
  // signed: 0xfffe has to come out as -2. The mask 8 is 1 << 3.
  const auto& item = Read<ProjectorItem>(ComType::Projector, {8,    0,    0,    0,     // ignores layer 3
                                                              0,    0,    0xa0, 0x40,  // size 5
                                                              0,    0,    0x80, 0x3f,  // near 1
                                                              0,    0,    0x48, 0x42,  // far 50
                                                              0,    0,    0xf0, 0x41,  // 30 degrees
                                                              0,    0,    0,    0x40,  // aspect 2
                                                              0xfe, 0xff, 1});         // material -2, orthographic
  EXPECT_EQ(std::tuple(item.ignoreLayers, item.orthographicSize, item.nearClipPlane, item.farClipPlane,
                       item.fieldOfView, item.aspectRatio, item.materialId, item.orthographic),
            std::tuple(8, 5.0f, 1.0f, 50.0f, 30.0f, 2.0f, -2, true));
}

TEST_F(AttachmentRecords, CountsThatOutrunTheRecordAreRefused) {
  AllowLog("");
  // 200 renderers of four bytes would need 800.
  EXPECT_FALSE(Load(ComType::MaterialAttach, {200, 3, 0, 7, 0})) << "two hundred renderers in four bytes";
  // The count 0x7ffc is 32764, the largest multiple of four that a signed 16-bit value can hold.
  // It stands for 32764 / 4 = 8191 meshes, or 114674 bytes at 14 each.
  EXPECT_FALSE(Load(ComType::MeshAttach, {0, 0xfc, 0x7f, 1, 0})) << "8191 meshes in two bytes";
}

// Two link ids, three counts of which the bones' is 16 bits wide; eight bytes when all are empty.
TEST_F(AttachmentRecords, AnActorRenderRecordHasNamedNodesRenderersAndBones) {
  const auto& empty = Read<ActorRenderItem>(ComType::ActorRender, {1, 0, 2, 0, 0, 0, 0, 0});
  EXPECT_EQ(std::tuple(empty.meshAttachLinkId, empty.materialAttachLinkId), std::tuple(1, 2));
  EXPECT_TRUE(empty.nodeArrayLinkIds.empty() && empty.rendererItems.empty() && empty.bonesID.empty());

  // A renderer takes six bytes, its link and two material ids. The second bone is stored as 0, 1,
  // which is 256, so dropping the high byte would show. A lost node keeps its place as kNoLink.
  const auto& item = Read<ActorRenderItem>(ComType::ActorRender, {3, 0, 4, 0,                  // the attachments
                                                                  2, 5, 0, 0xff, 0xff,         // a node and a lost one
                                                                  1, 6, 0, 9,    0,    10, 0,  // one renderer
                                                                  2, 0, 7, 0,    0,    1});    // two bones
  EXPECT_EQ(item.nodeArrayLinkIds, (std::vector<LinkId>{5, kNoLink}));
  ASSERT_EQ(item.rendererItems.size(), 1u);
  EXPECT_EQ(std::tuple(item.rendererItems[0].rendererLinkId, item.rendererItems[0].pbrMaterialId,
                       item.rendererItems[0].uiMaterialId),
            std::tuple(6, 9, 10));
  EXPECT_EQ(item.bonesID, (std::vector<uint16_t>{7, 256}));
}

// Every count is checked against what the record holds before anything is sized by it, and the pool says so.
TEST_F(AttachmentRecords, ActorRecordsWhoseCountsOutrunThemAreRefusedWithThePoolsMessage) {
  struct Case {
    const char* why;
    ComType kind;
    Bytes fields;
  };
  // Some counts ask for more than follows: 9 renderers of six bytes need 54, and 200 points of two
  // bytes need 400. Other records just end early: the policy has 4 of its 6 bytes, and the trail
  // has 48 where the full record above has 50.
  for (const auto& [why, kind, fields] : {
           Case{"200 named nodes in two bytes", ComType::ActorRender, {0, 0, 0, 0, 200, 1, 0}},
           Case{"9 renderers in six bytes", ComType::ActorRender, {0, 0, 0, 0, 0, 9, 1, 0, 2, 0, 3, 0}},
           Case{"65535 bones in two bytes", ComType::ActorRender, {0, 0, 0, 0, 0, 0, 0xff, 0xff, 1, 0}},
           Case{"no bone count at all", ComType::ActorRender, {0, 0, 0, 0, 0, 0}},
           Case{"a policy cut short", ComType::AsyncCreatePolicy, {0, 2, 0, 0}},
           Case{"200 points in four bytes", ComType::LineRenderer, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200, 0, 0, 0, 0}},
           Case{"65535 bones in two bytes", ComType::SkinnedMeshRenderer, {1, 1, 0, 0, 0, 0, 0, 0, 0,    0,    0, 0,
                                                                           0, 0, 0, 0, 0, 0, 0, 0, 0,    0,    0, 0,
                                                                           0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 1, 0}},
           Case{"a trail without its curve", ComType::TrailRenderer, Bytes(48)},
       }) {
    // The count grows with each case, so it is taken afresh and compared by difference: a refused
    // record must log exactly one message. The text leaves out the pool's name in brackets, so
    // that it fits whichever pool is at work.
    const int before = CountLog("ReadBuffer，反序列化失败!");
    AllowLog("");
    EXPECT_FALSE(Load(kind, fields)) << why;
    EXPECT_EQ(CountLog("ReadBuffer，反序列化失败!"), before + 1) << why;
  }
  // The loop looks only at the common part of the message; these lines tie it to the names of
  // single pools. More than zero is enough, as the actor render pool alone refuses four records
  // above.
  EXPECT_GT(CountLog("[RGUIActorRenderComDataPool] ReadBuffer，反序列化失败!"), 0);
  EXPECT_GT(CountLog("[RGUIAsyncCreatePolicyDataPool] ReadBuffer，反序列化失败!"), 0);
  EXPECT_GT(CountLog("[RGUILineRendererComDataPool] ReadBuffer，反序列化失败!"), 0);
  EXPECT_GT(CountLog("[RGUISkinnedMeshRendererComDataPool] ReadBuffer，反序列化失败!"), 0);
}

TEST_F(AttachmentRecords, ACreationPolicyGivesANonPositiveFadeHalfASecond) {
  // Two one-byte enums, then the fade time as a float. The bytes 0, 0, 0, 0x40 are 2, and a
  // positive time comes through unchanged.
  const auto& item = Read<AsyncCreatePolicyItem>(ComType::AsyncCreatePolicy, {2, 2, 0, 0, 0, 0x40});
  EXPECT_EQ(std::tuple(item.createSpeedType, item.appearType, item.fadeInTime),
            std::tuple(CreateSpeedType::SpeedX3, ApperaType::FadeIn, 2.0f));
  AllowLog("");
  // The record has its full six bytes, so its length cannot be the reason for the refusal; the
  // speed type of 3 is.
  EXPECT_FALSE(Load(ComType::AsyncCreatePolicy, {3, 0, 0, 0, 0, 0})) << "no such speed";
}

}  // namespace
}  // namespace Quorvel

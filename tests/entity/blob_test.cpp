/*
 * Checks how a binary store of interface templates is read, using blobs spelled out byte by byte.
 * HandWrittenSections gives the thirteen sections of one small valid blob; a test changes a few
 * bytes or appends records, and Read joins the sections and parses them. Sections refer to each
 * other by index (trees to strings and blocks, blocks to records, records to vectors), so a change
 * in one often needs a matching change in another. Some damage makes the read fail with a reason;
 * other damage is logged and the data kept.
 */
#include "entity/components/collider_mirrors.h"
#include "entity/components/rgui_camera.h"
#include "entity/components/rgui_name_table.h"
#include "entity/components/transform_mirrors.h"
#include "entity/data/com_kinds.h"
#include "entity/data/rgui_data.h"
#include "foundation/packs/section_table.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

/// Pairs of hexadecimal digits; anything else is ignored.
Bytes Hex(std::string_view text) {
  std::string digits;
  // The letters a to f count as digits wherever they stand, so the text may hold spaces but no
  // words.
  std::ranges::copy_if(text, std::back_inserter(digits), [](char c) { return std::isxdigit(c) != 0; });
  Bytes bytes;
  // Two digits make one byte, so values stay within 0 to 255; a digit left alone at the end would
  // become a byte of its own.
  for (size_t i = 0; i < digits.size(); i += 2) bytes.push_back(std::stoi(digits.substr(i, 2), nullptr, 16));
  return bytes;
}

// Positions in the list of sections. The three between gradients (6) and records (10) have no name
// because no test changes them.
enum { kStrings, kNumbers, kVectors, kColors, kFonts, kCurves, kGradients, kRecords = 10, kBlocks, kTrees };

/// The template "w" of bundle "ui": a node "w" with a name table, and its inactive child "kid".
std::vector<Bytes> HandWrittenSections() {
  // Numbers are little-endian. String offsets count from just after the string count: four offsets
  // take 16 bytes, so "ui" runs from 16 to 18, and the equal offsets 19 and 19 give the empty
  // string. A record starts with its own length, which lets the reader step over the extra byte ee
  // in the first transform. A pool has a byte length too: records of 11 and 10 bytes make the
  // 0x15, or 21, of the transforms.
  return {
      Hex("04000000 10000000 12000000 13000000 13000000 7569 77 6b6964"),  // "ui", "w", "", "kid"
      Hex("01000000 07  01000000 feff  01000000 2a000000  01000000 0000c03f"),
      Hex("01000000 0000803f 00000040"                                       // (1, 2)
          "02000000 0000803f 00000040 00004040  0000803f 0000803f 0000803f"  // (1, 2, 3), (1, 1, 1)
          "01000000 00000000 00000000 00000000 0000803f"),                   // (0, 0, 0, 1)
      Hex("01000000 0000803f 0000003f 00000000 0000803f"),
      Hex("01000000 03000000 1800 01 02 0a00 2800 04 00 01 01 00 0000c03f"),
      Hex("01000000 01 02 04  0000003f 00000040 00000000 0000803f 00000000 00000000 03"),
      Hex("01000000 01  01 0000 0000003f  01 0000803e 0000803f"),
      Hex("00000000 00000000 00000000"),  // no particle systems
      {},
      {},
      Hex("04000000"
          "c8 01000000 02000000 ffff"                                                  // a kind from the future
          "00 02000000 15000000  07000000 0100 0000 0100 ee  06000000 0000 0000 0100"  // transforms; one has more
          "91 01000000 01000000 ff"                                                    // a kind that is not registered
          "2a 01000000 12000000  0e000000 0200 03000000 01000000 0100 ffff"),          // a name table
      Hex("02000000  02 00 01 00000000 2a 02 00000000  02 00 01 01000000 91 01 09000000"),
      Hex("01000000 0000 00000000 01000000 0200  0000 01000000 ffff 00000000  0100 03000000 0000 01000000"),
  };
}

class Blob : public EngineTest {
 protected:
  // Kinds are registered before a blob is read. 0x91 stays unregistered, and a block may then name
  // record 9 of it although its pool holds just one.
  Blob() { RegisterEntityKinds(); }
  // The result holds either data or an error text. Tests assert it first and then dereference
  // twice, once for the result and once for the pointer inside.
  static auto Read(const std::vector<Bytes>& sections) {
    return RGUIData::ReadDataInBuffer(3, WriteSectionTable(sections));
  }
};

TEST_F(Blob, ReadsOneThatWasWrittenOutByHand) {
  const auto read = Read(HandWrittenSections());
  ASSERT_TRUE(read) << read.Error();
  const RGUIData& data = **read;
  // Index 4 is one past the last string and reads as an empty text instead of failing.
  EXPECT_EQ(fmt::format("{}|{}|{}|{}", data.GetString(0), data.GetString(2), data.GetString(3), data.GetString(4)),
            "ui||kid|");
  EXPECT_EQ(std::tuple(data.bytePool[0], data.shortPool[0], data.intPool[0], data.floatPool[0]),
            std::tuple(7, -2, 42, 1.5f));
  const FontItem& font = data.fontPool[0];
  EXPECT_EQ(std::tuple(font.fontName, font.fontSize, font.fontStyle, font.bestFit, font.maxSize, font.alignment,
                       font.richText, font.horizontalOverflow, font.lineSpacing),
            std::tuple("kid", 24, 1, false, 40, 4, true, 1, 1.5f));
  EXPECT_EQ(data.animationCurvePool[0],
            (AnimationCurve{{{0.5f, 2, 0, 1, 0, 0, WeightedMode::Both}}, WrapMode::Loop, WrapMode::PingPong}));
  EXPECT_EQ(data.gradientPool[0], (Gradient{{{{1, 0.5f, 0, 1}, 0.5f}}, {{0.25f, 1}}, GradientMode::Fixed}));

  // Record 1 stores position id 0, the first three-part vector, hence (1, 2, 3). Record 0 stores
  // id 1, which is (1, 1, 1).
  EXPECT_EQ(RGUIComDataPool<TransformItem>::GetItem(data.GetPool(ComType::Transform), 1).position, (Vector3{1, 2, 3}));
  // The record lists its string ids first (3, 1) and then its nodes (1, 0xffff), so an entry is
  // put together from both lists; 0xffff becomes kNoLink.
  const auto& entries = RGUIComDataPool<NameTableItem>::GetItem(data.GetPool(ComType::NameTable), 0).entries;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(std::tuple(entries[0].name, entries[0].node, entries[1].name, entries[1].node),
            std::tuple("kid", 1, "w", kNoLink));
  // The enabled byte of this item is 02, which reads as false.
  EXPECT_FALSE(data.comBlockPool[0].comItems[1].isEnabled);

  const NodeTreeItem::Node& kid = data.TryGetNodeTreeItem("ui", "w")->nodes.at(1);
  EXPECT_EQ(std::tuple(kid.createFlags, kid.nameStrId, kid.parent, kid.comblockId), std::tuple(1, 3, 0, 1));
}

TEST_F(Blob, FindsATemplateByItsExactNameOnly) {
  std::vector<Bytes> sections = HandWrittenSections();
  // A fifth offset pushes the texts back by four bytes, so the offsets now begin at 0x14, or 20,
  // and "W" becomes string 4.
  sections[kStrings] = Hex("05000000 14000000 16000000 17000000 17000000 1a000000 7569 77 6b6964 57");  // and "W"
  const Bytes other = Hex("0000 00000000 04000000 0100  0000 04000000 ffff 00000000");                  // "W": one node
  // The low byte of the tree count, which has to agree with the tree appended below.
  sections[kTrees][0] = 2;
  sections[kTrees].insert(sections[kTrees].end(), other.begin(), other.end());
  const auto read = Read(sections);
  ASSERT_TRUE(read) << read.Error();
  const RGUIData& data = **read;
  ASSERT_TRUE(data.TryGetNodeTreeItem("ui", "w") && data.TryGetNodeTreeItem("ui", "W"));
  EXPECT_EQ(data.TryGetNodeTreeItem("ui", "w")->nodes.size(), 2u);
  EXPECT_EQ(data.TryGetNodeTreeItem("ui", "W")->nodes.size(), 1u) << "a name that differs in case is another one";
  EXPECT_FALSE(data.TryGetNodeTreeItem("UI", "w"));
  EXPECT_FALSE(data.TryGetNodeTreeItem("ui", "kid"));
}

TEST_F(Blob, RefusesAnIndexThatLeadsNowhereAndSaysWhy) {
  struct Case {
    int section;
    size_t position;
    uint8_t value;
    const char* reason;
  };
  // One byte changes in each case and the section lengths stay the same. Byte 3 of the colours is
  // the top of their count, which then claims over two billion entries. Byte 28 of the records is
  // a position id, and 2 is one past the two vectors stored. In the last case node 1 names itself
  // as its parent, while a parent has to stand earlier in the list.
  for (const auto& [section, position, value, reason] : {
           Case{kStrings, 8, 0x7f, "section 0"},
           Case{kColors, 3, 0x7f, "cut short"},
           Case{kFonts, 16, 9, "section 4"},
           Case{kGradients, 6, 1, "unknown colour 1"},
           Case{kRecords, 16, 3, "Transform record 2 is cut short"},
           Case{kRecords, 24, 3, "Transform record 0"},
           Case{kRecords, 28, 2, "\"position\" has the id 2"},
           Case{kBlocks, 5, 25, "unknown kind 25"},
           Case{kBlocks, 5, 146, "unknown kind 146"},
           Case{kBlocks, 7, 2, "unknown Transform record 2"},
           Case{kTrees, 24, 2, "unknown block 2"},
           Case{kTrees, 34, 1, "before its parent"},
       }) {
    // A block that names the unknown kind 146 is refused, although a whole pool of the unknown
    // kind 200 is passed over in the valid blob.
    std::vector<Bytes> sections = HandWrittenSections();
    sections[section][position] = value;
    // A broken record is refused, and its pool says so under its own name.
    if (section == kRecords) ExpectLog("[RGUITransformDataPool] ReadBuffer，反序列化失败!");
    EXPECT_THAT(Read(sections).Error(), testing::HasSubstr(reason));
  }

  const Bytes whole = WriteSectionTable(HandWrittenSections());
  // Tries each length from 0 to one byte short of the whole; the reader must refuse them all
  // instead of reading past the span.
  for (size_t size = 0; size < whole.size(); ++size) {
    EXPECT_FALSE(RGUIData::ReadDataInBuffer(0, ByteSpan(whole).first(size))) << size;
  }
}

// Box, mesh and capsule colliders, after the records of the template.
std::vector<Bytes> WithColliderRecords(bool meshPoolLies = false) {
  std::vector<Bytes> sections = HandWrittenSections();
  Bytes& records = sections[kRecords];
  // Three pools are appended to the four of the template, and the reader goes by this count.
  records[0] = 7;
  // A box record has 24 bytes plus 4 for its length, so its pool says 0x1c, or 28. The two mesh
  // records take 6 bytes each, 12 together. The lying pool says 13 and does have a thirteenth
  // byte, so its size fits the bytes present but not the records.
  const Bytes more = Hex(
      "15 01000000 1c000000  18000000 0000803f 00000040 00004040 00008040 0000a040 0000c040"  // (1, 2, 3), (4, 5, 6)
      "17 01000000 19000000  15000000 00000000 00000000 00000000 0000803e 00004040 00"        // r 0.25, h 3, along x
      "16 02000000" +
      std::string(meshPoolLies ? "0d000000" : "0c000000") + "  02000000 01 00  02000000 00 1f" +  // convex; all options
      (meshPoolLies ? "ee" : ""));
  records.insert(records.end(), more.begin(), more.end());
  return sections;
}

TEST_F(Blob, ReadsColliderRecordsWrittenOutByHand) {
  const auto read = Read(WithColliderRecords());
  ASSERT_TRUE(read) << read.Error();
  const RGUIData& data = **read;
  const auto& box = RGUIComDataPool<BoxColliderItem>::GetItem(data.GetPool(ComType::BoxCollider), 0);
  EXPECT_EQ(std::tuple(box.center, box.size), std::tuple(Vector3{1, 2, 3}, Vector3{4, 5, 6}));
  const auto* meshes = data.GetPool(ComType::MeshCollider);
  EXPECT_EQ(std::tuple(RGUIComDataPool<MeshColliderItem>::GetItem(meshes, 0).convex,
                       RGUIComDataPool<MeshColliderItem>::GetItem(meshes, 1).convex,
                       RGUIComDataPool<MeshColliderItem>::GetItem(meshes, 1).cookingOptions),
            std::tuple(true, false, 0x1f));
  const auto& capsule = RGUIComDataPool<CapsuleColliderItem>::GetItem(data.GetPool(ComType::CapsuleCollider), 0);
  EXPECT_EQ(std::tuple(capsule.radius, capsule.height, capsule.direction), std::tuple(0.25f, 3.f, 0));

  // A pool whose size does not match its records says so and keeps them.
  ExpectLog("[RGUIMeshColliderDatas] ReadBuffer，反序列化失败!");
  const auto lying = Read(WithColliderRecords(true));
  ASSERT_TRUE(lying) << lying.Error();
  EXPECT_TRUE(RGUIComDataPool<MeshColliderItem>::GetItem((*lying)->GetPool(ComType::MeshCollider), 0).convex);
  EXPECT_EQ(CountLog(", 13, 个数：2"), 1);
}

// A camera record after those of the template: tag "kid", the given way to clear, colour 0, all layers, 60 degrees,
// 0.3 to 1000, depth 2.
std::vector<Bytes> WithCameraRecord(std::string_view clearFlags) {
  std::vector<Bytes> sections = HandWrittenSections();
  Bytes& records = sections[kRecords];
  // The camera pool is the fifth.
  records[0] = 5;
  // The record is 27 bytes long and its pool 31 (0x1f). Both lengths count on the caller giving
  // exactly one byte for the way to clear.
  const Bytes more = Hex("09 01000000 1f000000  1b000000 03000000" + std::string(clearFlags) +
                         "0000 ffffffff 00007042 9a99993e 00007a44 00000040");
  records.insert(records.end(), more.begin(), more.end());
  return sections;
}

TEST_F(Blob, ReadsACameraRecordAndRefusesOneWithNoWayToClear) {
  const auto read = Read(WithCameraRecord("02"));
  ASSERT_TRUE(read) << read.Error();
  const auto& camera = RGUIComDataPool<CameraItem>::GetItem((*read)->GetPool(ComType::Camera), 0);
  EXPECT_EQ(std::tuple(camera.tag, camera.clearFlags, camera.backgroundColor, camera.cullingMask, camera.fieldOfView,
                       camera.farClipPlane, camera.depth),
            std::tuple("kid", CameraClearFlags::SolidColor, Color(1, 0.5f, 0, 1), -1, 60.f, 1000.f, 2.f));

  // Nothing would ever clear what such a camera draws over.
  ExpectLog("[RGUICameraComDataPool] ReadBuffer，反序列化失败!");
  // A bad value inside a record fails the whole read, whereas the mesh pool with a wrong size was
  // logged and kept.
  EXPECT_THAT(Read(WithCameraRecord("00")).Error(), testing::HasSubstr("a camera needs a way to clear"));
}

// The reader does not judge which kinds a node may hold: a block of kinds that live on a rectangle, on a plain object,
// costs no other template of the blob its place.
TEST_F(Blob, ReadsABlockWhoseKindsNeedARectangleItDoesNotGet) {
  // An item is a kind, an enabled byte and a record index, where ffffffff stands for no record.
  // The text replaces block 0, used by "w"; block 1 is repeated unchanged below because "kid"
  // still refers to it.
  for (const auto& [what, firstBlock] :
       {std::pair{"a canvas alone", "01  03 01 ffffffff"},
        {"an image on a plain transform", "02  00 01 ffffffff  1a 01 ffffffff"},
        {"a rectangle after the first kind that is no mirror", "02  1a 01 ffffffff  01 01 ffffffff"}}) {
    std::vector<Bytes> sections = HandWrittenSections();
    sections[kBlocks] = Hex(fmt::format("02000000 {}  02 00 01 01000000 91 01 09000000", firstBlock));
    const auto read = Read(sections);
    ASSERT_TRUE(read) << what << ": " << read.Error();
    EXPECT_TRUE((*read)->TryGetNodeTreeItem("ui", "w")) << what;
  }
}

TEST_F(Blob, LogsLeftOverBytesAndKeepsWhatItRead) {
  std::vector<Bytes> sections = HandWrittenSections();
  sections[kFonts].push_back(0);
  // The transform pool now declares one record, so the 10 bytes of its second one are left over.
  sections[kRecords][16] = 1;
  // The block of "kid" pointed at transform record 1, which is no longer read; left as it was, it
  // would be refused as an unknown record.
  sections[kBlocks][20] = 0;
  sections.emplace_back();
  ExpectLog("headCount数量不对，14");
  ExpectLog("UnSerializeFontPool，反序列化失败!");
  ExpectLog("[RGUITransformDataPool] ReadBuffer，反序列化失败!");
  EXPECT_TRUE(Read(sections));
}

// A newer writer may store more sections; those past the thirteenth are not looked at, wherever they point.
TEST_F(Blob, ReadsThirteenSectionsOfALongerTable) {
  std::vector<Bytes> sections = HandWrittenSections();
  sections.emplace_back();
  Bytes blob = WriteSectionTable(sections);
  ByteWriter far;
  far.Int32(72).Int32(4096);
  // The table is a count of 4 bytes and then 8 bytes for each section, so 4 + 8 * 13 = 108 is
  // where the fourteenth entry starts. The 4096 put there is more than the size of the whole blob.
  std::ranges::copy(far.Take(), blob.begin() + 4 + 8 * 13);
  ExpectLog("headCount数量不对，14");
  const auto read = RGUIData::ReadDataInBuffer(3, blob);
  ASSERT_TRUE(read) << read.Error();
  EXPECT_TRUE((*read)->TryGetNodeTreeItem("ui", "w"));
}

}  // namespace
}  // namespace Quorvel

/*
 * Feeds a start-up configuration written by hand to its reader and checks what the tables then
 * answer. Tests append records to one writer per section and name texts by the ids that S returns;
 * Read puts the string table in front, wraps everything as a pack and hands it to ReadLzma. The
 * results land in static tables, so records must be written before Read and looked up after it.
 */
#include "foundation/packs/pack_file.h"
#include "foundation/packs/section_table.h"
#include "foundation/packs/string_table.h"
#include "foundation/tables/game_flags.h"
#include "foundation/tables/system_infos.h"
#include "loading/packs/lzma_bundles.h"
#include "loading/tables/alias_atlas.h"
#include "loading/tables/bundle_manifest.h"
#include "loading/tables/init_cfg_bundle.h"
#include "loading/tables/lua_confuse.h"
#include "loading/tables/string_pool.h"
#include "tests/support/content/content_test.h"

namespace Quorvel {
namespace {

using Config = WebGLInitCfgLzmaBundle;
using Id = Config::SerializeID;
using Manifest = WebGLAssetBundleManifest;

/// Writes the start-up configuration by hand, so that the readers are checked against the layout and not the packer.
class TablesTest : public ContentTest {
 protected:
  TablesTest() {
    Boot({});
    // Higher layers' tables, which these tests leave empty.
    for (const Id id : {Id::MaterialDatas, Id::RSceneLogicDatas}) Config::SetSectionReader(id, nullptr);
    // Each of these sections opens with an Int32, written here so that tests can append their
    // records behind it.
    for (const Id id : {Id::AssetBundleManifest, Id::LuaAssetBundleManifest, Id::LzmaInfo, Id::Database, Id::UILod}) {
      Section(id).Int32(0);
    }
  }
  ~TablesTest() override {
    // Both settings are static and would otherwise reach into later tests; a profile flag left on,
    // for example, would change how script names are mapped.
    WebGLAliasAtlas::isExistsAtlas = nullptr;
    WebGLLuaConfuse::isOpenProfile = false;
  }

  ByteWriter& Section(Id id) { return sections[static_cast<size_t>(id)]; }
  int32_t S(std::string_view text) { return strings.Add(text); }

  static void AddPack(ByteWriter& out, const char* name, int32_t size, const char* bundle) {
    // The fields are name, checksum, size, number of members and the member's name. Texts carry a
    // 16-bit length in front, unlike the string ids in other sections. The order must match the
    // reader's.
    out.SizedText<int16_t>(name).SizedText<int16_t>("sum").Int32(size).Int32(1).SizedText<int16_t>(bundle);
  }
  void AddAliasAtlas(std::string_view name, std::string_view bundle, std::vector<std::string> keys) {
    // The number of keys goes before the pairs. Each key is a path of bundle and sprite, such as
    // "own/s", and each pair gives the atlas's name as its sprite.
    Section(Id::AliasAtlas).Int32(S(name)).Int32(S(bundle)).Int32(static_cast<int32_t>(keys.size()));
    for (const std::string& key : keys) Section(Id::AliasAtlas).Int32(S(key)).Int32(S(name));
  }

  bool Read(size_t count = Config::kSectionCount) {
    // The string table is section 0, hence the loop from 1. It is written only now, since every
    // call of S may still add to it.
    std::vector<Bytes> parts{strings.Write()};
    for (size_t i = 1; i < count; ++i) parts.push_back(ToBytes(sections[i].View()));
    // Matters for a count of 0, where the string table has to go as well.
    parts.resize(count);
    return Config::ReadLzma("cfg", "1", WebGLSharedBuffers::Wrap(WritePack(WriteSectionTable(parts)), "cfg"), "cfg_1");
  }

  StringTableWriter strings;
  std::array<ByteWriter, Config::kSectionCount> sections;
};

TEST_F(TablesTest, TheManifestPointsAtAPackUntilThatHasBeenRead) {
  ExpectLog("不要使用任何依赖");
  ByteWriter& manifest = Section(Id::AssetBundleManifest);
  // The fields are bundle, checksum, size, number of assets, number of dependencies and their
  // names. The next record repeats a with other values, and the first one must hold.
  manifest.Int32(S("a")).Int32(S("own")).Int32(10).Int32(3).Int32(1).SizedText<int16_t>("b");
  manifest.Int32(S("a")).Int32(S("repeat")).Int32(99).Int32(9).Int32(0);
  manifest.Int32(S("b")).Int32(S("own")).Int32(20).Int32(1).Int32(0);
  // Two packs claim a, and the first wins. A pack of size 0 is passed over, so b keeps its own
  // file.
  AddPack(Section(Id::LzmaInfo), "first", 500, "a");
  AddPack(Section(Id::LzmaInfo), "second", 600, "a");
  AddPack(Section(Id::LzmaInfo), "sizeless", 0, "b");
  // Sets the leading number, at offset 0, to 1 for the one record that follows. That pack becomes
  // valid, but its member c is not in the manifest and stays unknown.
  Section(Id::UILod).Patch(0, 1);
  AddPack(Section(Id::UILod), "lod", 700, "c");
  Section(Id::LuaAssetBundleManifest).Int32(S("lua")).Int32(S("own")).Int32(5).Int32(2).Int32(2'000'000);
  ASSERT_TRUE(Read());

  const auto source = [](const char* bundle) {
    const auto info = Manifest::TryGetInfo(bundle);
    return info ? fmt::format("{} {} {}", info->md5, info->size, info->lzmaName) : "unknown";
  };
  EXPECT_EQ(source("a"), "sum 500 first");
  EXPECT_EQ(source("b"), "own 20 ");
  EXPECT_EQ(source("c"), "unknown");
  EXPECT_TRUE(WebGLLzmaBundles::IsValid("lod"));
  WebGLLzmaBundles::InvalidLzmaItem("first");
  // Once its pack is spent, a is described by its own file again and not by the second pack.
  EXPECT_EQ(source("a"), "own 10 ");
  EXPECT_EQ(Manifest::GetABAssetCount("a"), 3);
  EXPECT_THAT(Manifest::GetABDepList("a"), testing::ElementsAre("b"));
  EXPECT_EQ(Manifest::luaAbList.at(0).name, "lua");
  // This is the last number of the script bundle's record above.
  EXPECT_EQ(WebGLSharedBuffers::GetBufferSize(BufferSizeType::LuaDecompressBr), 2'000'000u);
}

TEST_F(TablesTest, TheDatabaseResolvesIdsAndReportsEachMissOnce) {
  Section(Id::Database).Int32(S("guid")).Int32(S("bundle")).Int32(S("asset"));
  ASSERT_TRUE(Read());
  EXPECT_EQ(WebGLDatabase::GuidToPath(S("guid")), (AssetPath{"bundle", "asset"}));
  ExpectLog("GuidToPath 失败");
  // The first lookup gives nothing, so the second runs too; the pair must leave a single line in
  // the log.
  EXPECT_FALSE(WebGLDatabase::GuidToPath(-77) || WebGLDatabase::GuidToPath(-77));
  EXPECT_EQ(CountLog("GuidToPath 失败"), 1);
}

TEST_F(TablesTest, AnyMalformedSectionOrNoSectionFailsTheConfiguration) {
  ExpectLog("ReadLzma Fail");
  for (const Id id : {Id::AssetBundleManifest, Id::LuaAssetBundleManifest, Id::LzmaInfo, Id::Database, Id::LuaConfuse,
                      Id::AliasAtlas}) {
    const ByteWriter sound = Section(id);
    // Three stray bytes cannot form a whole record: they are too few for an Int32, and the first
    // two, read as a text length, promise 32639 bytes. The sound section is put back afterwards,
    // so that each turn has exactly one damaged.
    Section(id).Text("\x7F\x7F\x7F");
    EXPECT_FALSE(Read()) << static_cast<int>(id);
    Section(id) = sound;
  }
  ExpectLog("headCount数量不对，0");
  ExpectLog("headCount数量不对，5");
  // Without any section the read fails. Five are also a wrong number and are logged, but the read
  // still succeeds.
  EXPECT_FALSE(Read(0));
  EXPECT_TRUE(Read(5));
}

TEST_F(TablesTest, ScriptNamesAreMappedByTheKindOfBuild) {
  // Names come in pairs, old and new. Play becomes a, and its repeat is ignored. The pair of
  // markers divides the list: what precedes it holds for ordinary builds, what follows, Stop to b,
  // only while isOpenProfile is set.
  for (const std::string_view name :
       {"Play", "a", "Play", "repeat", "----openprofile----", "----openprofile----", "Stop", "b"}) {
    Section(Id::LuaConfuse).SizedText<int16_t>(name);
  }
  ASSERT_TRUE(Read());
  const auto both = [] {
    return fmt::format("{} {}", WebGLLuaConfuse::TryGetNewName("Play"), WebGLLuaConfuse::TryGetNewName("Stop"));
  };
  EXPECT_EQ(both(), "a Stop");
  WebGLLuaConfuse::isOpenProfile = true;
  EXPECT_EQ(both(), "Play b");
}

TEST_F(TablesTest, TheAliasAtlasSuitsThePhaseAndLevel) {
  for (const char* name : {"Login", "Xinshou0", "MainUI", "MainUITask"}) AddAliasAtlas(name, name, {"own/s"});
  AddAliasAtlas("ItemIcon", "ItemIcon", {"uis/icons/item_1/s"});
  ASSERT_TRUE(Read());

  struct Case {
    int step, level;
    AliasAtlasType type;
    bool areAtlasesLoaded;
    const char *bundle, *expected;
  };
  using enum AliasAtlasType;
  // At step 4, level 10 is the last to get Xinshou0. At step 3 a request for MainUITask falls back
  // to Xinshou0 until the atlases count as loaded. ItemIcon answers for item_1, whose sprite it
  // lists, and not for item_2.
  for (const Case& c :
       {Case{1, -1, None, false, "own", "Login"}, Case{2, 1, None, false, "own", ""},
        Case{4, 10, None, false, "own", "Xinshou0"}, Case{4, 11, None, false, "own", ""},
        Case{3, 5, MainUITask, false, "own", "Xinshou0"}, Case{3, 5, MainUITask, true, "own", "MainUITask"},
        Case{4, 11, MainUI, false, "own", "MainUI"}, Case{4, 5, None, false, "uis/icons/item_1", "ItemIcon"},
        Case{4, 5, None, false, "uis/icons/item_2", ""}}) {
    GameFlags::loginStepAction = static_cast<LoginStepAction>(c.step);
    GameFlags::roleLevel = c.level;
    // The plus turns the lambda into a plain function pointer; without it the two branches would
    // have no common type.
    WebGLAliasAtlas::isExistsAtlas = c.areAtlasesLoaded ? +[](std::string_view) { return true; } : nullptr;
    EXPECT_EQ(WebGLAliasAtlas::TryGetAliasName(c.bundle, "s", c.type).value_or(AssetPath{}).bundleName, c.expected)
        << "step " << c.step << ", level " << c.level << ", " << c.bundle;
  }
}

TEST_F(TablesTest, OnlyDebugRunsReportUncollectedSpritesAndByTheirOwnName) {
  AddAliasAtlas("Common", "shared", {"uis/own/sprite"});
  for (const bool isDebug : {false, true}) {
    SystemInfos::SetIsDebugMode(isDebug);
    ASSERT_TRUE(Read());
    WebGLAliasAtlas::TryCheckAliasAtlasWarm("shared", "Common", AliasAtlasType::None);
    WebGLAliasAtlas::TryCheckAliasAtlasWarm(WebGLAliasAtlas::aliasAtlasAbName_Login, "x", AliasAtlasType::None);
    // The flag serves as the expected count, 0 and then 1, so the run without debugging must come
    // first. The sprite from Common is reported under the path it had before it was collected, and
    // the login atlas itself is not reported.
    EXPECT_EQ(CountLog("[WebGLAliasAtlas]"), isDebug);
  }
  ExpectLog("未收集的登陆资源, !! uis/own sprite");
}

TEST_F(TablesTest, TheRingOfScriptStringsComesRound) {
  // Equal texts are not merged: each call takes the next slot, and the ring is full after the last
  // one.
  for (int i = 0; i < StringPool::maxLuaStrCount; ++i) ASSERT_EQ(StringPool::LuaStringToId("old"), i);
  // An empty text takes no slot, so "new" lands in slot 0 and overwrites the oldest entry. Ids
  // outside 0 to 1999 give an empty text.
  EXPECT_EQ(StringPool::LuaStringToId(""), -1);
  EXPECT_EQ(StringPool::LuaStringToId("new"), 0);
  for (const auto& [id, text] : {std::pair{0, "new"}, {1999, "old"}, {-1, ""}, {2000, ""}}) {
    EXPECT_EQ(StringPool::IdToLuaString(id), text) << id;
  }
}

}  // namespace
}  // namespace Quorvel

#include "foundation/files/encrypt_mgr.h"
#include "foundation/files/files_utility.h"
#include "foundation/files/streaming_assets.h"
#include "foundation/foundation_bindings.h"
#include "foundation/tables/game_layers.h"
#include "foundation/text/decode_utility.h"
#include "foundation/text/string_utility.h"
#include "foundation/utilities/editor_event_utility.h"
#include "foundation/utilities/unsafe_utility.h"
#include "platform/io/digests.h"
#include "platform/io/files.h"
#include "platform/io/folders.h"
#include "platform/objects/layers.h"
#include "tests/support/script_test.h"
#include "tests/support/test_paths.h"

namespace Quorvel {
namespace {

class FilesAndTextTest : public ScriptTest {
 protected:
  FilesAndTextTest() {
    Folders::SetPackage(folder / "package");
    Folders::SetData(folder / "data");
  }
  ~FilesAndTextTest() override { EncryptMgr::InitEncryptKey(""); }

  std::string Put(const std::string& name, std::string_view text) {
    EXPECT_TRUE(FilesUtility::WriteAllText(folder / name, text));
    return folder / name;
  }

  TempFolder folder;
};

TEST_F(FilesAndTextTest, ScriptsReadThePackageAndNothingElse) {
  Put("package/list.txt", "caf\xE9");
  Put("package/maps/one", "");
  Put("secret", "hidden");
  BindStreamingAssets(globals);
  globals.Constant("secret", (folder / "secret").string());
  EXPECT_TRUE(RunLua(R"(
    assert(StreamingAssets.ReadAllText("list.txt") == "caf?")
    assert(StreamingAssets.Existed("list.txt") and StreamingAssets.Existed("maps/one"))
    assert(StreamingAssets.GetFilesInDir("maps")[1] == "one")
    for _, path in ipairs{"missing", "../secret", secret} do
      assert(StreamingAssets.ReadAllText(path) == "" and not StreamingAssets.Existed(path), path)
    end)"));
}

TEST_F(FilesAndTextTest, FileSizesComeInThreeUnits) {
  const std::string file = Put("deep/er/file", std::string(1536, 'x'));
  EXPECT_EQ(FilesUtility::GetFileSize(file, "kb"), 1);
  EXPECT_EQ(FilesUtility::GetFileSize(file, "mb"), 0.00146484375f);
  EXPECT_EQ(FilesUtility::GetFileSize(file, ""), 1536);
}

TEST_F(FilesAndTextTest, ProtectedFilesAreReadAndCopiedOutOnce) {
  const std::string file = Put("package/art/a", "````e");
  EXPECT_EQ(EncryptMgr::ReadEncryptFile(file) + EncryptMgr::DecryptAgentAssets(file), "");

  EncryptMgr::InitEncryptKey("1, 2,3");
  EXPECT_EQ(EncryptMgr::ReadEncryptFile(file), "abcag");
  const std::string copy = EncryptMgr::DecryptAgentAssets(file);
  EXPECT_EQ(copy, folder / "data/AgentAssets/art/a");
  Put("package/art/a", "changed");
  EXPECT_EQ(*ReadTextFile(EncryptMgr::DecryptAgentAssets(file)), "abcag");

  for (const std::string& outside : {Put("package/../secret", "x"), Put("package2/a", "x")}) {
    EXPECT_EQ(EncryptMgr::DecryptAgentAssets(outside), "") << outside;
  }
}

TEST_F(FilesAndTextTest, AMalformedKeySwitchesProtectionOff) {
  ExpectLog("InitEncryptKey");
  for (const char* key : {"256", "1,,2", "1,", "-1", "1x"}) {
    EncryptMgr::InitEncryptKey("7");
    EncryptMgr::InitEncryptKey(key);
    EXPECT_FALSE(EncryptMgr::IsEncryptAsset()) << key;
  }
}

TEST_F(FilesAndTextTest, AnAuditAnswerIsUnscrambledByCharacter) {
  const auto decode = [](std::string_view scrambled) {
    return DecodeUtility::DecodeBase64(EncodeBase64(AsBytes(scrambled)), "\1\2");
  };
  EXPECT_EQ(decode("0``b"), "abc");
  EXPECT_EQ(decode("3x中z\u4e2c`"), "中b");
  EXPECT_EQ(decode("9short"), "");
  ExpectLog("Base64Decode fail:x");
  EXPECT_EQ(decode("x```"), "");
  AllowLog("Base64Decode fail:");
  EXPECT_EQ(DecodeUtility::DecodeBase64("not base 64!", "key"), "");
}

TEST_F(FilesAndTextTest, EscapesAreDecodedOnceAndOneByOne) {
  for (const auto& [in, out] :
       {std::pair{"%41%42%41", "ABA"}, {"%2541%41", "%41A"}, {"%zz%4%-1%", "%zz%4%-1%"}, {"%C3%a9中+", "Ã©中+"}}) {
    EXPECT_EQ(DecodeUtility::UrlDecode(in), out);
  }
}

TEST_F(FilesAndTextTest, MatchesAreCountedWithoutOverlap) {
  EXPECT_EQ(StringUtiltiy::GetMatchStrCount("aaaaa", "aa"), 2);
  EXPECT_EQ(StringUtiltiy::GetMatchStrCount("aaaa", ""), 0);
}

TEST(QuorvelUnsafeUtility, GivesTheFirstBytesAddressOrNone) {
  Bytes bytes{7, 8};
  EXPECT_EQ(QuorvelUnsafeUtility::Ptr(&bytes), bytes.data());
  Bytes empty;
  EXPECT_EQ(QuorvelUnsafeUtility::Ptr(&empty), nullptr);
  EXPECT_EQ(QuorvelUnsafeUtility::Ptr(static_cast<const Bytes*>(nullptr)), nullptr);
}

TEST(EditorEventUtility, ComponentChangesAreNeverHeardAtRunTime) {
  bool isHeard = false;
  const EditorEventUtility::ComponentChanged listener = [&](Component*) { isHeard = true; };
  EditorEventUtility::ListenComponentChange(listener);
  EditorEventUtility::UnListenComponentChange(listener);
  EXPECT_FALSE(isHeard);
}

using GameLayersTest = ScriptTest;

TEST_F(GameLayersTest, NamesResolveInTheLayerTable) {
  EXPECT_EQ(Layers::LayerToName(GameLayers::ImportantCulling1()), "ImportantCullingInc1");
  EXPECT_EQ(Layers::LayerToName(RGameLayers::UI()), "UI");
  BindGameLayers(globals);
  globals.Constant("clickable", Layers::NameToLayer("Clickable"));
  EXPECT_TRUE(RunLua("assert(GameLayers.Default == 0 and GameLayers.Clickable == clickable and clickable > 0)"));
}

}  // namespace
}  // namespace Quorvel

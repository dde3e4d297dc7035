#include "profiling/devtools/developer_tools.h"

#include <filesystem>
#include <thread>

#include "foundation/utilities/runtime_asset_helper.h"
#include "loading/tables/bundle_manifest.h"
#include "platform/gui/gui.h"
#include "platform/io/files.h"
#include "platform/io/folders.h"
#include "platform/io/stored_settings.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "platform/script/script_state.h"
#include "profiling/devtools/editor_resources.h"
#include "profiling/devtools/tool_params_setting.h"
#include "profiling/profiling_bindings.h"
#include "profiling/profiling_state.h"
#include "tests/support/content/content_test.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_paths.h"

namespace Quorvel {
namespace {

namespace fs = std::filesystem;
using Engine::KeyCode;
using Engine::StoredSettings;

/// The box with the root's scripts standing by: each command sent is kept.
class CommandBox : public Engine::EngineTest {
 protected:
  CommandBox() {
    ForgetStored();
    NewProcess();
  }
  ~CommandBox() override {
    ProfilingState::Current().ResetProcess();
    ForgetStored();
  }

  /// As a new process would start, with its root: nothing in memory, the stored history as it is.
  void NewProcess() {
    ProfilingState::Current().ResetProcess();
    DeveloperScripts::Set(nullptr, [this](std::string_view command) { sent.emplace_back(command); });
  }
  static void ForgetStored() {
    for (int i = 0; i < 30; ++i) StoredSettings::DeleteKey(fmt::format("history_gm_{}", i));
    StoredSettings::DeleteKey("history_gm_count");
  }
  static void Run(std::string_view command) {
    DeveloperGm::GmContent() = command;
    DeveloperGm::ExecuteGm();
  }
  static bool Press(KeyCode key) {
    Engine::Gui::CurrentEvent().keyCode = key;
    const bool handled = DeveloperGm::OnKeyUp();
    Engine::Gui::CurrentEvent().keyCode = KeyCode::None;
    return handled;
  }
  static std::vector<std::string> Stored() {
    std::vector<std::string> entries;
    for (int i = 0; i < StoredSettings::GetInt("history_gm_count"); ++i)
      entries.push_back(StoredSettings::GetString(fmt::format("history_gm_{}", i)));
    return entries;
  }

  std::vector<std::string> sent;
};

TEST_F(CommandBox, KeepsItsHistoryAcrossProcessesEvenWhenTheFirstActIsARun) {
  Run("level 10");
  Run("gold 5");
  NewProcess();
  Run("speed 2");  // before any key or GetLastGm: the stored two must not be lost
  EXPECT_EQ(Stored(), (std::vector<std::string>{"level 10", "gold 5", "speed 2"}));
  NewProcess();
  EXPECT_EQ(DeveloperGm::GetLastGm(), "speed 2");
  EXPECT_EQ(sent, (std::vector<std::string>{"level 10", "gold 5", "speed 2"}));
}

TEST_F(CommandBox, BrowsesWithTheArrowsAndRunsWithReturn) {
  EXPECT_TRUE(Press(KeyCode::UpArrow)) << "an empty history still takes the key";
  EXPECT_EQ(DeveloperGm::GmContent(), "");
  for (const auto* command : {"a", "b", "c"}) Run(command);
  EXPECT_TRUE(Press(KeyCode::DownArrow));
  EXPECT_EQ(DeveloperGm::GmContent(), "c") << "at the newest, down changes nothing";
  Press(KeyCode::UpArrow);
  EXPECT_EQ(DeveloperGm::GmContent(), "b") << "the box still held the newest";
  Press(KeyCode::UpArrow);
  Press(KeyCode::UpArrow);
  EXPECT_EQ(DeveloperGm::GmContent(), "a");
  Press(KeyCode::DownArrow);
  EXPECT_EQ(DeveloperGm::GmContent(), "b");
  EXPECT_TRUE(Press(KeyCode::Return));
  EXPECT_EQ(sent.back(), "b");
  EXPECT_FALSE(Press(KeyCode::A));
}

TEST_F(CommandBox, RecordsARepeatOnceKeepsTheLast21AndNeverSendsAnEmptyCommand) {
  Run("same");
  Run("same");
  EXPECT_EQ(DeveloperGm::History().size(), 1u);
  for (int i = 0; i < 22; ++i) Run(fmt::format("c{}", i));
  ASSERT_EQ(Stored().size(), 21u);
  EXPECT_EQ(Stored().front(), "c1");
  EXPECT_EQ(Stored().back(), "c21");
  const size_t sentBefore = sent.size();
  Run("");
  EXPECT_EQ(DeveloperGm::History().back(), "") << "kept in memory";
  EXPECT_EQ(Stored().back(), "c21") << "but neither stored";
  EXPECT_EQ(sent.size(), sentBefore) << "nor sent";
  DeveloperScripts::Set(nullptr, nullptr);
  Run("without the root");
  EXPECT_EQ(Stored().back(), "c21");
}

TEST_F(CommandBox, LoadsOnlyTheStoredEntriesThatHoldACommand) {
  StoredSettings::SetInt("history_gm_count", 3);
  StoredSettings::SetString("history_gm_0", "first");
  StoredSettings::SetString("history_gm_2", "third");
  EXPECT_EQ(DeveloperGm::GetLastGm(), "third");
  EXPECT_EQ(DeveloperGm::History().size(), 2u);
  EXPECT_EQ(DeveloperGm::HistoryIndex(), 1);
}

TEST_F(CommandBox, ReadsAStoredCountNoLargerThanTheHistoryCanBe) {
  StoredSettings::SetString("history_gm_0", "first");
  StoredSettings::SetString("history_gm_20", "last kept");
  StoredSettings::SetString("history_gm_21", "never stored by the box");
  for (const int count : {-5, 2147483647}) {
    NewProcess();
    StoredSettings::SetInt("history_gm_count", count);
    EXPECT_EQ(DeveloperGm::GetLastGm(), count < 0 ? "" : "last kept") << count;
  }
}

TEST(QuickLogin, GivesServerOneUntilOneIsStored) {
  StoredSettings::DeleteKey("quick_login_server_id");
  EXPECT_EQ(DeveloperQuickLogin::ServerId(), "1");
  DeveloperQuickLogin::SetServerId("");
  EXPECT_EQ(DeveloperQuickLogin::ServerId(), "1");
  DeveloperQuickLogin::SetServerId("7");
  EXPECT_EQ(DeveloperQuickLogin::ServerId(), "7");
  StoredSettings::DeleteKey("quick_login_server_id");
}

/// Script sources under a data folder of the test's own, and scripts that note what they were asked to reload.
class HotReload : public Engine::EngineTest {
 protected:
  HotReload() {
    previousData = Engine::Folders::Data();
    Engine::Folders::SetData(data.Path().string());
    DeveloperHotupdate::CacheAllFileModifyTime();  // whatever an earlier test left is seen already
    DeveloperScripts::Set([this] { return &scripts; }, nullptr);
  }
  ~HotReload() override {
    ProfilingState::Current().ResetProcess();
    Engine::Folders::SetData(previousData);
  }
  void Write(std::string_view name, std::string_view text) {
    const fs::path path = fs::path(DeveloperHotupdate::LuaDir()) / name;
    fs::create_directories(path.parent_path());
    ASSERT_TRUE(Engine::WriteTextFile(path.string(), text));
  }
  std::string Asked() {
    EXPECT_TRUE(scripts.RunText("function Asked() return asked end"));
    return scripts.GetFunction("Asked").Call<std::string>();
  }

  TempFolder data;
  std::string previousData;
  Engine::ScriptState scripts;
};

TEST_F(HotReload, ReloadsEachChangedScriptByItsModuleName) {
  ASSERT_TRUE(
      scripts.RunText("asked = '' function ExecuteHotUpdate(name) asked = asked .. name .. ';' end "
                      "function ExecuteQuickRestart(names) asked = asked .. '[' .. names .. ']' end"));
  Write("ui/main.lua", "a");
  Write("login.lua", "b");
  Write("notes.LUA", "ignored: the extension is not exactly .lua");
  DeveloperHotupdate::StartHotupdate();
  const std::string first = Asked();
  EXPECT_TRUE(first == "ui.main;login;" || first == "login;ui.main;") << first;

  DeveloperQuickRestart::Restart();
  EXPECT_EQ(Asked(), first + "[]") << "nothing changed since: the restart still calls, with no names";
  AllowLog("Hotupdate Fail");
  DeveloperHotupdate::StartHotupdate();
  EXPECT_EQ(Asked(), first + "[]") << "and the reload calls nothing";

  const fs::path main = fs::path(DeveloperHotupdate::LuaDir()) / "ui/main.lua";
  fs::last_write_time(main, fs::last_write_time(main) - std::chrono::hours(1));  // an older time counts as a change
  DeveloperQuickRestart::Restart();
  EXPECT_EQ(Asked(), first + "[][ui.main|]");
}

TEST_F(HotReload, PassesAScriptErrorOnAfterLoggingIt) {
  ASSERT_TRUE(scripts.RunText("function ExecuteHotUpdate(name) error('broken ' .. name) end"));
  Write("game.lua", "x");
  ExpectLog("Hotupdate Error");
  EXPECT_THROW(DeveloperHotupdate::StartHotupdate(), std::runtime_error);
}

class AssetHelpers : public Engine::EngineTest {
 protected:
  std::string At(std::string_view name) const { return (folder.Path() / name).string(); }
  TempFolder folder;
};

TEST_F(AssetHelpers, DeleteAFolderTreeWithReadOnlyFilesButNeverWhatALinkPointsTo) {
  const fs::path tree = At("tree"), outside = At("outside");
  fs::create_directories(tree / "deep/er");
  fs::create_directories(outside);
  ASSERT_TRUE(Engine::WriteTextFile((outside / "precious.txt").string(), "keep"));
  ASSERT_TRUE(Engine::WriteTextFile((tree / "deep/er/locked.txt").string(), "x"));
  fs::permissions(tree / "deep/er/locked.txt", fs::perms::owner_read, fs::perm_options::replace);
  fs::create_directory_symlink(outside, tree / "deep/link");
  fs::create_symlink(outside / "precious.txt", tree / "file-link");

  RuntimeAssetHelper::DeleteDirectory(tree.string());
  EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
  EXPECT_TRUE(fs::exists(outside / "precious.txt")) << "the link went, not its target";
  RuntimeAssetHelper::DeleteDirectory(At("missing"));  // nothing happens
  fs::create_directory_symlink(outside, At("only-a-link"));
  RuntimeAssetHelper::DeleteDirectory(At("only-a-link"));
  EXPECT_TRUE(fs::exists(outside / "precious.txt"));
}

TEST_F(AssetHelpers, WriteNothingWithoutARequestAndMakeTheFolderOfAFile) {
  EXPECT_FALSE(RuntimeAssetHelper::TryWriteWebRequestData(At("a/b/c.bin"), nullptr));
  EXPECT_FALSE(fs::exists(At("a")));
  RuntimeAssetHelper::InsureDirectory(At("x/y/picture.png"));
  EXPECT_TRUE(fs::is_directory(At("x/y")));
  EXPECT_FALSE(fs::exists(At("x/y/picture.png")));
  EXPECT_EQ(RuntimeGUIMgr::Instance().GetGameSpeed(), -1);
  auto* box = Engine::New<Engine::SceneObject>("box");
  box->AddComponent<DrawColorBoxColider>();
  RunFrames();
  EXPECT_EQ(box->GetComponent<DrawColorBoxColider>(), nullptr) << "it takes itself off";
  EXPECT_TRUE(box->GetComponent<Engine::Transform>()) << "and only itself";
  EXPECT_TRUE(EditorResourceMgr::IsCanLoadAssetInGameObj(nullptr, "any", "thing"));
}

TEST_F(AssetHelpers, ScriptsWriteWhatTheirRequestDownloadedAndGetNoObjectFromTheEditor) {
  ASSERT_TRUE(Engine::WriteTextFile(At("source.txt"), "downloaded"));
  ASSERT_TRUE(Engine::WriteTextFile(At("empty.txt"), ""));
  Engine::ScriptState script;
  Engine::ScriptModule globals = script.Globals();
  BindEngineCore(globals);
  BindProfiles(globals);
  globals.Constant("folder", folder.Path().string());
  ASSERT_TRUE(script.RunText(R"(
    request = Engine.WebRequest.Get("file://" .. folder .. "/source.txt", 5)
    empty = Engine.WebRequest.Get("file://" .. folder .. "/empty.txt"))"));
  ASSERT_TRUE(RunUntil([&] { return bool(script.RunText("assert(request.isDone and empty.isDone)")); }));
  const Engine::Result<> ran = script.RunText(R"(
    assert(RuntimeAssetHelper.TryWriteWebRequestData(folder .. "/out/deep/copy.txt", request))
    assert(not RuntimeAssetHelper.TryWriteWebRequestData(folder .. "/none/copy.txt", empty), "no bytes")
    assert(not RuntimeAssetHelper.TryWriteWebRequestData(folder .. "/none/copy.txt", nil))
    assert(EditorResourceMgr.LoadObject("any", "thing.png", Engine.SceneObject) == nil))");
  ASSERT_TRUE(ran) << ran.Error();
  const Engine::Result<std::string> copied = Engine::ReadTextFile(At("out/deep/copy.txt"));
  ASSERT_TRUE(copied);
  EXPECT_EQ(*copied, "downloaded");
  EXPECT_FALSE(fs::exists(At("none")));
}

using EditorContent = ContentTest;

// The client has no editor behind it: a bundle that the content holds is still no asset of the editor's, so that a
// script takes the client's own way to it. Making folders is the client's own business, not the scripts'.
TEST_F(EditorContent, ScriptsFindNoAssetsOfTheEditorEvenForPackedBundles) {
  Boot({{"content/uis/shop/box.prefab.json", R"({"components": {}})"}});
  ASSERT_TRUE(WebGLAssetBundleManifest::IsExists("uis/shop"));
  EXPECT_FALSE(EditorResourceMgr::IsExistsAsset("uis/shop", "box.prefab"));
  Engine::ScriptState script;
  Engine::ScriptModule globals = script.Globals();
  BindEngineCore(globals);
  BindProfiles(globals);
  const Engine::Result<> ran = script.RunText(R"(
    assert(EditorResourceMgr.IsExistsAsset("uis/shop", "box.prefab") == false)
    assert(RuntimeAssetHelper.DeleteDirectory and RuntimeAssetHelper.InsureDirectory == nil))");
  EXPECT_TRUE(ran) << ran.Error();
}

}  // namespace
}  // namespace Quorvel

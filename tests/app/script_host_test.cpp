/*
 * Boots the client on written scripts and packs and checks the border between its Lua state and
 * native code. Lua snippets carry their own asserts, so a false result of RunLua stands for a
 * failed check inside the script. Content, server answers and faults are set up before the Boot or
 * Start that is to meet them, and a second Boot in a test meets a changed configuration. Script
 * downloads are started by Download and awaited through a Lua global; background preloads are
 * awaited by the state of their step.
 */
#include "app/crash_reporter.h"
#include "app/script/lua_looper.h"
#include "app/wasm_split_window.h"
#include "foundation/log/login_log.h"
#include "foundation/packs/pack_file.h"
#include "loading/packs/lua_lzma_bundles.h"
#include "loading/packs/pack_index.h"
#include "loading/residency/bundle_cache.h"
#include "platform/io/files.h"
#include "platform/objects/loop/application.h"
#include "tests/app/client_fixture.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/content/simulated_host.h"
#include "tests/support/content/unchecked_file.h"

namespace Quorvel {
namespace {

using Fault = TestServer::Fault;
using enum PreLoadStepType;

// The helpers keep no state and ask for Root() afresh at each look, so they go on working after a
// restart or another Boot has put a new root in place.
class ScriptHostTest : public ClientTest {
 protected:
  /// Has the scripts call one of the root's two downloads, and gives its outcome.
  static bool Download(std::string_view method) {
    // The outcome is cleared first, or a second call would find the answer of the one before. It
    // is kept as a string because a failure, "false", is then still a true value in Lua that can
    // be waited for. The doubled braces come out of fmt as the empty table {}.
    EXPECT_TRUE(RunLua(fmt::format(R"(
      outcome, fractions = nil, {{}}
      GameRoot.Instance:{}(function(f) table.insert(fractions, f) end, function(ok) outcome = tostring(ok) end))",
                                   method)));
    EXPECT_TRUE(AwaitGlobal("outcome"));
    // The failed assert is what turns an unsuccessful download into false, so a caller can also
    // expect a failure.
    return RunLua("assert(outcome == 'true')");
  }

  static LoadState StateOf(PreLoadStepType step) { return Root().Loader().Preloads().GetState(step); }
  static bool AwaitStep(PreLoadStepType step) {
    return RunUntil([step] { return StateOf(step) == LoadState::LoadSucc; });
  }
};

TEST_F(ScriptHostTest, TheStateHasItsLibrariesAndGlobals) {
  Boot();
  // Small known answers show that each library is really bound: 6 is 110 and 3 is 011 in binary,
  // so band gives 010, which is 2; 65 packed as a little-endian 16-bit number is the byte "A" and
  // a zero byte. Unlike plain cjson, cjson.safe answers malformed text with nil instead of
  // raising. The callback type passes the given table as self, so calling it with 2 adds the base
  // 1 and gives 3.
  EXPECT_TRUE(RunLua(R"(
    assert(GAME_ASSETBUNDLE and GAME_ANDROID and bit.band(6, 3) == 2 and struct.pack("<h", 65) == "A\0")
    assert(require("cjson").decode("[7]")[1] == 7 and require("cjson.safe").decode("[") == nil)
    assert(require("mime.core").b64("a") == "YQ==")
    for _, name in ipairs({ "MeshRenderer", "Animation", "AnimationClip", "AnimationState" }) do
      assert(require("Engine." .. name) == Engine[name] and Engine[name], name)
    end
    assert(System.Func_int(function(self, n) return self.base + n end, { base = 1 })(2) == 3)
    local config = create_cfg_ud { __index = { hp = 3 } }
    assert(type(config) == "userdata" and config.hp == 3 and not pcall(create_cfg_ud, 1))
    assert(GameRoot.GetQueryContent():find("update_url") and GameRoot.GetQueryContent() == "")
    assert(GameRoot.Instance:GetPackageVersion() == 20260204 and not GameRoot.Instance:IsReleasableCfg(5))
    local object = ScriptCall.CreateRectTransformGo("before")
    ScriptCall.SetGoName(object, StringPool.LuaStringToId("after"))
    assert(object.name == "after"))"));
}

TEST_F(ScriptHostTest, ClassesAndCallbackTypesAnswerToBothTheirNames) {
  Boot();
  // The pattern splits each path at its last dot, so "Quorvel.WebGL.WebGLProfiles" becomes the
  // module "Quorvel.WebGL" and the name "WebGLProfiles". The rawget looks past any metatable of
  // _G: the global has to be really there and be the same value as the module's, not an equal
  // copy. For the delegate, self is {7}, so size(1) reads its first element.
  EXPECT_TRUE(RunLua(R"(
    assert(UINameTable and UINameTable == Velmora.UINameTable and BindPair and MinimapCamera and RenderTextures)
    assert(BaseNetClient and WebSocketNetClient and RSceneEngine and RSceneLoads and Quorvel.Singleton_MaterialMgr)
    assert(SRPEffect and SRPEffect == Quorvel.Modules.SRPEffect and SRPEffect.ResumeOptimizeInUI)
    assert(Quorvel.WebGL.RGUIListView.GetCellDelegate and Quorvel.WebGL.RGUIPageViewSimpleDelegate)
    assert(ListViewDelegate.CellViewDelegate and ListViewCell.RefreshCell and Velmora.Singleton_RuntimeGUIMgr.Instance)
    assert(Velmora.CircleImage and Velmora.ListView.GetCellSizeDelegate and Velmora.ToggleClickHandler.PointerEventDelegate)
    local size = Quorvel.WebGL.RGUIListViewSimpleDelegate.CellSizeDelegate(function(self, i) return self[i] end, {7})
    assert(size(1) == 7)
    for path in ([[Velmora.AccordionElement Velmora.EffectControl Velmora.UIGradient Velmora.AudioItem
        Velmora.AudioSourcePool Game.AttachSkin Game.AttachSkinObject Quorvel.WebGL.WebGLProfiles
        Quorvel.WebGL.RGUIGameObjecAttach Quorvel.WebGL.RGUIShadowProjector]]):gmatch("%S+") do
      local module, name = path:match("^(.+)%.(%w+)$")
      local inModule = assert(loadstring("return " .. module))()[name]
      assert(inModule and rawget(_G, name) == inModule, path)
    end
    assert(Quorvel.WebGL.RGUIClickManager.ClickGroundDelegate and ClickManager.ClickGroundDelegate))"));
}

TEST_F(ScriptHostTest, TheRootsFileMembersGoToTheDeviceAndItsFixedAnswersHold) {
  // Stands in for the page before the game boots, and records the calls that reach it.
  SimulatedHost page(SimulatedHost::Seam::Page);
  Boot();
  EXPECT_FALSE(Root().IsLua53());
  // The answer is true even for a script that was not written here, so it tells nothing about
  // whether a file exists.
  EXPECT_TRUE(GameRoot::IsLuaFileExist("lib/nowhere.lua"));

  ExpectLog("保存文件成功");
  GameRoot::SaveFile("notes/a.txt", "hello");
  EXPECT_EQ(ReadTextFile(game.Data() / "notes/a.txt").ValueOr(""), "hello");
  GameRoot::WriteTextInWxCache("b.txt", "world");
  const auto calls = page.CallsOf("WriteTextInWxCache");
  ASSERT_EQ(calls.size(), 1u);
  // Arguments count from 0, so this is the second one, the text.
  EXPECT_EQ(calls[0].args.at(1).AsString(), "world");
}

TEST_F(ScriptHostTest, NativeCodeListensToTheFrameEventsUntilTheLooperGoes) {
  Boot();
  ASSERT_TRUE(
      RunLua("beats, lates = 0, 0 function OnBeat() beats = beats + 1 end function OnLate() lates = lates + 1 end"));
  ScriptState& state = *Root().LuaState();
  LuaLooper& looper = *Root().GetObject().GetComponent<LuaLooper>();
  looper.UpdateEvent.Add(state.GetFunction("OnBeat"));
  looper.LateUpdateEvent.Add(state.GetFunction("OnLate"));
  RunFrames(2);
  // Remove gets the function fetched anew, not the object that Add was given, so a listener is
  // matched by the Lua function itself. Two frames with both listeners and one with only OnLate
  // give 2 beats and 3 lates.
  looper.UpdateEvent.Remove(state.GetFunction("OnBeat"));
  RunFrames(1);
  EXPECT_TRUE(RunLua("assert(beats == 2 and lates == 3, beats .. ' ' .. lates)"));

  // A listener added through the looper sits in the Lua-side event and must go with the looper.
  // Firing LateUpdateBeat by hand would otherwise raise lates to 4.
  DestroyImmediate(&looper);
  EXPECT_TRUE(
      RunLua("LateUpdateBeat() assert(lates == 3 and LateUpdateBeat:Count() == 0, 'taken back with the looper')"));
}

TEST(WasmSplitWindow, CountsEachFetchedPieceOnceWhileCollecting) {
  WebGLWasmSplitWindow window;
  EXPECT_EQ(window.applyWasmCodeCountInFrame, 10);
  EXPECT_EQ(window.symbolState, WebGLWasmSplitWindow::SymbolState::None);
  // Neither of the first two fetches finds the window collecting: one comes before the split is
  // opened, the other before the state is set. Of the three that follow, the second "1" is a
  // repeat, which leaves 2 new pieces.
  window.OnFetchJs("1");
  window.isOpenWasmSplit = true;
  window.OnFetchJs("1");
  window.state = WebGLWasmSplitWindow::State::Collecting;
  for (const char* index : {"1", "2", "1"}) window.OnFetchJs(index);
  EXPECT_EQ(window.newCount, 2);
}

TEST_F(ScriptHostTest, TheRootsSamplerReportsTheFrameRateEachPeriod) {
  Boot();
  ASSERT_TRUE(RunLua(R"(
    local sampler = GameRoot.Instance:GetFPSSampler()
    assert(sampler == GameRoot.Instance:GetFPSSampler() and sampler.SamplePeriod == 60)
    sampler.SamplePeriod, sampler.ThresholdDeltaTime, rates = 1, 0.25, {}
    sampler.FPSEvent:AddListener(function(rate) table.insert(rates, rate) end))"));
  // Each 0.3 s frame counts as the threshold of 0.25 s, so 240 of them fill the 60 s period the
  // sampler began with: 240 / 60 = 4. The new period of 1 s holds after that, and 8 frames of
  // 0.125 s fill it once, giving 8. Both lengths are exact in binary, so the sums meet the period
  // without rounding.
  RunFrames(240, 0.3f);
  RunFrames(8, 0.125f);
  EXPECT_TRUE(RunLua("assert(table.concat(rates, ' ') == '4 8', table.concat(rates, ' '))"));
}

TEST_F(ScriptHostTest, LogFunctionsSpellOutTheirArguments) {
  Boot();
  ASSERT_TRUE(RunLua(R"(
    print_log("a", 1, true, nil)
    c_print({ 10, 20 }, { [{ k = 1 }] = false })
    local cycle = {}
    cycle.me = cycle
    print_warning(cycle, print_log)
    for _ = 1, 5 do print_error("again") end)"));
  EXPECT_EQ(CountLog("a    1    true    nil"), 1);
  // List elements are written with their index as key, and a table used as a key is spelled out
  // just like a value.
  EXPECT_EQ(CountLog("{1 = 10, 2 = 20}    {{k = 1} = false}"), 1);
  // A table that holds itself would never end, so the fifth level is written as {...}.
  ExpectLog("{me = {me = {me = {me = {...}}}}}    function:0x");
  ExpectLog("again");
  // Five equal errors leave three lines, as script errors are limited by their repeats.
  EXPECT_EQ(CountLog("again"), 3);
}

TEST_F(ScriptHostTest, EntryFunctionsAreCalledOnlyWhileTheScriptsRun) {
  // note writes the function's name followed by its first argument, if that is neither nil nor
  // false. GameFocus(true) is thus recorded as "focustrue", while a focus lost would show as plain
  // "focus".
  game.Write("scripts/login/startup.lua", R"(
    calls = ""
    local function note(what) return function(...) calls = calls .. what .. tostring((...) or "") .. " " end end
    GameUpdate, GameFocus, GameStop, ExecuteGm = note "update", note "focus", note "stop", note "gm:"
    UpdateBeat:Add(function() note "beat"() end)
    LateUpdateBeat:Add(function() note "late"() end)
    function GetLuaMemoryInfo() return 1, 2 end)");
  // Start is used instead of Boot so that the focus changes and the memory query come while the
  // scripts are not yet running. The focus change must then not be handed over later, and the
  // memory query answers with zeros.
  Start();
  Application::SetFocused(false);
  EXPECT_EQ(Root().GetLuaMemoryInfo(), std::tuple(0.f, 0.f));
  ASSERT_EQ(AwaitLoad(), "started");

  ASSERT_TRUE(RunLua("assert(not calls:find('focus')) calls = ''"));
  RunFrames();
  Application::SetFocused(true);
  Application::SetPaused(true);
  Root().ExecuteGm("x");
  // Gives the order within a frame: the listeners of UpdateBeat, then GameUpdate, then those of
  // LateUpdateBeat. The pause adds no entry to the record.
  EXPECT_TRUE(RunLua("assert(calls == 'beat update late focustrue gm:x ', calls)"));
  EXPECT_EQ(Root().GetLuaMemoryInfo(), std::tuple(1.f, 2.f));
  EXPECT_EQ(Root().GetDebugTrackback(), "");
}

TEST_F(ScriptHostTest, AFailingUpdateFunctionCostsNeitherBeatsNorTheFrame) {
  game.Write("scripts/login/startup.lua", R"(
    beats = 0
    UpdateBeat:Add(function() beats = beats + 1 end)
    function GameUpdate() error("every frame") end)");
  Boot();
  ExpectLog("every frame");
  // The download has to complete although GameUpdate raises an error in each frame, so the error
  // must not cut off the frame's loading work.
  EXPECT_TRUE(Download("DownloadLuaBundles"));
  ASSERT_TRUE(RunLua("beats = 0"));
  RunFrames(5);
  EXPECT_TRUE(RunLua("assert(beats == 5)"));
}

// As the debugging page says: an error of the update function is logged within the limits for script errors, while
// one in a listener of a frame event ends that frame's step and is logged each time.
TEST_F(ScriptHostTest, ScriptErrorsOfEveryFrameAreLoggedAsOftenAsThePageSays) {
  // beatFails is nil at first, so the listener does nothing until the test sets it halfway
  // through.
  game.Write("scripts/login/startup.lua", R"(
    UpdateBeat:Add(function() if beatFails then error("the beat fails") end end)
    function GameUpdate() error("the update fails") end)");
  Boot();
  ExpectLog("the update fails");
  ExpectLog("the beat fails");
  EXPECT_TRUE(Download("DownloadLuaBundles"));
  // The frames run by Boot and Download count as well; 40 more carry the repeats past the 32nd
  // however few those were.
  RunFrames(40);
  EXPECT_EQ(CountLog("the update fails"), 4) << "three times, then at the 32nd";
  ASSERT_TRUE(RunLua("beatFails = true"));
  RunFrames(40);
  EXPECT_EQ(CountLog("the beat fails"), 40);
  // The listener raises before GameUpdate has its turn, so these 40 frames never reach the update
  // function and its count stands still.
  EXPECT_EQ(CountLog("the update fails"), 4) << "the frames' steps ended before it";
}

// The binding layer's own lines take the scripts' road: an error inside a coroutine is counted as "print_error" is.
TEST_F(ScriptHostTest, ACoroutinesErrorIsLoggedWithinTheLimitsForScriptErrors) {
  Boot();
  ExpectLog("the routine fails");
  // Level 0 keeps the script's name and line out of the message, so the logged text is just what
  // was raised.
  ASSERT_TRUE(RunLua("for _ = 1, 5 do coroutine.start(function() error('the routine fails', 0) end) end"));
  EXPECT_EQ(CountLog("the routine fails"), 3);
}

TEST_F(ScriptHostTest, EachPackServesAScriptOnceInTheirOrder) {
  game.Write("scripts/login/twice.lua", "return 'login'");
  game.Write("scripts/login/unused.lua", "");
  const PackEntry namesake[] = {{"twice", AsBytes("return 'game'")}};  // The packer would refuse it.
  server.Answer("lua_game_", std::string(AsText(WritePack(WritePackIndex(namesake, NameLength::Int32)))));
  game.Write("scripts/misc/game_strpool.lua", "order = 'pool'");
  game.Write("scripts/gamecfg/items.lua", "order = order .. ' items'");
  // The name holds a quote and brackets that would end a string literal if it were pasted into Lua
  // source. The script has to run under this name, and hacked has to stay nil.
  game.Write("scripts/gamecfg/x\") hacked = (\"y.lua", "order = order .. ' quoted'");
  game.Pack();
  MakeUnchecked(game.Cdn(), "lzmas/lua_game_brotli");
  Boot();
  ASSERT_TRUE(Download("DownloadLuaBundles"));
  ASSERT_TRUE(Download("DownloadGameLuaBundles"));

  // Download empties fractions at each call, so all six values belong to DownloadGameLuaBundles:
  // one pass from 0.5 to 1 for fetching and another for unpacking. Prefix, ending and letter case
  // are dropped, so "lib/Twice.lua" and "twice" are one script: the login pack gives its copy
  // first, the game pack the next, and the third request finds nothing. The string pool runs
  // before the configs because they may build on it, as order shows.
  EXPECT_TRUE(RunLua(R"(
    assert(table.concat(fractions, " ") == "0.5 0.75 1 0.5 0.75 1", "fetched, then unpacked")
    assert(order == "pool items quoted" and hacked == nil, order)
    assert(dofile("lib/Twice.lua") == "login" and dofile("twice") == "game" and not pcall(dofile, "twice"))
    GameRoot.OnEnterGameScene()
    assert(not pcall(require, "unused") and not pcall(require, "lib/")))"));
  ExpectLog("不存在luaAbItem twice , lua/t, twice");
  ExpectLog("不存在luaAbItem unused , lzmas/lua_login_brotli, unused");  // the login bundle is gone
  ExpectLog("不存在luaAbItem lib/");
}

// The check that the login's pack has gone waits while scripts are not read from packs, and is made once they are.
TEST_F(ScriptHostTest, TheLoginPackCheckWaitsWhileScriptsAreNotReadFromPacks) {
  Boot();
  ASSERT_TRUE(RunLua("GameRoot.OnEnterGameScene()"));
  SystemInfos::SetIsAssetBundle(false);
  RunFrames(2, 20);
  const PackEntry entries[] = {{"again", AsBytes("return 1")}};
  // Entering the scene has let the login pack go, so one is put back by hand; without it the check
  // would have nothing to report and the zero below would prove nothing.
  Root().LuaLoader().TryAddLuaBundle(
      ScriptPackNames::loginLuaLzmaName,
      WebGLLuaLzmaBundles::ReadLzma(
          ScriptPackNames::loginLuaLzmaName, "x",
          WebGLSharedBuffers::Wrap(WritePack(WritePackIndex(entries, NameLength::Int32)), "login"), "", false, false));
  RunFrames();
  EXPECT_EQ(CountLog("优化失效"), 0);

  SystemInfos::SetIsAssetBundle(true);
  ExpectLog("优化失效, 没有释放掉loginLuaAb");
  RunFrames(3);
  // Three frames with the pack still there leave one line, so the check is made once and not in
  // each frame.
  EXPECT_EQ(CountLog("优化失效"), 1);
}

TEST_F(ScriptHostTest, PrecompiledScriptsRunOnlyIfTheBuildAllowsThem) {
  {
    // string.dump gives the function as bytecode, not text. This state serves only to make that
    // file and is gone before the game boots.
    ScriptState compiler;
    ASSERT_TRUE(compiler.RunText("function compile() return string.dump(function() return 7 end) end"));
    game.Write("scripts/login/compiled.lua", compiler.GetFunction("compile").Call<std::string>());
  }
  Boot();
  EXPECT_TRUE(RunLua("assert(not pcall(require, 'compiled'))"));
  ExpectLog("it is precompiled");

  game.Configure(R"({"allowPrecompiledScripts": true})");
  // The same file is required again; only the setting differs, and it takes a new start to be
  // seen.
  Boot();
  EXPECT_TRUE(RunLua("assert(require 'compiled' == 7)"));
}

TEST_F(ScriptHostTest, AScriptPackThatFailedIsFetchedAgainWhenAskedFor) {
  AllowLog("下载异常");
  ExpectLog("the pack cannot be decompressed");
  ExpectLog("TryUpdateLoadLuaLzmaBundle Fail lzmas/lua_game_brotli");
  server.Fail("lua_xinshou", Fault::NotFound, 8);
  game.Write("scripts/game/long.lua", "return 'enough for the garbled half to spare the header'");
  // Only the first answer is garbled, so the first call fails on a pack that did arrive and the
  // second call has to fetch it again. That makes the two requests counted at the end, while the
  // misc pack, which came intact, is asked for once.
  server.Fail("lua_game_", Fault::Altered, 1);
  game.Pack();
  MakeUnchecked(game.Cdn(), "lzmas/lua_game_brotli");
  Boot();
  ASSERT_TRUE(AwaitStep(XinshouLuaLzma));
  ExpectLog("TryUpdateLoadLuaLzmaBundle Fail lzmas/lua_xinshou_brotli");
  EXPECT_TRUE(Download("DownloadLuaBundles"));

  EXPECT_FALSE(Download("DownloadGameLuaBundles")) << "it arrived, but cannot be read";
  EXPECT_TRUE(Download("DownloadGameLuaBundles"));
  EXPECT_EQ(server.RequestCount("lua_game_"), 2);
  EXPECT_EQ(server.RequestCount("lua_misc"), 1);
}

TEST_F(ScriptHostTest, BackgroundStepsAndAWaitingScriptNeverLoseEachOthersCompletion) {
  AllowLog("ClearLoadBuffer");
  Boot();
  ASSERT_TRUE(AwaitStep(XinshouLuaLzma));
  RunFrames(5);
  Root().PreDownloadGameLuaBundles();
  Root().Loader().ScriptPacks().LoadLuaLzmaBundles(
      {}, [](bool) { Root().LuaState()->Globals().Constant("told", true); }, false);
  // Giving the steps their turn by hand, before a frame has passed, lets the background step meet
  // the load that was just asked for. It has to wait its turn in WaitLoad, and afterwards both the
  // callback and the step must still see their completion.
  Root().Loader().Preloads().Update();
  EXPECT_EQ(StateOf(GameLuaLzma), LoadState::WaitLoad);
  EXPECT_TRUE(AwaitGlobal("told"));
  EXPECT_TRUE(AwaitStep(GameLuaLzma));

  // The other way round: the scripts ask while the background step is at work.
  Start();
  ASSERT_TRUE(RunUntil([] { return StateOf(XinshouLuaLzma) == LoadState::Loading; }));
  EXPECT_TRUE(Download("DownloadGameLuaBundles"));
  Root().PreDownloadGameScene(1, "");
  EXPECT_TRUE(AwaitStep(StealXinshou));
}

TEST_F(ScriptHostTest, PreloadStepsFetchThePacksThatSuitTheRolesLevel) {
  game.Write("content/base/a.txt", "a");
  game.Write("content/newbie/b.txt", "b");
  game.Write("packs.json", R"({"game_baseres": ["base"], "game_baseres_xinshou": ["newbie"]})");
  ExpectLog("资源不在manifest中 uis/icons/aliasatlas/mainui_atlas");  // This game has none, which holds nothing up.
  for (const int level : {3, 4}) {
    // Each round boots a new Lua state, so calls starts at nil again; the "at once" left by level
    // 3 would otherwise break the addition at level 4.
    Boot();
    ASSERT_TRUE(RunLua(fmt::format(R"(
      WebGLGameEngineEvent.OnRoleInfoAck({})
      GameRoot.Instance:RegisterGameBaseLzmaLoadSuccCallback(function() calls = (calls or 0) + 1 end)
      GameRoot.Instance:PreDownloadLuaBundles())",
                                   level)));
    ASSERT_TRUE(AwaitGlobal("calls"));
    EXPECT_TRUE(WebGLBundleCache::IsExistsBundle("base"));
    // The pack for new players is fetched at level 3 but no longer at level 4, while the base pack
    // comes at both.
    EXPECT_EQ(WebGLBundleCache::IsExistsBundle("newbie"), level == 3);

    Root().PreDownloadGameScene(103, "");
    ASSERT_TRUE(AwaitStep(StealXinshou));
    EXPECT_TRUE(RunLua(R"(
      assert(calls == 1)
      GameRoot.Instance:RegisterGameBaseLzmaLoadSuccCallback(function() calls = "at once" end)
      assert(calls == "at once"))"));
  }
}

TEST_F(ScriptHostTest, AFullScreenViewRepeatsTheLoadingBlockAsOftenAsTheScriptsSay) {
  // Static, so that the lambda below can count without a capture.
  static int passes;
  Boot();
  // The entity data loader's turn comes at every priority where it has work, in every pass.
  const auto previous = std::exchange(WebGLLoadUtility::updateEntityDownloads,
                                      [](LoadPriority priority) { passes += priority == LoadPriority::Normal; });
  const auto previousWait = std::exchange(WebGLLoadUtility::entityDownloadsWait, [] { return true; });
  const struct {
    bool isFullScreen;
    int setting;
    int rounds;
  } cases[] = {{false, 3, 1}, {true, 3, 3}, {true, 0, 0}, {true, -1, 0}, {true, 2, 2}};
  // Outside a full-screen view the setting is ignored, so 3 still gives one pass. Inside, it is
  // the number of passes, with 0 and -1 both giving none; the closing 2 shows that loading resumes
  // after it was stopped.
  for (const auto& [isFullScreen, setting, rounds] : cases) {
    ASSERT_TRUE(
        RunLua(fmt::format("WebGLGameEngineEvent.SetIsInFullScreenView({}) "
                           "ScriptCall.SetLoadUpdateLoopInHighPriority({})",
                           isFullScreen, setting)));
    passes = 0;
    RunFrames();
    EXPECT_EQ(passes, rounds) << isFullScreen << " " << setting;
  }
  // The hooks are static and outlive the test, so the former ones are put back.
  WebGLLoadUtility::updateEntityDownloads = previous;
  WebGLLoadUtility::entityDownloadsWait = previousWait;
}

TEST_F(ScriptHostTest, TheScriptsGameEventsReachTheServices) {
  Boot();
  WebGLLoginLog::Open();
  // An unknown step leaves loginStepAction at the last known one. Once LoginStep_EnterGameScene
  // has come, LogStep writes nothing more, so the log still ends with the line from during the
  // login.
  EXPECT_TRUE(RunLua(R"(
    local Event = WebGLGameEngineEvent
    Event.OnExcute("LoginStep_StartGame")
    Event.OnExcute("no such step")
    assert(Event.loginStepAction == Event.LoginStepAction.LoginStep_StartGame)
    Event.OnReqRoleLogin(1, 2, 0)
    Event.OnRoleLevelUp(2)
    assert(Event.roleLevel == 2 and Event.roleProf == 2 and Event.roleSex == 0)
    Event.LogStep("during the login")
    Event.OnExcute("LoginStep_EnterGameScene")
    Event.LogStep("too late"))"));
  EXPECT_THAT(WebGLLoginLog::GetLogContent(WebGLLoginLog::AllLogs()),
              testing::EndsWith("[LuaLogStep] during the login\n"));
  WebGLLoginLog::OnGameStop();
}

TEST(CrashReporterDeathTest, NamesTheBuildAndThePlayer) {
  const auto crash = [] {
    CrashReporter::Start("123", "dev", "1.0");
    CrashReporter::SetUserId("ann");
    CrashReporter::SetSceneId(103);
    std::abort();
  };
  // The crash happens in a child process, so neither the abort nor the reporter's state touches
  // the other tests; the pattern is matched against what the child wrote to stderr.
  EXPECT_EXIT(crash(), testing::KilledBySignal(SIGABRT), "app=123 channel=dev version=1.0 user=ann scene=103");
}

TEST_F(ScriptHostTest, AnUploadAlwaysCallsBack) {
  // Being optional, it tells a callback that has not come from one that reported failure: an empty
  // value equals neither true nor false.
  std::optional<bool> outcome;
  const auto upload = [&] {
    outcome.reset();
    Root().UploadFile("a.txt", "content", "application/txt", [&](bool ok, const std::string&) { outcome = ok; });
    EXPECT_TRUE(RunUntil([&] { return outcome.has_value(); }));
    return outcome;
  };
  Boot();
  EXPECT_EQ(upload(), false);
  ExpectLog("没有指点上报地址, a.txt");

  server.Answer("/upload", "ok");
  game.Configure(fmt::format(R"({{"reportUrl": "{}", "gameId": "g1"}})", server.Url("/upload")));
  Boot();
  EXPECT_EQ(upload(), true);
  EXPECT_EQ(server.Requests("/upload").at(0).query, "game_id=g1");
  EXPECT_THAT(server.Requests("/upload").at(0).body, testing::HasSubstr("filename=\"a.txt\""));
}

TEST_F(ScriptHostTest, ARestartMayComeFromInsideAnyScript) {
  // The mark is set before Restart, because the next root runs the same script and would otherwise
  // restart without end. This relies on the cached data outliving the root.
  const char* restart =
      "if not UtilEngine.GetCacheData('done') then "
      "UtilEngine.CacheData('done', true) GameRoot.Instance:Restart() end";
  const std::pair<std::string, std::string> places[] = {
      {"scripts/gamecfg/a.lua", restart},
      {"scripts/misc/game_strpool.lua", restart},
      {"scripts/login/startup.lua", fmt::format("{}\n{}", restart, "function GameUpdate() end")},
  };
  game.Write("scripts/gamecfg/b.lua", "");
  for (const auto& [path, script] : places) {
    SCOPED_TRACE(path);
    game.Write(path, script);
    Start();
    const Ref<GameRoot> first = &Root();
    bool hasAsked = false;
    ASSERT_TRUE(RunUntil([&] {
      // The loop looks many times, but the downloads are asked for once, when the first root's
      // state is open. The restart comes before that root's game scripts are finished, so their
      // callback must never be called.
      if (first && first->IsLuaStateOpening() && !std::exchange(hasAsked, true)) {
        first->DownloadLuaBundles({}, [&](bool) { first->DownloadGameLuaBundles({}, [](bool) { ADD_FAILURE(); }); });
      }
      return !first && GameRoot::Instance() && Root().IsLuaStateOpening();
    }));
    // Without this the next place would find the mark and not restart; emptying the file then
    // leaves the next place as the only one that asks.
    EXPECT_TRUE(RunLua("UtilEngine.DelCacheData('done')"));
    game.Write(path, "");
  }
}

TEST_F(ScriptHostTest, AnIdleFrameAllocatesNothingAndRestartsLeaveNothingBehind) {
  const auto settle = [] {
    EXPECT_TRUE(RunUntil([] { return GameRoot::Instance() && Root().IsLuaStateOpening(); }));
    EXPECT_TRUE(AwaitStep(XinshouLuaLzma));
    RunFrames(10);
    return ObjectTable::Count();
  };
  server.Fail("/report", Fault::Stall);  // Or a report might end among the frames that are counted.
  Start();
  // Counted after the same settling each time, so a single object left behind by a restart would
  // show as a difference.
  const size_t objects = settle();
  for (int restarts = 0; restarts < 3; ++restarts) {
    Root().Restart();
    EXPECT_EQ(settle(), objects);
  }
  // Counting starts only after the restarts have settled, so what start-up allocates is left out.
  const AllocationCounter allocations;
  RunFrames(100);
  EXPECT_EQ(allocations.Count(), 0);
}

}  // namespace
}  // namespace Quorvel

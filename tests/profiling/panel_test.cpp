#include "foundation/time/srp_time.h"
#include "platform/gui/gui_recorder.h"
#include "platform/objects/loop/player_loop.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "platform/script/script_state.h"
#include "profiling/profile_window.h"
#include "profiling/profiles.h"
#include "profiling/profiles/frame/cpu_profile.h"
#include "profiling/profiling_state.h"
#include "tests/profiling/report_host.h"
#include "tests/support/engine_test.h"
#include "tests/support/replay.h"
#include "widgets/controls/button.h"
#include "widgets/controls/toggle.h"
#include "widgets/graphics/text.h"

namespace Quorvel {
namespace {

using namespace Engine;

/// The prepared panel, with the children that the panel looks for by name.
class PanelFixture : public EngineTest {
 protected:
  static SceneObject& Add(std::string_view name, SceneObject* parent) {
    SceneObject& object = *New<SceneObject>(name, RectTransform::kType);
    if (parent) object.GetTransform().SetParent(&parent->GetTransform());
    return object;
  }
  static SceneObject& AddButton(std::string_view name, SceneObject& parent) {
    SceneObject& button = Add(name, &parent);
    button.AddComponent<Button>();
    Add("Label", &button).AddComponent<Text>();
    return button;
  }

  PanelFixture() {
    SceneObject& root = Add("ProfileView", nullptr);
    Add("Toggle", &root).AddComponent<Toggle>();
    SceneObject& background = Add("BackGround", &root);
    Add("ConsoleTxt", &background).AddComponent<Text>();
    SceneObject& panel = Add("Panel", &background);
    AddButton("CommonBtn1", panel);
    AddButton("CommonBtn2", panel);
    generate = AddButton("GenerateReportsBtn", panel).GetComponent<Button>();
    root.SetActive(false);
    window.Initialize(&root);
    background_ = &background;
  }
  ~PanelFixture() override { ProfilingState::Current().Reset(); }

  std::string Label(std::string_view entry) {
    const ProfileWindow::ProfileItem* item = window.Find(entry);
    return item && item->text ? item->text->GetText() : "(none)";
  }
  void Click(std::string_view entry) { window.Find(entry)->button->Press(); }

  ReportHost host;
  ProfileWindow window;
  Ref<Button> generate;
  Ref<SceneObject> background_;
};

TEST_F(PanelFixture, OpensFoldedWithAnEntryForEachProfileAndStartsThoseThatCollectFromTheStart) {
  window.Open();
  EXPECT_TRUE(WebGLProfiles::IsOpenProfile());
  EXPECT_FALSE(background_->ActiveSelf()) << "folded";
  std::vector<std::string> names;
  for (const auto& item : window.Items()) {
    names.push_back(item.name);
    EXPECT_EQ(item.button->GetObject().GetTransform().SiblingIndex(), item.sibingIndex);
  }
  EXPECT_THAT(names,
              testing::ElementsAre("ErrorLog", "LuaProfile", "FpsProfile", "CpuProfile", "GLRenderInfo", "MemProfile",
                                   "Download", "Load", "AssetBundle", "Asset", "SceneObject", "Login", "Power",
                                   "ParticleSystem", "Skin", "Effect", "Scene", "UI", "FrameDebug", "Verify", "Socket"))
      << "in table order";
  EXPECT_EQ(Label("CpuProfile"), "开始CpuProfile");
  EXPECT_EQ(Label("FrameDebug"), "开始FrameDebug");

  window.StartGame(nullptr);
  EXPECT_EQ(Label("FpsProfile"), "结束FpsProfile");
  EXPECT_EQ(Label("CpuProfile"), "开始CpuProfile") << "started only on demand";
  EXPECT_EQ(Label("FrameDebug"), "开始FrameDebug");
  EXPECT_EQ(Label("LuaProfile"), "打开LuaProfile") << "started, and its view closed again at once";
  EXPECT_EQ(Label("Power"), "打开Power");
  EXPECT_EQ(Label("Verify"), "打开Verify");
  window.SetUnfolded(true);
  EXPECT_TRUE(background_->ActiveSelf());
}

TEST_F(PanelFixture, ShowsAFailedUploadAndCollectsAgainOnTheNextClick) {
  window.Open();
  window.SetUnfolded(true);
  host.succeed = false;
  Click("CpuProfile");
  EXPECT_EQ(Label("CpuProfile"), "结束CpuProfile");
  Click("CpuProfile");
  EXPECT_EQ(Label("CpuProfile"), "上传中");
  EXPECT_EQ(window.ConsoleLine(), "正在上传，请稍候...");
  Click("CpuProfile");  // while it uploads: nothing
  EXPECT_EQ(window.Find("CpuProfile")->state, ProfileWindow::ProfileState::Uploading);

  window.Update();  // writes the trace, which is empty, and uploads it
  EXPECT_EQ(window.ConsoleLine(), "CpuProfile上传失败，原因：refused");
  EXPECT_EQ(Label("CpuProfile"), "开始CpuProfile");
  Click("CpuProfile");
  EXPECT_EQ(window.Find("CpuProfile")->state, ProfileWindow::ProfileState::Collect);

  host.succeed = true;
  Click("FpsProfile");
  Click("FpsProfile");
  EXPECT_EQ(window.ConsoleLine(), "FpsProfile上传成功");
}

TEST_F(PanelFixture, FrameDebugSaysAtOnceWhereTheHostCannotCapture) {
  window.Open();
  window.SetUnfolded(true);
  Click("FrameDebug");
  EXPECT_EQ(Label("FrameDebug"), "结束FrameDebug");
  Click("FrameDebug");
  EXPECT_EQ(window.ConsoleLine(), "FrameDebug上传失败，原因：当前平台无法捕获帧");
  EXPECT_EQ(Label("FrameDebug"), "开始FrameDebug") << "not left uploading";
  Click("FrameDebug");
  EXPECT_EQ(window.Find("FrameDebug")->state, ProfileWindow::ProfileState::Collect);
}

// Without a page nothing counts the graphics calls: the render statistics upload their header lines only.
TEST_F(PanelFixture, WithoutAPageTheRenderStatisticsHaveNoRows) {
  window.Open();
  window.SetUnfolded(true);
  Click("GLRenderInfo");
  for (int frame = 0; frame < 5; ++frame) {
    Engine::Time::AdvanceClock(0.5);
    SRPTime::Update();
    window.Update();
  }
  Click("GLRenderInfo");
  window.Update();
  const ReportHost::Upload* graph = host.Find("dev_glrenderinfo_graph.csv");
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->content, "glBufferDataSize(m),glBufferSubDataSize(m),dc,triangle(k),Event\n");
}

// Only its toggle unfolds the panel: no key opens it, nor a developer's window, which the client does not have.
TEST_F(PanelFixture, NoKeyUnfoldsThePanelOrOpensACommandWindow) {
  GuiRecorder gui;
  window.Open();
  PlayerLoop::On(Phase::PreUpdate).Add([this] { window.Update(); }, this);
  Replay("0 keydown F11\n1 keyup F11\n2 keydown F9\n3 keyup F9");
  PlayerLoop::On(Phase::PreUpdate).RemoveOwner(this);
  EXPECT_FALSE(background_->ActiveSelf()) << "the keys reached the panel";
  gui.Pass();
  EXPECT_THAT(gui.Rows(), testing::IsEmpty());
}

TEST_F(PanelFixture, GeneratesTheSummaryFromItsButton) {
  window.Open();
  window.SetUnfolded(true);
  generate->Press();
  window.Update();  // the memory graph takes a frame
  ASSERT_NE(host.Find("dev_reports.txt"), nullptr);
  EXPECT_EQ(window.ConsoleLine(), "分析完成");
}

TEST_F(PanelFixture, CallsIntoTheScriptsOnlyWhereTheyHaveTheFunction) {
  ScriptState scripts;
  ASSERT_TRUE(
      scripts.RunText("started = -1 function StopLuaProfile() return 'stopped' end "
                      "function StartLuaProfile(kind) started = kind end function Started() return started end"));
  window.Open();
  window.StartGame([&scripts] { return &scripts; });
  const LuaProfileActions& lua = window.LuaActions();
  lua.start(0);
  EXPECT_EQ(scripts.GetFunction("Started").Call<int>(), 0);
  EXPECT_EQ(lua.stop(), "stopped");
  EXPECT_EQ(lua.getInfo(), "") << "missing";
  EXPECT_FALSE(lua.checkIsNeedComplete()) << "missing";

  window.StartGame([] { return static_cast<ScriptState*>(nullptr); });  // the scripts failed to start
  EXPECT_EQ(window.LuaActions().stop(), "");
}

TEST(ProfileWindowWithoutPanel, LeavesTheHubClosed) {
  ProfileWindow window;
  window.Initialize(nullptr);
  window.Open();
  window.StartGame(nullptr);
  window.Update();
  EXPECT_FALSE(WebGLProfiles::IsOpenProfile());
}

}  // namespace
}  // namespace Quorvel

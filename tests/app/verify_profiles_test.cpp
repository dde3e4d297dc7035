// The checkers of downloaded content, over real bundles from the development server.

#include "profiling/profiles/tools/verify_profiles.h"

#include <set>

#include "foundation/text/text_edit.h"
#include "foundation/time/srp_time.h"
#include "platform/io/files.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "profiling/profiles.h"
#include "profiling/profiles/game/error_log_profile.h"
#include "render/modules/srp_effect.h"
#include "tests/app/client_fixture.h"
#include "tests/end_to_end/sample_game.h"
#include "widgets/controls/button.h"
#include "widgets/graphics/text.h"

namespace Quorvel {
namespace {

using testing::ElementsAre;

// The mask decides the layer that a clone is put under: the run below expects Spark, with 1, under
// EffectLayer and Badge, with 3, under UILayer. Change a mask and that expectation changes with
// it.
constexpr std::string_view kEffect = R"({"name": "Spark", "components": {"SRPEffect": {"assetMask": 1}}})";
constexpr std::string_view kUIEffect = R"({"name": "Badge", "components": {"SRPEffect": {"assetMask": 3}}})";
constexpr std::string_view kFigure = R"({"name": "Figure"})";
// The ActorRender component sets this template apart from the bare Figure. Its clone is expected
// under SceneObjLayer, at the position of the scene's focus.
constexpr std::string_view kActor = R"({"name": "Actor", "components": {"ActorRender": {}}})";
// A map scene that the checker goes through holds both "Main/Models" and an optimiser on Main. The
// driver position is where the focus is expected once the scene is loaded, so it differs from the
// places that the scene test gives the focus itself.
constexpr std::string_view kMap = R"({"objects": [{"name": "Main",
  "components": {"SceneOptimize": {"sceneDriverPos": [5, 0, 6]}}, "children": [{"name": "Models"}]}]})";

/// The panel's part that the view is handed: a button template, the console line and the entry, under the root,
/// which outlives the scenes that the checker loads.
void GiveView(WebGLVerifyProfiles& verify) {
  // The layer is looked up by path, so the game must have booted first; Open and the sample test
  // both call this after Boot.
  Engine::Transform* layer = &Engine::SceneObject::Find("GameRoot/UILayer")->GetTransform();
  auto& panel = *Engine::New<Engine::SceneObject>("Panel");
  panel.GetTransform().SetParent(layer);
  auto& button = *Engine::New<Engine::SceneObject>("CommonBtn2");
  button.GetTransform().SetParent(&panel.GetTransform());
  button.AddComponent<Engine::Button>();
  button.AddComponent<Engine::Text>();
  auto& entry = *Engine::New<Engine::SceneObject>("Verify");
  entry.GetTransform().SetParent(&panel.GetTransform());
  auto& console = *Engine::New<Engine::SceneObject>("ConsoleTxt");
  console.GetTransform().SetParent(layer);
  console.AddComponent<Engine::Text>();
  // The three objects go in by position: template, console, entry. The tests then read the console
  // and the button labels back through View().
  verify.SetView(&button, &console, &entry);
}

class VerifyProfiles : public ClientTest {
 protected:
  // Settings, script and content are all written here, before Open boots the game. The manifest
  // checks and the counts below depend on this list, so a bundle added here may change 5 templates
  // or 3 scenes.
  VerifyProfiles() {
    // Doubled braces are fmt's escape for a literal brace, so the result is one JSON object with
    // the server's report address filled in.
    game.Configure(fmt::format(R"({{"isUseRGUI": false, "reportUrl": "{}"}})", server.ReportUrl()));
    // The script yields each frame and does nothing else, which leaves the frames to the checker.
    game.SetScript("while true do Test.WaitFrames() end");
    game.Write("content/actors/role/10001_prefab/figure.prefab.json", kFigure);
    game.Write("content/actors/role/10002_prefab/actor.prefab.json", kActor);
    // A near miss: it lies under actors/role like the two before it, but its folder does not end
    // in "_prefab", so it must not be taken as a template.
    game.Write("content/actors/role/x_model/figure.prefab.json", kFigure);
    game.Write("content/effects2/spark_prefab/spark.prefab.json", kEffect);
    game.Write("content/effects2/badge_prefab/badge.prefab.json", kUIEffect);
    game.Write("content/effects2/bloom_prefab/bloom.asset.json", R"({"Bloom": {"intensity": {"value": 1.2}}})");
    // This one does end in "_prefab" but lies outside the actor and effect folders, so it is not
    // expected among the templates either.
    game.Write("content/uis/view/scene_load_prefab/figure.prefab.json", kFigure);
    game.Write("content/scenes/map/a_main/a_main.scene.json", kMap);
    game.Write("content/scenes/map/b_main/b_main.scene.json", kMap);
    // Without "Models" and without an optimiser this scene still belongs to the manifest's map
    // scenes and is counted, which gives the scene run a bundle to pass over.
    game.Write("content/scenes/map/c_main/c_main.scene.json", R"({"objects": [{"name": "Main"}]})");
    // The last two scenes must stay out of the run: this one although its name ends in "_main",
    // the next because its name does not.
    game.Write("content/scenes/map/f20_yw_guizhen_main/f20_yw_guizhen_main.scene.json", kMap);
    game.Write("content/scenes/map/a_other/a_other.scene.json", kMap);
    for (const char* line : {"检测======================"}) AllowLog(line);
  }

  // The order matters: the profiles are fetched from the hub after it is opened, the error log
  // collects before a run can write to it, and the checker has its view before it starts.
  void Open() {
    Boot();
    WebGLProfiles::OpenProfile();
    WebGLProfiles::Get<WebGLErrorLogProfile>().Start();
    GiveView(verify());
    verify().Start();
  }
  static Engine::Transform* UILayer() { return &Engine::SceneObject::Find("GameRoot/UILayer")->GetTransform(); }
  static WebGLVerifyProfiles& verify() { return WebGLProfiles::Get<WebGLVerifyProfiles>(); }
  /// The hub's step comes from the panel, which these tests do without.
  static void Frame(float seconds = kFrameSeconds) {
    // The game's frame runs first and the hub after it, so what a test reads after this call is
    // the checker's state following its own step.
    RunFrames(1, seconds);
    WebGLProfiles::Update();
  }
  [[nodiscard]] static bool AwaitState(WebGLVerifyProfiles::ProfileState state) {
    // The condition does work as well as look: it steps the hub at each try, without which the
    // checker would stand still and the wait would run out.
    return RunUntil([state] {
      WebGLProfiles::Update();
      return verify().State() == state;
    });
  }
  // The report's file name is the profile title followed by `name`. A file that is not there yet
  // reads as "(not kept)", which lets a test poll until the upload has arrived.
  std::string Kept(std::string_view name) const {
    return Engine::ReadTextFile((server.ReportFolder() / (WebGLProfiles::GetTitle() + std::string(name))).string())
        .ValueOr("(not kept)");
  }
};

TEST_F(VerifyProfiles, TakeTheActorAndEffectTemplatesAndTheMapScenesOfTheManifest) {
  Open();
  // The bloom bundle is listed although it holds an asset and no prefab: choosing goes by bundle
  // name, and the content is looked at later, during the run.
  EXPECT_THAT(WebGLVerifyPrefabProfile::TemplateBundles(),
              testing::UnorderedElementsAre("actors/role/10001_prefab", "actors/role/10002_prefab",
                                            "effects2/spark_prefab", "effects2/badge_prefab", "effects2/bloom_prefab"));
  EXPECT_THAT(WebGLVerifySceneProfile::SceneBundles(),
              testing::UnorderedElementsAre("scenes/map/a_main", "scenes/map/b_main", "scenes/map/c_main"));
}

TEST_F(VerifyProfiles, CreatePlaceAndReleaseOneObjectOfEachTemplateBundleAQuarterSecondApart) {
  Open();
  std::vector<std::string> created;
  std::vector<float> released;
  std::string parents, lastLine;
  auto& focus = *Engine::New<Engine::SceneObject>("Focus");
  focus.GetTransform().SetPosition({7, 0, 3});
  // Set straight on the checker here; the scene test hands its focus over through the hub instead.
  verify().SetSceneFocusTransform(&focus.GetTransform());
  Engine::Vector3 actorAt;
  verify().OnClickPrefabBtn();
  EXPECT_EQ(verify().View().Label(WebGLVerifyProfiles::PrefabBtn), "结束Prefab");
  const int total = verify().Prefabs().VerifyMaxCount();
  // Five bundles are due, while the loop below looks for just three named clones.
  ASSERT_EQ(total, 5);
  ASSERT_TRUE(RunUntil([&] {
    // Time runs at its usual pace only while an object waits for its release. Otherwise a download slower than the
    // release interval would let the next object be created and released inside one step, before it is looked at.
    const bool waitsForRelease = verify().Prefabs().CurrentState() == WebGLVerifyPrefabProfile::State::GoCreated;
    Frame(waitsForRelease ? kFrameSeconds : 0.001f);
    if (verify().Prefabs().CurrentState() == WebGLVerifyPrefabProfile::State::GoCreated) {
      for (const char* name :
           {"Spark(Clone)(ProfileVerify)", "Badge(Clone)(ProfileVerify)", "Actor(Clone)(ProfileVerify)"}) {
        Engine::SceneObject* go = Engine::SceneObject::Find(name);
        // A clone stays for several frames until its release, so one that was the last recorded is
        // skipped. Otherwise its parent would be added again on each frame.
        if (!go || (!created.empty() && created.back() == name)) continue;
        created.push_back(name);
        // Noted at first sight, because the clone is gone by the time the run is over and the
        // position is checked.
        if (std::string_view(name).starts_with("Actor")) actorAt = go->GetTransform().Position();
        Engine::Transform* parent = go->GetTransform().Parent();
        // Cutting the name at its first bracket turns "Spark(Clone)(ProfileVerify)" into "Spark",
        // so the entry reads "Spark:EffectLayer ". A clone without a parent gives "-".
        parents += fmt::format("{}:{} ", go->Name().substr(0, go->Name().find('(')),
                               parent ? parent->GetObject().Name() : "-");
      }
    }
    const std::string line = verify().View().Console();
    // A release is recognised by its console line, and its time is taken on the frame when the
    // line changes. Comparing with the last line keeps one release from being counted on each
    // frame that it stays on show.
    if (line != lastLine && line.find("正在释放Go") != std::string::npos) released.push_back(SRPTime::GetFrameTime());
    lastLine = line;
    return verify().State() == WebGLVerifyProfiles::ProfileState::None;
  }));
  EXPECT_EQ(verify().View().Console(), "检验完成! 数量 5");
  EXPECT_EQ(verify().View().Label(WebGLVerifyProfiles::PrefabBtn), "开始Prefab");
  EXPECT_THAT(parents, testing::HasSubstr("Spark:EffectLayer"));
  EXPECT_THAT(parents, testing::HasSubstr("Badge:UILayer"));
  EXPECT_THAT(parents, testing::HasSubstr("Actor:SceneObjLayer"));
  EXPECT_TRUE(Near(actorAt, Engine::Vector3{7, 0, 3})) << "an actor stands at the scene's focus";
  // The first object may come and go within one frame, the first release having no wait.
  EXPECT_EQ(verify().Prefabs().VerifyCount(), 5) << "the bundle without a template is passed over, and the run ends";
  // With fewer than two releases the loop below would check no gap at all and pass.
  ASSERT_GE(released.size(), 2u);
  // The small allowance covers rounding in the float frame times.
  for (size_t at = 1; at < released.size(); ++at) EXPECT_GE(released[at] - released[at - 1], 0.25f - 1e-4f);
  RunFrames();
  EXPECT_FALSE(Engine::SceneObject::Find("Spark(Clone)(ProfileVerify)")) << "released";

  // The error log was bracketed and uploaded at the end, and collects again.
  ASSERT_TRUE(RunUntil([&] { return Kept("_errorlog.txt") != "(not kept)"; }));
  const std::string log = Kept("_errorlog.txt");
  EXPECT_THAT(log, testing::HasSubstr("开始Prefab检测"));
  EXPECT_THAT(log, testing::HasSubstr("完成Prefab检测"));
}

TEST_F(VerifyProfiles, ALastItemThatFailsStillEndsTheRunAndAStopIgnoresLateAnswers) {
  Open();
  const std::vector<std::string> names = WebGLVerifyPrefabProfile::TemplateBundles();
  // The last bundle is the one made to fail because the run has to end on it: no later item is
  // there to carry the run on.
  server.Fail(names.back(), TestServer::Fault::NotFound);
  AllowLog(names.back());
  AllowLog("404");
  verify().OnClickPrefabBtn();
  ASSERT_TRUE(AwaitState(WebGLVerifyProfiles::ProfileState::None));
  EXPECT_EQ(verify().Prefabs().VerifyCount(), 5) << "the failed one is counted";
  EXPECT_EQ(verify().View().Console(), "检验完成! 数量 5");

  // Stopped while a download is under way, the checker hears nothing more of it; a scene run is refused meanwhile.
  verify().OnClickPrefabBtn();
  // One frame gets the first download under way, so both the refused scene click and the stop fall
  // in the middle of it.
  Frame();
  verify().OnClickSceneBtn();
  EXPECT_EQ(verify().State(), WebGLVerifyProfiles::ProfileState::PrefabProfiling);
  EXPECT_EQ(verify().View().Label(WebGLVerifyProfiles::SceneBtn), "开始Scene");
  // The same button starts and stops: a second click during the run sets the prefab checker back
  // to None at once.
  verify().OnClickPrefabBtn();
  EXPECT_EQ(verify().Prefabs().CurrentState(), WebGLVerifyPrefabProfile::State::None);
  // Thirty frames leave time for the abandoned download to answer. An answer that was still
  // listened to would move the state away from None.
  for (int frame = 0; frame < 30; ++frame) Frame();
  EXPECT_EQ(verify().Prefabs().CurrentState(), WebGLVerifyPrefabProfile::State::None);
}

// The scene without "Main/Models" and its optimiser is passed over, and the run still ends.
TEST_F(VerifyProfiles, LoadEachMapSceneAndLeaveItASecondLaterAtTheEarliest) {
  // What the optimisers of these bare scenes report as they start their loads, which the run goes through.
  for (const char* line : {"[SceneMeshLoader] InitializeMeshLoad", "[SceneMaterialLoader] InitializeMeshRenderers",
                           "[SceneLightmap] 资源需要重新提取"}) {
    AllowLog(line);
  }
  Open();
  Engine::SceneObject& focus = *Engine::New<Engine::SceneObject>("Focus");
  // Under the UI layer the focus outlives the scenes that are loaded and left during the run.
  focus.GetTransform().SetParent(UILayer());
  focus.GetTransform().SetPosition({3, 0, 4});
  WebGLProfiles::OnSceneFocusTransformChange(&focus.GetTransform());
  verify().OnClickSceneBtn();
  EXPECT_EQ(verify().View().Label(WebGLVerifyProfiles::SceneBtn), "结束Scene");
  // Leaving the first, the checker waits to load the second; the run ends as the second is left.
  std::vector<float> leaves;
  std::set<std::string> lines;
  ASSERT_TRUE(RunUntil([&] {
    Frame(0.1f);
    lines.insert(verify().View().Console());
    // True first when one scene is done and the next is awaited; the check for an empty list keeps
    // later frames of the same wait from adding a time.
    if (verify().Scenes().VerifyCount() == 1 &&
        verify().Scenes().CurrentState() == WebGLVerifySceneProfile::State::WaitLoadScene && leaves.empty()) {
      leaves.push_back(SRPTime::GetFrameTime());
    }
    if (verify().Scenes().CurrentState() == WebGLVerifySceneProfile::State::SceneEnvLoaded) {
      EXPECT_EQ(focus.GetTransform().Position(), Engine::Vector3(5, 0, 6))
          << "moved to where the scene's driver starts";
    }
    const bool done = verify().State() == WebGLVerifyProfiles::ProfileState::None;
    // The second time is the end of the run. The scene that is passed over adds no wait of its
    // own, so the gap between both times is the stay in one scene.
    if (done) leaves.push_back(SRPTime::GetFrameTime());
    return done;
  }));
  ASSERT_EQ(leaves.size(), 2u);
  EXPECT_GE(leaves[1] - leaves[0], 1.0f - 1e-4f) << leaves[0] << " " << leaves[1];
  // A set keeps each text once, however many frames showed it, so any further line in between
  // would make the comparison fail.
  EXPECT_EQ(lines, (std::set<std::string>{"[0/3] 开始检测Scene", "检验完成! 数量 3"}))
      << "a scene loads without a line";
  EXPECT_EQ(verify().Scenes().VerifyCount(), 3);

  // A stop puts the focus back where it was.
  verify().OnClickSceneBtn();
  // Moved by hand during the run, so that a focus merely left alone by the stop would show x = 9
  // and not the 3 it had at the start.
  focus.GetTransform().SetPosition({9, 9, 9});
  verify().OnClickSceneBtn();
  EXPECT_EQ(focus.GetTransform().Position().x, 3.0f);
}

TEST_F(VerifyProfiles, PauseWhileTheViewIsClosed) {
  Open();
  verify().OnClickPrefabBtn();
  verify().Stop(nullptr);
  // Twenty frames of half a second make ten seconds, far beyond the quarter second between
  // releases, so a checker that was still running would have counted something.
  for (int frame = 0; frame < 20; ++frame) Frame(0.5f);
  EXPECT_EQ(verify().Prefabs().VerifyCount(), 0) << "nothing taken while closed";
  EXPECT_EQ(verify().State(), WebGLVerifyProfiles::ProfileState::PrefabProfiling);
  // Opening the view again resumes the waiting run without another click; a click here would stop
  // it.
  verify().Start();
  ASSERT_TRUE(AwaitState(WebGLVerifyProfiles::ProfileState::None));
}

/// The sample's own content, as CI checks it: every template and map scene loads with no error line.
class SampleContent : public ClientTest {
 protected:
  SampleContent() {
    UseSample(game);
    game.Configure(fmt::format(R"({{"reportUrl": "{}"}})", server.ReportUrl()));
    for (const std::string& line : kConnectionLines) AllowLog(line);
    AllowLog("检测======================");
  }
};

TEST_F(SampleContent, EveryTemplateAndMapSceneLoadsWithoutAnError) {
  Boot();
  WebGLProfiles::OpenProfile();
  auto& errors = WebGLProfiles::Get<WebGLErrorLogProfile>();
  errors.Start();
  auto& verify = WebGLProfiles::Get<WebGLVerifyProfiles>();
  GiveView(verify);
  verify.Start();
  // Takes the button's handler as a member pointer, so prefab and scene runs share one loop. The
  // hub is stepped inside the condition, as in AwaitState, and the number of items is read after
  // the run has ended.
  const auto run = [&](void (WebGLVerifyProfiles::*click)(), int& checked) {
    (verify.*click)();
    const bool ended = RunUntil([&] {
      WebGLProfiles::Update();
      return verify.State() == WebGLVerifyProfiles::ProfileState::None;
    });
    checked = std::max(verify.Prefabs().VerifyMaxCount(), verify.Scenes().VerifyMaxCount());
    return ended;
  };
  int templates = 0, scenes = 0;
  ASSERT_TRUE(run(&WebGLVerifyProfiles::OnClickPrefabBtn, templates));
  EXPECT_EQ(verify.View().Console(), fmt::format("检验完成! 数量 {}", templates));
  ASSERT_TRUE(run(&WebGLVerifyProfiles::OnClickSceneBtn, scenes));
  // An empty manifest would end both runs at once without an error, so at least one item of each
  // kind is required.
  EXPECT_GE(templates, 1);
  EXPECT_GE(scenes, 1);
  // Between its two lines the error log holds nothing: the run found no failure.
  for (const auto& record : errors.NewRecords()) {
    EXPECT_THAT(record.logMsg, testing::HasSubstr("检测======================")) << "a failure was logged";
  }
}

}  // namespace
}  // namespace Quorvel

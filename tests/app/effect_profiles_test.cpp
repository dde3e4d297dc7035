/*
 * Runs the profiles of effects, particle systems and skinned renderers on small prefabs in a
 * running client and compares their reports with exact rows. Open has to come first: it boots the
 * client, opens the profiling and starts the effect and particle profiles. Later then moves the
 * clock, runs a frame and updates the profiles, so the times in the reports are sums of the
 * seconds passed to it. Between Stop and Start the profiles hear nothing of what happens to the
 * effects, and several tests use that gap.
 */
#include "profiling/profiles/rendering/effect_profiles.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/io/files.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "pools/materials/material_attach.h"
#include "profiling/profiles.h"
#include "profiling/profiles/rendering/skin_profile.h"
#include "render/modules/srp_effect.h"
#include "tests/app/both_modes_test.h"

namespace Quorvel {
namespace {

/// An effect whose two particle renderers, Glow and Halo, carry particle systems of 50 and 8 particles.
constexpr std::string_view kSpark = R"({
  "name": "Spark",
  "components": {"SRPEffect": {"overdraw": 7, "cullingRendererList": [{"renderer": "./Glow", "size": 1}]}},
  "children": [
    {"name": "Glow", "components": {"ParticleSystemRenderer": {}, "ParticleSystem": {"main": {"maxParticles": 50}}}},
    {"name": "Halo", "components": {"ParticleSystemRenderer": {}, "ParticleSystem": {"main": {"maxParticles": 8}}}},
    {"name": "Plain", "components": {"MeshRenderer": {}}}]})";

const ProfileCallback kIgnore = [](bool, const std::string&) {};

class EffectProfiles : public BothModesTest {
 protected:
  EffectProfiles() {
    // The format call turns doubled braces into single ones and fills the remaining {} with the
    // server's report address.
    game.Configure(fmt::format(R"({{"isUseRGUI": false, "reportUrl": "{}"}})", server.ReportUrl()));
    game.Write("content/uis/shop/spark.prefab.json", kSpark);
    // The same content under a second name, so that the reports must keep two assets apart that
    // look alike.
    game.Write("content/uis/shop/ember.prefab.json", kSpark);
    game.Write("content/uis/shop/cloak.prefab.json",
               R"({"name": "Cloak", "children": [{"name": "Cape", "components": {"SkinnedMeshRenderer": {}}}],
                   "components": {"SRPEffect": {}}})");
  }

  void Open() {
    Boot();
    WebGLProfiles::OpenProfile();
    effects().Start();
    particles().Start();
  }
  static WebGLEffectProfile& effects() { return WebGLProfiles::Get<WebGLEffectProfile>(); }
  static WebGLParticleSystemProfile& particles() { return WebGLProfiles::Get<WebGLParticleSystemProfile>(); }
  /// The profiles' frame step comes from the panel, which these tests do without.
  static void Later(double seconds) {
    // The order matters: the update comes last and sees both the new time and what the frame
    // enabled. Later(0) adds no time but still lets the profiles look up new instances.
    Engine::Time::AdvanceClock(seconds);
    RunFrames();
    WebGLProfiles::Update();
  }
  // Gives the text from the first match up to the end of its line. In a last line without a break
  // find gives npos, and substr cuts the oversized length down to what is left.
  static std::string Row(std::string_view report, std::string_view start) {
    const size_t at = report.find(start);
    return at == std::string_view::npos ? "(no row)" : std::string(report.substr(at, report.find('\n', at) - at));
  }
};
INSTANTIATE_TEST_SUITE_P(Classic, EffectProfiles, testing::Values(false));

// Time counts per asset and not per instance: 30 seconds with a and b active and 10 with b alone
// make 40, not 70.
TEST_P(EffectProfiles, CountInstancesOfAnAssetOnceEachAndOnlyThoseTheyRaised) {
  Open();
  const Created a = Create("spark.prefab", nullptr), b = Create("spark.prefab", nullptr);
  Later(0);
  ASSERT_EQ(effects().KnownInstances(), 2u);
  Later(30);
  a.go->SetActive(false);
  Later(10);
  b.go->SetActive(false);  // 40 seconds with at least one active

  effects().Stop(kIgnore);
  // Leaves the profile with a disable, two lines on, whose enable it has not heard. That disable
  // must not lower the count that b's enable raises to 1.
  a.go->SetActive(true);  // unknown to the counts: recording was off
  effects().Start();
  a.go->SetActive(false);
  b.go->SetActive(true);
  Later(0);
  const auto* item = effects().Find("uis/shop", "spark.prefab");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->activeCount, 1) << "a disable that was never counted lowers nothing";
  DestroyImmediate(b.go.Get());
  EXPECT_EQ(item->activeCount, 0) << "destroyed while active, its span ends";
  EXPECT_EQ(effects().KnownInstances(), 1u);
  // After the names come 3 renderers, 2 particle systems, overdraw 7, at most 2 active together
  // and 40 seconds. The second span of b adds nothing, as no time passed in it.
  EXPECT_EQ(Row(effects().BuildReport(), "uis/shop"), "uis/shop, spark.prefab, 3, 2, 7, 2, 40, False");

  // Enabled and disabled again before the frame's look-up: no entry from that enable.
  const Created c = Create("ember.prefab", nullptr);
  c.go->SetActive(false);
  Later(0);
  EXPECT_EQ(effects().Find("uis/shop", "ember.prefab"), nullptr);
}

TEST_P(EffectProfiles, ScaleTheOverdrawDownAndFindRenderersOfOneOrderWithTwoMaterials) {
  Open();
  const Created small = Create("spark.prefab", nullptr);
  // The scale of 0.5 turns the overdraw of 7 into 3.5, reported as 3; the two axes at 2 do not
  // raise it.
  small.go->GetTransform().SetLocalScale({0.5f, 2, 2});
  const Created ember = Create("ember.prefab", nullptr);
  auto& attach = *ember.go->AddComponent<MaterialAttach>();
  const auto renderer = [&](std::string_view name, int order) {
    Renderer* found = ember.go->GetTransform().Find(name)->GetObject().GetComponent<Renderer>();
    found->sortingOrder = order;
    return Ref(found);
  };
  // Glow and Halo share order 0 with materials 5 and 6, which is the error to find. Plain is alone
  // in its order, and the entry without a renderer has to be passed over.
  attach.renderers = {{renderer("Glow", 0), 5}, {renderer("Halo", 0), 6}, {renderer("Plain", 1), 7}, {nullptr, 9}};
  Later(0);
  const std::string report = effects().BuildReport();
  EXPECT_EQ(Row(report, "uis/shop, spark"), "uis/shop, spark.prefab, 3, 2, 3, 1, 0, False");
  EXPECT_EQ(Row(report, "uis/shop, ember"), "uis/shop, ember.prefab, 3, 2, 7, 1, 0, False")
      << "an order error shows only once two instances were active together";
  // Raises the most active together from 1 to 2, which lets the error show. The attachment was
  // added to the first ember alone, so the finding comes from that one.
  Create("ember.prefab", nullptr);
  Later(0);
  EXPECT_EQ(Row(effects().BuildReport(), "uis/shop, ember"), "uis/shop, ember.prefab, 3, 2, 7, 2, 0, True");
}

// The two active spans of 30 seconds make 60; the 30 seconds in between, while the effect was off,
// are left out.
TEST_P(EffectProfiles, FoldParticleTimeOnceAndDropEffectsDestroyedWhileStopped) {
  Open();
  const Created a = Create("spark.prefab", nullptr);
  Later(30);
  a.go->SetActive(false);
  Later(30);
  a.go->SetActive(true);
  Later(30);
  const std::string expected =
      "power, goName, particleName, totalActiveTime(s), maxParticleCount, triangleCount\n"
      "0.6, Spark, Glow, 60, 50, 0\n"
      "0.6, Spark, Halo, 60, 8, 0\n";
  EXPECT_EQ(particles().BuildReport(), expected) << "renderers by position, with the time of both spans";

  particles().Stop(kIgnore);
  DestroyImmediate(a.go.Get());  // unheard: the profile is stopped
  RunFrames();
  Create("spark.prefab", nullptr);  // may take the freed places
  particles().Start();
  // The time of the destroyed effect was already taken into the totals and must stay as it was.
  // The new effect was created while the profile was stopped, so it is not among the live items.
  EXPECT_EQ(particles().BuildReport(), expected) << "neither folded twice nor read once destroyed";
  EXPECT_EQ(particles().LiveItems(), 0u);
}

TEST_P(EffectProfiles, ReportThroughTheClientToTheReportService) {
  // Set before Open, since Boot packs the script. The endless wait keeps the script running while
  // the report is sent.
  game.SetScript("function GetLuaProfileName() return 'dev' end while true do Test.WaitFrames() end");
  Open();
  Create("spark.prefab", nullptr);
  Later(0);
  // Empty until the callback runs, so that a failed report is not mistaken for one still on its
  // way.
  std::optional<bool> done;
  effects().Stop([&](bool success, const std::string&) { done = success; });
  ASSERT_TRUE(Await([&] { return done.has_value(); }));
  EXPECT_TRUE(*done);
  // Reads the file that the report service stored, so the whole way from the profile to the server
  // is covered.
  const auto kept =
      Engine::ReadTextFile((server.ReportFolder() / (WebGLProfiles::GetTitle() + "_effect.csv")).string());
  ASSERT_TRUE(kept) << kept.Error();
  EXPECT_EQ(*kept,
            "abName, assetName, rendererCount, particleSystemCount, overdraw, maxActiveCount, totalActiveTime, "
            "orderError\nuis/shop, spark.prefab, 3, 2, 7, 1, 0, False\n");
}

// The cloak is active for 30 seconds and off for 60, and its row shows 30. The spark has no
// skinned renderer and gets no row, yet it is counted among the two live items.
TEST_P(EffectProfiles, TheSkinProfileGroupsAnEffectsSkinnedRenderersByItsBundleAndAsset) {
  Open();
  WebGLSkinProfile& skins = WebGLProfiles::Get<WebGLSkinProfile>();
  skins.Start();
  const Created cloak = Create("cloak.prefab", nullptr);
  Create("spark.prefab", nullptr);  // no skinned renderer: an item, never a record
  Later(30);
  cloak.go->SetActive(false);
  Later(60);  // not active: not counted
  cloak.go->SetActive(true);
  // Renderers are read from the live effect: only its active ones count.
  EXPECT_EQ(skins.BuildReport(),
            "power, abName, assetName, skinName, meshName, totalActiveTime(s), triangleCount, triangleCountLod1, "
            "triangleCountLod2\n"
            "0.4, uis/shop, cloak, Cape, -, 30, -, -, -\n");
  EXPECT_EQ(skins.LiveItems(), 2u);
}

}  // namespace
}  // namespace Quorvel

/*
 * Switches the quality level from a script and compares a picture of the low level with one of the
 * high level. World() expands a shorthand scene into JSON, and the test writes it beside the
 * assets that define the two levels. The script starts in High, goes to Low, where a picture is
 * taken, and returns to High for the final one. An effect must therefore be missing in the first
 * picture and present again in the second.
 */
#include <gtest/gtest.h>

#include <regex>

#include "tests/support/content/test_game.h"

namespace Quorvel {
namespace {

/// A red pillar and a glowing lamp on a lawn beside a pond, with a row of instanced stones.
constexpr std::string_view kWorld = R"({"name": "World", "components": {
  "SRPScenePlanarReflections": {"planars": ["Pond"]},
  "SrpMatHeightFog": {"heightColor": "#B0C8E0", "heightStart": 0, "heightEnd": 3, "depthStart": 15, "depthEnd": 40},
  "SRPScene": {"instances": [{"mesh": "Meshes/Cube", "material": "stone.mat", "matrices": [
    [1,0,0,0, 0,1,0,0, 0,0,1,0, -5,0.5,6,1], [1,0,0,0, 0,1,0,0, 0,0,1,0, -3,0.5,6,1]]}]}},
  "children": [
    {"name": "Eye", "tag": "MainCamera", "components": {
      "Transform": {"position": [0, 5, -9], "rotation": [25, 0, 0]},
      "Camera": {"depth": -10, "backgroundColor": "#B0C8E0"}, "Volume": {"sharedProfile": "look.asset"}}},
    {"name": "Sun", "components": {"Transform": {"rotation": [45, 70, 0]}, "Light": {"lightType": "Directional", "shadows": "Soft"}}},
    BOX("Lawn", [0, -0.5, 40], [200, 1, 82], "lawn.mat", 1),
    BOX("Pond", [0, -0.1, -11], [200, 0.01, 20], "lawn.mat", 1),
    BOX("Pillar", [0, 2, 0], [1, 4, 1], "stone.mat", 7),
    BOX("Lamp", [-3, 1, 0], [0.6, 0.6, 0.6], "lamp.mat", 7)]})";

// kWorld is not JSON until this has run. BOX("Lamp", [-3, 1, 0], [0.6, 0.6, 0.6], "lamp.mat", 7)
// becomes a cube object with that name, position, scale and material, and a renderingLayerMask of
// 7. The pattern wants one space after the commas between arguments, a call on a single line and a
// mask of one digit; a BOX that differs stays as it is and breaks the JSON.
std::string World() {
  return std::regex_replace(std::string(kWorld),
                            std::regex(R"re(BOX\((".*?"), (\[.*?\]), (\[.*?\]), (".*?"), (\d)\))re"),
                            R"({"name": $1, "components": {"Transform": {"position": $2, "scale": $3},
                                "MeshFilter": {"mesh": "Meshes/Cube"},
                                "MeshRenderer": {"materials": [$4], "renderingLayerMask": $5}}})");
}

TEST(QualityLevels, AScriptSwitchesShadowsBloomAndReflectionsOffAndOn) {
  TestGame game;
  const auto setting = [&](std::string name, std::string_view json) {
    game.Write("content/misc/bundle/" + name + ".asset.json", json);
  };
  // The order gives the index that the script uses: 0 is High and 1 is Low.
  setting("QualityConfig", R"({"QualityConfig": {"levels": [{"name": "High", "appRenderPipeline": "high.asset"},
                                                            {"name": "Low", "appRenderPipeline": "low.asset"}]}})");
  // Shadows, post-processing and the features, which bring the reflections and the fog, are asked
  // for here alone. Low's asset is left empty, so the differences between the pictures come from
  // these settings.
  setting("High", R"({"QuorvelRenderPipelineAsset": {"srpFeaturesSetting": "features.asset",
    "shadow": {"isSupportShadow": true, "isSupportSoftShadow": true}, "postProcessing": {"scenePostProcessing": 1}}})");
  setting("Low", R"({"QuorvelRenderPipelineAsset": {}})");
  setting("Features", R"({"SrpFeaturesProfile": {"components": ["reflections.asset", "fog.asset"]}})");
  setting("Reflections", R"({"SRPSceneReflectionSetting": {"useReflectionTex": true}})");
  setting("Fog", R"({"SrpMatHeightFogSetting": {}})");
  setting("OptimizeShaderKeywordAsset",
          R"({"OptimizeShaderKeywordAsset": {"keywords": [{"mask": 2, "key": "NormalGray"}]}})");

  game.Write("package/Look.asset.json", R"({"VolumeProfile": {"components": ["glow.asset"]}})");
  // The lamp's colour of (3, 2.5, 1) exceeds the threshold of 1.2, while the stone's emission
  // stays below 1 and should not glow.
  game.Write("package/Glow.asset.json", R"({"Bloom": {"threshold": {"value": 1.2}, "intensity": {"value": 0.5}}})");
  game.Write("package/lawn.mat.json", R"({"shader": "Shaders/Quorvel/Lit", "properties": {"_Color": "#50A050"}})");
  // With a black base colour the stone shows only its emission, #C02020 or (192, 32, 32), whatever
  // light or shadow falls on it. The last check relies on this.
  game.Write("package/stone.mat.json",
             R"({"shader": "Shaders/Quorvel/Lit", "properties": {"_Color": "#000000", "_EmissionColor": "#C02020"}})");
  game.Write("package/lamp.mat.json",
             R"({"shader": "Shaders/Quorvel/Unlit", "properties": {"_Color": [3, 2.5, 1, 1]}})");
  game.Write("content/misc/material/water.mat.json",
             R"({"shader": "Shaders/Quorvel/Water", "properties": {"_Reflectivity": 0.6}})");
  game.Write("package/World.prefab.json", World());

  // The first listener is error itself and is removed at once, so the script would fail if the
  // removal did not work. The second counts one change to level 1 and one back to 0, hence 2. The
  // pond starts with the lawn's material and gets the water here, before either picture.
  const ClientRun run = game.Run(R"(
    Test.Equal(QualityConfig.Instance:GetLevel(1).Name, "Low")
    Test.Equal(QualityConfig.Instance:GetLevel("Ultra"), nil)
    Test.Equal(select(2, OptimizeShaderKeywordAsset.TryGetMask("NormalGray")), 2)
    QualityConfig.SetMainRTFactor(0.5)
    local changes = 0
    QualityConfig.UnlistenQualtiy(QualityConfig.ListenQualityChanged(error))
    QualityConfig.ListenQualityChanged(function() changes = changes + 1 end)

    local world = Engine.Object.Instantiate(Engine.Resources.Load("World"))
    local pond = world.transform:Find("Pond"):GetComponent(typeof(Engine.MeshRenderer))
    pond.sharedMaterial = Quorvel.WebGL.MaterialDatas.GetMiscSharedMaterial("water.mat")
    Test.WaitFrames(2)
    QualityConfig.QualityLevel = 1
    Test.Mark("low")
    Test.WaitFrames(5)
    QualityConfig.QualityLevel = 0
    Test.WaitFrames(2)
    Test.Equal(changes, 2))",
                                 {.input = "0 wait low\n+2 picture low.png", .width = 640, .height = 400});

  // The unnamed picture is of the end of the run, after the return to High.
  const Screenshot high = run.Picture(), low = run.Picture("low.png");
  EXPECT_LT(high.At(400, 205).g, low.At(400, 205).g - 60) << "the pillar's shadow";
  // The pillar is red, so its reflection lifts red above blue; without it the water has more blue
  // than red.
  EXPECT_GT(high.At(320, 300).r, high.At(320, 300).b) << "its reflection";
  EXPECT_LT(low.At(320, 300).r, low.At(320, 300).b);
  // The lamp's own red is at its maximum in both pictures, so a rise of 30 has to be in the glow
  // around it.
  EXPECT_GT(high.At(185, 190).r, low.At(185, 190).r + 30) << "the lamp's glow";
  // This stone comes from the matrix list and has no object of its own; the last row of its matrix
  // places it at (-3, 0.5, 6).
  EXPECT_THAT(low.At(252, 150), IsColor(192, 32, 32)) << "an instanced stone";
}

}  // namespace
}  // namespace Quorvel

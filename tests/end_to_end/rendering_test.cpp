/*
 * Runs the real client as a child process and judges it from outside, by its log, its picture, its
 * output and its exit code. One test lights a cube under settings written before the client
 * starts; the other starts it with no graphics driver to find.
 */
#include <cstdlib>

#include "tests/support/child_process.h"
#include "tests/support/content/test_game.h"

namespace Quorvel {
namespace {

TEST(Rendering, ThePackagesPipelineSettingsLightASceneBeforeAndAfterARestart) {
  TestGame game;
  game.Write("package/RenderPipeline.asset.json",
             R"({"QuorvelRenderPipelineAsset": {"quality": {"mainCameraResolution": 10}}})");
  const ClientRun run = game.Run(R"(
    local function Add(name, class, z)
      local object = Engine.SceneObject.New(name)
      object.transform.position = Engine.Vector3.New(0, 0, z)
      return object:AddComponent(typeof(class)), object
    end
    local camera, eye = Add("Camera", Engine.Camera, -5)
    eye.tag, camera.depth, camera.backgroundColor = "MainCamera", -10, Engine.Color.New(0, 0, 1)
    local sun = Add("Sun", Engine.Light, 0)
    sun.type, sun.color = Engine.LightType.Directional, Engine.Color.New(0.8, 0, 0)
    local renderer, cube = Add("Cube", Engine.MeshRenderer, 0)
    cube:AddComponent(typeof(Engine.MeshFilter)).sharedMesh = Engine.Resources.Load("Meshes/Cube")
    renderer.sharedMaterial = Engine.Material.New(Engine.Shader.Find("Quorvel/Lit"))
    Test.WaitFrames(2)
    assert(renderer.isVisible)
    if Test.StartCount() == 1 then Test.Restart() end)");

  // One line for each start: the script restarts only while StartCount() is 1, so the second run
  // ends.
  EXPECT_EQ(run.CountLog("[QuorvelRenderPipeline] Initialize"), 2);
  const Screenshot picture = run.Picture();
  // The sun adds only red, 0.8 * 255 = 204; with the 51 that green and blue show too, red reaches
  // 255.
  EXPECT_THAT(picture.At(180, 320), IsColor(255, 51, 51));
  EXPECT_THAT(picture.At(20, 20), IsColor(0, 0, 255));
  // An edge blend of 55% cube and 45% background: blue is 0.55 * 51 + 0.45 * 255 = 143.
  EXPECT_GT(picture.Count({140, 28, 143}, 50), 500) << "the cube's edges are stretched from a tenth of the size";
}

TEST(Rendering, WithoutGlTheClientSaysSoInOneLineAndExitsWithOne) {
  constexpr const char* kDriverList = "__EGL_VENDOR_LIBRARY_FILENAMES";
  TestGame game;
  setenv(kDriverList, "/no/such/driver.json", 1);
  const std::unique_ptr<ChildProcess> client = game.Start();
  // The child took its environment at the start, so clearing the variable now spares only later
  // clients.
  unsetenv(kDriverList);
  EXPECT_EQ(client->Wait(), 1);
  // The pattern must match the whole output, so a second line fails.
  EXPECT_THAT(client->Output(), testing::MatchesRegex("quorvel: OpenGL ES 3 is not available[^\n]*\n"));
}

}  // namespace
}  // namespace Quorvel

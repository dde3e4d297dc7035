/*
 * Downloads a scene whose mesh filters start empty and checks that the attached meshes and their
 * materials are drawn. The script loads the scene, gives the post a shared material and recolours
 * a clone of it, then waits until both meshes have arrived. On the first start it then restarts
 * and does the same again, so the picture shows the second start.
 */
#include "tests/support/content/test_game.h"

namespace Quorvel {
namespace {

TEST(Models, ADownloadedSceneShowsAttachedMeshesAndTableMaterialsBeforeAndAfterARestart) {
  TestGame game;
  // The upper half of the picture is red and the lower green, so the ball also shows whether its
  // texture is upright.
  game.WritePicture("content/map/halves.png", 16, 16, [](int, int y) {
    return y < 8 ? Color32{255, 0, 0, 255} : Color32{0, 255, 0, 255};
  });
  // The shader writes its colour without any lighting, so the post's pixels can be compared with
  // an exact value.
  game.Write("content/shaders/flat.glsl", R"(#pragma shader Game/Flat
#pragma property _Color color 1 1 1 1
#include "common.glsl"
uniform vec4 _Color;
#pragma pass Forward
#ifdef VERTEX
void main() { gl_Position = ObjectToClip(aPosition); }
#else
void main() { outColor = _Color; }
#endif
)");
  game.Write("content/misc/material/flat.mat.json", R"({"shader": "flat.glsl", "properties": {"_Color": "#FFFF00"}})");
  game.Write("content/map/ball.mat.json",
             R"({"shader": "Shaders/Quorvel/Unlit", "asAsset": true, "properties": {"_MainTex": "halves.png"}})");
  game.Write("content/models/ball.mesh.json", R"({"shape": "Sphere", "size": [2, 2, 2]})");
  game.Write("content/models/post.mesh.json", R"({"shape": "Cylinder"})");
  game.Write("content/map/field.scene.json", R"({"objects": [
    {"name": "Eye", "tag": "MainCamera",
     "components": {"Transform": {"position": [0, 0, -6]}, "Camera": {"depth": -10, "backgroundColor": "#0000FF"}}},
    {"name": "Ball", "components": {"MeshFilter": {}, "MeshRenderer": {"materials": ["ball.mat"]},
      "MeshAttach": {"meshs": [{"renderer": ".", "guidStrId": "ball.mesh"}]}}},
    {"name": "Post", "components": {"Transform": {"position": [0, -2, 0]}, "MeshFilter": {}, "MeshRenderer": {},
      "MeshAttach": {"meshs": [{"renderer": ".", "guidStrId": "post.mesh"}]}}}]})");

  // No clone exists until GetClonedMaterial makes one. The colour is then set on the clone alone:
  // the shared material stays yellow, with a red of 1, while the clone turns to cyan. The meshes
  // are waited for because the scene can be loaded before they are.
  const ClientRun run = game.Run(R"(
    assert(Test.Await(function(done) SceneLoads.LoadScene("map", "field", Engine.LoadSceneMode.Single, done) end))
    local function RendererOf(name) return Engine.SceneObject.Find(name):GetComponent(typeof(Engine.MeshRenderer)) end
    local ball, post = RendererOf("Ball"), RendererOf("Post")
    local flat = Quorvel.WebGL.MaterialDatas.GetMiscSharedMaterial("flat.mat")
    post.sharedMaterial = flat
    Test.Equal(MaterialMgr.Instance:TryGetClonedMaterials(post), nil)
    MaterialMgr.Instance:GetClonedMaterial(post):SetColor("_Color", Engine.Color.New(0, 1, 1))
    Test.Equal(flat:GetColor("_Color").r, 1)
    for _, renderer in ipairs({ball, post}) do
      Test.WaitUntil(function() return renderer:GetComponent(typeof(Engine.MeshFilter)).sharedMesh end, "a mesh")
    end
    Test.WaitFrames(2)
    if Test.StartCount() == 1 then Test.Restart() end)");

  const Screenshot picture = run.Picture();
  EXPECT_THAT(picture.At(180, 270), IsColor(255, 0, 0));
  EXPECT_THAT(picture.At(180, 370), IsColor(0, 255, 0));
  // Cyan is the clone's colour; yellow here would mean that the post is drawn with the shared
  // material.
  EXPECT_THAT(picture.At(180, 510), IsColor(0, 255, 255));
  EXPECT_THAT(picture.At(20, 20), IsColor(0, 0, 255));
}

}  // namespace
}  // namespace Quorvel

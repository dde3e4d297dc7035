/*
 * Builds small glTF, mesh, material, prefab and shader sources in memory, has them packed, and
 * checks either the mesh that is loaded back or the text of the error. One triangle serves the
 * glTF tests: TriangleBuffer holds its bytes and TriangleGltf describes a scene that points into
 * them by byte offset, so the two must change together. The failure cases patch that JSON by
 * literal text, so its spacing matters too.
 */
#include "tests/pools/scene_pool_test.h"

namespace Quorvel {
namespace {

using testing::ElementsAre;
using ModelPackingTest = ScenePoolTest;

/// A triangle that faces +z, with texture coordinates and indices.
std::string TriangleBuffer() {
  // Positions take bytes 0 to 35, texture coordinates 36 to 59 and indices 60 to 67. The fourth
  // index, 9, lies beyond the three that the accessor reads; with its offset moved from 60 to 62
  // it reads 1, 2, 9, and 9 is no vertex.
  ByteWriter out;
  for (const float number : {0, 0, 0, 1, 0, 0, 0, 1, 0, /* uv */ 0, 0, 1, 0, 0, 1}) out.Float(number);
  return std::string(AsText(out.UInt16(0).UInt16(1).UInt16(2).UInt16(9).View()));
}

/// The triangle twice: moved, and as a mirrored child with another material. `patch` replaces one text by another.
std::string TriangleGltf(std::pair<std::string_view, std::string_view> patch = {}) {
  std::string text = R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0]}], "materials": [{}, {}],
    "nodes": [{"mesh": 0, "translation": [10, 0, 0], "children": [1]}, {"mesh": 1, "scale": [-2, 1, 1]}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1}, "indices": 2, "material": 0}]},
               {"primitives": [{"attributes": {"POSITION": 0}, "material": 1}]}],
    "accessors": [{"bufferView": 0, "componentType": 5126, "type": "VEC3", "count": 3},
                  {"bufferView": 0, "componentType": 5126, "type": "VEC2", "count": 3, "byteOffset": 36},
                  {"bufferView": 0, "componentType": 5123, "type": "SCALAR", "count": 3, "byteOffset": 60}],
    "bufferViews": [{"buffer": 0, "byteLength": 68}], "buffers": [{"uri": "a.bin", "byteLength": 68}]})";
  // Only the first match is replaced, so a patch of "count": 3 changes accessor 0 alone. A text
  // that does not occur makes replace throw std::out_of_range; the default patch changes nothing.
  return text.replace(text.find(patch.first), patch.first.size(), patch.second);
}

/// Whether each triangle that has an area faces the way of its first corner's normal.
bool FacesItsNormals(const Mesh& mesh) {
  for (int i = 0; i < mesh.IndexCount(); i += 3) {
    const auto corner = [&](int which) { return mesh.Positions()[mesh.Indices()[i + which]]; };
    // The cross product is not normalised: its length is twice the triangle's area, so a triangle
    // without area gives about 0 and passes.
    if (Dot(Cross(corner(1) - corner(0), corner(2) - corner(0)), mesh.Normals()[mesh.Indices()[i]]) < -1e-6f)
      return false;
  }
  return true;
}

TEST_F(ModelPackingTest, AGltfSceneBecomesOneLeftHandedMesh) {
  Start({{"content/m/a.gltf", TriangleGltf()}, {"content/m/a.bin", TriangleBuffer()}});
  const Mesh& mesh = LoadAsset<Mesh>("m", "a.gltf");
  // x changes sign on the way into the left-handed mesh. The child's corner at x = 1 becomes -2 by
  // its scale, 8 by its parent's translation, and ends at -8.
  EXPECT_THAT(mesh.Positions(), ElementsAre(Vector3{-10, 0, 0}, Vector3{-11, 0, 0}, Vector3{-10, 1, 0},
                                            Vector3{-10, 0, 0}, Vector3{-8, 0, 0}, Vector3{-10, 1, 0}));
  // The source has no NORMAL attribute, so these are worked out from the triangles.
  EXPECT_THAT(mesh.Normals(), testing::Each(Vector3{0, 0, 1}));
  // Negating x reverses the first triangle's winding, hence 0, 2, 1. The child is mirrored by its
  // own scale as well; the two reversals cancel, and its corners keep their order.
  EXPECT_THAT(mesh.Indices(), ElementsAre(0, 2, 1, 3, 4, 5));
  EXPECT_EQ(mesh.SubMesh(1), (IndexRange{3, 3}));
  // The source has (1, 0) for this vertex: v is flipped, 1 - 0 = 1.
  EXPECT_EQ(mesh.Uv(0, 1).XY(), (Vector2{1, 1}));
}

TEST_F(ModelPackingTest, ABinaryGltfFileGivesTheSameMesh) {
  // In the binary form the buffer has no uri, because its bytes follow in the BIN chunk.
  std::string json = TriangleGltf({R"("uri": "a.bin", )", ""});
  // Chunks are aligned to four bytes, and JSON may end in spaces. The unsigned negation gives the
  // gap: a size of 10 needs 2, a size of 12 needs 0. The buffer's 68 bytes need none.
  json.append(-json.size() % 4, ' ');
  const std::string buffer = TriangleBuffer();
  const auto chunk = [](const std::string& type, const std::string& data) {
    return std::string(AsText(ByteWriter().Int32(static_cast<int32_t>(data.size())).View())) + type + data;
  };
  // The explicit length keeps the zero byte that completes the four-byte chunk type.
  const std::string chunks = chunk("JSON", json) + chunk({"BIN\0", 4}, buffer);
  // The total counts the header too: magic, version and this size, four bytes each.
  const auto size = static_cast<int32_t>(12 + chunks.size());
  const std::string glb = "glTF" + std::string(AsText(ByteWriter().Int32(2).Int32(size).View())) + chunks;

  const TempFolder elsewhere;
  // Cutting 8 bytes off leaves the lengths in the header and in the BIN chunk larger than what is
  // there, which must be an error that names the file.
  EXPECT_THAT(PackSources({{"content/m/b.glb", glb.substr(0, glb.size() - 8)}}, elsewhere.Path()).Error(),
              testing::StartsWith("content/m/b.glb"));
  Start({{"content/m/a.gltf", TriangleGltf()}, {"content/m/a.bin", buffer}, {"content/m/b.glb", glb}});
  const Mesh &text = LoadAsset<Mesh>("m", "a.gltf"), &binary = LoadAsset<Mesh>("m", "b.glb");
  EXPECT_THAT(binary.Positions(), testing::ElementsAreArray(text.Positions()));
  EXPECT_THAT(binary.Indices(), testing::ElementsAreArray(text.Indices()));
}

TEST_F(ModelPackingTest, PrimitivesHaveTheirSizeAndFaceOutwards) {
  const char* shapes[] = {"Box", "Quad", "Plane", "Sphere", "Cylinder"};
  GameSources sources;
  for (const char* shape : shapes) {
    sources[fmt::format("content/m/{}.mesh.json", shape)] =
        fmt::format(R"({{"shape": "{}", "size": [2, 4, 6], "center": [5, 0, 0]}})", shape);
  }
  Start(sources);
  for (const char* shape : shapes) {
    const Mesh& mesh = LoadAsset<Mesh>("m", shape);
    EXPECT_TRUE(FacesItsNormals(mesh)) << shape;
    // The centre 5 plus half of the width 2 puts the outermost vertex at 6 for each shape.
    EXPECT_NEAR(std::ranges::max(mesh.Positions(), {}, &Vector3::x).x, 6, 1e-5) << shape;
  }
}

TEST_F(ModelPackingTest, MistakesAreReportedByFileAndReason) {
  struct Case {
    const char* file;
    std::string content;
    const char* error;
  };
  const auto material = [](std::string_view rest) {
    return fmt::format(R"({{"shader": "Shaders/Quorvel/Unlit", {}}})", rest);
  };
  // The first entry spells out Case so that the element type of the list can be deduced; the
  // others rely on it.
  for (const auto& [file, content, error] :
       {Case{"m/a.gltf", TriangleGltf({"\"count\": 3", "\"count\": 3000000000"}), "accessor 0 runs past the end"},
        {"m/a.gltf", TriangleGltf({"\"byteOffset\": 60", "\"byteOffset\": 62"}), "an index is out of range"},
        {"m/a.gltf", TriangleGltf({"\"children\": [1]", "\"children\": [0]"}), "node 0 is in the scene twice"},
        {"m/a.gltf", TriangleGltf({"\"mesh\": 1", "\"mesh\": 7"}), "there is no mesh 7"},
        {"m/a.mesh.json", R"({"shape": "Sphere", "segments": 2})", "from 3 to 512"},
        {"m/a.mat.json", material(R"("properties": {"_Colour": 1})"), "properties._Colour: the shader"},
        {"m/a.mat.json", material(R"("properties": {"_MainTex": "b.mesh"})"), "gives no Texture"},
        {"m/a.mat.json", material(R"("keywords": ["COLD"])"), "no keyword \"COLD\""},
        {"m/a.prefab.json", R"({"components": {"MaterialAttach": {"materials": [{"materialId": "b.mesh"}]}}})",
         "is no material of the table"},
        {"m/a.glsl", "", "belongs in content/shaders"},
        {"shaders/a.glsl", "#pragma shader A\n#pragma blend Nothing\n", "line 2"}}) {
    const std::string path = fmt::format("content/{}", file);
    // The buffer and a valid mesh go along with each case, so that "b.mesh" names an asset that
    // exists but has the wrong type.
    const auto result = PackSources(
        {{path, content}, {"content/m/a.bin", TriangleBuffer()}, {"content/m/b.mesh.json", "{}"}}, folder.Path());
    EXPECT_THAT(result.Error(), testing::AllOf(testing::StartsWith(path), testing::HasSubstr(error)));
  }
}

}  // namespace
}  // namespace Quorvel

/*
 * Parses glTF files and joins the scene of a plain one into a single mesh; a file with skins or
 * animations is handed to the rig importer, which shares the parsing, the accessor reader and the
 * node matrices. For a plain file, a MeshJoiner walks the node tree, bakes each node's matrix into
 * the vertices and gathers triangles by material, and Fill then writes the mesh once all nodes are
 * in. The change to the engine's left-handed space is the root matrix of that walk, so it reaches
 * positions, normals and tangents alike. Mistakes in the file are thrown as BadFile and get the
 * file's name at the outermost call.
 */
#include <tiny_gltf.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <numeric>
#include <set>

#include "platform/graphics/resources/mesh.h"
#include "platform/io/http/url.h"
#include "tools/pack/context.h"
#include "tools/pack/meshes/gltf_model.h"
#include "tools/pack/meshes/mesh_importers.h"

namespace Quorvel::Pack {
namespace {

// TEXCOORD_0 and TEXCOORD_1 are read; further sets are ignored.
constexpr int kUvSets = 2;

template <class T>
double ReadInteger(ByteReader& in, bool isNormalized) {
  // Normalized numbers are divided by the largest of their type: the byte 255 gives 1. The signed
  // minimum would fall just below -1, as -128 / 127 does, and is held at -1.
  const double value = in.Read<T>();
  return isNormalized ? std::max(value / std::numeric_limits<T>::max(), -1.0) : value;
}

// Reads one component and moves the reader past it. The normalized flag has no effect on 32-bit
// integers and floats.
double ReadNumber(ByteReader& in, const tinygltf::Accessor& accessor) {
  switch (accessor.componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE: return ReadInteger<int8_t>(in, accessor.normalized);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return ReadInteger<uint8_t>(in, accessor.normalized);
    case TINYGLTF_COMPONENT_TYPE_SHORT: return ReadInteger<int16_t>(in, accessor.normalized);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return ReadInteger<uint16_t>(in, accessor.normalized);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return in.UInt32();
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return in.Float();
  }
  throw BadFile("an accessor has an unknown type of number");
}

}  // namespace

std::vector<glm::dvec4> ReadAccessor(const tinygltf::Model& model, int index) {
  const tinygltf::Accessor& accessor = At(model.accessors, index, "accessor");
  if (accessor.sparse.isSparse) throw BadFile("sparse accessors are not supported");
  const tinygltf::BufferView& view = At(model.bufferViews, accessor.bufferView, "buffer view");
  const int components = tinygltf::GetNumComponentsInType(accessor.type);
  const int stride = accessor.ByteStride(view);
  // Matrices have more than four components and are refused here, so the rig importer reads its
  // bind matrices by itself.
  if (components < 1 || components > 4 || stride < 1) throw BadFile(fmt::format("accessor {} has a bad layout", index));

  ByteReader buffer(At(model.buffers, view.buffer, "buffer").data);
  buffer.Skip(view.byteOffset);
  // Narrowed to the view, so that an accessor cannot run on into the data of the next one.
  ByteReader in(buffer.Take(view.byteLength));
  std::vector<glm::dvec4> elements;
  // Stops at the first failed read, so a huge count in a broken file does not fill the memory.
  while (elements.size() < accessor.count && in.Ok()) {
    // With an offset of 12 and a stride of 32, element 2 starts at 12 + 2 * 32 = 76.
    in.Seek(accessor.byteOffset + elements.size() * stride);
    // The 1 in w lets a matrix move a position, and makes a colour without alpha opaque. A single
    // number, such as an index, lands in x.
    glm::dvec4& element = elements.emplace_back(0, 0, 0, 1);
    for (int i = 0; i < components; ++i) element[i] = ReadNumber(in, accessor);
  }
  if (!in.Ok()) throw BadFile(fmt::format("accessor {} runs past the end of its buffer view", index));
  return elements;
}

// A full matrix takes precedence. Otherwise the parts are multiplied as translation, rotation,
// scale, so the scale acts on a point first.
glm::dmat4 LocalMatrix(const tinygltf::Node& node) {
  if (node.matrix.size() == 16) return glm::make_mat4(node.matrix.data());
  glm::dmat4 matrix(1);
  if (node.translation.size() == 3) matrix = glm::translate(matrix, glm::make_vec3(node.translation.data()));
  // glTF stores x, y, z, w, while this constructor takes w first.
  if (const auto& q = node.rotation; q.size() == 4) matrix *= glm::mat4_cast(glm::dquat(q[3], q[0], q[1], q[2]));
  if (node.scale.size() == 3) matrix = glm::scale(matrix, glm::make_vec3(node.scale.data()));
  return matrix;
}

namespace {

Vector3 ToVector3(glm::vec3 v) { return {v.x, v.y, v.z}; }

/// Joins the primitives of a scene. A stream that only some of them have is filled up for the others.
class MeshJoiner {
 public:
  explicit MeshJoiner(const tinygltf::Model& model) : model_(model) {}

  void AddNode(int index, const glm::dmat4& parent) {
    const tinygltf::Node& node = At(model_.nodes, index, "node");
    // This also ends the recursion if a node is among its own descendants.
    if (!visited_.insert(index).second) throw BadFile(fmt::format("node {} is in the scene twice", index));
    const glm::dmat4 matrix = parent * LocalMatrix(node);
    if (node.mesh >= 0) {
      for (const auto& primitive : At(model_.meshes, node.mesh, "mesh").primitives) AddPrimitive(primitive, matrix);
    }
    for (const int child : node.children) AddNode(child, matrix);
  }

  void Fill(Mesh& mesh) {
    std::vector<uint32_t> indices;
    std::vector<IndexRange> subMeshes;
    // The map yields ascending material numbers, and sub-meshes follow that order without gaps: 6
    // corners of material 0 and 3 of material 2 give the ranges {0, 6} and {6, 3}. Primitives
    // without a material have the number -1 and come first.
    for (const auto& [material, triangles] : trianglesByMaterial_) {
      subMeshes.push_back({static_cast<int32_t>(indices.size()), static_cast<int32_t>(triangles.size())});
      indices.insert(indices.end(), triangles.begin(), triangles.end());
    }
    if (indices.empty()) throw BadFile("its scene has no triangles");

    mesh.SetPositions(positions_);
    mesh.SetIndices(indices, subMeshes);
    mesh.SetTangents(FilledUp(tangents_, kPlainTangent));
    mesh.SetColors(FilledUp(colors_, Color32::White()));
    for (int set = 0; set < kUvSets; ++set) mesh.SetUvs(set, FilledUp(uvs_[set], {}));

    // Worked out for all, and then replaced by those that the file has.
    mesh.RecalculateNormals();
    // Fills up with zero vectors, which stand for a missing normal in the loop below.
    normals_.resize(positions_.size());
    for (size_t i = 0; i < normals_.size(); ++i) {
      if (normals_[i] == Vector3{}) normals_[i] = mesh.Normals()[i];
    }
    mesh.SetNormals(normals_);
  }

 private:
  static constexpr Vector4 kPlainTangent{1, 0, 0, 1};

  template <class T>
  std::span<const T> FilledUp(std::vector<T>& stream, T filler) const {
    // An empty stream stays empty, as no primitive had it. Otherwise this covers the primitives
    // after the last one that had it.
    if (!stream.empty()) stream.resize(positions_.size(), filler);
    return stream;
  }

  void AddPrimitive(const tinygltf::Primitive& primitive, const glm::dmat4& matrix) {
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES) throw BadFile("only lists of triangles are supported");
    if (!primitive.attributes.contains("POSITION")) throw BadFile("a primitive has no positions");
    const size_t first = positions_.size();
    for (const glm::dvec4& position : ReadAccessor(model_, primitive.attributes.at("POSITION"))) {
      positions_.push_back(ToVector3(matrix * position));
    }

    const auto addStream = [&](const std::string& name, auto& stream, auto filler, auto convert) {
      if (!primitive.attributes.contains(name)) return;
      // Covers earlier primitives that lack this stream. If the first has 4 vertices and no
      // colours and the second has 3 with colours, 4 white ones are put in before the 3, which
      // makes 7, as many as the positions.
      stream.resize(first, filler);
      for (const glm::dvec4& each : ReadAccessor(model_, primitive.attributes.at(name)))
        stream.push_back(convert(each));
      if (stream.size() != positions_.size()) throw BadFile(name + " does not have one entry for each position");
    };
    const glm::dmat3 turn(matrix);
    // The inverse transpose keeps normals upright under uneven scales. With x doubled, the edge
    // (1, -1, 0) becomes (2, -1, 0) and its normal (1, 1, 0) becomes (0.5, 1, 0): their dot
    // product is still 0.
    const glm::dmat3 turnNormal = glm::transpose(glm::inverse(turn));
    // The negated x of the root counts too, so this holds for an ordinary node, and not for one
    // that the file itself mirrors.
    const bool isMirrored = glm::determinant(turn) < 0;
    addStream("NORMAL", normals_, Vector3{},
              [&](glm::dvec3 normal) { return Normalized(ToVector3(turnNormal * normal)); });
    addStream("TANGENT", tangents_, kPlainTangent, [&](glm::dvec4 tangent) {
      const Vector3 along = Normalized(ToVector3(turn * glm::dvec3(tangent)));
      // A mirror reverses cross products, and w is the sign with which the bitangent is made from
      // one.
      return Vector4{along.x, along.y, along.z, static_cast<float>(isMirrored ? -tangent.w : tangent.w)};
    });
    addStream("COLOR_0", colors_, Color32::White(), [](glm::vec4 c) { return ToColor32({c.r, c.g, c.b, c.a}); });
    for (int set = 0; set < kUvSets; ++set) {
      // Pictures start at the top in glTF, and at the bottom here.
      addStream(fmt::format("TEXCOORD_{}", set), uvs_[set], Vector2{}, [](glm::vec2 uv) {
        return Vector2{uv.x, 1 - uv.y};
      });
    }
    AddTriangles(primitive, first, isMirrored);
  }

  // The file counts vertices within the primitive, so `first` is added to reach the joined list.
  // Without indices, the vertices are taken in their order.
  void AddTriangles(const tinygltf::Primitive& primitive, size_t first, bool isMirrored) {
    const size_t vertexCount = positions_.size() - first;
    std::vector<uint32_t> corners;
    if (primitive.indices < 0) {
      corners.resize(vertexCount);
      std::iota(corners.begin(), corners.end(), static_cast<uint32_t>(first));
    } else {
      for (const glm::dvec4& index : ReadAccessor(model_, primitive.indices)) {
        // Written as a negation so that a NaN, which fails every comparison, is refused as well.
        if (!(index.x >= 0 && index.x < static_cast<double>(vertexCount))) throw BadFile("an index is out of range");
        corners.push_back(static_cast<uint32_t>(first) + static_cast<uint32_t>(index.x));
      }
    }
    if (corners.size() % 3 != 0) throw BadFile("a primitive's corners do not make whole triangles");
    // Swapping two corners, 0, 1, 2 to 0, 2, 1, keeps the front of a mirrored triangle in front.
    for (size_t i = 0; isMirrored && i < corners.size(); i += 3) std::swap(corners[i + 1], corners[i + 2]);
    std::ranges::copy(corners, std::back_inserter(trianglesByMaterial_[primitive.material]));
  }

  // A reference, so the model must outlive the joiner.
  const tinygltf::Model& model_;
  std::set<int> visited_;
  std::vector<Vector3> positions_;
  std::vector<Vector3> normals_;
  std::vector<Vector4> tangents_;
  std::vector<Color32> colors_;
  std::array<std::vector<Vector2>, kUvSets> uvs_;
  std::map<int, std::vector<uint32_t>> trianglesByMaterial_;
};

}  // namespace

tinygltf::Model ParseGltf(Context& context, const std::string& file) {
  const Bytes bytes = context.tree.Read(file);
  const auto size = static_cast<unsigned>(bytes.size());
  const std::filesystem::path folder = FolderOf(file);
  const std::string fullFolder = context.tree.FullPath(folder.string());

  tinygltf::TinyGLTF parser;
  // Reports success without decoding anything; without a loader of its own the parser would try to
  // read the pictures.
  parser.SetImageLoader([](auto...) { return true; }, nullptr);  // Pictures are assets of their own.
  tinygltf::Model model;
  std::string error;
  std::string warning;
  const bool isParsed =
      AsText(bytes).starts_with("glTF")
          ? parser.LoadBinaryFromMemory(&model, &error, &warning, bytes.data(), size, fullFolder)
          : parser.LoadASCIIFromString(&model, &error, &warning, AsText(bytes).data(), size, fullFolder);
  // Keeps the first line of the parser's message, or the whole if it has just one.
  if (!isParsed) throw BadFile(error.substr(0, error.find('\n')));

  for (const tinygltf::Buffer& buffer : model.buffers) {
    if (buffer.uri.empty() || tinygltf::IsDataURI(buffer.uri)) continue;
    // Claimed, so that the buffer is not taken for content of its own. In the folder
    // "content/models", the address "../bin/my%20mesh.bin" becomes "content/bin/my mesh.bin".
    context.tree.Claim((folder / PercentDecode(buffer.uri)).lexically_normal().string());
  }
  return model;
}

void ImportGltfMesh(Context& context, SourceAsset& asset) try {
  const tinygltf::Model model = ParseGltf(context, asset.file);
  if (!model.skins.empty() || !model.animations.empty()) return ImportGltfRig(context, asset, model);
  // glTF is right-handed and the engine left-handed. Negating x keeps what is up and what is in front.
  const glm::dmat4 toEngine = glm::scale(glm::dmat4(1), {-1, 1, 1});
  MeshJoiner joiner(model);
  for (const int node : At(model.scenes, std::max(model.defaultScene, 0), "scene").nodes)
    joiner.AddNode(node, toEngine);
  joiner.Fill(asset.Add<Mesh>());
} catch (const BadFile& error) {
  // BadFile is std::out_of_range, so a failed at() of a standard container ends up here too, as do
  // the errors of the rig importer.
  throw SourceError(asset.file, error.what());
}

}  // namespace Quorvel::Pack

/*
 * Builds an animated object from a parsed glTF file: a template of the node tree, a skinned mesh
 * and renderer for each skinned node of the scene, an avatar of the bones, and a clip for each
 * animation. The Rig comes first, since the skins look up their bones in it and the clips their
 * paths. Node placements, vertices, bind matrices and animation keys are each mirrored in x as
 * they are read; they work together in skinning, so a change to one must be made to all. The
 * options are read at the end and set the material, the controller and the levels of detail.
 */
#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "platform/animation/animator.h"
#include "platform/animation/skinned_mesh_renderer.h"
#include "platform/assets/archive/archive_format.h"
#include "platform/assets/object_template.h"
#include "platform/graphics/scene/lod_group.h"
#include "platform/objects/transform.h"
#include "tools/pack/context.h"
#include "tools/pack/meshes/gltf_model.h"
#include "tools/pack/source/json_fields.h"

namespace Quorvel::Pack {
namespace {

// glTF is right-handed and the engine left-handed: x is negated, which turns a rotation's y and z parts round.
Vector3 Point(const glm::dvec4& v) {
  return {static_cast<float>(-v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}
// A quarter turn about y, (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707).
Quaternion Turn(const glm::dvec4& q) {
  return {static_cast<float>(q.x), static_cast<float>(-q.y), static_cast<float>(-q.z), static_cast<float>(q.w)};
}

/// The matrix in engine space: negated x on both sides.
Matrix4x4 ToEngine(const glm::dmat4& m) {
  Matrix4x4 out;
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      // A sign changes where just one of row and column is 0. The x of a translation, in row 0 and
      // column 3, is negated; the element at (0, 0) is negated twice and stays. glm takes the
      // column first.
      const double sign = (row == 0) != (column == 0) ? -1 : 1;
      out(row, column) = static_cast<float>(m[column][row] * sign);
    }
  }
  return out;
}

// The index must be valid. An unnamed node 3 becomes "node3", so that it still has a path.
std::string NodeName(const tinygltf::Model& model, int index) {
  const std::string& name = model.nodes[index].name;
  return name.empty() ? fmt::format("node{}", index) : name;
}

// Makes the scene objects of all nodes in the scene at once, and remembers object and path by node
// number for the skins and clips.
class Rig {
 public:
  Rig(const tinygltf::Model& model, std::string_view rootName) : model_(model) {
    root_ = ObjectTemplate::NewRoot(rootName);
    // Null means not visited yet, and stays for nodes outside the scene.
    objects_.assign(model.nodes.size(), nullptr);
    paths_.assign(model.nodes.size(), "");
    for (const int node : At(model.scenes, std::max(model.defaultScene, 0), "scene").nodes) {
      AddNode(node, root_->GetTransform(), "");
    }
  }

  SceneObject& Root() const { return *root_; }
  // Null if the node is not in the scene; an impossible number throws.
  SceneObject* Object(int node) const { return At(objects_, node, "node"); }
  const std::string& Path(int node) const { return At(paths_, node, "node"); }

 private:
  void AddNode(int index, Transform& parent, const std::string& parentPath) {
    const tinygltf::Node& node = At(model_.nodes, index, "node");
    // Also keeps a node that is its own descendant from recursing without end.
    if (objects_[index]) throw BadFile(fmt::format("node {} is in the scene twice", index));
    auto* object = New<SceneObject>(NodeName(model_, index));
    object->MoveToScene(SceneId::Template);
    objects_[index] = object;
    // Paths leave out the root: a node "hips" below a top node "armature" has the path
    // "armature/hips".
    paths_[index] = parentPath.empty() ? object->Name() : parentPath + "/" + object->Name();
    Transform& transform = object->GetTransform();
    transform.SetParent(&parent, false);
    // Taken through the matrix, so that nodes given by a matrix and nodes given by parts are
    // mirrored in the same way.
    const Matrix4x4 local = ToEngine(LocalMatrix(node));
    transform.SetLocalPosition(local.Position());
    transform.SetLocalRotation(local.Rotation());
    transform.SetLocalScale(local.LossyScale());
    for (const int child : node.children) AddNode(child, transform, paths_[index]);
  }

  const tinygltf::Model& model_;
  SceneObject* root_;
  std::vector<SceneObject*> objects_;
  std::vector<std::string> paths_;
};

/// The skinned mesh of a node: positions in the mesh's own space, and the weights of its four strongest bones.
void FillSkinnedMesh(const tinygltf::Model& model, const tinygltf::Mesh& source, const tinygltf::Skin& skin,
                     Mesh& mesh) {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Vector2> uvs;
  std::vector<Color32> colors;
  std::vector<Vector4> boneIndices;
  std::vector<Vector4> boneWeights;
  std::vector<uint32_t> indices;
  std::vector<IndexRange> subMeshes;
  // Each primitive becomes a sub-mesh of its own, in the file's order, even if two share a
  // material.
  for (const tinygltf::Primitive& primitive : source.primitives) {
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES) throw BadFile("only lists of triangles are supported");
    const auto stream = [&](const char* name) {
      const auto found = primitive.attributes.find(name);
      // A missing attribute gives an empty list, which `fits` below reports as false.
      return found == primitive.attributes.end() ? std::vector<glm::dvec4>() : ReadAccessor(model, found->second);
    };
    const std::vector<glm::dvec4> points = stream("POSITION");
    if (points.empty()) throw BadFile("a primitive has no positions");
    const auto first = static_cast<uint32_t>(positions.size());
    // Tells whether the attribute is there, and refuses one whose count differs from the
    // positions, as the loop below reads them all with the same index.
    const auto fits = [&](const std::vector<glm::dvec4>& values, const char* name) {
      if (!values.empty() && values.size() != points.size()) {
        throw BadFile(fmt::format("{} does not have one entry for each position", name));
      }
      return !values.empty();
    };
    const std::vector<glm::dvec4> normalValues = stream("NORMAL");
    const std::vector<glm::dvec4> uvValues = stream("TEXCOORD_0");
    const std::vector<glm::dvec4> colorValues = stream("COLOR_0");
    const std::vector<glm::dvec4> joints = stream("JOINTS_0");
    const std::vector<glm::dvec4> weights = stream("WEIGHTS_0");
    const bool hasNormals = fits(normalValues, "NORMAL");
    const bool hasUvs = fits(uvValues, "TEXCOORD_0");
    const bool hasColors = fits(colorValues, "COLOR_0");
    if (!fits(joints, "JOINTS_0") || !fits(weights, "WEIGHTS_0")) throw BadFile("a skinned primitive has no weights");
    for (size_t i = 0; i < points.size(); ++i) {
      positions.push_back(Point(points[i]));
      // A zero vector marks a missing normal for the check after the loop.
      normals.push_back(hasNormals ? Point(normalValues[i]) : Vector3{});
      const glm::dvec4 c = hasColors ? colorValues[i] : glm::dvec4(1);
      colors.push_back(ToColor32(
          {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), static_cast<float>(c.a)}));
      // v is turned round, because pictures start at the top in glTF and at the bottom in the
      // engine.
      uvs.push_back(hasUvs ? Vector2{static_cast<float>(uvValues[i].x), static_cast<float>(1 - uvValues[i].y)}
                           : Vector2{});
      std::array<std::pair<double, double>, 4> pairs;
      double total = 0;
      for (int k = 0; k < 4; ++k) {
        // A joint number is a place in the skin's list, not a node number. It is checked even
        // where its weight is 0, and the negation refuses a NaN too.
        if (!(joints[i][k] >= 0 && joints[i][k] < static_cast<double>(skin.joints.size()))) {
          throw BadFile(fmt::format("vertex {} names joint {}, which the skin lacks", i, joints[i][k]));
        }
        // The weight stands first in the pair, so that the sort goes by it. A negative weight
        // counts as 0.
        pairs[k] = {std::max(weights[i][k], 0.0), joints[i][k]};
        total += pairs[k].first;
      }
      // Strongest first, then scaled to a sum of 1. Weights 0.2, 0.5, 0, 0.1 add up to 0.8 and
      // become 0.625, 0.25, 0.125, 0; the joints move along with them.
      std::ranges::sort(pairs, std::greater<>());
      // A vertex without any weight keeps four zeros instead of being divided by 0.
      if (!(total > 0)) total = 1;
      boneWeights.push_back({static_cast<float>(pairs[0].first / total), static_cast<float>(pairs[1].first / total),
                             static_cast<float>(pairs[2].first / total), static_cast<float>(pairs[3].first / total)});
      boneIndices.push_back({static_cast<float>(pairs[0].second), static_cast<float>(pairs[1].second),
                             static_cast<float>(pairs[2].second), static_cast<float>(pairs[3].second)});
    }
    const auto firstIndex = static_cast<int32_t>(indices.size());
    std::vector<uint32_t> corners;
    if (primitive.indices < 0) {
      // Without indices, the vertices are taken in their order.
      for (uint32_t i = 0; i < points.size(); ++i) corners.push_back(i);
    } else {
      for (const glm::dvec4& index : ReadAccessor(model, primitive.indices)) {
        if (!(index.x >= 0 && index.x < static_cast<double>(points.size()))) throw BadFile("an index is out of range");
        corners.push_back(static_cast<uint32_t>(index.x));
      }
    }
    if (corners.size() % 3 != 0) throw BadFile("a primitive's corners do not make whole triangles");
    // The mirror turns the triangles round.
    for (size_t i = 0; i < corners.size(); i += 3) {
      // Done for every triangle, as the node's own matrix, mirrored or not, is not applied to
      // these positions. With `first` at 10, the corners 0, 1, 2 become 10, 12, 11.
      indices.insert(indices.end(), {first + corners[i], first + corners[i + 2], first + corners[i + 1]});
    }
    subMeshes.push_back({firstIndex, static_cast<int32_t>(corners.size())});
  }
  mesh.SetPositions(positions);
  mesh.SetIndices(indices, subMeshes);
  mesh.SetUvs(0, uvs);
  mesh.SetColors(colors);
  mesh.SetBoneWeights(boneIndices, boneWeights);
  // All or nothing: one missing normal has them all worked out anew, which needs the positions and
  // indices set above. The importer of plain meshes fills single gaps instead.
  if (std::ranges::all_of(normals, [](Vector3 n) { return n != Vector3{}; })) {
    mesh.SetNormals(normals);
  } else {
    mesh.RecalculateNormals();
  }

  // Identity is what glTF prescribes for a skin that names no matrices.
  std::vector<Matrix4x4> bindposes(skin.joints.size(), Matrix4x4::Identity());
  if (skin.inverseBindMatrices >= 0) {
    // Read by hand, since ReadAccessor takes four components at most.
    const tinygltf::Accessor& accessor = At(model.accessors, skin.inverseBindMatrices, "accessor");
    if (accessor.type != TINYGLTF_TYPE_MAT4 || accessor.count != skin.joints.size()) {
      throw BadFile("a skin's inverse bind matrices do not match its joints");
    }
    const tinygltf::BufferView& view = At(model.bufferViews, accessor.bufferView, "buffer view");
    const std::vector<unsigned char>& data = At(model.buffers, view.buffer, "buffer").data;
    const size_t start = view.byteOffset + accessor.byteOffset;
    // A matrix is 16 floats of 4 bytes, 64 in all, and they are read as lying end to end. Three
    // joints from byte 100 on need a buffer of at least 292 bytes.
    if (accessor.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || start + accessor.count * 64 > data.size()) {
      throw BadFile("a skin's inverse bind matrices run past their buffer");
    }
    for (size_t j = 0; j < skin.joints.size(); ++j) {
      float values[16];
      // Copied, because the bytes need not be aligned for a float.
      std::memcpy(values, data.data() + start + j * 64, sizeof(values));
      bindposes[j] = ToEngine(glm::dmat4(glm::make_mat4(values)));
    }
  }
  mesh.SetBindposes(bindposes);
}

/// Keys whose pieces between them are straight, stepped or the file's own cubic ones.
std::vector<AnimationCurve> Curves(const tinygltf::AnimationSampler& sampler, const std::vector<double>& times,
                                   const std::vector<std::vector<float>>& values, int width) {
  // One curve for each component, so a rotation gives four and a position three.
  std::vector<AnimationCurve> curves(width);
  const bool isCubic = sampler.interpolation == "CUBICSPLINE";
  const bool isStep = sampler.interpolation == "STEP";
  for (int axis = 0; axis < width; ++axis) {
    std::vector<Keyframe>& keys = curves[axis].keys;
    for (size_t k = 0; k < times.size(); ++k) {
      // A cubic sampler has three entries for each time: the tangent in, the value and the tangent
      // out. Key 2 has them at 6, 7 and 8. The caller has checked that there are enough.
      Keyframe key{static_cast<float>(times[k]), values[isCubic ? k * 3 + 1 : k][axis]};
      if (isCubic) {
        key.inTangent = values[k * 3][axis];
        key.outTangent = values[k * 3 + 2][axis];
      } else if (isStep) {
        // An infinite tangent holds the value up to the next key.
        key.outTangent = std::numeric_limits<float>::infinity();
      }
      keys.push_back(key);
    }
    // A straight piece has the same slope at both ends: from 2 at 1 s to 3 at 1.5 s it is 2. Two
    // keys at the same time get the slope 0 instead of a division by 0. The outer tangents of the
    // first and last key are left alone.
    for (size_t k = 0; !isCubic && !isStep && k + 1 < keys.size(); ++k) {
      const float span = keys[k + 1].time - keys[k].time;
      const float slope = span > 0 ? (keys[k + 1].value - keys[k].value) / span : 0;
      keys[k].outTangent = slope;
      keys[k + 1].inTangent = slope;
    }
  }
  return curves;
}

// Turns each channel into three or four curves, bound to the path of its node in the rig. The clip
// belongs to the caller's asset and is filled in place.
AnimationClip& MakeClip(const tinygltf::Model& model, const tinygltf::Animation& animation, const Rig& rig,
                        AnimationClip& clip) {
  std::vector<ClipCurve> curves;
  for (const tinygltf::AnimationChannel& channel : animation.channels) {
    const tinygltf::AnimationSampler& sampler = At(animation.samplers, channel.sampler, "sampler");
    const std::string& target = channel.target_path;
    if (target == "weights") throw BadFile(fmt::format("animation \"{}\" moves morph weights", animation.name));
    std::vector<double> times;
    for (const glm::dvec4& time : ReadAccessor(model, sampler.input)) {
      // Equal times may follow each other; an earlier time or a NaN may not.
      if (!times.empty() && !(time.x >= times.back())) {
        throw BadFile(fmt::format("animation \"{}\" has its times out of order", animation.name));
      }
      times.push_back(time.x);
    }
    std::vector<std::vector<float>> values;
    // q and -q are the same turn. The first key is compared with the identity: (0, 0, 0.6, -0.8)
    // has the dot product -0.8 with it and becomes (0, 0, -0.6, 0.8).
    Quaternion previous{0, 0, 0, 1};
    for (const glm::dvec4& each : ReadAccessor(model, sampler.output)) {
      if (target == "rotation") {
        // Cubic entries keep their signs, as tangents and values alternate there, and turning a
        // value without its tangents would bend the curve.
        Quaternion q = Turn(each);
        // Each key on the same side of the sphere as the one before, so that blending the parts stays short.
        if (sampler.interpolation != "CUBICSPLINE" && Dot(q, previous) < 0) q = {-q.x, -q.y, -q.z, -q.w};
        previous = q;
        values.push_back({q.x, q.y, q.z, q.w});
      } else if (target == "translation") {
        const Vector3 p = Point(each);
        values.push_back({p.x, p.y, p.z});
      } else {
        // A scale needs no mirroring, since negating x on both sides leaves a diagonal matrix as
        // it is. Unknown targets pass through here too, and are refused below.
        values.push_back({static_cast<float>(each.x), static_cast<float>(each.y), static_cast<float>(each.z)});
      }
    }
    const size_t perKey = sampler.interpolation == "CUBICSPLINE" ? 3 : 1;
    // Curves relies on this count when it picks the entries of a key.
    if (values.size() != times.size() * perKey) {
      throw BadFile(fmt::format("animation \"{}\" has not one value for each time", animation.name));
    }
    const char* prefix = target == "translation" ? "localPosition."
                         : target == "rotation"  ? "localRotation."
                         : target == "scale"     ? "localScale."
                                                 : nullptr;
    if (!prefix) throw BadFile(fmt::format("animation \"{}\" moves \"{}\"", animation.name, target));
    const int width = target == "rotation" ? 4 : 3;
    const std::vector<AnimationCurve> axes = Curves(sampler, times, values, width);
    for (int axis = 0; axis < width; ++axis) {
      // A curve is named by node path and component, such as "armature/hips" with
      // "localPosition.x".
      curves.push_back({rig.Path(channel.target_node), std::string(prefix) + "xyzw"[axis], axes[axis]});
    }
  }
  // Every clip repeats, as the importer takes no wrap mode from the file.
  clip.wrapMode = WrapMode::Loop;
  clip.SetCurves(std::move(curves));
  return clip;
}

/// A level-of-detail group on the root, one level for each transition height. A renderer whose name contains "LOD"
/// and a level's number belongs to that level; any other to the first. The group's size is the meshes' height.
void AddLODGroup(SceneObject& root, std::span<SkinnedMeshRenderer* const> renderers, std::span<const float> heights) {
  // Needs at least one height, because level 0 takes the renderers without a number.
  auto* group = root.AddComponent<LODGroup>();
  group->lods.resize(heights.size());
  for (size_t i = 0; i < heights.size(); ++i) group->lods[i].screenRelativeTransitionHeight = heights[i];
  std::optional<Bounds> bounds;
  for (SkinnedMeshRenderer* renderer : renderers) {
    size_t level = 0;
    // The highest match wins. With 13 levels, "LOD12" also contains "LOD1", but 12 comes later and
    // replaces it.
    for (size_t i = 1; i < heights.size(); ++i) {
      if (renderer->Name().find(fmt::format("LOD{}", i)) != std::string::npos) level = i;
    }
    group->lods[level].renderers.emplace_back(renderer);
    // Starts from the first renderer's box, as an empty one at the origin would draw the origin
    // in.
    bounds ? bounds->Encapsulate(renderer->localBounds) : void(bounds = renderer->localBounds);
  }
  if (bounds) group->size = bounds->Size().y;
}

}  // namespace

void ImportGltfRig(Context& context, SourceAsset& asset, const tinygltf::Model& model) {
  const std::string stem(ArchiveFormat::Stem(asset.name));
  Rig rig(model, stem);

  auto& avatar = asset.Add<Avatar>();
  std::vector<SkinnedMeshRenderer*> renderers;
  for (size_t index = 0; index < model.nodes.size(); ++index) {
    const tinygltf::Node& node = model.nodes[index];
    // A mesh without a skin gets no renderer; its node is still part of the tree.
    if (node.mesh < 0 || node.skin < 0) continue;
    const tinygltf::Skin& skin = At(model.skins, node.skin, "skin");
    if (std::ssize(skin.joints) > SkinnedMeshRenderer::kMostBones) {
      throw BadFile(fmt::format("skin {} has {} joints, more than {}", node.skin, skin.joints.size(),
                                SkinnedMeshRenderer::kMostBones));
    }
    SceneObject* object = rig.Object(static_cast<int>(index));
    // A node outside the scene has no object and is passed over.
    if (!object) continue;
    // A mesh for each node, even if two nodes share one in the file, because the weights are
    // checked against the node's own skin and the bind matrices come from it.
    auto& mesh = asset.Add<Mesh>();
    FillSkinnedMesh(model, At(model.meshes, node.mesh, "mesh"), skin, mesh);
    std::vector<Transform*> bones;
    for (const int joint : skin.joints) {
      SceneObject* bone = rig.Object(joint);
      if (!bone) throw BadFile(fmt::format("joint {} is not in the scene", joint));
      // In the order of the skin's joints, since the bone indices in the mesh are places in this
      // list.
      bones.push_back(&bone->GetTransform());
      // The avatar finds bones by name: the first of a name is kept, so a joint shared by several
      // skins is entered once.
      if (!avatar.PathOf(bone->Name())) avatar.bones.push_back({bone->Name(), rig.Path(joint)});
    }
    // The mesh hangs from the root in its own space; the node's own placement plays no part in skinning.
    auto* holder = New<SceneObject>(object->Name() + "_skin");
    holder->MoveToScene(SceneId::Template);
    holder->GetTransform().SetParent(&rig.Root().GetTransform(), false);
    auto* renderer = holder->AddComponent<SkinnedMeshRenderer>();
    renderer->sharedMesh = &mesh;
    renderer->SetBones(bones);
    // The first joint of the skin serves as the root bone, whatever its place in the tree.
    renderer->rootBone = bones.empty() ? nullptr : bones.front();
    // Read once the mesh is filled; AddLODGroup later takes its size from these boxes.
    renderer->localBounds = mesh.GetBounds();
    renderers.push_back(renderer);
  }
  auto* animator = rig.Root().AddComponent<Animator>();
  animator->SetAvatar(&avatar);
  // Comes after the rig is complete, as the clips take their paths from it. An unnamed second
  // animation is called "animation1".
  for (size_t i = 0; i < model.animations.size(); ++i) {
    const tinygltf::Animation& animation = model.animations[i];
    auto& clip = MakeClip(model, animation, rig, asset.Add<AnimationClip>());
    clip.SetName(ArchiveFormat::LowerCase(animation.name.empty() ? fmt::format("animation{}", i) : animation.name));
  }
  asset.Add<ObjectTemplate>().SetRoot(rig.Root());

  // Last: a controller may name this file's own clips.
  Ref<Material> material;
  Ref<RuntimeAnimatorController> controller;
  std::vector<float> lodHeights;
  if (const std::optional<JsonNode> options = context.tree.ReadOptions(asset.file)) {
    JsonFields fields(context, *options);
    fields.Field("material", material);
    fields.Field("controller", controller);
    fields.Field("lodHeights", lodHeights);
    fields.Finish();
  }
  // Without options the material is null, and the renderers are given that.
  for (SkinnedMeshRenderer* renderer : renderers) renderer->SetSharedMaterial(material.Get());
  if (controller) animator->SetRuntimeController(controller.Get());
  // Called last and only with heights, as it needs the finished renderers and at least one level.
  if (!lodHeights.empty()) AddLODGroup(rig.Root(), renderers, lodHeights);
}

}  // namespace Quorvel::Pack

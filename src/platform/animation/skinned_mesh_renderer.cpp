/*
 * Poses skinned meshes. SkinMatrices makes a matrix for each bind pose from the bones' current
 * transforms; Update packs these into a property block for the vertex shader, while BakeMesh
 * applies them on the CPU to give a plain mesh. Enabled renderers stand in one shared list, which
 * UpdateAll walks in the PostLateUpdate phase, after the bones have been moved for the frame.
 */
#include "platform/animation/skinned_mesh_renderer.h"

#include <algorithm>

#include "platform/assets/fields/fields.h"
#include "platform/assets/fields/math_fields.h"
#include "platform/graphics/resources/property_id.h"
#include "platform/objects/loop/frame_step.h"
#include "platform/objects/transform.h"

namespace Engine {
namespace {

// In the order of enabling. These are plain pointers, so OnDisable has to take a renderer out
// before it dies.
std::vector<SkinnedMeshRenderer*> enabled;

// Apart from Auto, the enum's values are the counts themselves: Bone2 gives 2.
int WeightsOf(SkinQuality quality) { return quality == SkinQuality::Auto ? 4 : static_cast<int>(quality); }

FrameStep stepping(Phase::PostLateUpdate, SkinnedMeshRenderer::UpdateAll);

void JoinFrame() { stepping.Join(); }

/// The blend of a vertex's bones, as the vertex shader makes it.
Matrix4x4 Blend(std::span<const Matrix4x4> matrices, Vector4 indices, Vector4 weights, int count) {
  Matrix4x4 sum = Matrix4x4::Zero();
  float total = 0;
  for (int i = 0; i < count; ++i) {
    // Tested as a float: a damaged index may lie beyond what an integer holds, or be no number at all.
    const float bone = indices[i];
    const bool isBone = bone >= 0 && bone < static_cast<float>(matrices.size());
    // An index that names no matrix counts as a bone at rest. Its weight still enters the sum, so
    // it holds the vertex back rather than being left out.
    const Matrix4x4& matrix = isBone ? matrices[static_cast<size_t>(bone)] : Matrix4x4::Identity();
    for (int column = 0; column < 4; ++column) sum.columns[column] += matrix.columns[column] * weights[i];
    total += weights[i];
  }
  // Negated so that a total that is no number also ends here, not only zero or less. The division
  // below makes up for weights that `count` cuts off: of 0.5, 0.3 and 0.2 with a count of 2, the
  // total is 0.8 and the first bone gets 0.625.
  if (!(total > 0)) return Matrix4x4::Identity();
  for (Vector4& column : sum.columns) column = column / total;
  return sum;
}

}  // namespace

void SkinnedMeshRenderer::SetBones(std::span<Transform* const> bones) { bones_.assign(bones.begin(), bones.end()); }

void SkinnedMeshRenderer::SkinMatrices(std::vector<Matrix4x4>& out) const {
  out.clear();
  const Mesh* mesh = sharedMesh.Get();
  if (!mesh) return;
  const Matrix4x4 worldToMesh = Inverse(MeshToWorld());
  const std::span<const Matrix4x4> bindposes = mesh->Bindposes();
  // The bind poses set the number of matrices, not the bones: 3 bind poses with 2 bones give 3
  // matrices, the last of them the identity. The product is read from the right: the bind pose
  // takes a vertex into its bone's space, the bone takes it to the world, and worldToMesh brings
  // it back to the mesh.
  for (size_t i = 0; i < bindposes.size() && i < static_cast<size_t>(kMostBones); ++i) {
    const Transform* bone = i < bones_.size() ? bones_[i].Get() : nullptr;
    out.push_back(bone ? worldToMesh * bone->LocalToWorld() * bindposes[i] : Matrix4x4::Identity());
  }
}

void SkinnedMeshRenderer::Update() {
  SkinMatrices(matrices_);
  // The fourth row of an affine matrix is always 0, 0, 0, 1, so three are enough. Matrix 2 fills
  // rows 6 to 8.
  rows_.resize(matrices_.size() * 3);
  for (size_t i = 0; i < matrices_.size(); ++i) {
    for (int row = 0; row < 3; ++row) rows_[i * 3 + row] = matrices_[i].Row(row);
  }
  static const PropertyId kRows = PropertyId("_SkinRows");
  static const PropertyId kWeights = PropertyId("_SkinWeights");
  block_ = PropertyBlock();
  block_.SetVectorArray(kRows, rows_);
  block_.SetFloat(kWeights, matrices_.empty() ? 0.f : static_cast<float>(WeightsOf(quality)));
  SetPropertyBlock(&block_);
}

void SkinnedMeshRenderer::UpdateAll() {
  for (SkinnedMeshRenderer* renderer : enabled) Guarded([&] { renderer->Update(); });
}

void SkinnedMeshRenderer::BakeMesh(Mesh& into) const {
  const Mesh* mesh = sharedMesh.Get();
  if (!mesh) {
    into.Clear();
    return;
  }
  std::vector<Matrix4x4> matrices;
  SkinMatrices(matrices);
  const std::span<const Vector3> positions = mesh->Positions();
  const std::span<const Vector3> normals = mesh->Normals();
  const std::span<const Vector4> indices = mesh->BoneIndices();
  const std::span<const Vector4> weights = mesh->BoneWeights();
  // Without an index and a weight for every position the mesh is copied unbent.
  const bool isSkinned = !matrices.empty() && indices.size() == positions.size() && weights.size() == positions.size();
  std::vector<Vector3> bentPositions(positions.begin(), positions.end());
  std::vector<Vector3> bentNormals(normals.begin(), normals.end());
  for (size_t i = 0; isSkinned && i < positions.size(); ++i) {
    const Matrix4x4 blend = Blend(matrices, indices[i], weights[i], WeightsOf(quality));
    bentPositions[i] = blend.MultiplyPointAffine(positions[i]);
    // A mesh may have no normals. Blended matrices can change a normal's length, hence the scaling
    // back to one.
    if (i < bentNormals.size()) bentNormals[i] = Normalized(blend.MultiplyVector(normals[i]));
  }
  // `into` must be another mesh than the shared one, since it is cleared before the tangents,
  // colors, UVs and indices are copied over.
  into.Clear();
  into.SetPositions(bentPositions);
  into.SetNormals(bentNormals);
  into.SetTangents(mesh->Tangents());
  into.SetColors(mesh->Colors());
  for (int channel = 0; channel < Mesh::kUvChannels; ++channel) {
    std::vector<Vector4> uvs;
    // A channel without values is passed on as an empty list, not as one value for each vertex.
    for (int vertex = 0; vertex < mesh->VertexCount() && !mesh->UvValues(channel).empty(); ++vertex) {
      uvs.push_back(mesh->Uv(channel, vertex));
    }
    into.SetUvs(channel, uvs);
  }
  std::vector<IndexRange> subMeshes;
  for (int i = 0; i < mesh->SubMeshCount(); ++i) subMeshes.push_back(mesh->SubMesh(i));
  into.SetIndices(mesh->Indices(), subMeshes);
}

void SkinnedMeshRenderer::Describe(Fields& f) {
  Renderer::Describe(f);
  f.Field("mesh", sharedMesh);
  f.Field("bones", bones_);
  f.Field("rootBone", rootBone);
  // The empty name fills place 3, which SkinQuality does not have, so that Bone4 stands at its
  // value of 4.
  f.Enum("quality", quality, {"Auto", "Bone1", "Bone2", "", "Bone4"});
  f.Field("localBounds", localBounds);
}

void SkinnedMeshRenderer::OnEnable() {
  Renderer::OnEnable();
  JoinFrame();
  enabled.push_back(this);
  // Works out the pose at once, so that the renderer does not wait for the next PostLateUpdate to
  // have its matrices.
  Update();
}

void SkinnedMeshRenderer::OnDisable() {
  std::erase(enabled, this);
  Renderer::OnDisable();
}

}  // namespace Engine

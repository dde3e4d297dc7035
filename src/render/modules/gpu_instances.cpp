/*
 * Draws baked groups of repeated meshes with instancing. An enabled SRPScene hands copies of its
 * items to GPUInstances and keeps the keys, which it gives back when disabled. Draw prepares each
 * group once, records all groups into one command list and runs it. Each group's lightmap, culling
 * and probe values live in its own property block, so the shared material is not altered.
 */
#include "render/modules/gpu_instances.h"

#include "foundation/tables/system_infos.h"
#include "platform/assets/fields/fields.h"
#include "platform/graphics/scene/render_settings.h"
#include "render/core/pipeline_context.h"
#include "render/core/steps/forward_light.h"

namespace Quorvel {
namespace {

const PropertyId kLightmap = "_Lightmap";
const PropertyId kLightmapKeyword = "LIGHTMAP_ON";
const PropertyId kCullMode = "_CullMode";
/// What the built-in shaders call it.
const PropertyId kCull = "_Cull";

int ForwardPassOf(const Material& material) {
  using namespace ShaderPassName;
  // The first pass found wins, in this order; a shader with none of the three is drawn with all
  // its passes.
  for (const std::string_view name : {Forward, Forward_Mid, Forward_Low}) {
    if (const int pass = material.UsableShader().FindPass(name); pass >= 0) return pass;
  }
  return CommandList::kAllPasses;
}

}  // namespace

void InstancingDrawItem::Describe(Fields& f) {
  f.Field("mesh", mesh);
  f.Field("material", material);
  f.Field("oddNegativeScaling", oddNegativeScaling);
  f.Array("matrices", matrices, [&](Matrix4x4& matrix) {
    // The matrix goes out as 16 floats and is put back afterwards, so a visitor that changes the
    // numbers changes the matrix too.
    auto numbers = std::bit_cast<std::array<float, 16>>(matrix);
    f.VisitFloats({}, numbers, Fields::Shape::Vector);
    matrix = std::bit_cast<Matrix4x4>(numbers);
  });
  f.Field("lightmapIndex", lightmapIndex);
  f.Field("lightmapScaleOffsets", lightmapScaleOffsets);
}

void GPUInstancing::TryUpdate() {
  // The exchange must stay last: while the material or the copies are absent it is not reached,
  // and the group stays dirty for a later try.
  if (!item_.material || item_.matrices.empty() || !std::exchange(isDirty_, false)) return;
  const auto& lightmaps = RenderSettings::Current().lightmaps;
  if (item_.lightmapIndex >= 0 && item_.lightmapIndex < std::ssize(lightmaps)) {
    propertyBlock_.SetTexture(kLightmap, lightmaps[item_.lightmapIndex]);
  }
  if (item_.oddNegativeScaling) {
    constexpr int kFront = static_cast<int>(CullMode::Front);
    // Mirroring reverses the winding of triangles, so the faces to drop are the front ones.
    propertyBlock_.SetInt(kCullMode, kFront);
    // Only back-face culling is turned round; a material that draws both sides keeps doing so.
    if (item_.material->GetInt(kCull) == static_cast<int>(CullMode::Back)) propertyBlock_.SetInt(kCull, kFront);
  }
  // A scene has one probe, so one sample serves every copy.
  const Vector3 position = item_.matrices.front().Position();
  LightProbeUtility::SampleLightProbe({&position, 1}, propertyBlock_);
}

void GPUInstancing::DrawForwardPass(CommandList& commands) const {
  if (!item_.material) return;
  // Set both ways for each group, because a global keyword would otherwise carry over from the
  // group before.
  commands.SetGlobalKeyword(kLightmapKeyword, item_.lightmapIndex >= 0);
  commands.DrawMeshInstanced(item_.mesh.Get(), 0, item_.material.Get(), ForwardPassOf(*item_.material),
                             {item_.matrices, item_.lightmapScaleOffsets}, &propertyBlock_);
}

int GPUInstances::AddInstancing(InstancingDrawItem item) {
  // Keys count up from 1 and the map sorts by key, which makes the drawing order the order of
  // adding.
  instancingInfoDic_.try_emplace(++incKey_, std::move(item));
  return incKey_;
}

void GPUInstances::Draw(PipelineContext& context) {
  const bool isSceneView = context.isMainCamera || context.isEditModeCamera;
  if (instancingInfoDic_.empty() || !isSceneView || !SystemInfos::IsSupportsInstancing()) return;
  const PooledCommandList commands("GPUInstances");
  for (auto& [key, group] : instancingInfoDic_) {
    group.TryUpdate();
    group.DrawForwardPass(*commands);
  }
  // Without this reset, later draws would inherit the last group's lightmap state.
  commands->SetGlobalKeyword(kLightmapKeyword, false);
  context.context->Execute(*commands);
}

void SRPScene::SetInstances(std::vector<InstancingDrawItem> instances) {
  instances_ = std::move(instances);
  // While disabled, the items are only stored; OnEnable registers them.
  if (IsActiveAndEnabled()) CreateInstancing();
}

void SRPScene::CreateInstancing() {
  // Dropping the old keys first keeps groups from being drawn twice. A scene holding keys 1 to 3
  // that gets two new items ends with 4 and 5.
  DelInstancing();
  for (const InstancingDrawItem& item : instances_) {
    // The item is copied, so later edits to instances_ reach the drawn group only through another
    // CreateInstancing.
    instatncingKeys_.push_back(GPUInstances::Instance().AddInstancing(item));
  }
}

void SRPScene::DelInstancing() {
  for (const int key : instatncingKeys_) GPUInstances::Instance().RemoveInstancing(key);
  instatncingKeys_.clear();
}

void SRPScene::Describe(Fields& f) {
  f.Field("assetMask", assetMask);
  f.Field("instancingObjectsBake", instancingObjectsBake);
  f.Field("instances", instances_);
}

}  // namespace Quorvel

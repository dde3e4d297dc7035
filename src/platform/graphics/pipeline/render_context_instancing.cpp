/*
 * Draws many copies of one mesh from a recorded command. Run fills in what the copies share and
 * then picks a way to draw for each requested pass: DrawInBatches hands the matrices to the shader
 * as global arrays, while DrawOneByOne makes one draw per matrix. Both take the call by value, so
 * what they change in it does not reach the next pass.
 */
#include <algorithm>

#include "platform/graphics/pipeline/render_context.h"

namespace Engine {
namespace {

const PropertyId kInstancingKeyword = "INSTANCING_ON";
const PropertyId kInstanceMatrices = "_InstanceMatrices";
const PropertyId kInstancingPerDraw = "InstancingPerDraw";
const PropertyId kLightmap = "_Lightmap";

// DrawCall points to its matrix instead of holding it, so this needs an address that outlasts the
// call.
constexpr Matrix4x4 kIdentity;
constexpr Vector4 kWholeLightmap{1, 1, 0, 0};

/// What there is of `count` items from `first` on.
template <class T>
std::span<const T> Slice(std::span<const T> items, size_t first, size_t count) {
  return first < items.size() ? items.subspan(first, std::min(count, items.size() - first)) : std::span<const T>();
}

}  // namespace

void RenderContext::Run(const CommandList::DrawInstanced& command, const CommandList& list) {
  Mesh* mesh = command.mesh.Get();
  const Material* material = command.material.Get();
  if (!mesh || !material) return;
  const MaterialPropertyBlock* properties = list.Block(command.block);
  DrawCall call{.mesh = mesh,
                .indices = mesh->SubMesh(command.subMesh),
                .material = material,
                .properties = properties,
                .object = {&kIdentity, properties ? properties->GetTexture(kLightmap) : nullptr, kWholeLightmap},
                .followsMirroring = false};

  const Shader& shader = material->UsableShader();
  for (call.pass = 0; call.pass < shader.PassCount(); ++call.pass) {
    if (command.pass != CommandList::kAllPasses && command.pass != call.pass) continue;
    if (std::ranges::count(shader.Pass(call.pass).keywords, kInstancingKeyword) > 0) {
      DrawInBatches(call, command.instances);
    } else {
      DrawOneByOne(call, command.instances);
    }
  }
}

void RenderContext::DrawInBatches(DrawCall call, const CommandList::Instances& instances) {
  const size_t batchSize = GraphicsDevice::Current().Capabilities().MaxInstances();
  Shader::SetGlobalKeyword(kInstancingKeyword, true);
  // With room for 500 instances and 1200 matrices, batches start at 0, 500 and 1000 and hold 500,
  // 500 and 200.
  for (size_t first = 0; first < instances.matrices.size(); first += batchSize) {
    const auto matrices = Slice(instances.matrices, first, batchSize);
    // Each batch overwrites the globals of the one before, so they are set ahead of its own Begin
    // and Draw.
    Shader::Globals().SetMatrixArray(kInstanceMatrices, matrices);
    Shader::Globals().SetVectorArray(kInstancingPerDraw, Slice(instances.lightmapScaleOffsets, first, batchSize));
    call.instances = static_cast<int>(matrices.size());
    painter_.Begin();
    painter_.Draw(call);
  }
  // The keyword is global and would otherwise stay on for draws that have no instance arrays.
  Shader::SetGlobalKeyword(kInstancingKeyword, false);
}

void RenderContext::DrawOneByOne(DrawCall call, const CommandList::Instances& instances) {
  painter_.Begin();
  for (size_t i = 0; i < instances.matrices.size(); ++i) {
    call.object.objectToWorld = &instances.matrices[i];
    // Without any offsets, every copy keeps the kWholeLightmap that Run put in the call.
    if (i < instances.lightmapScaleOffsets.size()) call.object.lightmapScaleOffset = instances.lightmapScaleOffsets[i];
    painter_.Draw(call);
  }
}

}  // namespace Engine

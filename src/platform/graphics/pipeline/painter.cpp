#include "platform/graphics/pipeline/painter.h"

namespace Engine {
namespace {

const PropertyId kLightmapKeyword = "LIGHTMAP_ON";

bool IsMirrored(const Matrix4x4& m) {
  return Dot(m.columns[0].XYZ(), Cross(m.columns[1].XYZ(), m.columns[2].XYZ())) < 0;
}

RenderState WithOppositeCulling(RenderState state) {
  if (state.cull != CullMode::Off) state.cull = state.cull == CullMode::Back ? CullMode::Front : CullMode::Back;
  return state;
}

}  // namespace

void Painter::Begin(const RenderStateBlock& overrides) {
  overrides_ = overrides;
  bound_ = {};
}

void Painter::Draw(const DrawCall& call) {
  const DeviceId mesh = call.mesh->Prepare();
  if (mesh == 0 || call.indices.count == 0 || !call.mesh->Holds(call.indices)) return;

  const MaterialPropertyBlock* properties = call.properties && !call.properties->IsEmpty() ? call.properties : nullptr;
  if (const Bound wanted{call.material, properties, call.pass, call.object.lightmap != nullptr}; wanted != bound_)
    Bind(wanted);
  if (!program_) return;

  GraphicsDevice& device = GraphicsDevice::Current();
  const bool mirrored = (call.followsMirroring && IsMirrored(*call.object.objectToWorld)) != invertCulling;
  if (mirrored_ != mirrored) {
    mirrored_ = mirrored;
    device.SetState(mirrored ? WithOppositeCulling(state_) : state_);
  }
  program_->SetObject(device, call.object);
  device.Draw(mesh, call.indices.first, call.indices.count, call.instances, call.mesh->Topology());
}

void Painter::Bind(const Bound& wanted) {
  bound_ = wanted;
  mirrored_.reset();
  Shader& shader = wanted.material->UsableShader();
  const ShaderPassSource& pass = shader.Pass(wanted.pass);
  const PropertySources sources{wanted.properties, &wanted.material->Values(), &shader.Defaults()};

  state_ = pass.state;
  for (const auto& [field, property] : pass.stateBindings) {
    if (const auto* value = sources.Find(property).value) state_.Set(field, value->vector.x);
  }
  state_.depthWrite = overrides_.depthWrite.value_or(state_.depthWrite);
  state_.depthTest = overrides_.depthTest.value_or(state_.depthTest);
  state_.cull = overrides_.cull.value_or(state_.cull);

  const PropertyId objectKeyword = wanted.lightmapped ? kLightmapKeyword : PropertyId();
  program_ = pass.isKernel ? nullptr : shader.Program(wanted.pass, wanted.material->Keywords(), objectKeyword);
  if (!program_) {
    program_ = Shader::Error().Program(0, {});
    state_ = Shader::Error().Pass(0).state;
  }
  if (program_) program_->Bind(GraphicsDevice::Current(), sources);
}

}  // namespace Engine

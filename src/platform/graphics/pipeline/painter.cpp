/*
 * Sets device state only where a draw differs from the one before. Draw compares the material,
 * properties, pass and lightmap use with what is bound, and calls Bind on a difference; Bind picks
 * the program and works out the render state through StateFor. The state reaches the device only
 * in Draw, once it is known whether the object is mirrored. Begin must come first whenever
 * materials or globals may have changed.
 */
#include "platform/graphics/pipeline/painter.h"

namespace Engine {
namespace {

const PropertyId kLightmapKeyword = "LIGHTMAP_ON";

// The sign of the determinant: a scale of (-1, 1, 1) mirrors, while (-1, -1, 1) is a rotation and
// does not.
bool IsMirrored(const Matrix4x4& m) {
  return Dot(m.columns[0].XYZ(), Cross(m.columns[1].XYZ(), m.columns[2].XYZ())) < 0;
}

RenderState WithOppositeCulling(RenderState state) {
  if (state.cull != CullMode::Off) state.cull = state.cull == CullMode::Back ? CullMode::Front : CullMode::Back;
  return state;
}

}  // namespace

void Painter::Begin(const RenderStateBlock& overrides) {
  const auto same = [](const RenderStateBlock& a, const RenderStateBlock& b) {
    return a.depthWrite == b.depthWrite && a.depthTest == b.depthTest && a.cull == b.cull;
  };
  // Known states have the overrides worked into them, so other overrides make them all useless.
  if (!same(overrides, overrides_)) knownStates_ = {};
  overrides_ = overrides;
  bound_ = {};
}

void Painter::Draw(const DrawCall& call) {
  const DeviceId mesh = call.mesh->Prepare();
  if (mesh == 0 || call.indices.count == 0 || !call.mesh->Holds(call.indices)) return;

  // An empty block counts as none, so that objects with and without one share a binding.
  const MaterialPropertyBlock* properties = call.properties && !call.properties->IsEmpty() ? call.properties : nullptr;
  if (const Bound wanted{call.material, properties, call.pass, call.object.lightmap != nullptr}; wanted != bound_)
    Bind(wanted);
  if (!program_) return;

  GraphicsDevice& device = GraphicsDevice::Current();
  // Two reversals cancel out: a mirrored object under invertCulling keeps its pass's culling.
  const bool mirrored = (call.followsMirroring && IsMirrored(*call.object.objectToWorld)) != invertCulling;
  // Bind empties mirrored_, so the first draw after it always sends the state.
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

  const BlockVersions versions = sources.Versions();
  state_ = StateFor(pass, sources, versions);

  const PropertyId objectKeyword = wanted.lightmapped ? kLightmapKeyword : PropertyId();
  program_ = pass.isKernel ? nullptr : shader.Program(wanted.pass, wanted.material->Keywords(), objectKeyword);
  // The error shader brings its own state along. If it has no program either, Draw drops the
  // calls.
  if (!program_) {
    program_ = Shader::Error().Program(0, {});
    state_ = Shader::Error().Pass(0).state;
  }
  if (program_) program_->Bind(GraphicsDevice::Current(), sources, versions);
}

const RenderState& Painter::StateFor(const ShaderPassSource& pass, const PropertySources& sources,
                                     const BlockVersions& versions) {
  // A block keeps its version while it keeps every value, and a shader given new text clears its defaults, which gives
  // them a new version; so an entry with the same pass and the same versions holds what a look-up would give.
  auto [entry, known] =
      knownStates_.Take([&](const KnownState& e) { return e.pass == &pass && SameVersions(e.versions, versions); });
  if (!known) {
    entry.pass = &pass;
    entry.versions = versions;
    // Starting from the pass's state clears what a refilled entry held; the overrides come last,
    // so they win over bound properties.
    RenderState& state = entry.state = pass.state;
    for (const auto& [field, property] : pass.stateBindings) {
      if (const auto* value = sources.Find(property).value) state.Set(field, value->vector.x);
    }
    state.depthWrite = overrides_.depthWrite.value_or(state.depthWrite);
    state.depthTest = overrides_.depthTest.value_or(state.depthTest);
    state.cull = overrides_.cull.value_or(state.cull);
  }
  return entry.state;
}

}  // namespace Engine

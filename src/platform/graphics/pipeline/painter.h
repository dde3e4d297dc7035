#pragma once

#include <array>

#include "platform/graphics/pipeline/drawing_settings.h"
#include "platform/graphics/pipeline/recent_entries.h"
#include "platform/graphics/pipeline/shader_program.h"
#include "platform/graphics/resources/mesh.h"

namespace Engine {

struct DrawCall {
  Mesh* mesh = nullptr;
  IndexRange indices{};
  const Material* material = nullptr;
  int pass = 0;
  const MaterialPropertyBlock* properties = nullptr;
  ObjectValues object{};
  int instances = 1;
  /// Whether a mirroring matrix swaps the faces that are culled.
  bool followsMirroring = true;
};

/// Turns draw calls into device calls. Within a run, a call with the material of the one before sets only what belongs
/// to the object.
class Painter {
 public:
  /// Starts a run, during which materials and globals do not change.
  void Begin(const RenderStateBlock& overrides = {});
  void Draw(const DrawCall& call);

  bool invertCulling = false;

 private:
  struct Bound {
    const Material* material = nullptr;
    const MaterialPropertyBlock* properties = nullptr;
    int pass = 0;
    bool lightmapped = false;

    bool operator==(const Bound&) const = default;
  };

  /// The state that a pass takes with blocks at some versions, within one run's overrides. While all are the same,
  /// so is the state, so a steady frame looks none of its bound properties up again.
  struct KnownState {
    const ShaderPassSource* pass = nullptr;
    BlockVersions versions{};
    RenderState state;
  };

  void Bind(const Bound& wanted);
  const RenderState& StateFor(const ShaderPassSource& pass, const PropertySources& sources,
                              const BlockVersions& versions);

  RenderStateBlock overrides_;
  RecentEntries<KnownState, 4> knownStates_;
  Bound bound_;
  ShaderProgram* program_ = nullptr;
  RenderState state_;
  std::optional<bool> mirrored_;  ///< How the device has the state; nothing if it does not have it yet.
};

}  // namespace Engine

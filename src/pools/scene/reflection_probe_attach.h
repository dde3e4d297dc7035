#pragma once

#include <vector>

#include "platform/objects/behaviour.h"
#include "pools/scene/reflection_probe_loads.h"

namespace Quorvel {

/// Loads the baked textures of a template's reflection probes, and gives each probe its texture once all of them are
/// in. The textures are held until it is destroyed.
class ReflectionProbeAttach : public Behaviour {
  ENGINE_OBJECT(ReflectionProbeAttach, Behaviour);

 public:
  using LoadState = ReflectionProbeLoads::LoadState;

  std::vector<ReflectionProbeLoads::Probe> probes;

  LoadState GetAllProbeLoadState() const { return loads_.State(); }
  void Describe(Fields& f) override;

 protected:
  void OnEnable() override { loads_.Initialize(probes); }
  void OnDestroy() override { loads_.GiveBack(); }

 private:
  void OnUpdate() override { loads_.Step(); }

  ReflectionProbeLoads loads_;
};

}  // namespace Quorvel

#pragma once

#include <string>
#include <vector>

#include "entity/components/rgui_com.h"
#include "pools/scene/reflection_probe_loads.h"

namespace Quorvel {

struct ReflectionProbeAttachItem {
  struct ProbeEntry {
    LinkId reflectionProbeLinkId = kNoLink;
    int32_t guidStrId = 0;
  };

  std::vector<ProbeEntry> probes;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// Loads the baked textures of linked reflection probes, and gives them to the probes once all of them are in.
class RGUIReflectionProbeAttach final : public RGUICom {
  ENGINE_OBJECT(RGUIReflectionProbeAttach, RGUICom);

 public:
  using LoadState = ReflectionProbeLoads::LoadState;
  using LoadItem = ReflectionProbeLoads::LoadItem;

  void Release() override;
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override;
  void OnUpdate() override;

  LoadState GetAllProbeLoadState() const { return loads_.State(); }
  const std::vector<LoadItem>& GetInspectorInfo() const { return loads_.Items(); }
  void GetInspectorInfo(InspectorRows& rows) const override;

 private:
  struct Link {
    LinkId link = kNoLink;
    int32_t guidStrId = 0;
  };

  /// Each component keeps the probes that it linked, though many are read from one record.
  std::vector<Link> links_;
  std::vector<ReflectionProbeLoads::Probe> probes_;
  ReflectionProbeLoads loads_;
};

}  // namespace Quorvel

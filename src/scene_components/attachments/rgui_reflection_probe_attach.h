#pragma once

#include <string>
#include <vector>

#include "entity/components/rgui_com.h"

namespace Engine {
class ReflectionProbe;
}

namespace Quorvel {

struct ReflectionProbeAttachItem {
  struct ProbeEntry {
    LinkId reflectionProbeLinkId = kNoLink;
    int32_t guidStrId = 0;
  };

  std::vector<ProbeEntry> probes;

  void Describe(RecordFields& f);
};

/// Loads the baked textures of linked reflection probes, and gives them to the probes once all of them are in.
class RGUIReflectionProbeAttach final : public RGUICom {
  ENGINE_OBJECT(RGUIReflectionProbeAttach, RGUICom);

 public:
  enum class LoadState { None, Loading, Loaded };
  struct LoadItem {
    std::string abName;
    std::string assetName;
    Ref<ReflectionProbe> reflectionProbe;
    LoadState loadState = LoadState::None;
    Ref<Texture> texture;
  };

  void Release() override;
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override;
  void OnUpdate() override;

  LoadState GetAllProbeLoadState() const { return allProbeLoadState_; }
  const std::vector<LoadItem>& GetInspectorInfo() const { return loadProbeList_; }

 private:
  struct Probe {
    LinkId link = kNoLink;
    int32_t guidStrId = 0;
    Ref<ReflectionProbe> reflectionProbe;
  };

  void TryInitialize();

  /// Each component keeps the probes that it linked, though many are read from one record.
  std::vector<Probe> probes_;
  std::vector<LoadItem> loadProbeList_;
  LoadState allProbeLoadState_ = LoadState::None;
  bool isInitialized_ = false;
};

}  // namespace Quorvel

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "profiling/base_profile.h"

namespace Engine {
class SceneObject;
}

namespace Quorvel {

/// Switches the login log on for the panel and uploads it.
class WebGLLoginProfile final : public WebGLBaseProfile {
 public:
  static constexpr WebGLProfileType kType = WebGLProfileType::WebGLLoginProfile;

  void OnGameStop() override;
  void Start() override;
  void Stop(ProfileCallback callback) override;
  void GenerateReport(std::string& stringBuilder, ProfileCallback callBack) override;
  std::string_view TypeName() const override { return "Quorvel.WebGL.WebGLLoginProfile"; }

 private:
  bool isOpen = false;
};

/// The click recorder behind the interface's click-tracking hook. Nothing switches it on, so the hook returns at once.
class WebGLAutomatedProfile {
 public:
  struct RecordItem {
    std::string path;
    float time = 0;
  };

  static void TrackClick(Engine::SceneObject* gameObject);
  /// "name|sibling index" of each level from the root down, joined by "/".
  static std::string GetTransformPath(const Engine::SceneObject* gameObject);
};

}  // namespace Quorvel

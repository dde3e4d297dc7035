#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class SceneObject;
}

namespace Quorvel {

/// The hub's slots, one a profile kind. The value is the slot's index.
enum class WebGLProfileType : int32_t {
  WebGLLuaProfile = 0,
  WebGLFpsProfile = 1,
  WebGLErrorLogProfile = 2,
  WebGLCpuProfile = 3,
  WebGLGLRenderInfoProfile = 4,
  WebGLMemoryProfile = 5,
  WebGLDownloadProfile = 6,
  WebGLLoadProfile = 7,
  WebGLAssetProfile = 8,
  WebGLGoProfile = 9,
  WebGLABProfile = 10,
  WebGLLoginProfile = 11,
  WebGLPowerProfile = 12,
  WebGLParticleSystemProfile = 13,
  WebGLSkinProfile = 14,
  WebGLEffectProfile = 15,
  WebGLSceneProfile = 16,
  WebGLUIProfile = 17,
  WebGLFrameDebugProfile = 18,
  WebGLVerifyProfiles = 19,
  WebGLSocketProfiles = 20,
  MaxCount = 21,
};

/// The outcome of an upload or of a report section: success, and a text that says why not.
using ProfileCallback = std::function<void(bool success, const std::string& info)>;

/// One measured area. The hub owns it and drops it at a restart, so anything that calls back later holds it weakly.
/// Every operation may be called whether or not the profile runs; each tests its own open flag.
class WebGLBaseProfile : public std::enable_shared_from_this<WebGLBaseProfile> {
 public:
  virtual ~WebGLBaseProfile() = default;

  virtual void OnGameStop() {}
  /// For a profile with buttons of its own: a button to copy, the console line, and the profile's entry button.
  virtual void SetView(Engine::SceneObject* /*buttonTemplate*/, Engine::SceneObject* /*text*/,
                       Engine::SceneObject* /*parentBtn*/) {}
  virtual void Start() {}
  /// Stops collecting. A collecting profile uploads its report and answers `callback` once with the outcome.
  virtual void Stop(ProfileCallback /*callback*/) {}
  virtual void Update() {}
  virtual void AddEventName(std::string_view /*eventName*/) {}
  virtual void OnEnterGameScene() {}
  /// Appends this profile's section to the summary, then answers `callBack` once.
  virtual void GenerateReport(std::string& /*stringBuilder*/, ProfileCallback callBack) {
    if (callBack) callBack(true, {});
  }
  /// The name that the summary's progress line shows.
  virtual std::string_view TypeName() const { return "Quorvel.WebGL.WebGLBaseProfile"; }
};

}  // namespace Quorvel

#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "profiling/base_profile.h"

namespace Engine {
class Camera;
}

namespace Quorvel {

/// The graphics commands of captured frames, by frame and camera, with the shader kind in use and a count of commands
/// per kind. The host page records the calls; this profile starts and stops it, marks frames and cameras with tags,
/// and turns what the page sends back into "{title}_framedebug.txt". Without such a page no capture comes, and so no
/// report.
class WebGLFrameDebugProfile final : public WebGLBaseProfile {
 public:
  static constexpr WebGLProfileType kType = WebGLProfileType::WebGLFrameDebugProfile;

  enum class FrameTag : int32_t {
    FrameStart = 10000,
    MonitorRenderBegin = 1000,
    MainCamera = 1001,
    UICamera = 1002,
    UISceneCamera = 1003,
    DefaultCamera = 1004,
    MonitorRenderEnd = 1005,
  };

  /// The answer of a stop on a host whose page cannot capture frames.
  static constexpr std::string_view kNoCapture = "当前平台无法捕获帧";

  void SetFrameDebugAction(std::function<void()> startAction, std::function<void()> stopAction,
                           std::function<void(int)> addFrameTagAction);
  /// The page's command names, separated by single blanks, in index order.
  void SetFrameDebugGLCmdNames(std::string_view glCmdNames);
  /// The page's capture, which makes the report.
  void OnCaptureFrameDebugCmdData(std::string_view frameCmdData);

  void Start() override;
  void Stop(ProfileCallback callback) override;
  void Update() override { AddFrameTag(FrameTag::FrameStart); }
  void OnGameStop() override;
  std::string_view TypeName() const override { return "Quorvel.WebGL.WebGLFrameDebugProfile"; }

  void AddFrameTag(FrameTag tag);
  void OnPipelineMonitorRenderBegin() { AddFrameTag(FrameTag::MonitorRenderBegin); }
  void OnPipelineMonitorRenderEnd() { AddFrameTag(FrameTag::MonitorRenderEnd); }
  void OnCameraRenderBegin(const Engine::Camera* camera);

  void AnalyzeFrameDebugData(std::string_view frameDebugData);
  /// The report's text, summary first; `Report` uploads it.
  std::string ReportText() const;
  void Report(ProfileCallback callback);
  /// The shader kinds of the render info profile: 0 other, 1 scene, 2 role, 3 effect, 4 interface.
  static std::string_view GetShaderName(int shaderType);

  bool IsOpen() const { return isOpen_; }

 private:
  bool isOpen_ = false;
  std::function<void()> startAction_;
  std::function<void()> stopAction_;
  std::function<void(int)> addFrameTagAction_;
  ProfileCallback reportCallback_;
  std::vector<std::string> cmdNames_;
  std::vector<std::string> cmdIDs_;
  std::map<size_t, std::string> cmdParams1Dic_;
};

}  // namespace Quorvel

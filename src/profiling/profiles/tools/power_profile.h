#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "profiling/profiles/tools/sub_view.h"

namespace Quorvel {

/// A bench for battery drain and drawing cost on a device: a row of buttons in the panel that switch parts of the
/// game's work off and on or step a setting, and a battery test whose runs are uploaded as one table. The switches keep
/// their effect once the view is closed. Main thread only.
class WebGLPowerProfile final : public WebGLBaseProfile {
 public:
  static constexpr WebGLProfileType kType = WebGLProfileType::WebGLPowerProfile;
  static constexpr int kMaxDownloading = 6;

  enum class TestingState : int32_t { None = 0, Testing = 1, Uploading = 2, UploadFail = 3, UploadSucc = 4 };

  struct RecordItem {
    std::string desc;
    float startTime = 0;
    float endTime = 0;
    std::string startTimeStr;
    std::string endTimeStr;
    int64_t startPower = 0;
    int64_t endPower = 0;
  };

  /// The buttons, in the order that they stand in the panel.
  enum Btn : size_t {
    SceneBtn,
    EffectBtn,
    RoleBtn,
    UIBtn,
    PixelRatioBtn,
    CameraScaleBtn,
    OverrideMaterialBtn,
    OverdrawMaterialBtn,
    LuaGCBtn,
    DownloadBtn,
    LoadBtn,
    TestingBtn,
  };

  void SetView(Engine::SceneObject* buttonTemplate, Engine::SceneObject* text, Engine::SceneObject* parentBtn) override;
  void Start() override;
  void Stop(ProfileCallback callback) override;
  void Update() override;
  std::string_view TypeName() const override { return "Quorvel.WebGL.WebGLPowerProfile"; }
  bool IsOpen() const { return isOpen; }

  void OnClickSceneVisibilityBtn();
  void OnClickEffectVisibilityBtn();
  void OnClickRoleVisibilityBtn();
  void OnClickUIVisibilityBtn();
  void OnClickPixelRationBtn();
  void OnClickCameraScaleBtn();
  void OnClickOverrideMaterialBtn();
  void OnClickOverdrawMaterialBtn();
  void OnClickLuaGCBtn();
  void OnClickDownloadBtn();
  void OnClickLoadBtn();
  void OnClickTestingBtn();

  /// Ends the running test and uploads every test; answers at once when none runs.
  void StopAndRepot(ProfileCallback callback);
  /// The table of every test since the profile was made.
  std::string BuildReport() const;

  const SubViewButtons& View() const { return view; }
  TestingState State() const { return testingState; }
  const std::vector<RecordItem>& Records() const { return recordList; }
  int TotalDownloadCount() const { return totalDownloadCount; }
  int DownloadingCount() const { return downloadingCount; }
  float PixelRatioScale() const { return pixelRatioScale; }
  float CameraScale() const { return cameraScale; }
  void SetTestingReportTime(int seconds) { testingReportTime = seconds; }

 private:
  void CreateView();
  void InternalDownloadAb();
  void Report(ProfileCallback callback);
  void SetLabel(Btn button, std::string_view label) { view.SetLabel(button, label); }

  SubViewButtons view;
  bool sceneVisible = true;
  bool effectVisible = true;
  bool roleVisible = true;
  bool uiVisible = true;
  float defaultPixelRatio = 0;
  float pixelRatioScale = 1;
  int32_t pixelRatioScaleDir = -1;
  float cameraScale = 1;
  int32_t cameraScaleDir = -1;
  bool isUseOverrideMaterial = false;
  bool isUseOverdrawMaterial = false;
  bool isLuaGC = true;
  bool isDownloading = false;
  std::vector<std::string> downloadABNameList;
  int32_t downloadIndex = 0;
  int32_t downloadingCount = 0;
  int32_t totalDownloadCount = 0;
  int32_t totalDownloadSize = 0;
  /// Which run of the download test a completion belongs to, so that answers of an earlier run count in their own.
  int32_t downloadRun = 0;
  bool isLoading = false;
  TestingState testingState = TestingState::None;
  bool isOpen = false;
  std::vector<RecordItem> recordList;
  int32_t testingReportTime = 3600;
  std::string consoleSb;
};

}  // namespace Quorvel

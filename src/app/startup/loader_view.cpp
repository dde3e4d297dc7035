#include "app/startup/loader_view.h"

#include <numeric>

#include "app/game_root.h"
#include "foundation/files/encrypt_mgr.h"
#include "foundation/files/streaming_assets.h"
#include "hosts/device/host_file_cache.h"
#include "hosts/device/webgl_channel_agent.h"
#include "loading/download/load_cache.h"
#include "platform/graphics/resources/texture.h"
#include "platform/io/files.h"
#include "platform/io/folders.h"
#include "platform/tween/tweens.h"
#include "velmora/tables/ui_name_table.h"
#include "widgets/controls/button.h"
#include "widgets/controls/slider.h"
#include "widgets/graphics/raw_image.h"
#include "widgets/graphics/text.h"

namespace Quorvel {
namespace {

constexpr int kWhole = 100;
/// Each step's share, in percent.
constexpr std::array kBudgets = {10, 5, 5, 40, 20, 20};
static_assert(std::accumulate(kBudgets.begin(), kBudgets.end(), 0) == kWhole);
/// Where the bar stands when the steps are done. The rest of it is the scripts' to fill.
constexpr int kFinalPercent = 70;
constexpr float kAnimationSeconds = 2;

constexpr std::string_view kFileList = "file_list.txt";
constexpr std::string_view kSdkPicture = "AgentAssets/loading_bg.png";

template <class T>
T& Part(Velmora::UINameTable& names, std::string_view name) {
  const SceneObject* object = names.Find(name);
  T* part = object ? object->GetComponent<T>() : nullptr;
  if (!part)
    throw std::runtime_error(fmt::format("[WebGLLoaderView] The loading screen has no {} \"{}\"", T::kType.name, name));
  return *part;
}

/// Where the channel's own loading picture can be read, or the empty text if the package has none.
std::string SdkPicturePath() {
  const auto inPackage = [](std::string_view name) { return fmt::format("{}/{}", Folders::Package(), name); };
  const bool isEncrypted = EncryptMgr::IsEncryptAsset();
  const std::string fileList = isEncrypted ? EncryptMgr::ReadEncryptFile(inPackage(kFileList))
                                           : StreamingAssets::ReadAllText(std::string(kFileList));
  if (fileList.find(kSdkPicture) == std::string::npos) return {};
  return isEncrypted ? EncryptMgr::DecryptAgentAssets(inPackage(kSdkPicture)) : inPackage(kSdkPicture);
}

/// From the host's file cache if it is there. No bytes if it cannot be read.
Bytes ReadPicture(const std::string& path) {
  const std::string url = WebGLLoadCache::PathToLocalUrl(path);
  const int32_t cachedSize = HostFileCache::IsExistLzmaDecompressInWxCache(url).value_or(0);
  if (cachedSize <= 0) return ReadFile(path).ValueOr({});

  const SharedBufferPtr buffer = WebGLSharedBuffers::Allocate(cachedSize, "SdkLoadingImg");
  buffer->length = HostFileCache::TryLoadBytesInWxCache(url, *buffer);
  Bytes file = ToBytes(buffer->Span());
  WebGLSharedBuffers::Release(buffer, DestroyType::Immediate);
  return file;
}

}  // namespace

void WebGLLoaderView::Initialize() {
  Velmora::UINameTable& names = *Ref(GetObject().GetComponent<Velmora::UINameTable>());
  tipsTxt = &Part<Text>(names, "TipsTxt");
  progressTxt = &Part<Text>(names, "ProgressTxt");
  slider = &Part<Slider>(names, "Slider");
  boxTtileTxt = &Part<Text>(names, "title");
  boxContentTxt = &Part<Text>(names, "box_content");
  btnNameTxt = &Part<Text>(names, "btn_name");
  messageBox = &Part<Transform>(names, "MessageBox").GetObject();
  bg = &Part<RawImage>(names, "Background");
  urlBg = &Part<RawImage>(names, "BackgroundURL");
  Part<Button>(names, "box_btn").onClick.Add(WhileAlive(*this, [this] { OnClickMessageBoxBtn(); }));

  if (SceneObject* backNode = names.Find("Background1"); backNode && WebGLChannelAgent::GetUseBackType() == "2") {
    backNode->SetActive(true);
    if (names.Find("ProgressText2")) {
      slider->GetObject().SetActive(false);
      progressTxt = &Part<Text>(names, "ProgressText2");
      slider = &Part<Slider>(names, "Slider2");
    }
  }

  tipsTxt->SetText("Đang yêu cầu kết nối mạng");
  progressTxt->SetText("0%");
  slider->SetValue(0);
  FlushBg();
}

void WebGLLoaderView::FlushBg() {
  if (const std::string path = WebGLChannelAgent::NeedSDK() ? SdkPicturePath() : ""; !path.empty()) {
    sdkBg = New<Texture2D>();
    if (!sdkBg->LoadImage(ReadPicture(path))) DestorySdkBg();
  }
  urlBg->SetTexture(sdkBg.Get());
  if (sdkBg) urlBg->SetEnabled(true);
  urlBg->GetObject().SetActive(static_cast<bool>(sdkBg));
  bg->GetObject().SetActive(!sdkBg);
}

void WebGLLoaderView::OnLoadProgress(LoadStepType step, float progress) {
  const auto number = static_cast<size_t>(step);
  if (number >= costs.size()) return Log::Error("[WebGLLoaderView] OnLoadProgress 没有配置对应的加载步类型 {}", number);
  costs[number] = Math::RoundToInt(static_cast<float>(kBudgets[number]) * progress);
  const int sum = std::accumulate(costs.begin(), costs.end(), 0);

  if (sliderTweener) sliderTweener->Kill();
  if (sum >= kWhole) {
    tipsTxt->SetText("Đang tải tài nguyên, vui lòng đợi");
    return ShowPercent(kFinalPercent);
  }
  const float target = static_cast<float>(sum * kFinalPercent) / kWhole;
  sliderTweener = &Tweens::PropertyFromTo(*this, &WebGLLoaderView::ShowPercent, lastProgress, target, kAnimationSeconds)
                       .SetEase(Ease::OutCirc);
}

void WebGLLoaderView::ShowPercent(float percent) {
  lastProgress = percent;
  progressTxt->SetText(fmt::format("Đang tải tài nguyên, vui lòng chờ ({}%)", Math::ToInt(percent)));
  slider->SetValue(percent / kWhole);
}

void WebGLLoaderView::OnLoadComplete(bool success, std::string_view reason) {
  if (success) return;
  boxTtileTxt->SetText("Nhắc nhở");
  boxContentTxt->SetText(reason);
  btnNameTxt->SetText("Xác nhận");
  messageBox->SetActive(true);
}

void WebGLLoaderView::OnClickMessageBoxBtn() {
  if (GameRoot* root = GameRoot::Instance()) root->Restart();
  messageBox->SetActive(false);
}

void WebGLLoaderView::DestorySdkBg() { DestroyImmediate(sdkBg); }

void WebGLLoaderView::OnDestroy() { DestorySdkBg(); }

}  // namespace Quorvel

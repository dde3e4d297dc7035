/*
 * Drives the loading screen. Initialize must come first: it binds the parts by name and chooses
 * the background, which may be a channel picture from the host's cache or from the package.
 * OnLoadProgress weighs each step by its budget and starts a tween that moves ShowPercent from the
 * last shown value to the new target. OnLoadComplete acts only on failure, opening the box whose
 * button restarts the game.
 */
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
#include "velmora/ui/url_image.h"
#include "widgets/controls/button.h"
#include "widgets/controls/slider.h"
#include "widgets/graphics/raw_image.h"
#include "widgets/graphics/text.h"

namespace Quorvel {
namespace {

constexpr int kWhole = 100;
/// Each step's share, in percent.
constexpr std::array kBudgets = {10, 5, 5, 40, 20, 20};
// OnLoadProgress knows the end by the sum reaching kWhole, so raising one share means lowering
// another.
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
  // A plain text search, so the list must contain exactly this path.
  if (fileList.find(kSdkPicture) == std::string::npos) return {};
  return isEncrypted ? EncryptMgr::DecryptAgentAssets(inPackage(kSdkPicture)) : inPackage(kSdkPicture);
}

/// Where the channel's own loading picture is read from, or the empty text.
std::string SdkPictureUrl() {
  // If the list or the picture cannot be read or decrypted, the screen simply keeps the template's
  // background.
  try {
    const std::string path = SdkPicturePath();
    return path.empty() ? path : WebGLLoadCache::PathToLocalUrl(path);
  } catch (const std::exception&) {
    return {};
  }
}

/// The host's cached copy of the picture, decoded; null when the copy cannot be read or is not a picture.
Texture2D* ReadCachedPicture(const std::string& url, int32_t cachedSize) {
  const SharedBufferPtr buffer = WebGLSharedBuffers::Allocate(cachedSize, "SdkLoadingImg");
  // The allocation is sized by the cache's entry; the length is what was really read, and Span
  // passes on the bytes to decode.
  buffer->length = HostFileCache::TryLoadBytesInWxCache(url, *buffer);
  auto* texture = New<Texture2D>(1, 1, PixelFormat::RGB8);
  const bool isPicture = static_cast<bool>(texture->LoadImage(buffer->Span()));
  WebGLSharedBuffers::Release(buffer, DestroyType::Immediate);
  if (isPicture) return texture;
  // Nobody else holds the new texture, so it has to be destroyed here.
  DestroyImmediate(texture);
  return nullptr;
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

  // Type 2 shows the other background. The second text and slider replace the first pair only if
  // the screen has them, and this comes before the first texts are set so that those reach the
  // pair in use.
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
  // Exactly one of the two backgrounds is active after each call.
  const auto showOwn = [this](bool isOwn) {
    bg->GetObject().SetActive(!isOwn);
    urlBg->GetObject().SetActive(isOwn);
  };
  const std::string url = WebGLChannelAgent::NeedSDK() ? SdkPictureUrl() : "";
  if (url.empty()) return showOwn(false);

  // No cached copy, or one of size 0, leads on to the load from the package below.
  if (const int32_t cachedSize = HostFileCache::IsExistLzmaDecompressInWxCache(url).value_or(0); cachedSize > 0) {
    sdkBg = ReadCachedPicture(url, cachedSize);
    if (sdkBg) {
      urlBg->SetTexture(sdkBg.Get());
      urlBg->SetEnabled(true);
    }
    // A copy that cannot be read leaves the template's own background up.
    return showOwn(static_cast<bool>(sdkBg));
  }

  // The template's background stays up until the callback brings the picture.
  showOwn(false);
  Velmora::LoadUrlImg(*urlBg, url, WhileAlive(*this, [this, showOwn](Texture2D* picture) {
    urlTexture = picture;
    showOwn(true);
  }));
}

void WebGLLoaderView::OnLoadProgress(LoadStepType step, float progress) {
  const auto number = static_cast<size_t>(step);
  if (number >= costs.size()) return Log::Error("[WebGLLoaderView] OnLoadProgress 没有配置对应的加载步类型 {}", number);
  // The share is set, not added, so a step that reports twice, as VersionTxt can, counts once.
  costs[number] = Math::RoundToInt(static_cast<float>(kBudgets[number]) * progress);
  const int sum = std::accumulate(costs.begin(), costs.end(), 0);

  // Two running tweens would pull the bar to different targets.
  if (sliderTweener) sliderTweener->Kill();
  if (sum >= kWhole) {
    tipsTxt->SetText("Đang tải tài nguyên, vui lòng đợi");
    return ShowPercent(kFinalPercent);
  }
  // When the first four steps are done the sum is 10 + 5 + 5 + 40 = 60, and the bar heads for 60 *
  // 70 / 100 = 42.
  const float target = static_cast<float>(sum * kFinalPercent) / kWhole;
  sliderTweener = &Tweens::PropertyFromTo(*this, &WebGLLoaderView::ShowPercent, lastProgress, target, kAnimationSeconds)
                       .SetEase(Ease::OutCirc);
}

void WebGLLoaderView::ShowPercent(float percent) {
  // Stored at every tween step, so the next tween starts from where the bar stands, even if this
  // one is cut short.
  lastProgress = percent;
  progressTxt->SetText(fmt::format("Đang tải tài nguyên, vui lòng chờ ({}%)", Math::ToInt(percent)));
  // The slider takes a fraction: 42 percent becomes 0.42.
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

void WebGLLoaderView::OnDestroy() {
  // The images only display these two textures; the view holds them and must free them itself.
  DestorySdkBg();
  DestroyImmediate(urlTexture);
}

}  // namespace Quorvel

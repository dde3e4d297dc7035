/*
 * Turns a clip's name or address into a running request on one of two screens. A play call first
 * claims its screen with Accept, then PlayByName streams the clip, plays its copy or downloads it
 * first. The place to show it is passed along as a TargetFinder and looked up only just before
 * Show. The clip table, the root address and the download routines are shared by both screens and
 * by preloading, and SetVideoSetting must have filled the table before a name can be found.
 */
#include "hosts/video/webgl_video.h"

#include "foundation/profile_hooks.h"
#include "foundation/tables/system_infos.h"
#include "foundation/text/string_map.h"
#include "foundation/text/text_edit.h"
#include "hosts/device/shared_content_url.h"
#include "hosts/device/webgl_device.h"
#include "hosts/video/video_file.h"
#include "hosts/video/video_screen.h"
#include "loading/download/load_cache.h"
#include "platform/graphics/screen.h"
#include "platform/math/scalar.h"
#include "platform/objects/scene_object.h"
#include "render/core/targets/render_textures.h"
#include "widgets/graphics/raw_image.h"

namespace Quorvel {
namespace {

using Target = VideoScreen::Target;
/// Asked only when the clip is at hand, since the interface may change during a download. Logs why it finds nothing.
using TargetFinder = std::function<std::optional<Target>()>;

constexpr std::string_view kCanvasPath = "GameRoot/UILayer/VideoCanvas";
constexpr std::string_view kImageName = "VideoRawImage";
constexpr Vector2Int kSizeWithoutScreen{1920, 1080};

StringMap<WebGLVideoSetting::VideoItem> videoDic;
// Built at the first successful lookup and kept until OnGameStop.
std::string videoRootUrl;
VideoScreen mainScreen(VideoScreen::TextureAfterEnd::Released);
VideoScreen otherScreen(VideoScreen::TextureAfterEnd::Kept);
// StopVideo leaves these running, so a clip whose play was stopped during its download can still
// land in the cache.
RoutineHost downloads;

std::optional<VideoFile> FindFile(const std::string& name) {
  const auto found = videoDic.find(name);
  if (found == videoDic.end()) return std::nullopt;
  if (videoRootUrl.empty()) videoRootUrl = fmt::format("{}/{}", SharedContentUrl(), WebGLVideoSetting::kFolder);
  return VideoFile(videoRootUrl, found->second);
}

/// For a rectangle without area, the size of the whole picture.
Vector2Int OrFullSize(Vector2Int size) {
  if (size.x >= 1 && size.y >= 1) return size;
  const Vector2Int full = RenderTextures::GetRenderTextureSize(RtDimensionSize::Full);
  if (full.x > 1 && full.y > 1) return full;  // It is one pixel until a camera has drawn.
  // Each side falls back on its own. With a screen of 1280 by 720 and no camera drawn yet, a
  // rectangle of 0 by 0 gives 1280 by 720; a screen that reports no width gives 1920 for that
  // side.
  return {Screen::Width() >= 1 ? Screen::Width() : kSizeWithoutScreen.x,
          Screen::Height() >= 1 ? Screen::Height() : kSizeWithoutScreen.y};
}

void Place(RectTransform& image, const RectTransform* over) {
  const RectTransform* parent = image.Parent()->AsRect();
  const Vector2 size = over ? over->Size() : parent ? parent->Size() : Screen::Size();
  // The pivot is matched before the position is copied, because a rectangle's position is that of
  // its pivot. With different pivots the two would lie apart.
  image.SetPivot(over ? over->Pivot() : Vector2{0.5f, 0.5f});
  image.SetSizeKeepingAnchors(0, size.x);
  image.SetSizeKeepingAnchors(1, size.y);
  over ? image.SetPosition(over->Position()) : image.SetAnchoredPosition({0, 0});
}

std::optional<Target> FindMainTarget(Ref<RectTransform> rect) {
  SceneObject* canvas = SceneObject::Find(kCanvasPath);
  Transform* child = canvas ? canvas->GetTransform().Find(kImageName) : nullptr;
  if (!child || !child->AsRect()) {
    Log::Error("[WebGLVideo] There is no rectangle {}/{}", kCanvasPath, kImageName);
    return std::nullopt;
  }
  // If the Ref is empty by the time the clip is at hand, the image covers its parent instead.
  Place(*child->AsRect(), rect.Get());
  const Vector2 size = rect ? rect->Size() : Vector2{0, 0};
  // The canvas is the holder, so successive clips on the main screen keep the same player.
  return Target{canvas, child->GetObject().GetOrAddComponent<RawImage>(),
                OrFullSize({Math::ToInt(size.x), Math::ToInt(size.y)})};
}

SceneObject* FindByPath(std::string_view path) {
  // For a/b/c, a is looked up in the scene and b/c below it. Without a slash, substr takes the
  // whole path and the first lookup is the answer.
  const size_t slash = path.find('/');
  SceneObject* first = SceneObject::Find(path.substr(0, slash));
  if (!first || slash == std::string_view::npos) return first;
  Transform* last = first->GetTransform().Find(path.substr(slash + 1));
  return last ? &last->GetObject() : nullptr;
}

std::optional<Target> FindOtherTarget(const std::string& path) {
  if (path.empty()) {
    Log::Error("[WebGLVideo]PlayVideoByNameOnPath 需要指定 rawImagePath");
    return std::nullopt;
  }
  SceneObject* object = FindByPath(path);
  if (!object) {
    Log::Error("[WebGLVideo]没找到 rawimage 节点，请检查路径:{}", path);
    return std::nullopt;
  }
  const RectTransform* rect = object->GetRectTransform();
  // An object without a rectangle counts as 0 by 0, and so gets the full picture size.
  const Vector2 size = rect ? rect->Size() : Vector2{0, 0};
  return Target{object, object->GetOrAddComponent<RawImage>(),
                OrFullSize({Math::RoundToInt(size.x), Math::RoundToInt(size.y)})};
}

void Stream(VideoScreen& screen, const TargetFinder& findTarget, const std::string& url) {
  const std::optional<Target> target = findTarget();
  // The screen is already claimed here, so a missing target must end the request, or the screen
  // would stay busy.
  if (!target) return screen.Fail();
  if (auto* profile = ProfileHooks::listener) profile->OnDownloadStart(url, 0, LoadPriority::Normal);
  // A streamed clip has no copy to delete, hence no onUnplayable.
  screen.Show(*target, url, nullptr);
}

void PlayCopy(VideoScreen& screen, const TargetFinder& findTarget, const VideoFile& file) {
  const std::optional<Target> target = findTarget();
  if (!target) return screen.Fail();
  // A damaged copy of the right length would otherwise fail every later play too.
  screen.Show(*target, file.LocalUrl(), [file] { file.DeleteCopy(); });
}

// The screen must have accepted the request. Each path then leads to Show or Fail, at once or
// after the download; one that did neither would leave the screen busy until StopVideo.
void PlayByName(VideoScreen& screen, const TargetFinder& findTarget, const std::string& name) {
  const std::optional<VideoFile> file = FindFile(name);
  if (!file) {
    Log::Error("[WebGLVideo]没找到视频设置，请检查:{}", name);
    return screen.Fail();
  }
  if (!file->CanBeCached()) return Stream(screen, findTarget, file->Url());
  if (file->CheckCopy()) return PlayCopy(screen, findTarget, *file);

  // The request's number is taken along to spot late news. If the download starts at number 4 and
  // the player is stopped, the number becomes 5, and the result is ignored even if a new clip is
  // already playing.
  const auto onDownloaded = [&screen, findTarget, file, request = screen.RequestId()](bool isThere) {
    if (screen.RequestId() == request) isThere ? PlayCopy(screen, findTarget, *file) : screen.Fail();
  };
  downloads.Start(VideoFile::Download(*file, onDownloaded));
}

}  // namespace

void WebGLVideo::SetVideoSetting(const WebGLVideoSetting* setting) {
  if (!setting) return;
  videoDic.clear();
  // Of two clips with the same name, emplace keeps the first.
  for (const WebGLVideoSetting::VideoItem& item : setting->videoList) videoDic.emplace(item.name, item);
}

void WebGLVideo::OnGameStop() {
  StopVideo();
  downloads.StopAll();
  videoDic.clear();
  videoRootUrl.clear();
}

bool WebGLVideo::CanPlayVideo() { return !WebGLDevice::IsWindowsWx(); }
bool WebGLVideo::IsPlaying() { return mainScreen.IsPlaying(); }
bool WebGLVideo::IsSupportPreload() { return WebGLLoadCache::IsUseCache(); }

void WebGLVideo::PreloadVideo(std::string_view assetName, std::function<void(bool)> callback) {
  const std::optional<VideoFile> file = FindFile(ToLower(assetName));
  // Past this line, CanBeCached is false only for a name that leads outside the folder, which is
  // why the log below can give that reason.
  if (!file || !IsSupportPreload() || !SystemInfos::s_isAssetBundle) return;
  if (!file->CanBeCached()) {
    Log::Error("[WebGLVideo] The file of {} would lie outside the cache", assetName);
  } else if (!file->CheckCopy()) {
    downloads.Start(VideoFile::Download(*file, std::move(callback)));
    return;
  }
  // Gives false for such a name, and true when the copy was there already.
  if (callback) callback(file->CanBeCached());
}

void WebGLVideo::PlayVideoByName(std::string_view assetName, Callback startCallback, Callback endCallback,
                                 Callback errorCallback, RectTransform* rect) {
  // Claimed before any lookup, so a call to a busy player changes nothing and logs nothing.
  if (!mainScreen.Accept({std::move(startCallback), std::move(endCallback), std::move(errorCallback)})) return;
  PlayByName(mainScreen, std::bind_front(FindMainTarget, Ref(rect)), ToLower(assetName));
}

void WebGLVideo::PlayVideo(const std::string& url, Callback startCallback, Callback endCallback, Callback errorCallback,
                           RectTransform* rect) {
  if (!mainScreen.Accept({std::move(startCallback), std::move(endCallback), std::move(errorCallback)})) return;
  // The address is streamed as given: it needs no entry in the clip table, and no copy is made.
  Stream(mainScreen, std::bind_front(FindMainTarget, Ref(rect)), url);
}

void WebGLVideo::PlayVideoByNameOnPath(std::string_view assetName, Callback startCallback, Callback endCallback,
                                       Callback errorCallback, const std::string& rawImagePath) {
  if (!otherScreen.Accept({std::move(startCallback), std::move(endCallback), std::move(errorCallback)})) return;
  // The path is only resolved inside FindOtherTarget, so the object must exist when the clip is at
  // hand, not yet at this call.
  PlayByName(otherScreen, std::bind_front(FindOtherTarget, rawImagePath), ToLower(assetName));
}

void WebGLVideo::StopVideo() {
  mainScreen.Stop();
  otherScreen.Stop();
}

}  // namespace Quorvel

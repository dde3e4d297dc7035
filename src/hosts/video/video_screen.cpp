/*
 * Runs one clip request through a video player that draws into a temporary texture, which a raw
 * image shows. A request goes from Accept to Show and on to OnStarted and OnEnded, or it ends
 * early in Fail or Stop. Each ending passes through Release, which frees the screen and hands back
 * the callbacks, so a callback that runs afterwards can begin the next request.
 */
#include "hosts/video/video_screen.h"

#include "platform/graphics/graphics.h"
#include "platform/media/audio_source.h"
#include "platform/media/video_player.h"
#include "platform/objects/scene_object.h"
#include "render/core/targets/render_textures.h"
#include "widgets/graphics/raw_image.h"

namespace Quorvel {
namespace {

constexpr int kDepthBits = 32;

/// Out of its slot first: it may start the next clip.
void CallOnce(VideoScreen::Callback& slot) {
  if (const VideoScreen::Callback callback = std::exchange(slot, nullptr)) callback();
}

}  // namespace

bool VideoScreen::Accept(Callbacks callbacks) {
  // The exchange tests and claims the screen in one step. A refused caller's callbacks are dropped
  // without being run.
  if (std::exchange(isPlaying_, true)) return false;
  callbacks_ = std::move(callbacks);
  return true;
}

void VideoScreen::Show(const Target& target, std::string url, Callback onUnplayable) {
  // Clips on the same holder share one player; another holder gets a new one, and the old one is
  // destroyed.
  if (!player_ || &player_->GetObject() != target.holder) Attach(*target.holder);
  FitTexture(target.size);
  image_ = target.image;
  image_->SetEnabled(false);
  image_->SetTexture(texture_.Get());
  onUnplayable_ = std::move(onUnplayable);

  player_->targetTexture = texture_;
  // A target of 1920 by 1080 fits vertically; a square or upright one fits horizontally.
  player_->aspect = target.size.x > target.size.y ? VideoAspect::FitVertically : VideoAspect::FitHorizontally;
  player_->url = std::move(url);
  player_->Prepare();
  // Started after Prepare, because the routine fails the request as soon as it sees a player that
  // is not busy.
  watch_.Start(WatchPlayer());
}

void VideoScreen::Attach(SceneObject& holder) {
  DestroyImmediate(player_);
  player_ = holder.AddComponent<VideoPlayer>();
  player_->audioSource = holder.GetOrAddComponent<AudioSource>();
  player_->onPrepared.Add([this] { OnStarted(); });
  player_->onEnded.Add([this] { OnEnded(); });
  player_->onError.Add([this](std::string_view reason) { OnError(reason); });
}

void VideoScreen::FitTexture(Vector2Int size) {
  // A texture left from the last clip is used again if its size is the same.
  if (texture_ && (texture_->Width() != size.x || texture_->Height() != size.y)) ReleaseTexture();
  if (!texture_) texture_ = RenderTextures::GetTemporary(size.x, size.y, kDepthBits);
  // It may show for a frame before the first picture, and holds whatever its last user drew.
  Graphics::Blit(&Texture2D::Black(), texture_.Get());
}

void VideoScreen::ReleaseTexture() {
  if (RenderTexture* texture = std::exchange(texture_, nullptr).Get()) RenderTextures::ReleaseTemporary(texture);
}

/// A player whose object is switched off or destroyed just stops, which would leave the request open for ever.
Routine VideoScreen::WatchPlayer() {
  while (player_ && player_->IsBusy()) co_await NextFrame{};
  Log::Error("[WebGLVideo] The object that shows the clip is not active");
  Fail();
}

void VideoScreen::OnStarted() {
  player_->Play();
  if (image_) image_->SetEnabled(true);
  CallOnce(callbacks_.onStart);
}

void VideoScreen::OnEnded() {
  Callbacks callbacks = Release();
  if (textureAfterEnd_ == TextureAfterEnd::Released) ReleaseTexture();
  CallOnce(callbacks.onEnd);
}

void VideoScreen::OnError(std::string_view reason) {
  // Logged before Fail, whose Release clears the url.
  Log::Error("[WebGLVideo] {} cannot be played: {}", player_->url, reason);
  CallOnce(onUnplayable_);
  Fail();
}

void VideoScreen::Fail() {
  Callbacks callbacks = Release();
  ReleaseTexture();
  CallOnce(callbacks.onError);
}

void VideoScreen::Stop() {
  Release();
  ReleaseTexture();
}

VideoScreen::Callbacks VideoScreen::Release() {
  isPlaying_ = false;
  // Raised even when an idle screen is stopped. What matters is that a number taken before an
  // ending never matches after it.
  ++requestId_;
  watch_.StopAll();
  if (RawImage* image = std::exchange(image_, nullptr).Get()) {
    image->SetEnabled(false);
    // The texture may go back to the pool right after this, so the image must not keep pointing at
    // it.
    image->SetTexture(nullptr);
  }
  if (player_) {
    player_->Stop();
    player_->url.clear();
  }
  return std::exchange(callbacks_, {});
}

}  // namespace Quorvel

/*
 * Fetches a video in a routine, then advances it by the real time passed since playing began. Each
 * new picture is scaled, framed in black and blitted to the target. Stop resets all playing state,
 * and preparing, errors and the video's end go through it too.
 */
#include "platform/media/video_player.h"

#include "platform/graphics/graphics.h"
#include "platform/graphics/resources/render_texture.h"
#include "platform/io/http/web_request.h"
#include "platform/media/audio_source.h"
#include "platform/media/media_decoder.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"

namespace Engine {
namespace {

constexpr int kFetchTimeoutSeconds = 300;

Vector2Int FittedSize(const VideoDecoder& video, const Texture& target, VideoAspect aspect) {
  // A 1920 by 1080 video fitted vertically to a 1000 by 1000 target becomes 1778 by 1000, and the
  // sides are cropped later.
  const float scale = aspect == VideoAspect::FitVertically ? 1.0f * target.Height() / video.Height()
                                                           : 1.0f * target.Width() / video.Width();
  const auto side = [scale](int pixels) { return std::clamp(Math::RoundToInt(pixels * scale), 1, Picture::kMaxSide); };
  return {side(video.Width()), side(video.Height())};
}

}  // namespace

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Prepare() {
  Stop();
  // StartRoutine starts nothing while inactive, so claiming to prepare then would leave the player
  // busy for good.
  preparing_ = IsActiveAndEnabled();
  if (preparing_) StartRoutine(Fetch());
}

void VideoPlayer::Play() {
  if (!IsPrepared() && !preparing_) Prepare();
  // Set after Prepare, whose Stop clears it.
  playWanted_ = true;
}

void VideoPlayer::Stop() {
  StopAllRoutines();
  decoder_.reset();
  preparing_ = playWanted_ = false;
  startTime_ = 0;
  DestroyImmediate(sound_);
  DestroyImmediate(upload_);
  // Assigning an empty vector gives the memory back, which clear() would not.
  scaled_ = std::vector<Color32>();
  framed_ = Picture();
}

void VideoPlayer::Abort(std::string reason) {
  // Resetting first lets a listener start the player again without having that undone.
  Stop();
  onError.InvokeGuarded(reason);
}

Routine VideoPlayer::Fetch() {
  WebRequest request = WebRequest::Get(url.starts_with('/') ? "file://" + url : url, kFetchTimeoutSeconds);
  co_await request;
  if (!request.Succeeded()) co_return Abort(std::string(request.Error()));
  Result<std::unique_ptr<VideoDecoder>> opened = VideoDecoder::Open(request.TakeBody());
  if (!opened) co_return Abort(opened.Error());
  decoder_ = *std::move(opened);
  preparing_ = false;
  onPrepared.InvokeGuarded();
}

void VideoPlayer::StartSound() {
  if (!audioSource) return;
  sound_ = AudioClip::Decode(decoder_->File()).ValueOr(nullptr);  // A video need not have any.
  audioSource->SetClip(sound_.Get());
  audioSource->Play();
}

void VideoPlayer::OnUpdate() {
  if (!IsPlaying()) return;
  if (startTime_ == 0) {
    // The whole sound track is decoded here, before the clock starts, so that the time it takes
    // skips no pictures.
    StartSound();
    startTime_ = Time::PreciseRealTime();
  }
  const Result<VideoDecoder::Progress> progress = decoder_->AdvanceTo(Time::PreciseRealTime() - startTime_);
  if (!progress) return Abort(progress.Error());
  if (*progress == VideoDecoder::Progress::NewPicture && targetTexture) ShowPicture(*targetTexture);
  if (*progress != VideoDecoder::Progress::Ended) return;
  Stop();
  onEnded.InvokeGuarded();
}

void VideoPlayer::ShowPicture(RenderTexture& target) {
  const auto [width, height] = FittedSize(*decoder_, target, aspect);
  decoder_->CopyPicture(width, height, scaled_);

  framed_.width = target.Width();
  framed_.height = target.Height();
  framed_.pixels.assign(static_cast<size_t>(framed_.width) * framed_.height, Color32::Black());
  const int columns = std::min(width, framed_.width);
  const int rows = std::min(height, framed_.height);
  for (int row = 0; row < rows; ++row) {
    const Color32* from = &scaled_[static_cast<size_t>((height - rows) / 2 + row) * width + (width - columns) / 2];
    // Centres the picture and flips it, as the decoder's top row goes to the highest row. With 4
    // rows in a target of 10, source row 0 lands in row 6 and row 3 in row 3, leaving three black
    // rows on either side.
    std::copy_n(from, columns, &framed_.At((framed_.width - columns) / 2, (framed_.height + rows) / 2 - 1 - row));
  }

  if (!upload_) upload_ = New<Texture2D>();
  upload_->SetPicture(framed_);
  Graphics::Blit(upload_.Get(), &target);
}

}  // namespace Engine

/*
 * Fetches, decodes and shows a picture in a coroutine, so the caller does not wait for the
 * download. Each failing step ends the routine before `complete` is called.
 */
#include "velmora/ui/url_image.h"

#include "platform/graphics/resources/picture.h"
#include "platform/graphics/resources/texture.h"
#include "platform/io/http/web_request.h"
#include "velmora/core/scheduler.h"
#include "widgets/graphics/raw_image.h"

namespace Velmora {
namespace {

constexpr int kNoTimeout = 0;

// The parameters are taken by value because the routine outlives the call that starts it.
Routine DownSprite(Ref<RawImage> rawImage, std::string url, std::function<void(Texture2D*)> complete) {
  const WebRequest request = WebRequest::Get(url, kNoTimeout);
  co_await Until([&request] { return request.IsDone(); });
  if (!request.Succeeded()) co_return Log::Write(LogType::Error, request.Error());
  const Result<Picture> picture = DecodePicture(request.Body());
  if (!picture) co_return Log::Error("LoadSprite {} for RawIamge is not a image.", url);
  // Tested after the wait and before the texture is made, so none is left without an owner.
  if (!rawImage) co_return;
  auto* texture = New<Texture2D>(*picture);
  rawImage->SetTexture(texture);
  rawImage->SetEnabled(true);
  if (complete) complete(texture);
}

}  // namespace

void LoadUrlImg(RawImage& rawImage, const std::string& url, std::function<void(Texture2D*)> complete) {
  if (!url.empty()) Scheduler::RunCoroutine(DownSprite(&rawImage, url, std::move(complete)));
}

}  // namespace Velmora

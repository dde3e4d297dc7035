/*
 * Turns a path or address into a texture and puts it in the raw image beside the component.
 * ChangeURL reads a path at once and leaves an address to a coroutine; a decoded picture goes to
 * ShowPicture, an undecodable one to ShowNothing. Both first change what the raw image shows and
 * then let ForgetMadeTexture destroy the earlier texture, so the image is not left pointing at a
 * destroyed one.
 */
#include "velmora/ui/load_raw_image_url.h"

#include <algorithm>

#include "platform/assets/fields/fields.h"
#include "platform/graphics/resources/picture.h"
#include "platform/graphics/resources/texture.h"
#include "platform/io/files.h"
#include "platform/io/http/web_request.h"
#include "platform/objects/log.h"
#include "platform/objects/scene_object.h"
#include "velmora/core/scheduler.h"
#include "widgets/graphics/raw_image.h"
#include "widgets/layout/classic_layout.h"

namespace Velmora {
namespace {

constexpr std::string_view kSchemeEnd = "://";
constexpr int kNoTimeout = 0;

/// Addresses are authored in windows, but a file or another scheme could still reach places a picture has no
/// business in: only the web and plain files are let through, and the web with its certificates checked.
bool IsAllowedScheme(std::string_view address) {
  std::string scheme(address.substr(0, address.find(kSchemeEnd)));
  // Schemes ignore case, so HTTPS is let through as https; only A to Z are folded, whatever the
  // locale.
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return scheme == "http" || scheme == "https" || scheme == "file";
}

/// The "PNG" of the signature, after its first byte.
bool LooksLikePng(ByteSpan file) { return file.size() >= 4 && file[1] == 0x50 && file[2] == 0x4E && file[3] == 0x47; }

}  // namespace

void LoadRawImageURL::SetURL(const std::string& url) {
  if (url == url_) return;
  url_ = url;
  if (!url_.empty()) ChangeURL(url_);
}

void LoadRawImageURL::ChangeURL(const std::string& address) {
  if (address.find(kSchemeEnd) != std::string::npos) {
    if (!IsAllowedScheme(address)) return Log::Error("Load image from url refused: {}", address);
    Scheduler::RunCoroutine(ChangeURLNetwork(this, address));
    return;
  }
  const Result<Bytes> file = ReadFile(address);
  if (!file) return Log::Error("Load image from file failed: {} {}", address, file.Error());

  // Only PNG data asks for an alpha channel; other files, such as JPEG, ask for RGB8.
  auto* texture = New<Texture2D>(2, 2, LooksLikePng(*file) ? PixelFormat::RGBA8 : PixelFormat::RGB8, false);
  texture->keepPixels = false;
  if (!texture->LoadImage(*file)) {
    Destroy(static_cast<Object*>(texture));
    return ShowNothing();
  }
  texture->wrapMode = TextureWrapMode::Clamp;
  ShowPicture(*texture);
}

// Both arguments are held by value: the coroutine outlives the call that started it, and the
// component may be destroyed before the download ends.
Routine LoadRawImageURL::ChangeURLNetwork(Ref<LoadRawImageURL> self, std::string address) {
  WebRequest request = WebRequest::Get(address, kNoTimeout);
  co_await request;
  // Only a connection error ends here with the old picture still up; other replies go on to be
  // decoded, and a body that is no picture clears the image.
  if (request.Outcome() == WebResult::ConnectionError) {
    co_return Log::Error("Load image from url failed: {}", request.Error());
  }
  // An older download never overwrites a newer address.
  if (!self || self->url_ != address) co_return;
  const Result<Picture> picture = DecodePicture(request.Body());
  if (!picture) co_return self->ShowNothing();
  self->ShowPicture(*New<Texture2D>(*picture));
}

void LoadRawImageURL::ShowNothing() {
  if (!rawImage_) return;
  rawImage_->SetTexture(nullptr);
  ForgetMadeTexture(nullptr);
  if (autoDisable_) rawImage_->SetEnabled(false);
}

void LoadRawImageURL::ShowPicture(Texture2D& texture) {
  // With the raw image gone nothing would keep track of the texture, so it is destroyed here.
  if (!rawImage_) return Destroy(static_cast<Object*>(&texture));
  rawImage_->SetTexture(&texture);
  ForgetMadeTexture(&texture);
  if (autoDisable_) rawImage_->SetEnabled(true);
  if (autoFitNativeSize_) rawImage_->SetNativeSize();
  auto* fitter = autoUpdateAspectRatio_ ? rawImage_->GetObject().GetComponent<AspectRatioFitter>() : nullptr;
  // A picture 200 wide and 100 high gives 2; a height of zero would divide by zero.
  if (fitter && texture.Height() > 0) {
    fitter->SetAspectRatio(static_cast<float>(texture.Width()) / static_cast<float>(texture.Height()));
  }
}

void LoadRawImageURL::ForgetMadeTexture(Texture2D* shown) {
  if (made_ && made_.Get() != shown) Destroy(static_cast<Object*>(made_.Get()));
  made_ = shown;
}

void LoadRawImageURL::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("url", url_);
  f.Field("autoFitNativeSize", autoFitNativeSize_);
  f.Field("autoUpdateAspectRatio", autoUpdateAspectRatio_);
  f.Field("autoDisable", autoDisable_);
}

void LoadRawImageURL::OnCreate() { rawImage_ = GetObject().GetComponent<RawImage>(); }

void LoadRawImageURL::OnEnable() {
  // A texture already in place, authored or loaded, stops another load.
  if (!rawImage_ || rawImage_->GetTexture()) return;
  if (!url_.empty()) {
    ChangeURL(url_);
  } else if (autoDisable_) {
    rawImage_->SetEnabled(false);
  }
}

void LoadRawImageURL::OnDestroy() {
  // The raw image may live on, so it must let go of the texture before that is destroyed.
  if (rawImage_) rawImage_->SetTexture(nullptr);
  ForgetMadeTexture(nullptr);
}

}  // namespace Velmora

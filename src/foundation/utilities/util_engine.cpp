/*
 * Covers the utilities that send no web request: a keyed cache, thin wrappers over tweens and the
 * log, and the ways between picture files and textures. Pictures come in as Base64 text or from
 * the host's file cache by way of a temporary buffer. They go out as a copy of the texture's
 * pixels, framed if asked, encoded as JPEG and written to disk. The cache is a plain map without a
 * lock.
 */
#include "foundation/utilities/util_engine.h"

#include <unordered_map>

#include "foundation/packs/shared_buffers.h"
#include "foundation/utilities/photo_tool.h"
#include "foundation/utilities/runtime_asset_helper.h"
#include "platform/graphics/resources/texture.h"
#include "platform/io/digests.h"
#include "platform/io/files.h"
#include "platform/tween/tweens.h"

namespace Quorvel {
namespace {

constexpr int kScreenshotQuality = 75;

std::unordered_map<std::string, UtilEngine::CacheValue> cacheDataDic;

void RemoveAll(std::string& text, std::string_view piece) {
  // The search goes on from the cut and not before it, so taking "ab" out of "aabb" leaves "ab".
  // `piece` must not be empty, or the loop would never end.
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at)) text.erase(at, piece.size());
}

bool IsPictureSide(int side) { return side >= 1 && side <= Picture::kMaxSide; }

}  // namespace

void UtilEngine::CacheData(const std::string& key, CacheValue value) { cacheDataDic[key] = std::move(value); }

void UtilEngine::DelCacheData(const std::string& key) { cacheDataDic.erase(key); }

UtilEngine::CacheValue UtilEngine::GetCacheData(const std::string& key) {
  const auto found = cacheDataDic.find(key);
  // An unknown key reads the same as one stored with an empty value. The caller gets a copy, which
  // a later DelCacheData does not touch.
  return found == cacheDataDic.end() ? CacheValue() : found->second;
}

Tween& UtilEngine::TweenTo(std::function<void(float)> setter, float start, float end, float duration) {
  return Tweens::FromTo(start, end, duration, std::move(setter));
}

void UtilEngine::SetFilterLogType(LogType type) { Log::SetFilter(type); }

std::string UtilEngine::SHA256WithRSA(std::string_view, std::string_view) {
  Log::Error("[UtilEngine.SHA256WithRSA] 其他平台没导出这个dll，不能使用SHA256WithRSA");
  return {};
}

Texture2D* UtilEngine::Base64StringToTexture(std::string base64Str, int width, int height) {
  RemoveAll(base64Str, "data:image/png;base64,");
  RemoveAll(base64Str, "data:image/jpg;base64,");
  // The size is checked first, so text for an impossible texture is not decoded; both kinds of
  // failure leave through the log line below.
  const Result<Bytes> file = IsPictureSide(width) && IsPictureSide(height)
                                 ? DecodeBase64(base64Str)
                                 : Fail("a texture cannot be {} by {}", width, height);
  if (!file) {
    Log::Error("[Base64StringToTexture] Fail {}", file.Error());
    return nullptr;
  }
  auto* texture = New<Texture2D>(width, height, PixelFormat::RGBA8);
  (void)texture->LoadImage(*file);
  return texture;
}

Texture2D* UtilEngine::LoadHeadRawImage(const std::string& url, const std::function<void()>& loadFun) {
  const int32_t size = hostFileCache.sizeOf ? hostFileCache.sizeOf(url) : 0;
  if (size < 1) return nullptr;

  const SharedBufferPtr buffer = WebGLSharedBuffers::Allocate(static_cast<size_t>(size), "LoadHeadRawImage");
  buffer->length = buffer->size;
  hostFileCache.read(url, buffer->Span());
  auto* texture = New<Texture2D>(1, 1, PixelFormat::RGB8);
  const Result<> decoded = texture->LoadImage(buffer->Span());
  // Decoding is over, so the buffer can go back now. This comes before `loadFun` and does not
  // depend on the result, so a failed decoding returns the buffer too.
  WebGLSharedBuffers::Release(buffer, DestroyType::Immediate);
  // The texture is returned either way; only the call of `loadFun` tells the caller that it holds
  // the picture.
  if (decoded && loadFun) loadFun();
  return texture;
}

bool UtilEngine::SaveScreenshot(const Texture2D& source, const std::string& path, const Texture2D* frame) {
  if (!source.IsReadable()) return false;
  Picture picture = source.GetPicture();
  if (frame && frame->IsReadable()) picture = PhotoTool::PhotoAddFrame(std::move(picture), frame->GetPicture());
  const Bytes file = EncodeJpeg(picture, kScreenshotQuality);
  // Leaves before anything on disk is touched, so a failed encoding keeps an older screenshot.
  if (file.empty()) return false;
  // Reports no failure of its own; a folder that could not be made shows up as a failed WriteFile.
  RuntimeAssetHelper::InsureDirectory(path);
  return static_cast<bool>(WriteFile(path, file));
}

}  // namespace Quorvel

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/packs/shared_buffers.h"
#include "platform/objects/object.h"

namespace Engine {
class Archive;
}

namespace Quorvel {

/// What loading and the profiles need from above: the host's file cache and the report service.
/// The start-up root implements it; everyone finds it at WebGLLoadUtility::iWebglLoad.
class IWebGLLoad {
 public:
  using UploadCallback = std::function<void(bool success, const std::string& info)>;

  virtual bool IsExistABInWxCache(std::string_view bundleName, std::string_view md5) = 0;
  /// The size of the host's decompressed copy, if it has one.
  virtual std::optional<int32_t> IsExistLzmaDecompressInWxCache(std::string_view path) = 0;
  virtual Archive* TryLoadABInWxCache(std::string_view bundleName, std::string_view md5, std::string_view extension,
                                      bool isLua, int32_t size) = 0;
  /// These two give the number of bytes put into the buffer.
  virtual int32_t TryLoadBytesInWxCache(std::string_view path, SharedBuffer& buffer) = 0;
  virtual int32_t TryLoadLzmaDecompressInWxCache(std::string_view path, SharedBuffer& buffer) = 0;
  virtual void WriteDecompressLzmaBytesInWxCache(std::string_view name, std::string_view md5,
                                                 const SharedBuffer& buffer) = 0;

  virtual void UploadFile(const std::string& fileName, const std::string& content, const std::string& mimeType,
                          UploadCallback done) = 0;
  virtual std::string GetReportTitle() = 0;

  // What hosts without the cache or the editor of another platform answer; the profiles call them.
  virtual int32_t TryLoadBytesInAlipayCache(std::string_view /*path*/, SharedBuffer& /*buffer*/) { return 0; }
  /// Hands an upload's outcome to its callback, if there is one.
  virtual void UploadCallBack(bool success, const std::string& info, const UploadCallback& callback) {
    if (callback) callback(success, info);
  }
  virtual double GetEditorTimeStamp() { return 0; }

 protected:
  ~IWebGLLoad() = default;
};

}  // namespace Quorvel

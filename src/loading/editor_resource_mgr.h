#pragma once

#include <string_view>

#include "platform/assets/asset.h"

namespace Quorvel {

/// Loads assets straight from a project's sources when the game runs inside an editor. The client has no editor.
class WebGLEditorResourceMgr {
 public:
  static Asset* LoadObject(std::string_view /*bundleName*/, std::string_view /*assetName*/, const Type& /*type*/,
                           bool /*isLog*/) {
    return nullptr;
  }
};

}  // namespace Quorvel

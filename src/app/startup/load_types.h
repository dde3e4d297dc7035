#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/objects/object.h"

namespace Quorvel {

/// The main steps of the start-up load, in their order.
enum class LoadStepType { QueryUrl, ApkUpdate, VersionTxt, InitCfgLzma, InitResLzma, LoginLuaLzma, Max };

/// Of a main step, a preload step or a script pack.
enum class LoadState { None, WaitLoad, Loading, LoadSucc, LoadFail, LoadCancel, WaitDecompress, DecompressEnd };

/// How the loader asks for its files. The query has a shorter time-out.
inline constexpr int kStartupTries = 8;
inline constexpr int kStartupTimeoutSeconds = 60;

/// Wraps a completion so that it does nothing once `owner` is gone or has been recycled.
template <class Callback>
auto WhileAlive(Object& owner, Callback callback) {
  return [owner = Ref<Object>(&owner), callback = std::move(callback)](auto&&... args) {
    if (owner) callback(std::forward<decltype(args)>(args)...);
  };
}

}  // namespace Quorvel

#pragma once

#include "app/script/lua_bundle_loader.h"
#include "app/startup/load_types.h"
#include "foundation/packs/shared_buffers.h"

namespace Quorvel {

class ContentFailover;

/// Fetches and unpacks the script packs, and hands them to the script bundle loader. After the login's they come in a
/// fixed order: that of the newbie phase, then the three of the game. One is fetched at a time, and one unpacked a
/// frame. A pack that cannot be read counts as a failed download.
class ScriptPackLoader : public Object {
  ENGINE_OBJECT(ScriptPackLoader, Object);

 public:
  using Progress = std::function<void(float fraction)>;
  using Complete = std::function<void(bool success)>;

  ScriptPackLoader(LuaBundleLoader& luaBundleLoader, ContentFailover& failover)
      : luaBundleLoader(luaBundleLoader), failover(failover) {}

  /// Profiling builds have script packs of their own, in a folder of their own.
  static std::string DownloadName(std::string_view packName, bool isOpenProfile);

  /// Takes the packs' checksums from the manifest. False, with a logged reason, if it lacks one.
  bool CreateLuaAssetBundleItems(bool isOpenProfile);
  /// Takes the buffer over. False if the pack is unreadable.
  bool ReadLoginPack(std::string_view version, SharedBufferPtr buffer, std::string_view filePath);

  /// Fetches the newbie pack, or all of them. A call takes over from an earlier one, whose callbacks hear no more.
  void LoadLuaLzmaBundles(Progress progress, Complete complete, bool isXinshou);
  /// Unpacks the same range once it has been fetched, and runs the configuration scripts in it.
  void DeCompressLuaLzmaBundles(Progress progress, Complete complete, bool isXinshou);
  bool IsDownloading() const { return download.IsActive(); }

  void Update();
  /// Drops the callbacks and whatever is under way.
  void Stop();

 private:
  struct Item {
    std::string_view name;
    std::string downloadName;
    std::string md5;
    SharedBufferPtr sharedBuffer;
    LoadState state = LoadState::WaitLoad;
    /// The content address that it was last asked of.
    std::string address;

    std::string FilePath() const { return downloadName + "_" + md5; }
  };

  /// One caller's way through the list, up to but not including `end`.
  struct Walk {
    bool IsActive() const { return end > 0; }
    void Finish(bool success);

    size_t index = 0;
    size_t end = 0;
    Progress progress;
    Complete complete;
  };

  /// False if there is nothing to do; the callbacks have then been called.
  bool Begin(Walk& walk, Progress progress, Complete complete, bool isXinshou);
  void Advance(Walk& walk);
  void TryUpdateLoadLuaLzmaBundle();
  void OnLuaLzmaBundleLoadComplete(size_t index, bool success, SharedBufferPtr buffer);
  void OnPackFailed(size_t index);
  void TryDecompressLoadLuaLzmaBundle();
  void RequireAllLuaFiles(std::string_view packName, const std::vector<std::string>& scriptNames);

  LuaBundleLoader& luaBundleLoader;
  ContentFailover& failover;
  bool isOpenProfile = false;
  std::vector<Item> luaBundleItemList;
  Walk download;
  Walk unpack;
};

}  // namespace Quorvel

#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "foundation/packs/shared_buffers.h"
#include "foundation/text/string_map.h"

namespace Engine {
class ScriptState;
}

namespace Quorvel {

class LuaLzmaBundle;

struct ScriptPackNames {
  static constexpr std::string_view loginLuaLzmaName = "lzmas/lua_login_brotli";
  static constexpr std::string_view xinshouLuaLzmaName = "lzmas/lua_xinshou_brotli";
  static constexpr std::string_view gameCfgLuaLzmaName = "lzmas/lua_gamecfg_brotli";
  static constexpr std::string_view gameLuaLzmaName = "lzmas/lua_game_brotli";
  static constexpr std::string_view miscLuaLzmaName = "lzmas/lua_misc_brotli";
};

/// Serves `require` out of the script packs, and lets the packs shrink as their scripts are used.
///
/// A script is known by its file name in lower case, without folders or extension. Each pack serves it once; asked
/// again, it comes from the next pack that has one of that name.
class LuaBundleLoader {
 public:
  /// Becomes the reader of `luaState`, which must last until `Dispose`.
  LuaBundleLoader(Engine::ScriptState& luaState, bool allowPrecompiled);
  LuaBundleLoader(const LuaBundleLoader&) = delete;
  LuaBundleLoader& operator=(const LuaBundleLoader&) = delete;
  ~LuaBundleLoader();

  /// Drops the packs and leaves the script state. Every call does nothing from then on.
  void Dispose();
  void Update();

  bool ReadLuaFileInBundle() const;
  /// Keeps the first pack of each name. A pack's string pool is run before any other of its scripts can be.
  void TryAddLuaBundle(std::string_view bundleName, std::unique_ptr<LuaLzmaBundle> pack);
  /// The script's text, inside its pack's buffer. Nothing, with a logged reason, if it cannot be had.
  std::optional<std::string_view> ReadFile(std::string_view fileName);
  /// A script's error is logged.
  void RequireLuaFile(std::string_view scriptName);

  /// Has the pack give back what it has served.
  void ReleaseLuaAbBuffer(std::string_view bundleName, DestroyType destroyType);
  /// Drops the login's pack.
  void OnEnterGameScene();
  void OnExtendedListCreateSucc();

 private:
  struct Bundle {
    std::string_view name;
    std::string_view stringPoolScript;
    std::unique_ptr<LuaLzmaBundle> pack;
    /// The scripts not served yet, from when the pack first came. They outlast it.
    std::optional<StringSet> waitingScripts;
    /// Taken out of the loader, as the login scripts are once the game scene is entered, until it is added again.
    bool isRemoved = false;
  };

  Bundle* Find(std::string_view bundleName);
  /// The first bundle that has yet to serve the script, which counts as served by it from now on.
  Bundle* Claim(std::string_view scriptName);
  void CheckLoginPackIsGone();

  Engine::ScriptState* luaState;
  bool allowPrecompiled;
  /// In the order in which they are searched.
  std::array<Bundle, 5> bundles;
  /// In whole seconds of frame time; zero when no check is due.
  int nextCheckLoginLuaAbUnloadStateTime = 0;
};

}  // namespace Quorvel

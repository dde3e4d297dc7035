#include "tools/pack/output/script_packs.h"

#include <lua.hpp>

#include "foundation/packs/pack_file.h"
#include "loading/packs/pack_index.h"
#include "platform/assets/archive/archive_format.h"
#include "platform/io/digests.h"
#include "tools/pack/context.h"

namespace Quorvel::Pack {
namespace {

struct ScriptFolder {
  std::string_view name;
  /// The client runs this script when the pack arrives, so the pack gets an empty one if the game has none.
  std::string_view firstScript;
};

constexpr ScriptFolder kFolders[] = {
    {"login", "login_strpool"}, {"xinshou", "xinshou_strpool"}, {"misc", "game_strpool"}, {"gamecfg", {}}, {"game", {}},
};
constexpr std::string_view kLoginFolder = "login";

struct Script {
  std::string name;
  std::string text;
};

struct GeneratedScripts {
  std::vector<Script> scripts;
};

/// From each script's name to its file. The client finds scripts by name alone, so no two may share one.
using ScriptFiles = std::map<std::string, std::string, std::less<>>;

void CheckSyntax(const std::string& file, std::string_view text) {
  const std::unique_ptr<lua_State, decltype(&lua_close)> lua(luaL_newstate(), lua_close);
  if (luaL_loadbuffer(lua.get(), text.data(), text.size(), "=line") == 0) return;
  std::string reason = lua_tostring(lua.get(), -1);
  if (reason.starts_with("line:")) reason[reason.find(':')] = ' ';
  throw SourceError(file, reason);
}

Script ReadScript(Context& context, const std::string& file) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  const std::string_view fileName = FileNameOf(file);
  Script script{ArchiveFormat::LowerCase(fileName.substr(0, fileName.find('.'))),
                std::string(AsText(context.tree.Read(file)))};
  if (script.text.starts_with(kByteOrderMark)) script.text.erase(0, kByteOrderMark.size());
  CheckSyntax(file, script.text);
  return script;
}

std::vector<Script> ReadFolder(Context& context, const ScriptFolder& folder, ScriptFiles& seen) {
  std::vector<Script> scripts;
  if (folder.name == kLoginFolder) scripts = context.Shared<GeneratedScripts>().scripts;
  for (const Script& script : scripts) seen.emplace(script.name, "a script that the packer writes");
  for (const std::string& file :
       context.tree.UnclaimedFiles(fmt::format("{}/{}", SourceTree::kScriptFolder, folder.name))) {
    if (!file.ends_with(".lua")) continue;
    const Script& script = scripts.emplace_back(ReadScript(context, file));
    if (const auto [other, isNew] = seen.emplace(script.name, file); !isNew) {
      throw SourceError(file, fmt::format("{} has the same name, and scripts are found by name alone", other->second));
    }
  }
  if (!folder.firstScript.empty() && !seen.contains(folder.firstScript)) {
    scripts.push_back({std::string(folder.firstScript), "\n"});
  }
  return scripts;
}

}  // namespace

void AddLoginScript(Context& context, std::string_view name, std::string text) {
  context.Shared<GeneratedScripts>().scripts.push_back({std::string(name), std::move(text)});
}

void WriteScriptPacks(Context& context) {
  ScriptFiles seen;
  ByteWriter list;
  list.Int32(std::size(kFolders));
  for (const ScriptFolder& folder : kFolders) {
    const std::vector<Script> scripts = ReadFolder(context, folder, seen);
    std::vector<PackEntry> entries;
    for (const Script& script : scripts) entries.push_back({script.name, AsBytes(script.text)});
    const Bytes payload = WritePackIndex(entries, NameLength::Int32);
    const Bytes file = WritePack(payload);

    const std::string name = fmt::format("lzmas/lua_{}_brotli", folder.name);
    list.Int32(context.StringId(name)).Int32(context.StringId(Md5Hex(file)));
    for (const size_t size : {file.size(), scripts.size(), payload.size()}) list.Int32(static_cast<int32_t>(size));

    // A client that is being profiled looks in a folder of its own.
    for (const std::string& path : {name, fmt::format("lzmas/profile/{}", FileNameOf(name))}) {
      if (folder.name == kLoginFolder) {
        context.startupPacks[path] = file;
      } else {
        context.Publish(path, file);
      }
    }
  }
  context.SetSection(Context::Section::LuaAssetBundleManifest, list.Take());
  if (!seen.contains("startup")) context.Warn("scripts/login", "there is no startup.lua for the client to run");
}

}  // namespace Quorvel::Pack

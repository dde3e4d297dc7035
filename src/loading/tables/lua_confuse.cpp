/*
 * Fills two rename maps, normal and profiling, from one run of name pairs, and picks between them
 * at each lookup.
 */
#include "loading/tables/lua_confuse.h"

#include "foundation/text/string_map.h"

namespace Quorvel {
namespace {

StringMap<std::string> oldNewDic;
StringMap<std::string> oldNewInProfileDic;

}  // namespace

bool WebGLLuaConfuse::ReadDataInBuffer(ByteSpan section) {
  oldNewDic.clear();
  oldNewInProfileDic.clear();
  // Points at the map being filled. The pairs (a, b), (flag, flag), (a, c) give a → b normally and
  // a → c when profiling.
  StringMap<std::string>* names = &oldNewDic;
  ByteReader in(section);
  while (!in.AtEnd()) {
    const std::string_view oldName = in.SizedText<int16_t>();
    const std::string_view newName = in.SizedText<int16_t>();
    if (oldName == openProfileConfuseSplitFlag && newName == openProfileConfuseSplitFlag) {
      names = &oldNewInProfileDic;
    } else if (in.Ok()) {
      names->emplace(oldName, newName);
    }
  }
  return in.Ok();
}

std::string_view WebGLLuaConfuse::TryGetNewName(std::string_view name) {
  if (!isReadLuaInAssetBundle) return name;
  const StringMap<std::string>& names = isOpenProfile ? oldNewInProfileDic : oldNewDic;
  const auto found = names.find(name);
  // A new name is a view into the map and lasts until the next read; otherwise the caller's own
  // view comes back.
  return found == names.end() ? name : std::string_view(found->second);
}

}  // namespace Quorvel

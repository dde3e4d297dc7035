#include "loading/tables/string_pool.h"

#include <array>

#include "foundation/packs/string_table.h"
#include "platform/assets/fields/fields.h"

namespace Quorvel {
namespace {

// Never destroyed: at exit, the table would give its buffer back to a service that is gone.
StringTable& table = *new StringTable;
/// Takes the table's place when the pool came from its setting asset.
std::vector<std::string> settingStrings;

std::array<std::string, StringPool::maxLuaStrCount> luaStrings;
int32_t luaStrCount = 0;

}  // namespace

void WebGLStringPoolSetting::Describe(Fields& f) {
  f.Field("isIncludeGuidInBuild", isIncludeGuidInBuild);
  f.Field("strings", strings);
}

void StringPool::Initialize() {
  luaStrings = {};
  luaStrCount = 0;
}

bool StringPool::ReadDataInBuffer(ByteSpan section) {
  Initialize();
  Result<StringTable> read = StringTable::Read(section, "StringPoolBuffer");
  if (!read) return false;
  table = *std::move(read);
  settingStrings.clear();
  return true;
}

void StringPool::ReadDataInSo(const WebGLStringPoolSetting& setting) {
  Initialize();
  table = {};
  settingStrings = setting.strings;
}

std::string_view StringPool::GetString(int32_t id) {
  return static_cast<size_t>(id) < settingStrings.size() ? settingStrings[id] : table.Get(id);
}

int32_t StringPool::LuaStringToId(std::string_view text) {
  if (text.empty()) return -1;
  luaStrCount %= maxLuaStrCount;
  luaStrings[luaStrCount] = text;
  return luaStrCount++;
}

const std::string& StringPool::IdToLuaString(int32_t id) {
  static const std::string kNone;
  return id >= 0 && id < maxLuaStrCount ? luaStrings[id] : kNone;
}

}  // namespace Quorvel

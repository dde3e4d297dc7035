/*
 * Checks what LuaBinder::Bind leaves in a fresh script state. The first test looks up chosen
 * members by name and compares their presence with a table of expectations; the second walks
 * ClassOrder() and compares it with the order of the registry's tables. Both find a class through
 * At, whose pointers lead into the registry, so that a class is identified by its address. The
 * helpers leave the Lua stack as they found it.
 */
#include "app/script/class_order.h"

#include <gtest/gtest.h>

#include <set>

#include "app/script/lua_binder.h"
#include "platform/script/enum_settings.h"
#include "platform/script/script_registry.h"

namespace Quorvel {
namespace {

using Engine::ScriptRegistry;
using Engine::ScriptTable;

/// The entry at a path from the global module, looked up raw so that a missing name is not an error.
const ScriptTable* At(lua_State* L, std::string_view path) {
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  for (size_t start = 0; start < path.size() && lua_istable(L, -1);) {
    // Each round swaps the value on top for its entry, so a single value is left to pop. In
    // "CGController.FrameOperaType" the first name ends at 12 and the second starts at 13; with no
    // further dot, npos is cut to the path's length.
    const size_t end = std::min(path.find('.', start), path.size());
    lua_pushlstring(L, path.data() + start, end - start);
    lua_rawget(L, -2);
    lua_remove(L, -2);
    start = end + 1;
  }
  const ScriptTable* table = ScriptRegistry::Of(L).TableAt(L, -1);
  lua_pop(L, 1);
  return table;
}

bool Filled(lua_State* L, const ScriptTable& table) {
  if (table.type || table.plainType) return true;
  bool any = false;
  for (const int members : {table.table, table.statics}) {
    Engine::PushRef(L, members);
    lua_pushnil(L);
    // lua_next leaves a key and a value only if there is an entry, so they are popped only then;
    // the pop below takes the table itself. One entry is enough.
    if (lua_next(L, -2)) any = true, lua_pop(L, 2);
    lua_pop(L, 1);
  }
  return any;
}

/// Whether the class or module at `path` has a function, constant, property or static property named `member`.
bool HasMember(lua_State* L, std::string_view path, const char* member) {
  const ScriptTable* table = At(L, path);
  if (!table) return false;
  bool found = false;
  for (const int members : {table->table, table->statics, table->properties}) {
    // A part that the class does not have holds no reference, so there is nothing to push.
    if (members == LUA_NOREF) continue;
    Engine::PushRef(L, members);
    lua_getfield(L, -1, member);
    found = found || !lua_isnil(L, -1);
    lua_pop(L, 2);
  }
  return found;
}

// What the classes offer and nothing more: the members below are not bound, while their neighbours are.
TEST(ClassOrder, OnlyTheMembersThatTheClassesOfferAreBound) {
  ScriptState state;
  LuaBinder::Bind(state);
  lua_State* L = state.Lua();
  for (const char* path : {"RGUIBillboard", "SceneOptimize", "CGNext", "CGController.FrameOperaType"}) {
    EXPECT_FALSE(At(L, path)) << path;
  }
  struct Member {
    const char* path;
    const char* name;
    bool bound;
  };
  for (const auto& [path, name, bound] : {
           // The first row names its type so that the list's element type can be deduced. Lookup
           // heeds case, so `isShaking` and `IsShaking` need a row each.
           Member{"ShadowProjector", "SetTarget", true},
           {"ShadowProjector", "SetIsReplaceShadow", false},
           {"ShadowProjector", "SetLightForward", false},
           {"ShadowProjector", "UpdateForward", false},
           {"SceneOptimizeMgr", "SetCullEnable", true},
           {"RGUICameraShake", "Shake", true},
           {"RGUICameraShake", "Instance", false},
           {"CameraShake", "instance", true},
           {"CameraShake", "isShaking", false},
           {"CameraShake", "isCancelling", false},
           {"CameraShake", "IsShaking", false},
           {"CameraShake", "IsCancelling", false},
           {"UIFollowTarget", "CalculateScreenPosition", true},
           {"RGUIUIFollowTarget", "CalculateScreenPosition", false},
           {"RGUIUIFightSceneFollow", "CalculateScreenPosition", true},
           {"RGUISkeletonGraphic", "SetAnimation", true},
           {"RGUISkeletonGraphic", "IsValid", false},
           {"RGUIDirectionLayoutGroup", "spacing", true},
           {"RGUIDirectionLayoutGroup", "childControlHeight", true},
           {"RGUIDirectionLayoutGroup", "childForceExpandWidth", false},
           {"RGUIDirectionLayoutGroup", "childScaleWidth", false},
           {"RGUIDirectionLayoutGroup", "childScaleHeight", false},
           {"RGUIDirectionLayoutGroup", "reverseArrangement", false},
           {"RGUILayoutElement", "preferredHeight", true},
           {"RGUILayoutElement", "preferredWidth", false},
           {"Engine.UI.LayoutElement", "preferredWidth", true},
           {"ChannelAgent.TextEvent", "AddListener", true},
           {"ChannelAgent.TextEvent", "RemoveListener", true},
           {"ChannelAgent.TextEvent", "Invoke", false},
           {"ChannelAgent.TextEvent", "RemoveAllListeners", false},
           {"ChannelAgent.Event", "Invoke", false},
           {"ChannelAgent.BoolEvent", "Invoke", false},
           {"Engine.Events.Event", "Invoke", true},
           {"Engine.Events.BoolEvent", "RemoveAllListeners", true},
       }) {
    EXPECT_EQ(HasMember(L, path, name), bound) << path << "." << name;
  }
}

TEST(ClassOrder, TheClientsClassesRegisterInTheListsOrderAndTheRestAfter) {
  ScriptState state;
  LuaBinder::Bind(state);
  lua_State* L = state.Lua();
  const auto& tables = ScriptRegistry::Of(L).Tables();
  const auto position = [&](const ScriptTable* table) {
    // The projection compares addresses, so the result is the table's index in the registry.
    return std::ranges::find(tables, table, [](const ScriptTable& t) { return &t; }) - tables.begin();
  };

  std::set<const ScriptTable*> listed;
  // One before the first index, so that a table at 0 passes the strict comparison, which also
  // rejects a class listed twice.
  ptrdiff_t previous = -1;
  for (const ClassOrderEntry& entry : ClassOrder()) {
    const ScriptTable* table = At(L, entry.path);
    // An entry marked as missing must not be found. It leaves `previous` alone, so the entries
    // around it are compared with each other.
    if (!entry.missing.empty()) {
      EXPECT_FALSE(table) << entry.path << " is bound now: take it into the order";
      continue;
    }
    // This ends the test at a missing class, since the lines below dereference the table.
    ASSERT_TRUE(table) << entry.path;
    EXPECT_TRUE(Filled(L, *table)) << entry.path << " is an empty place that no binding filled";
    EXPECT_GT(position(table), previous) << entry.path << " is out of order";
    previous = position(table);
    listed.insert(table);
    if (entry.enumeration) {
      // A path without a dot is taken whole, because npos + 1 is 0.
      const std::string_view name = entry.path.substr(entry.path.rfind('.') + 1);
      EXPECT_EQ(table->enumCode, Engine::EnumSettings::CodeOf(name)) << entry.path;
      // Two codes of 0 would pass the comparison above.
      EXPECT_NE(table->enumCode, 0) << entry.path;
    }
  }
  for (const ScriptTable& table : tables) {
    // `previous` is now the place of the last listed class that was found. Modules without a type
    // are exempt and may stand anywhere.
    if ((table.type || table.plainType) && !listed.contains(&table)) {
      EXPECT_GT(position(&table), previous) << table.name << " comes before the end of the list";
    }
  }
}

}  // namespace
}  // namespace Quorvel

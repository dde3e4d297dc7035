/*
 * Opens the name table to Lua by registering the class and its pair type under the Velmora module,
 * with a converter that turns the lookup map into a script table.
 */
#include "platform/script/script_module.h"
#include "velmora/tables/ui_name_table.h"

/// The lookup crosses as a table from names to objects.
template <>
struct Engine::ScriptConvert<Velmora::UINameTable::Map> {
  static void Push(lua_State* L, const Velmora::UINameTable::Map& map) {
    ScriptStack::PushList(L, 0);
    for (const auto& [name, widget] : map) {
      PushToScript(L, widget);
      ScriptStack::SetField(L, name);
    }
  }
};

namespace Velmora {

void BindUINameTable(ScriptModule& m) {
  using BindPair = UINameTable::BindPair;
  ScriptModule velmora = m.Module("Velmora");
  velmora.Class<UINameTable>("UINameTable")
      .Method("Find", &UINameTable::Find)
      .Method("Add", &UINameTable::Add)
      .Method("GetCount", &UINameTable::GetCount)
      .Method("GetBindPair", &UINameTable::GetBindPair)
      .Method("GetBindPair2",
              [](const UINameTable& table, int index) {
                const BindPair& pair = table.GetBindPair(index);
                // The tuple copies both members, so the result does not depend on binds_, which a
                // later Add may reallocate. An index out of range has already thrown in
                // GetBindPair.
                return std::tuple(pair.Name, pair.Widget);
              })
      .Property("Lookup", &UINameTable::Lookup);
  // The pair type goes into a module that bears the class's name, mirroring its nesting in C++.
  velmora.Module("UINameTable")
      .Class<BindPair>("BindPair")
      .Field("Name", &BindPair::Name)
      .Field("Widget", &BindPair::Widget);
}

}  // namespace Velmora

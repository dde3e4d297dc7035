/*
 * Checks two per-window lookup tables, one from names to widgets and one from names to variables
 * that bind components read. The name table is tried from C++ and from Lua, including on an
 * instantiated copy. The variable table is tried on nested, partly inactive objects, where a
 * counting bind shows how often binding and unbinding happen.
 */
#include "platform/assets/object_template.h"
#include "tests/support/script_test.h"
#include "velmora/tables/ui_name_table.h"
#include "velmora/tables/ui_variable_table.h"

namespace Velmora {
namespace {

class UITables : public ScriptTest {
 protected:
  static SceneObject& AddChild(SceneObject& parent, std::string_view name) {
    SceneObject& child = *New<SceneObject>(name);
    child.GetTransform().SetParent(&parent.GetTransform());
    return child;
  }
};

TEST_F(UITables, ACopyOfAWindowFindsItsOwnWidgetsByExactName) {
  SceneObject& original = *ObjectTemplate::NewRoot("Window");
  // The entry's name differs from the object's own name, so a lookup by object name would not
  // pass.
  original.AddComponent<UINameTable>()->Add("Title", &AddChild(original, "Label"));
  SceneObject& window = *Instantiate(original);
  BindUINameTable(globals);
  globals.Constant("names", window.GetComponent<UINameTable>()).Constant("window", &window);
  // The label is taken from the copy, so a table still pointing at the original's widget would
  // fail the comparison in the script.
  globals.Constant("label", &window.GetTransform().FirstChild()->GetObject());

  EXPECT_TRUE(RunLua(R"(
    assert(names:Find("Title") == label and names:Find("title") == nil and names:Find(" Title") == nil)
    assert(not names:Add("Title", window) and names:Add("Root", window))
    assert(names:GetCount() == 2 and names.Lookup.Root == window and names:GetBindPair(0).Widget == label)
    local name, widget = names:GetBindPair2(1)
    assert(name == "Root" and widget == window)
  )"));
  // The table holds two pairs by now, at 0 and 1, so 2 is the first index past the end.
  EXPECT_THAT(LuaError("names:GetBindPair(2)"), testing::HasSubstr("outside"));
}

TEST_F(UITables, ANameAuthoredTwiceKeepsItsFirstWidgetAndLosesNoneAfterIt) {
  SceneObject& window = *New<SceneObject>("Window");
  UINameTable& names = *window.AddComponent<UINameTable>();
  SceneObject& first = AddChild(window, "First");
  SceneObject& after = AddChild(window, "After");
  names.Bind("Title", &first);
  // Bind takes the repeated name in, where Add, as the script above shows, refuses it.
  names.Bind("Title", &window);
  names.Bind("Close", &after);
  EXPECT_EQ(names.Find("Title"), &first);
  ExpectLog("has the name \"Title\" twice");
  EXPECT_EQ(names.Find("Close"), &after);
  // The repeated pair still counts, though a lookup never yields its widget.
  EXPECT_EQ(names.GetCount(), 3);
}

class CountingBind : public UIVariableBind {
  ENGINE_OBJECT(CountingBind, UIVariableBind);

 public:
  // Goes up on a bind and down on an unbind, so a double bind shows as a surplus and a missed
  // unbind as a remainder at the end. It is static and thus shared by the instances.
  static inline int bound = 0;

 private:
  void BindVariables() override { ++bound; }
  void UnbindVariables() override { --bound; }
};

TEST_F(UITables, ATableBindsWhatIsBelowItOnceButNotANestedTablesBinds) {
  SceneObject& window = *New<SceneObject>("Window");
  window.SetActive(false);
  UIVariableTable& outer = *window.AddComponent<UIVariableTable>();
  // The second "level" carries no value of its own; reading 3 later proves that the first one won.
  outer.SetVariables({{.name = "level", .integerValue = 3}, {.name = "level"}, {.name = "title"}});
  SceneObject& hidden = AddChild(window, "Hidden");
  hidden.SetActive(false);
  const CountingBind& ownBind = *hidden.AddComponent<CountingBind>();
  SceneObject& panel = AddChild(hidden, "Panel");
  const UIVariableTable* nested = panel.AddComponent<UIVariableTable>();
  const CountingBind& nestedBind = *AddChild(panel, "Cell").AddComponent<CountingBind>();

  window.SetActive(true);
  // The outer table reaches the bind on the inactive child, but leaves the one below the nested
  // table alone.
  EXPECT_EQ(CountingBind::bound, 1);
  ExpectLog("repeated name \"level\"");
  EXPECT_EQ(ownBind.FindVariable("level")->integerValue, 3);
  EXPECT_NE(ownBind.FindVariable("title"), nullptr) << "what follows a repeated name is kept";

  hidden.SetActive(true);
  // Switching the child on adds just the nested table's bind; the bind already made must not be
  // made again.
  EXPECT_EQ(CountingBind::bound, 2);
  EXPECT_EQ(nestedBind.VariableTable(), nested);
  DestroyImmediate(&window);
  // Destroying the window must undo the binds of both tables.
  EXPECT_EQ(CountingBind::bound, 0);
}

}  // namespace
}  // namespace Velmora

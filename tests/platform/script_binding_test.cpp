/*
 * Tests the binding between C++ and Lua by means of a few small native types. The fixture
 * registers them under global names and puts one live component into the scripts as `gadget`;
 * tests then run Lua text and check the outcome inside the script, on the C++ side, or both. Tests
 * that add or replace registrations do so through the same `globals`, after the constructor has
 * bound the base set. Expected log messages are announced before the script that causes them, and
 * expected failures are taken as text and searched for a fragment.
 */
#include "platform/objects/behaviour.h"
#include "platform/objects/scene_object.h"
#include "platform/script/script_box.h"
#include "platform/script/script_registry.h"
#include "tests/support/script_test.h"

namespace Engine {
namespace {

using testing::AllOf;
using testing::HasSubstr;

enum class Mood { Calm, Angry };
enum class Tone { Low, High };
// Not registered with the scripts, which the check of an unknown enumeration relies on: with an
// `Enum` binding, `gadget.shade` would no longer arrive as the number 1.
enum class Shade { Light, Dark };
// Bound along with Verdict under one short name, LoadResult, in two modules, so that both compete
// for the same code.
enum class Outcome { Ok, Failed };
enum class Verdict { Pass, Fail };

struct Padding {
  int left = 0;
};

// A plain polymorphic type with no ENGINE_OBJECT. The scripts reach Hose's override through the
// method that is bound on Pipe alone.
struct Pipe {
  virtual ~Pipe() = default;
  virtual std::string Kind() const { return "pipe"; }
};
struct Hose : Pipe {
  std::string Kind() const override { return "hose"; }
};

class Gadget : public Behaviour {
  ENGINE_OBJECT(Gadget, Behaviour);

 public:
  // Static, so it carries over from one test to the next in the same process; the test that writes
  // it puts it back to 0.
  static inline int made = 0;
  Mood mood = Mood::Calm;
  Tone tone = Tone::Low;
  Shade shade = Shade::Dark;
  // Bound as a part: a script that writes `gadget.padding.left` changes this very member and has
  // no copy to assign back.
  Padding padding;
  Listeners<int> onPing;
  // Empty until a script assigns a function, and read by scripts as nil while empty.
  std::function<int(int)> convert;
};

class Gizmo : public Gadget {
  ENGINE_OBJECT(Gizmo, Gadget);
};

class ScriptBindingTest : public ScriptTest {
 protected:
  ScriptBindingTest() {
    // Bound ahead of its base Gadget and with no members of its own; a lookup on a Gizmo must
    // still reach what is bound on Gadget later.
    globals.Class<Gizmo>("Gizmo");
    globals.Enum<Tone>("Tone", {"Low", "High"});
    globals.Enum<Mood>("Mood", {"Calm", "Angry"}).ListenerList<int>("IntEvent").Delegates({"Action"});
    globals.Class<Padding>("Padding").Field("left", &Padding::left);
    globals.Class<Pipe>("Pipe").Method("Kind", &Pipe::Kind);
    // Naming Pipe as the base lets `hose:Kind()` find Pipe's method, whose virtual call answers
    // "hose". The constructor yields a shared pointer because `Same` takes one and must hand back
    // the identical script value.
    globals.Class<Hose, Pipe>("Hose").Constructor([] { return std::make_shared<Hose>(); });
    // `convert` is the stored function and `Convert` the method that calls it; the names differ in
    // case alone. `secret` writes to padding.left, where its effect can be read back. `Pick`
    // chooses its form by the arguments: `Pick(gadget)` leaves the flag empty and answers
    // "gadget", while `Pick(gadget, false)` has a flag, though a false one, and answers "flagged".
    globals.Class<Gadget>("Gadget")
        .Variable("made", &Gadget::made)
        .Field("mood", &Gadget::mood)
        .Field("tone", &Gadget::tone)
        .Field("shade", &Gadget::shade)
        .WriteOnlyProperty("secret", [](Gadget& self, int value) { self.padding.left = value; })
        .Field("convert", &Gadget::convert)
        .Part("padding", &Gadget::padding)
        .Part("onPing", &Gadget::onPing)
        .Method("Convert", [](Gadget& self, int value) { return self.convert(value); })
        .Method("Break", [](Gadget&) { throw std::runtime_error("it broke"); })
        .Function(
            "Pick", [](int) { return "number"; }, [](std::string_view) { return "text"; },
            [](Gadget&, std::optional<bool> flag) { return flag ? "flagged" : "gadget"; })
        .Function("Reverse",
                  [](std::vector<std::string> items) {
                    // The parentheses matter: they build a vector of strings from the iterator
                    // range, where braces would make a vector of two iterators. The tuple reaches
                    // the script as two results, the table and its count.
                    return std::tuple(std::vector(items.rbegin(), items.rend()), items.size());
                  })
        .Function("Same", [](std::shared_ptr<Hose> hose) { return hose; });
    // Kept as a Gadget pointer though the component is a Gizmo. Scripts see the real class, so
    // `gadget:GetType()` is Gizmo and error messages name Gizmo.
    gadget = New<SceneObject>("thing")->AddComponent<Gizmo>();
    globals.Constant("gadget", gadget);
  }

  Gadget* gadget;
};

// The strings with "\0" inside show that text crosses by length and does not end at the first zero
// byte. In the last lines, turning forward by 90 degrees about y gives (1, 0, 0), doubled (2, 0,
// 0), and the negated position is (-2, 0, 0).
TEST_F(ScriptBindingTest, CarriesEveryKindOfMember) {
  EXPECT_TRUE(RunLua(R"(
    assert(gadget.gameObject:GetComponent(typeof(Gadget)) == gadget and gadget:GetType() == Gizmo)
    assert(tostring(gadget) == 'thing (Gizmo)')
    gadget.mood = Mood.Angry
    assert(rawequal(gadget.mood, Mood.IntToEnum(1)) and gadget.mood:ToInt() == 1 and tostring(Mood.Angry) == "Angry")
    Gizmo.made = Gadget.made + 3
    gadget.secret = 5
    assert(gadget.padding.left == 5)
    gadget.padding.left = 7
    assert(Gadget.Pick(1) == "number" and Gadget.Pick("1") == "text")
    assert(Gadget.Pick(gadget) == "gadget" and Gadget.Pick(gadget, false) == "flagged")
    local items, count = Gadget.Reverse({"a\0b", "c"})
    assert(count == 2 and items[1] == "c" and items[2] == "a\0b")
    local hose = Hose()
    assert(hose:Kind() == "hose" and rawequal(Gadget.Same(hose), hose))
    gadget.transform.position = Engine.Quaternion.Euler(0, 90, 0) * Engine.Vector3.forward * 2
    assert(-gadget.transform.position == Engine.Vector3(-2, 0, 0))
  )"));
  EXPECT_EQ(gadget->mood, Mood::Angry);
  EXPECT_EQ(gadget->padding.left, 7);
  // Checks and resets in one step. The script made it 0 + 3; left at 3, a repeat of this test in
  // the same process would read 6.
  EXPECT_EQ(std::exchange(Gadget::made, 0), 3);
}

TEST_F(ScriptBindingTest, EnumerationsWithoutACodeShareTheirNumbersButNotTheirValues) {
  // Neither has a code of its own, so both cross as their bare numbers; each value stays of its own type.
  EXPECT_TRUE(RunLua(R"(
    gadget.mood, gadget.tone = Mood.Angry, Tone.High
    assert(rawequal(gadget.mood, Mood.Angry) and rawequal(gadget.tone, Tone.High) and tostring(gadget.tone) == "High")
    assert(rawequal(Tone.IntToEnum(1), Tone.High) and rawequal(Mood.IntToEnum(1), Mood.Angry))
  )"));

  // An enumeration that the scripts were never given arrives as its number, with the fault in the log.
  ExpectLog("无法获取枚举对应的key,请尝试重新导出Lua! Shade");
  // Dark is 1 and Light is 0: an unregistered enumeration is read as a number and takes a number
  // when written.
  EXPECT_TRUE(RunLua("assert(gadget.shade == 1); gadget.shade = 0"));
  EXPECT_EQ(gadget->shade, Shade::Light);
}

TEST_F(ScriptBindingTest, AReservedEntryKeepsItsPlaceAndItsCodeWhateverTheBindingOrder) {
  // Both names take their places here, before anything is bound to them, so the order of the
  // bindings below should not matter.
  globals.Reserve("Loads.LoadResult", true).Reserve("Loads.Loader");
  // Bound first, but the code of this short name is taken already.
  globals.Module("Checks").Enum<Verdict>("LoadResult", {"Pass", "Fail"});
  globals.Module("Loads.Loader").Function("Ready", [] { return true; });
  globals.Module("Loads").Enum<Outcome>("LoadResult", {"Ok", "Failed"});
  EXPECT_TRUE(RunLua(R"(
    assert(Loads.Loader.Ready() and rawequal(Loads.LoadResult.IntToEnum(1), Loads.LoadResult.Failed))
    assert(Checks.LoadResult.Fail:ToInt() == 1)
  )"));

  const ScriptRegistry& registry = ScriptRegistry::Of(script.Lua());
  // Looked up by C++ type, because the short name LoadResult fits both tables.
  const ScriptTable* reserved = registry.ClassOf(&ScriptStack::plainType<Outcome>);
  const ScriptTable* later = registry.ClassOf(&ScriptStack::plainType<Verdict>);
  ASSERT_TRUE(reserved && later);
  EXPECT_EQ(reserved->enumCode, 40000);
  EXPECT_EQ(later->enumCode, 0);
  const auto& tables = registry.Tables();
  // Finds a table by its address, not its contents. The projection must take its argument by
  // reference, since the address of a copy would match nothing.
  const auto at = [&](const ScriptTable* table) {
    return std::ranges::find(tables, table, [](const ScriptTable& t) { return &t; });
  };
  // Verdict was bound first, yet the reserved entry stands ahead of it in the list.
  EXPECT_LT(at(reserved), at(later));
}

// In these calls `convert` is still empty, so the arguments have to be rejected before the method
// body runs. 2^40 does not fit an int, and 0/0 is NaN, which a plain comparison with the limits
// would let through. `newproxy()` makes a userdata that belongs to no bound class, and `error({})`
// raises something that is not a string.
TEST_F(ScriptBindingTest, MistakesAreScriptErrorsWithATraceback) {
  const std::pair<const char*, const char*> cases[] = {
      {"gadget:Convert('x')", "number expected, got string"},
      {"gadget:Convert(2^40)", "out of range"},
      {"gadget:Convert(0/0)", "out of range"},
      {"gadget:Convert(1, 2)", "too many arguments to 'Convert'"},
      {"Gadget.Break(gadget.transform)", "Gadget expected, got Transform"},
      {"Gadget.Break(newproxy())", "Gadget expected, got userdata"},
      {"Gadget.Pick({})", "no form of 'Pick' takes (table)"},
      {"gadget.mood = Engine.Space.Self", "Mood expected, got Space"},
      {"gadget.moood = 1", "Gizmo has no property 'moood'"},
      {"gadget.transform = nil", "transform is read-only"},
      {"local _ = gadget.secret", "secret is write-only"},
      {"gadget:GetComponent(Mood)", "class expected"},
      {"gadget:Break()", "it broke"},
      {"error({})", "an error that is a table"},
      {"require 'missing'", "there is no such script"},
  };
  for (const auto& [text, message] : cases) {
    EXPECT_THAT(LuaError(text), AllOf(HasSubstr(message), HasSubstr("stack traceback"))) << text;
  }
  // A C++ exception can also be caught within the script: pcall's second result is an error value
  // whose text can be searched.
  EXPECT_TRUE(RunLua("assert(select(2, pcall(gadget.Break, gadget)):find('it broke'))"));
}

TEST_F(ScriptBindingTest, HandlesGoStaleWithTheirObject) {
  // Read and written once first, so that the later uses find the members among those used lately.
  ASSERT_TRUE(
      RunLua("padding, object = gadget.padding, gadget.gameObject; padding.left = gadget.name:len(); gadget.mood = "
             "Mood.Angry"));
  // Drops the script's handle while the native object lives on: the old `object` turns null, and
  // asking again yields a different handle to the same object.
  ScriptState::RemoveScriptObject(&gadget->GetObject());
  EXPECT_TRUE(RunLua("assert(IsNull(object) and gadget.gameObject ~= object and gadget.gameObject.name == 'thing')"));

  DestroyImmediate(&gadget->GetObject());
  RunFrames();
  New<SceneObject>()->AddComponent<Gizmo>();  // Takes over the slots.
  // A Gizmo may now sit where the old one was, so a handle that looked at its slot alone would
  // quietly reach the wrong object. `padding` is a part, and must fail along with the component it
  // belongs to.
  for (const char* text :
       {"return gadget.name", "gadget.mood = Mood.Calm", "padding.left = 1", "Gadget.Pick(gadget)"}) {
    EXPECT_THAT(LuaError(text), HasSubstr("attempt to use a destroyed")) << text;
  }
}

TEST_F(ScriptBindingTest, MembersUsedLatelyGiveWhatTheirFirstUseGave) {
  // The first use of a name finds the member in the class and its bases; later ones take it from the members that
  // the class's instances used lately, and a getter that takes the instance as it is gets it at once.
  globals.Class<Gadget>("Gadget").Property("gizmoOnly", [](Gizmo&) { return 1; });
  // An instance of the base class next to the derived `gadget`. Asking both for the same names
  // shows that a member remembered for one class is not handed to the other unchecked.
  globals.Constant("plain", New<SceneObject>("plain")->AddComponent<Gadget>());
  const std::pair<const char*, const char*> cases[] = {
      {"gadget.tone", "true Low"},
      {"plain.tone", "true Low"},
      {"gadget.name", "true thing"},
      {"gadget.gameObject.name", "true thing"},
      {"gadget:GetInstanceID() > 0", "true true"},
      {"gadget.Convert == Gadget.Convert", "true true"},
      {"gadget.convert", "true nil"},
      {"gadget.padding.left", "true 0"},
      {"gadget.missing", "true nil"},
      {"gadget.gizmoOnly", "true 1"},
      {"plain.gizmoOnly", "false: Gizmo expected, got Gadget"},
      {"gadget.secret", "false: Gizmo.secret is write-only"},
  };
  // Three uses per expression: the first takes the full lookup, the next two the remembered
  // member. `{:?}` quotes the expected text as a string literal. Successes must match exactly; for
  // failures the seven characters of "false: " are cut off and the rest is searched for, as the
  // real message holds more.
  for (const auto& [expression, outcome] : cases) {
    EXPECT_TRUE(RunLua(fmt::format(R"(for use = 1, 3 do
      local ok, value = pcall(function() return {} end)
      local got, want = tostring(ok) .. " " .. tostring(value), {:?}
      assert(got == want or not ok and want:find("^false: ") and got:find(want:sub(8), 1, true), use .. ": " .. got)
    end)",
                                   expression, outcome)))
        << expression;
  }
}

TEST_F(ScriptBindingTest, TheMemoryOfACheckedBoxHoldsNoBoxOnceFreed) {
  lua_State* L = script.Lua();
  PushToScript(L, Padding{3});
  const void* box = ScriptBox::At(L, -1);
  ASSERT_NE(box, nullptr);
  // Drops the stack's reference so that the collector can take the box. From here on `box` serves
  // as an address to compare, and must not be read.
  lua_pop(L, 1);
  for (int cycle = 0; cycle < 2; ++cycle) lua_gc(L, LUA_GCCOLLECT, 0);  // Finalised in the first, freed in the second.
  // Mostly the block just freed: the allocator hands it to the next request of its size.
  void* other = lua_newuserdata(L, sizeof(ScriptBox) + sizeof(Padding));
  // With the bytes zeroed, nothing of the old box is left in the block, so a box recognised by its
  // remembered address alone would show up here.
  std::memset(other, 0, sizeof(ScriptBox) + sizeof(Padding));
  EXPECT_EQ(ScriptBox::At(L, -1), nullptr) << (other == box ? "in the same block" : "elsewhere");
  lua_pop(L, 1);
}

// The second listener hears the first 5 although the one before it raised an error, and misses the
// second 5 after its removal, so the sum stays 5. The converter that clears itself and collects
// garbage must stay alive until its own call returns 4 * 2 = 8.
TEST_F(ScriptBindingTest, CallbacksFailAloneAndCanBeRemoved) {
  ExpectLog("first fails");
  // Comes from the converter that returns a table where an int is wanted: the error is logged and
  // the caller gets 0.
  ExpectLog("number expected, got table");
  EXPECT_TRUE(RunLua(R"(
    local heard = {sum = 0}
    local add = Action(function(self, value) self.sum = self.sum + value end, heard)
    gadget.onPing:AddListener(function() error("first fails") end)
    gadget.onPing:AddListener(add)
    gadget.onPing:Invoke(5)
    gadget.onPing:RemoveListener(add)
    gadget.onPing:Invoke(5)
    assert(heard.sum == 5)
    gadget.convert = function(value) gadget.convert = nil; collectgarbage(); return value * 2 end
    assert(gadget:Convert(4) == 8 and gadget.convert == nil)
    gadget.convert = function() return {} end
    assert(gadget:Convert(4) == 0)
  )"));
}

TEST_F(ScriptBindingTest, ErrorPolicyLearnsOfANativeCause) {
  std::vector<bool> native;
  script.onCallFailed = [&](const ScriptError& error) { native.push_back(error.nativeCause.has_value()); };
  ASSERT_TRUE(RunLua("function Native() gadget:Break() end function Plain() error('x') end"));
  script.GetFunction("Native")();
  script.GetFunction("Plain")();
  // Calling in this order gives true for the exception thrown by C++ and false for the error
  // raised by the script itself.
  EXPECT_EQ(native, (std::vector{true, false}));
}

TEST_F(ScriptBindingTest, AFunctionOutlivesItsStateHarmlessly) {
  ScriptFunction function;
  {
    ScriptState other;
    ASSERT_TRUE(other.RunText("Api = {Two = function() return 2, 'b' end}"));
    function = other.GetFunction("Api.Two");
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    EXPECT_EQ((function.Call<std::tuple<int, std::string>>()), std::tuple(2, "b"));
  }
  // The state ended with the block above. The function now tests as empty, and calling it yields a
  // default value, 0 for an int.
  EXPECT_FALSE(function);
  EXPECT_EQ(function.Call<int>(), 0);
}

TEST_F(ScriptBindingTest, LaterRegistrationsMergeReplaceAndRename) {
  // Uses the members before they are replaced, so that a lookup remembered from here would give a
  // stale answer below.
  ASSERT_TRUE(RunLua("assert(gadget.name == 'thing' and gadget:GetInstanceID() > 0 and gadget.tone == Tone.Low)"));
  ASSERT_TRUE(RunLua("gadget.mood = Mood.Angry"));
  globals.Class<Object>("Object").Method("GetInstanceID", [](Object&) { return -1; });
  // Getters alone take the place of two writable fields. Assigning `mood` then fails, and reading
  // it gives Calm although the native field was set to Angry above.
  globals.Class<Gadget>("Gadget").Property("tone", [](Gadget&) { return Tone::High; }).Property("mood", [](Gadget&) {
    return Mood::Calm;
  });
  script.Preload("Late.Thing", [](ScriptModule& m) { m.Module("Late.Thing").Function("Plain", [] { return 1; }); });
  // Set after the Preload call and still applied, because the module's body runs when it is
  // required; until then `Late` is nil.
  script.renameMember = [](std::string_view name) { return name == "Plain" ? std::optional("Hidden") : std::nullopt; };
  EXPECT_TRUE(RunLua(R"(
    assert(gadget.name == "thing" and gadget:GetInstanceID() == -1 and gadget.tone == Tone.High and Late == nil)
    assert(not pcall(function() gadget.mood = Mood.Angry end) and gadget.mood == Mood.Calm)
    assert(require("Late.Thing").Hidden() == 1 and Late.Thing.Plain == nil)
  )"));
}

TEST_F(ScriptBindingTest, EventsAndCoroutinesFollowTheFrames) {
  ExpectLog("routine fails");
  ASSERT_TRUE(RunLua(R"(
    trace = ""
    local function Second() trace = trace .. "never " end
    UpdateBeat:Add(function(delta) UpdateBeat:Remove(Second); trace = trace .. delta .. " " end)
    UpdateBeat:Add(Second)
    coroutine.start(function() coroutine.wait(0.75); trace = trace .. "woke "; error("routine fails") end)
    coroutine.stop(coroutine.start(function() coroutine.step(); trace = trace .. "stopped " end))
  )"));
  // The first frame removes Second before its turn, so "never" is not written. The wait of 0.75 s
  // ends in the second frame, at 1.0 s, ahead of that frame's "0.5". The coroutine's error goes to
  // the log and Update still succeeds.
  for (int frame = 0; frame < 2; ++frame) EXPECT_TRUE(script.Update(0.5f, 1));
  EXPECT_TRUE(RunLua("assert(trace == '0.5 woke 0.5 ', trace) LateUpdateBeat = nil"));
  EXPECT_THAT(script.LateUpdate().Error(), HasSubstr("Lua table LateUpdateBeat not exists"));
}

// In the packed string, `!4` aligns the i4 after six bytes, which adds two zeros. `B` supplies the
// length 2 for `c0` and is not returned when unpacking. The text "z" has its terminator and three
// bytes of padding before the float, which makes 24 bytes and a next position of 25. The refused
// cases include too little data, a length of 9 with one byte left, a negative length, and
// positions past the end and before the start.
TEST_F(ScriptBindingTest, LibrariesAndTheReaderServeRequire) {
  using enum ScriptState::Library;
  for (const auto library : {Struct, Bit, Json, Mime}) script.Open(library);
  // Answers for any name, so `require("mime.core")` gives a library just because opened libraries
  // come before the reader. "return ..." hands back the name the chunk was given.
  script.reader = [](std::string_view name) { return name == "broken" ? "return (" : "return ..."; };
  EXPECT_TRUE(RunLua(R"(
    assert(require("ui.bag") == "ui.bag" and select(2, pcall(require, "broken")):find("broken:1"))
    assert(bit.band(6, 3) == 2 and require("mime.core").b64("ab") == "YWI=")
    assert(not pcall(require("cjson").decode, "{") and require("cjson.safe").decode("[4]")[1] == 4)

    local packed = struct.pack("<h>I3!4bi4 Bc0sf", -2, 0x010203, 9, 1, 2, "hi", "z", 0.5)
    assert(packed == "\254\255\1\2\3\9\0\0\0\0\0\1\2hiz\0\0\0\0\63\0\0\0")
    assert(table.concat({struct.unpack("<h>I3!4bi4 Bc0sf", packed)}, " ") == "-2 66051 9 1 hi z 0.5 25")
    assert(struct.size("!4bi4d") == 16 and struct.unpack("l", struct.pack("l", -2^52)) == -2^52)
    for _, short in ipairs({{"i4", "abc"}, {"s", "abc"}, {"bc0", "\9a"}, {"bc0", "\255a"}, {"b", "a", 3}, {"b", "a", 0}}) do
      assert(not pcall(struct.unpack, unpack(short)), short[1])
    end
  )"));
}

}  // namespace
}  // namespace Engine

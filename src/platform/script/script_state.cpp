/*
 * Owns a Lua state from creation to close: it compiles and runs chunks, looks up globals by path
 * and fires the frame events. The ScriptState's address is handed to Lua as the allocator's user
 * data, which is how Of finds it from any thread of that state. Lookups and compiled chunks are
 * left on the stack, and PopValue turns them into held references. The script runtime.lua, run by
 * the constructor, returns the event function and the delegate constructor that native code uses
 * from then on.
 */
#include "platform/script/script_state.h"

#include <cstdlib>

#include "platform/assets/embedded_files.h"
#include "platform/script/script_box.h"
#include "platform/script/script_registry.h"

extern "C" {
int luaopen_bit(lua_State* L);
int luaopen_cjson(lua_State* L);
int luaopen_cjson_safe(lua_State* L);
int luaopen_mime_core(lua_State* L);
}

namespace Engine {
namespace {

// A state enters the list in its constructor and leaves it before lua_close, so RemoveScriptObject
// finds no closed state here.
std::vector<ScriptState*> liveStates;

void* Allocate(void* /*state*/, void* block, size_t oldSize, size_t size) {
  // ScriptBox hears of the block before it is resized or freed, because the address may be handed
  // out again right afterwards.
  if (block) ScriptBox::Forget(block, oldSize);
  if (size > 0) return std::realloc(block, size);
  std::free(block);
  return nullptr;
}

/// Pushes the compiled chunk, or else the reason.
bool Compile(lua_State* L, std::string_view text, std::string_view name) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  // The "@" tells Lua that the name is a file's, so messages start with "name:line:" instead of
  // quoting the source.
  return luaL_loadbuffer(L, text.data(), text.size(), fmt::format("@{}", name).c_str()) == 0;
}

/// (name) gives the chunk; or nil, a reason, and whether the script exists.
int LoadThroughReader(lua_State* L) {
  return ScriptRegistry::Protect(L, [L] {
    const std::string_view name = ScriptStack::CheckText(L, 1);
    const ScriptState::Reader& reader = ScriptState::Of(L).reader;
    const std::optional<std::string_view> text = reader ? reader(name) : std::nullopt;
    if (!text) ScriptStack::PushText(L, fmt::format("cannot open {}: there is no such script", name));
    if (text && Compile(L, *text, name)) return 1;
    // Both failures have left their message on top. The nil goes beneath it and the flag above, so
    // a syntax error returns nil, the message and true.
    lua_pushnil(L);
    lua_insert(L, -2);
    lua_pushboolean(L, text.has_value());
    return 3;
  });
}

// Only an object can be null besides nil and a missing argument; a box of another kind gives
// false.
int IsNull(lua_State* L) {
  const ScriptBox* box = ScriptBox::At(L, 1);
  lua_pushboolean(L, lua_isnoneornil(L, 1) || (box && box->kind == ScriptBox::Kind::Object && !box->handle.Resolve()));
  return 1;
}

int LogFromScript(lua_State* L) {
  ScriptState::Of(L).WriteLog(lua_toboolean(L, 2) ? LogType::Error : LogType::Log, ScriptStack::CheckText(L, 1));
  return 0;
}

/// The loader of a put-off class. Its upvalue is the function that binds it.
int BindPreloaded(lua_State* L) {
  return ScriptRegistry::Protect(L, [L] {
    ScriptState& state = ScriptState::Of(L);
    ScriptModule globals = state.Globals();
    reinterpret_cast<void (*)(ScriptModule&)>(lua_touserdata(L, lua_upvalueindex(1)))(globals);
    // `require` passes the required name as the first argument. By now the binding has run, and
    // the value found under that name becomes the module.
    state.GetValue(ScriptStack::CheckText(L, 1)).Push(L);
    return 1;
  });
}

/// Moves the value on top of the stack into package.preload or package.loaded.
void SetPackageEntry(lua_State* L, const char* list, const std::string& name) {
  // Reaches the package table through the registry, so it works even if a script has replaced the
  // global `package`. The final pop takes the three tables and the value itself.
  lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
  lua_getfield(L, -1, "package");
  lua_getfield(L, -1, list);
  lua_pushvalue(L, -4);
  lua_setfield(L, -2, name.c_str());
  lua_pop(L, 4);
}

void OpenAs(lua_State* L, lua_CFunction open, const char* name) {
  lua_pushcfunction(L, open);
  lua_call(L, 0, 1);
  SetPackageEntry(L, "loaded", name);
}

/// Pushes the value at a dotted path from the globals, without running any script code.
void PushPath(lua_State* L, std::string_view path) {
  // Each round replaces the container on top with its field. For "Net.OnMessage" the first part
  // ends at 3 and the second starts at 4. A step through something that is no table gives nil, and
  // an empty path leaves the globals table. Raw access keeps metamethods from running.
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  for (size_t start = 0; start < path.size();) {
    const size_t end = std::min(path.find('.', start), path.size());
    if (lua_istable(L, -1)) {
      ScriptStack::PushText(L, path.substr(start, end - start));
      lua_rawget(L, -2);
    } else {
      lua_pushnil(L);
    }
    lua_remove(L, -2);
    start = end + 1;
  }
}

template <class Value>
Value PopValue(lua_State* L) {
  // The reference is taken before the pop, so the value is never without a holder that keeps it
  // from collection.
  Value value(L, -1);
  lua_pop(L, 1);
  return value;
}

}  // namespace

ScriptState::ScriptState() : L_(lua_newstate(Allocate, this)), link_(std::make_shared<ScriptState*>(this)) {
  luaL_openlibs(L_);
  registry_ = std::make_unique<ScriptRegistry>(*this);
  liveStates.push_back(this);

  // The chunk lies below its three arguments, and the call leaves two results. luaL_ref takes the
  // upper one, the delegate constructor; the event function beneath it is popped next.
  Compile(L_, EmbeddedFile("runtime.lua").value(), "runtime.lua");
  for (lua_CFunction native : {LoadThroughReader, IsNull, LogFromScript}) lua_pushcfunction(L_, native);
  lua_call(L_, 3, 2);
  registry_->delegateConstructor = luaL_ref(L_, LUA_REGISTRYINDEX);
  fireEvent_ = PopValue<ScriptFunction>(L_);
}

ScriptState::~ScriptState() {
  // The link is cleared before the close, so values that outlive the state, fireEvent_ among them,
  // do not touch the closed registry. The registry_ member is still alive while lua_close runs
  // finalizers.
  std::erase(liveStates, this);
  *link_ = nullptr;
  lua_close(L_);
}

ScriptState& ScriptState::Of(lua_State* L) {
  void* state = nullptr;
  lua_getallocf(L, &state);
  return *static_cast<ScriptState*>(state);
}

void ScriptState::WriteLog(LogType type, std::string_view text) const {
  if (onLog) return onLog(type, text);
  Log::Write(type, text);
}

void ScriptState::Open(Library library) {
  switch (library) {
    case Library::Struct: return OpenAs(L_, OpenStructLibrary, "struct");
    case Library::Bit: return OpenAs(L_, luaopen_bit, "bit");
    case Library::Json: OpenAs(L_, luaopen_cjson, "cjson"); return OpenAs(L_, luaopen_cjson_safe, "cjson.safe");
    // Only the opener is stored; the library itself opens at the first `require`, unlike the
    // others, which open at once.
    case Library::Mime: lua_pushcfunction(L_, luaopen_mime_core); return SetPackageEntry(L_, "preload", "mime.core");
  }
}

ScriptModule ScriptState::Globals() { return {*registry_, registry_->Globals()}; }

void ScriptState::Preload(std::string_view fullName, void (*bind)(ScriptModule&)) {
  lua_pushlightuserdata(L_, reinterpret_cast<void*>(bind));
  lua_pushcclosure(L_, BindPreloaded, 1);
  SetPackageEntry(L_, "preload", std::string(fullName));
}

Result<> ScriptState::RunFile(std::string_view name) {
  const std::optional<std::string_view> text = reader ? reader(name) : std::nullopt;
  return text ? RunText(*text, name) : Fail("cannot open {}: there is no such script", name);
}

Result<> ScriptState::RunText(std::string_view text, std::string_view chunkName) {
  if (Compile(L_, text, chunkName)) return PopValue<ScriptFunction>(L_).TryCall();
  // The message is copied before the pop, after which Lua may collect the string.
  Failure failure{lua_tostring(L_, -1)};
  lua_pop(L_, 1);
  return failure;
}

ScriptFunction ScriptState::GetFunction(std::string_view path, bool logIfMissing) {
  PushPath(L_, path);
  if (lua_isfunction(L_, -1)) return PopValue<ScriptFunction>(L_);
  lua_pop(L_, 1);
  if (logIfMissing) WriteLog(LogType::Log, fmt::format("Lua function {} not exists", path));
  return {};
}

ScriptValue ScriptState::GetValue(std::string_view path) {
  PushPath(L_, path);
  return PopValue<ScriptValue>(L_);
}

Result<> ScriptState::Update(float deltaTime, float unscaledDeltaTime) {
  return fireEvent_.TryCall("UpdateBeat", deltaTime, unscaledDeltaTime);
}

Result<> ScriptState::LateUpdate() { return fireEvent_.TryCall("LateUpdateBeat"); }

Result<> ScriptState::FixedUpdate(float fixedDeltaTime) {
  return fireEvent_.TryCall("FixedUpdateBeat", fixedDeltaTime);
}

void ScriptState::Collect() {
  // This only frees the registry slots, which makes the values collectable; no collection is run
  // here.
  for (int reference : released_) luaL_unref(L_, LUA_REGISTRYINDEX, reference);
  released_.clear();
}

// Turning the delay off leaves the references already queued waiting for the next Collect.
void ScriptState::SetDelayedRelease(bool delayed) { delayedRelease_ = delayed; }

int64_t ScriptState::MemoryBytes() const {
  // Lua reports whole kilobytes and the remaining bytes apart: 3 and 100 make 3172.
  return int64_t{lua_gc(L_, LUA_GCCOUNT, 0)} * 1024 + lua_gc(L_, LUA_GCCOUNTB, 0);
}

void ScriptState::RemoveScriptObject(const Object* object) {
  if (!object) return;
  for (const ScriptState* state : liveStates) {
    lua_State* L = state->L_;
    PushRef(L, state->registry_->objectBoxes);
    // This is the key under which PushObject caches the box. A state without an entry gives nil,
    // hence a null box. With the handle cleared, the next PushObject finds no match and makes a
    // new box.
    lua_rawgeti(L, -1, static_cast<int>(object->GetHandle().index));
    if (auto* box = static_cast<ScriptBox*>(lua_touserdata(L, -1))) box->handle = {};
    lua_pop(L, 2);
  }
}

}  // namespace Engine

/*
 * Publishes the utilities to the scripts, grouped into modules such as UtilEngine, ReportMgr and
 * MD5. BindUtilities is the way in and hands the module to be filled to each helper. A function is
 * bound directly where its C++ signature suits scripts, and through a lambda where arguments may
 * be left out or are ignored. The converter at the top carries cache values across: Get turns a
 * script value into one of the variant's kinds, and Push turns it back.
 */
#include "foundation/utilities/utility_bindings.h"

#include "foundation/utilities/lua_uint64.h"
#include "foundation/utilities/report_mgr.h"
#include "foundation/utilities/text_digests.h"
#include "foundation/utilities/util_engine.h"
#include "platform/graphics/resources/texture.h"
#include "platform/io/http/web_form.h"
#include "platform/script/script_module.h"
#include "platform/tween/tween.h"

// Has to stand ahead of BindGeneral, whose CacheData and GetCacheData entries need it: a
// specialisation must be declared before the first use that would instantiate the general
// template.
template <>
struct Engine::ScriptConvert<Quorvel::UtilEngine::CacheValue> {
  using Value = Quorvel::UtilEngine::CacheValue;

  // No argument is refused, because Get ends in a fallback that takes whatever the earlier tests
  // did not.
  static bool Is(lua_State*, int) { return true; }

  // The first test that fits decides the kind. Nil, booleans, numbers and text are copied out of
  // the script state, and an engine object is held by a Ref; the rest, such as a table or a
  // function, is kept as a ScriptValue.
  static Value Get(lua_State* L, int index) {
    if (ScriptStack::IsNil(L, index)) return {};
    if (ScriptStack::IsBool(L, index)) return ScriptStack::CheckBool(L, index);
    if (ScriptStack::IsNumber(L, index)) return ScriptStack::CheckNumber(L, index);
    if (ScriptStack::IsText(L, index)) return std::string(ScriptStack::CheckText(L, index));
    // A handle that resolves to no object does not become an empty Ref; it falls through to the
    // ScriptValue below.
    if (Object* object = ScriptStack::ToHandle(L, index).Resolve()) return Ref<Object>(object);
    return ScriptValue(L, index);
  }

  static void Push(lua_State* L, const Value& value) {
    std::visit([L](const auto& held) { PushHeld(L, held); }, value);
  }

  // For the empty value this overload wins over the generic one, so reading an unknown cache key
  // gives a script nil. Each other kind goes through the converter of its own type.
  static void PushHeld(lua_State* L, std::monostate) { ScriptStack::PushNil(L); }
  static void PushHeld(lua_State* L, const auto& held) { PushToScript(L, held); }
};

namespace Quorvel {
namespace {

using Complete = UtilEngine::Complete;
using Text = const std::string&;
using Timeout = std::optional<int>;

// Only a time-out that was left out becomes 60 seconds; an explicit 0 is passed on as 0.
int Seconds(Timeout timeout) { return timeout.value_or(UtilEngine::kDefaultTimeout); }

void BindWebForm(ScriptModule engine) {
  using OptionalText = std::optional<std::string_view>;
  engine.Class<WebForm>("WebForm")
      .Constructor([] { return WebForm(); })
      .Method("AddField", &WebForm::AddField)
      .Method("AddBinaryData", [](WebForm& form, Text name, ByteSpan content, OptionalText file, OptionalText type) {
        // A file name or type that the script leaves out is passed as empty text.
        form.AddBinaryData(name, content, file.value_or(""), type.value_or(""));
      });
}

// A callback is called with (ok, text). The time-out comes last and may be left out.
void BindRequests(ScriptModule util) {
  // Where there is a second form, it takes the time-out in the callback's place: RequestGet(url,
  // 5) uses 5 seconds and reports to no callback. RequestPostJson, Download and Upload have just
  // the form with a callback.
  util.Function(
          "RequestGet", [](Text url, Complete done, Timeout t) { UtilEngine::RequestGet(url, done, Seconds(t)); },
          [](Text url, int t) { UtilEngine::RequestGet(url, {}, t); })
      .Function(
          "RequestPost",
          [](Text url, Text data, Complete done, Timeout t) { UtilEngine::RequestPost(url, data, done, Seconds(t)); },
          [](Text url, Text data, int t) { UtilEngine::RequestPost(url, data, {}, t); })
      .Function("RequestPostJson", [](Text url, Text data, Complete done,
                                      Timeout t) { UtilEngine::RequestPostJson(url, data, done, Seconds(t)); })
      .Function(
          "RequestPostWWWForm",
          [](Text url, const WebForm& form, Complete done, Timeout t) {
            UtilEngine::RequestPostWWWForm(url, form, done, Seconds(t));
          },
          [](Text url, const WebForm& form, int t) { UtilEngine::RequestPostWWWForm(url, form, {}, t); })
      .Function("Download", [](Text url, Text path, Complete done,
                               Timeout t) { UtilEngine::Download(url, path, done, Seconds(t)); })
      .Function("Upload", [](Text url, Text path, Complete done, Timeout t) {
        // The one request here that returns something: on false the script must not wait for
        // `done`, since no request was started.
        return UtilEngine::Upload(url, path, done, Seconds(t));
      });
}

void BindGeneral(ScriptModule util) {
  // Functions bound by address show scripts their C++ signature, so changing a parameter in
  // UtilEngine changes the script interface too. DelCacheData takes a second argument and ignores
  // it.
  util.Function("CacheData", &UtilEngine::CacheData)
      .Function("DelCacheData", [](Text key, const ScriptValue& /*unused*/) { UtilEngine::DelCacheData(key); })
      .Function("GetCacheData", &UtilEngine::GetCacheData)
      .Function("TweenTo", &UtilEngine::TweenTo)
      .Function("SetFilterLogType", &UtilEngine::SetFilterLogType)
      .Function("CopyToClipboard", &UtilEngine::CopyToClipboard)
      .Function("SHA256WithRSA", &UtilEngine::SHA256WithRSA)
      .Function("Base64StringToTexture", &UtilEngine::Base64StringToTexture)
      .Function("LoadHeadRawImage", &UtilEngine::LoadHeadRawImage)
      .Function("SaveScreenshot", &UtilEngine::SaveScreenshot);
}

}  // namespace

void BindUtilities(ScriptModule& globals) {
  BindWebForm(globals.Module("Engine"));
  BindLuaUInt64(globals);
  // This call and the next fill the same module, so the names they register must not collide.
  BindRequests(globals.Module("UtilEngine"));
  BindGeneral(globals.Module("UtilEngine"));
  // Scripts get three members here; the report address, the agent and the versions are used on the
  // C++ side by Step.
  globals.Module("ReportMgr")
      .Function("Step", &ReportMgr::Step)
      .Function("GetReportPlatName", &ReportMgr::GetReportPlatName)
      .Function("GetDeviceID", &ReportMgr::GetDeviceID);
  globals.Module("MD5")
      .Function("GetMD5FromString", &MD5::GetMD5FromString)
      .Function("GetMD5FromFile", &MD5::GetMD5FromFile);
  globals.Module("MD52").Function("GetMD5", &MD52::GetMD5);
  // Counting and decoding are bound here, but ToBase64Str is not.
  globals.Module("StringUtil")
      .Function("GetCharacterCount", &StringUtil::GetCharacterCount)
      .Function("FromBase64String", &StringUtil::FromBase64String);
}

}  // namespace Quorvel

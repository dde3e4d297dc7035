/*
 * Carries requests from the game to the page's SDK functions and brings the answers back to C++
 * callbacks. A request that expects an answer stores its callback in a map under an id and passes
 * that id to the page. The answer arrives as a message to the receiver that the handler registers
 * when it is created; it is parsed as JSON and matched to the map by id. The configuration is the
 * exception: it comes back directly from the call and is cached once it has parsed.
 */
#include "hosts/page/qz_sdk.h"

#include "foundation/json/json_util.h"
#include "hosts/device/webgl_channel_agent.h"
#include "hosts/seams/host_page.h"
#include "platform/math/random.h"
#include "platform/objects/log.h"
#include "platform/objects/scene_object.h"

namespace Quorvel {
namespace {

// These two ids are fixed, whereas `PostFunMessage` makes a fresh one for each callback. So the
// map holds at most one navigation callback and one clipboard callback at a time.
constexpr char kNavigationId[] = "navigaCallBack";
constexpr char kClipboardId[] = "JS_QZ_CopyToClipboard";
/// Stands in when no page answers.
constexpr char kDefaultConfig[] =
    R"({"pkg":"","channelid":"","queryUrl":"","loadingImgUrl":"","loginImgUrl":"","logoImgUrl":"",)"
    R"("data":{"quickChannelCode":"","abc":""}})";

struct QZJSCallback {
  void ReadJson(const JsonObject& object) {
    JsonUtil::Field(object, "callbackId", callbackId);
    JsonUtil::Field(object, "type", type);
    JsonUtil::Field(object, "res", res);
  }

  std::string callbackId;
  std::string type;
  std::string res;
};

Ref<QZSDKManagerHandler> instance;

// A parse error becomes an empty result, which the caller drops just like an unknown id.
std::optional<QZJSCallback> ParseResult(std::string_view message) {
  try {
    return JsonUtil::FromJson<QZJSCallback>(message);
  } catch (const std::exception&) {
    // Neither the text nor the parser's quotation of it is logged: a login result holds the player's credentials.
    Log::Error("[QZSDKManagerHandler] A result message is not JSON");
    return std::nullopt;
  }
}

}  // namespace

QZSDKManagerHandler& QZSDKManagerHandler::Instance() {
  if (!instance) instance = New<SceneObject>(kType.name)->AddComponent<QZSDKManagerHandler>();
  return *instance;
}

void QZSDKManagerHandler::OnCreate() {
  GetObject().KeepAcrossSceneLoads();
  // The page has to address its messages to the type's name. The receiver captures `this`, so
  // `OnDestroy` must remove it before the component is gone.
  HostPage::SetReceiver(kType.name, [this](std::string_view method, std::string_view text) {
    if (method == "GetQZCallbackResult") return GetQZCallbackResult(text);
    Log::Error("[QZSDKManagerHandler] There is no message {}", method);
  });
}

void QZSDKManagerHandler::OnDestroy() { HostPage::SetReceiver(kType.name, nullptr); }

void QZSDKManagerHandler::GetQZCallbackResult(std::string_view message) {
  if (!WebGLChannelAgent::NeedSDK() || message.empty()) return;
  const std::optional<QZJSCallback> result = ParseResult(message);
  const auto entry = result ? QZCallbackResultList.find(result->callbackId) : QZCallbackResultList.end();
  if (entry == QZCallbackResultList.end()) return;

  // The copy is needed because the erase destroys the stored function. The entry goes before the
  // call, so a clipboard callback that copies again from within can register under the same id.
  const Callback callback = entry->second;
  if (result->type != "complete") QZCallbackResultList.erase(entry);
  if (result->type != "delete" && callback) callback(result->res);
}

void QZSDKManagerHandler::SetNavigaCallBack(Callback callback) {
  if (!WebGLChannelAgent::NeedSDK()) return;
  // A second call leaves the stored callback alone but still calls the page, with the same id.
  QZCallbackResultList.try_emplace(kNavigationId, std::move(callback));
  HostPage::Call("JS_QZ_SetNavigaCallBack", {kNavigationId});
}

void QZSDKManagerHandler::PostFunMessage(const std::string& function, const std::string& argument, Callback callback) {
  if (!WebGLChannelAgent::NeedSDK()) return;
  const std::string id = callback ? GetCallbackId() : "";
  // Stored before the page is called, so that the entry exists whenever the answer comes.
  if (callback) QZCallbackResultList.emplace(id, std::move(callback));
  HostPage::Call("JS_QZ_PostFunMessage", {function, argument, id});
}

// Adds a random number to the count of stored callbacks and takes the sum's text. With 3 stored
// and a draw of 0.25 the id is "3.25"; if that is taken, the next try draws again and adds 4.
std::string QZSDKManagerHandler::GetCallbackId() const {
  for (size_t count = QZCallbackResultList.size();; ++count) {
    std::string id = fmt::format("{}", Random::Value() + static_cast<float>(count));
    if (!QZCallbackResultList.contains(id)) return id;
  }
}

void QZSDKManagerHandler::SetQueryData(const std::string& message) {
  if (WebGLChannelAgent::NeedSDK()) HostPage::Call("JS_QZ_SetQueryData", {message});
}

const JsonObject* QZSDKManagerHandler::GetSdkConfig() {
  // The pointer leads into the handler's own copy, which is never replaced once filled, so it
  // holds as long as the handler does.
  if (sdkConfig) return &*sdkConfig;
  const std::string text = GetSdkConfigJsonStr();
  if (text.empty()) {
    Log::Error("[QZSDKManagerHandler] 获取到的Json为空，请检查False:True:");
    return nullptr;
  }
  try {
    JsonElement root = JsonConvert::AnalysisJson(text);
    // Moved out of the parsed tree, since `root` ends with this function.
    if (auto* object = root.As<JsonObject>()) return &sdkConfig.emplace(std::move(*object));
    Log::Error("[QZSDKManagerHandler] The configuration is no JSON object");
  } catch (const std::exception& error) {
    Log::Error("[QZSDKManagerHandler] The configuration is not JSON: {}", error.what());
  }
  return nullptr;
}

std::string QZSDKManagerHandler::GetSdkConfigJsonStr() {
  const HostValue text = HostPage::Call("JS_QZ_GetSdkConfig");
  // Only a missing answer selects the default. An empty text from the page is passed on, and
  // `GetSdkConfig` reports it.
  return text.IsNone() ? kDefaultConfig : text.AsString();
}

void QZSDKManagerHandler::copyToClipboard(const std::string& text, Callback callback) {
  QZCallbackResultList.try_emplace(kClipboardId, std::move(callback));
  HostPage::Call("JS_QZ_CopyToClipboard", {text, kClipboardId});
}

void QZSDKManagerHandler::OpenWebView(const std::string& address) { HostPage::Call("JS_QZ_OpenWebView", {address}); }

void QZSDKManagerHandler::SetCrashReportMsg(const std::string& message) {
  HostPage::Call("JS_QZ_SetCrashReportMsg", {message});
}

bool QZSDKManagerHandler::IsQQ() { return HostPage::Call("JS_QZ_IS_QQ").AsBool(); }

}  // namespace Quorvel

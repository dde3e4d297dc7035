/*
 * Runs the developers' panel over the profiling hub. Initialize stores the prepared object; Open
 * opens the hub, finds the panel's parts by path, makes an entry for each listed profile that the
 * hub has, and gives the hub its outside calls; StartGame then connects the scripts and starts the
 * automatic entries. Clicks take an entry from None to Collect and on to Uploading, and the
 * upload's answer brings it back to None or to UploadFail. Listeners and answers hold a weak
 * pointer to the window and, for an entry, its index in profileDic.
 */
#include "profiling/profile_window.h"

#include <fmt/format.h>

#include <array>

#include "entity/nodes/rgui_node_tree.h"
#include "entity/runtime/rgui_engine.h"
#include "entity/runtime/rgui_game_objects.h"
#include "hosts/device/plat_setting.h"
#include "hosts/device/webgl_channel_agent.h"
#include "hosts/device/webgl_device.h"
#include "hosts/page/page_services.h"
#include "hosts/seams/host_page.h"
#include "loading/tables/lua_confuse.h"
#include "platform/assets/object_template.h"
#include "platform/input/events/event_dispatch.h"
#include "platform/objects/scene_object.h"
#include "platform/script/script_state.h"
#include "profiling/profiles.h"
#include "profiling/profiles/game/login_profiles.h"
#include "profiling/profiles/rendering/frame_debug_profile.h"
#include "profiling/profiles/rendering/render_info_profile.h"
#include "profiling/profiles/tools/lua_profile.h"
#include "profiling/profiling_state.h"
#include "profiling/reports/generate_reports.h"
#include "ui/controls/pointer/rgui_button.h"
#include "ui/controls/values/rgui_toggle.h"
#include "widgets/controls/button.h"
#include "widgets/controls/toggle.h"
#include "widgets/graphics/canvas/canvas_update_registry.h"
#include "widgets/graphics/text.h"

namespace Quorvel {
namespace {

using Engine::Button;
using Engine::SceneObject;
using Engine::Text;
using Type = WebGLProfileType;

// One row of the panel. isAutoOpen lets StartGame start the profile without a click; isSubView
// marks a profile that shows a view of its own, which is opened and closed rather than collected
// and uploaded.
struct Entry {
  Type type;
  std::string_view name;
  bool isAutoOpen;
  bool isSubView;
};

// The order here is the order of the entries and of their buttons. LuaProfile is the only row that
// is both automatic and a sub view, a case that StartGame treats specially.
constexpr std::array kEntries{
    Entry{Type::WebGLErrorLogProfile, "ErrorLog", true, false},
    Entry{Type::WebGLLuaProfile, "LuaProfile", true, true},
    Entry{Type::WebGLFpsProfile, "FpsProfile", true, false},
    Entry{Type::WebGLCpuProfile, "CpuProfile", false, false},
    Entry{Type::WebGLGLRenderInfoProfile, "GLRenderInfo", true, false},
    Entry{Type::WebGLMemoryProfile, "MemProfile", true, false},
    Entry{Type::WebGLDownloadProfile, "Download", true, false},
    Entry{Type::WebGLLoadProfile, "Load", true, false},
    Entry{Type::WebGLABProfile, "AssetBundle", true, false},
    Entry{Type::WebGLAssetProfile, "Asset", true, false},
    Entry{Type::WebGLGoProfile, "SceneObject", true, false},
    Entry{Type::WebGLLoginProfile, "Login", true, false},
    Entry{Type::WebGLPowerProfile, "Power", false, true},
    Entry{Type::WebGLParticleSystemProfile, "ParticleSystem", true, false},
    Entry{Type::WebGLSkinProfile, "Skin", true, false},
    Entry{Type::WebGLEffectProfile, "Effect", true, false},
    Entry{Type::WebGLSceneProfile, "Scene", true, false},
    Entry{Type::WebGLUIProfile, "UI", true, false},
    Entry{Type::WebGLFrameDebugProfile, "FrameDebug", false, false},
    Entry{Type::WebGLVerifyProfiles, "Verify", false, true},
    Entry{Type::WebGLSocketProfiles, "Socket", true, false},
};

// Accepts a null parent, so lookups can be chained without tests: if "BackGround" is missing, the
// console, the panel and both templates come out null as well, and Open carries on without them.
SceneObject* Child(SceneObject* parent, std::string_view path) {
  if (!parent) return nullptr;
  Engine::Transform* found = parent->GetTransform().Find(path);
  return found ? &found->GetObject() : nullptr;
}

/// Looks the function up at every call, so that the scripts may define it late or replace it.
Engine::ScriptFunction Lookup(const std::function<Engine::ScriptState*()>& luaState, std::string_view name) {
  // A missing callback, a callback that gives null and an unknown name all end in an empty
  // ScriptFunction, so the callers go straight on to Call.
  Engine::ScriptState* state = luaState ? luaState() : nullptr;
  return state ? state->GetFunction(name, /*logIfMissing=*/false) : Engine::ScriptFunction();
}

}  // namespace

void ProfileWindow::Initialize(SceneObject* window) { root = window; }

// The pointer leads into profileDic itself and is valid only as long as that vector does not grow.
// The name must match exactly, as in "FpsProfile"; otherwise the result is null.
ProfileWindow::ProfileItem* ProfileWindow::Find(std::string_view name) {
  for (ProfileItem& item : profileDic) {
    if (item.name == name) return &item;
  }
  return nullptr;
}

std::string ProfileWindow::ConsoleLine() const { return consoleText ? consoleText->GetText() : std::string(); }

void ProfileWindow::SetConsole(std::string_view text) {
  if (consoleText) consoleText->SetText(text);
}

void ProfileWindow::SetLabel(ProfileItem& item, std::string_view text) {
  if (item.text) item.text->SetText(text);
}

void ProfileWindow::SetUnfolded(bool unfolded) {
  // The toggle's own listener calls this method, so the toggle is set without its callback;
  // otherwise each change would come back here.
  if (toggle) toggle->SetIsOn(unfolded, /*sendCallback=*/false);
  Engine::CanvasUpdateRegistry::SetForceUpdateFlagInRGUI(unfolded, Engine::ForceUpdateFlag::ProfileWindow);
  if (background) background->SetActive(unfolded);
}

// Needs Initialize with an object first; without one the hub stays closed and isOpen false. To be
// called once, since entries and listeners are added without clearing earlier ones.
void ProfileWindow::Open() {
  if (!root) return;
  WebGLProfiles::OpenProfile();
  isOpen = true;
  root->SetActive(true);

  background = Child(root.Get(), "BackGround");
  SceneObject* console = Child(background.Get(), "ConsoleTxt");
  consoleText = console ? console->GetComponent<Text>() : nullptr;
  SceneObject* panel = Child(background.Get(), "Panel");
  SceneObject* entryTemplate = Child(panel, "CommonBtn1");
  SceneObject* subViewTemplate = Child(panel, "CommonBtn2");
  // The panel starts folded. The toggle that unfolds it hangs under the root beside the
  // background, so it stays visible.
  if (background) background->SetActive(false);

  if (SceneObject* toggleObject = Child(root.Get(), "Toggle")) {
    toggle = toggleObject->GetComponent<Engine::Toggle>();
    // The listener belongs to the toggle and can outlive the window, in which case the lock fails
    // and nothing happens. The pointer inside self is the address at construction, so the window
    // must stay where it was built.
    ListenToggleValueChange(toggleObject->GetTransform(), [self = std::weak_ptr(self)](bool isOn) {
      if (const auto window = self.lock()) (*window)->SetUnfolded(isOn);
    });
  }

  if (SceneObject* generate = Child(panel, "GenerateReportsBtn")) {
    generateReportsBtn = generate->GetComponent<Button>();
    Text* label = generate->GetComponentInChildren<Text>(true);
    // The report generator gets two ways to write, one to its button's label and one to the
    // console line. Each tests its own target at every call, since the two can go away separately.
    WebGLGenerateReports::SetView(
        [label = Ref(label)](std::string_view text) {
          if (label) label->SetText(text);
        },
        [self = std::weak_ptr(self)](std::string_view text) {
          if (const auto window = self.lock()) (*window)->SetConsole(text);
        });
    // Bound as the entries are: under the entity runtime, clicks reach the button's node rather than the button.
    if (generateReportsBtn) ListenButtonClick(*generateReportsBtn, &WebGLGenerateReports::OnClickGenerateReporstBtn);
  }

  // Room for the whole table is reserved up front, so adding entries does not move those already
  // made. Rows skipped below merely leave some of it unused.
  profileDic.reserve(kEntries.size());
  for (const Entry& entry : kEntries) {
    // An entry whose profile this build lacks would stop and never hear back from its upload.
    if (!WebGLProfiles::HasProfile(entry.type)) continue;
    ProfileItem& item = profileDic.emplace_back(ProfileItem{.profileType = entry.type,
                                                            .name = std::string(entry.name),
                                                            .isAutoOpen = entry.isAutoOpen,
                                                            .isSubView = entry.isSubView});
    // Without the template the entry still exists, only without button and label, so StartGame can
    // start it all the same. With the template, panel cannot be null, as the template was found
    // beneath it.
    if (entryTemplate) {
      Engine::Transform* parent = &panel->GetTransform();
      SceneObject* clone = RGUIEngine::IsOpen() ? RGUIGameObjects::Instantiate(entryTemplate, parent)
                                                : Engine::Instantiate(*entryTemplate, parent);
      if (clone) {
        clone->SetName(item.name);
        item.button = clone->GetComponent<Button>();
        item.text = clone->GetComponentInChildren<Text>(true);
        item.sibingIndex = clone->GetTransform().SiblingIndex();
      }
    }
    // For FpsProfile the labels read "开始FpsProfile" (start) and "结束FpsProfile" (end). A sub view
    // such as Power gets "打开Power" (open) and "关闭Power" (close) instead, further down.
    item.startLable = fmt::format("开始{}", item.name);
    item.stopLabel = fmt::format("结束{}", item.name);
    if (item.button) {
      // The position counts entries made, not rows of the table: if ErrorLog were skipped,
      // LuaProfile would be the first entry, with size 1 and so index 0.
      const size_t index = profileDic.size() - 1;
      ListenButtonClick(*item.button, [self = std::weak_ptr(self), index] {
        if (const auto window = self.lock()) (*window)->OnClickProfileBtn((*window)->profileDic[index]);
      });
    }
    if (item.isSubView) {
      item.startLable = fmt::format("打开{}", item.name);
      item.stopLabel = fmt::format("关闭{}", item.name);
      // A sub view's profile gets what it needs to show itself: the second template, the console
      // object and the entry's button object. Any of the three may be null here.
      WebGLProfiles::GetProfile(item.profileType)
          .SetView(subViewTemplate, console, item.button ? &item.button->GetObject() : nullptr);
    }
    SetLabel(item, item.startLable);
  }

  const WebGLPlatSetting& setting = WebGLPlatSetting::Current();
  WebGLProfiles::SetReportUrl(setting.reportUrl, setting.gameId);
  WebGLProfiles::SetSystemBatteryAsyncAction(&WebGLDevice::GetSystemBatteryAsync);
  WebGLProfiles::SetPixelRatioAction(&WebGLChannelAgent::GetDevicePixelRatio, &WebGLChannelAgent::SetDevicePixelRatio);
  WebGLProfiles::Get<WebGLLuaProfile>().SetIsAutoLuaProfile(
      setting.autoLuaProfile, WebGLLuaConfuse::isReadLuaInAssetBundle, setting.autoLuaMemProfile);

  Engine::EventDispatch::SetTrackClickActoin(&WebGLAutomatedProfile::TrackClick);
  // The page counts its own graphics calls and sends them; without a page these calls do nothing and no statistics
  // come.
  WebGLProfiles::Get<WebGLGLRenderInfoProfile>().SetProfileGLRenderInfoAction(
      &WebGLJSUtility::WebJS_OpenProfileGLRenderInfo, &WebGLJSUtility::WebJS_StopProfileGLRenderInfo);

  // Only a page can capture frames; elsewhere the calls do nothing and no capture comes.
  if (HostPage::IsPresent()) {
    WebGLProfiles::Get<WebGLFrameDebugProfile>().SetFrameDebugAction(&WebGLJSUtility::WebJS_StartProfileFrameDebug,
                                                                     &WebGLJSUtility::WebJS_StopProfileFrameDebug,
                                                                     &WebGLJSUtility::WebJS_AddProfileFrameTag);
  }

  // The templates are hidden only after the loop, so that the entries are not copied from a hidden
  // object.
  if (entryTemplate) entryTemplate->SetActive(false);
  if (subViewTemplate) subViewTemplate->SetActive(false);
}

void ProfileWindow::StartGame(std::function<Engine::ScriptState*()> luaState) {
  // With the panel closed the scripts are not connected and no profile starts. Otherwise Open must
  // have run before, as it fills the list that is walked below.
  if (!isOpen) return;
  // Any of the four may be missing from the scripts, also after their start failed: then it does nothing.
  luaActions = {
      .start = [luaState](int profileType) { Lookup(luaState, "StartLuaProfile").Call(profileType); },
      .stop = [luaState] { return Lookup(luaState, "StopLuaProfile").Call<std::string>(); },
      .getInfo = [luaState] { return Lookup(luaState, "GetLuaProfileInfo").Call<std::string>(); },
      .checkIsNeedComplete = [luaState] { return Lookup(luaState, "CheckProfileIsNeedComplete").Call<bool>(); },
  };
  WebGLProfiles::Get<WebGLLuaProfile>().SetLuaAction(luaActions.start, luaActions.stop, luaActions.getInfo,
                                                     luaActions.checkIsNeedComplete);
  // The garbage collection call is given to the hub as a whole, not to the script profile, and
  // hands its option to the scripts' "Collectgarbage" unchanged.
  WebGLProfiles::SetLuaCollectgarbageAction(
      [luaState](std::string_view option) { return Lookup(luaState, "Collectgarbage").Call<double>(option); });
  for (ProfileItem& item : profileDic) {
    if (!item.isAutoOpen) continue;
    StartProfile(item);
    // An automatic sub view is started and closed again at once: its Start and Stop have both run,
    // but the entry is back at None with its opening label, and nothing is uploaded.
    if (item.isSubView) StopProfile(item);
  }
}

void ProfileWindow::Update() {
  if (!isOpen) return;
  WebGLProfiles::Update();
}

void ProfileWindow::OnGameStop() {
  if (isOpen) ProfilingState::Current().Reset();
}

void ProfileWindow::OnClickProfileBtn(ProfileItem& profileItem) {
  // A click during an upload is ignored, so a profile is not stopped twice for one collection.
  // After a failure the next click starts a new collection; it does not send the old one again.
  switch (profileItem.state) {
    case ProfileState::None:
    case ProfileState::UploadFail: return StartProfile(profileItem);
    case ProfileState::Collect: return StopProfile(profileItem);
    case ProfileState::Uploading:
    case ProfileState::UploadSucc: return;
  }
}

void ProfileWindow::StartProfile(ProfileItem& profileItem) {
  profileItem.state = ProfileState::Collect;
  SetLabel(profileItem, profileItem.stopLabel);
  WebGLProfiles::GetProfile(profileItem.profileType).Start();
}

void ProfileWindow::StopProfile(ProfileItem& profileItem) {
  // Closing a sub view involves no upload, so the entry returns to None at once and the answer
  // from Stop is ignored.
  if (profileItem.isSubView) {
    profileItem.state = ProfileState::None;
    SetLabel(profileItem, profileItem.startLable);
    WebGLProfiles::GetProfile(profileItem.profileType).Stop([](bool, const std::string&) {});
    return;
  }
  SetLabel(profileItem, "上传中");
  // The state and the console line are set before Stop is called. If the answer came while Stop
  // was still running, setting them afterwards would overwrite the result and leave the entry
  // stuck in Uploading.
  profileItem.state = ProfileState::Uploading;
  SetConsole("正在上传，请稍候...");
  // The index is the distance from the start of the vector, so profileItem must be an element of
  // profileDic and not a copy; the third entry gives 2.
  const size_t index = static_cast<size_t>(&profileItem - profileDic.data());
  WebGLProfiles::GetProfile(profileItem.profileType)
      .Stop([self = std::weak_ptr(self), index](bool success, const std::string& info) {
        const auto window = self.lock();
        if (!window) return;
        ProfileItem& item = (*window)->profileDic[index];
        // Success goes straight back to None, so the entry can be used again. Both outcomes
        // restore the start label; only the console line tells them apart and, on failure, gives
        // the reason.
        item.state = success ? ProfileState::None : ProfileState::UploadFail;
        (*window)->SetConsole(success ? fmt::format("{}上传成功", item.name)
                                      : fmt::format("{}上传失败，原因：{}", item.name, info));
        (*window)->SetLabel(item, fmt::format("开始{}", item.name));
      });
}

// With the entity runtime open, the listener goes to the object's node if it has one, otherwise to
// the classic toggle component. It is attached to one of them only, so a change is not reported
// twice; with neither present it is dropped.
void ProfileWindow::ListenToggleValueChange(Engine::Transform& toggleTransform, std::function<void(bool)> listener) {
  if (RGUIEngine::IsOpen()) {
    if (RGUINode* node = RGUINodeTree::GetNodeInGo(&toggleTransform.GetObject())) {
      node->GetOrAddCom<RGUIToggle>(ComType::Toggle)->OnValueChanged().Add(std::move(listener));
      return;
    }
  }
  if (auto* classic = toggleTransform.GetObject().GetComponent<Engine::Toggle>()) {
    classic->OnValueChanged().Add(std::move(listener));
  }
}

// Chooses between node and component as the toggle's version does, but the fallback cannot fail,
// because the classic button is already at hand.
void ProfileWindow::ListenButtonClick(Button& button, std::function<void()> listener) {
  if (RGUIEngine::IsOpen()) {
    if (RGUINode* node = RGUINodeTree::GetNodeInGo(&button.GetObject())) {
      node->GetOrAddCom<RGUIButton>(ComType::Button)->AddClickListener(std::move(listener));
      return;
    }
  }
  button.onClick.Add(std::move(listener));
}

}  // namespace Quorvel

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/objects/object.h"
#include "profiling/base_profile.h"

namespace Engine {
class Button;
class SceneObject;
class Text;
class Toggle;
class Transform;
class ScriptState;
}  // namespace Engine

namespace Quorvel {

/// The four calls of the script profile into the scripts. Each looks its function up at every call; without the
/// scripts or the function it does nothing and gives "" or false.
struct LuaProfileActions {
  std::function<void(int profileType)> start;
  std::function<std::string()> stop;
  std::function<std::string()> getInfo;
  std::function<bool()> checkIsNeedComplete;
};

/// The developer's panel of the profiles, on a prepared object of the first scene. In profile mode it opens the hub,
/// makes one button a profile, starts those that collect from the start and shows how each upload went.
/// Its toggle unfolds and folds it. Main thread only.
class ProfileWindow {
 public:
  enum class ProfileState : int32_t { None = 0, Collect = 1, Uploading = 2, UploadFail = 3, UploadSucc = 4 };

  struct ProfileItem {
    ProfileState state = ProfileState::None;
    WebGLProfileType profileType;
    std::string name;
    bool isAutoOpen = false;
    bool isSubView = false;
    Ref<Engine::Button> button;
    Ref<Engine::Text> text;
    std::string startLable;
    std::string stopLabel;
    int sibingIndex = 0;
  };

  /// `window` is the prepared panel; null leaves the panel, and so the hub, closed.
  void Initialize(Engine::SceneObject* window);
  void Open();
  /// Gives the script profile its calls into `luaState` and starts the entries that collect from the start.
  void StartGame(std::function<Engine::ScriptState*()> luaState);
  void Update();
  /// At a restart, while the panel is open: the profiles stop and drop what they gathered. A profile made while it
  /// is closed lives on.
  void OnGameStop();

  void OnClickProfileBtn(ProfileItem& profileItem);
  void StartProfile(ProfileItem& profileItem);
  void StopProfile(ProfileItem& profileItem);

  bool IsOpen() const { return isOpen; }
  /// The entries in the order that they were made.
  std::vector<ProfileItem>& Items() { return profileDic; }
  ProfileItem* Find(std::string_view name);
  std::string ConsoleLine() const;
  const LuaProfileActions& LuaActions() const { return luaActions; }
  /// Unfolds or folds the panel, as its toggle does.
  void SetUnfolded(bool unfolded);

  /// Work with the entity runtime on or off.
  static void ListenToggleValueChange(Engine::Transform& toggleTransform, std::function<void(bool)> listener);
  static void ListenButtonClick(Engine::Button& button, std::function<void()> listener);

 private:
  void SetConsole(std::string_view text);
  void SetLabel(ProfileItem& item, std::string_view text);

  Ref<Engine::SceneObject> root;
  Ref<Engine::Text> consoleText;
  Ref<Engine::SceneObject> background;
  Ref<Engine::Toggle> toggle;
  bool isOpen = false;
  Ref<Engine::Button> generateReportsBtn;
  /// Few enough entries that an ordered list serves as the map by name.
  std::vector<ProfileItem> profileDic;
  LuaProfileActions luaActions;
  /// Answers to uploads started by this panel find it only while it lives.
  std::shared_ptr<ProfileWindow*> self = std::make_shared<ProfileWindow*>(this);
};

}  // namespace Quorvel

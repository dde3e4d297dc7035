#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/containers/object_pool.h"
#include "profiling/devtools/editor_resources.h"
#include "profiling/devtools/show_fps.h"
#include "profiling/profiles.h"
#include "profiling/profiles/game/login_profiles.h"
#include "profiling/profiles/game/ui_profile.h"
#include "profiling/profiles/tools/lua_profile.h"
#include "profiling/reports/generate_reports.h"

namespace Engine {
class ScriptState;
}

namespace Quorvel {

/// Everything the profiling layer remembers between calls, in one object: the hub and its profiles, the summary
/// report's progress, the tables and lists that outlive a profile object, and the developer's tools. The classes that
/// use a part keep their static faces; only this object holds the values.
///
/// What a game run gathers goes at a restart, through Reset, which the panel calls then while it is open. The rest
/// outlives a restart: the services that the root and the panel hand in (the next root hands them in again), and the
/// developer's part (the command and its history, the hot reload's file times, the statistics switch, the
/// scripts' summary of all devices). ResetProcess drops that too, for a test that needs a fresh process. Main thread
/// only, but for the socket traffic, which has its own lock.
class ProfilingState {
 public:
  /// The hub's slots, and the services that the profiles reach through it, which outlive a restart.
  struct Hub {
    bool isOpen = false;
    std::string reportUrl;
    std::string gameId;
    std::string fileTitle;
    WebGLProfiles::BatteryAction getBatteryAsyncAction;
    WebGLProfiles::GetPixelRatioAction getPixelRatioAction;
    WebGLProfiles::LuaCollectgarbageAction luaCollectgarbageAction;
    std::function<void(float)> setPixelRatioAction;
    std::array<std::shared_ptr<WebGLBaseProfile>, WebGLProfiles::kSlotCount> profileList;
  };

  /// The summary report under way, and the panel's two texts that show it, which outlive a restart.
  struct Generation {
    WebGLGenerateReports::ShowText generateBtn;
    WebGLGenerateReports::ShowText consoleText;
    std::vector<std::weak_ptr<WebGLBaseProfile>> generateProfileList;
    size_t generateIndex = 0;
    std::string reportSb;
    bool isGenerating = false;
    GenerateReportData generateData;
    int nextAutoGenerateTime = 0;
    int autoGenerateCounts = 0;
    /// Bumped by every reset, so that answers meant for a dropped run are ignored.
    int runNumber = 0;
  };

  /// The game server's traffic. The clients call from their socket threads: the flag is atomic, the rest is behind
  /// the lock.
  struct SocketTraffic {
    struct MsgItem {
      bool isSend = false;
      int count = 0;
      int byteSize = 0;
      int64_t totalByteSize = 0;
    };
    struct Event {
      uint16_t code = 0;
      float time = 0;
      std::string text;
    };

    std::atomic<bool> isOpen = false;
    std::mutex lock;
    std::vector<uint16_t> order;  // ids as first seen
    std::unordered_map<uint16_t, MsgItem> msgDic;
    std::vector<Event> events;

    /// Empties the tables and stops recording.
    void Clear();
  };

  /// The game's open windows, the last on top, in records that the pool lends.
  struct OpenViews {
    ObjectPool<WebGLUIProfile::UIItem> itemPool{[](WebGLUIProfile::UIItem& item) { item = {}; }};
    std::vector<WebGLUIProfile::UIItem*> openViewList;

    /// Ends every open window, giving its record back.
    void CloseAll();
  };

  /// The click recorder behind the interface's click-tracking hook.
  struct Clicks {
    std::vector<WebGLAutomatedProfile::RecordItem> recordList;
    bool isOpen = false;
    /// The windows of an automated run; nothing fills it.
    std::vector<Engine::Ref<Engine::SceneObject>> viewList;
    float startRecordTime = 0;
    /// When an automated run began; nothing starts one.
    float startAutoTime = 0;
  };

  /// What the start-up root lends the developer's tools while it lives; it takes them back as it goes.
  struct RootServices {
    std::function<Engine::ScriptState*()> scriptState;
    std::function<void(std::string_view command)> executeGm;
    ShowFPS::LuaMemoryInfo luaMemoryInfo;
  };

  /// The scripts' summary of all devices as the last merge left it, kept for the next merge.
  struct LuaSummary {
    std::vector<WebGLLuaProfile::LuaRecordItem> recordList;
    /// In the order that names were added, as the uploaded list writes them.
    std::vector<std::string> ignoreSet;
  };

  /// The developer's command, its history and what the hot reload last saw.
  struct Developer {
    std::string gmContent;
    int historyIndex = 0;
    std::vector<std::string> historyList;
    bool isHistoryLoaded = false;
    std::unordered_map<std::string, int64_t> fileModifyTimeDic;
    /// Where the editor's access to content takes its templates from; empty, none.
    EditorResourceMgr::GameObjectSource gameObjectSource;
  };

  /// The statistics switch, and the build setting and pixel ratio that it takes once.
  struct ShowFps {
    bool isShowfps = false;
    bool isUseShowFpsCalced = false;
    float defaultPixelRatio = 0;
  };

  static ProfilingState& Current() { return current; }

  /// Drops what the game run gathered: stops the device counters' feed, closes the hub, lets every profile drop its
  /// state, ends the report under way, and empties the traffic tables, the open windows and the recorded clicks.
  void Reset();
  /// Reset, and the developer's part too: the state of a process that has just started.
  void ResetProcess();

  Hub hub;
  Generation generation;
  SocketTraffic socket;
  OpenViews openViews;
  Clicks clicks;
  RootServices root;
  LuaSummary luaSummary;
  Developer developer;
  ShowFps showFps;

 private:
  static ProfilingState current;
};

}  // namespace Quorvel

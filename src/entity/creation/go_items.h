#pragma once

#include <array>
#include <string>
#include <unordered_map>

#include "entity/creation/game_objects.h"
#include "entity/creation/load_machine.h"
#include "entity/creation/requests.h"
#include "entity/creation/template_source.h"
#include "foundation/containers/linked_list.h"
#include "loading/residency/memory.h"

// The inside of GameObjects, which its source files share.
namespace Quorvel::GoItems {

using State = LoadState;

/// One creation. Its memory is never freed, so after a call that runs hooks, `id` tells whether it is still the same.
struct GoItem {
  int id = 0;
  std::string bundleName;
  std::string assetName;
  State state = State::None;
  TemplateSource templates;
  /// While it is set, the record has one reference on the template.
  Ref<SceneObject> prefab;
  Ref<SceneObject> go;
  Ref<Transform> parent;
  LoadPriority loadPriority = LoadPriority::Normal;
  bool useGoPool = false;
  bool isPreloadAttach = false;
  Completion<SceneObject> complete;
  GameObjects::Cleanup cleanup;
  GameObjects::Requester iRequester;
  int rguiAsyncCreaterId = 0;
  int rguiNodeId = 0;

  /// When it came into its template's parked list.
  std::optional<float> intoPoolTime;
  int lifeLevel = 0;
  int lifeExp = 0;
  GoDestroyPolicy destroyPolicy = GoDestroyPolicy::Normal;
};

using List = RLinkedList<GoItem*>;

struct Records {
  ObjectPool<GoItem> goItemPool{[](GoItem& item) { item = {}; }};
  std::unordered_map<int, GoItem*> goItemIdDic;
  std::unordered_map<Ref<SceneObject>, GoItem*> usingGoItemDic;
  /// Every record, for the sweep that ends those whose object has gone or has been parked too long.
  List waitDestroyList;
  int goItemIncId = 0;
  int goCount = 0;
  bool isInitialized = false;
};
extern Records& records;

// game_objects.cpp
GoItem* Find(int id);
/// Destroys the record's object, gives its template back and frees it. It must have left every queue.
void DestroyItem(GoItem& item);
/// Whether its object exists and is not on its way out.
bool IsValidGo(const GoItem& item);

// go_creation.cpp
/// Serves an urgent record inside the call.
void Queue(GoItem& item);
void UpdateQueues();
void ClearQueues();
void CountQueued(GameObjects::Statistics& statistics);
/// Gives a record that has its template an object, without budget or completion.
void CreateNow(GoItem& item);
void SetAttachPriority(const GoItem& item);

// go_parking.cpp
void StartParking();
void StopParking();
void CountParked(GameObjects::Statistics& statistics);
/// False, with nothing done, if its template has enough parked objects.
bool TryPark(GoItem& item);
/// Moves a parked object to `item`, whose hooks may then have done anything to it.
bool TryGetGoInPool(GoItem& item);
void UpdateCleanups();
void UpdateDelayedParking();
void UpdateDestroy();

}  // namespace Quorvel::GoItems

/*
 * Makes the fight scene's manager and objects available to stored templates and to scripts. Most
 * entries hand a script call straight to the C++ member; TryGetList is wrapped, so that scripts
 * receive plain object pointers and not the manager's own list of references.
 */
#include "classic/fight/fight_bindings.h"

#include "classic/fight/small_game_fight_scene.h"
#include "platform/assets/fields/stored_types.h"
#include "platform/script/script_function.h"
#include "platform/script/script_module.h"

namespace Quorvel {

void RegisterClassicFightTypes() { StoredTypes::Add<SmallGameFightSceneMgr, SmallGameFightSceneObj>(); }

void BindClassicFight(ScriptModule& globals) {
  using O = SmallGameFightSceneObj;
  using G = SmallGameFightSceneMgr;
  globals.Class<O>("SmallGameFightSceneObj")
      .Method("Reset", &O::Reset)
      .Method("ClearOneTrigger", &O::ClearOneTrigger)
      .Method("ClearAllTriggerInfo", &O::ClearAllTriggerInfo)
      .Method("FixObjIsTrigger", &O::FixObjIsTrigger)
      .Method("SetLimitTriggerInfo", &O::SetLimitTriggerInfo)
      .Method("SetTriggerInfo", &O::SetTriggerInfo)
      .Method("SetChcekRange", &O::SetChcekRange)
      .Method("GetPosition", &O::GetPosition)
      .Method("GetDrawRotation", &O::GetDrawRotation)
      .Method("SetTriggerCallBack", &O::SetTriggerCallBack)
      .Method("TryTrigger", &O::TryTrigger)
      .Method("CheckTrigger", &O::CheckTrigger)
      .Method("DoTrigger", &O::DoTrigger)
      .Property("IsVaild", &O::IsVaild, &O::SetIsVaild)
      .Field("ClientObjId", &O::clientObjId);
  globals.Class<G>("SmallGameFightSceneMgr")
      .Method("Reset", &G::Reset)
      .Method("SetRect", &G::SetRect)
      .Method("SetIsPlay", &G::SetIsPlay)
      .Method("SetIsStop", &G::SetIsStop)
      .Method("SetOnceEndCallBack", &G::SetOnceEndCallBack)
      // A copy: the objects of the level that still live, in the list's order. Nil for a level that has no list.
      .Method("TryGetList",
              [](G& self, int level) -> std::optional<std::vector<O*>> {
                const G::List* list = self.TryGetList(level);
                // Levels 1 to 4 have a list, so 0 or 5 gives nil, while a known level with nothing
                // in it gives an empty list.
                if (!list) return std::nullopt;
                std::vector<O*> objects;
                for (const Ref<O>& obj : *list) {
                  // Only destroyed objects are left out. One that is alive but not marked valid is
                  // still returned, and the manager's list is not changed, so positions in the
                  // copy can differ from those in the list.
                  if (obj) objects.push_back(obj.Get());
                }
                return objects;
              })
      .Method("TryAdd", &G::TryAdd)
      .Method("TryRemove", &G::TryRemove)
      .Field("rectX", &G::rectX)
      .Field("rectY", &G::rectY)
      .Field("rectW", &G::rectW)
      .Field("rectH", &G::rectH);
}

}  // namespace Quorvel

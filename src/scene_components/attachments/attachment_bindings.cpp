#include "scene_components/attachments/attachment_bindings.h"

#include "platform/script/script_function.h"
#include "platform/script/script_module.h"
#include "scene_components/attachments/rgui_game_object_attach.h"
#include "scene_components/effects/rgui_shadow_projector.h"

namespace Quorvel {

void BindSceneAttachments(ScriptModule& globals) {
  using Attach = RGUIGameObjecAttach;
  // attach:ChangeAsset(bundleNameId, assetNameId, function(id, object) end): makes the object of that template at
  // once. The same names as now change nothing, and the function is not called.
  // attach:SetIsDisableEffect(flag): off again, the object comes back after the component's delay.
  globals.Module("Quorvel.WebGL")
      .Class<Attach>("RGUIGameObjecAttach")
      .Method("ChangeAsset",
              [](Attach& attach, int bundleNameId, int assetNameId, const ScriptFunction& complete) {
                GameObjects::Complete done;
                if (complete) done = [complete](int id, SceneObject* object) { complete(id, object); };
                attach.ChangeAsset(bundleNameId, assetNameId, std::move(done));
              })
      .Method("OnLoadComplete", &Attach::OnLoadComplete)
      .Method("SetIsDisableEffect", &Attach::SetIsDisableEffect)
      .Property(
          "BundleName", [](const Attach& attach) { return attach.bundleName; },
          [](Attach& attach, std::string_view name) { attach.bundleName = name; })
      .Property(
          "AssetName", [](const Attach& attach) { return attach.assetName; },
          [](Attach& attach, std::string_view name) { attach.assetName = name; });

  // projector:SetTarget(transform): the shadow follows it along the map's light.
  globals.Module("Quorvel.WebGL")
      .Class<RGUIShadowProjector>("RGUIShadowProjector")
      .Method("SetTarget", [](RGUIShadowProjector& projector, Transform* target) { projector.SetTarget(target); });
}

}  // namespace Quorvel

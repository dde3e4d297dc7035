/*
 * Connects a record of probe links and texture ids to ReflectionProbeLoads, which does the
 * loading. Reading fills links_, linking builds probes_ from it, enabling passes probes_ to the
 * loader, and OnUpdate steps it. Linking must therefore come before enabling, or the loader gets
 * an empty or outdated list.
 */
#include "scene_components/attachments/rgui_reflection_probe_attach.h"

#include <algorithm>

#include "entity/components/inspector_rows.h"
#include "entity/data/classic_node.h"
#include "entity/nodes/rgui_runners.h"
#include "platform/graphics/scene/reflection_probe.h"
#include "pools/scene/reflection_probe_attach.h"

namespace Quorvel {

void ReflectionProbeAttachItem::Describe(RecordFields& f) {
  f.Array<uint8_t>("probes", probes, [&f](ProbeEntry& entry) {
    f.Record({}, [&] {
      f.Link<int32_t>("reflectionProbe", entry.reflectionProbeLinkId);
      f.AssetId("guidStrId", entry.guidStrId);
    });
  });
}

void ReflectionProbeAttachItem::ToClassic(ClassicNode& node) const {
  auto& attach = node.Add<ReflectionProbeAttach>();
  for (const auto& [link, guidStrId] : probes) {
    // A link that finds no probe keeps its place, as it does in the entity form.
    const size_t at = attach.probes.size();
    attach.probes.push_back({nullptr, guidStrId});
    // The callback keeps the index, not the address of the element, because a later push_back may
    // move the elements of the vector.
    node.WithLinked<ReflectionProbe>(
        link, [&attach, at](ReflectionProbe& probe) { attach.probes[at].reflectionProbe = &probe; });
  }
}

void RGUIReflectionProbeAttach::ReadInPool(int index) {
  for (const auto& [link, guidStrId] : Record<ReflectionProbeAttachItem>(index).probes)
    links_.push_back({link, guidStrId});
}

void RGUIReflectionProbeAttach::OnLinkInNodeTree() {
  // Rebuilt from links_, so that linking again replaces the probes and does not add them a second
  // time.
  probes_.clear();
  for (const Link& each : links_) {
    const RGUINode* linked = Linked(each.link);
    // A failed link still adds an entry, with a null probe and its texture id, so probes_ keeps
    // the length and order of links_.
    probes_.push_back({linked ? linked->GetGameObject()->GetComponent<ReflectionProbe>() : nullptr, each.guidStrId});
  }
}

void RGUIReflectionProbeAttach::OnEnableInNodeTree() {
  loads_.Initialize(probes_);
  RGUIRunners::AddUpdate(this);
}

// Disabling just stops the stepping. What the loader holds is kept until the component is
// destroyed or released.
void RGUIReflectionProbeAttach::OnDisableInNodeTree() { RGUIRunners::RemoveUpdate(this); }

void RGUIReflectionProbeAttach::OnUpdate() { loads_.Step(); }

void RGUIReflectionProbeAttach::OnDestroyInNodeTree() { loads_.GiveBack(); }

void RGUIReflectionProbeAttach::Release() {
  // A component that is released without having been destroyed still holds its textures.
  loads_.Reset();
  links_.clear();
  probes_.clear();
}

void RGUIReflectionProbeAttach::GetInspectorInfo(InspectorRows& rows) const {
  static constexpr std::string_view kLoadStates[] = {"None", "Loading", "Loaded"};
  // This is the overload without parameters, which returns the loader's own items; the rows
  // therefore show load progress and not the record.
  const std::vector<LoadItem>& items = GetInspectorInfo();
  rows.Indent(1);
  for (size_t i = 0; i < items.size(); ++i) {
    const LoadItem& item = items[i];
    rows.Label("Probe" + std::to_string(i));
    rows.Indent(1);
    rows.Text("abName", item.abName);
    rows.Text("assetName", item.assetName);
    rows.Object("reflectionProbe", item.reflectionProbe.Get());
    rows.Enum("loadState", EnumName(kLoadStates, static_cast<int>(item.loadState)));
    rows.Object("texture", item.texture.Get());
    rows.Indent(-1);
  }
  rows.Indent(-1);
}

}  // namespace Quorvel

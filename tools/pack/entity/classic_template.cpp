/*
 * Turns a window's list of nodes into a tree of scene objects and passes the component records to
 * ToClassic for their classic form. BuildClassicTemplate runs one builder: its first pass makes an
 * object per node, and the node's records call back into the builder for the current object,
 * assets, materials and links. Uses of links wait in a queue until that pass is over, because a
 * link may lead to a node that has no object yet.
 */
#include "tools/pack/entity/classic_template.h"

#include <algorithm>

#include "entity/data/classic_node.h"
#include "entity/data/rgui_core.h"
#include "tools/pack/context.h"
#include "tools/pack/entity/window_reader.h"

namespace Quorvel::Pack {
namespace {

class ClassicBuilder final : public ClassicNode {
 public:
  ClassicBuilder(Context& context, const WindowSource& window) : context_(context), window_(window) {}

  void Build(ObjectTemplate& asset) {
    // Parents precede their children in the list, so AddObject finds the parent's object at its
    // index.
    for (const WindowSource::Node& node : window_.nodes) {
      AddObject(node);
      if (node.parent < 0) asset.SetRoot(GetObject());
      for (const WindowSource::Com& com : node.coms) {
        isEnabled_ = com.isEnabled;
        com.record->ToClassic(0, *this);
      }
    }
    // By index: one use of a link may ask for another.
    for (size_t i = 0; i < linkUses_.size(); ++i) {
      // The pair is copied, since a use that queues another link may make the vector grow and move
      // its elements.
      const auto [link, use] = linkUses_[i];
      use(*objects_.at(link));
    }
  }

  // This is the node being built during the first pass; for a queued use it is the last node of
  // the window.
  SceneObject& GetObject() override { return *objects_.back(); }
  SceneObject& GetRoot() override { return *objects_.front(); }
  bool IsEnabled() const override { return isEnabled_; }

  Object* FindAsset(const AssetNames& names, const Type& type) override {
    SourceAsset* asset = context_.assets.Find(names.bundle, names.asset);
    if (!asset) return nullptr;
    context_.assets.Import(*asset);
    const auto found = std::ranges::find_if(asset->objects, [&](Ref<Asset> object) { return object->IsA(type); });
    return found == asset->objects.end() ? nullptr : found->Get();
  }

  Object* FindMaterial(int32_t materialId) override {
    const MaterialNames& materials = context_.Shared<MaterialNames>();
    return materialId > 0 && materials.assetOf ? materials.assetOf(materialId) : nullptr;
  }

  std::vector<ActorAnimSlot> ActorAnimSetting(int32_t id) const override {
    std::vector<ActorAnimSlot> slots;
    if (id < 0 || static_cast<size_t>(id) >= window_.actorAnimSettings.size()) return slots;
    for (const auto& item : window_.actorAnimSettings[static_cast<size_t>(id)].items) {
      slots.push_back({{item.clipBundle, item.clipAsset}, {item.overrideBundle, item.overrideAsset}, item.length});
    }
    return slots;
  }

  void WithLinkedObject(LinkId link, std::function<void(SceneObject&)> use) override {
    if (link != kNoLink) linkUses_.emplace_back(link, std::move(use));
  }

 private:
  void AddObject(const WindowSource::Node& node) {
    // The window reader gives each node a transform and sorts it to the front, so the list is not
    // empty and its first kind decides the transform of the object.
    const bool isRectangle = node.coms.front().kind == ComType::RectTransform;
    SceneObject& object = *ObjectTemplate::NewRoot(node.name, isRectangle ? RectTransform::kType : Transform::kType);
    if (node.parent >= 0) object.GetTransform().SetParent(&objects_[node.parent]->GetTransform(), false);
    object.SetLayer(NodeCreateFlag::LayerOf(node.createFlags));
    object.SetActive(!(node.createFlags & NodeCreateFlag::Disable));
    objects_.push_back(&object);
  }

  Context& context_;
  const WindowSource& window_;
  std::vector<SceneObject*> objects_;
  std::vector<std::pair<LinkId, std::function<void(SceneObject&)>>> linkUses_;
  bool isEnabled_ = true;
};

}  // namespace

void BuildClassicTemplate(Context& context, const WindowSource& window, ObjectTemplate& asset) {
  ClassicBuilder(context, window).Build(asset);
}

}  // namespace Quorvel::Pack

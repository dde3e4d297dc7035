#pragma once

#include <functional>
#include <string>
#include <vector>

#include "entity/components/rgui_com_block.h"
#include "entity/data/com_kinds.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/runtime/rgui_game_objects.h"
#include "tests/support/content/entity_test.h"

namespace Quorvel {

struct ProbeItem {
  LinkId link = kNoLink;

  void Describe(RecordFields& f) { f.Link("link", link); }
};

/// A component that reports each of its hooks.
class Probe final : public RGUICom {
  ENGINE_OBJECT(Probe, RGUICom);

 public:
  static inline std::function<void(Probe&, std::string_view hook)> onHook;

  Ref<RGUINode> linked;
  LayoutRequest size{0, 0, 0};
  int priority = 0;
  /// For the test's own use; zero at the start of each life.
  int state = 0;

  void ReadInPool(int index) override {
    link_ = Record<ProbeItem>(index).link;
    Report("read");
  }
  void OnLinkInNodeTree() override {
    linked = Linked(link_);
    Report("link");
  }
  void Release() override {
    Report("release");
    link_ = kNoLink;
    state = 0;
  }
  void OnAwakeInNodeTree() override { Report("awake"); }
  void OnEnableInNodeTree() override { Report("enable"); }
  void OnDisableInNodeTree() override { Report("disable"); }
  void OnDestroyInNodeTree() override { Report("destroy"); }
  void OnUpdate() override { Report("update"); }
  void OnLateUpdate() override { Report("late"); }
  void OnPreWillRenderCanvases() override { Report("pre"); }
  void OnCalcLayout() override { Report("calc"); }
  void OnControlLayout() override { Report("control"); }
  void OnRender() override { Report("render"); }
  LayoutRequest GetLayoutElementSize(int) override { return size; }
  int GetLayoutPriority() const override { return priority; }

 private:
  void Report(std::string_view hook) {
    if (onHook) onHook(*this, hook);
  }

  LinkId link_ = kNoLink;
};

/// Has probes stand in for a plain kind (SelfRotate), a second one (RotateThis) and two layout kinds.
class ProbeTest : public EntityTest {
 protected:
  static constexpr ComType kPlain = ComType::SelfRotate;
  static constexpr ComType kOther = ComType::RotateThis;

  ProbeTest() {
    for (ComType kind : {kPlain, kOther, ComType::GridLayoutGroup, ComType::ContentSizeFitter}) {
      ComKinds::Add<Probe, ProbeItem>(kind);
    }
    Probe::onHook = [this](Probe& probe, std::string_view hook) {
      heard_ += fmt::format("{}{}:{}", heard_.empty() ? "" : " ", hook, probe.Name());
      if (react) react(probe, hook);
    };
  }
  ~ProbeTest() override { Probe::onHook = nullptr; }

  /// A node with a rectangle and a plain probe. `more` goes among its fields.
  static std::string Node(std::string_view name, std::vector<std::string> children = {}, std::string_view more = "",
                          std::string_view component = R"("SelfRotate": {})") {
    return fmt::format(R"({{"name": "{}", {} "components": {{"RectTransform": {{}}, {}}}, "children": [{}]}})", name,
                       more, component, fmt::join(children, ", "));
  }
  static Probe& ProbeOf(const RGUINode& node) { return *node.GetCom<Probe>(kPlain); }

  /// The hooks since the last call, as "hook:node hook:node".
  std::string Heard() { return std::exchange(heard_, {}); }

  std::function<void(Probe&, std::string_view hook)> react;

 private:
  std::string heard_;
};

}  // namespace Quorvel

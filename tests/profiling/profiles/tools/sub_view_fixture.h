#pragma once

#include <string>
#include <vector>

#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "profiling/profiles.h"
#include "profiling/profiling_state.h"
#include "tests/profiling/loopback_reports.h"
#include "widgets/controls/button.h"
#include "widgets/graphics/text.h"

namespace Quorvel {

/// The panel's part that a profile with a view of its own is handed: a button template, the console line and the
/// profile's entry, with one more entry after it; and the hub with its profiles, uploading to the server on loopback.
class SubViewFixture : public LoopbackReports {
 protected:
  static Engine::SceneObject& Add(std::string_view name, Engine::SceneObject* parent) {
    Engine::SceneObject& object = *Engine::New<Engine::SceneObject>(name, Engine::RectTransform::kType);
    if (parent) object.GetTransform().SetParent(&parent->GetTransform());
    return object;
  }
  static Engine::SceneObject& AddButton(std::string_view name, Engine::SceneObject& parent) {
    Engine::SceneObject& button = Add(name, &parent);
    button.AddComponent<Engine::Button>();
    Add("Label", &button).AddComponent<Engine::Text>();
    return button;
  }

  SubViewFixture() {
    Engine::SceneObject& panel = Add("Panel", nullptr);
    buttonTemplate = &AddButton("CommonBtn2", panel);
    entry = &AddButton("Entry", panel);
    AddButton("NextEntry", panel);
    console = &Add("ConsoleTxt", nullptr);
    console->AddComponent<Engine::Text>();
    WebGLProfiles::OpenProfile();
  }
  ~SubViewFixture() override { ProfilingState::Current().ResetProcess(); }

  /// The labels of the panel's children, in sibling order, of those that are active.
  std::vector<std::string> Row() const {
    std::vector<std::string> labels;
    const Engine::Transform& panel = *entry->GetTransform().Parent();
    for (int index = 0; index < panel.ChildCount(); ++index) {
      Engine::SceneObject& child = panel.GetChild(index)->GetObject();
      if (!child.ActiveSelf()) continue;
      const auto* text = child.GetComponentInChildren<Engine::Text>(true);
      labels.push_back(text && !text->GetText().empty() ? text->GetText() : child.Name());
    }
    return labels;
  }
  std::string Console() const { return console->GetComponent<Engine::Text>()->GetText(); }

  Ref<Engine::SceneObject> buttonTemplate, entry, console;
};

}  // namespace Quorvel

#pragma once

#include <vector>

#include "platform/objects/behaviour.h"

namespace Engine {
class Button;
class SceneObject;
class Text;
class Transform;
}  // namespace Engine

namespace Quorvel {

/// A developer page that compares effects made with the old and the new particle system: a button for each effect
/// template makes ten copies of it in a grid, one kind is shown at a time, and the label counts the copies shown.
class ParticleTestUI final : public Behaviour {
  ENGINE_OBJECT(ParticleTestUI, Behaviour);

 public:
  static constexpr int kCopiesAClick = 10;

  /// Shows the other kind's copies and buttons, and hides this kind's.
  void SwitchObj();
  /// Destroys up to ten of the shown kind's copies, the last made first.
  void Clear();
  void UpdateText();
  void CreateOldObjEvent(SceneObject* original) { CreateCopies(original, oldList, isOld); }
  void CreateNewObjEvent(SceneObject* original) { CreateCopies(original, newList, !isOld); }

  void Describe(Fields& f) override;

  std::vector<Ref<SceneObject>> prefab_OldArray;
  std::vector<Ref<SceneObject>> prefab_NewArray;
  Ref<SceneObject> prefab_CreateBtn;
  Ref<Transform> oldButtonLayout;
  Ref<Transform> newButtonLayout;
  Ref<Text> labelUI;
  Ref<Button> clearBtn;
  Ref<Button> switchBtn;
  std::vector<Ref<SceneObject>> oldList;
  std::vector<Ref<SceneObject>> newList;
  std::vector<Ref<SceneObject>> oldButtons;
  std::vector<Ref<SceneObject>> newButtons;
  bool isOld = true;

 protected:
  void OnCreate() override;

 private:
  void MakeButtons(const std::vector<Ref<SceneObject>>& originals, Transform* layout, bool shown, bool old,
                   std::vector<Ref<SceneObject>>& buttons);
  void CreateCopies(SceneObject* original, std::vector<Ref<SceneObject>>& copies, bool shown);
};

}  // namespace Quorvel

/*
 * Builds a page of buttons that spawn copies of effect templates and switch between two kinds of
 * them. OnCreate makes one row of buttons per kind, and their listeners call back into
 * CreateCopies with that kind's list. isOld decides which lists are active, which one Clear
 * shortens and which one the label counts, so whatever changes it must also refresh the objects
 * and the text, as SwitchObj does.
 */
#include "scenes/effects/particle_test_ui.h"

#include <string>

#include "platform/assets/fields/fields.h"
#include "platform/assets/object_template.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "widgets/controls/button.h"
#include "widgets/controls/small_helpers.h"
#include "widgets/graphics/text.h"

namespace Quorvel {
namespace {

void ShowAll(const std::vector<Ref<SceneObject>>& objects, bool shown) {
  for (const Ref<SceneObject>& each : objects) {
    // An object may have been destroyed while the list still refers to it.
    if (SceneObject* object = each.Get()) object->SetActive(shown);
  }
}

}  // namespace

void ParticleTestUI::Describe(Fields& f) {
  f.Field("prefab_OldArray", prefab_OldArray);
  f.Field("prefab_NewArray", prefab_NewArray);
  f.Field("prefab_CreateBtn", prefab_CreateBtn);
  f.Field("oldButtonLayout", oldButtonLayout);
  f.Field("newButtonLayout", newButtonLayout);
  f.Field("labelUI", labelUI);
  f.Field("clearBtn", clearBtn);
  f.Field("switchBtn", switchBtn);
}

void ParticleTestUI::OnCreate() {
  // Set before the buttons are made, since the shown arguments below assume that the old kind is
  // on view.
  isOld = true;
  MakeButtons(prefab_OldArray, oldButtonLayout.Get(), true, true, oldButtons);
  MakeButtons(prefab_NewArray, newButtonLayout.Get(), false, false, newButtons);
  const Ref<ParticleTestUI> self = this;
  if (Button* button = clearBtn.Get()) ButtonExtensions::SetClickListener(*button, [self] { self->Clear(); });
  if (Button* button = switchBtn.Get()) ButtonExtensions::SetClickListener(*button, [self] { self->SwitchObj(); });
}

void ParticleTestUI::MakeButtons(const std::vector<Ref<SceneObject>>& originals, Transform* layout, bool shown,
                                 bool old, std::vector<Ref<SceneObject>>& buttons) {
  SceneObject* pattern = prefab_CreateBtn.Get();
  // Without a pattern no buttons are made, and the lists stay empty.
  if (!pattern) return;
  const Ref<ParticleTestUI> self = this;
  for (const Ref<SceneObject>& each : originals) {
    SceneObject* original = each.Get();
    // Empty template slots are skipped, so a button's place in the list can differ from its
    // template's place in the array.
    if (!original) continue;
    SceneObject* made = Instantiate(*pattern, layout);
    made->SetActive(shown);
    // The search includes inactive objects, because the new kind's buttons have just been hidden
    // and their labels would be missed otherwise.
    if (Text* label = made->GetComponentInChildren<Text>(true)) label->SetText(original->Name());
    if (Button* button = made->GetComponent<Button>()) {
      // The template and the kind are captured by value, since the loop variable and the parameter
      // are gone by the time of a click.
      ButtonExtensions::SetClickListener(*button, [self, each, old] {
        if (old) {
          self->CreateOldObjEvent(each.Get());
        } else {
          self->CreateNewObjEvent(each.Get());
        }
      });
    }
    buttons.emplace_back(made);
  }
}

void ParticleTestUI::CreateCopies(SceneObject* original, std::vector<Ref<SceneObject>>& copies, bool shown) {
  if (!original) return;
  for (int i = 0; i < kCopiesAClick; ++i) {
    // The present count is the next free place in rows of ten: the copy made when 23 exist stands
    // at x = 23 % 10 - 5 = -2 and z = 23 / 10 + 10 = 12. Clear removes from the back, so the
    // places it frees are filled again first.
    const int n = static_cast<int>(copies.size());
    SceneObject* copy = Instantiate(*original);
    copy->SetActive(shown);
    Transform& transform = copy->GetTransform();
    transform.SetLocalRotation(Quaternion::Identity());
    transform.SetLocalScale(Vector3::One());
    transform.SetPosition({static_cast<float>(n % 10 - 5), -7, static_cast<float>(n / 10 + 10)});
    copies.emplace_back(copy);
  }
  UpdateText();
}

void ParticleTestUI::SwitchObj() {
  isOld = !isOld;
  ShowAll(oldList, isOld);
  ShowAll(oldButtons, isOld);
  ShowAll(newList, !isOld);
  ShowAll(newButtons, !isOld);
  UpdateText();
}

void ParticleTestUI::Clear() {
  std::vector<Ref<SceneObject>>& copies = isOld ? oldList : newList;
  if (copies.empty()) return;
  for (int i = 0; i < kCopiesAClick && !copies.empty(); ++i) {
    Destroy(copies.back().Get());
    copies.pop_back();
  }
  UpdateText();
}

void ParticleTestUI::UpdateText() {
  Text* label = labelUI.Get();
  if (!label) return;
  label->SetText(isOld ? "旧粒子系统对象 数量 :" + std::to_string(oldList.size())
                       : "新粒子 数量 :" + std::to_string(newList.size()));
}

}  // namespace Quorvel

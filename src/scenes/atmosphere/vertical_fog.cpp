/*
 * Fades a fog between the scene's own values and those of entered areas, and switches it on only
 * around the drawing of the cameras concerned. Area triggers add and remove entries in the fog's
 * list, each change starts a transition in Retarget, and OnUpdate moves the values along.
 * OnPreRender uploads them and sets a global keyword that OnPostRender clears. A camera on another
 * object gets the same fog through VerticalFogAttach, which forwards both calls.
 */
#include "scenes/atmosphere/vertical_fog.h"

#include "foundation/tables/game_layers.h"
#include "platform/assets/fields/fields.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/scene/camera.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"

namespace Quorvel {
namespace {

const PropertyId kKeyword = "ENABLE_VERTICAL_FOG";
const PropertyId kColor = "_VerticalFogColor";
const PropertyId kParam = "_VerticalFogParam";

}  // namespace

void CameraBehaviour::OnEnable() {
  // The events pass in whichever camera is drawing, so the wrapper compares objects before it
  // calls the hook. The Ref is tested first because the behaviour may be gone by then.
  const auto forOwnCamera = [self = Ref(this)](void (CameraBehaviour::*hook)()) {
    return [self, hook](Camera& camera) {
      if (self && &camera.GetObject() == &self->GetObject()) (*self.*hook)();
    };
  };
  // Both handlers are added with this as their owner, by which OnDisable finds them.
  Graphics::OnBeginCamera().Add(forOwnCamera(&CameraBehaviour::OnPreRender), this);
  Graphics::OnEndCamera().Add(forOwnCamera(&CameraBehaviour::OnPostRender), this);
}

void CameraBehaviour::OnDisable() {
  Graphics::OnBeginCamera().RemoveOwner(this);
  Graphics::OnEndCamera().RemoveOwner(this);
}

void VerticalFog::Describe(Fields& f) {
  f.Field("color", color);
  f.Field("density", density);
  f.Field("top", top);
  f.Field("bottom", bottom);
}

PropertyId VerticalFog::VerticalFogColorKey() { return kColor; }
PropertyId VerticalFog::VerticalFogParamKey() { return kParam; }

AtmosphereEntry VerticalFog::AddAreaAtmosphere(AreaAtmosphere& area) {
  // On the way back from the last area the values are not the scene's own yet.
  if (atmosphereStack_.empty() && transmitLeftTime_ < 0) keeper_ = Current();
  // Skips 0 when the counter wraps, because 0 means no entry: after 4294967295 comes 1.
  const AtmosphereEntry entry = ++lastEntry_ == 0 ? ++lastEntry_ : lastEntry_;
  atmosphereStack_.push_back({entry, &area});
  Retarget();
  return entry;
}

void VerticalFog::RemoveAreaAtmosphere(AtmosphereEntry entry) {
  // Removing an area below the last one also restarts the transition, toward the same target and
  // with the full time.
  if (std::erase_if(atmosphereStack_, [&](const Entered& each) { return each.entry == entry; }) > 0) Retarget();
}

void VerticalFog::Retarget() {
  // Areas that no longer exist read as null and must go before the last entry is dereferenced.
  std::erase_if(atmosphereStack_, [](const Entered& each) { return !each.area; });
  // Starting from the present values avoids a jump when the target changes halfway through a
  // transition.
  from_ = Current();
  if (atmosphereStack_.empty()) {
    // The total time is left alone, so the way back takes as long as the last area's transition.
    to_ = keeper_;
  } else {
    const AreaAtmosphere& area = *atmosphereStack_.back().area;
    to_ = {area.GetVFogColor(), area.GetVFogDensity(), area.GetVFogStartHeight(), area.GetVFogEndHeight()};
    // A negative time would read as no transition at all. With 0, the next OnUpdate applies the
    // target at once and never reaches the division.
    transmitTotalTime_ = std::max(area.GetTransmitTime(), 0.f);
  }
  transmitLeftTime_ = transmitTotalTime_;
}

void VerticalFog::Apply(const Values& values) {
  color = values.color;
  density = values.density;
  top = values.top;
  bottom = values.bottom;
}

void VerticalFog::OnUpdate() {
  if (transmitLeftTime_ < 0) return;
  transmitLeftTime_ -= Time::DeltaTime();
  if (transmitLeftTime_ <= 0) {
    Apply(to_);
    transmitLeftTime_ = -1;
    return;
  }
  // With a total of 0.5 and 0.2 left, t is 0.6, so a density going from 0.5 to 1 stands at 0.8.
  const float t = 1 - transmitLeftTime_ / transmitTotalTime_;
  Apply({Lerp(from_.color, to_.color, t), Math::Lerp(from_.density, to_.density, t), Math::Lerp(from_.top, to_.top, t),
         Math::Lerp(from_.bottom, to_.bottom, t)});
}

void VerticalFog::UpdateShaderSetting() const {
  Shader::SetGlobalKeyword(kKeyword, true);
  Shader::Globals().SetColor(VerticalFogColorKey(), color);
  Shader::Globals().SetVector(VerticalFogParamKey(), {density, top, bottom, 0});
}

void VerticalFog::OnPreRender() {
  // VerticalFogAttach calls this directly, even while the fog is disabled, so the check is needed
  // here.
  if (Enabled()) UpdateShaderSetting();
}

void VerticalFog::OnPostRender() { Shader::SetGlobalKeyword(kKeyword, false); }

void VerticalFogAttach::OnStart() {
  std::vector<VerticalFog*> fogs;
  ObjectTable::ForEach(VerticalFog::kType, [&](Object& object) {
    auto& fog = static_cast<VerticalFog&>(object);
    if (fog.GetObject().ActiveInHierarchy()) fogs.push_back(&fog);
  });
  // With no active fog, or with several, verticalFog_ stays null and the two hooks below do
  // nothing.
  if (fogs.size() == 1) {
    verticalFog_ = fogs.front();
    return;
  }
  for (const VerticalFog* fog : fogs) Log::Error("Single VerticalFog Expected! Multi In{}", fog->Name());
}

void VerticalFogAttach::OnPreRender() {
  if (verticalFog_) verticalFog_->OnPreRender();
}

void VerticalFogAttach::OnPostRender() {
  if (verticalFog_) verticalFog_->OnPostRender();
}

void AreaAtmosphere::OnStart() {
  GetObject().SetLayer(GameLayers::AreaAtmosphere());
  if (const Camera* camera = verticalFog ? nullptr : Camera::Main()) {
    verticalFog = camera->GetObject().GetComponent<VerticalFog>();
  }
}

void AreaAtmosphere::OnTriggerEnter(Collider& /*other*/) {
  // Colliders are counted, so with two inside, the area holds until both have left.
  if (++enterCount_ == 1 && verticalFog) node_ = verticalFog->AddAreaAtmosphere(*this);
}

void AreaAtmosphere::OnTriggerExit(Collider& /*other*/) {
  // An exit without an enter must not take the count below 0, or the next enter would not bring it
  // to 1.
  enterCount_ = std::max(enterCount_ - 1, 0);
  if (enterCount_ == 0) Leave();
}

void AreaAtmosphere::OnDestroy() { Leave(); }

void AreaAtmosphere::Leave() {
  // Clearing node_ first makes a second call do nothing, such as OnDestroy after the last exit.
  const AtmosphereEntry entry = std::exchange(node_, 0);
  if (verticalFog && entry != 0) verticalFog->RemoveAreaAtmosphere(entry);
}

void AreaAtmosphere::Describe(Fields& f) {
  f.Field("verticalFog", verticalFog);
  f.Field("vfogColor", vfogColor);
  f.Field("vfogDensity", vfogDensity);
  f.Field("vfogStartHeight", vfogStartHeight);
  f.Field("vfogEndHeight", vfogEndHeight);
  f.Field("transmitTime", transmitTime);
}

}  // namespace Quorvel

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
  const auto forOwnCamera = [self = Ref(this)](void (CameraBehaviour::*hook)()) {
    return [self, hook](Camera& camera) {
      if (self && &camera.GetObject() == &self->GetObject()) (*self.*hook)();
    };
  };
  Graphics::OnBeginCamera().Add(forOwnCamera(&CameraBehaviour::OnPreRender), this);
  Graphics::OnEndCamera().Add(forOwnCamera(&CameraBehaviour::OnPostRender), this);
}

void CameraBehaviour::OnDisable() {
  Graphics::OnBeginCamera().RemoveOwner(this);
  Graphics::OnEndCamera().RemoveOwner(this);
}

void VerticalFogValues::Describe(Fields& f) {
  f.Field("color", color);
  f.Field("density", density);
  f.Field("top", top);
  f.Field("bottom", bottom);
}

PropertyId VerticalFog::VerticalFogColorKey() { return kColor; }
PropertyId VerticalFog::VerticalFogParamKey() { return kParam; }

void VerticalFog::AddAreaAtmosphere(AreaAtmosphere& area) {
  // On the way back from the last area the values are not the scene's own yet.
  if (atmosphereStack_.empty() && transmitLeftTime_ < 0) kept_ = values;
  atmosphereStack_.emplace_back(&area);
  Retarget();
}

void VerticalFog::RemoveAreaAtmosphere(AreaAtmosphere& area) {
  if (std::erase(atmosphereStack_, Ref(&area)) > 0) Retarget();
}

void VerticalFog::Retarget() {
  std::erase(atmosphereStack_, nullptr);
  from_ = values;
  to_ = atmosphereStack_.empty() ? kept_ : atmosphereStack_.back()->values;
  if (!atmosphereStack_.empty()) transmitTotalTime_ = std::max(atmosphereStack_.back()->transmitTime, 0.f);
  transmitLeftTime_ = transmitTotalTime_;
}

void VerticalFog::OnUpdate() {
  if (transmitLeftTime_ < 0) return;
  transmitLeftTime_ -= Time::DeltaTime();
  if (transmitLeftTime_ <= 0) {
    values = to_;
    transmitLeftTime_ = -1;
    return;
  }
  const float t = 1 - transmitLeftTime_ / transmitTotalTime_;
  values = {Lerp(from_.color, to_.color, t), Math::Lerp(from_.density, to_.density, t),
            Math::Lerp(from_.top, to_.top, t), Math::Lerp(from_.bottom, to_.bottom, t)};
}

void VerticalFog::UpdateShaderSetting() const {
  Shader::SetGlobalKeyword(kKeyword, true);
  Shader::Globals().SetColor(VerticalFogColorKey(), values.color);
  Shader::Globals().SetVector(VerticalFogParamKey(), {values.density, values.top, values.bottom, 0});
}

void VerticalFog::OnPreRender() {
  if (Enabled()) UpdateShaderSetting();
}

void VerticalFog::OnPostRender() { Shader::SetGlobalKeyword(kKeyword, false); }

void VerticalFogAttach::OnStart() {
  std::vector<VerticalFog*> fogs;
  ObjectTable::ForEach(VerticalFog::kType, [&](Object& object) {
    auto& fog = static_cast<VerticalFog&>(object);
    if (fog.GetObject().ActiveInHierarchy()) fogs.push_back(&fog);
  });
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
  if (++enterCount_ == 1 && verticalFog) verticalFog->AddAreaAtmosphere(*this);
}

void AreaAtmosphere::OnTriggerExit(Collider& /*other*/) {
  enterCount_ = std::max(enterCount_ - 1, 0);
  if (enterCount_ == 0 && verticalFog) verticalFog->RemoveAreaAtmosphere(*this);
}

void AreaAtmosphere::OnDestroy() {
  if (verticalFog) verticalFog->RemoveAreaAtmosphere(*this);
}

void AreaAtmosphere::Describe(Fields& f) {
  f.Field("verticalFog", verticalFog);
  f.Field("vfogColor", values.color);
  f.Field("vfogDensity", values.density);
  f.Field("vfogStartHeight", values.top);
  f.Field("vfogEndHeight", values.bottom);
  f.Field("transmitTime", transmitTime);
}

}  // namespace Quorvel

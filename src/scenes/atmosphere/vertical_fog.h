#pragma once

#include <vector>

#include "platform/graphics/resources/shader.h"
#include "platform/math/color.h"
#include "platform/objects/behaviour.h"
#include "platform/physics/collider.h"

namespace Quorvel {

class AreaAtmosphere;

/// A behaviour that hears, while it is enabled, when the camera on its own object draws.
class CameraBehaviour : public Behaviour {
  ENGINE_OBJECT(CameraBehaviour, Behaviour);

 public:
  virtual void OnPreRender() = 0;
  virtual void OnPostRender() = 0;

 private:
  void OnEnable() override;
  void OnDisable() override;
};

struct VerticalFogValues {
  void Describe(Fields& f);
  bool operator==(const VerticalFogValues&) const = default;

  Color color{0.35f, 0.35f, 0.65f, 1};
  float density = 0.5f;
  /// The fog begins at the one height, and has its full density at the other.
  float top = 0;
  float bottom = -5;
};

/// Fog that fills whatever lies low, for the camera on its object. Areas change it smoothly while they are entered.
class VerticalFog : public CameraBehaviour {
  ENGINE_OBJECT(VerticalFog, CameraBehaviour);

 public:
  /// The shaders' globals: the colour, and (density, top, bottom, 0).
  static PropertyId VerticalFogColorKey();
  static PropertyId VerticalFogParamKey();

  /// The area added last decides. Without any, the fog returns to what it was before the first.
  void AddAreaAtmosphere(AreaAtmosphere& area);
  /// Ignores an area that has not been added.
  void RemoveAreaAtmosphere(AreaAtmosphere& area);

  /// Switches the fog on in the shaders, with the values as they are.
  void UpdateShaderSetting() const;
  void OnPreRender() override;
  void OnPostRender() override;

  void Describe(Fields& f) override { values.Describe(f); }

  VerticalFogValues values;

 private:
  void OnUpdate() override;
  void Retarget();

  std::vector<Ref<AreaAtmosphere>> atmosphereStack_;
  VerticalFogValues kept_;
  VerticalFogValues from_;
  VerticalFogValues to_;
  /// Below zero while no transition runs.
  float transmitLeftTime_ = -1;
  float transmitTotalTime_ = -1;
};

/// Lets the camera on its object draw with the scene's one VerticalFog.
class VerticalFogAttach : public CameraBehaviour {
  ENGINE_OBJECT(VerticalFogAttach, CameraBehaviour);

 public:
  void OnPreRender() override;
  void OnPostRender() override;

 private:
  void OnStart() override;

  Ref<VerticalFog> verticalFog_;
};

/// A volume with a fog of its own, which holds while anything is inside it. Its object's trigger collider says so.
class AreaAtmosphere : public Behaviour, public TriggerHandler {
  ENGINE_OBJECT(AreaAtmosphere, Behaviour);

 public:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  void Describe(Fields& f) override;

  /// That of the main camera, if null at the start.
  Ref<VerticalFog> verticalFog;
  VerticalFogValues values;
  /// The seconds that the fog takes to change.
  float transmitTime = 0.5f;

 private:
  void OnStart() override;
  void OnDestroy() override;

  int enterCount_ = 0;
};

}  // namespace Quorvel

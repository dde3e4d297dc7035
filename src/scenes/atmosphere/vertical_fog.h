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

/// Where a fog entry stands in a VerticalFog's list of entered areas; 0 for none.
using AtmosphereEntry = uint32_t;

/// Fog that fills whatever lies low, for the camera on its object. Areas change it smoothly while they are entered.
class VerticalFog : public CameraBehaviour {
  ENGINE_OBJECT(VerticalFog, CameraBehaviour);

 public:
  /// The shaders' globals: the colour, and (density, top, bottom, 0).
  static PropertyId VerticalFogColorKey();
  static PropertyId VerticalFogParamKey();

  Color GetColor() const { return color; }
  void SetColor(Color value) { color = value; }
  float GetDensity() const { return density; }
  void SetDensity(float value) { density = value; }
  float GetStartHeight() const { return top; }
  void SetStartHeight(float value) { top = value; }
  float GetEndHeight() const { return bottom; }
  void SetEndHeight(float value) { bottom = value; }

  /// The area added last decides. Without any, the fog returns to what it was before the first.
  AtmosphereEntry AddAreaAtmosphere(AreaAtmosphere& area);
  /// Ignores an entry that is not in the list.
  void RemoveAreaAtmosphere(AtmosphereEntry entry);

  /// Switches the fog on in the shaders, with the values as they are.
  void UpdateShaderSetting() const;
  void OnPreRender() override;
  void OnPostRender() override;

  void Describe(Fields& f) override;

  Color color{0.35f, 0.35f, 0.65f, 1};
  float density = 0.5f;
  /// The fog begins at the one height, and has its full density at the other.
  float top = 0;
  float bottom = -5;

 private:
  struct Values {
    Color color;
    float density = 0;
    float top = 0;
    float bottom = 0;
  };
  struct Entered {
    AtmosphereEntry entry;
    Ref<AreaAtmosphere> area;
  };

  void OnUpdate() override;
  void Retarget();
  Values Current() const { return {color, density, top, bottom}; }
  void Apply(const Values& values);

  std::vector<Entered> atmosphereStack_;
  AtmosphereEntry lastEntry_ = 0;
  /// What the fog returns to once no area is entered, where a transition starts, and where it ends.
  Values keeper_;
  Values from_;
  Values to_;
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

  Color GetVFogColor() const { return vfogColor; }
  float GetVFogDensity() const { return vfogDensity; }
  float GetVFogStartHeight() const { return vfogStartHeight; }
  float GetVFogEndHeight() const { return vfogEndHeight; }
  float GetTransmitTime() const { return transmitTime; }

  /// That of the main camera, if null at the start.
  Ref<VerticalFog> verticalFog;
  Color vfogColor{0.35f, 0.35f, 0.65f, 1};
  float vfogDensity = 0.5f;
  float vfogStartHeight = 0;
  float vfogEndHeight = -5;
  /// The seconds that the fog takes to change.
  float transmitTime = 0.5f;

 private:
  void OnStart() override;
  void OnDestroy() override;
  void Leave();

  int enterCount_ = 0;
  /// Its place in the fog's list while it is entered.
  AtmosphereEntry node_ = 0;
};

}  // namespace Quorvel

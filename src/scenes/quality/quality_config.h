#pragma once

#include <string>
#include <vector>

#include "platform/graphics/scene/render_settings.h"
#include "platform/objects/callbacks/listeners.h"

namespace Engine {
class ScriptModule;
}

namespace Quorvel {

class QuorvelRenderPipelineAsset;

/// One quality level: the pipeline settings for each kind of host, and the graphics layer's switches.
struct QualityLevel {
  /// Puts it in force. A host for which it names no pipeline asset keeps the one in use.
  void Active() const;
  void Describe(Fields& f);

  std::string name;
  /// For content that does not come from bundles.
  Ref<QuorvelRenderPipelineAsset> editorRenderPipeline;
  Ref<QuorvelRenderPipelineAsset> androidWebRenderPipeline;
  Ref<QuorvelRenderPipelineAsset> iosWebRenderPipeline;
  Ref<QuorvelRenderPipelineAsset> pcWebRenderPipeline;
  Ref<QuorvelRenderPipelineAsset> appRenderPipeline;
  QualitySwitches switches;
};

/// The game's quality levels. The one loaded last is live, and applies the current level.
class QualityConfig : public Asset {
  ENGINE_OBJECT(QualityConfig, Asset);

 public:
  /// Null while none is live.
  static QualityConfig* Instance();
  static void SetInstance(QualityConfig* config);
  /// Unloads the live one.
  static void ClearInstance();
  /// Drops the listeners and sets the level to 2, without applying it.
  static void OnGameStop();

  static int GetQualityLevel();
  /// A change is applied, if there is such a level, and then the listeners hear of it.
  static void SetQualityLevel(int level);
  static ListenerId ListenQualityChanged(std::function<void()> callback);
  static void UnlistenQualtiy(ListenerId node);
  /// Applies the current level again.
  static void ForceOnEnable();

  /// Throws for an index out of range.
  QualityLevel& GetLevel(int index);
  /// The first of that name, or null.
  QualityLevel* GetLevel(std::string_view name);
  int GetLevelCount() const { return static_cast<int>(levels.size()); }
  static int GetMaxQualityLevel() { return 0; }
  /// Nothing to do: the pipeline asset decides on shadows.
  void RefreshShadow() {}

  /// The switch is stored for the scripts' sake; the pipeline asset decides on shadows.
  static void SetEnableShadow(bool enable);
  void EnableShadow(bool enable) { useShadow = enable; }

  // Switches of the pipeline asset in use. Without one they read as false and cannot be set.
  static bool OpenSceneObjCulling();
  static void SetOpenSceneObjCulling(bool open);
  static bool OpenActorLOD();
  static void SetOpenActorLOD(bool open);
  static bool TerrainDetailsSync();
  static void SetTerrainDetailsSync(bool sync);
  static bool OpenShadowNoCascades();
  /// Switching them on also sets the shadows to a single cascade.
  static void SetOpenShadowNoCascades(bool open);

  void Describe(Fields& f) override;
  void OnLoaded() override;

  std::vector<QualityLevel> levels;
  bool useShadow = true;
};

/// Says at which levels some objects are meant to be shown. Scenes may carry it; nothing applies it.
class QualityControlActive : public Component {
  ENGINE_OBJECT(QualityControlActive, Component);

 public:
  struct ControlItem {
    struct Switch {
      bool isOn = false;
    };

    void Describe(Fields& f);

    Ref<SceneObject> Target;
    std::vector<Switch> EnabledLevels;
  };

  void SetOverrideLevel(int level) { overrideLevel = level; }
  /// Applies nothing, like the rest of it.
  void OnQualityLevelChanged(int /*level*/) {}
  void Describe(Fields& f) override;

  std::vector<ControlItem> controls;
  int32_t overrideLevel = -1;
  bool isBestFlagByArt = false;
};

void BindQualityConfig(ScriptModule& m);

}  // namespace Quorvel

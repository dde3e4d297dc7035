#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/scene/camera.h"
#include "platform/graphics/scene/light.h"
#include "platform/graphics/scene/render_settings.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/io/bytes.h"
#include "platform/io/result.h"
#include "scenes/culling/culling_sweep.h"

namespace Quorvel {

/// One streamed map, as its pack describes it. A field that ends in "StrId" is an id of the string pool or of the asset
/// database; the ids of vectors and colours lead into the two pools, and in data that has been read all of those do.
struct RSceneData {
  enum class SerializeID {
    VectorPool,
    EnvironmentData,
    CommonData,
    Renderers,
    Effects,
    Cameras,
    Lights,
    ReflectionProbes,
    HeightFog,
    Emptys,
    Links,
    Max,
  };

  /// The size classes of meshes that share a bundle. A mesh of any other has one of its own.
  static constexpr uint8_t kBaseMesh = 0;
  static constexpr uint8_t kHighMesh = 2;
  /// In a rendering layer mask: the map is not shown before this renderer's mesh is in.
  static constexpr uint32_t kHighPriorityBit = 0x8000;

  struct Environment {
    int16_t subtractiveShadowColorId = 0;
    int16_t ambientLightId = 0;
    int16_t ambientGroundColorId = 0;
    int16_t ambientEquatorColorId = 0;
    int16_t ambientSkyColorId = 0;
    AmbientMode ambientMode = AmbientMode::Flat;
    float fogDensity = 0;
    int16_t fogColorId = 0;
    FogMode fogMode = FogMode::Linear;
    float fogEndDistance = 0;
    float fogStartDistance = 0;
    bool isEnableFog = false;
    float ambientIntensity = 1;

    void Describe(Fields& f);
  };

  /// Every object hangs from the map's root. The link ids keep the hierarchy that it was authored in.
  struct TransformItem {
    int32_t tagStrId = 0;
    uint8_t layer = 0;
    int16_t positionId = 0;
    int16_t rotationId = 0;
    int16_t scaleId = 0;
    int16_t linkId = 0;
    int16_t parentLinkId = -1;

    void Describe(Fields& f);
  };

  struct RendererItem {
    TransformItem transform;
    CullingDisType cullingDisType = CullingDisType::CullNone;
    uint8_t meshSizeType = kBaseMesh;
    int16_t meshId = 0;
    int16_t materialId = 0;
    uint8_t lightmapIndex = UINT8_MAX;
    int16_t lightmapScaleOffsetId = 0;
    ReflectionProbeUsage reflectionProbeUsage = ReflectionProbeUsage::Off;
    uint32_t renderingLayerMask = 1;
    bool useCollider = false;

    void Describe(Fields& f);
  };

  struct EffectItem {
    TransformItem transform;
    CullingDisType cullingDisType = CullingDisType::CullNone;
    int32_t abNameStrId = 0;
    int32_t assetNameStrId = 0;

    void Describe(Fields& f);
  };

  struct CameraItem {
    TransformItem transform;
    bool enabled = true;
    bool orthographic = false;
    float orthographicSize = 5;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    int16_t colorId = 0;
    int32_t cullingMask = -1;
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    bool isMinimapCamera = false;
    int32_t minimapTextureWidth = 512;
    int32_t minimapTextureHeight = 512;
    /// 0 follows the camera's own yaw.
    float minimapSnapEulerAnglesY = 0;

    void Describe(Fields& f);
  };

  struct LightItem {
    TransformItem transform;
    LightType type = LightType::Directional;
    int16_t colorId = 0;
    float intensity = 1;
    int32_t cullingMask = -1;
    int32_t renderingLayerMask = 1;

    void Describe(Fields& f);
  };

  struct ReflectionProbeItem {
    TransformItem transform;
    int32_t guidStrId = 0;
    int32_t importance = 1;
    float intensity = 1;
    float blendDistance = 1;
    int16_t sizeId = 0;
    int16_t centerId = 0;

    void Describe(Fields& f);
  };

  struct HeightFog {
    bool isEnable = false;
    int16_t heightColorId = 0;
    float fogDensity = 1;
    float fogRate = 0;
    float heightStart = 0;
    float heightEnd = 10;
    float heightRate = 1;
    float depthStart = 0;
    float depthEnd = 100;
    float depthRate = 1;

    void Describe(Fields& f);
  };

  struct LinkItem {
    int32_t nameStrId = 0;
    int16_t linkId = 0;

    void Describe(Fields& f);
  };

  /// Fails for data that is cut short, lacks a section or points outside its pools. A section that is merely longer
  /// than its content is logged and used. The data starts at `offset` of `buffer`; the log gives positions in `buffer`.
  Result<> ReadDataInBuffer(ByteSpan buffer, size_t offset = 0);
  Bytes Write() const;

  Vector3 Float3(int32_t id) const { return float3Pool[id]; }
  Vector4 Float4(int32_t id) const { return float4Pool[id]; }
  Color ColorAt(int32_t id) const { return ToColor(Float4(id)); }

  /// Where the meshes of a map lie, and where among them one of a size class does.
  static std::string MeshDirectory(std::string_view sceneName);
  static AssetLocation MeshLocation(std::string_view directory, int sizeType, int meshId);

  std::vector<Vector3> float3Pool;
  std::vector<Vector4> float4Pool;
  std::string sceneName;
  int32_t sceneNameStrId = 0;
  /// Euler angles that turn the hero light's direction into that of the shadows.
  int16_t shadowLightRotationId = 0;
  int32_t skyboxMeshGuidStrId = 0;
  int32_t skyboxTextureGuidStrId = 0;
  int32_t skyboxTextureGuidStrIdLod = 0;
  int32_t skyboxMainTextureSTId = 0;
  /// By lightmap slot.
  std::vector<int32_t> lightmapGuidStrIds;
  std::vector<int32_t> lightmapGuidStrIdsLod;
  Environment environment;
  std::vector<RendererItem> renderers;
  std::vector<EffectItem> effects;
  std::vector<CameraItem> cameras;
  /// The first is the hero light.
  std::vector<LightItem> lights;
  std::vector<ReflectionProbeItem> reflectionProbes;
  HeightFog heightFog;
  std::vector<TransformItem> emptys;
  std::vector<LinkItem> links;
};

using SceneDataPtr = std::shared_ptr<const RSceneData>;

/// The data of every map that has been downloaded, by the name it was asked for, until the game stops.
class RSceneDatas {
 public:
  /// Set by Initialize, cleared by OnGameStop.
  static inline bool isInitialized = false;

  static void Initialize() { isInitialized = true; }
  /// Forgets every map.
  static void OnGameStop();

  /// Null for a map that has not been read.
  static SceneDataPtr TryGetSceneData(std::string_view sceneName);
  /// Leaves `buffer` unread if the map is known. Data that is refused is not kept. The downloader passes the whole
  /// file, and the data's offset after the file's header.
  static Result<SceneDataPtr> CreateSceneData(std::string_view sceneName, ByteSpan buffer, size_t offset);
};

}  // namespace Quorvel

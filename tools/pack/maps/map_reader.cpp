/*
 * Turns a map's JSON into the flat RSceneData that is packed for the client. Names are collected
 * first, then the single parts and the lists of objects are read, with meshes and pictures passed
 * on to MapAssets along the way. Vectors, colours and rotations go into two shared pools, and
 * objects refer to them by index. Objects refer to their parents by link id. Bad input ends in a
 * failure that points at the JSON node to blame.
 */
#include "tools/pack/maps/map_reader.h"

#include <algorithm>

#include "platform/objects/layers.h"
#include "tools/pack/context.h"
#include "tools/pack/maps/map_assets.h"
#include "tools/pack/materials/materials.h"
#include "tools/pack/source/json_fields.h"

namespace Quorvel::Pack {
namespace {

// Scale 1, 1 followed by offset 0, 0.
constexpr Vector4 kWholeTexture{1, 1, 0, 0};
constexpr int16_t kNoParent = -1;
/// Shared by the objects that have neither name nor parent.
constexpr int16_t kUnlinked = 0;

/// An enumeration whose names stand for `values`, in order.
template <class T>
void Choice(Fields& f, std::string_view name, T& value, std::initializer_list<std::string_view> names,
            std::initializer_list<T> values) {
  // The value passed in is the default, and it must be among `values`, since its place there is
  // what Enum starts from. With Exponential second in the list, the index starts at 1; a file that
  // names the third entry makes it 2, which is then turned back into the enumeration's own value.
  auto index = static_cast<uint8_t>(std::ranges::find(values, value) - values.begin());
  f.Enum(name, index, names);
  value = values.begin()[index];
}

// The names map straight to the enumeration's numbers, without the table that Choice uses, so
// their order must match CullingDisType.
void ReadCulling(Fields& f, CullingDisType& type) {
  f.Enum("cull", type,
         {"Cull30", "Cull50", "Cull70", "Cull90", "Cull120", "Cull150", "Cull180", "Cull220", "Cull260", "Cull300",
          "CullNone"});
}

// Serves for one map and one call of Read, which moves the result out.
class MapReader {
 public:
  MapReader(Context& context, const JsonNode& root, std::string_view sceneName)
      : context_(context), root_(root), assets_(context, root.File(), sceneName) {
    data_.sceneNameStrId = context.StringId(sceneName);
  }

  RSceneData Read() {
    root_.AllowOnly({"environment", "heightFog", "sky", "lightmaps", "renderers", "effects", "cameras", "lights",
                     "probes", "groups", "walk", "classic"});
    // All names must be known before an object is read, so that a parent may stand later in its
    // list, or in another list, than its child.
    for (const auto* list : {"renderers", "effects", "cameras", "lights", "probes", "groups"}) NameLinks(list);
    ReadPart("environment", &MapReader::ReadEnvironment);
    ReadPart("heightFog", &MapReader::ReadHeightFog);
    ReadPart("sky", &MapReader::ReadSky);
    // Must come before the renderers, whose lightmap slots are checked against the count made
    // here.
    ReadLightmaps();
    ReadList("renderers", data_.renderers, &MapReader::ReadRenderer);
    ReadList("effects", data_.effects, &MapReader::ReadEffect);
    ReadList("cameras", data_.cameras, &MapReader::ReadCamera);
    ReadList("lights", data_.lights, &MapReader::ReadLight);
    ReadList("probes", data_.reflectionProbes, &MapReader::ReadProbe);
    ReadGroups();
    return std::move(data_);
  }

 private:
  /// One that is left out gets its defaults.
  void ReadPart(std::string_view key, void (MapReader::*read)(JsonFields&)) {
    // An empty object stands in for a missing part, so its reader still runs. A map without "sky"
    // therefore gets the gradient and the dome, and its vector fields get valid pool indices.
    JsonFields fields(context_, root_.Find(key).value_or(JsonNode::Parse("{}", root_.File())));
    (this->*read)(fields);
    fields.Finish();
  }

  template <class Item>
  void ReadList(std::string_view key, std::vector<Item>& items,
                void (MapReader::*read)(const JsonNode&, JsonFields&, Item&)) {
    for (const JsonNode& node : root_.ItemsOf(key)) {
      JsonFields fields(context_, node);
      // The reference lasts until the list grows again, so a reader must not append to the list it
      // is filling.
      Item& item = items.emplace_back();
      item.transform = ReadTransform(fields);
      (this->*read)(node, fields, item);
      fields.Finish();
    }
  }

  void ReadGroups() {
    for (const JsonNode& node : root_.ItemsOf("groups")) {
      JsonFields fields(context_, node);
      data_.emptys.push_back(ReadTransform(fields));
      fields.Finish();
    }
  }

  // Accepts 0 to 32766 and fails from 32767 up. It serves for counts as well as for indices.
  int16_t Narrow(size_t number, std::string_view what) const {
    if (number >= INT16_MAX) root_.Fail("a map has room for fewer than {} {}", INT16_MAX, what);
    return static_cast<int16_t>(number);
  }

  template <class Vector>
  int16_t Intern(std::vector<Vector>& pool, Vector value) {
    // Equality is by bytes, not by value: 0 and -0 take two places in the pool, though they
    // compare equal as floats.
    const std::string key(reinterpret_cast<const char*>(&value), sizeof value);
    const auto [entry, isNew] = vectorIds_.try_emplace(key);
    if (isNew) {
      // The size before the push is the new vector's index, so the two steps must keep this order.
      entry->second = Narrow(pool.size(), "different vectors");
      pool.push_back(value);
    }
    return entry->second;
  }

  /// Reads a vector, colour or rotation, and gives its place in the pool for its size.
  template <class T>
  int16_t Pooled(Fields& f, std::string_view name, T value) {
    f.Field(name, value);
    if constexpr (std::is_same_v<T, Vector3>) {
      return Intern(data_.float3Pool, value);
    } else {
      // Rotations, colours and four-part vectors share one pool, so a colour and a rotation made
      // of the same four floats get the same index.
      return Intern(data_.float4Pool, std::bit_cast<Vector4>(value));
    }
  }

  // Counts up before use, so the first id is 1 and 0 stays free for kUnlinked.
  int16_t NewLinkId() { return Narrow(++linkCount_, "objects with a name or a parent"); }

  void NameLinks(std::string_view list) {
    const std::vector<JsonNode> nodes = root_.ItemsOf(list);
    // Called for its limit alone. It also bounds the mesh numbers of MapAssets, as a renderer adds
    // at most one mesh.
    Narrow(nodes.size(), list);
    for (const JsonNode& node : nodes) {
      const std::optional<JsonNode> name = node.Find("name");
      if (!name) continue;
      data_.links.push_back({context_.StringId(name->Text()), NewLinkId()});
      // One table serves the six lists, so a light and a camera can't share a name either.
      if (!linkIds_.emplace(name->Text(), data_.links.back().linkId).second) name->Fail("this name is taken");
    }
  }

  // Reads the fields that the kinds of object have in common, and leaves the rest of `f` to the
  // caller.
  RSceneData::TransformItem ReadTransform(JsonFields& f) {
    RSceneData::TransformItem item{.linkId = kUnlinked, .parentLinkId = kNoParent};
    item.positionId = Pooled(f, "position", Vector3{});
    item.rotationId = Pooled(f, "rotation", Quaternion{});
    item.scaleId = Pooled(f, "scale", Vector3::One());

    std::string tag = "Untagged";
    f.Field("tag", tag);
    item.tagStrId = context_.StringId(tag);
    if (const auto name = f.Take("layer")) {
      const int layer = Layers::NameToLayer(name->Text());
      if (layer < 0) name->Fail("there is no such layer");
      item.layer = static_cast<uint8_t>(layer);
    }

    // The lookup can't miss, because NameLinks has already entered the names of each list that is
    // read through here.
    if (const auto name = f.Take("name")) item.linkId = linkIds_.at(name->Text());
    if (const auto parent = f.Take("parent")) {
      if (!linkIds_.contains(parent->Text())) parent->Fail("nothing in this map has that name");
      item.parentLinkId = linkIds_.at(parent->Text());
      // A nameless child needs an id of its own, or it would pass for one of the unlinked objects.
      // After three named objects, the first such child gets 4. It is not added to the links,
      // since nothing can refer to it by name.
      if (item.linkId == kUnlinked) item.linkId = NewLinkId();
    }
    return item;
  }

  void ReadEnvironment(JsonFields& f) {
    const RenderSettings defaults;
    RSceneData::Environment& environment = data_.environment;
    Choice(f, "ambientMode", environment.ambientMode, {"Skybox", "Trilight", "Flat"},
           {AmbientMode::Skybox, AmbientMode::Trilight, AmbientMode::Flat});
    // One colour in the file feeds both fields.
    environment.ambientLightId = environment.ambientSkyColorId = Pooled(f, "ambientSkyColor", defaults.ambientSkyColor);
    environment.ambientEquatorColorId = Pooled(f, "ambientEquatorColor", defaults.ambientEquatorColor);
    environment.ambientGroundColorId = Pooled(f, "ambientGroundColor", defaults.ambientGroundColor);
    f.Field("ambientIntensity", environment.ambientIntensity);
    environment.subtractiveShadowColorId = Pooled(f, "subtractiveShadowColor", defaults.subtractiveShadowColor);
    data_.shadowLightRotationId = Pooled(f, "shadowLightRotation", Vector3{});

    // Set before the fields are read, so that a file that leaves them out gets the engine's
    // defaults and not those of the struct.
    environment.fogDensity = defaults.fogDensity;
    environment.fogEndDistance = defaults.fogEndDistance;
    f.Field("fog", environment.isEnableFog);
    Choice(f, "fogMode", environment.fogMode, {"Linear", "Exponential", "ExponentialSquared"},
           {FogMode::Linear, FogMode::Exponential, FogMode::ExponentialSquared});
    environment.fogColorId = Pooled(f, "fogColor", defaults.fogColor);
    f.Field("fogDensity", environment.fogDensity);
    f.Field("fogStartDistance", environment.fogStartDistance);
    f.Field("fogEndDistance", environment.fogEndDistance);
  }

  void ReadHeightFog(JsonFields& f) {
    RSceneData::HeightFog& fog = data_.heightFog;
    // Asks the root, because ReadPart passes an empty object for a missing part and `f` can't tell
    // the two apart. The fog is thus on whenever the key is there, even with nothing in it.
    fog.isEnable = root_.Find("heightFog").has_value();
    fog.heightColorId = Pooled(f, "color", Color::White());
    f.Field("fogDensity", fog.fogDensity);
    f.Field("fogRate", fog.fogRate);
    f.Field("heightStart", fog.heightStart);
    f.Field("heightEnd", fog.heightEnd);
    f.Field("heightRate", fog.heightRate);
    f.Field("depthStart", fog.depthStart);
    f.Field("depthEnd", fog.depthEnd);
    f.Field("depthRate", fog.depthRate);
  }

  void ReadSky(JsonFields& f) {
    Color horizon{0.78f, 0.86f, 0.94f};
    Color zenith{0.29f, 0.5f, 0.82f};
    f.Field("horizon", horizon);
    f.Field("zenith", zenith);
    const std::optional<JsonNode> texture = f.Take("texture");
    // A texture wins over the two colours, which then have no effect.
    const auto [full, reduced] = texture ? assets_.AddPicture(*texture) : assets_.AddSkyGradient(horizon, zenith);
    data_.skyboxTextureGuidStrId = full;
    data_.skyboxTextureGuidStrIdLod = reduced;
    data_.skyboxMainTextureSTId = Pooled(f, "scaleOffset", kWholeTexture);
    const std::optional<JsonNode> mesh = f.Take("mesh");
    data_.skyboxMeshGuidStrId = mesh ? IdOf(*mesh, Mesh::kType) : assets_.AddDome();
  }

  void ReadLightmaps() {
    // Pushes to both lists at once, so that a slot means the same lightmap in full and in reduced
    // form.
    const auto add = [this](MapAssets::TextureIds ids) {
      data_.lightmapGuidStrIds.push_back(ids.full);
      data_.lightmapGuidStrIdsLod.push_back(ids.reduced);
    };
    for (const JsonNode& name : root_.ItemsOf("lightmaps")) {
      // Counts before the check: the 255th lightmap passes, in slot 254, and the 256th fails.
      if (++lightmapCount_ > UINT8_MAX) name.Fail("a map has room for {} lightmaps", UINT8_MAX);
      if (lightmapCount_ == 2) context_.Warn(root_.File(), "has several lightmaps, which the client reports as costly");
      add(assets_.AddPicture(name));
    }
    // The blank one is not counted, so a renderer that asks for slot 0 still fails in a map that
    // lists no lightmaps.
    if (lightmapCount_ == 0) add(assets_.AddBlankLightmap());
  }

  void ReadRenderer(const JsonNode& node, JsonFields& f, RSceneData::RendererItem& item) {
    ReadCulling(f, item.cullingDisType);
    f.Enum("bundle", item.meshSizeType, {"Base", "Own", "High"});
    f.Take("mesh");
    item.meshId = assets_.AddMesh(node.At("mesh"), item.meshSizeType);
    if (const auto material = f.Take("material")) {
      const int32_t id = MaterialId(context_, *material);
      item.materialId = Narrow(id, "materials");
      // Copies made through this map's AddReduced land in its own low-detail bundle, unless an
      // earlier map has already made them.
      AddReducedTextures(context_, id, std::bind_front(&MapAssets::AddReduced, &assets_));
    }

    f.Field("lightmap", item.lightmapIndex);
    // Checks a slot that the file names, and leaves the default alone when it names none. With two
    // lightmaps, 0 and 1 pass and 2 fails.
    if (const auto slot = node.Find("lightmap"); slot && item.lightmapIndex >= lightmapCount_) {
      slot->Fail("the map lists {} lightmaps, and they count from 0", lightmapCount_);
    }
    item.lightmapScaleOffsetId = Pooled(f, "lightmapScaleOffset", kWholeTexture);
    f.Enum("reflectionProbeUsage", item.reflectionProbeUsage, {"Off", "BlendProbes", "BlendProbesAndSkybox", "Simple"});
    f.Field("renderingLayerMask", item.renderingLayerMask);
    // Comes after the mask is read, so that a mask from the file can't drop the bit.
    if (item.meshSizeType == RSceneData::kHighMesh) item.renderingLayerMask |= RSceneData::kHighPriorityBit;
    f.Field("collider", item.useCollider);
  }

  void ReadEffect(const JsonNode& node, JsonFields& f, RSceneData::EffectItem& item) {
    ReadCulling(f, item.cullingDisType);
    f.Take("template");
    const JsonNode name = node.At("template");
    const SourceAsset& asset = context_.assets.Named(name);
    if (asset.IsInPackage() || !asset.name.ends_with(".prefab")) name.Fail("expected a template under content/");
    item.abNameStrId = context_.StringId(asset.bundle);
    item.assetNameStrId = context_.StringId(asset.name);
  }

  void ReadCamera(const JsonNode&, JsonFields& f, RSceneData::CameraItem& item) {
    // Must stay ahead of the fields below. It sets the defaults of a minimap camera, orthographic
    // and switched off, which "enabled" and "orthographic" can then still override.
    f.Record("minimap", [&] {
      item.isMinimapCamera = item.orthographic = true;
      item.enabled = false;
      f.Field("width", item.minimapTextureWidth);
      f.Field("height", item.minimapTextureHeight);
      f.Field("yaw", item.minimapSnapEulerAnglesY);
      if (item.minimapTextureWidth < 1 || item.minimapTextureHeight < 1) f.Fail("both sides must be 1 or more");
    });
    f.Field("enabled", item.enabled);
    f.Field("orthographic", item.orthographic);
    f.Field("orthographicSize", item.orthographicSize);
    using enum CameraClearFlags;
    Choice(f, "clearFlags", item.clearFlags, {"Skybox", "SolidColor", "Depth", "Nothing"},
           {Skybox, SolidColor, Depth, Nothing});
    item.colorId = Pooled(f, "backgroundColor", Color::Black());
    f.Field("cullingMask", item.cullingMask);
    f.Field("fieldOfView", item.fieldOfView);
    f.Field("nearClipPlane", item.nearClipPlane);
    f.Field("farClipPlane", item.farClipPlane);
    f.Field("depth", item.depth);
  }

  void ReadLight(const JsonNode&, JsonFields& f, RSceneData::LightItem& item) {
    f.Enum("type", item.type, {"Spot", "Directional", "Point", "Area", "Disc"});
    item.colorId = Pooled(f, "color", Color::White());
    f.Field("intensity", item.intensity);
    f.Field("cullingMask", item.cullingMask);
    f.Field("renderingLayerMask", item.renderingLayerMask);
  }

  void ReadProbe(const JsonNode& node, JsonFields& f, RSceneData::ReflectionProbeItem& item) {
    f.Take("texture");
    item.guidStrId = IdOf(node.At("texture"), Cubemap::kType);
    f.Field("importance", item.importance);
    f.Field("intensity", item.intensity);
    f.Field("blendDistance", item.blendDistance);
    item.sizeId = Pooled(f, "size", Vector3{10, 10, 10});
    item.centerId = Pooled(f, "center", Vector3{});
  }

  int32_t IdOf(const JsonNode& name, const Type& type) {
    context_.assets.Resolve(name, type);  // Refuses any other kind of asset.
    return context_.AssetId(name);
  }

  Context& context_;
  JsonNode root_;
  MapAssets assets_;
  RSceneData data_;
  /// By a vector's bytes, whose number tells the two pools apart.
  std::map<std::string, int16_t> vectorIds_;
  // From an object's name to its link id. Nameless children are missing here, though `linkCount_`
  // includes them.
  std::map<std::string, int16_t> linkIds_;
  size_t linkCount_ = 0;
  // The lightmaps that the file lists, without the blank one.
  size_t lightmapCount_ = 0;
};

}  // namespace

RSceneData ReadMap(Context& context, const JsonNode& root, std::string_view sceneName) {
  return MapReader(context, root, sceneName).Read();
}

}  // namespace Quorvel::Pack

/*
 * Registers the graphics types in the script module "Engine". BindGraphics opens that module and
 * passes it to one helper for each group of types. Members whose C++ form suits scripts are bound
 * by pointer; lambdas stand where arguments are optional, a value needs converting or a static
 * object is the target. The ScriptConvert specialization at the top serves the bound functions
 * that take a PropertyId, so scripts can pass either a text or a number to them.
 */
#include "platform/graphics/graphics.h"
#include "platform/graphics/scene/camera.h"
#include "platform/graphics/scene/light.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/graphics/screen.h"
#include "platform/script/script_module.h"

namespace Engine {

/// A script names a property by its text, or by the number that Shader.PropertyToID gave it.
template <>
struct ScriptConvert<PropertyId> {
  static bool Is(lua_State* L, int index) {
    return ScriptConvert<int>::Is(L, index) || ScriptConvert<std::string>::Is(L, index);
  }
  static PropertyId Get(lua_State* L, int index) {
    // The number is tested first because Lua readily converts numbers to strings: were the text
    // tried first, the id 7 could be taken for a property named "7".
    if (ScriptConvert<int>::Is(L, index)) return PropertyId::FromNumber(ScriptConvert<int>::Get(L, index));
    return ScriptConvert<std::string>::Get(L, index);
  }
  // Hands out the number and not the text, so a script that keeps the result passes an integer
  // from then on.
  static void Push(lua_State* L, PropertyId id) { ScriptConvert<int>::Push(L, id.Number()); }
};

namespace {

void BindTextures(ScriptModule& m) {
  using enum RenderTextureFormat;
  // These lists give names without values, so a name's place must match its enumerator: inserting
  // one in the middle of the C++ enum means inserting it here too.
  m.Enum<FilterMode>("FilterMode", {"Point", "Bilinear", "Trilinear"});
  m.Enum<TextureWrapMode>("TextureWrapMode", {"Repeat", "Clamp", "Mirror"});
  // Each name is paired with its enumerator, so the order of this list does not matter.
  m.Enum<RenderTextureFormat>("RenderTextureFormat", {{"ARGB32", ARGB32},
                                                      {"Depth", Depth},
                                                      {"ARGBHalf", ARGBHalf},
                                                      {"Shadowmap", Shadowmap},
                                                      {"RGB565", RGB565},
                                                      {"Default", Default},
                                                      {"DefaultHDR", DefaultHDR},
                                                      {"RFloat", RFloat},
                                                      {"RHalf", RHalf},
                                                      {"R8", R8},
                                                      {"RGB111110Float", RGB111110Float}});

  // Width and height have a getter and no setter, so scripts can read but not assign them; the
  // filter and wrap modes are plain fields, open to both.
  m.Class<Texture>("Texture")
      .Property("width", &Texture::Width)
      .Property("height", &Texture::Height)
      .Field("filterMode", &Texture::filterMode)
      .Field("wrapMode", &Texture::wrapMode);
  // Scripts work in Color while the texture takes Color32, so both pixel methods convert.
  // LoadImage receives the bytes of an image file, not its path, which works because a Lua string
  // can hold arbitrary bytes; a failure reaches the script as false.
  m.Class<Texture2D>("Texture2D")
      .Constructor([](int width, int height) { return New<Texture2D>(width, height); })
      .Method("GetPixel", [](Texture2D& texture, int x, int y) { return ToColor(texture.GetPixel(x, y)); })
      .Method("SetPixel",
              [](Texture2D& texture, int x, int y, Color color) { texture.SetPixel(x, y, ToColor32(color)); })
      .Method("LoadImage", [](Texture2D& texture, std::string_view file) {
        return static_cast<bool>(texture.LoadImage(AsBytes(file)));
      });
  // Format and depth may be left out: (256, 128) gives the Default format and 0 depth bits.
  m.Class<RenderTextureDescriptor>("RenderTextureDescriptor")
      .Constructor([](int width, int height, std::optional<RenderTextureFormat> format, std::optional<int> depthBits) {
        return RenderTextureDescriptor{width, height, format.value_or(Default), depthBits.value_or(0)};
      })
      .Field("useMipMap", &RenderTextureDescriptor::useMipMap);
  // Here the depth bits are required and come before the format, the reverse of the descriptor's
  // order, so the lambda swaps them: (256, 128, 24) becomes {256, 128, Default, 24}.
  m.Class<RenderTexture>("RenderTexture")
      .Constructor([](int width, int height, int depthBits, std::optional<RenderTextureFormat> format) {
        return New<RenderTexture>(RenderTextureDescriptor{width, height, format.value_or(Default), depthBits});
      })
      .Method("Release", &RenderTexture::Release);
}

void BindMaterials(ScriptModule& m) {
  // PropertyToID merely returns its argument, since the work is in the conversions: the text
  // becomes a PropertyId on the way in and a number on the way out. The setters change the shared
  // globals at once, unlike those of CommandList, which take effect when the list runs.
  // Graphics::Reset clears what they set.
  m.Class<Shader>("Shader")
      .Function("Find", &Shader::Find)
      .Function("PropertyToID", [](PropertyId id) { return id; })
      .Function("EnableKeyword", [](PropertyId keyword) { Shader::SetGlobalKeyword(keyword, true); })
      .Function("DisableKeyword", [](PropertyId keyword) { Shader::SetGlobalKeyword(keyword, false); })
      .Function("SetGlobalFloat", [](PropertyId id, float value) { Shader::Globals().SetFloat(id, value); })
      .Function("SetGlobalVector", [](PropertyId id, Vector4 value) { Shader::Globals().SetVector(id, value); })
      .Function("SetGlobalColor", [](PropertyId id, Color value) { Shader::Globals().SetColor(id, value); })
      .Function("SetGlobalTexture", [](PropertyId id, Texture* value) { Shader::Globals().SetTexture(id, value); });
  // Two constructors: one makes a material from a shader, the other copies an existing material
  // through Clone.
  m.Class<Material>("Material")
      .Constructor([](Shader* shader) { return New<Material>(shader); }, &Material::Clone)
      .Property("shader", &Material::GetShader, &Material::SetShader)
      .Property("color", &Material::MainColor, &Material::SetMainColor)
      .Property("mainTexture", &Material::MainTexture, &Material::SetMainTexture)
      .Property("renderQueue", &Material::GetRenderQueue, &Material::SetRenderQueue)
      .Method("HasProperty", &Material::HasProperty)
      .Method("EnableKeyword", &Material::EnableKeyword)
      .Method("DisableKeyword", &Material::DisableKeyword)
      .Method("IsKeywordEnabled", &Material::IsKeywordEnabled)
      .Method("GetFloat", &Material::GetFloat)
      .Method("SetFloat", &Material::SetFloat)
      .Method("GetInt", &Material::GetInt)
      .Method("SetInt", &Material::SetInt)
      .Method("GetVector", &Material::GetVector)
      .Method("SetVector", &Material::SetVector)
      .Method("GetColor", &Material::GetColor)
      .Method("SetColor", &Material::SetColor)
      .Method("GetTexture", &Material::GetTexture)
      .Method("SetTexture", &Material::SetTexture)
      .Method("SetTextureScale", &Material::SetTextureScale)
      .Method("SetTextureOffset", &Material::SetTextureOffset);
}

void BindCamera(ScriptModule& m) {
  using enum CameraClearFlags;
  m.Enum<CameraClearFlags>("CameraClearFlags",
                           {{"Skybox", Skybox}, {"SolidColor", SolidColor}, {"Depth", Depth}, {"Nothing", Nothing}});
  // ScreenPointToRay takes a Vector3 from scripts but uses just x and y. Render goes through
  // Graphics::RenderCamera, so a script that calls it while cameras are being rendered, as from a
  // begin-camera listener, gets a logged error and no drawing.
  m.Class<Camera>("Camera")
      .StaticProperty("main", &Camera::Main)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("depth", &Camera::depth)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("rect", &Camera::rect)
      .Field("targetTexture", &Camera::targetTexture)
      .Property("aspect", &Camera::Aspect)
      .Property("pixelWidth", &Camera::PixelWidth)
      .Property("pixelHeight", &Camera::PixelHeight)
      .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint)
      .Method("WorldToViewportPoint", &Camera::WorldToViewportPoint)
      .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
      .Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint)
      .Method("ScreenPointToRay", [](Camera& camera, Vector3 point) { return camera.ScreenPointToRay(point.XY()); })
      .Method("Render", &Graphics::RenderCamera);
}

void BindLightsAndRenderers(ScriptModule& m) {
  // As with the texture modes, the order here must follow the enum. CullLights also depends on it,
  // as it skips types beyond Point.
  m.Enum<LightType>("LightType", {"Spot", "Directional", "Point", "Area", "Disc"});
  m.Enum<LightShadows>("LightShadows", {"None", "Hard", "Soft"});
  m.Class<Light>("Light")
      .Field("type", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("cullingMask", &Light::cullingMask)
      .Field("shadows", &Light::shadows);
  m.Class<Mesh>("Mesh").Property("vertexCount", &Mesh::VertexCount);
  m.Class<MeshFilter>("MeshFilter").Field("sharedMesh", &MeshFilter::sharedMesh);
  // Both material properties share one setter and differ in what reading does: `sharedMaterial`
  // returns the shared one, while `material` goes through OwnMaterial. Assigning to either
  // therefore replaces the shared material.
  m.Class<Renderer>("Renderer")
      .Property("sharedMaterial", &Renderer::SharedMaterial, &Renderer::SetSharedMaterial)
      .Property("material", &Renderer::OwnMaterial, &Renderer::SetSharedMaterial)
      .Property("isVisible", &Renderer::IsVisible)
      .Field("forceRenderingOff", &Renderer::forceRenderingOff)
      .Field("renderingLayerMask", &Renderer::renderingLayerMask)
      .Field("sortingOrder", &Renderer::sortingOrder);
  // Has no members of its own, but registering it gives scripts the type by name.
  m.Class<MeshRenderer>("MeshRenderer");
}

}  // namespace

void BindGraphics(ScriptModule& globals) {
  ScriptModule m = globals.Module("Engine");
  // Screen is a nested module with static properties, not a class, so there is nothing to
  // construct; both values are read-only.
  m.Module("Screen").StaticProperty("width", &Screen::Width).StaticProperty("height", &Screen::Height);
  BindTextures(m);
  BindMaterials(m);
  BindCamera(m);
  BindLightsAndRenderers(m);
}

}  // namespace Engine

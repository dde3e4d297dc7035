/*
 * Mirrors classic graphics onto extra canvases that are sorted by order. Take finds or makes the
 * canvas for an order and binds a pooled proxy to a source graphic; UpdateAll then copies the
 * source's renderer state and placement to it until Release returns the proxy. The canvases and
 * both proxy lists are shared by the whole process and hold references that can become null, so
 * they are tested or purged before use.
 */
#include "widgets/graphics/srp_graphic.h"

#include <map>

#include "platform/assets/object_template.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/graphics/scene/camera.h"
#include "widgets/graphics/graphic.h"

namespace Engine {
namespace {

// Release destroys a proxy instead of keeping it once this many are idle.
constexpr size_t kMostIdleProxies = 31;

Ref<SceneObject> canvasPrefab;
std::function<void(Canvas&)> createOverrideCanvasCallback;
std::map<int, Ref<Canvas>> overrideCanvases;
std::vector<Ref<SrpGraphic>> usedProxies;
std::vector<Ref<SrpGraphic>> idleProxies;

SrpGraphic& IdleOrNewProxy() {
  // An idle proxy may have been destroyed in the meantime, so empty references go first and back()
  // is a live one.
  std::erase(idleProxies, nullptr);
  if (idleProxies.empty()) return *New<SceneObject>("SrpGraphic", RectTransform::kType)->AddComponent<SrpGraphic>();
  SrpGraphic& proxy = *idleProxies.back();
  idleProxies.pop_back();
  return proxy;
}

}  // namespace

void SetUpOverrideCanvas(Canvas& canvas, int order) {
  canvas.SetName(fmt::format("GraphicCanvas_{}", order));
  canvas.GetRectTransform().SetLayout({.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
  const SceneObject* cameraObject = SceneObject::Find("GameRoot/UICamera");
  canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas.SetWorldCamera(cameraObject ? cameraObject->GetComponent<Camera>() : nullptr);
  canvas.SetOverrideSorting(true);
  canvas.SetSortingOrder(order);
}

void FollowSource(Transform& proxy, const Transform& source) {
  const Transform* canvas = proxy.Parent();
  if (!canvas) return;
  // Only the x scale is read, so the canvas is taken to be scaled evenly. A source at world scale
  // 0.02 under a canvas at 0.01 gets local scale 2; a zero scale would divide by zero, so the
  // proxy then stays as it is.
  const float canvasScale = canvas->WorldScale().x;
  if (canvasScale == 0) return;
  proxy.SetLocalPosition(canvas->InverseTransformPoint(source.Position()));
  proxy.SetLocalScale(source.WorldScale() / canvasScale);
}

void SrpGraphic::SetCanvasPrefab(SceneObject* prefab) { canvasPrefab = prefab; }

void SrpGraphic::SetCreateOverrideCanvasCallback(std::function<void(Canvas&)> callback) {
  createOverrideCanvasCallback = std::move(callback);
}

Canvas* SrpGraphic::GetOverrideCanvas(int order) {
  // Indexing adds an empty entry for a new order. If the layer object is not found the entry stays
  // empty, and the next call tries again.
  Ref<Canvas>& cached = overrideCanvases[order];
  if (cached) return cached.Get();
  SceneObject* layer = SceneObject::Find("GameRoot/UILayer");
  if (!layer) return nullptr;

  SceneObject* object = canvasPrefab ? Instantiate(*canvasPrefab, &layer->GetTransform()) : New<SceneObject>();
  if (!canvasPrefab) {
    object->SetLayer(layer->Layer());
    object->GetTransform().SetParent(&layer->GetTransform(), false);
  }
  cached = object->GetOrAddComponent<Canvas>();
  SetUpOverrideCanvas(*cached, order);
  // The canvas is already cached, so a callback that asks for the same order gets this one.
  // Calling a copy lets the callback replace itself meanwhile.
  if (const auto callback = createOverrideCanvasCallback) callback(*cached);
  return cached.Get();
}

SrpGraphic* SrpGraphic::Take(Graphic& source, int order) {
  Canvas* canvas = GetOverrideCanvas(order);
  if (!canvas) return nullptr;
  SrpGraphic& proxy = IdleOrNewProxy();
  proxy.source_ = &source;
  proxy.GetTransform().SetParent(&canvas->GetTransform(), false);
  proxy.GetObject().SetActive(true);
  usedProxies.push_back(&proxy);
  return &proxy;
}

// Call it once for each Take and drop the pointer afterwards, as the proxy may be destroyed or
// handed to another source.
void SrpGraphic::Release() {
  std::erase(usedProxies, this);
  source_ = nullptr;
  GetCanvasRenderer().Clear();
  GetObject().SetActive(false);
  if (idleProxies.size() < kMostIdleProxies) {
    idleProxies.push_back(this);
  } else {
    Destroy(&GetObject());
  }
}

void SrpGraphic::UpdateAll() {
  std::erase(usedProxies, nullptr);
  for (const Ref<SrpGraphic> proxy : usedProxies) {
    if (Graphic* source = proxy->Source()) proxy->Follow(*source);
  }
}

Graphic* SrpGraphic::Source() const { return source_.Get(); }

CanvasRenderer& SrpGraphic::GetCanvasRenderer() const { return *GetObject().GetOrAddComponent<CanvasRenderer>(); }

void SrpGraphic::Follow(Graphic& source) {
  const CanvasRenderer& from = source.GetCanvasRenderer();
  CanvasRenderer& to = GetCanvasRenderer();
  to.SetMaterial(from.GetMaterial());
  to.SetTexture(from.GetTexture());
  to.SetCull(from.Cull());
  // The proxy hangs under another canvas and misses the alpha of the source's parents, so that
  // alpha is written into its colour.
  to.SetColor(from.GetColor().WithAlpha(from.InheritedAlpha()));
  FollowSource(GetTransform(), source.GetTransform());
}

}  // namespace Engine

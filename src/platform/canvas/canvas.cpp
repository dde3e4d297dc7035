/*
 * Holds a canvas's settings, finds the canvases above it and fits a root to the screen. Values
 * shared by a whole tree are read through RootCanvas and sorting through SortingCanvas; both climb
 * by ParentCanvas, which caches its answer for one hierarchy epoch. FitToScreen places the
 * rectangle and, for an overlay, remembers the result to skip needless work. Enabling and
 * disabling update the registration in Canvases and tell the components below.
 */
#include "platform/canvas/canvas.h"

#include "platform/assets/fields/fields.h"
#include "platform/canvas/canvas_draw_list.h"
#include "platform/canvas/canvases.h"
#include "platform/graphics/screen.h"

namespace Engine {
namespace {

/// How much of the world a camera sees from bottom to top at a distance.
float ViewHeight(const Camera& camera, float distance) {
  // The size is half the height, so 5 gives 10 at any distance.
  if (camera.orthographic) return 2 * camera.orthographicSize;
  // Half the angle spans half the height: 60 degrees at distance 100 gives 2 * 100 * 0.577, about
  // 115.
  return 2 * distance * std::tan(camera.fieldOfView / 2 * Math::kDegToRad);
}

}  // namespace

// Defined here because the unique_ptr to CanvasDrawList needs the complete type.
Canvas::Canvas() = default;
Canvas::~Canvas() = default;

Listeners<>& Canvas::WillRenderCanvases() {
  static Listeners<> listeners;
  return listeners;
}

void Canvas::ForceUpdateCanvases() { Canvases::Update(); }

Material& Canvas::DefaultMaterial() {
  static Ref<Material> material;
  if (!material) {
    material = New<Material>(Shader::Find(InterfaceShaders::Default));
    material->SetName("Default UI Material");
  }
  return *material;
}

Canvas* Canvas::Of(const SceneObject& object) {
  for (const Transform* at = &object.GetTransform(); at; at = at->Parent()) {
    Canvas* canvas = at->GetObject().GetComponent<Canvas>();
    // A disabled canvas is passed over and the climb goes on, whereas ParentCanvas stops at the
    // first canvas component, enabled or not.
    if (canvas && canvas->Enabled() && !canvas->IsDestroyed()) return canvas;
  }
  return nullptr;
}

Canvas* Canvas::ParentCanvas() const {
  // The plain pointer is used only while its epoch stands. A null result is cached too, so a root
  // does not climb on every call.
  if (const uint64_t epoch = SceneObject::HierarchyEpoch(); parentEpoch_ != epoch) {
    parentEpoch_ = epoch;
    parent_ = nullptr;
    for (const Transform* at = GetTransform().Parent(); at && !parent_; at = at->Parent()) {
      parent_ = at->GetObject().GetComponent<Canvas>();
    }
  }
  return parent_;
}

Canvas& Canvas::RootCanvas() const {
  const Canvas* parent = ParentCanvas();
  return parent ? parent->RootCanvas() : const_cast<Canvas&>(*this);
}

const Canvas& Canvas::SortingCanvas() const {
  // An override ends the climb here, so the canvas then uses its own order, layer and render
  // order.
  const Canvas* parent = overrideSorting_ ? nullptr : ParentCanvas();
  return parent ? parent->SortingCanvas() : *this;
}

RectTransform& Canvas::GetRectTransform() const {
  RectTransform* rect = GetObject().GetRectTransform();
  // May add a component to the object, although the method is const.
  return rect ? *rect : *GetObject().AddComponent<RectTransform>();
}

Camera* Canvas::WorldCamera() const { return RootCanvas().worldCamera_.Get(); }

void Canvas::SetWorldCamera(Camera* camera) { worldCamera_ = camera; }

void Canvas::SetScaleFactor(float factor) {
  // NaN would pass the comparison alone, hence isfinite. FitToScreen divides by the factor, so
  // zero must not get in.
  if (!std::isfinite(factor) || factor <= 0) return;
  const bool isNew = std::exchange(scaleFactor_, factor) != factor;
  if (!IsActiveAndEnabled()) return;
  // Fitted before the announcement, so the components told of it find the new size in place.
  FitToScreen();
  if (isNew) AnnounceHierarchyChange();
}

void Canvas::SetPixelPerfect(bool value) {
  if (std::exchange(pixelPerfect_, value) != value) AnnounceHierarchyChange();
}

bool Canvas::IsOverlay() const {
  const Canvas& root = RootCanvas();
  return root.renderMode_ == RenderMode::ScreenSpaceOverlay ||
         (root.renderMode_ == RenderMode::ScreenSpaceCamera && !root.worldCamera_);
}

Camera* Canvas::EventCamera() const {
  if (IsOverlay()) return nullptr;
  Camera* camera = WorldCamera();
  return camera ? camera : Camera::Main();
}

Vector2 Canvas::RenderingDisplaySize() const {
  const Canvas& root = RootCanvas();
  const bool followsCamera = root.renderMode_ == RenderMode::ScreenSpaceCamera && root.worldCamera_;
  return followsCamera ? root.worldCamera_->GetPixelRect().Size() : Screen::Size();
}

void Canvas::SetOverrideSorting(bool value) {
  if (std::exchange(overrideSorting_, value) != value) AnnounceHierarchyChange();
}

void Canvas::SetSortingOrder(int order) { sortingOrder_ = Math::ToInt<int16_t>(order); }

void Canvas::FitToScreen() {
  if (renderMode_ == RenderMode::WorldSpace || !IsRootCanvas()) return;
  // As the root, it is its own RootCanvas in what follows.
  const bool isOverlay = renderMode_ == RenderMode::ScreenSpaceOverlay || !worldCamera_;
  const Vector2 pixels = isOverlay ? Screen::Size() : worldCamera_->GetPixelRect().Size();
  // An empty screen keeps the previous fit; the height is also a divisor below.
  if (pixels.x <= 0 || pixels.y <= 0) return;
  RectTransform& rect = GetRectTransform();
  // What the last fit of an overlay set is still in place while the screen, the factor, the world matrix and the
  // layout are as they were. A camera's root follows the camera, so it is fitted every time.
  if (isOverlay && lastFit_ && lastFit_->pixels == pixels && lastFit_->scaleFactor == scaleFactor_ &&
      lastFit_->layout == rect.GetLayout() && lastFit_->worldVersion == rect.WorldVersion()) {
    return;
  }

  // An overlay's world units are screen pixels, so 1920 by 1080 puts it at (960, 540).
  Vector3 position = ToVector3(pixels / 2);
  Quaternion rotation;
  float scale = scaleFactor_;
  if (!isOverlay) {
    const Transform& eye = worldCamera_->GetTransform();
    position = eye.Position() + eye.Forward() * planeDistance_;
    rotation = eye.Rotation();
    // Turns pixels into world units: a view 115 high over 1080 pixels gives about 0.107, so the
    // canvas just fills the view at that distance.
    scale *= ViewHeight(*worldCamera_, planeDistance_) / pixels.y;
  }

  // Each setter ignores a value that it has already, so a steady screen changes nothing.
  const Transform* parent = rect.Parent();
  const float parentScale = parent ? parent->WorldScale().x : 1;
  // Divides out the parent's scale, so under a parent of 2 a wanted scale of 1 becomes 0.5. A
  // parent scale of zero cannot be divided out.
  rect.SetLocalScale(Vector3::One() * (parentScale != 0 ? scale / parentScale : scale));
  rect.SetRotation(rotation);
  // With both anchors in one corner, sizeDelta is the whole size: 1920 by 1080 pixels at factor 2
  // make 960 by 540 units.
  rect.SetLayout({.anchorMin = {0, 0},
                  .anchorMax = {0, 0},
                  .anchoredPosition = rect.AnchoredPosition(),
                  .sizeDelta = pixels / scaleFactor_});
  rect.SetPosition(position);
  if (isOverlay) {
    // Recorded after the last setter, since the next call compares the version and layout that the
    // setters left behind.
    lastFit_ = Fit{pixels, scaleFactor_, rect.WorldVersion(), rect.GetLayout()};
  } else {
    lastFit_.reset();
  }
}

void Canvas::Hide() {
  // A negative depth means that there is nothing to hide, and drawList_ may still be null then.
  if (std::exchange(firstDepth_, -1) < 0) return;
  drawList_->Group().SetShown(false);
  drawList_->MarkDirty();
}

void Canvas::AnnounceHierarchyChange() {
  GetTransform().MarkContentChanged();
  if (GetObject().ActiveInHierarchy()) GetObject().Broadcast(&Component::OnCanvasHierarchyChanged);
}

void Canvas::OnEnable() {
  Canvases::Add(*this);
  GetRectTransform();
  AnnounceHierarchyChange();
}

void Canvas::OnDisable() {
  Canvases::Remove(*this);
  Hide();
  AnnounceHierarchyChange();
}

void Canvas::Describe(Fields& f) {
  // The names follow the enum's values 0, 1 and 2.
  f.Enum("renderMode", renderMode_, {"ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"});
  f.Field("worldCamera", worldCamera_);
  f.Field("planeDistance", planeDistance_);
  f.Field("scaleFactor", scaleFactor_);
  f.Field("referencePixelsPerUnit", referencePixelsPerUnit_);
  f.Field("pixelPerfect", pixelPerfect_);
  f.Field("overrideSorting", overrideSorting_);
  f.Field("sortingOrder", sortingOrder_);
  f.Field("sortingLayer", sortingLayer_);
  f.Field("additionalShaderChannels", additionalShaderChannels_);
  // Negated rather than written as `<= 0`, so that NaN fails too.
  if (!(scaleFactor_ > 0)) f.Fail("scaleFactor must be above zero");
}

}  // namespace Engine

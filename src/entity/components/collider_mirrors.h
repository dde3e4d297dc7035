/*
 * Mirrors the box, mesh, capsule and polygon colliders of reused objects. For the first three one
 * template does the work: it finds the collider, switches it on or off and lets the record item
 * write its values. ReadInPool or NoneReadInPool takes hold of the collider, and Release lets it
 * go.
 */
#pragma once

#include "entity/components/rgui_com.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/polygon_collider_2d.h"

namespace Quorvel {

// The initial values double as the settings a collider gets when there is no record, since
// NoneReadInPool applies a default item.
struct BoxColliderItem {
  Vector3 center;
  Vector3 size = Vector3::One();

  void Describe(RecordFields& f);
  void ApplyTo(BoxCollider& collider) const;
  void ToClassic(ClassicNode& node) const;
};

struct MeshColliderItem {
  static constexpr std::string_view kPoolName = "RGUIMeshColliderDatas";

  bool convex = false;
  uint8_t cookingOptions = 30;

  void Describe(RecordFields& f);
  void ApplyTo(MeshCollider& collider) const;
  void ToClassic(ClassicNode& node) const;
};

struct CapsuleColliderItem {
  Vector3 center;
  float radius = 0.5f;
  float height = 1;
  uint8_t direction = CapsuleCollider::Y;

  void Describe(RecordFields& f);
  void ApplyTo(CapsuleCollider& collider) const;
  void ToClassic(ClassicNode& node) const;
};

/// Sets the collider of its node's object from the record, or to the defaults without one. The collider is on or
/// off as the component is.
template <class Engine, class Item>
class RGUIColliderMirror : public RGUICom {
 public:
  // Without a record the collider is switched on whatever IsEnabled says; with one it follows the
  // component.
  void NoneReadInPool() override { Apply({}, true); }
  void ReadInPool(int index) override { Apply(Record<Item>(index), IsEnabled()); }
  // Only lets go of the collider; its values stay as they are until a later Apply overwrites them.
  void Release() override { collider_ = nullptr; }
  Component* GetComponent() const override { return collider_.Get(); }
  // Searches again only if a collider was held, so a mirror that was released or found none stays
  // empty.
  void RetakeComponent() override {
    if (collider_.IsSet()) collider_ = GetGameObject()->GetComponent<Engine>();
  }

 private:
  void Apply(const Item& item, bool enabled) {
    // Engine is the collider type here, since the template parameter hides the namespace of that
    // name.
    collider_ = GetGameObject() ? GetGameObject()->template GetComponent<Engine>() : nullptr;
    if (!collider_) return;
    collider_->SetEnabled(enabled);
    item.ApplyTo(*collider_);
  }

  Ref<Engine> collider_;
};

class RGUIBoxCollider final : public RGUIColliderMirror<BoxCollider, BoxColliderItem> {
  ENGINE_OBJECT(RGUIBoxCollider, RGUICom);
};
class RGUIMeshCollider final : public RGUIColliderMirror<MeshCollider, MeshColliderItem> {
  ENGINE_OBJECT(RGUIMeshCollider, RGUICom);
};
class RGUICapsuleCollider final : public RGUIColliderMirror<CapsuleCollider, CapsuleColliderItem> {
  ENGINE_OBJECT(RGUICapsuleCollider, RGUICom);
};

/// The data never holds one; without a record it clears the polygon, and leaves the collider on or off.
class RGUIPolygonCollider2D final : public RGUICom {
  ENGINE_OBJECT(RGUIPolygonCollider2D, RGUICom);

 public:
  void NoneReadInPool() override;
  void Release() override { polygon_ = nullptr; }
  Component* GetComponent() const override { return polygon_.Get(); }
  void RetakeComponent() override {
    if (polygon_.IsSet()) polygon_ = GetGameObject()->GetComponent<PolygonCollider2D>();
  }

 private:
  Ref<PolygonCollider2D> polygon_;
};

}  // namespace Quorvel

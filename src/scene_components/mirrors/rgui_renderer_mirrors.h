#pragma once

#include "entity/components/rgui_com.h"
#include "platform/graphics/scene/renderer.h"

namespace Quorvel {

/// A mesh filter stores nothing: its mesh comes from a mesh attachment.
struct MeshFilterItem {
  static constexpr std::string_view kPoolName = "RGUIMeshFilterComDataPool";

  void Describe(RecordFields& /*f*/) {}
  void ToClassic(ClassicNode& node) const;
};

struct MeshRendererItem {
  static constexpr std::string_view kPoolName = "RGUIMeshRendererDatas";

  ReflectionProbeUsage reflectionProbeUsage = ReflectionProbeUsage::BlendProbes;
  uint32_t renderingLayerMask = 1;
  int16_t sortingOrder = 0;

  void Describe(RecordFields& f);
  void ApplyTo(MeshRenderer& renderer) const;
  void ToClassic(ClassicNode& node) const;
};

/// Holds the pooled object's mesh filter, and takes its mesh away when the object goes back to the pool.
class RGUIMeshFilter final : public RGUICom {
  ENGINE_OBJECT(RGUIMeshFilter, RGUICom);

 public:
  void NoneReadInPool() override;
  void ReadInPool(int index) override;
  void Release() override;
  Component* GetComponent() const override { return meshFilter_.Get(); }

 private:
  Ref<MeshFilter> meshFilter_;
};

/// Sets the pooled object's mesh renderer as the record says, or back to its defaults. Its materials come from a
/// material attachment, and go at destroy with whatever copies were made of them.
class RGUIMeshRenderer final : public RGUICom {
  ENGINE_OBJECT(RGUIMeshRenderer, RGUICom);

 public:
  void NoneReadInPool() override;
  void ReadInPool(int index) override;
  void OnDestroyInNodeTree() override;
  void Release() override;
  Component* GetComponent() const override { return renderer_.Get(); }

 private:
  void TakeRenderer();

  Ref<MeshRenderer> renderer_;
};

/// What every renderer mirror does with its renderer when the node is destroyed and when it goes back to the pool.
void ForgetRendererMaterials(Renderer* renderer);
void ShowRendererAgain(Renderer* renderer);

}  // namespace Quorvel

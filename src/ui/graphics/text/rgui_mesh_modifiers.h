#pragma once

#include "entity/components/rgui_com.h"
#include "widgets/mesh/mesh_effects.h"

namespace Quorvel {

/// The base of the components that change the mesh of the text on their node. Texts share a modified mesh when their
/// modifiers come from the same records and none has been changed since.
///
/// A change queues nothing: it shows when the text is next rebuilt.
class RGUIMeshModifier : public RGUICom {
  ENGINE_OBJECT(RGUIMeshModifier, RGUICom);

 public:
  bool TryGenerateModifyMeshIdentifier(RGUIGraphicMeshIdentifier& identifier) final;
  void Release() override;

 protected:
  /// For ReadInPool.
  template <class Item>
  const Item& ReadModifier(int index) {
    poolIndex_ = index;
    return Record<Item>(index);
  }

  template <class T>
  void Change(T& setting, const T& value) {
    setting = value;
    isUseMeshPool_ = false;
  }

 private:
  bool isUseMeshPool_ = true;
  int32_t poolIndex_ = 0;
};

struct ShadowItem : ShadowStyle {
  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

struct OutlineItem : ShadowItem {
  void ToClassic(ClassicNode& node) const;
};

/// What the shadow and the outline have in common.
class RGUIShadowBase : public RGUIMeshModifier {
  ENGINE_OBJECT(RGUIShadowBase, RGUIMeshModifier);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  Color EffectColor() const { return style.effectColor; }
  void SetEffectColor(Color value) { Change(style.effectColor, value); }
  Vector2 EffectDistance() const { return style.effectDistance; }
  void SetEffectDistance(Vector2 value) { Change(style.effectDistance, value); }

  void Release() override;

 protected:
  static constexpr ShadowStyle kWithoutRecord{Color::Black(), {}, false};

  ShadowStyle style = kWithoutRecord;
};

class RGUIShadow final : public RGUIShadowBase {
  ENGINE_OBJECT(RGUIShadow, RGUIShadowBase);

 public:
  void ReadInPool(int index) override { style = ReadModifier<ShadowItem>(index); }
  void ModifyMesh(RGUIVertexStream& stream) override { AddShadow(stream, style); }
};

class RGUIOutline final : public RGUIShadowBase {
  ENGINE_OBJECT(RGUIOutline, RGUIShadowBase);

 public:
  void ReadInPool(int index) override { style = ReadModifier<OutlineItem>(index); }
  void ModifyMesh(RGUIVertexStream& stream) override { AddOutline(stream, style); }
};

struct UIGradientItem : GradientStyle {
  static constexpr std::string_view kPoolName = "RGUIUIGradientDatas";

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

class RGUIUIGradient final : public RGUIMeshModifier {
  ENGINE_OBJECT(RGUIUIGradient, RGUIMeshModifier);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  Color Color1() const { return style_.vertex1; }
  void SetColor1(Color value) { Change(style_.vertex1, value); }
  Color Color2() const { return style_.vertex2; }
  void SetColor2(Color value) { Change(style_.vertex2, value); }

  void Release() override;
  void ReadInPool(int index) override { style_ = ReadModifier<UIGradientItem>(index); }
  void ModifyMesh(RGUIVertexStream& stream) override;

 private:
  GradientStyle style_;
};

struct UIFlippableItem {
  bool horizontal = false;
  bool veritical = false;

  void Describe(RecordFields& f);
};

/// Mirrors a mesh about its node's centre. Its kind is not among the mesh modifiers, so no text asks it to: windows
/// that carry one have always been drawn unmirrored.
class RGUIUIFlippable final : public RGUICom {
  ENGINE_OBJECT(RGUIUIFlippable, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  void Release() override { axes_ = {}; }
  void ReadInPool(int index) override { axes_ = Record<UIFlippableItem>(index); }
  void ModifyMesh(RGUIVertexStream& stream) override;

 private:
  UIFlippableItem axes_;
};

}  // namespace Quorvel

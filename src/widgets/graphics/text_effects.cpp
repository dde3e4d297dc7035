#include "widgets/graphics/text_effects.h"

#include "platform/assets/fields/fields.h"
#include "platform/objects/rect_transform.h"

namespace Engine {

void TextSpacing::SetSpacing(float value) {
  if (std::exchange(textSpacing_, value) != value) SetGraphicDirty();
}

void TextSpacing::SetAlignMode(TextAlignMode value) {
  if (std::exchange(alignMode_, value) != value) SetGraphicDirty();
}

void TextSpacing::Describe(Fields& f) {
  f.Field("_textSpacing", textSpacing_);
  f.Enum("m_EnablePlayType", alignMode_, {"None", "Left", "Mid", "Right"});
}

void UIGradient::SetStyle(const GradientStyle& value) {
  style_ = value;
  SetGraphicDirty();
}

void UIGradient::SetColor1(Color value) {
  if (std::exchange(style_.vertex1, value) != value) SetGraphicDirty();
}

void UIGradient::SetColor2(Color value) {
  if (std::exchange(style_.vertex2, value) != value) SetGraphicDirty();
}

void UIGradient::ModifyMesh(VertexWriter& stream) {
  if (const RectTransform* rect = GetObject().GetRectTransform()) ApplyGradient(stream, style_, rect->GetRect());
}

void UIGradient::Describe(Fields& f) {
  f.Enum("gradientMode", style_.gradientMode, {"GlobalFullRect", "Local", "GlobalTextArea"});
  f.Enum("gradientDirection", style_.gradientDirection, {"Vertical", "Horizontal"});
  f.Enum("colorMode", style_.colorMode, {"Override", "Additive", "Multiply"});
  f.Field("vertex1", style_.vertex1);
  f.Field("vertex2", style_.vertex2);
  f.Field("useGraphicAlpha", style_.useGraphicAlpha);
}

}  // namespace Engine

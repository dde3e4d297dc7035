/*
 * Holds the mesh effects of entity graphics: shadow, outline, gradient and flip. Each record
 * describes its fields for reading and can set up the matching classic component. At run time
 * ModifyMesh of the gradient and the flip changes the graphic's vertex stream in place, while
 * TryGenerateModifyMeshIdentifier adds to the key by which equal meshes are shared.
 */
#include "ui/graphics/text/rgui_mesh_modifiers.h"

#include "entity/components/inspector_rows.h"
#include "entity/components/rgui_com_block.h"
#include "entity/data/classic_node.h"
#include "entity/data/rgui_data.h"
#include "platform/objects/rect_transform.h"
#include "ui/graphics/rgui_graphic_mesh.h"
#include "ui/graphics/text/rgui_text.h"
#include "widgets/graphics/shadow.h"
#include "widgets/graphics/text_effects.h"

namespace Quorvel {
namespace {

/// Written as a colour, but stored among the blob's four-float values.
void DescribeVertexColor(RecordFields& f, std::string_view name, Color& color) {
  if (f.IsSource()) return f.ColorId(name, color);
  // One path serves both directions: the colour goes into the vector, the field reads or writes
  // it, and the result goes back. The conversion back is what makes a value that was read reach
  // the colour.
  Vector4 value = ToVector4(color);
  f.VectorId<int32_t>(name, value);
  color = ToColor(value);
}

}  // namespace

bool RGUIMeshModifier::TryGenerateModifyMeshIdentifier(RGUIGraphicMeshIdentifier& identifier) {
  // The key names a record instead of listing the settings, so it can't describe a modifier whose
  // sharing has been turned off.
  if (!isUseMeshPool_) return false;
  // Pool indices count within one kind of record, so the component type has to be in the key: a
  // shadow and a gradient may both have index 3.
  identifier.ints.insert(identifier.ints.end(),
                         {static_cast<int32_t>(comType), rguiData ? rguiData->rguiDataId : -1, poolIndex_});
  return true;
}

void RGUIMeshModifier::Release() {
  isUseMeshPool_ = true;
  poolIndex_ = 0;
}

void ShadowItem::Describe(RecordFields& f) {
  f.ColorId("effectColor", effectColor);
  f.Field("effectDistance", effectDistance);
  f.Field("useGraphicAlpha", useGraphicAlpha);
}

void ShadowItem::ToClassic(ClassicNode& node) const { node.Add<Shadow>().SetStyle(*this); }

void UIGradientItem::ToClassic(ClassicNode& node) const { node.Add<UIGradient>().SetStyle(*this); }

void OutlineItem::ToClassic(ClassicNode& node) const { node.Add<Outline>().SetStyle(*this); }

void RGUIShadowBase::Release() {
  Super::Release();
  // Goes back to kWithoutRecord, not to a default-built style as the gradient does.
  style = kWithoutRecord;
}

void UIGradientItem::Describe(RecordFields& f) {
  f.Enum("gradientMode", gradientMode, {"GlobalFullRect", "Local", "GlobalTextArea"});
  f.Enum("gradientDirection", gradientDirection, {"Vertical", "Horizontal"});
  f.Enum("colorMode", colorMode, {"Override", "Additive", "Multiply"});
  DescribeVertexColor(f, "vertex1", vertex1);
  DescribeVertexColor(f, "vertex2", vertex2);
}

void RGUIUIGradient::Release() {
  Super::Release();
  style_ = {};
}

void RGUIUIGradient::ModifyMesh(RGUIVertexStream& stream) {
  // Text and image quads order their corners differently, and the gradient has to know which
  // corner it is colouring. A node without a component block counts as an image.
  const bool isText = node->comBlock && Cast<RGUIText>(node->comBlock->TryGetGraphicCom());
  ApplyGradient(stream, style_, node->rectTransform->GetRect(), isText ? QuadCorners::Glyph : QuadCorners::Image);
}

void UIFlippableItem::Describe(RecordFields& f) {
  f.Field("horizontal", horizontal);
  // The inspector row uses the same spelling; it is a field name, so correcting it in one place
  // would break the match.
  f.Field("veritical", veritical);
}

void RGUIUIFlippable::ModifyMesh(RGUIVertexStream& stream) {
  // Mirrors about the centre of the rectangle, not about the pivot, so the graphic stays in place.
  // In a rectangle from 0 to 100 the centre is 50, and a vertex at 20 moves to 80.
  Mirror(stream, node->rectTransform->GetRect().Center(), axes_.horizontal, axes_.veritical);
}

void RGUIShadowBase::GetInspectorInfo(InspectorRows& rows) const {
  rows.Color("effectColor", style.effectColor);
  rows.Vector2("effectDistance", style.effectDistance);
}

void RGUIUIGradient::GetInspectorInfo(InspectorRows& rows) const {
  // The enum's value is the index into these names, so their order must follow the enum, as in
  // Describe.
  constexpr std::string_view kModes[] = {"GlobalFullRect", "Local", "GlobalTextArea"};
  constexpr std::string_view kDirections[] = {"Vertical", "Horizontal"};
  constexpr std::string_view kColorModes[] = {"Override", "Additive", "Multiply"};
  rows.Enum("gradientMode", EnumName(kModes, static_cast<int>(style_.gradientMode)));
  rows.Enum("gradientDirection", EnumName(kDirections, static_cast<int>(style_.gradientDirection)));
  rows.Enum("colorMode", EnumName(kColorModes, static_cast<int>(style_.colorMode)));
  rows.Color("vertex1", style_.vertex1);
  rows.Color("vertex2", style_.vertex2);
}

void RGUIUIFlippable::GetInspectorInfo(InspectorRows& rows) const {
  rows.Toggle("horizontal", axes_.horizontal);
  rows.Toggle("veritical", axes_.veritical);
}

}  // namespace Quorvel

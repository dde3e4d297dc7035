/*
 * Turns a text record into a mesh, sharing layout and mesh with equal texts where it can. A read
 * copies the record, waking finds a font, and a mesh build prepares the settings, fetches a
 * generator for string and settings, then adopts a shared mesh or writes one. Setters leave the
 * held generator alone; it is compared with the present string and settings when next asked for.
 * Settings must therefore be prepared before the generator is fetched. A generator from the cache
 * may serve other texts too, so it is given back, not rewritten.
 */
#include "ui/graphics/text/rgui_text.h"

#include "entity/components/inspector_rows.h"
#include "entity/components/rgui_com_block.h"
#include "entity/data/classic_node.h"
#include "loading/residency/bundle_cache.h"
#include "platform/assets/archive/archive.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/text/font.h"
#include "platform/canvas/text/utf16.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/texture.h"
#include "platform/objects/rect_transform.h"
#include "ui/graphics/text/rgui_emoji_text.h"
#include "ui/graphics/text/rgui_fonts.h"
#include "ui/graphics/text/rgui_text_generators.h"
#include "widgets/graphics/text.h"
#include "widgets/mesh/text_mesh.h"

namespace Quorvel {
namespace {

constexpr Vector2 kRoomyExtents{1500, 60};
/// A text that changes this often is a counter or a clock, and would fill the cache with strings that never come back.
constexpr int kChangesToLeaveCache = 5;

/// Mesh builds never nest, so all texts share it.
RGUIVertexStream sharedStream;

// Leaves the font itself unset, since the record has just its name: ToClassicText and
// OnAwakeInNodeTree each look it up.
FontData ToFontData(const FontItem& item) {
  return {.fontSize = item.fontSize,
          .fontStyle = static_cast<FontStyle>(item.fontStyle),
          .bestFit = item.bestFit,
          .minSize = item.minSize,
          .maxSize = item.maxSize,
          .alignment = static_cast<TextAnchor>(item.alignment),
          .alignByGeometry = item.alignByGeometry,
          .richText = item.richText,
          .horizontalOverflow = static_cast<HorizontalWrapMode>(item.horizontalOverflow),
          .verticalOverflow = static_cast<VerticalWrapMode>(item.verticalOverflow),
          .lineSpacing = item.lineSpacing};
}

}  // namespace

void TextItem::DescribeText(RecordFields& f) {
  f.StringId("text", text);
  f.FontId("font", font);
  f.ColorId("color", color);
  f.MaterialId<int32_t>("material", materialId);
  DescribeSwitches(f);
}

void TextItem::Describe(RecordFields& f) {
  DescribeText(f);
  f.Field("useOverrideCanvas", useOverrideCanvas);
  DescribeOverrideCanvasOrder(f);
}

void TextItem::ToClassic(ClassicNode& node) const { ToClassicText(node.Add<Text>(), node); }

void TextItem::ToClassicText(Text& classic, ClassicNode& node) const {
  FontData data = ToFontData(font);
  if (!font.fontName.empty())
    data.font = Cast<Font>(node.FindAsset({FontLoader::kFontsBundle, font.fontName}, Font::kType));
  ApplyTo(classic, node);
  classic.SetFontData(data);
  classic.SetText(text);
}

void RGUIText::ReadTextItem(const TextItem& item) {
  ReadGraphic(item);
  text = item.text;
  isLaidOutStale_ = true;
  // This is a view, so the name's characters must stay alive until OnAwakeInNodeTree has loaded
  // the font.
  fontAssetName_ = item.font.fontName;
  settings = ToFontData(item.font).ToSettings();
  // Comes after the line above, which replaces the whole struct and the colour with it.
  settings.color = color;
}

const std::u16string& RGUIText::LaidOut() const {
  if (std::exchange(isLaidOutStale_, false)) ToUtf16(text, laidOutText);
  return laidOutText;
}

void RGUIText::OnAwakeInNodeTree() {
  Super::OnAwakeInNodeTree();
  Font* font = GetFont();
  // The reference to the bundle is never given back, which keeps its fonts resident.
  if (Archive* fonts = fontAssetName_.empty() ? nullptr : WebGLBundleCache::GetAssetBundle(FontLoader::kFontsBundle)) {
    font = fonts->Load<Font>(fontAssetName_);
  }
  // A named font that fails to load also ends up here, even if the text held another font before.
  if (!font) font = RGUICore::defaultFont.Get();
  // SetFont would return early for a font already held and leave it untracked, so TakeFont is
  // called directly.
  if (font) TakeFont(*font);
}

void RGUIText::OnDisableInNodeTree() {
  Super::OnDisableInNodeTree();
  // Restarts the count of text changes. A text that has already left the cache stays out of it.
  cacheSettingChangeCount_ = 0;
}

void RGUIText::OnDestroyInNodeTree() {
  Super::OnDestroyInNodeTree();
  LetGo();
}

void RGUIText::Release() {
  LetGo();
  Super::Release();
  onDirtyVertsCallback.Clear();
  onDirtyMaterialCallback.Clear();
  text.clear();
  laidOutText.clear();
  isLaidOutStale_ = false;
  settings = {};
  fontAssetName_ = {};
  // Undoes what TakeFont or HeldGenerator switched off, so that the next user of this object can
  // share again.
  isUseCacheTextGenerator_ = true;
  cacheSettingChangeCount_ = 0;
}

// May run twice, on destroy and on release: the generator pointer is null after the first run, so
// the generator is given back once.
void RGUIText::LetGo() {
  ClearTextGenerator();
  RGUIFontUpdateTracker::UntrackFontRebuild(std::exchange(settings.font, nullptr), *this);
  RGUIFontAttachs::UntrackFontDirty(*this);
}

void RGUIText::SetText(std::string_view value) {
  if (text == value) return;
  text = value;
  ToUtf16(text, laidOutText);
  isLaidOutStale_ = false;
  SetVertexDirty();
  SetLayoutDirty();
}

Font* RGUIText::GetFont() const { return settings.font.Get(); }

void RGUIText::SetFont(Font* font) {
  if (!font || font == GetFont()) return;
  // Has to be read before TakeFont, which sets the font. Sizes asked for without a font were left
  // at their default, so the first font calls for a new layout.
  const bool isFirst = !GetFont();
  TakeFont(*font);
  SetVertexDirty();
  SetMaterialDirty();
  if (isFirst) OnFirstFont();
}

void RGUIText::TakeFont(Font& font) {
  if (RGUICore::defaultFont != &font) {
    isUseCacheTextGenerator_ = false;
    // With the flag off, HeldGenerator rewrites the item it holds. An entry kept from before would
    // then change under the other texts that hold it.
    ClearTextGenerator();
  }
  RGUIFontUpdateTracker::UntrackFontRebuild(std::exchange(settings.font, &font), *this);
  RGUIFontUpdateTracker::TrackFontRebuild(&font, *this);
  texture = font.MainTexture();
}

void RGUIText::SetTexture(Texture* value) {
  texture = value;
  SetVertexDirty();
  SetMaterialDirty();
}

bool RGUIText::OnRebuildFont() {
  if (Font* font = GetFont()) texture = font->MainTexture();
  if (!IsActiveAndEnabled() || node->IsOffUILogic()) {
    SetVertexDirty();
    SetMaterialDirty();
    return false;
  }
  // The text is showing, so both parts are marked and rendered at once instead of waiting for a
  // later pass.
  isVertexDirty = isMaterailDirty = true;
  OnRender();
  return true;
}

float RGUIText::GetPixelsPerUnit() const { return TextPixelsPerUnit(node->canvas.Get(), GetFont(), settings.fontSize); }

void RGUIText::PrepareSettings(Vector2 extents) {
  settings.generationExtents = extents;
  settings.scaleFactor = GetPixelsPerUnit();
  settings.pivot = node->rectTransform->Pivot();
  settings.color = color;
}

Vector2 RGUIText::MeasuringExtents() const {
  const Vector2 size = node->rectTransform->Size();
  // Both sides must be empty for the roomy size to apply: a node of 200 by 0 is measured in 200 by
  // 0, one of 0 by 0 in 1500 by 60.
  return size.x <= 0 && size.y <= 0 ? kRoomyExtents : size;
}

// Returns the held item if string and settings still match. Otherwise an own item is rewritten in
// place, while a text that uses the cache gives its item back and asks for another. `settings`
// must have been prepared by the caller.
TextGeneratorItem& RGUIText::HeldGenerator() {
  if (TextGeneratorItem* held = textGenerator_.Get()) {
    const bool isSameText = held->Text() == LaidOut();
    if (isSameText && held->IsEqualSetting(settings)) return *held;
    if (!isUseCacheTextGenerator_) {
      held->Assign(laidOutText, settings);
      return *held;
    }
    // Changed settings do not count, just changed strings. The fifth change since the text was
    // last disabled turns the flag off, so the request below yields an own item, which later
    // changes rewrite.
    if (!isSameText && ++cacheSettingChangeCount_ >= kChangesToLeaveCache) isUseCacheTextGenerator_ = false;
    ClearTextGenerator();
  }
  textGenerator_ = &RGUITextGenerators::GetGenerator(LaidOut(), settings, isUseCacheTextGenerator_);
  return *textGenerator_;
}

const TextGenerator& RGUIText::GetTextGenerator() {
  PrepareSettings(node->rectTransform->Size());
  return HeldGenerator().Populated();
}

void RGUIText::ClearTextGenerator() {
  RGUITextGenerators::ReleaseGenerator(std::exchange(textGenerator_, nullptr).Get());
}

LayoutRequest RGUIText::GetLayoutElementSize(int axis) {
  LayoutRequest size;
  if (axis != 0 && axis != 1) return size;
  PrepareSettings(MeasuringExtents());
  // The generator measures in pixels: 300 pixels at a scale factor of 2 are 150 units. Without a
  // font the preferred size keeps its default.
  if (GetFont()) size.preferred = HeldGenerator().PreferredSize(axis) / settings.scaleFactor;
  return size;
}

Material* RGUIText::GetMaterial() const {
  if (material) return material.Get();
  // A dynamic font's texture has no colour, and only the font material makes up for that.
  const Font* font = GetFont();
  const bool isPicture = font && !font->IsDynamic() && RGUICore::defaultFont != font;
  return isPicture ? &RGUICore::DefaultMaterial() : &RGUICore::DefaultFontMaterial();
}

void RGUIText::UpdateMaterial() {
  Super::UpdateMaterial();
  onDirtyMaterialCallback.Invoke();
}

bool RGUIText::UpdateMesh() {
  if (!GetFont()) return false;
  // Must come first: it prepares the scale factor and sets `textGenerator_`, both of which the
  // next lines read.
  const TextGenerator& generator = GetTextGenerator();
  const float unitsPerPixel = 1 / settings.scaleFactor;
  const Layout layout{generator, textGenerator_->VerticesId(), unitsPerPixel,
                      TextRoundingOffset(generator.Vertices(), unitsPerPixel, *node->transform, node->canvas.Get())};
  OnLaidOut(layout);
  const bool hasVertices = !generator.Vertices().empty();
  if (hasVertices) BuildMesh(layout);
  onDirtyVertsCallback.Invoke();
  return hasVertices;
}

// A mesh that was kept or found already has its vertices. One just created in the pool is filled
// here for all who will share it, and a refusal means a mesh of the text's own. Modifiers run
// after WriteMesh because they alter the vertices it wrote.
void RGUIText::BuildMesh(const Layout& layout) {
  const SharedMesh shared = TryUseSharedMesh(layout);
  if (shared == SharedMesh::Kept || shared == SharedMesh::Found) return;
  Mesh& mesh = shared == SharedMesh::Created ? graphicMesh->GetMesh() : TryCreateGraphicMesh();
  sharedStream.BeginWrite();
  WriteMesh(sharedStream, layout);
  node->comBlock->ModifyMesh(sharedStream);
  sharedStream.Flush(mesh);
}

RGUIText::SharedMesh RGUIText::TryUseSharedMesh(const Layout& layout) {
  if (layout.verticesId <= 0 || !RGUIGraphicMeshPool::isUseSharedMesh) return SharedMesh::Refused;
  RGUIGraphicMeshIdentifier& identifier = RGUIGraphicMeshPool::AllocateMeshIdentifier();
  identifier.ints.assign({static_cast<int32_t>(comType), layout.verticesId});
  // The offset is worked into the vertices, so one layout at two different offsets needs two
  // meshes.
  identifier.floats.assign({layout.roundingOffset.x, layout.roundingOffset.y});
  if (AddMeshIdentifier(identifier)) return TryTakeSharedMesh(identifier);
  // The identifier was allocated above and has to go back when a subclass declines to share.
  RGUIGraphicMeshPool::ReleaseMeshIdentifier(identifier);
  return SharedMesh::Refused;
}

void RGUIText::WriteMesh(RGUIVertexStream& stream, const Layout& layout) {
  WriteTextMesh(stream, layout.generator.Vertices(), layout.unitsPerPixel, layout.roundingOffset);
}

void RGUIText::GetInspectorInfo(InspectorRows& rows) const {
  rows.Toggle("maskable", maskable);
  rows.Toggle("maskStencilable", maskStencilable);
  rows.Toggle("raycastTarget", RaycastTarget());
  rows.TextArea(text);
  rows.Color("Color", GetColor());
  rows.Object("Font", GetFont());
  rows.Label("FontSize", std::to_string(GetFontSize()));
  if (!IsA(RGUIEmojiText::kType)) rows.Enum("Alignment", TextAnchorName(GetAlignment()));
  OverrideCanvasRows(rows);
}

}  // namespace Quorvel

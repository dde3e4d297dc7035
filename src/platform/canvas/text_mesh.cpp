/*
 * Turns a string into a mesh of textured quads for a scene renderer. Once a frame, UpdateAll calls
 * Rebuild on each enabled text; Rebuild expands tabs, fills in the layout settings and returns
 * early if nothing differs from the last build. Otherwise the generator's vertices are shifted,
 * scaled and copied into the mesh, and the font's texture goes into the property block. OnEnable
 * and OnDisable keep the shared list that UpdateAll walks.
 */
#include "platform/canvas/text_mesh.h"

#include "platform/assets/fields/fields.h"
#include "platform/canvas/sprite_renderer.h"
#include "platform/canvas/text/font.h"
#include "platform/graphics/resources/property_id.h"
#include "platform/graphics/resources/texture.h"
#include "platform/objects/log.h"
#include "platform/objects/loop/frame_step.h"

namespace Engine {
namespace {

// Unordered, since removal moves the last entry into the gap. Each entry's enabledIndex_ must
// equal its place here.
std::vector<TextMesh*> enabled;

FrameStep stepping(Phase::PostLateUpdate, TextMesh::UpdateAll);

void JoinFrame() { stepping.Join(); }

constexpr TextAnchor kTopRow[] = {TextAnchor::UpperLeft, TextAnchor::UpperCenter, TextAnchor::UpperRight};

}  // namespace

Font* TextMesh::GetFont() const { return font_.Get(); }
void TextMesh::SetFont(Font* font) { font_ = font; }

Mesh* TextMesh::GetMesh() { return mesh_ && mesh_->VertexCount() > 0 ? mesh_.Get() : nullptr; }

void TextMesh::UpdateAll() {
  for (TextMesh* text : enabled) Guarded([&] { text->Rebuild(); });
}

void TextMesh::Rebuild() {
  Font* font = font_.Get();
  if (!font) {
    if (mesh_) mesh_->Clear();
    return;
  }
  expanded_.clear();
  // The fraction is dropped, so 2.7 gives two spaces; zero or less removes tabs altogether.
  const auto tab = static_cast<size_t>(std::clamp(tabSize, 0.f, 64.f));
  // Going byte by byte is enough: in UTF-8 no byte of a longer character equals a tab.
  for (const char c : text_) {
    if (c == '\t') {
      expanded_.append(tab, ' ');
    } else {
      expanded_.push_back(c);
    }
  }

  TextGenerationSettings settings;
  settings.font = font;
  settings.color = color;
  settings.fontSize = fontSize;
  settings.fontStyle = fontStyle;
  settings.lineSpacing = lineSpacing;
  settings.richText = richText;
  // The text has no extents to stand in, so only the column matters here; `anchor` is applied to
  // the finished box below. The cap keeps an out-of-range alignment inside the table.
  settings.textAnchor = kTopRow[std::min<size_t>(static_cast<size_t>(alignment), 2)];
  settings.horizontalOverflow = HorizontalWrapMode::Overflow;
  settings.verticalOverflow = VerticalWrapMode::Overflow;
  settings.updateBounds = true;
  settings.pivot = AnchorPivot(settings.textAnchor);
  // The last three values are not part of the settings and are compared apart. The texture version
  // is there because a changed texture can leave the old UVs pointing at the wrong place.
  if (mesh_ && font->TextureVersion() == builtVersion_ && expanded_ == builtText_ && settings == builtSettings_ &&
      anchor == builtAnchor_ && characterSize == builtSize_ && offsetZ == builtOffset_) {
    return;
  }
  generator_.Populate(expanded_, settings);
  // Taken after the layout, which may have grown the texture.
  builtVersion_ = font->TextureVersion(), builtText_ = expanded_, builtSettings_ = settings;
  builtAnchor_ = anchor, builtSize_ = characterSize, builtOffset_ = offsetZ;

  // The anchor's point of the text's own box comes to the origin.
  const Rect box = generator_.RectExtents();
  const Vector2 pivot = AnchorPivot(anchor);
  // For a box at (0, -20), 100 wide and 20 high, MiddleCenter has the pivot (0.5, 0.5) and the
  // shift is (-50, 10).
  const Vector2 shift{-(box.x + pivot.x * box.width), -(box.y + pivot.y * box.height)};
  const float scale = characterSize / 10;

  const std::span<const SimpleUIVertex> vertices = generator_.Vertices();
  positions_.clear();
  colors_.clear();
  uvs_.clear();
  indices_.clear();
  for (size_t i = 0; i + 3 < vertices.size(); i += 4) {
    const auto first = static_cast<uint32_t>(positions_.size());
    for (size_t corner = 0; corner < 4; ++corner) {
      const SimpleUIVertex& v = vertices[i + corner];
      positions_.push_back({(v.position.x + shift.x) * scale, (v.position.y + shift.y) * scale, offsetZ});
      colors_.push_back(v.color);
      uvs_.push_back(v.uv0.XY());
    }
    // Two triangles share the diagonal from top left to bottom right. The second quad gets 4, 5,
    // 6, 6, 7, 4.
    for (const uint32_t index : {first, first + 1, first + 2, first + 2, first + 3, first}) indices_.push_back(index);
  }
  if (!mesh_) mesh_ = New<Mesh>();
  mesh_->Clear();
  mesh_->SetPositions(positions_);
  mesh_->SetColors(colors_);
  mesh_->SetUvs(0, uvs_);
  mesh_->SetIndices(indices_);

  MaterialPropertyBlock block = PropertyBlock();
  block.SetTexture(ShaderIds::MainTex, font->MainTexture());
  SetPropertyBlock(&block);
}

void TextMesh::OnEnable() {
  Renderer::OnEnable();
  if (!SharedMaterial()) SetSharedMaterial(SpriteRenderer::DefaultMaterial());
  JoinFrame();
  // Must be read before the push, while the size is still the index this text will get.
  enabledIndex_ = enabled.size();
  enabled.push_back(this);
}

void TextMesh::OnDisable() {
  // The last entry fills the gap and learns its new index. If this text is itself the last, both
  // assignments change nothing and the pop removes it.
  enabled[enabledIndex_] = enabled.back();
  enabled[enabledIndex_]->enabledIndex_ = enabledIndex_;
  enabled.pop_back();
  Renderer::OnDisable();
}

void TextMesh::OnDestroy() {
  // Rebuild made this mesh for this text alone, so it goes with it.
  DestroyImmediate(mesh_);
  Renderer::OnDestroy();
}

void TextMesh::Describe(Fields& f) {
  Renderer::Describe(f);
  f.Field("text", text_);
  f.Field("font", font_);
  f.Field("offsetZ", offsetZ);
  f.Field("characterSize", characterSize);
  f.Field("lineSpacing", lineSpacing);
  f.Enum("anchor", anchor,
         {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
          "LowerCenter", "LowerRight"});
  f.Enum("alignment", alignment, {"Left", "Center", "Right"});
  f.Field("tabSize", tabSize);
  f.Field("fontSize", fontSize);
  f.Enum("fontStyle", fontStyle, {"Normal", "Bold", "Italic", "BoldAndItalic"});
  f.Field("richText", richText);
  f.Field("color", color);
}

}  // namespace Engine

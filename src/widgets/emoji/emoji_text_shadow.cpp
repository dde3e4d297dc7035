#include "widgets/emoji/emoji_text_shadow.h"

#include "platform/assets/fields/fields.h"
#include "platform/objects/scene_object.h"
#include "widgets/emoji/emoji_text.h"

namespace Engine {
namespace {

/// The emoji material's contract: only an emoji has a place in the atlas in its second coordinates.
bool IsEmoji(Vector4 uv1) { return uv1.x > 0 || uv1.y > 0; }

}  // namespace

void EmojiTextShadow::SetEffectColor(Color value) {
  if (std::exchange(style_.effectColor, value) != value) SetGraphicDirty();
}

void EmojiTextShadow::SetEffectDistance(Vector2 value) {
  value = Min(Max(value, Vector2{-kFarthest, -kFarthest}), Vector2{kFarthest, kFarthest});
  if (std::exchange(style_.effectDistance, value) != value) SetGraphicDirty();
}

void EmojiTextShadow::SetUseGraphicAlpha(bool value) {
  if (std::exchange(style_.useGraphicAlpha, value) != value) SetGraphicDirty();
}

// The shadows come first in the stream, one for each vertex. Those of emoji are left fully transparent.
void EmojiTextShadow::ModifyMesh(VertexWriter& stream) {
  if (!GetObject().GetComponent<EmojiText>() || stream.positions.empty()) return;
  const size_t vertexCount = stream.positions.size();
  const bool hasUV1 = stream.HasUV1();
  AddShadow(stream, style_);
  if (!hasUV1) return;
  for (size_t vertex = 0; vertex < vertexCount; ++vertex) {
    if (IsEmoji(stream.uv1s[vertex])) stream.colors[vertex] = Color32::Clear();
  }
}

void EmojiTextShadow::Describe(Fields& f) {
  f.Field("m_EffectColor", style_.effectColor);
  f.Field("m_EffectDistance", style_.effectDistance);
  f.Field("m_UseGraphicAlpha", style_.useGraphicAlpha);
}

}  // namespace Engine

#pragma once

#include <optional>

#include "platform/canvas/text/text_generator.h"
#include "widgets/emoji/emoji_markup.h"
#include "widgets/mesh/vertex_stream.h"

namespace Engine {

/// The built-in shader that draws these meshes.
inline constexpr std::string_view kEmojiShader = "UI/Emoji";

/// Where an underline lies on the tallest glyph of its run.
enum class EmojiLineMode : int32_t { Top, Middle, Under };

struct EmojiMeshStyle {
  EmojiLineMode lineMode = EmojiLineMode::Under;
  /// An underline's thickness, in heights of the glyph "_".
  float lineScale = 0.5f;
  /// Lifts the underlines, in pixels.
  float lineOffset = 0;
  /// In a text with emoji, these lift the glyphs, in units, and the underlines, in pixels.
  float textOffect = 0;
  float textOffectLine = 0;
  /// Lowers the emoji, in pixels.
  float emojiPaddingY = 0;
  /// Draws a long emoji as strips across the rows of the atlas, from the box of its first placeholder, lowered by
  /// `longEmojiPaddingY` units. Without it, each placeholder shows the emoji's whole picture.
  bool longEmojiAsStrips = false;
  float longEmojiPaddingY = 0;
};

/// A parsed text with the layout of its string.
struct EmojiLayout {
  const EmojiTextHandle& parsed;
  const TextGenerator& generator;
  float unitsPerPixel = 1;
};

/// Appends one quad for each of the layout's, and then the underlines. The second texture coordinate tells the shader
/// what a quad is: zero for a glyph, (-1, -1) for a flashing one, else a place in the emoji atlas. An underline has
/// both coordinates zero. Emoji are transparent unless `hasAtlas`.
void WriteEmojiMesh(VertexWriter& stream, const EmojiLayout& layout, const EmojiMeshStyle& style,
                    const TextGenerationSettings& settings, bool hasAtlas);

/// Appends the strips of a long emoji whose first placeholder spans `topLeft` to `bottomRight`, in units: one quad for
/// each run of its cells that lies on one row of the atlas. Nothing is drawn for a cell width outside (0, 1].
void WriteLongEmoji(VertexWriter& stream, const EmojiInfo& emoji, Vector3 topLeft, Vector3 bottomRight, Color32 color);

/// The tappable parts of a text: for each button index, one rectangle on every line that it covers.
class EmojiButtonRects {
 public:
  struct Area {
    int32_t buttonIndex = -1;
    /// In the text's own space.
    Rect rect;
    int line = 0;
    /// Where the index first appears in the text. Of two areas that overlap, the earlier index is hit.
    size_t rank = 0;
  };

  void Build(const EmojiLayout& layout);
  void Clear() { areas_.clear(); }

  std::span<const Area> Areas() const { return areas_; }
  /// The index under the point, each rectangle being scaled about its centre. Edges count.
  std::optional<int32_t> Hit(Vector2 point, Vector2 scale) const;

 private:
  std::vector<Area> areas_;
};

}  // namespace Engine

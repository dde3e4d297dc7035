#pragma once

#include "platform/canvas/text/text_generator.h"
#include "widgets/mesh/vertex_stream.h"

// The mesh modifiers that move a text's glyphs. The stream must begin with the quads of the text's layout. Labels take
// no place, and a quad that the stream lacks is passed over.
namespace Engine {

/// A string with its layout.
struct TextLayout {
  std::u16string_view text;
  const TextGenerator& generator;
  TextAnchor anchor = TextAnchor::UpperLeft;
};

/// Adds `gap` between the characters of each line, which stays at its anchor.
void SpaceLetters(VertexWriter& stream, const TextLayout& laidOut, float gap);

/// Which character stays in its place.
enum class TextAlignMode : int32_t { Left = 1, Mid = 2, Right = 3 };

/// Adds `gap` between all quads, as if they stood in one row.
void SpaceQuads(VertexWriter& stream, float gap, TextAlignMode mode);
/// The same over all the characters that the text drew, lines and labels included: those without a quad still take
/// their place in the row. Quads after the text's own follow its characters.
void SpaceCharacters(VertexWriter& stream, const TextLayout& laidOut, float gap, TextAlignMode mode);

/// Shares `slack` out among the gaps between the characters, unless lines were cut off. Each of `skips` is a gap that
/// gets none: that after the character of this index or, if negative, one counted from the line's end.
void ExpandText(VertexWriter& stream, const TextLayout& laidOut, float slack, std::span<const int32_t> skips);

struct TextColumns {
  /// The centre of the first character.
  Vector2 start;
  /// From column to column, negative for columns that run to the left; and down from character to character.
  float columnStep = 0;
  float rowStep = 0;
  float height = 0;
};

/// Sets the characters from top to bottom. A line feed opens a new column.
void SetInColumns(VertexWriter& stream, const TextLayout& laidOut, const TextColumns& columns);

}  // namespace Engine

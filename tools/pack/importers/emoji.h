#pragma once

namespace Quorvel::Pack {

class Context;

/// Makes the pictures in content/uis/emoji_atlas one texture, and the table that names its parts. A game without emoji
/// gets an empty table, which the rest of the chat markup still needs.
void DeclareEmoji(Context& context);

/// Adds the material of emoji texts, unless the game has its own.
void DeclareEmojiMaterial(Context& context);

}  // namespace Quorvel::Pack

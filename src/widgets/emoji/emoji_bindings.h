#pragma once

namespace Engine {

class ScriptModule;

/// The stored types of classic emoji text: the text, its shadow and the table asset.
void InstallEmojiTypes();
/// The module "EmojiTextSpace".
void BindEmojiTexts(ScriptModule& globals);

}  // namespace Engine

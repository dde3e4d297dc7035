#pragma once

#include <string>

namespace Quorvel {

/// Whether "/Harmony" counts as a platform's folder. It does for sounds only.
enum class HarmonyFolder { Keep, Remove };

/// The content address in force without its platform folders: where the files lie that all platforms share.
std::string SharedContentUrl(HarmonyFolder harmony = HarmonyFolder::Keep);

}  // namespace Quorvel

#pragma once

#include "platform/canvas/text/font.h"

namespace Engine {

/// The installed font file that covers Latin, Vietnamese and Chinese.
inline constexpr const char* kTestFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

/// A new dynamic font of that file.
Font& NewTestFont();
/// A new bitmap font of size 10 in which every character of `characters` is a 10 by 10 box, and a line is 10 high.
Font& NewBoxFont(std::u32string_view characters);

}  // namespace Engine

#pragma once

namespace Engine {

/// Makes timelines and directors known to archives.
void InstallTimeline();

}  // namespace Engine

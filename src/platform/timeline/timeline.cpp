/*
 * Hands the asset and the component types to StoredTypes in one call.
 */
#include "platform/timeline/timeline.h"

#include "platform/assets/fields/stored_types.h"
#include "platform/timeline/playable_director.h"

namespace Engine {

void InstallTimeline() { StoredTypes::Add<TimelineAsset, PlayableDirector>(); }

}  // namespace Engine

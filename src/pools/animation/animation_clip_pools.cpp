/*
 * Starts the clip pool with its own per-frame load limits and requester.
 */
#include "pools/animation/animation_clip_pools.h"

namespace Quorvel {

void AnimationClipPools::Initialize() {
  Start({.maxLoadCountInFrames = {1, 1, 3, 5, 8},
         .maxTotalLoadCountInFrame = 7,
         .loadRequester = LoadRequester::AnimationPool});
}

}  // namespace Quorvel

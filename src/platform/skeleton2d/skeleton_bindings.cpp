/*
 * Lets scripts start, clear and query animation tracks and set their speed, handing out plain
 * values because an entry can move or be replaced by a later call.
 */
#include "platform/skeleton2d/skeleton_bindings.h"

#include "platform/skeleton2d/animation_state.h"

namespace Engine {

void BindSkeletons(ScriptModule& globals) {
  // Entries stay inside the state, so scripts get only whether the call took.
  globals.Module("Engine")
      .Class<SkeletonAnimationState>("SkeletonAnimationState")
      .Method("SetAnimation", [](SkeletonAnimationState& state, int track, std::string_view name,
                                 bool loop) { return state.SetAnimation(track, name, loop) != nullptr; })
      .Method("SetEmptyAnimation",
              [](SkeletonAnimationState& state, int track, float mixDuration) {
                // False means that the track number lies outside 0 to 255; an idle track still
                // gives true.
                return state.SetEmptyAnimation(track, mixDuration) != nullptr;
              })
      .Method("ClearTracks", &SkeletonAnimationState::ClearTracks)
      .Method("GetCurrentName",
              [](SkeletonAnimationState& state, int track) -> std::string {
                const TrackEntry* entry = state.GetCurrent(track);
                // The name is empty both for an idle track and for one easing back to the setup
                // pose.
                return entry && entry->animation ? entry->animation->name : std::string();
              })
      .Property(
          "timeScale", [](SkeletonAnimationState& state) { return state.timeScale; },
          [](SkeletonAnimationState& state, float value) { state.timeScale = value; });
}

}  // namespace Engine

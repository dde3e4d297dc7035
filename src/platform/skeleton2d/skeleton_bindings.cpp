#include "platform/skeleton2d/skeleton_bindings.h"

#include "platform/skeleton2d/animation_state.h"

namespace Engine {

void BindSkeletons(ScriptModule& globals) {
  // Entries stay inside the state, so scripts get only whether the call took.
  globals.Module("Engine")
      .Class<AnimationState>("AnimationState")
      .Method("SetAnimation", [](AnimationState& state, int track, std::string_view name,
                                 bool loop) { return state.SetAnimation(track, name, loop) != nullptr; })
      .Method("SetEmptyAnimation",
              [](AnimationState& state, int track, float mixDuration) {
                return state.SetEmptyAnimation(track, mixDuration) != nullptr;
              })
      .Method("ClearTracks", &AnimationState::ClearTracks)
      .Method("GetCurrentName",
              [](AnimationState& state, int track) -> std::string {
                const TrackEntry* entry = state.GetCurrent(track);
                return entry && entry->animation ? entry->animation->name : std::string();
              })
      .Property(
          "timeScale", [](AnimationState& state) { return state.timeScale; },
          [](AnimationState& state, float value) { state.timeScale = value; });
}

}  // namespace Engine

#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/math/quaternion.h"
#include "platform/objects/object_heap.h"

namespace Engine {

class PrefetchList;
class Renderer;
class Transform;

/// The numbers that clips move below one object, kept in flat arrays: the players blend clips into it layer by
/// layer, and Apply writes the result to the transforms. A channel that no clip of the frame moves keeps its rest
/// value.
class AnimatedPose : public ObjectHeap::Placed {
 public:
  explicit AnimatedPose(Transform& root);
  ~AnimatedPose();

  /// Takes the transforms' present placement as the rest pose, and forgets every clip.
  void Rebind();
  /// A small number for the clip, binding its curves on first sight and again after the clip changed.
  int Bind(AnimationClip& clip);

  /// Starts a layer at the rest pose, or at no change for an additive one.
  void BeginLayer(bool additive);
  /// Moves the layer `weight` of the way to the clip at `seconds` (wrapped as the clip plays).
  void Sample(int clip, float seconds, float weight);
  /// Puts the layer over what the layers before it made.
  void EndLayer(float weight);
  /// Writes the result to the transforms, and starts the next frame from the rest pose. With `onlyMoved`, what no
  /// layer of this frame moved stays as it is.
  void Apply(bool onlyMoved = false);

  /// Notes the places that the pose's next frame reads first, before its transforms.
  void NoteReads(PrefetchList& list) const;

  /// Whether one of the renderers below the root was seen lately; true when there is none to ask.
  bool IsAnyRendererVisible() const;
  /// The value of a float channel after the last Apply.
  std::optional<float> FloatValue(std::string_view path, std::string_view property) const;
  /// For a clip that is not looping, where the time holds at the end; for others, the time within a loop.
  static float ClipTime(const AnimationClip& clip, float seconds);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Engine

#pragma once

#include <string>
#include <vector>

#include "platform/assets/asset.h"

namespace Engine {

/// Which transform of a model plays which part of a body, for the animators that drive the model.
class Avatar : public Asset {
  ENGINE_OBJECT(Avatar, Asset);

 public:
  struct Bone {
    /// The part of the body, such as "Hips".
    std::string humanName;
    /// The transform's path below the animator, names joined by "/".
    std::string path;

    void Describe(Fields& f);
  };

  /// Whether it maps a body rather than only naming the model's transforms.
  bool isHuman = false;
  std::vector<Bone> bones;

  /// Valid while it names at least one bone.
  bool IsValid() const { return !bones.empty(); }
  /// The path of a part of the body, or null.
  const std::string* PathOf(std::string_view humanName) const;

  int64_t ByteSize() const override;
  void Describe(Fields& f) override;
};

}  // namespace Engine

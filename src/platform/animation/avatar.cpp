/*
 * Finds a bone's path by scanning the list, adds up memory, and names the fields through which an
 * avatar is stored and loaded.
 */
#include "platform/animation/avatar.h"

#include "platform/assets/fields/fields.h"

namespace Engine {

void Avatar::Bone::Describe(Fields& f) {
  f.Field("humanName", humanName);
  f.Field("path", path);
}

// With duplicate names the first bone wins. The pointer leads into `bones`, so it must not be kept
// across a change to that list.
const std::string* Avatar::PathOf(std::string_view humanName) const {
  for (const Bone& bone : bones) {
    if (bone.humanName == humanName) return &bone.path;
  }
  return nullptr;
}

int64_t Avatar::ByteSize() const {
  int64_t size = sizeof(*this);
  for (const Bone& bone : bones) size += static_cast<int64_t>(sizeof(Bone) + bone.humanName.size() + bone.path.size());
  return size;
}

void Avatar::Describe(Fields& f) {
  f.Field("isHuman", isHuman);
  f.Field("bones", bones);
}

}  // namespace Engine

/*
 * Holds the descriptions in an array indexed by kind, which Set fills and the lookups read, and
 * gathers the mirror kinds into one mask as they are added.
 */
#include "entity/data/com_kinds.h"

#include <array>

namespace Quorvel {
namespace {

std::array<ComKind, kComTypeCount> kinds;
int mirroredGroup = 0;

}  // namespace

void ComKinds::Set(ComType kind, const ComKind& description) {
  kinds.at(IndexOf(kind)) = description;
  if (description.engineType) mirroredGroup |= ComponentTypeMask(kind);
}

const ComKind* ComKinds::Find(ComType kind) {
  // An entry never set has no createCom, which marks it as absent.
  return IsComponentKind(kind) && kinds[IndexOf(kind)].createCom ? &kinds[IndexOf(kind)] : nullptr;
}

ComType ComKinds::RecordKindOf(ComType kind) {
  const ComKind* description = Find(kind);
  return description && description->recordKind != ComType::Max ? description->recordKind : kind;
}

int ComKinds::MirroredGroup() { return mirroredGroup; }

}  // namespace Quorvel

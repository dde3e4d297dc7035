// The containers' complaints, kept out of line so that their headers need not include the log.

#include "foundation/containers/linked_list.h"
#include "foundation/containers/object_pool.h"
#include "platform/objects/log.h"

namespace Quorvel::Misuse {

using Engine::Log;

void DoubleRelease() { Log::Error("Internal error. Trying to destroy object that is already released to pool."); }

void NullListValue() { Log::Error("[RLinkedList] AddLast失败！Value为null"); }

void ForeignListNode(bool hasOwner) {
  Log::Error("[RLinkedList] Remove失败！该节点未在链表中 : {}", hasOwner ? "RLinkedList" : "");
}

}  // namespace Quorvel::Misuse

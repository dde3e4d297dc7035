/*
 * Gives each object a slot in one table and ends objects in two stages. A handle resolves while
 * its generation matches the slot's, so raising the generation or clearing the slot's pointer cuts
 * off old handles. Destroying runs the tear-down and clears the slot at once, while Collect later
 * deletes the object, whose destructor puts the slot on the free list. Until then the index cannot
 * be reused.
 */
#include "platform/objects/object.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <vector>

#include "platform/objects/log.h"
#include "platform/objects/scene_object.h"

namespace Engine {
namespace {

using Detail::Slot;
using Detail::slots;

// Plain constants and pointers that are never torn down: static objects are made and ended in any order.
constinit Slot nobody{};
// Slot 0 is taken from the start, so a zero handle resolves to null and a zero link ends the free
// list.
constinit uint32_t slotCount = 1;
constinit uint32_t slotCapacity = 1;
constinit uint32_t firstFree = 0;
constinit int32_t lastInstanceId = 0;

struct Ending {
  std::vector<Handle> atFrameEnd;
  std::vector<Object*> toFree;
};

Ending& TheEnding() {
  static auto* ending = new Ending;
  return *ending;
}

/// The allocator moves a large table by remapping it, and the new half stays untouched until it is used, so no frame
/// pays for megabytes at once.
void GrowTable() {
  const uint32_t capacity = std::max(slotCapacity * 2, 1024u);
  // The first table cannot come from realloc on `nobody`, which is static. Growth may move the
  // slots, so no reference to one may be held while objects are made.
  auto* grown = static_cast<Slot*>(std::realloc(slots == &nobody ? nullptr : slots, capacity * sizeof(Slot)));
  if (!grown) throw std::bad_alloc();
  grown[0] = nobody;
  slots = grown;
  slotCapacity = capacity;
}

uint32_t TakeSlot() {
  // A reused slot keeps its generation, which the constructor raises further, so handles to its
  // former object stay null.
  if (firstFree != 0) return std::exchange(firstFree, slots[firstFree].nextFree);
  if (slotCount == slotCapacity) GrowTable();
  slots[slotCount] = {};
  return slotCount++;
}

// After 2147483647 comes 1, so the sum cannot overflow and ids stay above zero.
int32_t NextInstanceId() { return lastInstanceId = lastInstanceId % INT32_MAX + 1; }

}  // namespace

constinit Slot* Detail::slots = &nobody;

void Detail::ThrowNullReference(const Type& type) {
  throw std::logic_error(fmt::format("attempt to use a missing or destroyed {}", type.name));
}

Object::Object() : instanceId_(NextInstanceId()) {
  const uint32_t index = TakeSlot();
  slots[index].object = this;
  handle_ = {index, ++slots[index].generation};
}

Object::~Object() {
  slots[handle_.index].object = nullptr;
  slots[handle_.index].nextFree = std::exchange(firstFree, handle_.index);
}

void Object::Recycle() {
  ++recycleEpoch_;
  handle_.generation = ++slots[handle_.index].generation;
  instanceId_ = NextInstanceId();
  OnNewLife();
}

const std::string& Object::Name() const {
  static const std::string none;
  return none;
}

void ObjectTable::Destroy(Object& object) {
  if (object.destroyed_) return;
  if (!object.engineOwned_) return Log::Error("A {} cannot be destroyed apart from its holder", object.GetType().name);
  // Set before the tear-down, so that a hook destroying the same object again returns early. The
  // slot is cleared afterwards, so handles still resolve inside the hooks.
  object.destroyed_ = true;
  Guarded([&] { object.TearDown(); });
  slots[object.handle_.index].object = nullptr;
  TheEnding().toFree.push_back(&object);
}

void ObjectTable::Collect() {
  // Both lists may grow meanwhile: hooks and destructors destroy further objects.
  auto& [atFrameEnd, toFree] = TheEnding();
  while (!atFrameEnd.empty() || !toFree.empty()) {
    // An object queued twice, or already destroyed, resolves to null here and is skipped. Indexing
    // survives a reallocation of the list by a hook.
    for (size_t i = 0; i < atFrameEnd.size(); ++i) DestroyImmediate(atFrameEnd[i].Resolve());
    atFrameEnd.clear();
    for (size_t i = 0; i < toFree.size(); ++i) delete toFree[i];
    toFree.clear();
  }
}

void ObjectTable::DestroyAll() {
  // Scene objects go first, so that their hooks still find the assets they use. Hooks may make new objects.
  for (bool found = true; std::exchange(found, false); Collect()) {
    ForEach(SceneObject::kType,
            [](Object& object) { Destroy(static_cast<SceneObject&>(object).GetTransform().Root().GetObject()); });
    ForEach(Object::kType, [&](Object& object) {
      if (!object.engineOwned_) return;
      found = true;
      Destroy(object);
    });
  }
}

void ObjectTable::Tidy() {
  std::vector<uint32_t> free;
  for (uint32_t index = firstFree; index != 0; index = slots[index].nextFree) free.push_back(index);
  std::ranges::sort(free, std::greater<>());
  firstFree = 0;
  // Pushing the highest first leaves the lowest at the head: 7, 5, 3 becomes 3, 5, 7.
  for (const uint32_t index : free) slots[index].nextFree = std::exchange(firstFree, index);
  ObjectHeap::Tidy();
}

size_t ObjectTable::Count(const Type& type) {
  return std::count_if(slots, slots + slotCount,
                       [&](const Slot& slot) { return slot.object && slot.object->IsA(type); });
}

void ObjectTable::ForEach(const Type& type, const std::function<void(Object&)>& visit) {
  // The end is fixed beforehand, so objects that `visit` appends are left out, though one placed
  // in a free slot further on is still met.
  for (uint32_t index = 1, end = slotCount; index < end; ++index) {
    if (Object* object = slots[index].object; object && object->IsA(type)) visit(*object);
  }
}

void Destroy(Object* object) {
  // Queues a handle instead of a pointer, so an object recycled before the frame ends keeps its
  // new life.
  if (object) TheEnding().atFrameEnd.push_back(object->GetHandle());
}

void DestroyImmediate(Object* object) {
  if (object) ObjectTable::Destroy(*object);
}

}  // namespace Engine

/*
 * Stores commands in recording order, with arrays and property blocks in side vectors that
 * commands address by index, since growth may move the elements. Pooled lists reuse this storage.
 */
#include "platform/graphics/pipeline/command_list.h"

namespace Engine {
namespace {

std::vector<std::unique_ptr<CommandList>> idleLists;

}  // namespace

void CommandList::Clear() {
  commands_.clear();
  vectors_.clear();
  blocksInUse_ = 0;
}

void CommandList::Add(const Command& command) { commands_.push_back(command); }

int CommandList::Keep(const MaterialPropertyBlock* properties) {
  if (!properties) return kNoBlock;
  // Clear resets the count but keeps the blocks, so a new one is added just when all are in use.
  if (blocksInUse_ == blocks_.size()) blocks_.emplace_back();
  blocks_[blocksInUse_] = *properties;
  return static_cast<int>(blocksInUse_++);
}

void CommandList::SetGlobalVectorArray(PropertyId id, std::span<const Vector4> values) {
  // Must precede the insertion, as the current size is where the values will start.
  Add(GlobalArray{id, vectors_.size(), values.size()});
  vectors_.insert(vectors_.end(), values.begin(), values.end());
}

void CommandList::SetGlobalMatrixArray(PropertyId id, std::span<const Matrix4x4> values) {
  // A matrix takes four vectors: two matrices give size 8.
  Add(GlobalArray{id, vectors_.size(), values.size() * 4});
  for (const Matrix4x4& matrix : values)
    vectors_.insert(vectors_.end(), std::begin(matrix.columns), std::end(matrix.columns));
}

PooledCommandList::PooledCommandList(std::string_view name) {
  if (idleLists.empty()) {
    list_ = std::make_unique<CommandList>();
  } else {
    list_ = std::move(idleLists.back());
    idleLists.pop_back();
  }
  list_->SetName(name);
}

PooledCommandList::~PooledCommandList() {
  list_->Clear();
  idleLists.push_back(std::move(list_));
}

}  // namespace Engine

/*
 * Hands out laid-out strings, either as counted cache entries or as items owned by one text.
 * GetGenerator looks for an entry with the same string and settings and makes one if there is
 * room. ReleaseGenerator lowers an entry's count and stamps the time, and Update later frees
 * entries that have stayed unused long enough. An entry is listed both under its string and in the
 * sweep list, and Free takes it out of both before the pool gets it back.
 */
#include "ui/graphics/text/rgui_text_generators.h"

#include <algorithm>
#include <unordered_map>

#include "foundation/time/srp_time.h"
#include "loading/residency/memory.h"
#include "platform/objects/log.h"
#include "pools/core/sweep.h"

namespace Quorvel {
namespace {

/// Longer strings seldom repeat, and their meshes would be dear to keep.
constexpr size_t kSharedVerticesBelow = 128;
// A budget of 20 covers twenty looks, or five frees at 4 each.
constexpr int kSweepBudget = 20;
constexpr int kCostOfLooking = 1;
constexpr int kCostOfFreeing = 4;

/// The entries of one string. Null is a free slot.
using Group = std::array<TextGeneratorItem*, RGUITextGenerators::kVariantsPerText>;

// Together with std::equal_to<>, `is_transparent` lets the map be searched with a view, without
// building a string for each lookup.
struct TextHash : std::hash<std::u16string_view> {
  using is_transparent = void;
};

struct Cache {
  ObjectPool<TextGeneratorItem> items;
  std::unordered_map<std::u16string, Group, TextHash, std::equal_to<>> groups;
  /// Every entry, oldest first.
  RLinkedList<TextGeneratorItem*> entries;
  // Raised before use, so the first number is 1 and 0 stays free to mean none.
  int lastVerticesId = 0;
};

std::unique_ptr<Cache>& CacheSlot() {
  // Never destroyed: its items may not outlive the table of objects.
  static auto& cache = *new std::unique_ptr<Cache>(std::make_unique<Cache>());
  return cache;
}
Cache& TheCache() { return *CacheSlot(); }

float releaseTime = 60;

}  // namespace

void TextGeneratorItem::Assign(std::u16string_view text, const TextGenerationSettings& settings) {
  text_ = text;
  settings_ = settings;
  Invalidate();
}

void TextGeneratorItem::Invalidate() {
  generator_.Invalidate();
  preferredSizes_.fill(kNotMeasured);
  // The next call of VerticesId takes a new number, so meshes made of the old vertices no longer
  // match.
  verticesId_ = 0;
}

const TextGenerator& TextGeneratorItem::Populated() {
  generator_.Populate(text_, settings_);
  return generator_;
}

int TextGeneratorItem::VerticesId() {
  // Numbers are given on first demand. An entry of 127 UTF-16 units gets one, an entry of 128
  // keeps 0.
  if (verticesId_ == 0 && isEntry_ && text_.size() < kSharedVerticesBelow) verticesId_ = ++TheCache().lastVerticesId;
  return verticesId_;
}

float TextGeneratorItem::PreferredSize(int axis) {
  // The axis is not checked here and must be 0 or 1.
  float& size = preferredSizes_[axis];
  if (size == kNotMeasured) {
    size = axis == 0 ? TextGenerator::GetPreferredWidth(text_, settings_)
                     : TextGenerator::GetPreferredHeight(text_, settings_);
  }
  return size;
}

void RGUITextGenerators::Initialize() {
  switch (WebGLMemory::memoryCapacity) {
    case MemoryCapacity::Low: releaseTime = 60; break;
    case MemoryCapacity::Normal: releaseTime = 120; break;
    case MemoryCapacity::Big: releaseTime = 130; break;
  }
}

void RGUITextGenerators::Update() {
  Sweep(TheCache().entries, kSweepBudget, [](TextGeneratorItem* entry) {
    // With a release time of 60, an entry let go at 100 is kept until the frame time reaches 160.
    // One that is held again is passed over whatever its stamp says.
    if (entry->refCount_ != 0 || SRPTime::GetFrameTime() - entry->lastReleaseTime_ < releaseTime) return kCostOfLooking;
    Free(*entry);
    return kCostOfFreeing;
  });
}

void RGUITextGenerators::OnGameStop() { CacheSlot() = std::make_unique<Cache>(); }

TextGeneratorItem& RGUITextGenerators::GetGenerator(std::u16string_view text, const TextGenerationSettings& settings,
                                                    bool isUseCached) {
  if (TextGeneratorItem* entry = isUseCached ? GetOrCreate(text, settings) : nullptr) {
    ++entry->refCount_;
    return *entry;
  }
  TextGeneratorItem& own = *TheCache().items.Get();
  own.Assign(text, settings);
  return own;
}

TextGeneratorItem* RGUITextGenerators::GetOrCreate(std::u16string_view text, const TextGenerationSettings& settings) {
  Cache& cache = TheCache();
  const auto found = cache.groups.find(text);
  // A new group starts with all its slots null.
  Group& group = found != cache.groups.end() ? found->second : cache.groups[std::u16string(text)];
  for (TextGeneratorItem* entry : group) {
    if (entry && entry->IsEqualSetting(settings)) return entry;
  }

  const auto slot = std::ranges::find(group, nullptr);
  // All six slots are taken by other settings, so GetGenerator falls back to an own item.
  if (slot == group.end()) return nullptr;
  TextGeneratorItem* entry = *slot = cache.items.Get();
  entry->Assign(text, settings);
  entry->isEntry_ = true;
  cache.entries.AddLast(entry);
  return entry;
}

void RGUITextGenerators::ReleaseGenerator(TextGeneratorItem* item) {
  if (!item) return;
  // An own item has no other holder and goes back to the pool at once.
  if (!item->isEntry_) return Free(*item);
  item->lastReleaseTime_ = SRPTime::GetFrameTime();
  if (--item->refCount_ < 0) {
    Log::Error("[RGUITextGenerator] ReleaseGenerator BigBug!!!, 引用计数小于0, {}", item->refCount_);
  }
}

void RGUITextGenerators::Free(TextGeneratorItem& item) {
  Cache& cache = TheCache();
  if (std::exchange(item.isEntry_, false)) {
    cache.entries.RemoveValue(&item);
    // Finds the group by the item's string, so an entry's string must not change while it is
    // listed, and this must precede Recycle.
    const auto group = cache.groups.find(item.text_);
    *std::ranges::find(group->second, &item) = nullptr;
    if (group->second == Group{}) cache.groups.erase(group);
  }
  item.Recycle();
  cache.items.Release(&item);
}

// An own item needs no telling: its generator watches the font's texture, and it shares nothing.
void RGUITextGenerators::OnRebuildForFont() {
  for (auto* node = TheCache().entries.First(); node; node = node->Next()) node->Value->Invalidate();
}

int RGUITextGenerators::TotalGeneratorCount() {
  return static_cast<int>(TheCache().items.PooledCount()) + UsingGeneratorCount();
}

// Includes idle cache entries, which stay lent until Free returns them.
int RGUITextGenerators::UsingGeneratorCount() { return static_cast<int>(TheCache().items.LentCount()); }

}  // namespace Quorvel

/*
 * Sorts an actor's skinned renderers into parts by name ending, lends out bone arrays, and caches
 * the bone paths of actor models and the bone names of part models. Both caches use the object
 * name without "(Clone)" as key, so the first copy of a model fills the entry that later copies
 * share. The pool and the caches live until the process ends and have no lock, so calls must not
 * overlap between threads.
 */
#include "pools/skins/skin_parts.h"

#include <algorithm>

#include "foundation/log/logs.h"

namespace Quorvel {

namespace {

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

struct ArrayState {
  std::vector<std::unique_ptr<BoneArrays::Array>> pool;
  int lent = 0;
};

ArrayState& Arrays() {
  static auto& state = *new ArrayState;
  return state;
}

struct MapState {
  std::unordered_map<std::string, BoneMaps::Map> initialDic;
  std::array<std::unordered_map<std::string, std::vector<std::string>>, kSkinTypeCount> partNames;
};

MapState& Maps() {
  static auto& state = *new MapState;
  return state;
}

}  // namespace

std::string ModelName(std::string_view objectName) {
  std::string name(objectName);
  constexpr std::string_view kClone = "(Clone)";
  // The search starts over after an erase, so "Hero(Clone)(Clone)" becomes "Hero".
  for (size_t at; (at = name.find(kClone)) != std::string::npos;) name.erase(at, kClone.size());
  return name;
}

SkinRenderers FindSkinRenderers(const SceneObject& actor) {
  SkinRenderers found;
  for (SkinnedMeshRenderer* renderer : actor.GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
    const std::string& name = renderer->GetObject().Name();
    const SkinType type = EndsWith(name, "Hair")   ? SkinType::Hair
                          : EndsWith(name, "Face") ? SkinType::Face
                          : EndsWith(name, "Body") ? SkinType::Body
                                                   : SkinType{-1};
    // The -1 marker has to be dropped before the cast below, which would turn it into a huge
    // index.
    if (type == SkinType{-1}) continue;
    Ref<SkinnedMeshRenderer>& slot = found[static_cast<size_t>(type)];
    if (!slot) slot = renderer;
  }
  return found;
}

std::unique_ptr<BoneArrays::Array> BoneArrays::Get(size_t length) {
  ArrayState& s = Arrays();
  ++s.lent;
  // A length of 40 or 100 gets 100 slots and 101 gets exactly 101, so the array's size does not
  // tell the bone count.
  if (length > kPooledLength) return std::make_unique<Array>(length);
  if (s.pool.empty()) return std::make_unique<Array>(kPooledLength);
  auto array = std::move(s.pool.back());
  s.pool.pop_back();
  return array;
}

void BoneArrays::Release(std::unique_ptr<Array> array) {
  if (!array) return;
  ArrayState& s = Arrays();
  --s.lent;
  // The size alone decides what is kept, so a borrower must not resize the array. A longer one is
  // freed on return.
  if (array->size() > kPooledLength) return;
  // Get hands out a pooled array as it is, so the slots must be emptied here.
  std::fill(array->begin(), array->end(), nullptr);
  s.pool.push_back(std::move(array));
}

void BoneArrays::Clear() { Arrays().pool.clear(); }
int BoneArrays::PooledCount() { return static_cast<int>(Arrays().pool.size()); }
int BoneArrays::LentCount() { return Arrays().lent; }

void SetRendererBones(SkinnedMeshRenderer& renderer, const BoneArrays::Array& bones) {
  // The renderer copies them; the scratch list only keeps its room between changes.
  static std::vector<Transform*> scratch;
  scratch.clear();
  for (const auto& bone : bones) scratch.push_back(bone.Get());
  renderer.SetBones(scratch);
}

const BoneMaps::Map& BoneMaps::Of(Transform& actorRoot) {
  const std::string key = ModelName(actorRoot.GetObject().Name());
  auto& cache = Maps().initialDic;
  if (auto found = cache.find(key); found != cache.end()) return found->second;
  // The entry exists before the walk, so a root without children is cached as an empty map. The
  // returned reference survives later insertions but not ClearCacheDic.
  Map& map = cache[key];
  // Depth first, parents first, children in order; the path of each node is built as the walk goes down.
  struct Step {
    Transform* node;
    std::string path;
  };
  std::vector<Step> stack;
  // Pushed last to first, so that the first child is popped first; try_emplace below then keeps
  // the first node of a name.
  for (Transform* child = actorRoot.LastChild(); child; child = child->PreviousSibling()) stack.push_back({child, {}});
  while (!stack.empty()) {
    Step step = std::move(stack.back());
    stack.pop_back();
    const std::string& name = step.node->GetObject().Name();
    std::string path = step.path.empty() ? name : step.path + "/" + name;
    // A node named like the model gets no entry, but its children are still walked and keep its
    // name in their paths, as in "Hero/Hips".
    if (name != key) map.try_emplace(name, path);
    for (Transform* child = step.node->LastChild(); child; child = child->PreviousSibling()) {
      stack.push_back({child, path});
    }
  }
  return map;
}

void BoneMaps::ClearCacheDic() { Maps().initialDic.clear(); }
int BoneMaps::CachedCount() { return static_cast<int>(Maps().initialDic.size()); }

const std::vector<std::string>& BoneMaps::PartBoneNames(SkinType skinType, std::string_view partObjectName,
                                                        std::vector<std::string> (*names)(const SceneObject&),
                                                        const SceneObject& part) {
  static const std::vector<std::string> kNone;
  const auto index = static_cast<size_t>(skinType);
  // A negative type becomes a huge index in the cast, so this one test covers both ends of the
  // range.
  if (index >= kSkinTypeCount) return kNone;
  auto& byName = Maps().partNames[index];
  const std::string key = ModelName(partObjectName);
  if (auto found = byName.find(key); found != byName.end()) return found->second;
  return byName.emplace(key, names(part)).first->second;
}

}  // namespace Quorvel

/*
 * Answers asset lookups from one mounted archive first, then from a list of source functions,
 * asked in the order they were added.
 */
#include "platform/assets/resources.h"

#include <algorithm>

#include "platform/assets/archive/archive.h"

namespace Engine {
namespace {

Ref<Archive> mounted;

std::vector<Resources::Source>& Sources() {
  static std::vector<Resources::Source> sources;
  return sources;
}

}  // namespace

void Resources::Mount(Archive* package) { mounted = package; }

Archive* Resources::Mounted() { return mounted.Get(); }

void Resources::AddSource(Source source) {
  if (std::ranges::find(Sources(), source) == Sources().end()) Sources().push_back(source);
}

Asset* Resources::Load(std::string_view path, const Type& type) {
  if (Asset* asset = mounted ? mounted->Load(path, type) : nullptr) return asset;
  for (Source source : Sources()) {
    // An asset of another type is passed over, since the template Load casts the result without
    // checking.
    if (Asset* asset = source(path, type); asset && asset->IsA(type)) return asset;
  }
  return nullptr;
}

}  // namespace Engine

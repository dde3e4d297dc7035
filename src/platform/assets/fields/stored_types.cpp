/*
 * Maps class names to types, so that stored names can be turned into components and assets. The
 * keys are views, so a type's name must live as long as the program.
 */
#include "platform/assets/fields/stored_types.h"

#include <unordered_map>

#include "platform/assets/object_template.h"

namespace Engine {
namespace {

// Built on first use, so Add also works from static initialisers, whatever their order.
std::unordered_map<std::string_view, const Type*>& Table() {
  static auto table = [] {
    std::unordered_map<std::string_view, const Type*> own;
    for (const Type* type :
         {&Transform::kType, &RectTransform::kType, &TextAsset::kType, &ObjectTemplate::kType, &SceneAsset::kType}) {
      own[type->name] = type;
    }
    return own;
  }();
  return table;
}

}  // namespace

void StoredTypes::Add(const Type& type) { Table()[type.name] = &type; }

const Type* StoredTypes::Find(std::string_view name) {
  const auto found = Table().find(name);
  return found != Table().end() ? found->second : nullptr;
}

}  // namespace Engine

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/objects/transform.h"

namespace Quorvel {

/// What the hierarchy searches under each of its roots: the subtree's transforms in the order of a depth-first walk,
/// each with its depth and the end of its subtree, so that a collapsed match skips its descendants at once, and with
/// its name as it was when first seen and the name's case-folded form.
///
/// A root's rows are walked again only when its structure version says that something below it changed, so a search
/// over a quiet tree of thousands of objects reads these arrays front to back and touches no transform but the roots
/// and the rows it draws. Names are found by the transform's handle slot and hold the slot's generation, so that an
/// object made in a freed slot is read anew; their texts lie back to back in one buffer of their own. Nothing of it
/// sits on a node of the global heap, so what earlier work left scattered there does not slow a pass.
class HierarchyRows {
 public:
  struct Row {
    Engine::Ref<Engine::Transform> transform;
    uint32_t depth = 0;  ///< Below the root, which has 0.
    uint32_t end = 0;    ///< The index after the row's last descendant.
    uint32_t text = 0;   ///< The name in the texts, and its folded form right after it.
    uint32_t nameSize = 0;
    uint32_t foldedSize = 0;

    bool HasChildren(size_t index) const { return end > index + 1; }
  };
  struct Name {
    std::string_view text;
    std::string_view folded;
  };

  /// Starts a pass, which asks for the same roots in the same order as the one before, or the rows are walked anew.
  void BeginPass() { cursor_ = 0; }
  /// The rows of the root's subtree, the root's first. Valid until the next call that may add names.
  std::span<const Row> Under(Engine::Transform& root);
  Name NameOf(const Row& row) const {
    const char* text = texts_.data() + row.text;
    return {{text, row.nameSize}, {text + row.nameSize, row.foldedSize}};
  }
  /// The object's name as first seen, cached from now on. Valid until the next call that may add names.
  Name NameOf(const Engine::Transform& transform);
  /// Forgets the names too.
  void Clear();

 private:
  struct CachedName {
    uint32_t generation = 0;  ///< Zero for a slot not seen yet: a live object's generation starts at one.
    uint32_t text = 0;
    uint32_t nameSize = 0;
    uint32_t foldedSize = 0;
  };
  struct Tree {
    Engine::Ref<Engine::Transform> root;
    uint32_t version = 0;
    std::vector<Row> rows;
  };

  void Add(Engine::Transform& transform, uint32_t depth, std::vector<Row>& rows);
  const CachedName& Cached(const Engine::Transform& transform);

  std::vector<Tree> trees_;
  size_t cursor_ = 0;
  std::vector<CachedName> names_;  ///< By handle slot.
  std::string texts_;
};

/// The text with upper-case letters lowered, Latin and Vietnamese ones included, as UTF-8. Bytes that are not UTF-8
/// are read one by one as code points of their own value. One fold contains another exactly where the code points
/// of the one contain those of the other, since UTF-8 never starts a character inside another.
std::string FoldCase(std::string_view text);
/// The same, appended to `out`.
void AppendFolded(std::string_view text, std::string& out);

}  // namespace Quorvel

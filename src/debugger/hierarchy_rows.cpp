/*
 * Flattens transform trees into arrays of rows and keeps each object's name beside its case-folded
 * form for searching. Under answers a root's cached rows or has Add walk the subtree again, and
 * Add takes names from Cached, which reads an object once per handle generation. Rows and cached
 * names hold offsets into the shared texts_ buffer rather than pointers, because that buffer moves
 * as it grows.
 */
#include "debugger/hierarchy_rows.h"

#include "platform/canvas/text/utf16.h"
#include "platform/objects/scene_object.h"

namespace Quorvel {
namespace {

char32_t Lower(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
  // Pairs of capital and small letter, the capital on the even code point.
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177) || (c >= 0x1E00 && c <= 0x1EFF)) return c | 1;
  // Here the capitals sit on the odd code points: 0x139 becomes 0x13A, while 0x13A stays.
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
  if (c == 0x1A0 || c == 0x1AF) return c + 1;
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  return c;
}

}  // namespace

void AppendFolded(std::string_view text, std::string& out) {
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {  // The usual case, which keeps its byte.
      out.push_back(static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + 32 : byte));
      ++i;
      continue;
    }
    // The lead byte's high bits give the length. For C6 A0 it is 2, the mask 0x7F >> 2 leaves 6,
    // and the next byte makes it 0x1A0, which Lower turns into 0x1A1.
    const int length = (byte >> 5) == 6 ? 2 : (byte >> 4) == 14 ? 3 : (byte >> 3) == 30 ? 4 : 1;
    // Keeps the loop below from reading past the end of the text.
    if (i + length > text.size()) break;
    char32_t code = length == 1 ? byte : byte & (0x7F >> length);
    for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    Engine::AppendUtf8(Lower(code), out);
    i += length;
  }
}

std::string FoldCase(std::string_view text) {
  std::string folded;
  folded.reserve(text.size());
  AppendFolded(text, folded);
  return folded;
}

std::span<const HierarchyRows::Row> HierarchyRows::Under(Engine::Transform& root) {
  // Trees are matched to roots by their place in the pass, so a different order of calls makes the
  // root comparison below fail and the rows are rebuilt.
  if (cursor_ == trees_.size()) trees_.emplace_back();
  Tree& tree = trees_[cursor_++];
  const uint32_t version = root.StructureVersion();
  if (tree.root != Engine::Ref<Engine::Transform>(&root) || tree.version != version) {
    tree.root = &root;
    tree.version = version;
    tree.rows.clear();
    Add(root, 0, tree.rows);
  }
  return tree.rows;
}

void HierarchyRows::Add(Engine::Transform& transform, uint32_t depth, std::vector<Row>& rows) {
  const CachedName& name = Cached(transform);
  // Kept as an index because the recursion may reallocate the rows. For a root with children A and
  // C, and B under A, the rows are root, A, B, C and their ends 4, 3, 3, 4.
  const size_t index = rows.size();
  rows.push_back({&transform, depth, 0, name.text, name.nameSize, name.foldedSize});
  for (Engine::Transform* child = transform.FirstChild(); child; child = child->NextSibling()) {
    Add(*child, depth + 1, rows);
  }
  rows[index].end = static_cast<uint32_t>(rows.size());
}

HierarchyRows::Name HierarchyRows::NameOf(const Engine::Transform& transform) {
  const CachedName& name = Cached(transform);
  const char* text = texts_.data() + name.text;
  return {{text, name.nameSize}, {text + name.nameSize, name.foldedSize}};
}

const HierarchyRows::CachedName& HierarchyRows::Cached(const Engine::Transform& transform) {
  const Engine::Handle handle = transform.GetHandle();
  // The resize can move all entries, so a reference from an earlier call must not be used after
  // this one.
  if (handle.index >= names_.size()) names_.resize(handle.index + 1);
  CachedName& name = names_[handle.index];
  if (name.generation != handle.generation) {
    const std::string& text = transform.GetObject().Name();
    name.generation = handle.generation;
    name.text = static_cast<uint32_t>(texts_.size());
    name.nameSize = static_cast<uint32_t>(text.size());
    texts_ += text;
    AppendFolded(text, texts_);
    // Measured from the buffer's growth, since folding can change the byte count: a lone byte 0x80
    // comes out as two bytes.
    name.foldedSize = static_cast<uint32_t>(texts_.size() - name.text - name.nameSize);
  }
  return name;
}

// Everything goes together, because rows and cached names are offsets that mean nothing without
// the texts.
void HierarchyRows::Clear() {
  trees_ = {};
  cursor_ = 0;
  names_ = {};
  texts_ = {};
}

}  // namespace Quorvel

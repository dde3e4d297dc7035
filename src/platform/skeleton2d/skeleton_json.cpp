/*
 * Reads skeleton JSON by recursive descent into a tree of nodes, then answers lookups by key on
 * that tree. The reading methods share one cursor, at_, and each fills the node or string it is
 * handed and returns false on failure. A refusal travels up through those returns to Document,
 * which turns it into a failure with the cursor's position. The typed getters go through Find and
 * give the fallback when the key is absent or its value has another kind.
 */
#include "platform/skeleton2d/skeleton_json.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace Engine {

// Being nested in SkeletonJson, it can write the private fields of the nodes. It keeps only a
// view, so the text must outlive it.
class SkeletonJson::Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  Result<SkeletonJson> Document() {
    SkeletonJson root;
    if (!Value(root, 0)) return Fail("skeleton JSON, at {}: {}", at_, error_);
    SkipSpace();
    if (at_ != text_.size()) return Fail("skeleton JSON, at {}: text after the value", at_);
    return root;
  }

 private:
  // The root has depth 0, so a value at depth 64 still passes and one at 65 is refused; this
  // bounds the recursion.
  static constexpr int kMaxDepth = 64;
  static constexpr double kLargestNumber = 1e7;

  // The first reason is kept. The result is false so that callers can return it directly.
  bool Refuse(const char* why) {
    if (error_.empty()) error_ = why;
    return false;
  }

  void SkipSpace() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
      ++at_;
  }

  // Skips space even when the character doesn't match, so a failed call may still move the cursor.
  bool Eat(char c) {
    SkipSpace();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  bool Word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return Refuse("unknown word");
    at_ += word.size();
    return true;
  }

  bool Value(SkeletonJson& out, int depth) {
    if (depth > kMaxDepth) return Refuse("nested too deep");
    SkipSpace();
    if (at_ >= text_.size()) return Refuse("a value is missing");
    // The first character alone decides the kind. The node arrives freshly made, so null needs no
    // field set.
    switch (text_[at_]) {
      case '{': return Object(out, depth);
      case '[': return Array(out, depth);
      case '"': out.kind_ = Kind::String; return String(out.text_);
      case 't':
        out.kind_ = Kind::Bool;
        out.boolean_ = true;
        return Word("true");
      case 'f': out.kind_ = Kind::Bool; return Word("false");
      case 'n': return Word("null");
      default: return Number(out);
    }
  }

  bool Object(SkeletonJson& out, int depth) {
    ++at_;
    out.kind_ = Kind::Object;
    if (Eat('}')) return true;
    do {
      SkipSpace();
      // Also refuses a trailing comma: after `{"a":1,` a closing brace is no key.
      if (at_ >= text_.size() || text_[at_] != '"') return Refuse("a key is missing");
      std::string& key = out.keys_.emplace_back();
      if (!String(key)) return false;
      if (!Eat(':')) return Refuse("a colon is missing");
      // Keys and items grow in step, so keys_[i] names items_[i]. The reference stays good during
      // the recursion, which grows only the child's own vectors.
      if (!Value(out.items_.emplace_back(), depth + 1)) return false;
    } while (Eat(','));
    return Eat('}') || Refuse("an object is not closed");
  }

  bool Array(SkeletonJson& out, int depth) {
    ++at_;
    out.kind_ = Kind::Array;
    if (Eat(']')) return true;
    do {
      if (!Value(out.items_.emplace_back(), depth + 1)) return false;
    } while (Eat(','));
    return Eat(']') || Refuse("an array is not closed");
  }

  // The range test is negated so that it refuses NaN too, for which the comparison is false.
  bool Number(SkeletonJson& out) {
    const char* first = text_.data() + at_;
    const auto [end, error] = std::from_chars(first, text_.data() + text_.size(), out.number_);
    if (error != std::errc() || end == first) return Refuse("not a value");
    // No skeleton needs more, and within this every number the reader turns into a float or a count stays exact.
    if (!(std::abs(out.number_) <= kLargestNumber)) return Refuse("a number is not finite or lies beyond 1e7");
    at_ += static_cast<size_t>(end - first);
    out.kind_ = Kind::Number;
    return true;
  }

  // Four hex digits reach at most 0xFFFF, so three bytes are enough. For example, 0xE9 becomes
  // 0xC3 0xA9.
  static void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  bool String(std::string& out) {
    ++at_;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) break;
      const char escape = text_[at_++];
      switch (escape) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
          uint32_t code = 0;
          if (at_ + 4 > text_.size()) return Refuse("a \\u escape is cut short");
          const auto [end, error] = std::from_chars(text_.data() + at_, text_.data() + at_ + 4, code, 16);
          // Requires all four characters to be digits: `12G4` stops the conversion after two and
          // is refused.
          if (error != std::errc() || end != text_.data() + at_ + 4) return Refuse("a \\u escape is not hexadecimal");
          at_ += 4;
          AppendUtf8(out, code);
          break;
        }
        // A quote, backslash or slash after the backslash stands for itself.
        default: out += escape;
      }
    }
    return Refuse("a string is not closed");
  }

  std::string_view text_;
  size_t at_ = 0;
  std::string error_;
};

Result<SkeletonJson> SkeletonJson::Parse(std::string_view text) { return Parser(text).Document(); }

// With duplicate keys the first one wins. The pointer leads into this node's items_.
const SkeletonJson* SkeletonJson::Find(std::string_view key) const {
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i] == key) return &items_[i];
  }
  return nullptr;
}

float SkeletonJson::Float(std::string_view key, float fallback) const {
  const SkeletonJson* value = Find(key);
  return value && value->kind_ == Kind::Number ? value->AsFloat() : fallback;
}

bool SkeletonJson::Bool(std::string_view key, bool fallback) const {
  const SkeletonJson* value = Find(key);
  return value && value->kind_ == Kind::Bool ? value->boolean_ : fallback;
}

// The view refers to the node's own text, so it must not outlive the node.
std::string_view SkeletonJson::String(std::string_view key, std::string_view fallback) const {
  const SkeletonJson* value = Find(key);
  return value && value->kind_ == Kind::String ? std::string_view(value->text_) : fallback;
}

}  // namespace Engine

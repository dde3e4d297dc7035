/*
 * Finds the label pairs in rich text and works out the style that each opening label gives.
 * LabelPairing scans the text once, keeps the open labels on a stack and emits a pair when its
 * closing label is read. ApplyRichLabel is independent of that scan: it normalizes one label's
 * content through LabelText and returns the outer style with at most one property changed. An
 * unknown name or unreadable value leaves the style as it was.
 */
#include "platform/canvas/text/rich_text.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace Engine {
namespace {

constexpr char16_t kNoBreakSpace = u'\u00A0';

/// The emoji markup turns the spaces of some labels into no-break spaces and leaves those of others.
char16_t PlainSpace(char16_t unit) { return unit == kNoBreakSpace ? u' ' : unit; }

// Compares over the shorter length, so a closing "color" matches an opening "color=red", and so
// does a closing "c". An empty name matches nothing.
bool NamesAgree(std::u16string_view opening, std::u16string_view closing) {
  const size_t length = std::min(opening.size(), closing.size());
  return length > 0 &&
         std::ranges::equal(opening.substr(0, length), closing.substr(0, length), {}, PlainSpace, PlainSpace);
}

class LabelPairing {
 public:
  void Find(std::u16string_view text, std::vector<RichLabel>& labels) {
    open_.clear();
    labels.clear();
    for (size_t begin = text.find(u'<'); begin != text.npos;) {
      // A second opening bracket or a square one ends the candidate. The search resumes at that
      // character, so a label that starts there is still read.
      const size_t stop = text.find_first_of(u"<>[", begin + 1);
      if (stop == text.npos) break;
      if (text[stop] == u'>') Read(text, {static_cast<int>(begin), static_cast<int>(stop) + 1}, labels);
      begin = text.find(u'<', stop);
    }
    // Pairs are emitted as they close, inner before outer, so the list needs sorting into text
    // order.
    std::ranges::sort(labels, {}, &RichLabel::begin);
  }

 private:
  void Read(std::u16string_view text, RichLabel label, std::vector<RichLabel>& labels) {
    const std::u16string_view content = label.Content(text);
    if (!content.starts_with(u'/')) {
      open_.push_back(label);
      newestBegin_ = label.begin;
      isNewestAbandoned_ = false;
      return;
    }

    const auto reach = open_.rbegin() + std::min<ptrdiff_t>(std::ssize(open_), kRichLabelReach);
    const auto partner = std::find_if(open_.rbegin(), reach, [&](const RichLabel& opening) {
      return NamesAgree(opening.Content(text), content.substr(1));
    });
    if (partner == reach) return;

    // The flag lasts until the next opening label. With a, b and i opened in turn, closing b
    // passes over i, the newest, while a is open, so that closing label is drawn. Closing a then
    // empties the stack, so it is hidden.
    isNewestAbandoned_ = isNewestAbandoned_ || (partner != open_.rbegin() && open_.back().begin == newestBegin_);
    labels.push_back(*partner);
    // The base of a reverse iterator lies one past its element, so this removes the partner and
    // the labels opened after it. The partner must be copied out first, as it points into open_.
    open_.erase(partner.base() - 1, open_.end());
    labels.push_back({label.begin, label.end, true, open_.empty() || !isNewestAbandoned_});
  }

  std::vector<RichLabel> open_;
  int newestBegin_ = 0;
  bool isNewestAbandoned_ = false;
};

/// A label's content as lower-case ASCII. No label that means anything is longer.
class LabelText {
 public:
  // Quotes and spaces are dropped: Color = "Red" becomes color=red. Content over 32 units leaves
  // the text empty, which matches no name, and a non-ASCII unit becomes a question mark so that it
  // cannot pass for a letter.
  explicit LabelText(std::u16string_view content) {
    if (content.size() > letters_.size()) return;
    for (const char16_t unit : content) {
      if (unit == u'"' || unit == u'\'' || PlainSpace(unit) == u' ') continue;
      const char letter = unit < 0x80 ? static_cast<char>(unit) : '?';
      letters_[length_++] = letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
    }
  }

  std::string_view Name() const { return All().substr(0, All().find('=')); }
  // Without an equals sign the name is the whole text, and the clamp makes the value empty instead
  // of starting past the end.
  std::string_view Value() const { return All().substr(std::min(Name().size() + 1, length_)); }

 private:
  std::string_view All() const { return {letters_.data(), length_}; }

  std::array<char, 32> letters_{};
  size_t length_ = 0;
};

std::optional<Color32> ParseColor(std::string_view text) {
  constexpr std::pair<std::string_view, Color32> kNamed[] = {
      {"aqua", {0, 255, 255}},    {"black", {0, 0, 0}},      {"blue", {0, 0, 255}},
      {"brown", {165, 42, 42}},   {"cyan", {0, 255, 255}},   {"darkblue", {0, 0, 139}},
      {"fuchsia", {255, 0, 255}}, {"gray", {128, 128, 128}}, {"green", {0, 128, 0}},
      {"grey", {128, 128, 128}},  {"lime", {0, 255, 0}},     {"lightblue", {173, 216, 230}},
      {"magenta", {255, 0, 255}}, {"maroon", {128, 0, 0}},   {"navy", {0, 0, 128}},
      {"olive", {128, 128, 0}},   {"orange", {255, 165, 0}}, {"purple", {128, 0, 128}},
      {"red", {255, 0, 0}},       {"teal", {0, 128, 128}},   {"silver", {192, 192, 192}},
      {"white", {255, 255, 255}}, {"yellow", {255, 255, 0}},
  };
  if (text.starts_with('#')) return ParseHexColor(text);
  for (const auto& [name, color] : kNamed) {
    if (name == text) return color;
  }
  return std::nullopt;
}

// Parsing stops at the first character that is no digit, so "20px" gives 20. Zero, negative,
// overflowing and non-numeric values give nothing.
std::optional<int> ParseSize(std::string_view text) {
  int size = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), size);
  return result.ec == std::errc{} && size > 0 ? std::optional(size) : std::nullopt;
}

}  // namespace

void FindRichLabels(std::u16string_view text, std::vector<RichLabel>& labels) {
  static LabelPairing pairing;
  pairing.Find(text, labels);
}

TextStyle ApplyRichLabel(std::u16string_view content, TextStyle outer, uint8_t textAlpha) {
  const LabelText label(content);
  const std::string_view name = label.Name();
  TextStyle style = outer;
  if (name == "b") {
    style.fontStyle = style.fontStyle | FontStyle::Bold;
  } else if (name == "i") {
    style.fontStyle = style.fontStyle | FontStyle::Italic;
  } else if (name == "size") {
    if (const auto size = ParseSize(label.Value())) style.size = size;
  } else if (name == "color") {
    if (const auto color = ParseColor(label.Value())) {
      // The factor is the alpha of the whole text, not of the outer label, so nested colours do
      // not fade twice. Alpha 128 in text of alpha 128 gives 128 * 128 / 255 = 64.
      style.color = {color->r, color->g, color->b, static_cast<uint8_t>(color->a * textAlpha / 255)};
    }
  }
  return style;
}

}  // namespace Engine

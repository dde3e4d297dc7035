/*
 * Turns chat markup into a string for the text generator and one CharInfo for each of its UTF-16
 * units. Parse runs the Parser once over the content, which cuts it at brackets, tracks open
 * ranges and puts placeholders in for emoji. KeepLongEmojiWhole works on that result and adds line
 * feeds to both lists together, so text_ and chars_ stay equal in length. FindDrawn and
 * GetEmojiIndex rely on that when they map positions to drawn characters.
 */
#include "widgets/emoji/emoji_markup.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/canvas/text/rich_text.h"
#include "platform/canvas/text/text_generator.h"
#include "platform/canvas/text/utf16.h"

namespace Engine {
namespace {

constexpr char16_t kNoBreakSpace = u'\u00A0';
constexpr std::u16string_view kDigits = u"0123456789";
constexpr std::u16string_view kSizeOpening = u"<size=";
constexpr std::u16string_view kSizeClosing = u"</size>";
// Nine digits fit an int32_t whatever they are, so the unsigned reading needs no overflow check.
constexpr size_t kMostButtonDigits = 9;
/// Every line feed that is put in needs a new layout. Once so many characters have been laid out for one text, which
/// no honest chat line comes near, its remaining long emoji may split.
constexpr size_t kLineBreakingBudget = 100'000;

// Counts leading digits only; the minimum turns npos, for text that is digits throughout, into its
// length.
size_t CountDigits(std::u16string_view text) { return std::min(text.find_first_not_of(kDigits), text.size()); }

// Finds the first line that starts after `first`; the two share a line if it starts after `last`
// too. With lines starting at 0 and 10, characters 8 and 10 are split, 8 and 9 are not.
bool IsSameLine(const TextGenerator& layout, int first, int last) {
  const auto next = std::ranges::upper_bound(layout.Lines(), first, {}, &UILineInfo::startCharIdx);
  return next == layout.Lines().end() || next->startCharIdx > last;
}

}  // namespace

int GetEmojiSize(const EmojiTextSetting& setting, const EmojiInfo& emoji) {
  if (emoji.IsIgnoreScale()) return -1;
  for (const auto& [applies, scale] :
       {std::pair{emoji.IsNormalEmoji(), setting.emojiScale}, std::pair{emoji.IsBigEmoji(), setting.bigEmojiScale},
        std::pair{emoji.IsLongEmoji(), setting.longEmojiScale}}) {
    // Rounds down: a scale of 1.5 on a font size of 25 gives 37.
    if (applies && scale != 1) return std::min(Math::FloorToInt(scale * setting.fontSize), setting.largestEmojiSize);
  }
  return -1;
}

class EmojiTextHandle::Parser {
 public:
  Parser(EmojiTextHandle& out, const EmojiTable& table, const EmojiTextSetting& setting)
      : out_(out), table_(table), setting_(setting) {}

  void Read(std::u16string_view content) {
    rest_ = content;
    while (!rest_.empty()) {
      if (rest_.front() == u'<') {
        ReadElement(u"<[>", &Parser::EndLabel);
      } else if (rest_.front() == u'[') {
        ReadElement(u"<[]", &Parser::EndEmoji);
      } else {
        Output(Take(rest_.find_first_of(u"<[")));
      }
    }
  }

 private:
  /// The labels that open and close a layer. Stray closings count too, and take as many openings to make up for.
  struct Range {
    std::u16string_view label;
    EmojiLayer layer;
    int depth = 0;
  };

  std::u16string_view Take(size_t count) {
    const std::u16string_view taken = rest_.substr(0, count);
    rest_.remove_prefix(taken.size());
    return taken;
  }

  /// The last of `stops` is the closing bracket. At any other the element so far is plain text.
  void ReadElement(std::u16string_view stops, void (Parser::*end)(std::u16string_view)) {
    // The search skips the opening bracket at 0, so at least one character is taken and Read comes
    // to an end. In "[a<b" it stops at "<": "[a" goes out as text and "<" starts the next element.
    // Without a stop, npos takes the whole rest.
    const size_t stop = rest_.find_first_of(stops, 1);
    const bool isClosed = stop != rest_.npos && rest_[stop] == stops.back();
    isClosed ? (this->*end)(Take(stop + 1)) : Output(Take(stop));
  }

  static std::u16string_view Inside(std::u16string_view element) { return element.substr(1, element.size() - 2); }

  void EndLabel(std::u16string_view label) {
    const bool isClosing = Inside(label).starts_with(u'/');
    const auto range = std::ranges::find(ranges_, Inside(label).substr(isClosing), &Range::label);
    if (range == ranges_.end()) return Output(label);

    range->depth += isClosing ? -1 : 1;
    layers_ = range->depth > 0 ? layers_ | range->layer : layers_ & ~range->layer;
    // Indices are not stacked: after an inner closing, what remains of an outer button range has
    // index -1.
    if (range->layer == buttonLayer) buttonIndex_ = isClosing ? -1 : TakeButtonIndex();
    if (range->layer == underLineLayer && !isClosing) ++lineIndex_;
  }

  /// Anything but a number in angle brackets is left to be read as markup of its own.
  int32_t TakeButtonIndex() {
    if (!rest_.starts_with(u'<')) return -1;
    if (setting_.isSignedButtonIndex) return TakeSignedButtonIndex();
    // One character more than the most digits is looked at, so that a tenth digit or the closing
    // bracket shows. For "<12>" the count is 2, and Take(4) consumes the brackets as well.
    const std::u16string_view ahead = rest_.substr(1, kMostButtonDigits + 1);
    const size_t count = CountDigits(ahead);
    if (count == 0 || count > kMostButtonDigits || (count < ahead.size() && ahead[count] != u'>')) return -1;
    int32_t index = 0;
    for (const char16_t digit : Take(count + 2).substr(1, count)) index = index * 10 + (digit - u'0');
    return index;
  }

  /// A sign and digits up to the next ">", which must make a 32-bit number.
  int32_t TakeSignedButtonIndex() {
    const size_t end = rest_.find(u'>', 1);
    if (end == rest_.npos) return -1;
    std::u16string_view number = rest_.substr(1, end - 1);
    const bool isNegative = number.starts_with(u'-');
    if (isNegative || number.starts_with(u'+')) number.remove_prefix(1);
    if (number.empty() || CountDigits(number) != number.size()) return -1;
    int64_t value = 0;
    for (const char16_t digit : number) {
      value = value * 10 + (digit - u'0');
      // Checked after each digit, so the 64-bit value cannot overflow however long the number is.
      // The added 1 admits -2147483648.
      if (value > int64_t{std::numeric_limits<int32_t>::max()} + isNegative) return -1;
    }
    // Consumed only once the number is known to be good; the earlier returns leave it to be read
    // as markup.
    Take(end + 1);
    return static_cast<int32_t>(isNegative ? -value : value);
  }

  void EndEmoji(std::u16string_view element) {
    // "[!name]" becomes "[" and "name]", which are output directly and so not looked up as an
    // emoji.
    if (Inside(element).starts_with(u'!')) {
      Output(u"[");
      return Output(element.substr(2));
    }
    const auto found = table_.find(Inside(element));
    found != table_.end() ? InsertEmoji(found->second) : Output(element);
  }

  void InsertEmoji(const EmojiInfo& emoji) {
    const int size = GetEmojiSize(setting_, emoji);
    if (size >= 0) Output(ToUtf16(fmt::format("<size={}>", size)));
    CharInfo info = Current();
    // An emoji can lose a range that surrounds it, and then must lose that range's index too, or
    // it would still seem to belong there. The size labels around it go through Output and keep
    // the current ranges.
    info.customLayer = (info.customLayer | emojiLayer) & ~setting_.emojiDropsLayers;
    if (!info.Has(buttonLayer)) info.buttonIndex = -1;
    if (!info.Has(underLineLayer)) info.lineIndex = -1;
    info.emoji = emoji;
    out_.text_.append(emoji.PlaceholderCount(), kEmojiChar);
    // Each placeholder of a long emoji gets the same info.
    out_.chars_.resize(out_.text_.size(), info);
    if (size >= 0) Output(kSizeClosing);
  }

  CharInfo Current() const {
    return {layers_, layers_ & buttonLayer ? buttonIndex_ : -1, layers_ & underLineLayer ? lineIndex_ : -1};
  }

  void Output(std::u16string_view text) {
    // `chars_` is then grown to match, which gives only the new characters the current state.
    std::ranges::replace_copy(text, std::back_inserter(out_.text_), u' ', kNoBreakSpace);
    out_.chars_.resize(out_.text_.size(), Current());
  }

  EmojiTextHandle& out_;
  const EmojiTable& table_;
  const EmojiTextSetting& setting_;
  std::u16string_view rest_;
  std::array<Range, 3> ranges_{{{u"button", buttonLayer}, {u"line", underLineLayer}, {u"flash", flashLayer}}};
  uint8_t layers_ = 0;
  int32_t buttonIndex_ = -1;
  int32_t lineIndex_ = -1;
};

void EmojiTextHandle::Parse(std::u16string_view content, const EmojiTable* table, const EmojiTextSetting& setting) {
  Clear();
  if (table) return Parser(*this, *table, setting).Read(content);
  text_ = content;
  chars_.resize(text_.size());
}

void EmojiTextHandle::KeepLongEmojiWhole(TextGenerationSettings settings) {
  // Shared by successive calls, so they must not overlap.
  static TextGenerator layout;
  settings.generateOutOfBounds = true;
  bool isLaidOut = false;
  size_t spent = 0;
  for (int i = 0; i < std::ssize(chars_);) {
    const int count = chars_[i].emoji.PlaceholderCount();
    // Lays out only when a long emoji is met and the last layout is out of date, so text without
    // long emoji costs none.
    if (count > 1 && !std::exchange(isLaidOut, true)) {
      if (spent > kLineBreakingBudget) return;
      layout.Populate(text_, settings);
      spent += text_.size();
    }
    if (count > 1 && !IsSameLine(layout, i, i + count - 1)) {
      // Earlier line feeds are subtracted to get the position in the text as it was: a second one
      // put in at 12 is recorded as 11.
      lineFeedOffsets_.push_back(i - static_cast<int>(lineFeedOffsets_.size()));
      text_.insert(i, 1, u'\n');
      // `i` moves on to the emoji itself, which is then stepped over whole. It gets one line feed
      // at most, even if it is too wide for a line.
      chars_.emplace(chars_.begin() + i++);
      isLaidOut = false;
    }
    i += count;
  }
}

void EmojiTextHandle::Clear() {
  text_.clear();
  chars_.clear();
  lineFeedOffsets_.clear();
}

bool EmojiTextHandle::HasEmoji() const {
  return std::ranges::any_of(chars_, [](const CharInfo& info) { return info.Has(emojiLayer); });
}

void EmojiTextHandle::FindDrawn(std::vector<int32_t>& positions, std::vector<RichLabel>& labels) const {
  positions.clear();
  labels.clear();
  FindRichLabels(text_, labels);
  std::erase_if(labels, [](const RichLabel& label) { return !label.isHidden; });
  auto label = labels.begin();
  for (int i = 0; i < std::ssize(text_); ++i) {
    if (label != labels.end() && label->begin == i) {
      // Goes to the label's last character, as the loop's own step then passes it. This walk needs
      // the labels in ascending order.
      i = label++->end - 1;
    } else if (text_[i] != u'\n' && text_[i] != u'\t') {
      positions.push_back(i);
    }
  }
}

std::vector<int32_t> EmojiTextHandle::GetEmojiIndex() const {
  std::vector<int32_t> positions;
  std::vector<RichLabel> labels;
  FindDrawn(positions, labels);
  std::vector<int32_t> indices;
  // For "a", an emoji, "b" and another emoji the result is 1 and 3; size labels that take effect
  // do not shift it.
  for (int32_t drawn = 0; drawn < std::ssize(positions); ++drawn) {
    if (chars_[positions[drawn]].Has(emojiLayer)) indices.push_back(drawn);
  }
  return indices;
}

std::u16string WithoutSizeLabels(std::u16string_view text) {
  // Gives the length of a size label at the front of what is left, or 0. "<size=37>" gives 9,
  // while "<size=>" has no digits and is kept as text.
  const auto labelLength = [&]() -> size_t {
    if (text.starts_with(kSizeClosing)) return kSizeClosing.size();
    if (!text.starts_with(kSizeOpening)) return 0;
    const size_t end = kSizeOpening.size() + CountDigits(text.substr(kSizeOpening.size()));
    return end > kSizeOpening.size() && text.substr(end).starts_with(u'>') ? end + 1 : 0;
  };
  std::u16string kept;
  while (!text.empty()) {
    const size_t length = labelLength();
    if (length == 0) kept += text.front();
    text.remove_prefix(std::max<size_t>(length, 1));
  }
  return kept;
}

}  // namespace Engine

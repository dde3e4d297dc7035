/*
 * Turns JSON text into a tree of JsonElement by recursive descent, without a separate token stage.
 * Each entry point at the end builds a short-lived Reader, whose index_ is the one piece of state
 * that moves. ReadElement picks a method by the first character, and arrays and objects call back
 * into it one level deeper. Both dialects share this path and differ in the root they accept, in
 * repeated keys, in what belongs to a number and in whether escapes are decoded. Bad syntax leaves
 * as a JsonAnalysisException with a position, while text that stops short leaves as
 * std::out_of_range from Peek, except right after a backslash.
 */
#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "foundation/json/json.h"
#include "foundation/text/unicode_numbers.h"
#include "platform/canvas/text/utf16.h"

namespace Quorvel {
namespace {

// QueryService refuses a repeated key and keeps string contents as written, escapes included.
// Standard decodes escapes and hands a repeated key to Set again.
enum class Dialect { QueryService, Standard };

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }

bool IsHex(char32_t c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Wider than the four blanks of standard JSON, and the same for both dialects.
bool IsBlank(char32_t c) {
  return (c >= '\t' && c <= '\r') || (c >= 0x2000 && c <= 0x200A) ||
         std::u32string_view(U" \u0085\u00A0\u1680\u2028\u2029\u202F\u205F\u3000").find(c) != std::u32string_view::npos;
}

/// Reads over UTF-16 units, the measure in which error positions are reported and "\u" escapes are written.
class Reader {
 public:
  Reader(std::string_view text, Dialect dialect) : text_(Engine::ToUtf16(text)), dialect_(dialect) {}

  // Reading stops at the root's closing bracket, so text after it is not looked at. The root
  // counts as depth 1, as an outermost container does in the other dialect.
  JsonElement ReadQueryRoot() {
    SkipBlanks();
    // Any other first character counts as the opening brace.
    if (Take() == '[') return ReadArray(1);
    return ReadObject(1);
  }

  // Depth 0 leaves room for a bare value as root; a container there becomes depth 1. Anything but
  // blanks after the root is an error.
  JsonElement ReadStandardRoot() {
    JsonElement root = ReadElement(0);
    SkipBlanks();
    if (!AtEnd()) FailOnCharacter(index_);
    return root;
  }

 private:
  bool AtEnd() const { return index_ == text_.size(); }

  char16_t Peek() const {
    if (AtEnd()) throw std::out_of_range("The JSON text ends too early");
    return text_[index_];
  }

  char16_t Take() {
    const char16_t c = Peek();
    ++index_;
    return c;
  }

  // Throws at the end of the text instead of returning false. The character taken doubles as the
  // true result, which works because no caller asks for a NUL.
  bool TakeIf(char16_t wanted) { return Peek() == wanted && Take(); }

  void SkipBlanks() {
    while (!AtEnd() && IsBlank(text_[index_])) ++index_;
  }

  std::string Utf8(size_t start, size_t length) const {
    return Engine::ToUtf8(std::u16string_view(text_).substr(start, length));
  }

  [[noreturn]] static void Fail(const std::string& message, size_t index) {
    throw JsonAnalysisException(message, static_cast<int>(index));
  }

  // Callers get here after Peek or AtEnd has shown that index lies inside the text, so there is a
  // character to quote.
  [[noreturn]] void FailOnCharacter(size_t index, std::string_view hint = {}) const {
    Fail(fmt::format("不能识别的字符“{}”！{}", Utf8(index, 1), hint), index);
  }

  void CheckDepth(int depth) const {
    // The opening bracket has just been taken, so index_ - 1 is its position.
    if (depth > JsonConvert::kMaxDepth) Fail(fmt::format("JSON嵌套超过{}层！", JsonConvert::kMaxDepth), index_ - 1);
  }

  /// After an item: true at a comma, false at the closing bracket.
  bool MoreFollows(char16_t closer) {
    SkipBlanks();
    if (TakeIf(closer)) return false;
    if (!TakeIf(',')) FailOnCharacter(index_);
    return true;
  }

  JsonArray ReadArray(int depth) {
    CheckDepth(depth);
    JsonArray array;
    do {
      SkipBlanks();
      // Tested in every round, so "[]" and "[1,]" both end here. ReadObject tests once before its
      // loop and refuses a comma right before the brace.
      if (TakeIf(']')) break;
      array.push_back(ReadElement(depth));
    } while (MoreFollows(']'));
    return array;
  }

  JsonObject ReadObject(int depth) {
    CheckDepth(depth);
    JsonObject object;
    SkipBlanks();
    if (TakeIf('}')) return object;
    do {
      SkipBlanks();
      if (!TakeIf('"')) FailOnCharacter(index_, "应为“\"”");
      std::string key = ReadString();
      // Tested before the value is read, so the reported position is the one just after the key's
      // closing quote.
      if (dialect_ == Dialect::QueryService && object.ContainsKey(key)) {
        Fail(fmt::format("已经添加键值：“{}”", key), index_);
      }
      SkipBlanks();
      if (!TakeIf(':')) FailOnCharacter(index_);
      object.Set(std::move(key), ReadElement(depth));
    } while (MoreFollows('}'));
    return object;
  }

  JsonElement ReadElement(int depth) {
    SkipBlanks();
    const char16_t first = Take();
    switch (first) {
      case '"': return ReadString();
      case '[': return ReadArray(depth + 1);
      case '{': return ReadObject(depth + 1);
      case 't': return ReadWord(u"rue", true, "读取布尔值出错！");
      case 'f': return ReadWord(u"alse", false, "读取布尔值出错！");
      case 'n': return ReadWord(u"ull", {}, "读取null出错！");
    }
    if (first == '-' || IsDigit(first)) return ReadNumber();
    Fail(fmt::format("未知Element“{}”应该为【[、{{、\"、true、false、null】", Utf8(index_ - 1, 1)), index_ - 1);
  }

  // The caller has taken the first letter, so rest is what remains of the word. What follows the
  // word is not checked here: in "truex" the x is refused by whoever reads on.
  JsonElement ReadWord(std::u16string_view rest, JsonElement value, const char* message) {
    for (const char16_t letter : rest) {
      if (!TakeIf(letter)) Fail(message, index_);
    }
    return value;
  }

  /// The query service's reader takes in a number of any script, then refuses all but 0 to 9 as it converts them.
  bool ContinuesNumber(char16_t c) const {
    if (dialect_ == Dialect::QueryService) return IsUnicodeNumber(c) || c == '.';
    // Signs are let in anywhere in the run; whether they stand in the right place is left to the
    // conversion in ReadNumber.
    const bool isExponentPart = c == 'e' || c == 'E' || c == '+' || c == '-';
    return IsDigit(c) || c == '.' || isExponentPart;
  }

  JsonNumber ReadNumber() {
    // ReadElement has taken the first digit or the minus, so the number starts one unit back.
    const size_t start = index_ - 1;
    while (!AtEnd() && ContinuesNumber(text_[index_])) ++index_;
    // Inside the query service's root a number is never last: one that is was cut off.
    if (dialect_ == Dialect::QueryService) Peek();

    const std::string digits = Utf8(start, index_ - start);
    const char* end = digits.data() + digits.size();
    JsonNumber number = 0;
    const auto [stop, error] = std::from_chars(digits.data(), end, number);
    // Both tests are needed. A lone "-" sets error, whereas "1-2" in the standard dialect converts
    // to 1 without one and shows its fault only by stopping before the end.
    if (error != std::errc{} || stop != end) Fail("不能识别的数字类型！", index_);
    return number;
  }

  JsonString ReadString() {
    const size_t start = index_;
    std::u16string decoded;
    while (!TakeIf('"')) {
      const char16_t c = Take();
      // Looks at the raw character, not the decoded one, so a written "\n" escape passes.
      if (c == '\n' || c == '\r') Fail("传入的JSON字符串内容中不允许有换行！", index_ - 1);
      const char16_t meant = c == '\\' ? ReadEscape() : c;
      if (dialect_ == Dialect::Standard) decoded += meant;
    }
    return dialect_ == Dialect::Standard ? Engine::ToUtf8(decoded) : Utf8(start, index_ - 1 - start);
  }

  /// After the backslash. An unknown escape stands for its own letter.
  char16_t ReadEscape() {
    // Tested before Take, so that a text ending in a backslash gives a JsonAnalysisException with
    // a position rather than Peek's exception.
    if (AtEnd()) Fail("未知的结尾！", index_ - 1);
    switch (const char16_t letter = Take()) {
      case 'b': return '\b';
      case 'f': return '\f';
      case 'n': return '\n';
      case 'r': return '\r';
      case 't': return '\t';
      case 'u': return ReadCodeUnit();
      default: return letter;
    }
  }

  char16_t ReadCodeUnit() {
    char digits[4];
    for (char& digit : digits) {
      if (!IsHex(Peek())) Fail("不是有效的Unicode字符！", index_);
      // The narrowing loses nothing, since IsHex lets only ASCII through.
      digit = static_cast<char>(Take());
    }
    uint16_t unit = 0;
    // Four hex digits reach at most FFFF, which fits unit, so the result needs no check; "0041"
    // gives 0x41, the letter A.
    std::from_chars(std::begin(digits), std::end(digits), unit, 16);
    return unit;
  }

  const std::u16string text_;
  const Dialect dialect_;
  size_t index_ = 0;
};

}  // namespace

JsonElement JsonConvert::AnalysisJson(std::string_view text) {
  return Reader(text, Dialect::QueryService).ReadQueryRoot();
}

JsonElement JsonConvert::ParseStandard(std::string_view text) {
  return Reader(text, Dialect::Standard).ReadStandardRoot();
}

}  // namespace Quorvel

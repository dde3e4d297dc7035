/*
 * Builds a JSON object as text: members are escaped, joined by commas in one string, and wrapped
 * in braces by Finish.
 */
#include "foundation/json/json_writer.h"

#include <fmt/format.h>

namespace Quorvel {
namespace {

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and land
    // in this branch.
    if (static_cast<unsigned char>(c) < ' ') {
      quoted += fmt::format("\\u{:04x}", static_cast<int>(c));
      continue;
    }
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace

JsonWriter& JsonWriter::Text(std::string_view key, std::string_view value) { return Member(key, Quoted(value)); }
JsonWriter& JsonWriter::Number(std::string_view key, int64_t value) { return Member(key, std::to_string(value)); }

JsonWriter& JsonWriter::Member(std::string_view key, std::string_view json) {
  // json goes in unescaped, so it must already be a valid JSON value.
  members += fmt::format("{}{}:{}", members.empty() ? "" : ",", Quoted(key), json);
  return *this;
}

}  // namespace Quorvel

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Quorvel {

/// Writes a flat record as one ordinary JSON object, with its members in the order given.
class JsonWriter {
 public:
  JsonWriter& Text(std::string_view key, std::string_view value);
  JsonWriter& Number(std::string_view key, int64_t value);

  std::string Finish() const { return "{" + members + "}"; }

 private:
  JsonWriter& Member(std::string_view key, std::string_view json);

  std::string members;
};

}  // namespace Quorvel

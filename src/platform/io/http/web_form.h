#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/bytes.h"

namespace Engine {

/// The body of a form POST. It is URL-encoded while it holds only text fields, and multipart once it holds a file.
class WebForm {
 public:
  struct Encoded {
    std::string contentType;
    Bytes body;
  };

  void AddField(std::string_view name, std::string_view value);
  /// Without a file name the field's name is used; without a type, "application/octet-stream".
  void AddBinaryData(std::string_view name, ByteSpan content, std::string_view fileName = {},
                     std::string_view mimeType = {});

  Encoded Encode() const;

 private:
  struct Field {
    std::string name;
    std::string content;
    std::optional<std::string> fileName;
    std::string mimeType;
  };

  Encoded EncodeAsQuery() const;
  Encoded EncodeAsMultipart() const;

  std::vector<Field> fields_;
};

}  // namespace Engine

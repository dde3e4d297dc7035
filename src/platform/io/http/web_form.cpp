/*
 * Collects form fields and encodes them as one request body. A field with a file name is a file,
 * and one such field switches the whole form from the query encoding to multipart. Encoding leaves
 * the form unchanged, so it can be repeated, though each multipart run picks a new boundary.
 */
#include "platform/io/http/web_form.h"

#include <fmt/format.h>

#include <algorithm>
#include <random>

#include "platform/io/http/url.h"

namespace Engine {
namespace {

// Four 32-bit values give 32 hex digits. The contents are not searched for the boundary; its
// randomness is what keeps them apart.
std::string RandomBoundary() {
  std::random_device random;
  return fmt::format("{:08x}{:08x}{:08x}{:08x}", random(), random(), random(), random());
}

/// Keeps a name from ending its quotes or its header line, the way browsers do.
std::string HeaderSafe(std::string_view text) {
  std::string safe;
  for (const char& c : text) {
    const std::string_view character(&c, 1);
    safe += c == '"' || c == '\r' || c == '\n' ? PercentEncode(character) : character;
  }
  return safe;
}

}  // namespace

void WebForm::AddField(std::string_view name, std::string_view value) {
  fields_.push_back({std::string(name), std::string(value), std::nullopt, {}});
}

void WebForm::AddBinaryData(std::string_view name, ByteSpan content, std::string_view fileName,
                            std::string_view mimeType) {
  fields_.push_back({std::string(name), std::string(AsText(content)), std::string(fileName.empty() ? name : fileName),
                     std::string(mimeType.empty() ? "application/octet-stream" : mimeType)});
}

WebForm::Encoded WebForm::Encode() const {
  const bool hasFile = std::ranges::any_of(fields_, [](const Field& field) { return field.fileName.has_value(); });
  return hasFile ? EncodeAsMultipart() : EncodeAsQuery();
}

WebForm::Encoded WebForm::EncodeAsQuery() const {
  std::string body;
  for (const Field& field : fields_) {
    // Each pair holds at least "=", so an empty body marks the first one: ("a", "1 2") and ("b",
    // "") give "a=1%202&b=".
    body += fmt::format("{}{}={}", body.empty() ? "" : "&", PercentEncode(field.name), PercentEncode(field.content));
  }
  return {"application/x-www-form-urlencoded", ToBytes(body)};
}

WebForm::Encoded WebForm::EncodeAsMultipart() const {
  const std::string boundary = RandomBoundary();
  std::string body;
  for (const Field& field : fields_) {
    body += fmt::format("--{}\r\nContent-Disposition: form-data; name=\"{}\"", boundary, HeaderSafe(field.name));
    if (field.fileName) {
      body +=
          fmt::format("; filename=\"{}\"\r\nContent-Type: {}", HeaderSafe(*field.fileName), HeaderSafe(field.mimeType));
    }
    // The blank line ends the part's headers. The last line break belongs to the next boundary,
    // not to the content, which goes in unescaped.
    body += fmt::format("\r\n\r\n{}\r\n", field.content);
  }
  body += fmt::format("--{}--\r\n", boundary);
  return {"multipart/form-data; boundary=" + boundary, ToBytes(body)};
}

}  // namespace Engine

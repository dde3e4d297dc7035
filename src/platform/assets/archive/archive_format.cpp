/*
 * Holds the checksum and name rules that reading and writing archives share, so that both sides
 * agree.
 */
#include "platform/assets/archive/archive_format.h"

#include <lzma.h>

namespace Engine {

uint32_t ArchiveFormat::Checksum(ByteSpan bytes) { return lzma_crc32(bytes.data(), bytes.size(), 0); }

// Changes only ASCII letters, whatever the locale, and leaves the bytes of other UTF-8 characters
// alone.
std::string ArchiveFormat::LowerCase(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  }
  return lower;
}

// Only the last dot counts: "a/b.tar.gz" gives "b.tar". Without a slash or a dot, npos keeps the
// text whole.
std::string_view ArchiveFormat::Stem(std::string_view path) {
  path.remove_prefix(path.rfind('/') + 1);
  return path.substr(0, path.rfind('.'));
}

}  // namespace Engine

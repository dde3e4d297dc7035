#pragma once

#include <string>
#include <string_view>

#include "platform/io/bytes.h"

/// An archive file. Texts follow their int32 length.
///
///     header   magic, version, CRC-32 of all that follows (uint32 each)
///     index    the archive's name; a count; then for each asset, sorted by name:
///              name, type name, listed (bool), data (as a text)
///     data     the asset's own name; for a template the shape of its tree; the fields
///
/// A reference among the fields is a Target, then an int32 position in the tree, or an archive, asset and type name.
namespace Engine::ArchiveFormat {

inline constexpr uint32_t kMagic = 0x52415651;  // "QVAR"
inline constexpr uint32_t kVersion = 1;

enum class Target : uint8_t { None, InTree, Asset };

uint32_t Checksum(ByteSpan bytes);
std::string LowerCase(std::string_view name);
/// A path without its folders and extension.
std::string_view Stem(std::string_view path);

}  // namespace Engine::ArchiveFormat

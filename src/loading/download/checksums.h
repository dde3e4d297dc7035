#pragma once

#include <string>
#include <string_view>

#include "platform/io/bytes.h"
#include "platform/objects/object.h"

// Every file of the content network is named "name_checksum". A checksum of 32 small hexadecimal digits is the file's
// MD5; one of any other form only tells versions apart, and nothing can be checked against it.
//
// This catches what a network, a cache or a disk has spoilt. It is no signature: against an attacker there is https.
namespace Quorvel::Download {

/// False if `checksum` is a digest, and not that of `file`.
bool MatchesChecksum(ByteSpan file, std::string_view checksum);
/// Whether `checksum` is a digest, against which a file can be checked.
bool IsDigest(std::string_view checksum);

/// The checksum to hold a pack to, by its path under the content address; empty if none is known.
std::string ChecksumOfPack(std::string_view relativePath);

}  // namespace Quorvel::Download

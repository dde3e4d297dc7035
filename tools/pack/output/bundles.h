#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/packs/pack_file.h"
#include "loading/packs/lzma_bundles.h"

namespace Quorvel::Pack {

class Context;
class JsonNode;

// The client fetches these three at start-up and keeps them, so no bundle has to list them as dependencies.
inline constexpr std::string_view kSettingsBundle = "misc/bundle";
inline constexpr std::string_view kMaterialsBundle = "misc/material";
inline constexpr std::string_view kShadersBundle = "shaders";

/// Builds and publishes every bundle, and writes the manifest.
void WriteBundles(Context& context);
/// Builds the packs that "packs.json" asks for, and the one for start-up.
void WriteBundlePacks(Context& context);

/// Publishes a pack of something else than bundles, and lists it in the table that WriteBundlePacks writes.
void AddListedPack(Context& context, std::string name, Bytes file);

/// The member's key becomes part of a file name.
void CheckPackName(const JsonNode& pack);
/// A pack file of built bundles.
Bytes PackBundles(const Context& context, std::span<const std::string> bundleNames,
                  PackEncoding encoding = PackEncoding::Brotli);
/// Publishes such a pack, and gives its row for a table of packs.
LzmaItem PublishBundlePack(Context& context, std::string name, std::vector<std::string> bundleNames);
Bytes WritePackTable(std::span<const LzmaItem> packs);

}  // namespace Quorvel::Pack

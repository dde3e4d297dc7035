#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "foundation/packs/shared_buffers.h"
#include "platform/io/bytes.h"
#include "platform/objects/object.h"

namespace Quorvel {

/// Reads the start-up configuration, the one pack that holds every table needed before anything else can be loaded,
/// and hands each section to its owner.
class WebGLInitCfgLzmaBundle {
 public:
  enum class SerializeID : int32_t {
    StringPool,
    AssetBundleManifest,
    LuaAssetBundleManifest,
    LzmaInfo,
    Database,
    StealDownload,
    StealDownload1,
    LuaConfuse,
    AliasAtlas,
    StealLoad,
    StealLoad1,
    UILod,
    MaterialDatas,
    RGUIDatas,
    RSceneLogicDatas,
    Max,
  };
  static constexpr int kSectionCount = static_cast<int>(SerializeID::Max);
  static constexpr std::string_view kPackName = "lzmas/initcfg_brotli";

  /// Gives false for a malformed section. The bytes last only as long as the call.
  using SectionReader = std::function<bool(ByteSpan section)>;
  /// The same, told where the section lies in the configuration, for a reader whose log gives positions.
  using PlacedSectionReader = std::function<bool(ByteSpan section, size_t position)>;

  /// For the sections that higher layers own: idle-time lists, materials, entities and scenes. It stays across
  /// restarts. A section without a reader is skipped.
  static void SetSectionReader(SerializeID section, SectionReader reader);
  static void SetPlacedSectionReader(SerializeID section, PlacedSectionReader reader);

  /// Takes the buffer over. False if the pack or any section is unreadable; the cached copy at `filePath` is then gone.
  static bool ReadLzma(std::string_view lzmaName, std::string_view md5, SharedBufferPtr buffer,
                       std::string_view filePath);
};

}  // namespace Quorvel

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/packs/shared_buffers.h"
#include "platform/io/bytes.h"
#include "platform/objects/object.h"

namespace Quorvel {

/// One pack of bundles, as the start-up configuration lists it.
struct LzmaItem {
  std::string lzmaName;
  std::string md5;
  int32_t size = 0;
  std::vector<std::string> abNameList;
  /// It has still to be read. Afterwards its bundles are fetched singly.
  bool valid = false;
};

/// Bundles that are needed together travel in one compressed pack. This keeps the table of those packs, and cuts a
/// downloaded one up into the bundle cache, which holds each bundle for five minutes even if nobody asks for it.
class WebGLLzmaBundles {
 public:
  using Name = std::string_view;

  static constexpr Name initResLzma = "lzmas/initres_brotli";
  static constexpr Name loginBaseresLzma = "lzmas/login_baseres_brotli";
  static constexpr Name loginAttachresLzma = "lzmas/login_attachres_brotli";
  static constexpr Name gameBaseres_lzma = "lzmas/game_baseres_brotli";
  static constexpr Name gameBaseResXinshou_lzma = "lzmas/game_baseres_xinshou_brotli";
  static constexpr Name gameAttachres_lzma = "lzmas/game_attachres_brotli";
  static constexpr Name gameAttachresXinshou_lzma = "lzmas/game_attachres_xinshou_brotli";
  static constexpr Name xinshouscene_lzma = "lzmas/xinshouscene_brotli";
  static constexpr Name xinshou0_lzma = "lzmas/xinshou0_brotli";
  static constexpr Name xinshou1_lzma = "lzmas/xinshou1_brotli";

  static void Initialize();
  /// Opens the next three bundles of the packs being read in the background.
  static void Update();
  /// Forgets the table, and drops background reads without calling them back.
  static void OnGameStop();

  static bool ReadLzmaInfoInBuffer(ByteSpan section);
  /// Adds the interface's level-of-detail packs. The manifest never sends requests to these.
  static bool ReadUILodLzmaInfoInBuffer(ByteSpan section);

  /// What the pack's file name ends in: its checksum, or for the first resources the content version.
  static std::string GetLzmaMd5(Name lzmaName);
  /// These two, like the above, give the empty text for an unknown pack.
  static std::string GetListedMd5(Name lzmaName);
  static std::string GetFirstABName(Name lzmaName);
  /// Null for an unknown pack.
  static const std::vector<std::string>* GetAllABName(Name lzmaName);
  static bool IsValid(Name lzmaName);
  static void InvalidLzmaItem(Name lzmaName);

  /// Takes the buffer over. False if the pack or any bundle of it is damaged; the sound bundles are cached all the
  /// same, and the pack's cached copy at `filePath` is gone.
  static bool ReadLzmaAndLoadAB(Name lzmaName, Name md5, SharedBufferPtr buffer, Name filePath);
  /// The same over the following frames. An unreadable pack is answered inside the call.
  static void AsyncReadLzmaAndLoadAB(Name lzmaName, Name md5, SharedBufferPtr buffer, Name filePath,
                                     std::function<void(bool success)> complete);
};

}  // namespace Quorvel

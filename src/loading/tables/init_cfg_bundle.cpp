/*
 * Unpacks the start-up configuration and passes each section to the reader registered under its
 * number. Built-in readers are set on first use, and higher layers add theirs through the setters
 * before the pack is read. ReadLzma checks the header, opens the pack, runs the readers in order
 * and then accepts or rejects the pack. The first failing reader ends the run, and what earlier
 * sections filled stays in place.
 */
#include "loading/tables/init_cfg_bundle.h"

#include <array>

#include "foundation/log/login_log.h"
#include "foundation/packs/section_table.h"
#include "loading/packs/downloaded_pack.h"
#include "loading/packs/lzma_bundles.h"
#include "loading/tables/alias_atlas.h"
#include "loading/tables/bundle_manifest.h"
#include "loading/tables/database.h"
#include "loading/tables/lua_confuse.h"
#include "loading/tables/string_pool.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

using Self = WebGLInitCfgLzmaBundle;
using Readers = std::array<Self::PlacedSectionReader, Self::kSectionCount>;

// An empty reader must stay empty: wrapped in the lambda it would look set, and calling it would
// throw instead of skipping the section.
Self::PlacedSectionReader Placed(Self::SectionReader reader) {
  if (!reader) return nullptr;
  return [reader = std::move(reader)](ByteSpan section, size_t) { return reader(section); };
}

Readers& SectionReaders() {
  // Built on the first call, so a setter may run before or after any other use and still finds the
  // defaults in place.
  static Readers readers = [] {
    using Id = Self::SerializeID;
    Readers own;
    const auto set = [&](Id id, bool (*reader)(ByteSpan)) { own[static_cast<size_t>(id)] = Placed(reader); };
    set(Id::StringPool, StringPool::ReadDataInBuffer);
    set(Id::AssetBundleManifest, WebGLAssetBundleManifest::ReadDataInBuffer);
    set(Id::LuaAssetBundleManifest, WebGLAssetBundleManifest::ReadLuaDataInBuffer);
    set(Id::LzmaInfo, WebGLLzmaBundles::ReadLzmaInfoInBuffer);
    set(Id::Database, WebGLDatabase::ReadDataInBuffer);
    set(Id::LuaConfuse, WebGLLuaConfuse::ReadDataInBuffer);
    set(Id::AliasAtlas, WebGLAliasAtlas::ReadDataInBuffer);
    set(Id::UILod, WebGLLzmaBundles::ReadUILodLzmaInfoInBuffer);
    return own;
  }();
  return readers;
}

/// In the order of their numbers, which puts the string pool before all who name strings.
Result<> ReadSections(ByteSpan payload) {
  const Result<SectionTable> table = ReadSectionTable(payload);
  if (!table) return Failure{table.Error()};
  // A wrong count is logged but not fatal. With 17 sections the first 15 are read and the rest
  // ignored; with 12, the last three readers are not called.
  if (table->count != Self::kSectionCount) {
    Log::Error("[WebGLUnCompressCfg] ReadCfg, Error!, headCount数量不对，{}", table->count);
  }
  // Returns ahead of the Clear below, so an empty table leaves the manifest as it was.
  if (table->sections.empty()) return Fail("it has no sections");

  // A configuration that failed part-way has left its packs in the manifest.
  WebGLAssetBundleManifest::Clear();
  const Readers& readers = SectionReaders();
  for (size_t i = 0; i < std::min(table->sections.size(), readers.size()); ++i) {
    const Section& section = table->sections[i];
    if (readers[i] && !readers[i](section.bytes, section.position)) return Fail("section {} is malformed", i);
  }
  return {};
}

Result<> Read(DownloadedPack& pack) {
  if (const Result<> opened = pack.Open({"InItCfgDecompress"}); !opened) return opened;
  // The clock runs on through both steps, hence the subtraction below: 0.3 s here and 0.5 s at the
  // end log 0.2 s for the reading.
  const float secondsToOpen = pack.SecondsTaken();
  if (WebGLLoginLog::isOpenLog) {
    WebGLLoginLog::LogStep(
        fmt::format("[WebGLInitCfgLzmaBundle] ReadLzma，{}, Cost: {}s ", pack.DescribeSizes(), secondsToOpen));
  }
  const Result<> read = ReadSections(pack.Payload());
  if (WebGLLoginLog::isOpenLog) {
    WebGLLoginLog::LogStep(fmt::format("[WebGLInitCfgLzmaBundle] ReadLzma，反序列化读取数据：Cost: {}s ",
                                       pack.SecondsTaken() - secondsToOpen));
  }
  return read;
}

}  // namespace

void WebGLInitCfgLzmaBundle::SetSectionReader(SerializeID section, SectionReader reader) {
  SetPlacedSectionReader(section, Placed(std::move(reader)));
}

void WebGLInitCfgLzmaBundle::SetPlacedSectionReader(SerializeID section, PlacedSectionReader reader) {
  // Replaces whatever reader the section had, built-in ones included; an empty one makes the
  // section be skipped. `at` throws for a number outside the table, such as Max.
  SectionReaders().at(static_cast<size_t>(section)) = std::move(reader);
}

bool WebGLInitCfgLzmaBundle::ReadLzma(std::string_view lzmaName, std::string_view md5, SharedBufferPtr buffer,
                                      std::string_view filePath) {
  DownloadedPack pack(lzmaName, md5, std::move(buffer), filePath);
  // Checked before anything is unpacked, so a pack of the wrong length leaves the tables
  // untouched.
  if (!pack.HasSoundHeader()) {
    Log::Error("[WebGLInitCfgLzmaBundle] ReadLzma Fail, 大小不一致， {}, {}", pack.FileLength(), pack.ClaimedLength());
    pack.Reject();
    return false;
  }
  const Result<> read = Read(pack);
  if (!read) Log::Error("[WebGLInitCfgLzmaBundle] ReadLzma Fail, {}: {}", pack.Name(), read.Error());
  read ? pack.Accept() : pack.Reject();
  // Comes after the last reader has run, since the sections are views into this payload. A reader
  // must copy what it wants to keep.
  pack.ReleasePayload(DestroyType::Immediate);
  return static_cast<bool>(read);
}

}  // namespace Quorvel

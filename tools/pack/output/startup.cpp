#include "tools/pack/output/startup.h"

#include "foundation/packs/pack_file.h"
#include "platform/io/digests.h"
#include "tools/pack/context.h"

namespace Quorvel::Pack {
namespace {

/// A client on the backup address fetches this to learn that the primary is back.
constexpr char kMarkerFile[] = "SdkUse-NoDelete-DeleteWill-Crash-Crash-Crash.txt";

}  // namespace

void WriteStartup(Context& context) {
  // The configuration holds the checksums of everything else, so its own stands for all the content.
  Bytes configuration = WritePack(context.WriteSections());
  context.version = Md5Hex(configuration);
  context.startupPacks[std::string(WebGLInitCfgLzmaBundle::kPackName)] = std::move(configuration);

  for (const auto& [name, file] : context.startupPacks) context.cdn[name + '_' + context.version] = file;
  context.cdn["version.txt"] = ToBytes(context.version + "_content");
  context.cdn[kMarkerFile] = ToBytes("Clients fetch this file to see whether this address works.\n");
}

}  // namespace Quorvel::Pack

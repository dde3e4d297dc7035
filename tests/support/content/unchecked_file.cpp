#include "tests/support/content/unchecked_file.h"

#include <vector>

#include "foundation/packs/pack_file.h"
#include "foundation/text/text_edit.h"
#include "platform/io/files.h"

namespace Quorvel {

namespace fs = std::filesystem;

std::string MakeUnchecked(const fs::path& cdnFolder, std::string_view name) {
  const std::string version = Split(*ReadTextFile(cdnFolder / "version.txt"), '_').front();
  const std::string label(version.size(), 'x');  // As long as a digest, so that nothing moves in the tables.
  const std::string prefix = std::string(name) + '_';

  std::string digest;
  const std::vector<fs::path> files(fs::recursive_directory_iterator(cdnFolder), {});
  for (const fs::path& file : files) {
    const std::string path = file.lexically_relative(cdnFolder);
    const bool isWanted = path.starts_with(prefix) && path.size() == prefix.size() + label.size();
    if (isWanted) digest = path.substr(prefix.size());
    if (isWanted || path.ends_with(version)) {
      fs::rename(file, cdnFolder / (path.substr(0, path.size() - label.size()) + label));
    }
  }
  if (digest.empty()) throw std::runtime_error("Nothing is published as " + std::string(name));

  const fs::path configuration = cdnFolder / ("lzmas/initcfg_brotli_" + label);
  Result<OpenedPack> pack = OpenPack(*ReadFile(configuration));
  const std::string tables = ReplaceAll(AsText(pack->Payload()), digest, label);
  WebGLSharedBuffers::Release(std::move(pack->buffer), DestroyType::Immediate);
  if (!WriteFile(configuration, WritePack(AsBytes(tables))) ||
      !WriteTextFile(cdnFolder / "version.txt", label + "_a")) {
    throw std::runtime_error("The content cannot be changed");
  }
  return label;
}

}  // namespace Quorvel

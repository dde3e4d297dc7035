#include "tests/support/content/unchecked_file.h"

#include <functional>
#include <vector>

#include "foundation/packs/pack_file.h"
#include "foundation/text/text_edit.h"
#include "platform/io/digests.h"
#include "platform/io/files.h"

namespace Quorvel {
namespace {

namespace fs = std::filesystem;

/// Gives the file `name` the checksum that `rename` returns for it, which may also change the file, and lists it by
/// that. The start-up configuration, whose checksum is the content version, is renamed to a label of that length.
std::string Relabel(const fs::path& cdnFolder, std::string_view name,
                    const std::function<std::string(const fs::path& file, const std::string& label)>& rename) {
  const std::string version = Split(*ReadTextFile(cdnFolder / "version.txt"), '_').front();
  const std::string label(version.size(), 'x');  // As long as a digest, so that nothing moves in the tables.
  const std::string prefix = std::string(name) + '_';

  std::string digest;
  std::string renamed;
  const std::vector<fs::path> files(fs::recursive_directory_iterator(cdnFolder), {});
  for (const fs::path& file : files) {
    const std::string path = file.lexically_relative(cdnFolder);
    const bool isWanted = path.starts_with(prefix) && path.size() == prefix.size() + label.size();
    if (isWanted) {
      digest = path.substr(prefix.size());
      renamed = rename(file, label);
      fs::rename(file, cdnFolder / (prefix + renamed));
    } else if (path.ends_with(version)) {
      fs::rename(file, cdnFolder / (path.substr(0, path.size() - label.size()) + label));
    }
  }
  if (digest.empty()) throw std::runtime_error("Nothing is published as " + std::string(name));

  const fs::path configuration = cdnFolder / ("lzmas/initcfg_brotli_" + label);
  Result<OpenedPack> pack = OpenPack(*ReadFile(configuration));
  const std::string tables = ReplaceAll(AsText(pack->Payload()), digest, renamed);
  WebGLSharedBuffers::Release(std::move(pack->buffer), DestroyType::Immediate);
  if (!WriteFile(configuration, WritePack(AsBytes(tables))) ||
      !WriteTextFile(cdnFolder / "version.txt", label + "_a")) {
    throw std::runtime_error("The content cannot be changed");
  }
  return label;
}

}  // namespace

std::string MakeUnchecked(const fs::path& cdnFolder, std::string_view name) {
  return Relabel(cdnFolder, name, [](const fs::path&, const std::string& label) { return label; });
}

std::string MakeSpoiltAtSource(const fs::path& cdnFolder, std::string_view name) {
  return Relabel(cdnFolder, name, [](const fs::path& file, const std::string&) {
    Bytes bytes = *ReadFile(file);
    std::fill(bytes.begin() + static_cast<ptrdiff_t>(bytes.size() / 2), bytes.end(), uint8_t{0xFF});
    if (!WriteFile(file, bytes)) throw std::runtime_error("The content cannot be changed");
    return Md5Hex(bytes);
  });
}

}  // namespace Quorvel

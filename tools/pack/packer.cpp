/*
 * Runs one whole pack. PackGame checks the folders, runs the build steps in order on a single
 * Context, and hands the files that the Context has gathered to ReplaceOutput. An exception from a
 * step becomes a Failure before ReplaceOutput has begun. The summary is taken last, since it
 * empties the Context's warnings.
 */
#include "tools/pack/packer.h"

#include <fstream>

#include "app/orders/stored_type_list.h"
#include "tools/pack/context.h"
#include "tools/pack/recipe.h"

namespace Quorvel::Pack {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOutputs[] = {"package", "cdn"};

// A folder holds itself too, because the relative path is then ".". For the folder /g/content,
// /g/content/a gives "a" and is held, while /g/out gives "../out" and is not.
bool Holds(const fs::path& folder, const fs::path& path) {
  const fs::path relative = fs::weakly_canonical(path).lexically_relative(fs::weakly_canonical(folder));
  return !relative.empty() && *relative.begin() != "..";
}

/// The output folders are replaced whole, and the source folders are read whole.
bool Overlap(const fs::path& source, const fs::path& out) {
  for (const auto input : {SourceTree::kPackageFolder, SourceTree::kContentFolder, SourceTree::kScriptFolder}) {
    for (const auto output : kOutputs) {
      // Checked both ways, as either folder may lie within the other. Sources in /g with the
      // output in /g are refused over /g/package; the output in /g/build passes.
      if (Holds(out / output, source / input) || Holds(source / input, out / output)) return true;
    }
  }
  return false;
}

void WriteFiles(const fs::path& folder, const Context::Files& files) {
  for (const auto& [name, bytes] : files) {
    const fs::path path = folder / name;
    fs::create_directories(path.parent_path());
    // Without the flush, a failure to write the last buffered bytes would only show in the
    // destructor, which reports nothing.
    if (!(std::ofstream(path, std::ios::binary) << AsText(bytes) << std::flush)) {
      throw std::runtime_error(fmt::format("{} cannot be written", path.string()));
    }
  }
}

/// All is written to one side first, so that a full disk too leaves the old output in place.
void ReplaceOutput(const Context& context, const fs::path& out) {
  const fs::path staging = out / ".packing";
  fs::remove_all(staging);
  WriteFiles(staging / "package", context.package);
  WriteFiles(staging / "cdn", context.cdn);
  for (const auto output : kOutputs) {
    // A folder cannot be renamed onto one that has files in it, so the old output moves aside
    // first.
    if (fs::exists(out / output)) fs::rename(out / output, staging / fmt::format("old_{}", output));
    fs::rename(staging / output, out / output);
  }
  fs::remove_all(staging);
}

Summary Summarize(Context& context) {
  Summary summary{context.version, context.bundles.size(), 0, std::move(context.warnings)};
  for (const auto& [name, bytes] : context.cdn) summary.cdnBytes += bytes.size();
  return summary;
}

}  // namespace

Result<Summary> PackGame(const fs::path& source, const fs::path& out) {
  try {
    if (!fs::is_directory(source)) return Fail("{} is no folder", source.string());
    if (Overlap(fs::absolute(source), fs::absolute(out))) return Fail("the output would mix with the sources");
    RegisterStoredTypes();
    Context context(source);
    for (const BuildStep step : BuildSteps()) step(context);
    ReplaceOutput(context, out);
    return Summarize(context);
  } catch (const std::exception& error) {
    return Failure{error.what()};
  }
}

}  // namespace Quorvel::Pack

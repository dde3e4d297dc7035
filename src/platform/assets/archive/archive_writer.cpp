/*
 * Turns assets into the bytes of one archive. Add collects the listed entries and gives them their
 * locations; Finish sorts them and writes each through an AssetWriter, which asks Locate where
 * every referenced asset is to be found. Locate may append unlisted entries meanwhile, and the
 * same loop writes those too. The header comes last, as its checksum covers the finished content.
 */
#include "platform/assets/archive/archive_writer.h"

#include <algorithm>
#include <map>

#include "platform/assets/archive/archive_format.h"
#include "platform/assets/fields/binary_fields.h"
#include "platform/assets/fields/stored_tree.h"
#include "platform/assets/object_template.h"

namespace Engine {
namespace {

using ArchiveFormat::Target;

class AssetWriter : public BinaryFieldWriter {
 public:
  AssetWriter(ByteWriter& out, std::function<AssetLocation(Asset&)> locate)
      : BinaryFieldWriter(out), locate_(std::move(locate)) {}

  void Write(Asset& asset) {
    out_.SizedText(asset.Name());
    if (auto* holder = Cast<ObjectTemplate>(&asset)) {
      // The tree is built before any field is written, since VisitReference looks up positions in
      // it. AssetReader expects this same order of shape, tree fields and asset fields.
      if (holder->Root()) tree_ = StoredTree(*holder->Root());
      tree_.WriteShape(out_);
      tree_.Describe(*this);
    }
    asset.Describe(*this);
  }

  void VisitReference(std::string_view name, Object*& target, const Type&) override {
    if (!target) {
      out_.Write(Target::None);
    } else if (auto* asset = Cast<Asset>(target)) {
      const AssetLocation location = locate_(*asset);
      out_.Write(Target::Asset).SizedText(location.archive).SizedText(location.name).SizedText(asset->GetType().name);
    } else if (const int32_t position = tree_.PositionOf(target); position >= 0) {
      out_.Write(Target::InTree).Int32(position);
    } else {
      // An object that is neither an asset nor part of this tree has no stored form, so the whole
      // asset fails.
      Fail(fmt::format("\"{}\" refers to \"{}\", which lies outside its tree", name, target->Name()));
    }
  }

 private:
  std::function<AssetLocation(Asset&)> locate_;
  StoredTree tree_;
};

}  // namespace

void ArchiveWriter::Add(std::string_view name, Asset& asset) {
  // The stem keeps its case while the entry's name does not: "UI/Icon.png" names the asset "Icon"
  // and the entry "ui/icon.png".
  if (asset.Name().empty()) asset.SetName(ArchiveFormat::Stem(name));
  entries_.push_back({ArchiveFormat::LowerCase(name), &asset, true});
  asset.SetLocation({name_, entries_.back().name});
}

AssetLocation ArchiveWriter::Locate(Asset& asset) {
  // An asset with a location is referred to and not stored again. Only a named archive other than
  // this one is a dependency; an empty name means Resources.
  if (const AssetLocation& location = asset.Location(); location.IsSet()) {
    if (!location.archive.empty() && location.archive != name_) dependencies_.insert(location.archive);
    return location;
  }
  auto entry = std::ranges::find(entries_, Ref(&asset), &Entry::asset);
  // The name comes from the count before the insertion, so a fourth entry is "#3". The asset's
  // location stays unset, and later references find it by the search above.
  if (entry == entries_.end()) entry = entries_.insert(entry, {fmt::format("#{}", entries_.size()), &asset, false});
  return {name_, entry->name};
}

Result<Bytes> ArchiveWriter::Finish() {
  // Assets of one name keep the order in which they were added: a load without a type finds the first.
  std::ranges::stable_sort(entries_, {}, &Entry::name);
  // Sorts once more, because unlisted entries were appended after the sort. A multimap keeps equal
  // names in the order of insertion, so the order of adding survives.
  std::multimap<std::string, Bytes> records;
  for (size_t i = 0; i < entries_.size(); ++i) {  // Grows as unlisted assets turn up.
    // A copy, because Locate may grow entries_ while this asset is written, which can move the
    // elements.
    const Entry entry = entries_[i];
    ByteWriter data;
    AssetWriter writer(data, [this](Asset& asset) { return Locate(asset); });
    writer.Write(*entry.asset);
    if (!writer.Ok()) return Fail("{}: {}", entry.name, writer.Error());

    ByteWriter record;
    record.SizedText(entry.name)
        .SizedText(entry.asset->GetType().name)
        .Bool(entry.listed)
        .SizedText(AsText(data.View()));
    records.emplace(entry.name, record.Take());
  }

  ByteWriter content;
  content.SizedText(name_).Int32(static_cast<int32_t>(records.size()));
  for (const auto& [name, record] : records) content.Append(record);

  ByteWriter file;
  file.UInt32(ArchiveFormat::kMagic).UInt32(ArchiveFormat::kVersion).UInt32(ArchiveFormat::Checksum(content.View()));
  return file.Append(content.View()).Take();
}

}  // namespace Engine

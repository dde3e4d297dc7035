/*
 * Opens archives and builds their assets on demand. Open checks the header and checksum, and
 * ReadIndex fills the sorted entries without making any asset. Load picks an entry and LoadEntry
 * creates its object, which an AssetReader fills from the entry's bytes; a reference met there
 * loads its own target by the same path before reading goes on. Open archives stand in one list in
 * the order of opening, which OnDestroy takes them out of.
 */
#include "platform/assets/archive/archive.h"

#include <algorithm>

#include "platform/assets/archive/archive_format.h"
#include "platform/assets/fields/binary_fields.h"
#include "platform/assets/fields/stored_tree.h"
#include "platform/assets/fields/stored_types.h"
#include "platform/assets/object_template.h"
#include "platform/assets/resources.h"
#include "platform/io/files.h"
#include "platform/objects/log.h"
#include "platform/objects/loop/time.h"

namespace Engine {
namespace {

using ArchiveFormat::LowerCase;
using ArchiveFormat::Target;

/// Loading an asset loads those it refers to, by recursion.
constexpr int kMaxLoadDepth = 64;
// Shared by all archives, since a chain of references may cross from one into another.
int loadDepth = 0;

std::vector<Archive*> openArchives;

/// Whether `wanted` is the path without its folders, its extension, or both.
bool IsShortFor(std::string_view wanted, std::string_view path) {
  // Without a slash, rfind gives npos, and adding 1 wraps to 0, so the whole path is the file.
  const std::string_view file = path.substr(path.rfind('/') + 1);
  // For "ui/icon.png" the extension takes 8 - 4 = 4 characters, so "icon.png", "icon" and
  // "ui/icon" all match.
  const size_t extension = file.size() - ArchiveFormat::Stem(file).size();
  return wanted == file || wanted == ArchiveFormat::Stem(file) || wanted == path.substr(0, path.size() - extension);
}

class AssetReader : public BinaryFieldReader {
 public:
  AssetReader(ByteReader& in, Archive& archive) : BinaryFieldReader(in), archive_(archive) {}

  // Reads in the order in which AssetWriter writes: the name, for a template the shape and fields
  // of its tree, then the asset's own fields. The tree must exist before any field is read,
  // because references into it are stored as positions.
  void Read(Asset& asset) {
    asset.SetName(in_.SizedText());
    if (auto* holder = Cast<ObjectTemplate>(&asset)) {
      tree_ = StoredTree::ReadShape(in_, *this);
      if (tree_.Root()) holder->SetRoot(*tree_.Root());
      if (Ok()) tree_.Describe(*this);
    }
    if (Ok()) asset.Describe(*this);
    // Leftover bytes show that the stored fields are not the ones that this type describes, even
    // if every single read went well.
    if (!in_.AtEnd()) Fail("data is left over");
    if (!Ok()) return;
    // Told only once all has been read, the tree before the asset, so that neither callback sees
    // its own fields half filled.
    tree_.NotifyLoaded();
    asset.OnLoaded();
  }

  void VisitReference(std::string_view, Object*& target, const Type&) override {
    switch (in_.Read<Target>()) {
      case Target::None: target = nullptr; break;
      case Target::InTree: target = tree_.At(in_.Int32()); break;
      case Target::Asset: target = LoadReferred(); break;
      default: Fail("a reference is of no known kind");
    }
  }

 private:
  // All three texts are taken before the first return, so that the next field starts at the right
  // byte even when the target cannot be found.
  Asset* LoadReferred() {
    const std::string_view archiveName = in_.SizedText();
    const std::string_view name = in_.SizedText();
    const Type* type = StoredTypes::Find(in_.SizedText());
    if (!type) return nullptr;
    if (archiveName.empty()) return Resources::Load(name, *type);
    // Its own archive is used directly, because Find would give the newest of that name, which may
    // be another one.
    Archive* archive = archiveName == archive_.Name() ? &archive_ : Archive::Find(archiveName);
    return archive ? archive->Load(name, *type) : nullptr;
  }

  Archive& archive_;
  StoredTree tree_;
};

}  // namespace

AssetRequest::AssetRequest(Archive& archive, std::string_view name, const Type& type)
    : archive_(&archive), name_(name), type_(&type), frame_(Time::FrameCount()) {}

// Only compares frame numbers: asked for in frame 10, it is done in frame 11. The loading itself
// happens in Get.
bool AssetRequest::IsDone() const { return Time::FrameCount() > frame_; }

Asset* AssetRequest::Get() const { return archive_ ? archive_->Load(name_, *type_) : nullptr; }

Result<Archive*> Archive::Open(ByteSpan bytes) {
  ByteReader header(bytes);
  if (header.UInt32() != ArchiveFormat::kMagic) return Fail("this is no archive");
  if (const uint32_t version = header.UInt32(); version != ArchiveFormat::kVersion) {
    return Fail("the archive has version {}, and this client reads version {}", version, ArchiveFormat::kVersion);
  }
  const uint32_t checksum = header.UInt32();
  const ByteSpan content = header.Take(header.Remaining());
  if (!header.Ok() || ArchiveFormat::Checksum(content) != checksum)
    return Fail("the archive is damaged: wrong checksum");

  auto* archive = New<Archive>();
  // The entries hold views into this copy, so it has to be in place before ReadIndex and stay
  // unchanged for as long as the archive lives.
  archive->bytes_ = ToBytes(content);
  if (Result<> read = archive->ReadIndex(); !read) {
    DestroyImmediate(archive);
    return Failure{read.Error()};
  }
  openArchives.push_back(archive);
  return archive;
}

Result<Archive*> Archive::OpenFile(const std::filesystem::path& path) {
  const Result<Bytes> bytes = ReadFile(path);
  return bytes ? Open(*bytes) : Failure{bytes.Error()};
}

Result<> Archive::ReadIndex() {
  // Three empty texts, each with a length of 4 bytes, and a bool of 1 byte: 3 * 4 + 1 = 13.
  constexpr size_t kSmallestEntry = 13;
  ByteReader in(bytes_);
  name_ = in.SizedText();
  entries_.resize(in.Count(kSmallestEntry));
  for (Entry& entry : entries_) {
    entry.name = in.SizedText();
    entry.typeName = in.SizedText();
    entry.listed = in.Bool();
    entry.data = AsBytes(in.SizedText());
  }
  // The order is checked because FindEntry searches by halves, and would miss names in an unsorted
  // index.
  if (in.Ok() && in.AtEnd() && std::ranges::is_sorted(entries_, {}, &Entry::name)) return {};
  return Fail("the archive is damaged: its index does not fit");
}

Archive* Archive::Find(std::string_view name) {
  const auto found = std::find_if(openArchives.rbegin(), openArchives.rend(),
                                  [name](const Archive* archive) { return archive->name_ == name; });
  return found != openArchives.rend() ? *found : nullptr;
}

std::vector<Archive*> Archive::AllOpen() { return openArchives; }

void Archive::UnloadAll(bool withAssets) {
  // AllOpen gives a copy, which matters here: unloading an archive erases it from openArchives
  // during the loop. The mounted archive stays open.
  for (Archive* archive : AllOpen()) {
    if (archive != Resources::Mounted()) archive->Unload(withAssets);
  }
}

std::vector<std::string> Archive::AssetNames() const {
  std::vector<std::string> names;
  for (const Entry& entry : entries_) {
    // Equal names are neighbors in the sorted index, so comparing with the last one is enough to
    // list each once.
    if (entry.listed && (names.empty() || names.back() != entry.name)) names.push_back(entry.name);
  }
  return names;
}

const Archive::Entry* Archive::FindEntry(std::string_view name, const Type& type) const {
  const auto fits = [&](const Entry& entry) {
    const Type* stored = StoredTypes::Find(entry.typeName);
    // An entry whose type is unknown fits only a request for a plain Asset. LoadEntry then logs
    // why it cannot be made.
    return stored ? stored->IsA(type) : &type == &Asset::kType;
  };
  const std::string wanted = LowerCase(name);
  // Full names come first and find unlisted entries too. Short names are tried only after that, in
  // index order and among listed entries alone.
  for (const Entry& entry : std::ranges::equal_range(entries_, wanted, {}, &Entry::name)) {
    if (fits(entry)) return &entry;
  }
  for (const Entry& entry : entries_) {
    if (entry.listed && IsShortFor(wanted, entry.name) && fits(entry)) return &entry;
  }
  return nullptr;
}

Asset* Archive::Load(std::string_view name, const Type& type) {
  const Entry* entry = FindEntry(name, type);
  // FindEntry is const and gives a const entry; its position leads back to the one that LoadEntry
  // may change.
  return entry ? LoadEntry(entries_[entry - entries_.data()]) : nullptr;
}

std::vector<Asset*> Archive::LoadAll(const Type& type) {
  std::vector<Asset*> assets;
  for (Entry& entry : entries_) {
    const Type* stored = StoredTypes::Find(entry.typeName);
    if (!entry.listed || !stored || !stored->IsA(type)) continue;
    if (Asset* asset = LoadEntry(entry)) assets.push_back(asset);
  }
  return assets;
}

Asset* Archive::LoadEntry(Entry& entry) {
  // This also ends circles of references: an asset that is still being read is already noted, and
  // is handed out with its fields partly filled. Once the archive is destroyed, nothing new is
  // made.
  if (entry.loaded || IsDestroyed()) return entry.loaded.Get();

  ByteReader in(entry.data);
  AssetReader reader(in, *this);
  const Type* type = StoredTypes::Find(entry.typeName);
  auto* asset = static_cast<Asset*>(type && type->IsA(Asset::kType) ? type->create() : nullptr);
  if (!asset) reader.Fail(fmt::format("\"{}\" is no stored asset type", entry.typeName));
  if (loadDepth >= kMaxLoadDepth) reader.Fail("its references lead too deep");

  if (reader.Ok()) {
    entry.loaded = asset;  // Before the fields are read: they may lead back to it.
    asset->SetLocation({name_, entry.name});
    ++loadDepth;
    // An exception is turned into a read failure, so that loadDepth is counted down again and the
    // unfinished asset is cleared away below.
    try {
      reader.Read(*asset);
    } catch (const std::exception& error) {
      reader.Fail(error.what());
    }
    --loadDepth;
  }
  if (reader.Ok()) return asset;

  Log::Error("\"{}\" of the archive \"{}\" cannot be read: {}", entry.name, name_, reader.Error());
  // Reached also with an asset that was made but not read, as at the depth limit, or with none at
  // all. As the object is gone, a later Load starts afresh.
  DestroyImmediate(asset);
  return nullptr;
}

void Archive::Unload(bool withAssets) {
  if (withAssets) {
    // The assets go first, while the entries that lead to them still exist.
    for (const Entry& entry : entries_) DestroyImmediate(entry.loaded);
  }
  DestroyImmediate(this);
}

void Archive::OnDestroy() { std::erase(openArchives, this); }

}  // namespace Engine

/*
 * Keeps settings in two maps: the Store's, loaded from a file in the data folder, and one of
 * values for this run, which hides the first and is never written. Reads and lasting changes go
 * through Current, which opens the Store at first use and replaces it when the data folder
 * changes. A lasting change rewrites the whole file at once, and a failed write is remembered for
 * Save to repeat. Both maps are plain globals without a lock.
 */
#include "platform/io/stored_settings.h"

#include <map>
#include <optional>
#include <variant>

#include "platform/io/files.h"
#include "platform/io/folders.h"
#include "platform/objects/log.h"

namespace Engine {
namespace {

constexpr std::string_view kFileName = "/stored_settings";
constexpr uint32_t kSignature = 0x31535351;  // "QSS1"

/// The file tags each value with its index in this list.
using Value = std::variant<int32_t, float, std::string>;
// Must follow the order of the types in Value, since Encode writes the variant's index and Decode
// reads it as a Tag. A new type belongs at the end, or files already written would be misread.
enum Tag : uint8_t { kInt, kFloat, kString };
using Values = std::map<std::string, Value, std::less<>>;

Bytes Encode(const Values& values) {
  ByteWriter writer;
  writer.UInt32(kSignature);
  for (const auto& [key, value] : values) {
    writer.SizedText(key);
    writer.UInt8(static_cast<uint8_t>(value.index()));
    switch (value.index()) {
      case kInt: writer.Int32(std::get<kInt>(value)); break;
      case kFloat: writer.Float(std::get<kFloat>(value)); break;
      case kString: writer.SizedText(std::get<kString>(value)); break;
    }
  }
  return writer.Take();
}

// All or nothing: a wrong signature, an unknown tag or a failed read discards the whole map. No
// count is stored, so entries are read until the bytes end.
std::optional<Values> Decode(ByteSpan bytes) {
  ByteReader reader(bytes);
  if (reader.UInt32() != kSignature) return std::nullopt;
  Values values;
  while (!reader.AtEnd()) {
    Value& value = values[std::string(reader.SizedText())];
    switch (reader.UInt8()) {
      case kInt: value = reader.Int32(); break;
      case kFloat: value = reader.Float(); break;
      case kString: value = std::string(reader.SizedText()); break;
      default: return std::nullopt;
    }
  }
  if (!reader.Ok()) return std::nullopt;
  return values;
}

/// Values given for this run, over those of the file, whatever data folder is in use.
Values runValues;

template <class T>
const T* FindForRun(std::string_view key) {
  const auto found = runValues.find(key);
  // A value of another type gives null, just as a missing key does.
  return found == runValues.end() ? nullptr : std::get_if<T>(&found->second);
}

void EndRunValue(std::string_view key) {
  if (const auto found = runValues.find(key); found != runValues.end()) runValues.erase(found);
}

/// The settings of one data folder.
class Store {
 public:
  explicit Store(std::string dataFolder) : folder_(std::move(dataFolder)) {
    // A missing file is normal before the first change, so it is not logged.
    if (folder_.empty() || !FileExists(Path())) return;
    const auto bytes = ReadFile(Path());
    if (auto stored = bytes ? Decode(*bytes) : std::nullopt) {
      values_ = std::move(*stored);
    } else {
      Log::Error("[StoredSettings] {} is unreadable; starting without settings", Path());
    }
  }

  const std::string& Folder() const { return folder_; }
  bool Has(std::string_view key) const { return runValues.contains(key) || values_.contains(key); }

  template <class T>
  const T* Find(std::string_view key) const {
    // A run value hides the stored one even when the types differ: with an int for this run over a
    // stored string, GetString returns the fallback.
    if (runValues.contains(key)) return FindForRun<T>(key);
    return FindStored<T>(key);
  }

  template <class T>
  void Set(std::string_view key, T value) {
    // Comes before the comparison, which looks at the stored value only. With 5 stored and 7 for
    // this run, setting 5 writes nothing, yet the key reads 5 again.
    EndRunValue(key);
    if (const T* old = FindStored<T>(key); old && *old == value) return;
    values_[std::string(key)] = std::move(value);
    Write();
  }

  void Delete(std::string_view key) {
    EndRunValue(key);
    if (values_.erase(std::string(key)) > 0) Write();
  }

  void Save() {
    if (lastWriteFailed_) Write();
  }

 private:
  template <class T>
  const T* FindStored(std::string_view key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? nullptr : std::get_if<T>(&found->second);
  }

  std::string Path() const { return folder_ + std::string(kFileName); }

  void Write() {
    // Without a data folder this does not count as a failed write, so Save has nothing to repeat.
    if (folder_.empty()) return;
    const auto written = WriteFile(Path(), Encode(values_));
    // A full disk is reported once, not at every change.
    if (!written && !lastWriteFailed_) Log::Error("[StoredSettings] {}", written.Error());
    // A success clears the flag, so a later failure is logged again.
    lastWriteFailed_ = !written;
  }

  std::string folder_;
  Values values_;
  bool lastWriteFailed_ = false;
};

std::optional<Store> store;

Store& Current() {
  // Compared at every use, which is how a change of folder is noticed. The old folder's values
  // leave memory with their Store, while the run values stay.
  if (!store || store->Folder() != Folders::Data()) store.emplace(Folders::Data());
  return *store;
}

}  // namespace

int32_t StoredSettings::GetInt(std::string_view key, int32_t fallback) {
  const auto* value = Current().Find<int32_t>(key);
  return value ? *value : fallback;
}

float StoredSettings::GetFloat(std::string_view key, float fallback) {
  const auto* value = Current().Find<float>(key);
  return value ? *value : fallback;
}

std::string StoredSettings::GetString(std::string_view key, std::string_view fallback) {
  const auto* value = Current().Find<std::string>(key);
  return value ? *value : std::string(fallback);
}

void StoredSettings::SetInt(std::string_view key, int32_t value) { Current().Set(key, value); }

void StoredSettings::SetFloat(std::string_view key, float value) { Current().Set(key, value); }

void StoredSettings::SetString(std::string_view key, std::string_view value) { Current().Set(key, std::string(value)); }

// Touches neither the Store nor the file, and may replace a run value of another type.
void StoredSettings::SetIntForRun(std::string_view key, int32_t value) { runValues[std::string(key)] = value; }
void StoredSettings::SetFloatForRun(std::string_view key, float value) { runValues[std::string(key)] = value; }
void StoredSettings::SetStringForRun(std::string_view key, std::string_view value) {
  runValues[std::string(key)] = std::string(value);
}

bool StoredSettings::HasKey(std::string_view key) { return Current().Has(key); }

void StoredSettings::DeleteKey(std::string_view key) { Current().Delete(key); }

void StoredSettings::Save() { Current().Save(); }

// Run values are kept, since they live outside the Store.
void StoredSettings::Reload() { store.reset(); }

}  // namespace Engine

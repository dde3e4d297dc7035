#pragma once

#include <string_view>
#include <vector>

namespace Quorvel {

class ClassicNode;
class RecordFields;

/// The records of one kind, in record order, seen without their type.
class IRGUIComDataPool {
 public:
  virtual ~IRGUIComDataPool() = default;

  virtual size_t Count() const = 0;
  /// Appends a record with its default values.
  virtual void Add() = 0;
  virtual void Describe(size_t index, RecordFields& f) = 0;
  virtual void ToClassic(size_t index, ClassicNode& node) const = 0;

  /// The same for all pools of one record type, and for no other.
  const void* RecordTag() const { return tag_; }

 protected:
  explicit IRGUIComDataPool(const void* tag) : tag_(tag) {}

 private:
  const void* tag_;
};

/// A record is a plain struct. It may have:
///   - `void Describe(RecordFields&)`; without it, the kind stores nothing;
///   - `void ToClassic(ClassicNode&) const`; without it, classic templates lack the component;
///   - `static constexpr std::string_view kPoolName`, if the log calls its pool anything but RGUI<Kind>ComDataPool.
template <class Record>
concept StoredRecord = requires(Record& record, RecordFields& f) {
  record.Describe(f);
};

template <class Record>
class RGUIComDataPool final : public IRGUIComDataPool {
 public:
  RGUIComDataPool() : IRGUIComDataPool(&kDefault) {}

  /// Record `index` of `pool`; the default record if there is no such pool or record.
  static const Record& GetItem(const IRGUIComDataPool* pool, int index) {
    if (!pool || pool->RecordTag() != &kDefault) return kDefault;
    const auto& datas = static_cast<const RGUIComDataPool*>(pool)->datas_;
    return static_cast<size_t>(index) < datas.size() ? datas[index] : kDefault;
  }

  size_t Count() const override { return datas_.size(); }
  void Add() override { datas_.emplace_back(); }

  void Describe([[maybe_unused]] size_t index, [[maybe_unused]] RecordFields& f) override {
    if constexpr (StoredRecord<Record>) datas_[index].Describe(f);
  }
  void ToClassic([[maybe_unused]] size_t index, [[maybe_unused]] ClassicNode& node) const override {
    if constexpr (requires { datas_[index].ToClassic(node); }) datas_[index].ToClassic(node);
  }

 private:
  static inline const Record kDefault{};

  std::vector<Record> datas_;
};

}  // namespace Quorvel

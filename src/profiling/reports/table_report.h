#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/text/string_map.h"
#include "profiling/base_profile.h"

namespace Quorvel {

/// Items by name in the order they were first seen, which is the order the reports print them in.
template <class T>
class FirstSeenMap {
 public:
  T* Find(std::string_view name) {
    const auto found = index_.find(name);
    return found == index_.end() ? nullptr : &items_[found->second].second;
  }
  /// The item, made with `make` when it is new.
  template <class Make>
  T& FindOrAdd(std::string_view name, Make&& make) {
    if (T* found = Find(name)) return *found;
    index_.emplace(std::string(name), items_.size());
    return items_.emplace_back(std::string(name), make()).second;
  }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  bool empty() const { return items_.empty(); }

 private:
  std::vector<std::pair<std::string, T>> items_;
  StringMap<size_t> index_;
};

/// A CSV report of one line an item. Its summary section has no analysis yet: the title and "待完善".
struct TableReport {
  std::string_view fileSuffix;
  std::string_view sectionTitle;

  /// Uploads `text`, answering `done` with the upload's outcome.
  void Upload(const std::string& text, ProfileCallback done) const;
  /// The section goes in at once, before the upload that may answer at once and move the summary on.
  void Generate(const std::string& text, std::string& summary, ProfileCallback done) const;
};

/// A byte count in kilobytes with one decimal.
std::string Kilobytes(int64_t bytes);
std::string_view TrueFalse(bool value);

}  // namespace Quorvel

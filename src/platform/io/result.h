#pragma once

#include <fmt/format.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace Engine {

/// Why something did not work, in words fit for the log. Converts to any Result.
struct Failure {
  std::string reason;
};

template <class... Args>
Failure Fail(fmt::format_string<Args...> format, Args&&... args) {
  return {fmt::format(format, std::forward<Args>(args)...)};
}

/// A value, or the reason why there is none. `Result<>` has no value, and `return {};` is its success.
template <class T = std::monostate>
class [[nodiscard]] Result {
 public:
  Result() requires std::is_same_v<T, std::monostate> : value_(T{}) {}
  Result(T value) : value_(std::move(value)) {}
  Result(Failure failure) : error_(std::move(failure.reason)) {}

  explicit operator bool() const { return value_.has_value(); }
  const std::string& Error() const { return error_; }

  T& operator*() & { return value_.value(); }
  T&& operator*() && { return std::move(value_).value(); }
  const T& operator*() const& { return value_.value(); }
  T* operator->() { return &value_.value(); }
  const T* operator->() const { return &value_.value(); }
  T ValueOr(T fallback) const { return value_.value_or(std::move(fallback)); }

 private:
  std::optional<T> value_;
  std::string error_;
};

}  // namespace Engine

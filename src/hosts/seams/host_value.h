#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Quorvel {

class AndroidListener;
class HostValue;

using HostArgs = std::span<const HostValue>;
using HostCallback = std::function<void(HostArgs)>;

/// Names an object that lives on the Android side.
struct AndroidObject {
  int64_t id = 0;
};

/// An argument or a result of a call that leaves the client, to the host page or to the Android side.
/// Reading it as a kind that it does not hold gives that kind's neutral value: false, 0 or the empty text.
class HostValue {
 public:
  HostValue() = default;
  HostValue(bool value) : data(value) {}
  HostValue(int32_t value) : data(int64_t{value}) {}
  HostValue(int64_t value) : data(value) {}
  HostValue(double value) : data(value) {}
  HostValue(const char* value) : data(std::string(value)) {}
  HostValue(std::string_view value) : data(std::string(value)) {}
  HostValue(std::string value) : data(std::move(value)) {}
  HostValue(std::vector<std::string> value) : data(std::move(value)) {}
  HostValue(HostCallback value) : data(std::move(value)) {}
  HostValue(AndroidObject value) : data(value) {}
  HostValue(std::shared_ptr<AndroidListener> value) : data(std::move(value)) {}

  /// True for the answer of a host that had none.
  bool IsNone() const { return data.index() == 0; }

  /// The value if it is of kind `T`, else null.
  template <class T>
  const T* Get() const {
    return std::get_if<T>(&data);
  }

  bool AsBool() const;
  /// Truncates a fraction and clamps to the range.
  int32_t AsInt() const;
  double AsDouble() const;
  std::string AsString() const;

 private:
  std::variant<std::monostate, bool, int64_t, double, std::string, std::vector<std::string>, HostCallback,
               AndroidObject, std::shared_ptr<AndroidListener>>
      data;
};

/// The argument at `index`, or none when the host sent fewer.
const HostValue& ArgAt(HostArgs args, size_t index);

}  // namespace Quorvel

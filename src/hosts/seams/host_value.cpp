/*
 * Turns loosely typed host values into plain C++ ones; whole numbers and fractions share one path
 * through AsDouble.
 */
#include "hosts/seams/host_value.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quorvel {

bool HostValue::AsBool() const {
  const bool* value = Get<bool>();
  return value && *value;
}

int32_t HostValue::AsInt() const {
  using Limits = std::numeric_limits<int32_t>;
  const double value = AsDouble();
  // Casting NaN or an out-of-range double to an integer is undefined, so both are dealt with
  // first: 3e9 gives 2147483647, and -2.7 gives -2.
  return std::isnan(value) ? 0 : static_cast<int32_t>(std::clamp<double>(value, Limits::min(), Limits::max()));
}

double HostValue::AsDouble() const {
  if (const int64_t* whole = Get<int64_t>()) return static_cast<double>(*whole);
  const double* value = Get<double>();
  return value ? *value : 0.0;
}

std::string HostValue::AsString() const {
  const std::string* value = Get<std::string>();
  return value ? *value : std::string();
}

const HostValue& ArgAt(HostArgs args, size_t index) {
  // Static, so that the returned reference stays valid after the call.
  static const HostValue none;
  return index < args.size() ? args[index] : none;
}

}  // namespace Quorvel

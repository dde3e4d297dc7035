/*
 * Gives number fields of any width a common form, double, and holds what the formats share: the
 * item-by-item array visit and the first error.
 */
#include "platform/assets/fields/fields.h"

#include <cmath>

namespace Engine {

double NumberField::Get() const {
  if (isFloat) return size == sizeof(float) ? *static_cast<float*>(address) : *static_cast<double*>(address);
  uint64_t bits = 0;
  std::memcpy(&bits, address, size);
  const int unused = 64 - 8 * size;
  // Moves the sign bit to the top and back down, which fills the upper bits with it: an int8_t of
  // 0xFE gives -2, not 254.
  return isSigned ? static_cast<double>(static_cast<int64_t>(bits << unused) >> unused) : static_cast<double>(bits);
}

bool NumberField::Set(double value) const {
  if (isFloat) {
    size == sizeof(float) ? *static_cast<float*>(address) = static_cast<float>(value)
                          : *static_cast<double*>(address) = value;
    return true;
  }
  // A power of two is exact as a double, which the largest 64-bit integer is not, hence `>=`. An
  // int8_t takes -128 to 127; 2.5, NaN and infinity are refused.
  const double limit = std::ldexp(1.0, 8 * size - (isSigned ? 1 : 0));
  if (value != std::trunc(value) || value >= limit || value < (isSigned ? -limit : 0)) return false;
  const uint64_t bits = isSigned ? static_cast<uint64_t>(static_cast<int64_t>(value)) : static_cast<uint64_t>(value);
  std::memcpy(address, &bits, size);
  return true;
}

void Fields::VisitNumbers(NumberField first, size_t count, const std::span<const std::string_view>* names) {
  for (size_t index = 0; index < count; ++index) {
    NumberField item = first;
    item.address = static_cast<uint8_t*>(first.address) + index * first.size;
    names ? VisitEnum({}, item, *names) : VisitNumber({}, item);
  }
}

// Ok() goes by error_ being empty, so a reason must have text to count.
void Fields::Fail(std::string_view reason) {
  if (error_.empty()) error_ = reason;
}

}  // namespace Engine

#pragma once

#include <string_view>

namespace Quorvel {

/// Remembers which of the two content addresses have let the loader down. A mark stays until the game restarts.
class ContentFailover {
 public:
  /// Marks the address and moves downloads to the other one. False when none is left to try.
  bool TryOtherAddress(std::string_view failedAddress);

  void MarkUpdateUrlFail(std::string_view failedAddress);
  bool AllUpdateUrlFail() const;

 private:
  bool updateUrl1Fail = false;
  bool updateUrl2Fail = false;
};

}  // namespace Quorvel

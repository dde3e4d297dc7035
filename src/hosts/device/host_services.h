#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "foundation/tables/host_choice.h"
#include "hosts/seams/host_value.h"

namespace Quorvel {

/// A service that only passes through the client, from the scripts to the host: shortcuts, side bars, launch options,
/// advertisements and the like. Its arguments go to the host's function of the same name as they are.
struct HostService {
  /// The kind of result, whose neutral value answers when no host does.
  enum class Answer { None, Bool, Number, Text };

  std::string_view name;
  Answer answer = Answer::None;
  /// The one host that is asked, if it is not whichever there is.
  std::optional<WebGLPlatType> onlyOn;

  HostValue Call(HostArgs args) const;
};

/// Those that the scripts find on `WebGLDevice`, and on `AlipayDevice`.
std::span<const HostService> DeviceServices();
std::span<const HostService> AlipayServices();

/// The Alipay host's own part of the device layer.
class AlipayDevice {
 public:
  static void Init();
  static void OnGameStop();
  /// 1, 0 or -1 as the first version is later, the same or earlier. Throws std::invalid_argument for a piece that is
  /// no whole number.
  static int CompareVersion(std::string_view first, std::string_view second);
};

}  // namespace Quorvel

#pragma once

#include "hosts/seams/android_side.h"

namespace Quorvel {

/// What a desktop can give in place of the Android side: the device tool, the clipboard, and a channel SDK that knows
/// nothing and does nothing. Every other class is missing.
class DesktopAndroidSide : public AndroidSide {
 protected:
  HostValue OnStaticCall(std::string_view className, std::string_view method, HostArgs args) override;
  HostValue OnCall(AndroidObject object, std::string_view method, HostArgs args) override;

 private:
  HostValue CallDeviceTool(std::string_view method, HostArgs args);

  double brightness = 1;
};

}  // namespace Quorvel

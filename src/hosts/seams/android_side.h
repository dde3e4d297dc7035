#pragma once

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/seams/host_value.h"

namespace Quorvel {

/// A class or method is missing on the Android side, or the call failed there.
class AndroidError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Implements an Android interface, so that the Android side can call back by method name.
/// The handlers run on whichever thread calls: they only capture their arguments and post to `SdkScheduler`.
class AndroidListener {
 public:
  struct Method {
    std::string name;
    HostCallback handler;
  };

  AndroidListener(std::string interfaceName, std::vector<Method> methods);

  const std::string& InterfaceName() const { return interfaceName; }

  /// Any thread. Throws `AndroidError` for a method that the interface does not have.
  void Invoke(std::string_view method, std::initializer_list<HostValue> args = {}) const;

 private:
  const std::string interfaceName;
  const std::vector<Method> methods;
};

/// The Android half of the app, reached by class and method name. Main thread only.
/// Until another is installed, `DesktopAndroidSide` answers.
class AndroidSide {
 public:
  virtual ~AndroidSide() = default;

  static AndroidSide& Current();
  /// Null brings the desktop backend back.
  static void Install(std::unique_ptr<AndroidSide> side);

  /// The listener that was registered with the side in force is registered with no other: bridges that register
  /// theirs once compare this number, which changes with each `Install`.
  static int Generation();

  static HostValue CallStatic(std::string_view className, std::string_view method,
                              std::initializer_list<HostValue> args = {});
  static HostValue Call(AndroidObject object, std::string_view method, std::initializer_list<HostValue> args = {});

 protected:
  /// Both throw `AndroidError` when the call cannot be made.
  virtual HostValue OnStaticCall(std::string_view className, std::string_view method, HostArgs args) = 0;
  virtual HostValue OnCall(AndroidObject object, std::string_view method, HostArgs args) = 0;
};

}  // namespace Quorvel

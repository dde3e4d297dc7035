#pragma once

#include <string>

namespace Engine {

/// The computer that the client runs on, in words for logs and reports.
class Machine {
 public:
  /// The platform that this build is for.
  static std::string PlatformName() { return "Linux"; }
  static std::string Model();
  static std::string OperatingSystem();
  static std::string Processor();
  static int MemoryMegabytes();
};

}  // namespace Engine

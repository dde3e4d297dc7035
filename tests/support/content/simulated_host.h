#pragma once

#include <map>
#include <string>
#include <vector>

#include "hosts/seams/android_side.h"
#include "hosts/seams/host_page.h"

namespace Quorvel {

/// Stands behind one of the two seams for as long as it lives: answers what the test has set, and records each call.
class SimulatedHost {
 public:
  enum class Seam { Page, Android };
  struct Call {
    /// A function of the page, or a method on the Android side.
    std::string name;
    std::vector<HostValue> args;
  };

  explicit SimulatedHost(Seam seam);
  SimulatedHost(const SimulatedHost&) = delete;
  SimulatedHost& operator=(const SimulatedHost&) = delete;
  ~SimulatedHost();

  /// Oldest first.
  std::vector<Call> CallsOf(std::string_view name) const;

  /// By name. Whatever is not here answers none.
  std::map<std::string, HostValue, std::less<>> answers;
  /// The page's file cache, by path.
  std::map<std::string, std::string, std::less<>> files;

 private:
  class Page;
  class Android;

  HostValue Answer(std::string_view name, HostArgs args);

  Seam seam_;
  std::vector<Call> calls_;
};

}  // namespace Quorvel

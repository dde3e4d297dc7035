/*
 * Plays the host behind either the page or the Android seam, whichever the constructor is given.
 * Both inner classes pass their calls to `Answer`, which logs each one and looks up the reply the
 * test has prepared in `answers`. The page side also serves cached files from `files`.
 */
#include "tests/support/content/simulated_host.h"

#include <algorithm>

namespace Quorvel {

class SimulatedHost::Page : public HostPage {
 public:
  explicit Page(SimulatedHost& host) : host_(host) {}

 private:
  HostValue OnCall(std::string_view function, HostArgs args) override {
    // Asked first even for the two file functions below, so that their calls are logged too. Their
    // results come from `files`, whatever `answers` holds for them.
    const HostValue answer = host_.Answer(function, args);
    if (function == "IsExistFileInWxCache") return host_.files.contains(ArgAt(args, 0).AsString());
    if (function == "GetWxFileSize") return static_cast<int64_t>(File(ArgAt(args, 0).AsString()).size());
    return answer;
  }

  size_t OnReadCachedFile(std::string_view path, std::span<uint8_t> buffer) override {
    const std::string_view file = File(path);
    // A file that does not fit is not cut short: 10 bytes into a buffer of 8 copies nothing and
    // returns 0, as a missing file does.
    if (file.size() > buffer.size()) return 0;
    std::ranges::copy(file, buffer.begin());
    return file.size();
  }

  std::string_view File(std::string_view path) const {
    const auto found = host_.files.find(path);
    return found == host_.files.end() ? std::string_view() : found->second;
  }

  SimulatedHost& host_;
};

class SimulatedHost::Android : public AndroidSide {
 public:
  explicit Android(SimulatedHost& host) : host_(host) {}

 private:
  // The class name is dropped, so methods of the same name share one answer, whether static or
  // not.
  HostValue OnStaticCall(std::string_view, std::string_view method, HostArgs args) override {
    return host_.Answer(method, args);
  }
  HostValue OnCall(AndroidObject, std::string_view method, HostArgs args) override {
    return host_.Answer(method, args);
  }

  SimulatedHost& host_;
};

SimulatedHost::SimulatedHost(Seam seam) : seam_(seam) {
  if (seam == Seam::Page) {
    HostPage::Install(std::make_unique<Page>(*this));
  } else {
    // Without this, `getInstance` would get the empty value that names without an answer get.
    answers["getInstance"] = AndroidObject{1};
    AndroidSide::Install(std::make_unique<Android>(*this));
  }
}

// The installed object refers to this one, so it must be taken out of the same seam before this
// one is gone.
SimulatedHost::~SimulatedHost() { seam_ == Seam::Page ? HostPage::Install(nullptr) : AndroidSide::Install(nullptr); }

std::vector<SimulatedHost::Call> SimulatedHost::CallsOf(std::string_view name) const {
  std::vector<Call> matching;
  std::ranges::copy_if(calls_, std::back_inserter(matching), [name](const Call& call) { return call.name == name; });
  return matching;
}

// Logs before the lookup, so calls without an answer show up in `CallsOf` as well. The arguments
// are copied, because the log outlives the call.
HostValue SimulatedHost::Answer(std::string_view name, HostArgs args) {
  calls_.push_back({std::string(name), {args.begin(), args.end()}});
  const auto found = answers.find(name);
  return found == answers.end() ? HostValue() : found->second;
}

}  // namespace Quorvel

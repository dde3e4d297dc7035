#pragma once

#include "loading/download/load_utility.h"
#include "tests/support/content/game_sources.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_server.h"

namespace Quorvel {

/// A test with real content: packs a small source tree, serves it on loopback and brings the loading layer up as the
/// start-up loader would, without the root or scripts. RunFrames and RunUntil drive the layer.
///
/// A higher layer's fixture derives from this one: it registers its section readers before Boot, steps its services in
/// OnFrame, and stops them in its own destructor.
class ContentTest : public EngineTest {
 protected:
  /// For RunUntil while the network is busy: the clock all but stands, so no timer fires however slow the machine is.
  static constexpr float kSecondsWhileWaiting = 1e-5f;

  /// The answer to one request for a bundle.
  struct Delivery {
    Ref<Archive> bundle;
    LoadResult result;
  };

  ContentTest();
  ~ContentTest() override;

  /// Publish, then StartLoading. Both throw when they fail, which ends the test with the reason.
  void Boot(const GameSources& sources);
  /// Packs the sources into the folder that `server` serves. It may be called again, for a new version.
  void Publish(const GameSources& sources);
  /// Mounts the package, reads the start-up configuration and the start-up bundles, and creates the base resources.
  void StartLoading(const std::string& backupUrl = {});
  /// As a restart does. The data folder stays.
  void StopLoading();

  /// Asks for a bundle and runs frames until it is answered. The test then holds a reference, if there is a bundle.
  Delivery Fetch(std::string_view bundleName, LoadPriority priority = LoadPriority::High);
  /// The file under the content address that is named `name`, "_" and a checksum.
  std::string PublishedPath(std::string_view name) const;

  /// Runs once a frame, after the loading layer's own steps.
  virtual void OnFrame() {}

  TempFolder folder;
  const std::filesystem::path dataFolder = folder / "data";
  const std::filesystem::path packageFolder = folder / "package";
  const std::filesystem::path cdnFolder = folder / "cdn";
  TestServer server{cdnFolder};
  std::string version;

 private:
  void UpdateLoading();
  SharedBufferPtr ReadPublished(const std::string& path) const;
};

}  // namespace Quorvel

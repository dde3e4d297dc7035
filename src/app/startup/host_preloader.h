#pragma once

#include <optional>
#include <string>

#include "app/startup/load_types.h"

namespace Quorvel {

/// On Weixin and Alipay the host's page can ask the query service and fetch the first packs before the client runs.
/// The two tell each other how far they are through stored settings.
class HostPreloader {
 public:
  /// The page has sent the query, so the client need not.
  static bool HasAsked();
  /// The answer that the page got, handed out once. Nothing while it is still waiting.
  static std::optional<std::string> TakeAnswer();
  /// Tells the page that the client has sent the query itself.
  static void NoteClientAsked();
  /// The page is still fetching the pack of this step.
  static bool IsFetching(LoadStepType step);
  static void Clear();
};

}  // namespace Quorvel

/*
 * Marks a failed content address and asks WebGLUpdateUrl to move off it, as long as the other
 * address is not marked as well.
 */
#include "app/startup/content_failover.h"

#include "loading/download/update_url.h"

namespace Quorvel {

bool ContentFailover::TryOtherAddress(std::string_view failedAddress) {
  MarkUpdateUrlFail(failedAddress);
  if (AllUpdateUrlFail()) return false;
  WebGLUpdateUrl::SwitchUpdateUrl(failedAddress);
  return true;
}

void ContentFailover::MarkUpdateUrlFail(std::string_view failedAddress) {
  // A backup that equals the primary has failed with it.
  updateUrl1Fail |= failedAddress == WebGLUpdateUrl::UpdateUrl1();
  updateUrl2Fail |= failedAddress == WebGLUpdateUrl::UpdateUrl2();
}

bool ContentFailover::AllUpdateUrlFail() const {
  // An empty backup counts as failed, so with a single address its first failure ends the
  // attempts.
  return updateUrl1Fail && (updateUrl2Fail || WebGLUpdateUrl::UpdateUrl2().empty());
}

}  // namespace Quorvel

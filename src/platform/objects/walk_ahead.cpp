#include "platform/objects/walk_ahead.h"

#include <unistd.h>

namespace Engine {
namespace {

constexpr size_t kUnreported = 8 * 1024 * 1024;

size_t Reported() {
#if defined(_SC_LEVEL3_CACHE_SIZE)
  for (const int level : {_SC_LEVEL3_CACHE_SIZE, _SC_LEVEL2_CACHE_SIZE}) {
    if (const long bytes = sysconf(level); bytes > 0) return static_cast<size_t>(bytes);
  }
#endif
  return kUnreported;
}

}  // namespace

// Read by every walk that may ask ahead, so a plain variable. Until it is set, which is before main, walks ask.
size_t Detail::cacheBytes = Reported();

void SetCacheBytes(size_t bytes) { Detail::cacheBytes = bytes > 0 ? bytes : Reported(); }

}  // namespace Engine

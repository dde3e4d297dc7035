/*
 * Numbers listeners from 1 up, leaving 0 to mean none.
 */
#include "platform/objects/callbacks/listeners.h"

namespace Engine {

ListenerId NextListenerId() {
  static ListenerId last = 0;
  return ++last;
}

}  // namespace Engine

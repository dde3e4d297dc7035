/*
 * Maps the probes array to stored fields, one unnamed record a probe, holding the probe and the
 * asset id that its texture loads by.
 */
#include "pools/scene/reflection_probe_attach.h"

#include "platform/assets/fields/fields.h"

namespace Quorvel {

void ReflectionProbeAttach::Describe(Fields& f) {
  f.Array("probes", probes, [&f](ReflectionProbeLoads::Probe& probe) {
    f.Record({}, [&] {
      f.Field("reflectionProbe", probe.reflectionProbe);
      f.Field("guidStrId", probe.guidStrId);
    });
  });
}

}  // namespace Quorvel

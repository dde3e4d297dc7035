#pragma once

#include <cstddef>
#include <vector>

#include "entity/data/rgui_data.h"
#include "platform/io/bytes.h"

namespace Quorvel {

/// The sections of a hand-written entity blob, each as an empty one reads: a zero count, and for the particle section
/// the zero counts of its three tables and for the mesh-particle section those of its two. A test then puts its own
/// bytes into the sections it is about.
inline std::vector<Engine::Bytes> EmptyBlobSections(size_t count) {
  std::vector<Engine::Bytes> sections(count, Engine::Bytes(4));
  const auto particles = static_cast<size_t>(RGUIData::SerializeID::ParticleSystemPool);
  if (particles < count) sections[particles] = Engine::Bytes(12);
  const auto meshParticles = static_cast<size_t>(RGUIData::SerializeID::MeshParticleRendererPool);
  if (meshParticles < count) sections[meshParticles] = Engine::Bytes(8);
  return sections;
}

}  // namespace Quorvel

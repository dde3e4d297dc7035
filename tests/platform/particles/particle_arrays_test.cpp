#include <gtest/gtest.h>

#include <bitset>
#include <cstdint>

#include "platform/particles/particle_arrays.h"

namespace Engine {
namespace {

/// Where each field's first particle falls within a page, in lines: the place a cache gives it.
std::bitset<64> PlacesInAPage(ParticleArrays& p, int& fields) {
  std::bitset<64> places;
  fields = 0;
  const auto place = [&](const void* data) {
    places.set(reinterpret_cast<uintptr_t>(data) / 64 % 64);
    ++fields;
  };
  for (auto* field : {&p.positionX, &p.positionY, &p.positionZ, &p.velocityX, &p.velocityY, &p.velocityZ, &p.animatedX,
                      &p.animatedY, &p.animatedZ, &p.rotationX, &p.rotationY, &p.rotationZ, &p.sizeX, &p.sizeY,
                      &p.sizeZ, &p.age, &p.lifetime, &p.random})
    place(field->data());
  place(p.color.data());
  place(p.birth.data());
  return places;
}

TEST(ParticleArrays, NoTwoFieldsStartAtTheSamePlaceOfAPageAndGrowingKeepsTheParticles) {
  // Room that is a whole number of pages a field is where separate arrays all started alike.
  for (const size_t room : {size_t{1}, size_t{1000}, size_t{1024}, size_t{100'000}, size_t{1} << 20}) {
    ParticleArrays p;
    for (uint32_t i = 0; i < 3; ++i) {
      p.Add();
      p.age[i] = static_cast<float>(i);
      p.birth[i] = 10 + i;
      p.color[i].g = 0.5f;
    }
    p.Reserve(room);
    int fields = 0;
    EXPECT_EQ(static_cast<int>(PlacesInAPage(p, fields).count()), fields) << room;
    ASSERT_EQ(p.Size(), 3u) << room;
    EXPECT_EQ(p.age[2], 2) << room;
    EXPECT_EQ(p.birth[1], 11u) << room;
    EXPECT_EQ(p.color[0].g, 0.5f) << room;
    p.Remove(p.Oldest());
    EXPECT_EQ(p.age[0], 2) << room << ": the last moves into the place";
    EXPECT_EQ(p.birth[p.Oldest()], 11u) << room;
  }
}

}  // namespace
}  // namespace Engine

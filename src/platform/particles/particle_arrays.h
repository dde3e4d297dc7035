#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/math/color.h"

namespace Engine {

/// One field of every live particle of a system: a stretch of the block that its ParticleArrays lays out.
template <class T>
class ParticleField {
 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;

  T& operator[](size_t index) { return data_[index]; }
  const T& operator[](size_t index) const { return data_[index]; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  size_t size() const { return *size_; }
  bool empty() const { return *size_ == 0; }
  T* begin() { return data_; }
  T* end() { return data_ + *size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + *size_; }

 private:
  friend struct ParticleArrays;
  explicit ParticleField(const size_t* size) : size_(size) {}

  T* data_ = nullptr;
  const size_t* size_;
};

/// The live particles of one system, a field to an array: each step walks the arrays in order. All of them share one
/// block, in which no two start at the same place of a page (see Relayout).
struct ParticleArrays {
  ParticleField<float> positionX{&size_}, positionY{&size_}, positionZ{&size_};
  /// Its own: start speed, gravity, forces, bounces.
  ParticleField<float> velocityX{&size_}, velocityY{&size_}, velocityZ{&size_};
  /// This step's share from the velocity and orbit curves.
  ParticleField<float> animatedX{&size_}, animatedY{&size_}, animatedZ{&size_};
  ParticleField<float> rotationX{&size_}, rotationY{&size_}, rotationZ{&size_};  ///< Degrees.
  ParticleField<float> sizeX{&size_}, sizeY{&size_}, sizeZ{&size_};              ///< The start size.
  ParticleField<float> age{&size_}, lifetime{&size_};
  ParticleField<float> random{&size_};    ///< The particle's pick between the bounds of every min-max value, 0 to 1.
  ParticleField<Color> color{&size_};     ///< The start colour.
  ParticleField<uint32_t> birth{&size_};  ///< Counts up with each particle made: the renderer's order of birth.

  static constexpr uint32_t kNone = UINT32_MAX;

  ParticleArrays() = default;
  ParticleArrays(const ParticleArrays&) = delete;
  ParticleArrays& operator=(const ParticleArrays&) = delete;
  ~ParticleArrays();

  size_t Size() const { return size_; }
  /// How many particles the arrays hold room for.
  size_t Room() const { return room_; }
  void Reserve(size_t count);
  /// Gives back most of the room that it no longer uses: what it keeps is at most twice its particles, or kKeptRoom.
  void GiveBack();
  void Clear();
  /// Appends one particle, the youngest; the caller fills its fields.
  size_t Add();
  /// Moves the last particle into this place.
  void Remove(size_t index);
  /// The place of the particle made the longest ago; kNone when there is none.
  uint32_t Oldest() const { return oldest_; }
  /// The particles of every system together.
  static size_t LiveInAll() { return liveInAll_; }
  /// The room of every system together, which is what they keep in memory.
  static size_t RoomInAll() { return roomInAll_; }
  /// A system keeps this much room however few particles it has, so that a small one that comes and goes does not
  /// allocate each time.
  static constexpr size_t kKeptRoom = 1024;

 private:
  /// The particles' own fields, and then all of them with the order of birth.
  template <class Visit>
  void ForEachData(Visit&& visit);
  template <class Visit>
  void ForEachField(Visit&& visit);
  /// Moves the particles into a new block with room for `room`, which is at least one and at least their count.
  void Relayout(size_t room);
  void CountRoom(size_t room);

  // The particles in their order of birth, as a list through their places, so that the oldest is known at once
  // however the places were shuffled by removals.
  ParticleField<uint32_t> older_{&size_}, younger_{&size_};
  uint32_t oldest_ = kNone, youngest_ = kNone;
  size_t size_ = 0, room_ = 0;
  std::byte* block_ = nullptr;
  inline static size_t liveInAll_ = 0;
  inline static size_t roomInAll_ = 0;
};

}  // namespace Engine

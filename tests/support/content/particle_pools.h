/*
 * Appends particle values to the typed pools of a blob and returns their indices, which the
 * records then use to refer to them. Once all records are written, `Finish` reads the collected
 * sections back into the same blob.
 */
#pragma once

#include <vector>

#include "entity/data/rgui_data.h"
#include "scene_components/effects/particle_keys.h"

namespace Quorvel {

/// Writes particle records straight into the pools of a blob of the caller's own, for tests and benchmarks.
class PoolSink final : public ParticleValueSink {
 public:
  explicit PoolSink(RGUIData& data) : data_(data) {}

  int32_t Byte(uint8_t value) override { return Push(data_.bytePool, value); }
  int32_t Short(int16_t value) override { return Push(data_.shortPool, value); }
  int32_t Int(int32_t value) override { return Push(data_.intPool, value); }
  int32_t Float(float value) override { return Push(data_.floatPool, value); }
  int32_t Float2(Vector2 value) override { return Push(data_.float2Pool, value); }
  int32_t Float3(Vector3 value) override { return Push(data_.float3Pool, value); }
  int32_t Float4(Vector4 value) override { return Push(data_.float4Pool, value); }
  int32_t ColorValue(Color value) override { return Push(data_.colorPool, value); }
  int32_t Curve(const AnimationCurve& value) override { return Push(data_.animationCurvePool, value); }
  int32_t GradientValue(const Gradient& value) override { return Push(data_.gradientPool, value); }

  /// Reads what was written into the blob's particle sections.
  void Finish() {
    data_.particleSystemData.UnSerialize(Section().Finish(), 0);
    Engine::ByteWriter meshParticles;
    MeshParticleSection().WriteTo(meshParticles);
    data_.meshParticleRendererData.UnSerialize(meshParticles.View(), 0);
  }

 private:
  // The index is the size after the push less one, so the third value gets 2. Equal values are not
  // merged, and each gets an index of its own. `T` is deduced from both arguments, so the value
  // must have exactly the pool's element type.
  template <class T>
  static int32_t Push(std::vector<T>& pool, T value) {
    pool.push_back(std::move(value));
    return static_cast<int32_t>(pool.size() - 1);
  }

  // Held by reference, so the blob must outlive the sink.
  RGUIData& data_;
};

}  // namespace Quorvel

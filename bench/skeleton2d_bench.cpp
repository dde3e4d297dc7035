/*
 * Measures a frame of skeletal animation twice, through the skeleton runtime and as plain
 * arithmetic on flat arrays, so that the first figure can be read against the second. The runtime
 * side parses a generated JSON skeleton, shares its data among all skeletons and gives each its
 * own pose, animation state and mesh. The bare loop sets up the same parents, keys, curves and
 * quads by hand, so a change to LimbsJson has to be repeated there.
 */
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cmath>
#include <numbers>

#include "platform/graphics/resources/mesh.h"
#include "platform/objects/loop/application.h"
#include "platform/skeleton2d/animation_state.h"
#include "platform/skeleton2d/skeleton_mesh.h"
#include "platform/skeleton2d/texture_atlas.h"
#include "tests/support/allocation_counter.h"

namespace Engine {
namespace {

constexpr int kBones = 30;
constexpr float kStep = 1.f / 60;

/// Three limbs of ten bones from one root, each bone with a quad and a turn of four eased keys.
std::string LimbsJson() {
  std::string bones = R"({"name": "b0"})";
  std::string slots;
  std::string attachments;
  std::string timelines;
  for (int i = 1; i < kBones; ++i) {
    // Bones 1 to 3 hang from the root and each later one from the bone three before it: b7 from
    // b4, b4 from b1, b1 from b0. A parent is thus written before its children. The turn is (i %
    // 3) * 40 degrees, 40 for b7.
    const int parent = i <= 3 ? 0 : i - 3;
    bones += fmt::format(R"(, {{"name": "b{}", "parent": "b{}", "x": 12, "rotation": {}}})", i, parent, i % 3 * 40);
  }
  for (int i = 0; i < kBones; ++i) {
    slots += fmt::format(R"({}{{"name": "s{}", "bone": "b{}", "attachment": "q"}})", i ? ", " : "", i, i);
    attachments += fmt::format(R"({}"s{}": {{"q": {{"x": 6, "width": 12, "height": 4}}}})", i ? ", " : "", i);
    // Each timeline ends at 1.5 with the value it began with, so the loop closes without a jump.
    // For b8 the two values between are 11 and -8.
    timelines += fmt::format(R"({}"b{}": {{"rotate": [
      {{"time": 0, "value": 0, "curve": [0.3, 0, 0.7, 1]}}, {{"time": 0.5, "value": {}, "curve": [0.3, 0, 0.7, 1]}},
      {{"time": 1, "value": {}, "curve": [0.3, 0, 0.7, 1]}}, {{"time": 1.5, "value": 0}}]}})",
                             i ? ", " : "", i, 10 + i % 7, -5 - i % 5);
  }
  return fmt::format(R"({{"bones": [{}], "slots": [{}], "skins": [{{"name": "default", "attachments": {{{}}}}}],
    "animations": {{"wave": {{"bones": {{{}}}}}}}}})",
                     bones, slots, attachments, timelines);
}

struct Animated {
  std::unique_ptr<Skeleton> skeleton;
  std::unique_ptr<SkeletonAnimationState> state;
  SkeletonRenderInstruction instruction;
  // The instruction is made anew each frame, while this keeps the one that the mesh's triangles
  // were last filled from.
  SkeletonRenderInstruction built;
  Mesh* mesh = nullptr;
};

/// What a skeleton graphic does for each skeleton in a frame: advance and apply its animation, pose the bones, and
/// build its mesh, refilling the triangles only when its attachments change.
void Update(benchmark::State& state) {
  const Result<TextureAtlas> atlas = TextureAtlas::Parse("page.png\nsize: 16, 16\nq\n  bounds: 0, 0, 16, 4\n");
  auto data = *SkeletonData::Read(LimbsJson(), *atlas);
  auto stateData = std::make_shared<AnimationStateData>(data);
  std::vector<Animated> skeletons(static_cast<size_t>(state.range(0)));
  for (size_t i = 0; i < skeletons.size(); ++i) {
    Animated& one = skeletons[i];
    one.skeleton = std::make_unique<Skeleton>(data);
    one.state = std::make_unique<SkeletonAnimationState>(stateData);
    one.state->SetAnimation(0, "wave", true);
    // Staggered starts put the skeletons at different points of the animation: of 100, the last is
    // 1.287 seconds in, still within the first loop of 1.5.
    one.state->Update(static_cast<float>(i) * 0.013f);
    one.mesh = New<Mesh>();
  }
  SkeletonMeshGenerator generator;
  const auto frame = [&] {
    for (Animated& one : skeletons) {
      // The order matters: the world transforms come from the pose that Apply has just written,
      // and the mesh is built from those transforms.
      one.state->Update(kStep);
      one.state->Apply(*one.skeleton);
      one.skeleton->UpdateWorldTransform();
      SkeletonMeshGenerator::GenerateSingleSubmeshInstruction(one.instruction, *one.skeleton, nullptr);
      const bool updateTriangles = SkeletonRenderInstruction::GeometryNotEqual(one.instruction, one.built);
      generator.Begin();
      generator.BuildMeshWithArrays(one.instruction, *one.skeleton, updateTriangles);
      generator.ScaleVertexData(100);
      generator.FillVertexData(*one.mesh);
      if (updateTriangles) generator.FillTriangles(*one.mesh);
      // Recorded only together with the triangles, or the next comparison would be against
      // something the mesh does not hold.
      if (updateTriangles) one.built.Set(one.instruction);
    }
  };
  // The first frames fill the triangles and grow the buffers, so they run before the allocations
  // are counted.
  for (int warm = 0; warm < 3; ++warm) frame();
  const AllocationCounter allocations;
  for (auto _ : state) frame();
  // A total for the whole run, not a mean for each iteration.
  state.counters["allocations"] = static_cast<double>(allocations.Count());
  state.counters["bones"] = static_cast<double>(skeletons.size() * kBones);
  Application::Shutdown();
}
BENCHMARK(Update)->Name("Skeleton2D/Update")->Arg(100)->Unit(benchmark::kMicrosecond);

/// The same bone maths as a bare loop over flat arrays: each bone's eased turn between two of its four keys, its
/// matrix from its parent's, and its quad's four corners, colours and texture coordinates, scaled.
void UpdateBaseline(benchmark::State& state) {
  constexpr float kRadians = std::numbers::pi_v<float> / 180;
  constexpr int kSamples = 10;
  const auto count = static_cast<size_t>(state.range(0));
  std::vector<int> parent(kBones);
  std::vector<float> setupRotation(kBones), keys(kBones * 4);
  for (int i = 0; i < kBones; ++i) {
    // The parent rule of LimbsJson again, with -1 for the root, which has no parent matrix to
    // multiply by.
    parent[static_cast<size_t>(i)] = i == 0 ? -1 : (i <= 3 ? 0 : i - 3);
    setupRotation[static_cast<size_t>(i)] = static_cast<float>(i % 3 * 40);
    const float k[] = {0, static_cast<float>(10 + i % 7), static_cast<float>(-5 - i % 5), 0};
    std::copy(k, k + 4, keys.begin() + i * 4);
  }
  // Every bone has its own key times and curves, as every timeline does, even though they hold the same values.
  std::vector<float> keyTimes(kBones * 4), curves(kBones * 3 * kSamples * 2);
  for (int b = 0; b < kBones; ++b) {
    for (int key = 0; key < 4; ++key) keyTimes[static_cast<size_t>(b * 4 + key)] = static_cast<float>(key) * 0.5f;
    for (int key = 0; key < 3; ++key) {
      float* curve = &curves[static_cast<size_t>((b * 3 + key) * kSamples * 2)];
      for (int i = 0; i < kSamples; ++i) {
        const float s = static_cast<float>(i + 1) / kSamples, u = 1 - s;
        // A Bezier curve from (0, 0) to (1, 1) with the handles (0.3, 0) and (0.7, 1), stored as
        // x, y pairs. The first sample, s = 0.1, is about (0.093, 0.028), the fifth is (0.5, 0.5)
        // and the last is exactly (1, 1).
        curve[i * 2] = 3 * u * u * s * 0.3f + 3 * u * s * s * 0.7f + s * s * s;
        curve[i * 2 + 1] = 3 * u * s * s + s * s * s;
      }
    }
  }
  // The attachment's corners in its bone's space: centred on x = 6 and 12 wide, it runs from 0 to
  // 12, and from -2 to 2 across.
  const float quad[8] = {0, -2, 0, 2, 12, 2, 12, -2};
  std::vector<float> clocks(count), matrices(count * kBones * 6), positions(count * kBones * 8);
  std::vector<uint32_t> colors(count * kBones * 4);
  std::vector<float> uvs(count * kBones * 8);
  const float quadUvs[8] = {0, 0, 0, 0.25f, 1, 0.25f, 1, 0};
  for (size_t i = 0; i < count; ++i) clocks[i] = static_cast<float>(i) * 0.013f;
  for (auto _ : state) {
    for (size_t s = 0; s < count; ++s) {
      clocks[s] += kStep;
      // Wrapped at the last key's time, so that time stays below 1.5 and t below 1.
      const float time = std::fmod(clocks[s], 1.5f);
      float* m = &matrices[s * kBones * 6];
      float* out = &positions[s * kBones * 8];
      for (int b = 0; b < kBones; ++b) {
        // Each bone's own keys and curve, as each of its timelines is evaluated on its own.
        const float* boneKeys = &keys[static_cast<size_t>(b * 4)];
        const float* times = &keyTimes[static_cast<size_t>(b * 4)];
        // The search stops at 2, so that key + 1 is still one of the four keys. A time of 1.2
        // gives key 2 and t = 0.4.
        int key = 0;
        while (key < 2 && time >= times[key + 1]) ++key;
        float t = (time - times[key]) / (times[key + 1] - times[key]);
        const float* curve = &curves[static_cast<size_t>((b * 3 + key) * kSamples * 2)];
        float px = 0, py = 0;
        for (int i = 0; i < kSamples; ++i) {
          // Replaces linear progress with eased progress, on the line between the two samples
          // around t. The last sample's x is 1, so one is always found. The break is needed
          // because t now holds a y and must not be looked up again.
          if (curve[i * 2] >= t) {
            t = py + (curve[i * 2 + 1] - py) * (t - px) / (curve[i * 2] - px);
            break;
          }
          px = curve[i * 2];
          py = curve[i * 2 + 1];
        }
        const float* k = boneKeys + key;
        // For b8 halfway through its first eased turn this is 80 + 0 + 11 * 0.5 = 85.5 degrees,
        // then in radians.
        const float rotation = (setupRotation[static_cast<size_t>(b)] + k[0] + (k[1] - k[0]) * t) * kRadians;
        const float la = std::cos(rotation), lc = std::sin(rotation);
        const float lb = -lc, ld = la;
        float* bone = m + b * 6;
        const int p = parent[static_cast<size_t>(b)];
        if (p < 0) {
          bone[0] = la, bone[1] = lb, bone[2] = lc, bone[3] = ld, bone[4] = 0, bone[5] = 0;
        } else {
          // A parent's index is lower than its child's, so its matrix is already this frame's. The
          // first four floats are the 2 by 2 turn, row by row, and the last two the position. The
          // bone sits at (12, 0) in its parent, so only the parent's first column moves it.
          const float* q = m + p * 6;
          bone[4] = q[0] * 12 + q[4];
          bone[5] = q[2] * 12 + q[5];
          bone[0] = q[0] * la + q[1] * lc, bone[1] = q[0] * lb + q[1] * ld;
          bone[2] = q[2] * la + q[3] * lc, bone[3] = q[2] * lb + q[3] * ld;
        }
        for (int v = 0; v < 4; ++v) {
          const float x = quad[v * 2], y = quad[v * 2 + 1];
          out[b * 8 + v * 2] = (x * bone[0] + y * bone[1] + bone[4]) * 100;
          out[b * 8 + v * 2 + 1] = (x * bone[2] + y * bone[3] + bone[5]) * 100;
          colors[s * kBones * 4 + static_cast<size_t>(b * 4 + v)] = 0xFFFFFFFF;
          uvs[s * kBones * 8 + static_cast<size_t>(b * 8 + v * 2)] = quadUvs[v * 2];
          uvs[s * kBones * 8 + static_cast<size_t>(b * 8 + v * 2 + 1)] = quadUvs[v * 2 + 1];
        }
      }
    }
    // Nothing reads these arrays, so without this the compiler could drop the writes that are
    // being measured.
    benchmark::DoNotOptimize(positions.data());
    benchmark::DoNotOptimize(colors.data());
    benchmark::DoNotOptimize(uvs.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(UpdateBaseline)->Name("Skeleton2D/UpdateBaseline")->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Engine

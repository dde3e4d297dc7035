#include <benchmark/benchmark.h>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/math/matrix.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"

namespace Engine {
namespace {

constexpr int kBones = 40;
constexpr int kKeys = 8;
constexpr float kStep = 1.f / 60;

/// A wavy curve of kKeys keys over one second, different for every seed.
AnimationCurve Wave(int seed) {
  AnimationCurve curve;
  for (int key = 0; key < kKeys; ++key) {
    const float time = static_cast<float>(key) / (kKeys - 1);
    curve.keys.push_back({time, std::sin(static_cast<float>(seed) + time * 6.28f) * 0.3f, 0, 0});
  }
  return curve;
}

/// Position and rotation of every bone.
AnimationClip* MakeClip(int seed) {
  auto* clip = New<AnimationClip>();
  clip->wrapMode = WrapMode::Loop;
  std::vector<ClipCurve> curves;
  for (int bone = 0; bone < kBones; ++bone) {
    const std::string path = fmt::format("Bone{}", bone);
    for (const char* property : {"localPosition.x", "localPosition.y", "localPosition.z", "localRotation.x",
                                 "localRotation.y", "localRotation.z", "localRotation.w"}) {
      curves.push_back({path, property, Wave(seed++)});
    }
  }
  clip->SetCurves(std::move(curves));
  return clip;
}

/// Two layers blended: a walk under an upper-body wave at half weight.
struct Crowd {
  explicit Crowd(int count, AnimatorCullingMode culling) {
    walk = MakeClip(0);
    wave = MakeClip(1000);
    controller = New<AnimatorController>();
    for (const auto& [name, clip, weight] : {std::tuple{"Base", walk, 1.f}, std::tuple{"Upper", wave, 0.5f}}) {
      AnimatorControllerLayer& layer = controller->layers.emplace_back();
      layer.name = name;
      layer.defaultWeight = weight;
      layer.states.push_back({.name = "Play", .motion = clip});
    }
    for (int i = 0; i < count; ++i) {
      auto* root = New<SceneObject>("Actor");
      for (int bone = 0; bone < kBones; ++bone) {
        New<SceneObject>(fmt::format("Bone{}", bone))->GetTransform().SetParent(&root->GetTransform());
      }
      auto* animator = root->AddComponent<Animator>();
      animator->cullingMode = culling;
      animator->SetRuntimeController(controller);
      roots.push_back(root);
    }
    AnimationSystem::Update(kStep, kStep);
  }
  ~Crowd() {
    for (SceneObject* root : roots) DestroyImmediate(root);
    for (Object* asset : std::initializer_list<Object*>{controller, walk, wave}) DestroyImmediate(asset);
    ObjectTable::Collect();
  }

  AnimationClip* walk;
  AnimationClip* wave;
  AnimatorController* controller;
  std::vector<SceneObject*> roots;
};

void AnimationActors(benchmark::State& state) {
  const Crowd crowd(static_cast<int>(state.range(0)), AnimatorCullingMode::AlwaysAnimate);
  for (auto _ : state) AnimationSystem::Update(kStep, kStep);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AnimationActors)->Name("Animation/Actors")->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

/// The same curves sampled and blended into the same number of matrices by a bare loop.
void AnimationActorsBaseline(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  const Crowd crowd(1, AnimatorCullingMode::AlwaysAnimate);
  std::vector<Matrix4x4> matrices(static_cast<size_t>(count) * kBones);
  const std::vector<ClipCurve>& walk = crowd.walk->Curves();
  const std::vector<ClipCurve>& wave = crowd.wave->Curves();
  float time = 0;
  for (auto _ : state) {
    time = std::fmod(time + kStep, 1.f);
    for (int actor = 0; actor < count; ++actor) {
      for (int bone = 0; bone < kBones; ++bone) {
        float values[7];
        for (int i = 0; i < 7; ++i) {
          const float a = walk[bone * 7 + i].curve.Evaluate(time);
          const float b = wave[bone * 7 + i].curve.Evaluate(time);
          values[i] = a + (b - a) * 0.5f;
        }
        matrices[static_cast<size_t>(actor) * kBones + bone] =
            Matrix4x4::TRS({values[0], values[1], values[2]},
                           Normalized(Quaternion{values[3], values[4], values[5], values[6]}), Vector3::One());
      }
    }
    benchmark::DoNotOptimize(matrices.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(AnimationActorsBaseline)
    ->Name("Animation/ActorsBaseline")
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

/// Animators that cull completely and have no renderer to be seen.
void AnimationCulled(benchmark::State& state) {
  const Crowd crowd(static_cast<int>(state.range(0)), AnimatorCullingMode::CullCompletely);
  for (auto _ : state) AnimationSystem::Update(kStep, kStep);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(AnimationCulled)->Name("Animation/Culled")->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Engine

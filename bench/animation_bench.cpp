#include <benchmark/benchmark.h>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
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

/// A curve's pieces between keys as cubic polynomials, the form in which the engine samples them.
struct BarePiece {
  float c3, c2, c1, c0;
};

/// A clip as a bare loop holds it: the key times that all its curves share, and each curve's pieces in turn.
struct BareClip {
  explicit BareClip(const AnimationClip& clip) {
    for (const Keyframe& key : clip.Curves().front().curve.keys) times.push_back(key.time);
    for (const ClipCurve& each : clip.Curves()) {
      const std::vector<Keyframe>& keys = each.curve.keys;
      for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const float span = keys[i + 1].time - keys[i].time;
        const float p0 = keys[i].value, p3 = keys[i + 1].value;
        const float p1 = p0 + keys[i].outTangent * span / 3, p2 = p3 - keys[i + 1].inTangent * span / 3;
        pieces.push_back({p3 - p0 + 3 * (p1 - p2), 3 * (p0 - 2 * p1 + p2), 3 * (p1 - p0), p0});
      }
    }
  }
  /// The piece that `time` lies in, looked for from the last one, and how far into it.
  float Find(float time, uint32_t& cursor) const {
    if (!(time >= times[cursor] && time < times[cursor + 1])) {
      if (cursor + 2 < times.size() && time >= times[cursor + 1] && time < times[cursor + 2]) {
        ++cursor;
      } else {
        cursor = static_cast<uint32_t>(std::ranges::upper_bound(times, time) - times.begin() - 1);
      }
    }
    return (time - times[cursor]) / (times[cursor + 1] - times[cursor]);
  }
  float Sample(size_t curve, uint32_t cursor, float t) const {
    const BarePiece& p = pieces[curve * (times.size() - 1) + cursor];
    return ((p.c3 * t + p.c2) * t + p.c1) * t + p.c0;
  }

  std::vector<float> times;
  std::vector<BarePiece> pieces;
};

/// What a bone's step writes: its local position and rotation, and the flag that its world matrix is stale.
struct BareBone {
  Vector3 localPosition;
  Quaternion localRotation;
  bool isWorldStale;
};

/// The engine's work in a bare loop: each actor's two clocks move on, each clip's one cursor finds the piece for all
/// its curves, the walk is sampled over the rest pose and the wave blended over it at half weight, rotations kept on
/// the rest pose's side of the sphere, and each bone's local position and rotation (normalised) written and its
/// world matrix marked stale. What it leaves out is the engine's own: objects, handles, layers, masks and states.
void AnimationActorsBaseline(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  const Crowd crowd(1, AnimatorCullingMode::AlwaysAnimate);
  const BareClip walk(*crowd.walk), wave(*crowd.wave);
  struct Actor {
    float times[2] = {kStep, kStep};
    uint32_t cursors[2] = {0, 0};
  };
  std::vector<Actor> actors(static_cast<size_t>(count));
  std::vector<BareBone> bones(static_cast<size_t>(count) * kBones, {Vector3{}, Quaternion{}, false});
  const Quaternion rest{};
  for (auto _ : state) {
    for (int actor = 0; actor < count; ++actor) {
      Actor& a = actors[static_cast<size_t>(actor)];
      float t[2];
      for (int layer = 0; layer < 2; ++layer) {
        const BareClip& clip = layer == 0 ? walk : wave;
        const float length = clip.times.back();
        a.times[layer] += kStep;
        a.times[layer] -= std::floor(a.times[layer] / length) * length;
        t[layer] = clip.Find(a.times[layer], a.cursors[layer]);
      }
      BareBone* bone = &bones[static_cast<size_t>(actor) * kBones];
      for (size_t b = 0; b < kBones; ++b, ++bone) {
        float values[2][7];
        for (int layer = 0; layer < 2; ++layer) {
          const BareClip& clip = layer == 0 ? walk : wave;
          for (size_t i = 0; i < 7; ++i) values[layer][i] = clip.Sample(b * 7 + i, a.cursors[layer], t[layer]);
          const float dot = rest.x * values[layer][3] + rest.y * values[layer][4] + rest.z * values[layer][5] +
                            rest.w * values[layer][6];
          if (dot < 0) {
            for (size_t i = 3; i < 7; ++i) values[layer][i] = -values[layer][i];
          }
        }
        float blended[7];
        for (size_t i = 0; i < 7; ++i) blended[i] = values[0][i] + (values[1][i] - values[0][i]) * 0.5f;
        bone->localPosition = {blended[0], blended[1], blended[2]};
        bone->localRotation = Normalized(Quaternion{blended[3], blended[4], blended[5], blended[6]});
        bone->isWorldStale = true;
      }
    }
    benchmark::DoNotOptimize(bones.data());
    benchmark::ClobberMemory();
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

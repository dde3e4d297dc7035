#include <benchmark/benchmark.h>

#include "platform/canvas/rect_transform_utility.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "render/core/cameras.h"
#include "render/core/pipeline_context.h"
#include "render/core/settings/pipeline_asset.h"
#include "scene_components/cameras/followers/screen_follow.h"
#include "tests/support/allocation_counter.h"

namespace Quorvel {
namespace {

/// A main camera as the pipeline records it, an overlay canvas, and `count` targets in a field before the camera,
/// each with its plate.
struct Field {
  explicit Field(int64_t count) {
    auto* eye = New<SceneObject>("Eye");
    eye->SetTag("MainCamera");
    camera = eye->AddComponent<Camera>();
    eye->GetTransform().SetPosition({0, 10, -20});
    eye->GetTransform().LookAt({0, 0, 20});
    pipeline = New<QuorvelRenderPipelineAsset>();
    PipelineContext context(*pipeline);
    context.SetCamera(*camera);
    Camera* const cameras[] = {camera};
    Cameras::SetCameras(cameras);
    Cameras::SetCurrentCamera(context);
    auto* canvasObject = New<SceneObject>("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvas = canvasObject->AddComponent<Canvas>();
    for (int64_t i = 0; i < count; ++i) {
      auto* target = New<SceneObject>("Target");
      target->GetTransform().SetPosition({static_cast<float>(i % 40) - 20, 0, static_cast<float>(i / 40)});
      auto* plate = New<SceneObject>("Plate");
      plate->AddComponent<RectTransform>();
      plate->GetTransform().SetParent(&canvasObject->GetTransform(), false);
      targets.push_back(&target->GetTransform());
      plates.push_back(plate->GetRectTransform());
    }
  }
  ~Field() {
    Cameras::Reset();
    for (Transform* target : targets) DestroyImmediate(&target->GetObject());
    for (Object* made : std::initializer_list<Object*>{&camera->GetObject(), &canvas->GetObject(), pipeline}) {
      DestroyImmediate(made);
    }
    ObjectTable::Collect();
  }

  /// Every target steps a little, as walkers do, so that every plate is placed again.
  void Step(float phase) {
    for (size_t i = 0; i < targets.size(); ++i) {
      Vector3 at = targets[i]->Position();
      at.y = phase;
      targets[i]->SetPosition(at);
    }
  }

  QuorvelRenderPipelineAsset* pipeline;
  Camera* camera;
  Canvas* canvas;
  std::vector<Transform*> targets;
  std::vector<RectTransform*> plates;
};

/// A frame of name plates: each follows its target on the screen and shrinks with its distance, the distance
/// measured by turns.
void Plates(benchmark::State& state) {
  Field field(state.range(0));
  std::vector<FollowTargetCore> follows(field.plates.size());
  std::vector<FollowDistanceCore> distances(field.plates.size());
  int total = 0;
  for (size_t i = 0; i < follows.size(); ++i) {
    follows[i].target = field.targets[i];
    follows[i].canvas = field.canvas;
    follows[i].rectTransform = field.plates[i];
    FollowDistanceCore& distance = distances[i];
    distance.minDistance = 10;
    distance.maxDistance = 40;
    distance.fadeTime = 0.3f;
    distance.Derive();
    distance.element = field.plates[i];
    distance.SetTargetTransform(field.targets[i]);
    distance.Enable(total);
  }
  float phase = 0;
  const Engine::AllocationCounter allocations;
  for (auto _ : state) {
    field.Step(phase += 0.001f);
    for (FollowTargetCore& follow : follows) follow.SyncPosition();
    for (FollowDistanceCore& distance : distances) distance.Update(0.016f, total);
  }
  state.counters["allocations"] = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

/// The same maths in a bare loop: project each target and put its plate on the canvas there, then, on its turn, size
/// the plate by its distance from the camera, and ease each plate that is changing size toward its new one.
void PlatesBaseline(benchmark::State& state) {
  constexpr float kNear = 10, kFar = 40, kFade = 0.3f, kStep = 0.016f;
  Field field(state.range(0));
  const int count = static_cast<int>(field.targets.size());
  std::vector<int> turns(field.targets.size());
  std::vector<float> timers(field.targets.size(), -1);
  std::vector<Vector3> sizes(field.targets.size());
  for (int i = 0; i < count; ++i) turns[static_cast<size_t>(i)] = i + 1;
  float phase = 0;
  for (auto _ : state) {
    field.Step(phase += 0.001f);
    for (size_t i = 0; i < field.targets.size(); ++i) {
      const Vector2 screen = field.camera->WorldToScreenPoint(field.targets[i]->Position()).XY();
      const auto world = RectTransformUtility::ScreenPointToWorldPointInRectangle(*field.plates[i], screen, nullptr);
      field.plates[i]->SetPosition(world.value_or(Vector3{}));
    }
    const Vector3 eye = field.camera->GetTransform().Position();
    const Vector3 forward = field.camera->GetTransform().Forward();
    for (size_t i = 0; i < field.targets.size(); ++i) {
      if (--turns[i] <= 0) {
        turns[i] = count;
        const Vector3 at = field.targets[i]->Position();
        const float squared = SquaredLength(at - eye);
        if (Dot(at - eye, forward) <= 0 || squared > kFar * kFar) {
          sizes[i] = {};
        } else if (squared <= kNear * kNear) {
          sizes[i] = Vector3::One();
        } else {
          const float s = 1 - 0.5f * std::min((std::sqrt(squared) - kNear) / (kFar - kNear), 1.f);
          sizes[i] = {s, s, s};
          if (timers[i] <= 0) timers[i] = kFade;
        }
        if (timers[i] <= 0) field.plates[i]->SetLocalScale(sizes[i]);
      }
      if (timers[i] > 0) {
        timers[i] -= kStep;
        const Vector3 now = field.plates[i]->LocalScale();
        field.plates[i]->SetLocalScale(Slerp(now, sizes[i], (kFade - timers[i]) / kFade));
      }
    }
  }
}

BENCHMARK(Plates)->Name("Followers/Plates")->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlatesBaseline)->Name("Followers/PlatesBaseline")->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Quorvel

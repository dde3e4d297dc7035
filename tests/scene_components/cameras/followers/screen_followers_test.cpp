/*
 * Checks the placing and scaling of screen followers directly on their core objects, without the
 * components around them: plates that scale with distance, name plates, and elements placed on a
 * canvas. The fixture records one main camera in the static Cameras state before each test and
 * clears it afterwards. A test moves a target, calls the core's update or sync method itself and
 * reads the result from the element, so no scene frames are run.
 */
#include "scene_components/cameras/followers/screen_followers.h"
#include "platform/graphics/scene/camera.h"
#include "platform/objects/transform.h"
#include "render/core/cameras.h"
#include "render/core/pipeline_context.h"
#include "render/core/settings/pipeline_asset.h"
#include "tests/scene_components/scene_test.h"

namespace Quorvel {
namespace {

/// A main camera at the origin that looks along +z, as the pipeline records it, and plates over targets on its axis.
class Followers : public SceneTest {
 protected:
  Followers() {
    auto* eye = New<SceneObject>("Eye");
    eye->SetTag("MainCamera");
    camera = eye->AddComponent<Camera>();
    Record();
  }
  // Cameras is static state that outlives the fixture, so without the reset it would still hold
  // what Record put there when the next test begins.
  ~Followers() override { Cameras::Reset(); }

  void Record() {
    PipelineContext context(*New<QuorvelRenderPipelineAsset>());
    context.SetCamera(*camera);
    Camera* const cameras[] = {camera};
    Cameras::SetCameras(cameras);
    Cameras::SetCurrentCamera(context);
  }

  /// A plate whose target stands `distance` ahead, between the limits 10 and 30.
  FollowDistanceCore Plate(float distance, float fadeTime, const AnimationCurve* curve = nullptr) {
    FollowDistanceCore plate;
    plate.minDistance = 10;
    plate.maxDistance = 30;
    plate.fadeTime = fadeTime;
    plate.curve = curve;
    plate.Derive();
    plate.element = &New<SceneObject>("Plate")->GetTransform();
    // Each call replaces the member target, so it means that of the latest plate. The plate itself
    // is returned without a target, and the caller has to connect the two.
    target = &New<SceneObject>("Target")->GetTransform();
    target->SetPosition({0, 0, distance});
    return plate;
  }
  float Scale(const FollowDistanceCore& plate) const { return plate.element->LocalScale().x; }

  Camera* camera;
  Transform* target = nullptr;
};

TEST_F(Followers, APlateShrinksWithDistanceAndHidesBeyondItOrBehindTheCamera) {
  const AnimationCurve smooth{{{0, 1}, {1, 0}}};
  struct Case {
    const char* why;
    float distance;
    const AnimationCurve* curve;
    float scale;
  };
  // The scale falls from 1 at distance 10 to 0.5 at 30, so 20 gives 1 - 0.5 * 10 / 20 = 0.75. With
  // a curve, the curve's own value is the scale: 0.5 at the middle, not 0.75. Distances past 30
  // and points behind the camera give 0.
  for (const Case& c : {Case{"near", 5, nullptr, 1}, Case{"halfway, linearly to a half", 20, nullptr, 0.75f},
                        Case{"at the far limit", 30, nullptr, 0.5f}, Case{"beyond it", 31, nullptr, 0},
                        Case{"behind the camera", -20, nullptr, 0}, Case{"halfway on the curve", 20, &smooth, 0.5f}}) {
    FollowDistanceCore plate = Plate(c.distance, 0.5f, c.curve);
    plate.SetTargetTransform(target);
    EXPECT_NEAR(Scale(plate), c.scale, 1e-4) << c.why;
  }
}

TEST_F(Followers, ChangesInsideTheBandFadeOrApplyAtOnceWithoutAFadeTime) {
  for (const float fadeTime : {0.5f, 0.f}) {
    FollowDistanceCore plate = Plate(15, fadeTime);
    plate.SetTargetTransform(target);
    ASSERT_NEAR(Scale(plate), 0.875f, 1e-4) << "a new target applies at once";
    // Distance 25 asks for a scale of 1 - 0.5 * 15 / 20 = 0.625, down from 0.875 at 15. After one
    // step of 0.1 s a fading plate must still be above 0.7; five more steps make 0.6 s, past the
    // fade time of 0.5.
    target->SetPosition({0, 0, 25});
    int turns = 0;
    plate.Enable(turns);
    plate.Update(0.1f, turns);
    if (fadeTime > 0) {
      EXPECT_GT(Scale(plate), 0.7f) << "fading";
      for (int i = 0; i < 5; ++i) plate.Update(0.1f, turns);
    }
    EXPECT_NEAR(Scale(plate), 0.625f, 1e-3) << "fade time " << fadeTime;
  }
}

TEST_F(Followers, PlatesTakeTurnsAndNearerOnesDrawAbove) {
  int total = 0;
  std::vector<FollowDistanceCore> plates;
  for (int i = 0; i < 3; ++i) {
    plates.push_back(Plate(20, 0.5f));
    // Assigned directly, because SetTargetTransform applies a new target at once, and here only
    // the turns taken in Update are to be counted.
    plates.back().targetTransform = target;
    plates.back().Enable(total);
  }
  std::vector<int> measured;
  for (int frame = 0; frame < 6; ++frame) {
    for (size_t i = 0; i < plates.size(); ++i) {
      const Vector3 before = plates[i].lastTargetPos;
      plates[i].Update(0.02f, total);
      if (plates[i].lastTargetPos != before) measured.push_back(static_cast<int>(i));
      // Cleared after each update: the target stands still at (0, 0, 20), so a second measurement
      // would otherwise store the same position and go unnoticed.
      plates[i].lastTargetPos = {};
    }
  }
  EXPECT_EQ(measured, (std::vector<int>{0, 1, 2, 0, 1, 2})) << "each once every third frame";

  FollowDistanceCore plate = Plate(20, 0.5f, nullptr);
  auto* canvasObject = New<SceneObject>("Canvas");
  plate.canvas = canvasObject->AddComponent<Canvas>();
  plate.sortingOrderBegin = 100;
  plate.SetTargetTransform(target);
  EXPECT_EQ(plate.canvas->SortingOrder(), 850);
}

TEST_F(Followers, ANamePlateHidesItsTextWhileItsTargetIsInactive) {
  NamePlateCore core;
  target = &New<SceneObject>("Target")->GetTransform();
  target->SetPosition({1, 2, 3});
  Transform& plate = New<SceneObject>("Plate")->GetTransform();
  bool shown = true;
  // The core reaches its text only through these two functions, so a plain bool can take the place
  // of the text.
  const auto isShown = [&] { return shown; };
  const auto show = [&](bool value) { shown = value; };
  core.target = target;
  core.UpdateTransform(plate, isShown, show);
  EXPECT_EQ(plate.Position(), (Vector3{1, 2, 3}));
  target->GetObject().SetActive(false);
  target->SetPosition({5, 5, 5});
  core.UpdateTransform(plate, isShown, show);
  EXPECT_FALSE(shown);
  EXPECT_EQ(plate.Position(), (Vector3{1, 2, 3})) << "it stops following";
  target->GetObject().SetActive(true);
  core.UpdateTransform(plate, isShown, show);
  EXPECT_TRUE(shown);
  EXPECT_EQ(plate.Position(), (Vector3{5, 5, 5}));
}

TEST_F(Followers, AFollowerKeepsItsPlaceWhileItsTargetIsBehindTheCamera) {
  auto* canvasObject = New<SceneObject>("Canvas");
  canvasObject->AddComponent<Canvas>();
  auto* element = New<SceneObject>("Element");
  element->AddComponent<RectTransform>();
  FollowTargetCore follow;
  follow.canvas = canvasObject->GetComponent<Canvas>();
  follow.rectTransform = element->GetRectTransform();
  target = &New<SceneObject>("Target")->GetTransform();
  target->SetPosition({0, 0, 10});
  follow.target = target;
  follow.SyncPosition();
  const Vector3 placed = element->GetTransform().Position();
  EXPECT_NEAR(placed.x, camera->WorldToScreenPoint({0, 0, 10}).x, 0.01f) << "an overlay's world is the screen";
  // The new place is off the axis as well as behind. A point on the axis would project to the
  // middle of the screen again, and the check could not tell keeping the place from following.
  target->SetPosition({3, 0, -10});
  follow.SyncPosition();
  EXPECT_EQ(element->GetTransform().Position(), placed);
}

TEST_F(Followers, AFightSceneFollowerWaitsForItsCanvasAndPlacesOnItsDesignAfterAFlush) {
  auto* canvasObject = New<SceneObject>("Canvas");
  canvasObject->AddComponent<RectTransform>();
  auto* canvas = canvasObject->AddComponent<Canvas>();
  auto* element = New<SceneObject>("Element");
  element->AddComponent<RectTransform>();
  FightSceneFollowCore follow;
  follow.rectTransform = element->GetRectTransform();
  follow.gameCamera = camera;
  follow.canvas = canvas;  // As from a record: without its rectangle.
  follow.isFixVis = true;
  follow.sceneWidth = 832;
  follow.sceneHight = 384;
  follow.offValue = {10, 20, 0};
  target = &New<SceneObject>("Target")->GetTransform();
  target->SetPosition({1, 1, 10});
  follow.target = target;
  follow.SyncPosition();
  EXPECT_EQ(element->GetTransform().LocalPosition(), (Vector3{})) << "no canvas rectangle yet";

  // SetCanvas also supplies the rectangle that assigning the field left out, so from here on
  // SyncPosition can place the element.
  follow.SetCanvas(canvas);
  follow.SyncPosition();
  const Vector3 placed = element->GetTransform().LocalPosition();
  const Vector3 full = ScreenFollow::CalculateScreenPosition(
      target->Position(), camera, canvas, canvasObject->GetRectTransform(), 832, 384, 0, 0, 832, 384);
  EXPECT_NEAR(placed.x, 0.5f * full.x + 10, 1e-3) << "halved from the design, then shifted";
  EXPECT_NEAR(placed.y, 0.5f * full.y + 20, 1e-3);

  // Moving the element by hand shows whether SyncPosition writes: with target and camera unmoved
  // it leaves the zero alone, until FlushCurPos makes the next call place the element again.
  element->GetTransform().SetLocalPosition({});
  follow.SyncPosition();
  EXPECT_EQ(element->GetTransform().LocalPosition(), (Vector3{})) << "nothing moved";
  follow.FlushCurPos();
  follow.SyncPosition();
  EXPECT_EQ(element->GetTransform().LocalPosition(), placed);
}

}  // namespace
}  // namespace Quorvel

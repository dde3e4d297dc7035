/*
 * Exercises sound items, their groups, the source pool and the manager that drives them, using
 * made-up clips whose length and level are known. Playing an item yields a controller, or a shared
 * dummy when the item or its group refuses, and most checks turn on telling the two apart. Some
 * tests play items straight into a pool and finish the controllers themselves; others go through
 * AudioManager, where stepping frames moves fades, delays and sequences along. The last test does
 * the same from a Lua script.
 */
#include "platform/media/audio_mixer.h"
#include "platform/media/media_bindings.h"
#include "platform/objects/scene_object.h"
#include "tests/support/script_test.h"
#include "velmora/audio/audio_bindings.h"
#include "velmora/audio/audio_manager.h"
#include "velmora/audio/audio_source_pool.h"

namespace Velmora {
namespace {

class AudioTest : public EngineTest {
 protected:
  /// A clip of constant level, so that the volume reads straight off the source.
  static AudioClip* Clip(float seconds) {
    // The length is the number of samples over the rate, so 0.5 s takes half of kRate samples.
    // Tests give clips different lengths and use the length to tell which one was picked.
    auto sound = std::make_shared<Sound>();
    sound->samples.assign(static_cast<size_t>(seconds * Sound::kRate), 1000);
    return New<AudioClip>(std::move(sound));
  }
  AudioItem& Item(std::vector<float> clipSeconds, AudioPlayMode mode = AudioPlayMode::SequencePick) {
    AudioItem& item = *New<AudioItem>();
    item.SetName("Sound");
    item.playMode = mode;
    for (const float seconds : clipSeconds) item.subItems.push_back({.audioClip = Clip(seconds)});
    return item;
  }
  // A refused Play gives back the shared dummy and not null, so a caller may use the result
  // without a check, but a test has to compare against the dummy to see the refusal.
  static bool Real(const AudioController& controller) { return controller != AudioDummyController::Default(); }
  static AudioClip* Playing(const AudioManager& manager) {
    // The search covers the manager's direct children and returns the first playing source, which
    // is enough while one sound plays at a time.
    for (const Transform* child = manager.GetTransform().FirstChild(); child; child = child->NextSibling()) {
      const auto* source = child->GetObject().GetComponent<AudioSource>();
      if (source && source->IsPlaying()) return source->Clip();
    }
    return nullptr;
  }

  // Must stay declared above the pool: members are initialised in order of declaration, and the
  // pool's initialiser takes this object's transform.
  SceneObject& roots = *New<SceneObject>("Roots");
  std::shared_ptr<AudioSourcePool> pool = std::make_shared<AudioSourcePool>(&roots.GetTransform(), nullptr);
};

TEST_F(AudioTest, AnItemKeepsItsIntervalAndItsCountAndRefusalsTakeNoPlace) {
  AudioItem& item = Item({1});
  item.interval = 0.5f;
  item.maxCount = 2;
  RunFrames(1, 1);  // The interval counts from the start too.
  AudioController first = item.Play(pool);
  RunFrames(1, 0.3f);
  EXPECT_FALSE(Real(item.Play(pool))) << "within the interval";
  RunFrames(1, 0.3f);
  AudioController second = item.Play(pool);
  // With 0.6 s gone since the second sound, the 0.5 s interval is over, so the refusal below can
  // come from the count alone.
  RunFrames(1, 0.6f);
  EXPECT_TRUE(Real(first) && Real(second));
  EXPECT_FALSE(Real(item.Play(pool))) << "two are playing";
  // A controller holds its place from the item's Play until FinshAudio. A second call that also
  // counted down would free two places, and both plays below would then succeed.
  first->FinshAudio();
  first->FinshAudio();  // Once is all that counts.
  // With no interval left, the two plays that follow are decided by the count: one place is free,
  // so the first gets it and the second does not.
  item.interval = 0;
  EXPECT_TRUE(Real(item.Play(pool)));
  EXPECT_FALSE(Real(item.Play(pool))) << "the place was given back only once";

  // A pick that yields nothing must not use up one of the places.
  AudioItem& loop = Item({1, 1}, AudioPlayMode::ShuffleLoop);
  loop.maxCount = 1;
  EXPECT_FALSE(Real(loop.Play(pool)));
  EXPECT_EQ(loop.PlayingCount(), 0);
  loop.playMode = AudioPlayMode::SequencePick;
  EXPECT_TRUE(Real(loop.Play(pool)));
}

TEST_F(AudioTest, AFullGroupSkipsOrStopsTheSoundWithTheLeastTimeLeft) {
  AudioGroup& group = *New<AudioGroup>();
  group.maxCount = 1;
  AudioItem& longer = Item({3});
  AudioItem& shorter = Item({2});
  longer.audioGroup = shorter.audioGroup = &group;

  AudioController first = longer.Play(pool);
  first->Play();
  EXPECT_FALSE(Real(shorter.Play(pool))) << "skipping";

  group.eliminationMode = AudioGroup::EliminationMode::StopByLeftTime;
  longer.subItems[0].fadeOutTime = 1;
  first = longer.Play(pool);  // The group keeps sounds it may stop only in this mode: the first is not among them.
  EXPECT_FALSE(Real(first));
  longer.Reset();
  // Room for two lets in a sound that starts under the new mode, beside the one that the group
  // does not track. Lowering the limit to 1 afterwards makes the group full again, now with a
  // sound it may stop.
  group.maxCount = 2;
  first = longer.Play(pool);
  first->Play();
  group.maxCount = 1;
  group.interval = 10;  // Elimination makes room even within the interval.
  AudioController second = shorter.Play(pool);
  ASSERT_TRUE(Real(second));
  EXPECT_TRUE(first->IsPlaying()) << "fading out";
  // The stopped sound fades for 1 s, so 1.1 s carries it past the end. It was played straight from
  // the item, without the manager, so the test calls Update itself to let the fade finish.
  RunFrames(1, 1.1f);
  first->Update();
  EXPECT_FALSE(first->IsPlaying());
}

TEST_F(AudioTest, TheManagerFadesOutStopsAndGivesTheSourceBack) {
  AudioItem& item = Item({10});
  item.subItems[0].fadeOutTime = 2;
  item.subItems[0].fadeInTime = 0.5f;
  // The fade-in runs during the delay: 0.25 s of the 0.5 s fade gives volume 0.5, and the fade is
  // complete when the 0.5 s delay ends and the clip is first heard.
  item.subItems[0].delay = 0.5f;
  std::shared_ptr<IAudioPlayer> player = AudioManager::Play(&item);
  AudioManager& manager = AudioManager::Instance();
  // The reference is kept to the end on purpose, to show that the same source is returned to the
  // pool and then handed out again.
  auto& source = *manager.GetObject().GetComponentInChildren<AudioSource>();
  RunFrames(1, 0.25f);
  EXPECT_NEAR(source.Volume(), 0.5f, 0.01f);
  RunFrames(1, 0.25f);
  EXPECT_NEAR(source.Volume(), 1, 0.01f) << "full once audible";
  RunFrames(1);  // The fade-in ends for good even where rounding left it a hair short.

  player->Stop();
  RunFrames(1, 1);
  EXPECT_NEAR(source.Volume(), 0.5f, 0.01f);
  // After 1 s of the 2 s fade the volume is 0.5. A fade that merely went on would reach 0 a second
  // later; reading 0.5 again shows that Stop started it over.
  player->Stop();  // Again from the full volume.
  RunFrames(1, 1);
  EXPECT_NEAR(source.Volume(), 0.5f, 0.01f);
  // Together with the second before it, this makes 2.1 s since the last Stop, just past the 2 s
  // fade.
  RunFrames(1, 1.1f);
  EXPECT_FALSE(player->IsPlaying());
  // The sound has ended by now, but the manager needs this further frame to drop its controller
  // and free the source.
  RunFrames(1);
  EXPECT_EQ(manager.ControllerCount(), 0u);
  EXPECT_EQ(source.GetObject().Name(), "Free Audio Source");
  EXPECT_FALSE(source.GetObject().ActiveSelf());
  EXPECT_EQ(item.PlayingCount(), 0);

  AudioManager::Play(&item);
  EXPECT_TRUE(source.GetObject().ActiveSelf()) << "reused";
  EXPECT_EQ(source.GetObject().Name(), "Sound");
}

TEST_F(AudioTest, ASourceTakesItsSubItemsMixerGroupOrElseItsItemsAndTheItemsBlend) {
  AudioItem& item = Item({1, 1});
  auto& music = *New<AudioMixerGroup>();
  auto& effects = *New<AudioMixerGroup>();
  item.outputAudioMixerGroup = &music;
  item.subItems[1].outputAudioMixerGroup = &effects;
  item.spatialBlend = 0.75f;
  AudioSource& source = *New<SceneObject>()->AddComponent<AudioSource>();
  // The first sub-item has no group of its own, so the source falls back to the item's.
  item.SetupAudioSource(source, item.subItems[0]);
  EXPECT_EQ(source.OutputAudioMixerGroup(), &music);
  EXPECT_FLOAT_EQ(source.SpatialBlend(), 0.75f);
  item.SetupAudioSource(source, item.subItems[1]);
  EXPECT_EQ(source.OutputAudioMixerGroup(), &effects);

  // A source given back to the pool forgets its group.
  pool->Free(&source);
  EXPECT_EQ(source.OutputAudioMixerGroup(), nullptr);
}

TEST_F(AudioTest, PicksFollowTheirMode) {
  AudioItem& shuffled = Item({1, 2, 3}, AudioPlayMode::ShufflePick);
  for (int cycle = 0; cycle < 3; ++cycle) {
    std::set<float> heard;
    for (int i = 0; i < 3; ++i) {
      const AudioController controller = shuffled.Play(pool);
      // The controller has not been started, so the time left is the whole clip, and 1, 2 or 3
      // identifies the sub-item. A repeat within a cycle would leave fewer than three values in
      // the set.
      heard.insert(controller->LeftTime());
      controller->FinshAudio();
    }
    EXPECT_EQ(heard.size(), 3u) << "each once in cycle " << cycle;
  }

  AudioItem& weightless = Item({1, 2}, AudioPlayMode::RandomPick);
  // When the weights sum to zero there is nothing to share out by, yet both clips must still come
  // up. With even odds, 40 picks would miss one of them about twice in a trillion runs.
  for (AudioSubItem& subItem : weightless.subItems) subItem.weight = 0;
  std::set<float> picked;
  for (int i = 0; i < 40; ++i) picked.insert(weightless.Play(pool)->LeftTime());
  EXPECT_EQ(picked.size(), 2u);

  // A looping sequence plays its sub-items in turn on one source, and goes round.
  AudioItem& sequence = Item({0.5f, 0.25f, 0.75f}, AudioPlayMode::SequenceLoop);
  AudioManager::Play(&sequence);
  const AudioManager& manager = AudioManager::Instance();
  std::vector<float> order;
  for (int frame = 0; frame < 120; ++frame) {
    const AudioClip* clip = Playing(manager);
    const float seconds = clip ? clip->Seconds() : 0;
    // A length is noted when it differs from the last one, so silent frames and further frames of
    // the same clip add nothing. This works because neighbours differ in length, also where 0.75
    // wraps round to 0.5. One round lasts 1.5 s, and the frames reach the last clip of the second
    // round.
    if (seconds > 0 && (order.empty() || order.back() != seconds)) order.push_back(seconds);
    RunFrames(1);
  }
  EXPECT_EQ(order, (std::vector<float>{0.5f, 0.25f, 0.75f, 0.5f, 0.25f, 0.75f}));
}

class AudioScriptTest : public ScriptTest {};

TEST_F(AudioScriptTest, ScriptsPlayAnItemThroughAPoolOfTheirOwn) {
  BindMedia(globals);
  BindAudio(globals);
  AudioItem& item = *New<AudioItem>();
  auto sound = std::make_shared<Sound>();
  // Samples for exactly one second, which the script reads back as a LeftTime of 1.
  sound->samples.assign(Sound::kRate, 1000);
  auto& effects = *New<AudioMixerGroup>();
  effects.SetName("Effects");
  item.subItems.push_back({.audioClip = New<AudioClip>(std::move(sound)), .outputAudioMixerGroup = &effects});
  // An empty sub-item, to show that a missing mixer group reaches the script as nil. Lua counts
  // from 1, so it is subItems[2] there.
  item.subItems.push_back({});
  globals.Constant("item", &item).Constant("root", &New<SceneObject>("Root")->GetTransform());
  // The item plays even though IsValid says no, so Play does not depend on that answer. The
  // position set on the sound shows up on root's first child, the object of the pool's source.
  EXPECT_TRUE(RunLua(R"(
    local pool = Velmora.AudioSourcePool(root, root)
    assert(not item:IsValid() and item.PlayMode == Velmora.AudioItem.AudioPlayMode.SequencePick)
    local subItems = item.SubItems
    assert(#subItems == 2 and subItems[1].MixerGroup.name == "Effects" and subItems[2].MixerGroup == nil)
    local sound = item:Play(pool)
    sound:SetPosition(Engine.Vector3(1, 2, 3))
    sound:Play()
    assert(sound.IsPlaying and sound.LeftTime == 1)
    assert(root:GetChild(0).position == Engine.Vector3(1, 2, 3))
    sound:Stop()
    sound:FinshAudio()
    assert(not sound.IsPlaying))"));
}

}  // namespace
}  // namespace Velmora

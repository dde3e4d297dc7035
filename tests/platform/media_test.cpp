/*
 * Tests sound and video by what comes out of them: a Microphone measures the pitch, loudness and
 * length of the mixed sound, and pictures are read back from a render texture. A frame lasts 0.02
 * seconds, so counts of frames stand for exact times, such as 30 frames to outlast the half second
 * of the test tone. Taking a measurement also starts the next one afresh, which lets one test play
 * several sounds in a row.
 */
#include "platform/graphics/resources/render_texture.h"
#include "platform/graphics/scene/camera.h"
#include "platform/io/files.h"
#include "platform/media/audio_listener.h"
#include "platform/media/audio_mixer.h"
#include "platform/media/audio_source.h"
#include "platform/media/video_player.h"
#include "tests/support/pixel_test.h"
#include "tests/support/test_media.h"

namespace Engine {
namespace {

class MediaTest : public PixelTest {
 protected:
  static AudioClip* Load(std::string_view name) { return *AudioClip::Decode(*ReadFile(MediaPath(name))); }

  // Made after the base fixture is ready and before each test body, so each test starts with a
  // source that has not played.
  AudioSource& source = *New<SceneObject>()->AddComponent<AudioSource>();
};

TEST_F(MediaTest, ClipsComeOutAtTheirPitchAndVolumeAndEnd) {
  Microphone microphone;
  source.SetVolume(0.5f);
  for (const char* name : {"tone.wav", "tone.mp3"}) {
    source.SetClip(Load(name));
    source.Play();
    // 20 frames are 0.4 seconds, still inside the tone; ten more make 0.6 and pass its end.
    RunFrames(20);
    EXPECT_TRUE(source.IsPlaying()) << name;
    RunFrames(10);
    EXPECT_FALSE(source.IsPlaying()) << name;
    const Microphone::Tone tone = microphone.TakeTone();
    EXPECT_NEAR(tone.hertz, 440, 5) << name;
    // The tone's own amplitude is 0.5, and the source's volume halves it.
    EXPECT_NEAR(tone.amplitude, 0.25f, 0.02f) << name;
    EXPECT_NEAR(tone.seconds, 0.5f, 0.02f) << name;
  }

  source.SetLoop(true);
  source.Play();
  RunFrames(100);
  // The looping sound must stop with its clip: the 100 frames before give 2 seconds, and the ten
  // after add nothing.
  DestroyImmediate(source.Clip());
  RunFrames(10);
  EXPECT_NEAR(microphone.TakeTone().seconds, 2, 0.02f);
}

TEST_F(MediaTest, AMixerGroupScalesWhatGoesThroughItEvenWhilePlaying) {
  Microphone microphone;
  auto& group = *New<AudioMixerGroup>();
  group.SetVolume(0.5f);
  source.SetClip(Load("tone.wav"));
  source.SetOutputAudioMixerGroup(&group);
  source.Play();
  RunFrames(30);
  EXPECT_NEAR(microphone.TakeTone().amplitude, 0.25f, 0.02f) << "half of the tone's half";

  source.Play();
  RunFrames(10);
  // The volume falls while the tone plays. Only the 10 frames before it may be heard, so the group
  // cannot be read just once at the start.
  group.SetVolume(0);
  RunFrames(20);
  EXPECT_NEAR(microphone.TakeTone().seconds, 10 * 0.02f, 0.04f) << "silenced at once";
  // Volumes above 1 are clamped.
  group.SetVolume(2);
  EXPECT_FLOAT_EQ(group.Volume(), 1);
}

TEST_F(MediaTest, APlacedSoundIsPannedAndQuietensWithDistanceFromTheListener) {
  Microphone microphone;
  SceneObject& ears = *New<SceneObject>("Ears");
  ears.AddComponent<AudioListener>();
  source.SetClip(Load("tone.wav"));
  struct Case {
    const char* what;
    float blend;
    Vector3 at;
    float left, right;
  };
  // Loudness falls as one over the distance: 0.5 at a metre, 0.25 at two, 0.125 at four, and no
  // louder any closer. A sound to one side leaves the other ear silent. A blend of 0.5 lies half
  // way between flat and placed, so the left ear gets half of 0.5 and the right keeps all of it.
  for (const Case& c :
       {Case{"flat wherever it is", 0, {10, 0, 0}, 0.5f, 0.5f}, Case{"a metre to the right", 1, {1, 0, 0}, 0, 0.5f},
        Case{"two metres to the left", 1, {-2, 0, 0}, 0.25f, 0},
        Case{"four metres ahead", 1, {0, 0, 4}, 0.125f, 0.125f},
        Case{"within a metre, as loud as flat", 1, {0, 0.5f, 0}, 0.5f, 0.5f},
        Case{"half placed, to the right", 0.5f, {1, 0, 0}, 0.25f, 0.5f}}) {
    source.GetTransform().SetPosition(c.at);
    source.SetSpatialBlend(c.blend);
    source.Play();
    RunFrames(30);
    const Microphone::Stereo heard = microphone.TakeStereo();
    EXPECT_NEAR(heard.left.amplitude, c.left, 0.02f) << c.what;
    EXPECT_NEAR(heard.right.amplitude, c.right, 0.02f) << c.what;
  }

  // The listener's own turn and place count: facing along x, a sound two metres toward -z is on its right.
  source.SetSpatialBlend(1);
  ears.GetTransform().SetPosition({5, 0, 5});
  ears.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
  // Two metres away again, hence half of 0.5 on the side it is on.
  source.GetTransform().SetPosition({5, 0, 3});
  source.Play();
  RunFrames(30);
  Microphone::Stereo heard = microphone.TakeStereo();
  EXPECT_NEAR(heard.left.amplitude, 0, 0.02f);
  EXPECT_NEAR(heard.right.amplitude, 0.25f, 0.02f);

  // A sound that moves while it plays is heard from where it is now.
  ears.GetTransform().SetPosition({});
  ears.GetTransform().SetRotation(Quaternion::Identity());
  source.GetTransform().SetPosition({1, 0, 0});
  source.Play();
  RunFrames(10);
  source.GetTransform().SetPosition({-1, 0, 0});
  RunFrames(20);
  heard = microphone.TakeStereo();
  // The source changes sides after 10 frames: 0.2 seconds on the right, and the other 0.3 of the
  // tone on the left.
  EXPECT_NEAR(heard.right.seconds, 0.2f, 0.03f);
  EXPECT_NEAR(heard.left.seconds, 0.3f, 0.03f);

  // Without a listener the main camera hears.
  ears.SetActive(false);
  Camera& camera = AddPixelCamera();
  // The source still stands at x = -1 from the step before, so it is two metres to the camera's
  // right.
  camera.GetTransform().SetPosition({-3, 0, 0});
  source.Play();
  RunFrames(30);
  heard = microphone.TakeStereo();
  EXPECT_NEAR(heard.left.amplitude, 0, 0.02f);
  EXPECT_NEAR(heard.right.amplitude, 0.25f, 0.02f);
}

TEST_F(MediaTest, PitchStartTimeAndDelayShapeWhatComesOut) {
  Microphone microphone;
  source.SetClip(Load("tone.wav"));
  // Double speed doubles the pitch and halves the length.
  source.SetPitch(2);
  source.Play();
  RunFrames(30);
  Microphone::Tone tone = microphone.TakeTone();
  EXPECT_NEAR(tone.hertz, 880, 10);
  EXPECT_NEAR(tone.seconds, 0.25f, 0.02f);

  source.SetPitch(1);
  // Starting at 0.3 leaves 0.2 seconds of the tone to be heard.
  source.SetTime(0.3f);
  EXPECT_FLOAT_EQ(source.Time(), 0.3f);
  // The delay lasts 10 frames. After 8 the source already counts as playing, though its time has
  // not moved.
  source.PlayDelayed(0.2f);
  RunFrames(8);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.Time(), 0.3f, 0.001f);  // Still silent.
  RunFrames(30);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_NEAR(microphone.TakeTone().seconds, 0.2f, 0.02f);
  EXPECT_FLOAT_EQ(source.Time(), 0);  // The next play starts from the beginning.
}

TEST_F(MediaTest, TheSystemDeviceTakesSoundOnItsOwnThread) {
  // Set before the device is opened, as SDL picks its driver then. The dummy driver consumes sound
  // without any hardware.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioMixer::UseSystemDevice();
  source.SetClip(Load("tone.wav"));
  source.Play();
  EXPECT_TRUE(
      RunUntil([&] { return !source.IsPlaying(); }, 0));  // With the clock stopped, a silent device never ends it.
}

TEST_F(MediaTest, RefusesWhatIsNoSound) {
  const Bytes wav = *ReadFile(MediaPath("tone.wav"));
  const std::string playlist = "ffconcat version 1.0\nfile " + MediaPath("tone.wav");
  // Nothing at all, the first 44 bytes of a clip, a slice from the middle of one, and a playlist
  // that names a real clip, which must not lead the decoder to open that file.
  for (ByteSpan file : {ByteSpan(), ByteSpan(wav).first(44), ByteSpan(wav).subspan(100, 300), AsBytes(playlist)}) {
    EXPECT_FALSE(AudioClip::Decode(file)) << file.size();
  }
}

TEST_F(MediaTest, AVideoShowsItsPicturesInTimeAndEnds) {
  Microphone microphone;
  auto* player = source.GetObject().AddComponent<VideoPlayer>();
  auto* target = New<RenderTexture>(RenderTextureDescriptor{.width = 64, .height = 64});
  // The callbacks all write to one string, so their order is checked along with their number.
  std::string events;
  player->onPrepared.Add([&] { events += "prepared "; });
  player->onEnded.Add([&] { events += "ended "; });
  player->onError.Add([&](std::string_view) { events += "error "; });
  player->targetTexture = target;
  player->audioSource = &source;
  player->aspect = VideoAspect::FitHorizontally;
  player->url = MediaPath("clip.mp4");
  player->Play();
  // Opening the video may take any number of frames, so the count of frames begins only once it
  // plays.
  ASSERT_TRUE(RunUntil([&] { return player->IsPlaying(); }));

  RunFrames(5);
  EXPECT_TRUE(HasPixel(target->ReadPixels(), 32, 42, Color::Red(), 12));
  EXPECT_TRUE(HasPixel(target->ReadPixels(), 32, 22, Color::White(), 12));
  // Fitted to the width, the picture does not fill the square target, and this row lies in the
  // black bar. Fitted to the height, the same row shows the picture. The tolerance of 12 allows
  // for lossy coding.
  EXPECT_TRUE(HasPixel(target->ReadPixels(), 32, 4, Color::Black()));
  player->aspect = VideoAspect::FitVertically;
  RunFrames(40);
  EXPECT_TRUE(HasPixel(target->ReadPixels(), 32, 4, Color::Blue(), 12));
  // 45 frames after the start the clip is still running; the ten that follow take it past its end.
  EXPECT_EQ(events, "prepared ");
  RunFrames(10);
  EXPECT_NEAR(microphone.TakeTone().hertz, 440, 8);

  // One file holds sound without a picture and the other does not exist. Each must report one
  // error, with no "prepared" before it.
  for (const char* name : {"tone.wav", "missing.mp4"}) {
    const std::string before = events;
    player->url = MediaPath(name);
    player->Play();
    ASSERT_TRUE(RunUntil([&] { return events != before; }));
  }
  EXPECT_EQ(events, "prepared ended error error ");
}

}  // namespace
}  // namespace Engine

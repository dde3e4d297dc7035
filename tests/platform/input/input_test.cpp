/*
 * Checks device state, key events, gestures and the text replay that drives them. Events are
 * pushed or replayed into Input, frames are run, and the state or the gestures heard are compared.
 * Replay steps, SDL and the GUI count y from the top, while Input counts it from the bottom of a
 * screen 1280 high, which explains the converted values. The replay's own tests call its parser
 * and Play directly, with made-up clocks.
 */
#include "platform/input/devices/input.h"

#include <SDL.h>

#include <map>

#include "platform/gui/gui_recorder.h"
#include "platform/input/devices/window_input.h"
#include "platform/input/events/gestures.h"
#include "platform/input/input_bindings.h"
#include "tests/support/replay.h"
#include "tests/support/script_test.h"

namespace Engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using InputTest = ScriptTest;

TEST_F(InputTest, ATapShorterThanAFrameShowsItsPressAndItsReleaseWhereTheyHappened) {
  Input::Push(Device::MouseMove{{10, 20}});
  Input::Push(Device::MouseButtonChange{MouseButton::Left, true});
  Input::Push(Device::MouseMove{{30, 20}});
  Input::Push(Device::MouseButtonChange{MouseButton::Left, false});

  // The four events are pushed before a single frame runs. The release waits for the second frame
  // and the later move waits with it, so the press shows at (10, 20) and the end brings a delta of
  // 20.
  RunFrames();
  EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Left));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{10, 20}));
  RunFrames();
  EXPECT_TRUE(Input::GetMouseButtonUp(MouseButton::Left));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{20, 0}));
  RunFrames();
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButtonUp(MouseButton::Left));
}

TEST_F(InputTest, OnlyTheFirstFingerDrivesTheMouseAndLosingFocusLetsGoOfEverything) {
  Replay("0 touch 4 begin 10 1270\n0 touch 7 begin 500 500\n1 touch 7 move 400 400\n1 keydown W");
  // Finger 4 began at 1270 from the top, which is 1280 - 1270 = 10 from the bottom. Finger 7 moves
  // without taking the mouse along.
  EXPECT_EQ(Input::MousePosition(), (Vector2{10, 10}));
  EXPECT_TRUE(Input::GetMouseButton(MouseButton::Left));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);

  Input::Push(Device::FocusLost{});
  RunFrames();
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
  EXPECT_FALSE(Input::GetMouseButton(MouseButton::Left));
}

TEST_F(InputTest, KeyEventsCarryModifiersAndWholeCharacters) {
  Replay("0 compose ni");
  EXPECT_EQ(Input::CompositionString(), "ni");

  // The text keeps its own blanks, all but the one after the command, and a line's carriage return is no text.
  Replay("0 key LeftControl A\n0 text  ệ 😀 \r\n0 key Return");
  // Gathered as UTF-32, so the emoji has to arrive as one character and not as two halves. Return
  // adds the newline at the end.
  std::u32string typed;
  bool sawControlA = false;
  while (const auto event = Input::PopKeyEvent()) {
    if (event->type != KeyEvent::Type::KeyDown) continue;
    sawControlA |= event->key == KeyCode::A && event->control;
    if (event->character && !event->control) typed += event->character;
  }
  EXPECT_TRUE(sawControlA);
  EXPECT_EQ(typed, U" ệ 😀 \n");
  EXPECT_EQ(Input::CompositionString(), "");
}

TEST_F(InputTest, TheWindowsEventsArriveInScreenSpace) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
  {
    // The source has to exist when the events are pushed and be gone before SDL shuts its events
    // down. The frame runs only after that, so the events must have reached Input within this
    // block.
    const WindowInput source;
    SDL_Event key{.key = {.type = SDL_KEYDOWN, .keysym = {.sym = SDLK_F5}}};
    SDL_Event press{.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_RIGHT, .x = 30, .y = 80}};
    SDL_PushEvent(&key);
    SDL_PushEvent(&press);
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);

  RunFrames();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::F5));
  EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Right));
  // No motion event was sent: the position comes from the press itself, with y 1280 - 80 = 1200.
  EXPECT_EQ(Input::MousePosition(), (Vector2{30, 1200}));
}

TEST(InputReplay, NamesTheLineAndTheMistake) {
  const std::pair<const char*, const char*> cases[] = {
      {"# fine\n\n1 jump 2 3", "line 3: unknown command \"jump\""},
      {"1 click 2", "expected a number"},
      {"1 move nan 3", "expected a number"},
      {"-1 move 2 3", "the frame must be"},
      {"1 move 2 3 4", "unexpected \"4\""},
      {"1 key LeftControl Banana", "unknown key \"Banana\""},
      {"1 drag 0 0 9 9 2000000000", "the length of a drag must be"},
      {"1 picture", "needs a file name"},
      {"1 if", "needs the words"},
      {"1 if a\n2 if b\n3 end", "line 2: an if inside the if of line 1"},
      {"1 end", "an end without an if"},
      {"1 if a\n2 picture a.png", "line 1: the if has no end"},
  };
  for (const auto& [text, reason] : cases) EXPECT_THAT(InputReplay::Parse(text).Error(), HasSubstr(reason)) << text;
}

TEST_F(InputTest, ARelativeStepCountsFromTheEndOfTheOneBefore) {
  // A drag of length 3 from frame 10 presses at 10, moves at 11, 12 and 13 and releases at 14, so
  // +2 means frame 16. The carriage return must not end up in the file name, while the blank
  // inside it is kept.
  auto replay = InputReplay::Parse("10 drag 0 0 9 9 3\r\n+2 picture my shot.png\r\n");
  ASSERT_TRUE(replay) << replay.Error();
  EXPECT_THAT(*replay->Play(15, 100, 0, 0), ElementsAre());
  EXPECT_THAT(*replay->Play(16, 100, 0, 0), ElementsAre("my shot.png"));
  EXPECT_TRUE(replay->IsFinished());
}

/// Plays frames 0 to 29, one a second, each after hearing its line if `lines` has one. Says at which frames the
/// pictures were taken, and where and why the replay failed, if it did.
/// Frames take a second of their clock each, and `wallSeconds` of the wall clock.
std::string Transcribe(std::string_view steps, const std::map<int, std::string>& lines, float limit,
                       double wallSeconds) {
  Result<InputReplay> replay = InputReplay::Parse(steps);
  if (!replay) return replay.Error();
  replay->SetWaitLimit(limit);
  std::string transcript;
  for (int frame = 0; frame < 30; ++frame) {
    // Comes before Play, so a line can end a wait, or open a block, in the very frame it is
    // logged.
    if (lines.contains(frame)) replay->Hear(lines.at(frame));
    const Result<std::vector<std::string>> due = replay->Play(frame, 100, float(frame), frame * wallSeconds);
    if (!due) return transcript + fmt::format("failed at {}: {}", frame, due.Error());
    for (const std::string& picture : *due) transcript += fmt::format("{}@{} ", picture, frame);
  }
  return transcript;
}

TEST(InputReplay, AWaitHoldsWhatFollowsUntilItsLineIsLoggedOrItsLimitRunsOut) {
  struct Case {
    const char* what;
    const char* steps;
    std::map<int, std::string> lines;
    float limit;
    const char* transcript;
    // At 0 the wall clock stands still, and as a wait gives up only when both clocks have run out,
    // such a case never times out. The loop over the cases unpacks these fields by position, so
    // their order matters.
    double wallSeconds = 0;
  };
  // Steps after a wait count from where it ended: a line at 6 puts the +3 picture at 9. A wait
  // begun at 5 with a limit of 10 fails at 15, even if slow frames of 2.5 s have by then put 25 s
  // on the wall clock. With frames of 0.25 s a line at 28 is still in time, as only 23 * 0.25 =
  // 5.75 s have passed.
  const Case cases[] = {
      {"held while no line comes", "2 wait open\n+3 picture a.png", {}, 30, ""},
      {"what follows is as late as its line", "2 wait open\n+3 picture a.png", {{6, "[ui] is open"}}, 30, "a.png@9 "},
      {"a line that came before its wait",
       "0 picture a.png\n+4 wait open\n+1 picture b.png",
       {{1, "open"}},
       30,
       "a.png@0 b.png@5 "},
      {"a line counts only after the wait before has ended",
       "0 wait one\n+1 wait two\n+1 picture p.png",
       {{0, "two"}, {1, "one"}, {3, "two"}},
       30,
       "p.png@4 "},
      {"out of time",
       "# nothing logs this\n5 wait Stopped at\n+1 picture a.png",
       {},
       10,
       "failed at 15: line 2: waited 10 s of game time and 10 s on the clock for a log line with \"Stopped at\", and "
       "none came",
       1},
      {"each wait has the whole limit",
       "0 wait one\n+1 wait two\n+1 picture p.png",
       {{8, "one"}},
       10,
       "failed at 19: line 2: waited 10 s of game time and 10 s on the clock for a log line with \"two\", and none "
       "came",
       1},
      {"on a busy machine, whose frames are slow, the wait has the limit in frames",
       "5 wait Stopped at\n+1 picture a.png",
       {{14, "Stopped at 1, 2"}},
       10,
       "a.png@15 ",
       2.5},
      {"and gives up only once the frames' clock has run out too",
       "5 wait Stopped at\n+1 picture a.png",
       {},
       10,
       "failed at 15: line 1: waited 10 s of game time and 25 s on the clock for a log line with \"Stopped at\", and "
       "none came",
       2.5},
      {"frames that race ahead of the wall clock leave a download its time",
       "5 wait Stopped at\n+1 picture a.png",
       {{28, "Stopped at 1, 2"}},
       10,
       "a.png@29 ",
       0.25},
      {"a block whose line came plays in its place",
       "0 if classic\n+2 picture a.png\n+3 end\n+1 picture b.png",
       {{0, "the windows are classic"}},
       30,
       "a.png@2 b.png@6 "},
      {"a block whose line never came takes no frames, and its waits hold nothing",
       "1 if classic\n+2 wait never\n+3 picture a.png\n+4 end\n+1 picture b.png",
       {},
       10,
       "b.png@2 "},
      {"a line logged only after the block was reached comes too late",
       "1 if classic\n+2 picture a.png\n+1 end\n+1 picture b.png",
       {{2, "classic"}},
       30,
       "b.png@2 "},
  };
  // In a skipped block the end falls on the frame of the if, so an if at 1 puts the +1 picture at
  // 2. In the block that plays from 0, +2 and +3 bring the end to 5 and the next picture to 6.
  for (const auto& [what, steps, lines, limit, transcript, wallSeconds] : cases)
    EXPECT_EQ(Transcribe(steps, lines, limit, wallSeconds), transcript) << what;
}

TEST_F(InputTest, RecognisesGestures) {
  std::string heard;
  const std::pair<GestureType, const char*> names[] = {
      {GestureType::TouchStart, "start"}, {GestureType::TouchDown, "held"}, {GestureType::TouchUp, "up"},
      {GestureType::Cancel, "cancel"},    {GestureType::SimpleTap, "tap"},  {GestureType::Swipe, "swipe"},
      {GestureType::Pinch, "pinch"}};
  for (const auto& [type, name] : names) {
    Gestures::On(type).Add([&heard, name = name](const Gesture& gesture) {
      // At most one of the two amounts is nonzero in these cases, so a single number is enough; a
      // gesture with neither is written as its bare name.
      const float amount = gesture.swipeVector.x + gesture.deltaPinch;
      heard += amount == 0 ? fmt::format("{} ", name) : fmt::format("{}:{} ", name, amount);
    });
  }

  std::string longHold;
  // Frames 1 to 89 lie between the press and the release at 90, by which time the hold is too long
  // for a tap.
  for (int frame = 1; frame < 90; ++frame) longHold += "held ";
  // The drag covers 80 pixels in two moves, hence 40 each. In the last case the fingers go from
  // 100 to 130 apart, a pinch of 30; the finger that stays neither swipes on its later move of 70
  // nor taps when it lifts.
  const std::pair<const char*, std::string> cases[] = {
      {"0 click 50 50", "start tap up "},
      {"0 press 50 50\n3 release 50 50", "start held held tap up "},
      {"0 press 50 50\n90 release 50 50", "start " + longHold + "up "},
      {"0 drag 50 50 130 50 2", "start held swipe:40 held swipe:40 up "},
      {"0 touch 3 begin 50 50\n1 touch 3 cancel 50 50", "start cancel "},
      {"0 touch 0 begin 100 50\n0 touch 1 begin 200 50\n1 touch 1 move 230 50\n"
       "2 touch 0 end 100 50\n3 touch 1 move 300 50\n4 touch 1 end 300 50",
       "start start held held pinch:30 up held held up "},
  };

  for (const auto& [steps, expected] : cases) {
    heard.clear();
    Replay(steps);
    EXPECT_EQ(heard, expected) << steps;
  }
  RunFrames();
  EXPECT_EQ(Gestures::Current(), nullptr);
}

TEST_F(InputTest, APressOnWhatTheGuiDrewIsNoTapOrSwipeOfTheGame) {
  int taps = 0, swipes = 0;
  Gestures::On(GestureType::SimpleTap).Add([&taps](const Gesture&) { ++taps; });
  Gestures::On(GestureType::Swipe).Add([&swipes](const Gesture&) { ++swipes; });
  // A window at the top left and a box along the bottom of the 720 by 1280 screen.
  Gui::OnGui().Add(
      [] {
        Gui::Window(1, {0, 0, 200, 100}, "window", Gui::Skin().window, nullptr);
        Gui::Box({0, 1180, 720, 100}, "", Gui::Skin().box);
      },
      this);
  GuiRecorder gui({720, 1280});
  // What covers the game is known from what was drawn, so a pass has to run before the first
  // click. The click at 1250 is on the box, which starts at 1180, and the one at 600 is on
  // nothing.
  gui.Pass();

  const std::pair<const char*, int> cases[] = {
      {"0 click 50 50", 0}, {"0 click 50 1250", 0}, {"0 click 300 50", 1}, {"0 click 50 600", 1}};
  for (const auto& [steps, expected] : cases) {
    taps = 0;
    Replay(steps);
    EXPECT_EQ(taps, expected) << steps;
  }
  Replay("0 drag 50 1250 300 1250 2");
  EXPECT_EQ(swipes, 0) << "a drag that starts on the box";

  Gui::OnGui().RemoveOwner(this);
  taps = 0;
  Replay("0 click 50 50");
  EXPECT_EQ(taps, 1) << "once nobody draws, nothing covers the game";
}

TEST_F(InputTest, ScriptsReadDevicesAndHearGestures) {
  BindInput(globals);
  ASSERT_TRUE(RunLua("Engine.Gestures.On(Engine.GestureType.SimpleTap):AddListener(function(g) tap = g end)"));
  // +0 puts the key into the frame that releases the click, so the script sees button up and key
  // down together.
  Replay("0 click 50 80\n+0 keydown Space");
  // A code that belongs to no key must read as not held instead of raising an error.
  EXPECT_TRUE(RunLua(R"(
    assert(tap.position.x == 50 and tap.position.y == 1200 and tap.fingerIndex == 0)
    assert(Engine.Input.GetMouseButtonUp(0) and Engine.Input.GetKeyDown(Engine.KeyCode.Space))
    assert(not Engine.Input.GetKey(9999))
    Engine.Clipboard.text = "xin chào"
    assert(Engine.Clipboard.text == "xin chào"))"));
}

}  // namespace
}  // namespace Engine

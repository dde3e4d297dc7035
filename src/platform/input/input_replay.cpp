/*
 * Reads a replay script into steps sorted by frame, then plays them into `Input` as their frames
 * come. Parse feeds Parser line by line and gives up at the first mistake. Play walks `next_`
 * through the steps, and `delay_` shifts all that follow when a wait holds the replay or a block
 * is skipped. Hear takes log lines independently of Play: it marks the conditions and moves
 * `heard_`, and Play looks at both when it reaches an `if` or a `wait`.
 */
#include "platform/input/input_replay.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/input/devices/input.h"

namespace Engine {
namespace {

constexpr std::string_view kBlanks = " \t\r";
constexpr int kMaxFrame = 100'000'000;
// Each frame of a drag becomes a step of its own, so this bounds what one line can add.
constexpr int kMaxDragFrames = 10'000;

// For blank text the first search gives npos, which `min` turns into the full length. The second
// search then finds nothing either, and npos + 1 wraps to 0, so the result is empty.
std::string_view Trim(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
  return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

}  // namespace

/// Turns lines into steps. The first mistake is kept, and what is read after it does not matter.
class InputReplay::Parser {
 public:
  std::vector<Step> steps;
  std::string mistake;
  /// The line of the `if` whose block is still open, or 0.
  int openIf = 0;

  void ReadLine(std::string_view line, int number) {
    // This must come before `verbatim_` is taken, which runs to the end of `line`: typed text
    // would otherwise end in a carriage return.
    if (line.ends_with('\r')) line.remove_suffix(1);
    rest_ = Trim(line);
    line_ = number;
    if (rest_.empty() || rest_.starts_with('#')) return;
    ReadFrame();
    // Typed text is the rest of the line as it stands, less the one blank that ends the command's name: a text may
    // begin or end with spaces.
    const size_t nameLength = std::min(rest_.find_first_of(kBlanks), rest_.size());
    verbatim_ = rest_.substr(std::min(nameLength + 1, rest_.size()));
    // `rest_` has lost its trailing blanks, so the end is taken from `line` again. In "5 text  hi
    // ", the text is " hi ", with a space on both sides.
    verbatim_ = {verbatim_.data(), size_t(line.data() + line.size() - verbatim_.data())};
    ReadCommand(Word());
    // Each command takes the words it knows from `rest_`; what is left over is a mistake. This
    // also catches words after an `end`.
    if (!rest_.empty()) Refuse(fmt::format("unexpected \"{}\"", rest_));
  }

 private:
  void Refuse(std::string reason) {
    if (mistake.empty()) mistake = std::move(reason);
  }

  std::string_view Word() {
    const std::string_view word = rest_.substr(0, rest_.find_first_of(kBlanks));
    rest_ = Trim(rest_.substr(word.size()));
    return word;
  }

  std::string Rest() { return std::string(std::exchange(rest_, {})); }
  std::string Verbatim() {
    rest_ = {};
    return std::string(verbatim_);
  }

  // The whole word must be a number, so "12px" is refused. `from_chars` accepts "inf" and "nan"
  // for a float, which is why the value must be finite too.
  template <class T>
  T Number() {
    const std::string_view word = Word();
    T value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error == std::errc{} && end == word.data() + word.size() && std::isfinite(value)) return value;
    Refuse(fmt::format("expected a number, found \"{}\"", word));
    return {};
  }

  int Between(int least, int most, const char* what) {
    const int value = Number<int>();
    if (value >= least && value <= most) return value;
    Refuse(fmt::format("{} must be from {} to {}", what, least, most));
    return least;
  }

  Vector2 Point() {
    const float x = Number<float>();
    return {x, Number<float>()};
  }

  KeyCode Key() {
    const std::string_view name = Word();
    const auto key = FindKey(name);
    if (!key) Refuse(fmt::format("unknown key \"{}\"", name));
    return key.value_or(KeyCode::None);
  }

  // The button may be left out, which means left. Phase, in contrast, refuses a missing name.
  MouseButton Button() {
    const std::string_view name = Word();
    if (name == "right") return MouseButton::Right;
    if (name == "middle") return MouseButton::Middle;
    if (!name.empty() && name != "left") Refuse(fmt::format("unknown button \"{}\"", name));
    return MouseButton::Left;
  }

  TouchPhase Phase() {
    const std::string_view name = Word();
    if (name == "move") return TouchPhase::Moved;
    if (name == "end") return TouchPhase::Ended;
    if (name == "cancel") return TouchPhase::Canceled;
    if (name != "begin") Refuse(fmt::format("unknown touch phase \"{}\"", name));
    return TouchPhase::Began;
  }

  void Add(DeviceEvent event) { steps.push_back({frame_, std::move(event)}); }

  // A frame with "+" counts from the last frame reached, including those that a click or a drag
  // added. The upper limit shrinks by `base`, so the sum stays within kMaxFrame.
  void ReadFrame() {
    const bool relative = rest_.starts_with('+');
    if (relative) rest_.remove_prefix(1);
    const int base = relative ? frame_ : 0;
    frame_ = base + Between(0, kMaxFrame - base, "the frame");
  }

  void ReadCommand(std::string_view command) {
    if (command == "move") return Add(Device::MouseMove{Point()});
    if (command == "press" || command == "release") return (void)ReadButtonChange(command == "press");
    if (command == "click") return ReadClick();
    if (command == "drag") return ReadDrag();
    if (command == "wheel") return Add(Device::Wheel{Point()});
    // Braces evaluate their values from left to right, so the words are read as finger, phase,
    // point. Arguments in parentheses would have no such order.
    if (command == "touch") return Add(Device::Finger{Between(0, kMaxFrame, "the finger"), Phase(), Point()});
    if (command == "keydown" || command == "keyup") return Add(Device::Key{Key(), command == "keydown"});
    if (command == "key") return ReadChord();
    if (command == "text") return Add(Device::Text{Verbatim()});
    if (command == "compose") return Add(Device::Composition{Verbatim()});
    if (command == "picture") return ReadPicture();
    if (command == "wait") return ReadWait();
    if (command == "if") return ReadIf();
    if (command == "end") return ReadEnd();
    Refuse(fmt::format("unknown command \"{}\"", command));
  }

  // Moves the pointer first, so that the button changes at the given point.
  MouseButton ReadButtonChange(bool down) {
    Add(Device::MouseMove{Point()});
    const MouseButton button = Button();
    Add(Device::MouseButtonChange{button, down});
    return button;
  }

  // The release comes one frame after the press. A click at frame 10 is released at 11, and a "+3"
  // on the next line means 14.
  void ReadClick() {
    const MouseButton button = ReadButtonChange(true);
    ++frame_;
    Add(Device::MouseButtonChange{button, false});
  }

  // The pointer moves once a frame and the release has a frame of its own. A drag from x 0 to 8
  // over 4 frames, begun at frame 10, presses at 10, moves to 2, 4, 6 and 8 in frames 11 to 14,
  // and releases at 15.
  void ReadDrag() {
    const Vector2 from = Point();
    const Vector2 to = Point();
    const int frames = Between(1, kMaxDragFrames, "the length of a drag");
    Add(Device::MouseMove{from});
    Add(Device::MouseButtonChange{MouseButton::Left, true});
    for (int step = 1; step <= frames; ++step) {
      ++frame_;
      Add(Device::MouseMove{from + (to - from) * (float(step) / float(frames))});
    }
    ++frame_;
    Add(Device::MouseButtonChange{MouseButton::Left, false});
  }

  // Recursion nests the keys: the first goes down first and comes up last, all in one frame. A
  // mistake ends it early.
  void ReadChord() {
    const KeyCode key = Key();
    Add(Device::Key{key, true});
    if (!rest_.empty() && mistake.empty()) ReadChord();
    Add(Device::Key{key, false});
  }

  void ReadWait() { steps.push_back({frame_, Wait{Rest(), line_}}); }

  void ReadIf() {
    if (rest_.empty()) Refuse("an if needs the words of a log line");
    // Blocks cannot nest, because SkipBlock stops at the first End it meets.
    if (openIf) Refuse(fmt::format("an if inside the if of line {}", openIf));
    openIf = line_;
    steps.push_back({frame_, If{Rest()}});
  }

  void ReadEnd() {
    if (!openIf) Refuse("an end without an if");
    openIf = 0;
    steps.push_back({frame_, End{}});
  }

  void ReadPicture() {
    if (rest_.empty()) Refuse("a picture needs a file name");
    steps.push_back({frame_, Rest()});
  }

  std::string_view rest_;
  std::string_view verbatim_;
  int frame_ = 0;
  int line_ = 0;
};

Result<InputReplay> InputReplay::Parse(std::string_view text) {
  Parser parser;
  for (int number = 1; !text.empty(); ++number) {
    const std::string_view line = text.substr(0, text.find('\n'));
    // The last line may lack a line break, so the length to remove is capped at what is left.
    text.remove_prefix(std::min(line.size() + 1, text.size()));
    parser.ReadLine(line, number);
    if (!parser.mistake.empty()) return Fail("line {}: {}", number, parser.mistake);
  }
  if (parser.openIf) return Fail("line {}: the if has no end", parser.openIf);
  InputReplay replay;
  replay.steps_ = std::move(parser.steps);
  // Lines may name frames out of order. The sort must be stable: steps of one frame keep their
  // order, such as a move before its press.
  std::ranges::stable_sort(replay.steps_, {}, &Step::frame);
  return replay;
}

Result<std::vector<std::string>> InputReplay::Play(int frame, float screenHeight, float time, double wallTime) {
  std::vector<std::string> pictures;
  for (; next_ < steps_.size() && steps_[next_].frame + delay_ <= frame; ++next_) {
    if (const auto* wait = std::get_if<Wait>(&steps_[next_].action)) {
      // Makes the wait due exactly now, so that later steps keep their distance from it. If a wait
      // at frame 20 is passed at frame 51, the delay is 31 and a step at 25 plays at 56. It is set
      // before the check below, so a wait that passes at once sets it as well.
      delay_ = frame - steps_[next_].frame;
      if (next_ < heard_) continue;
      // Starts both clocks on the first frame that this wait holds; later frames compare against
      // them.
      if (held_ != next_) {
        held_ = next_;
        heldSince_ = time;
        heldSinceWall_ = wallTime;
      } else if (time - heldSince_ >= waitLimit_ && wallTime - heldSinceWall_ >= waitLimit_) {
        return Fail(
            "line {}: waited {:.0f} s of game time and {:.0f} s on the clock for a log line with \"{}\", and "
            "none came",
            wait->line, time - heldSince_, wallTime - heldSinceWall_, wait->text);
      }
      // `next_` stays on the wait, so the next call looks at it again. Pictures gathered before it
      // are still returned.
      break;
    }
    if (const auto* condition = std::get_if<If>(&steps_[next_].action)) {
      // SkipBlock leaves `next_` on the End, and the loop's increment steps over it.
      if (!condition->heard) SkipBlock(frame);
      continue;
    }
    if (std::holds_alternative<End>(steps_[next_].action)) continue;
    if (const auto* picture = std::get_if<std::string>(&steps_[next_].action)) {
      pictures.push_back(*picture);
      continue;
    }
    // A copy, so that flipping y leaves the stored step as it was read. The script counts y from
    // the opposite edge to `Input`: at a height of 600, 100 becomes 500.
    DeviceEvent event = std::get<DeviceEvent>(steps_[next_].action);
    if (auto* move = std::get_if<Device::MouseMove>(&event)) move->position.y = screenHeight - move->position.y;
    if (auto* finger = std::get_if<Device::Finger>(&event)) finger->position.y = screenHeight - finger->position.y;
    Input::Push(std::move(event));
  }
  return pictures;
}

// The delay can become negative here. With an `if` at frame 10, reached on time, and its `end` at
// 40, it is -30, and a step at 45 plays at 15.
void InputReplay::SkipBlock(int frame) {
  while (!std::holds_alternative<End>(steps_[next_].action)) ++next_;
  // The steps after the block count from now, and the waits inside it are done with.
  delay_ = frame - steps_[next_].frame;
  // Hear looks only at the first unheard wait, so one left behind in the block would keep later
  // waits from being heard. `max` keeps waits that have already heard their line.
  heard_ = std::max(heard_, next_);
}

// One line can satisfy many conditions but at most one wait, the first that is still unheard. Two
// waits for the same words therefore need two lines. A wait may hear its line before the replay
// reaches it, and then does not hold it.
void InputReplay::Hear(std::string_view line) {
  for (Step& step : steps_) {
    if (auto* condition = std::get_if<If>(&step.action); condition && !condition->heard) {
      condition->heard = line.find(condition->text) != std::string_view::npos;
    }
  }
  for (size_t index = heard_; index < steps_.size(); ++index) {
    if (const auto* wait = std::get_if<Wait>(&steps_[index].action)) {
      if (line.find(wait->text) != std::string_view::npos) heard_ = index + 1;
      return;
    }
  }
}

}  // namespace Engine

/*
 * Lays out a list of texts ahead of time, a slice per due frame. Initialize fills the queue from
 * the setting and sorts it by length, StartWarmup sets the first due time, and Update works the
 * queue off until it is empty. One file-wide record holds all the state, so Initialize must come
 * before StartWarmup, which does nothing on an empty queue.
 */
#include "pools/interface/text_warmup.h"

#include <algorithm>
#include <deque>

#include "entity/data/rgui_core.h"
#include "entity/runtime/rgui_engine.h"
#include "foundation/log/login_log.h"
#include "foundation/time/srp_time.h"
#include "platform/assets/archive/archive.h"
#include "platform/assets/fields/fields.h"
#include "platform/canvas/text/font.h"
#include "platform/canvas/text/text_generator.h"
#include "platform/canvas/text/utf16.h"
#include "platform/objects/log.h"
#include "platform/objects/loop/time.h"
#include "widgets/graphics/data/ui_data.h"

namespace Quorvel {
namespace {

// Checked after each text, so a slice handles at least one and can overrun: texts of 0.06 s each
// give two, 0.12 s in all.
constexpr float kSliceSeconds = 0.1f;

struct WarmupItem {
  int fontSize;
  std::u16string content;
};

struct Warmup {
  TextGenerator textGenerator;
  std::deque<WarmupItem> waitList;
  bool isWarmuping = false;
  float nextWarmupTime = 0;
  float warmupTimeInterval = 0;
};

Warmup warmup;

void InternalWarmup(const WarmupItem& item, Font& font) {
  const float start = Time::RealTime();
  // With no room to lay out in, only overflow keeps every character.
  warmup.textGenerator.Populate(item.content, {.font = &font,
                                               .fontSize = item.fontSize,
                                               .horizontalOverflow = HorizontalWrapMode::Overflow,
                                               .verticalOverflow = VerticalWrapMode::Overflow});
  WebGLLoginLog::LogStep(fmt::format("[TextWarmup] Update，预烘文本： {}, {}, {}, costTime={}", font.Name(),
                                     item.fontSize, item.content.size(), Time::RealTime() - start));
}

}  // namespace

void TextWarmupSetting::TextItem::Describe(Fields& f) {
  f.Field("fontName", fontName);
  f.Field("fontSize", fontSize);
  f.Field("content", content);
}

void TextWarmupSetting::Describe(Fields& f) {
  f.Field("isUseCollect", isUseCollect);
  f.Field("fontNames", fontNames);
  f.Field("textList", textList);
  f.Field("collectSets", collectSets);
}

void TextWarmup::Initialize(Archive& bundle) {
  // A second call starts afresh: the old queue goes and a running warm-up stops.
  Clear();
  size_t totalCharCount = 0;
  if (const auto* setting = bundle.Load<TextWarmupSetting>(TextWarmupSetting::kAssetName)) {
    for (const TextWarmupSetting::TextItem& text : setting->textList) {
      warmup.waitList.push_back({text.fontSize, ToUtf16(text.content)});
      // Counted in UTF-16 units, so a character that needs a surrogate pair adds two.
      totalCharCount += warmup.waitList.back().content.size();
    }
  }
  // Stable, so texts of equal length keep the order of the setting.
  std::ranges::stable_sort(warmup.waitList, {}, [](const WarmupItem& item) { return item.content.size(); });
  WebGLLoginLog::LogStep(
      fmt::format("[TextWarmup] Initialize，待预烘文本长度： {}, {}", warmup.waitList.size(), totalCharCount));
}

void TextWarmup::Clear() { warmup = {}; }

void TextWarmup::StartWarmup(float delay, float interval) {
  // While it runs, another call changes neither the due time nor the interval.
  if (warmup.isWarmuping || warmup.waitList.empty()) return;
  WebGLLoginLog::LogStep("[TextWarmup] StartWarmup");
  warmup.nextWarmupTime = SRPTime::GetFrameTime() + delay;
  warmup.warmupTimeInterval = interval;
  warmup.isWarmuping = true;
}

void TextWarmup::StopWarmup() {
  // The queue is kept, so a later StartWarmup goes on with what is left.
  if (std::exchange(warmup.isWarmuping, false)) WebGLLoginLog::LogStep("[TextWarmup] StopWarmup");
}

void TextWarmup::Update() {
  if (!warmup.isWarmuping || warmup.waitList.empty() || SRPTime::GetFrameTime() < warmup.nextWarmupTime) return;
  Font* font = (RGUIEngine::IsOpen() ? RGUICore::defaultFont : FontData::defaultFont).Get();
  // The due time stays as it is, so work begins on the first frame that has a font.
  if (!font) return;

  const float start = Time::RealTime();
  do {
    InternalWarmup(warmup.waitList.front(), *font);
    warmup.waitList.pop_front();
  } while (!warmup.waitList.empty() && Time::RealTime() - start < kSliceSeconds);
  if (warmup.waitList.empty()) WebGLLoginLog::LogStep("[TextWarmup] 所有Text烘焙完成");
  // Added to the frame time, not to the old due time, so late slices don't bunch up: due at 10.0,
  // run at 10.3 with an interval of 0.5, the next is due at 10.8.
  warmup.nextWarmupTime = SRPTime::GetFrameTime() + warmup.warmupTimeInterval;
}

// Also true before Initialize and after Clear, as it only tests for an empty queue.
bool TextWarmup::IsAllWamupComplete() { return warmup.waitList.empty(); }

}  // namespace Quorvel

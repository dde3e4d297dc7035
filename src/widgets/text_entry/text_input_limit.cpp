/*
 * Holds an input field to a weighted length: a limit in units is set once on the field, and the
 * finer cut by weight follows when editing ends.
 */
#include "widgets/text_entry/text_input_limit.h"

#include "platform/assets/fields/fields.h"
#include "platform/canvas/text/utf16.h"
#include "platform/objects/scene_object.h"
#include "widgets/text_entry/input_field.h"

namespace Engine {
namespace {

constexpr float kAsciiWeight = 0.65f;

}  // namespace

void TrimByWeight(InputFieldLogic& field, float limit) {
  const std::u16string_view text = field.Buffer().Text();
  float weight = 0;
  size_t kept = 0;
  while (kept < text.size() && (weight += text[kept] < 0x80 ? kAsciiWeight : 1) <= limit) ++kept;
  if (kept == text.size()) return;
  // A cut right behind a high surrogate would split a pair, so that unit goes too.
  field.SetText(ToUtf8(text.substr(0, kept > 0 && IsHighSurrogate(text[kept - 1]) ? kept - 1 : kept)));
}

void TextInputLimitChar::OnCreate() {
  textInput_ = GetObject().GetComponent<InputField>();
  if (!textInput_) return;
  // The weight admits at most maxCharacters / 0.65 units, so twice the number leaves room for
  // them: for 6 that is 9 units against 12.
  textInput_->characterLimit = 2 * maxCharacters;
  textInput_->onEndEdit.Add([this](std::string_view) { TrimContent(); }, this);
}

void TextInputLimitChar::TrimContent() {
  if (textInput_) TrimByWeight(*textInput_, static_cast<float>(maxCharacters));
}

void TextInputLimitChar::Describe(Fields& f) { f.Field("maxCharacters", maxCharacters); }

}  // namespace Engine

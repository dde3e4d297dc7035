#pragma once

#include "platform/objects/component.h"

namespace Engine {

class InputField;
class InputFieldLogic;

/// Cuts the field's text to a weight in which an ASCII character counts 0.65 and any other 16-bit unit 1, so that a
/// character outside the basic plane weighs 2. A pair of surrogates is kept or dropped whole.
void TrimByWeight(InputFieldLogic& field, float limit);

/// Limits what the input field on its object holds by weight, at the end of every edit.
class TextInputLimitChar final : public Component {
  ENGINE_OBJECT(TextInputLimitChar, Component);

 public:
  int32_t maxCharacters = 6;

  void TrimContent();
  void OnValueChange() { TrimContent(); }
  void OnEditEnd() { TrimContent(); }
  void Describe(Fields& f) override;

 protected:
  void OnCreate() override;

 private:
  Ref<InputField> textInput_;
};

}  // namespace Engine

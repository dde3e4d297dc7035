/*
 * Detects whether a field's text, caret or selection differs from what the previous call saw.
 * NeedRebuild compares the text itself and hands the three positions to Changed, which stores the
 * new value as it reports a difference.
 */
#include "widgets/text_entry/i_input_field.h"

#include "platform/objects/log.h"

namespace Quorvel {
namespace {

bool Changed(int& before, int now, bool debug, std::string_view name) {
  if (before == now) return false;
  if (debug) Engine::Log::Info("{} : {} != {}", name, before, now);
  before = now;
  return true;
}

}  // namespace

bool RebuildChecker::NeedRebuild(bool debug) {
  // Every value is compared and stored, even after the first difference.
  bool changed = false;
  const std::string text = input.text();
  // An empty optional differs from every string, so the first call reports a change even for an
  // empty text.
  if (beforeString != text) {
    if (debug) Engine::Log::Info("beforeString : {} != {}", beforeString.value_or(""), text);
    beforeString = text;
    changed = true;
  }
  changed |= Changed(beforeCaretPosition, input.caretPosition(), debug, "beforeCaretPosition");
  changed |=
      Changed(beforeSelectionFocusPosition, input.selectionFocusPosition(), debug, "beforeSelectionFocusPosition");
  changed |=
      Changed(beforeSelectionAnchorPosition, input.selectionAnchorPosition(), debug, "beforeSelectionAnchorPosition");
  return changed;
}

}  // namespace Quorvel

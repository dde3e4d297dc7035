/*
 * Gives the enumerations that scripts know by name their fixed integer codes. A code is not stored
 * but follows from the name's place in one table, so inserting, removing or reordering entries
 * shifts the codes of those behind, while a name added at the end leaves the others as they are.
 */
#include "platform/script/enum_settings.h"

#include <algorithm>

namespace Engine {
namespace {

/// In the order of their codes, from 10000.
constexpr std::string_view kCoded[] = {"LoadSceneMode",
                                       "QingGongState",
                                       "ReflectionProbeEvent",
                                       "LoadResult",
                                       "LogType",
                                       "Edge",
                                       "TextAnchor",
                                       "Transition",
                                       "ImageType",
                                       "Direction",
                                       "RuntimePlatform",
                                       "InputButton",
                                       "PrimitiveType",
                                       "PlayState",
                                       "TextAlignment",
                                       "JoystickMode",
                                       "CalendarUnit",
                                       "AudioPlayMode",
                                       "ScrollerTweenType",
                                       "GestureType",
                                       "ThreadPriority",
                                       "AnimatorCullingMode",
                                       "LoopType",
                                       "PathMode",
                                       "PathType",
                                       "RotateMode",
                                       "Ease",
                                       "CameraClearFlags",
                                       "WebGLPlatType",
                                       "LoadPriority",
                                       "AliasAtlasType",
                                       "LoginStepAction",
                                       "KeyCode",
                                       "SkinQuality",
                                       "Space",
                                       "FillMethod",
                                       "TweenType",
                                       "PageDirectionEnum",
                                       "EmojiLineMode"};

// `name` must point into kCoded itself, since the code comes from its distance to the start; a
// pointer to an equal text elsewhere will not do. The added one keeps the first entry off zero,
// which CodeOf gives for an unknown name: entry 0 gets 10000, entry 1 gets 20000.
int32_t CodeAt(const std::string_view* name) {
  return static_cast<int32_t>(name - kCoded + 1) * EnumSettings::EnumValueInterval;
}

}  // namespace

int32_t EnumSettings::CodeOf(std::string_view name) {
  // A linear search by exact, case-sensitive text; "Edge", at position 5, gives 60000.
  const std::string_view* found = std::ranges::find(kCoded, name);
  return found != std::end(kCoded) ? CodeAt(found) : 0;
}

}  // namespace Engine

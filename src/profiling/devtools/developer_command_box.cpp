#include "profiling/devtools/developer_command_box.h"

#include <exception>

#include "platform/gui/gui.h"
#include "platform/objects/log.h"
#include "platform/objects/object.h"
#include "profiling/devtools/developer_tools.h"

namespace Quorvel {
namespace {

using Engine::Gui;

constexpr int kWindowId = 311;
constexpr Engine::Rect kWindowRect{20, 560, 680, 150};

int owner;  // the GUI listener's owner
/// The field takes the keys as the box opens, so that a command can be typed at once.
bool focusField = false;

void DrawContent(int /*id*/) {
  Gui::BeginHorizontal();
  DeveloperGm::GmContent = Gui::TextField(DeveloperGm::GmContent, {.width = 440, .takeFocus = focusField});
  focusField = false;
  if (Gui::Button("执行", {.width = 100})) DeveloperGm::ExecuteGm();
  Gui::EndHorizontal();
  Gui::BeginHorizontal();
  // Each may throw what the scripts raised; it is logged, and the box stays.
  try {
    if (Gui::Button("热更新", {.width = 160})) DeveloperHotupdate::StartHotupdate();
    if (Gui::Button("快速重启", {.width = 160})) DeveloperQuickRestart::Restart();
  } catch (const std::exception& error) {
    Log::Error("[DeveloperCommandBox] {}", error.what());
  }
  Gui::EndHorizontal();
}

}  // namespace

void DeveloperCommandBox::Toggle() {
  isShown = !isShown;
  Gui::OnGui().RemoveOwner(&owner);
  if (!isShown) return;
  // A box opened after a restart of the process shows the last command it ran.
  if (DeveloperGm::GmContent.empty()) DeveloperGm::GmContent = DeveloperGm::GetLastGm();
  focusField = true;
  Gui::OnGui().Add(&DeveloperCommandBox::OnGUI, &owner);
}

void DeveloperCommandBox::OnGUI() {
  if (Gui::CurrentEvent().keyCode != Engine::KeyCode::None && DeveloperGm::OnKeyUp()) Gui::CurrentEvent().Use();
  Gui::Window(kWindowId, kWindowRect, "GM", Gui::Skin().window, &DrawContent);
}

}  // namespace Quorvel

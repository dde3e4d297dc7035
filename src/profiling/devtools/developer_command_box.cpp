#include "profiling/devtools/developer_command_box.h"

#include <exception>

#include "platform/gui/gui.h"
#include "platform/objects/log.h"
#include "platform/objects/object.h"
#include "profiling/devtools/developer_tools.h"
#include "profiling/profiling_state.h"

namespace Quorvel {
namespace {

using Engine::Gui;

constexpr int kWindowId = 311;
constexpr Engine::Rect kWindowRect{20, 560, 680, 150};

int owner;  // the GUI listener's owner: only its address counts

ProfilingState::Developer& Box() { return ProfilingState::Current().developer; }

void DrawContent(int /*id*/) {
  Gui::BeginHorizontal();
  std::string& command = DeveloperGm::GmContent();
  command = Gui::TextField(command, {.width = 440, .takeFocus = Box().focusCommandField});
  Box().focusCommandField = false;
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

bool DeveloperCommandBox::IsShown() { return Box().isCommandBoxShown; }

void DeveloperCommandBox::Toggle() {
  bool& isShown = Box().isCommandBoxShown;
  isShown = !isShown;
  Gui::OnGui().RemoveOwner(&owner);
  if (!isShown) return;
  // A box opened after a restart of the process shows the last command it ran.
  if (DeveloperGm::GmContent().empty()) DeveloperGm::GmContent() = DeveloperGm::GetLastGm();
  Box().focusCommandField = true;
  Gui::OnGui().Add(&DeveloperCommandBox::OnGUI, &owner);
}

void DeveloperCommandBox::OnGUI() {
  if (Gui::CurrentEvent().keyCode != Engine::KeyCode::None && DeveloperGm::OnKeyUp()) Gui::CurrentEvent().Use();
  Gui::Window(kWindowId, kWindowRect, "GM", Gui::Skin().window, &DrawContent);
}

}  // namespace Quorvel

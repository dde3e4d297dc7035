#pragma once

namespace Engine {

/// Runs the GUI pass on screen: once a frame, after the cameras and the overlay have drawn, it gives the GUI this
/// frame's pointer and keys, calls Gui::OnGui and draws the result through the graphics device. While nobody listens
/// to Gui::OnGui it does nothing at all.
class GuiHost {
 public:
  /// Joins the frame; calling it again is harmless.
  static void Install();
  /// One pass now, as the frame would run it.
  static void RunFrame();
};

}  // namespace Engine

/*
 * Draws a box and a label through the GUI into a 200 by 100 frame and reads the pixels back.
 */
#include "platform/gui/gui.h"
#include "tests/support/pixel_test.h"

namespace Engine {
namespace {

class GuiOnScreen : public PixelTest {
 protected:
  GuiOnScreen() : PixelTest(200, 100) {}
  // The listener is owned by the fixture, so it is removed even if a test ends early.
  ~GuiOnScreen() override { Gui::OnGui().RemoveOwner(this); }
};

TEST_F(GuiOnScreen, DrawsOverTheFrameFromTheTopLeftAndOnlyWhileListenedTo) {
  AddPixelCamera();
  GuiStyle red;
  red.normal = std::make_shared<GuiImage>(2, 2, Color{1, 0, 0, 1});
  GuiStyle text;
  text.fontSize = 40;
  Gui::OnGui().Add(
      [&] {
        Gui::Box({0, 0, 50, 50}, "", red);
        Gui::BeginArea({100, 0, 100, 100});
        Gui::Label("侠客", text, {100, 60});
        Gui::EndArea();
      },
      this);
  DrawFrame();
  DrawFrame();  // A character that the atlas lacked joins it between frames.
  // The GUI counts y from the top and the frame from the bottom, so row 90 is inside the box, 50
  // high, and row 10 is below it.
  EXPECT_TRUE(PixelIs(10, 90, Color::Red())) << "the box, at the top left";
  EXPECT_TRUE(PixelIs(10, 10, Color::Black())) << "and nothing below it";
  int lit = 0;
  for (int y = 40; y < 100; ++y) {
    for (int x = 100; x < 200; ++x) lit += frame.At(x, y).r > 128 ? 1 : 0;
  }
  EXPECT_GT(lit, 100) << "the two characters";

  Gui::OnGui().RemoveOwner(this);
  DrawFrame();
  EXPECT_TRUE(PixelIs(10, 90, Color::Black())) << "nothing draws once nobody listens";
}

}  // namespace
}  // namespace Engine

/*
 * Packs pictures into atlas pages and checks the outcome, first on the layout function alone with
 * random boxes, then on source folders written as literals. A booted folder is read back through
 * its bundle to compare borders and pixels; a folder with a mistake goes to PackSources, which
 * must fail with a message that names the trouble.
 */
#include <random>

#include "platform/assets/archive/archive.h"
#include "platform/canvas/sprite.h"
#include "platform/graphics/resources/texture.h"
#include "tests/support/content/content_test.h"
#include "tools/pack/importers/atlas_layout.h"

namespace Quorvel {
namespace {

using AtlasPacking = ContentTest;

TEST(AtlasLayout, BoxesLieApartAndInsideTheirPages) {
  // A fixed seed reduced with % gives the same sizes with any standard library, which the exact
  // page count below depends on.
  std::mt19937 random(1);
  std::vector<Pack::PixelSize> boxes{{2048, 2048}};
  while (boxes.size() < 300)
    boxes.push_back({static_cast<int>(1 + random() % 300), static_cast<int>(1 + random() % 300)});
  const Pack::AtlasLayout layout = Pack::LayOutAtlas(boxes);
  EXPECT_EQ(layout.pages.size(), 3u);
  for (size_t i = 0; i < boxes.size(); ++i) {
    const auto a = layout.places[i];
    const Pack::PixelSize page = layout.pages[a.page];
    ASSERT_TRUE(a.x + boxes[i].width <= page.width && a.y + boxes[i].height <= page.height) << i;
    ASSERT_LE(std::max(page.width, page.height), Pack::AtlasLayout::kMaxPageSide);
    // Each pair is compared once. Two boxes on one page are apart when one ends at or before the
    // start of the other on either axis: beside a box at x 0 with width 10, a neighbour at x 10
    // may touch it.
    for (size_t j = 0; j < i; ++j) {
      const auto b = layout.places[j];
      ASSERT_TRUE(a.page != b.page || a.x >= b.x + boxes[j].width || b.x >= a.x + boxes[i].width ||
                  a.y >= b.y + boxes[j].height || b.y >= a.y + boxes[i].height)
          << i << " and " << j;
    }
  }
}

TEST_F(AtlasPacking, SpritesKeepTheirPixelsAndBordersAndDoNotBleed) {
  const Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 128};
  Boot({{"content/ui_atlas/Red.png", PngFile(8, 6, red)},
        {"content/ui_atlas/Red.png.json", R"({"border": [1, 2, 3, 1]})"},
        {"content/ui_atlas/blue.png", PngFile(3, 9, blue)}});
  const SpriteAtlas& atlas = *Fetch("ui_atlas").bundle->Load<SpriteAtlas>("images_atlas.spriteatlas");
  // The file is Red.png, yet its sprite goes by the name in lower case.
  EXPECT_EQ(atlas.GetSprite("red")->Border(), Vector4(1, 2, 3, 1));

  for (const auto& [name, color] : {std::pair{"red", red}, {"blue", blue}}) {
    const SpriteData data = atlas.GetSprite(name)->Data();
    const Rect box = data.textureRect;
    // Starts one pixel before the box and ends one after it, so the 8 by 6 sprite is read as 10 by
    // 8. The ring must repeat the sprite's colour, or filtering at its edge would mix in a
    // neighbour.
    for (float y = box.y - 1; y <= box.y + box.height; ++y) {
      for (float x = box.x - 1; x <= box.x + box.width; ++x) {
        ASSERT_EQ(Cast<Texture2D>(data.texture.Get())->GetPixel(Math::ToInt(x), Math::ToInt(y)), color) << name;
      }
    }
  }
}

TEST_F(AtlasPacking, NamesTheFileOfAMistake) {
  const std::string png = PngFile(2, 2);
  const std::pair<GameSources, const char*> cases[] = {
      {{{"content/a_atlas/a.png", "no picture"}}, "content/a_atlas/a.png"},
      {{{"content/a_atlas/a.png", PngFile(2048, 1)}}, "2044 pixels a side"},
      {{{"content/a_atlas/a.png", png}, {"content/a_atlas/a.old.png", png}}, "a sprite of the same name"},
      {{{"content/a_atlas/a.png", png}, {"alias_atlases.json", R"({"Login": ["a_atlas/b"]})"}},
       "no atlas has a sprite"},
      {{{"alias_atlases.json", R"({"Shop": []})"}}, "the shared atlases are"},
  };
  for (const auto& [sources, reason] : cases) {
    const auto packed = PackSources(sources, folder.Path());
    ASSERT_FALSE(packed) << reason;
    EXPECT_THAT(packed.Error(), testing::HasSubstr(reason));
  }
}

}  // namespace
}  // namespace Quorvel

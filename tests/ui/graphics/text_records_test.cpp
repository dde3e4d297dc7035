#include "entity/data/rgui_data.h"
#include "tests/support/content/blob_sections.h"
#include "tests/support/engine_test.h"
#include "ui/graphics/text/rgui_emoji_text.h"
#include "ui/graphics/text/rgui_text_modifiers.h"
#include "ui/graphics/text/text_kinds.h"

namespace Quorvel {
namespace {

/// The records whose stored layout is not the obvious one, against bytes written out by hand.
class TextRecords : public EngineTest {
 protected:
  /// From a blob with this record, the string "hi", a font of size 33, the colour red, the pairs (1, 2) and (3, 4), and
  /// the four-float values 0 and 1.
  template <class Item>
  const Item& Read(ComType kind, const ByteWriter& fields) {
    using Id = RGUIData::SerializeID;
    std::vector<Bytes> sections = EmptyBlobSections(static_cast<size_t>(Id::Max));
    const auto set = [&](Id id, const ByteWriter& bytes) { sections[static_cast<size_t>(id)] = ToBytes(bytes.View()); };
    const auto size = static_cast<int32_t>(fields.View().size());
    sections[0] = {1, 0, 0, 0, 4, 0, 0, 0, 'h', 'i'};
    sections[static_cast<size_t>(Id::ValuePool)] = Bytes(16);
    ByteWriter vectors;
    vectors.Int32(2).Float(1).Float(2).Float(3).Float(4).Int32(0).Int32(2);
    for (const float value : {0, 0, 0, 0, 1, 1, 1, 1}) vectors.Float(value);
    set(Id::VectorPool, vectors);
    set(Id::ColorPool, ByteWriter().Int32(1).Float(1).Float(0).Float(0).Float(1));
    set(Id::FontDataPool, ByteWriter().Int32(1).Int32(0).Int16(33).Int16(0).Int32(0).Int32(0).UInt8(0).Float(1));
    set(Id::ComDataPool,
        ByteWriter().Int32(1).UInt8(uint8_t(kind)).Int32(1).Int32(size + 4).Int32(size).Append(fields.View()));

    RegisterTextKinds();
    if (!blob_.Read(sections)) throw std::runtime_error("refused");
    return blob_.First<Item>(kind);
  }

  /// What texts and emoji texts share, with material 70000 and only the middle switch on.
  static ByteWriter& TextPart(ByteWriter& out) {
    return out.Int32(0).Int16(0).UInt16(0).Int32(70'000).UInt8(2).UInt8(1).UInt8(0);
  }

 private:
  RecordBlob blob_;
};

TEST_F(TextRecords, ATextHasAWideMaterialIdAndAnOrderOnlyOnAnOverrideCanvas) {
  ByteWriter plain, raised;
  const auto& item = Read<TextItem>(ComType::Text, TextPart(raised).UInt8(1).Int16(-7));
  EXPECT_EQ(std::tuple(item.text, item.font.fontSize, item.color, item.materialId, item.overrideCanvasOrder),
            std::tuple("hi", 33, Color::Red(), 70'000, -7));
  EXPECT_EQ(std::tuple(item.maskable, item.maskStencilable, item.raycastTarget), std::tuple(false, true, false));
  EXPECT_EQ(Read<TextItem>(ComType::Text, TextPart(plain).UInt8(0)).text, "hi");
}

TEST_F(TextRecords, AnEmojiTextEndsInItsTextPart) {
  ByteWriter bytes;
  bytes.UInt8(1).UInt8(0).UInt8(0).UInt8(1);
  for (int value = 1; value <= 12; ++value) bytes.Float(static_cast<float>(value));
  TextPart(bytes.UInt16(1).UInt16(0));
  ASSERT_EQ(bytes.View().size(), 71u);

  const auto& e = Read<EmojiTextItem>(ComType::EmojiText, bytes);
  EXPECT_THAT((std::array{e.workingRowWidth, e.minRowWidth, e.lineScale, e.lineOffset, e.iconScale, e.bigIconScale,
                          e.lineSpacingOffset, e.longIconScale, e.textOffect, e.textOffectLine, e.emojiPaddingY,
                          e.bigEmojiPaddingY}),
              testing::ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12));
  EXPECT_EQ(std::tuple(e.lineMode, e.notChangeHeight, e.buttonScale, e.padding, e.text),
            std::tuple(EmojiLineMode::Middle, true, Vector2{3, 4}, Vector2{1, 2}, "hi"));
}

TEST_F(TextRecords, AGradientsColoursAreFourFloatValues) {
  const auto& item =
      Read<UIGradientItem>(ComType::UIGradient, ByteWriter().UInt8(2).UInt8(1).UInt8(0).Int32(1).Int32(0));
  EXPECT_EQ(std::tuple(item.vertex1, item.vertex2), std::tuple(Color::White(), Color::Clear()));
}

// A pool whose last record was not read to its end says so under the pool's own name, which for the two text
// modifiers is not the kind's.
TEST_F(TextRecords, AModifierRecordLongerThanItsFieldsIsReportedUnderItsPoolsName) {
  ByteWriter zeros;
  for (int i = 0; i < 8; ++i) zeros.Int32(0);
  ExpectLog("[RGUITextSpacingComDataPool] ReadBuffer");
  Read<TextSpacingItem>(ComType::UITextSpacing, zeros);
  ExpectLog("[RGUITextExpandComDataPool] ReadBuffer");
  EXPECT_TRUE(Read<TextExpandItem>(ComType::UITextExpand, zeros).skips.empty());
  ExpectLog("[RGUILetterSpacingDatas] ReadBuffer");
  Read<LetterSpacingItem>(ComType::LetterSpacing, zeros);
  ExpectLog("[RGUIVerticalTextComDataPool] ReadBuffer");
  Read<VerticalTextItem>(ComType::VerticalText, zeros);
}

}  // namespace
}  // namespace Quorvel

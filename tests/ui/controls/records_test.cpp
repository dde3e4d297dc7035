#include "entity/data/rgui_data.h"
#include "tests/support/content/blob_sections.h"
#include "tests/support/engine_test.h"
#include "ui/controls/control_kinds.h"
#include "ui/controls/effects/rgui_tweener.h"
#include "ui/controls/values/rgui_toggle.h"

namespace Quorvel {
namespace {

using testing::ElementsAre;

/// The records whose stored order is not the obvious one, against bytes written out by hand.
class ControlRecords : public EngineTest {
 protected:
  /// From a blob that holds just this record and the string "lit".
  void Load(ComType kind, const Bytes& fields) {
    constexpr size_t kSectionCount = 13, kRecordSection = 10;
    std::vector<Bytes> sections = EmptyBlobSections(kSectionCount);
    sections[0] = {1, 0, 0, 0, 4, 0, 0, 0, 'l', 'i', 't'};
    sections[1] = Bytes(16);
    sections[2] = Bytes(12);
    sections[kRecordSection] = OneRecordSection(kind, fields);

    RegisterControlKinds();
    if (!blob_.Read(sections)) throw std::runtime_error("refused");
  }

  template <class Item>
  const Item& Read(ComType kind, const Bytes& fields) {
    Load(kind, fields);
    return blob_.First<Item>(kind);
  }

 private:
  RecordBlob blob_;
};

TEST_F(ControlRecords, AToggleHasAFlagBetweenItsTwoLists) {
  const auto& item = Read<ToggleItem>(ComType::Toggle, {2, 1, 3, 0, 0xff, 0xff,  // not interactable, on, mark, no group
                                                        1, 2, 4, 0, 5,    0,     // lists in use; two actives
                                                        0, 1, 6, 0,              // no animator in use; one deactive
                                                        7, 0, 0, 0, 0,    0});
  EXPECT_EQ(std::tuple(item.interactable, item.isOn, item.graphic, item.group), std::tuple(false, true, 3, kNoLink));
  EXPECT_THAT(item.actives, ElementsAre(4, 5));
  EXPECT_THAT(item.deactives, ElementsAre(6));
  EXPECT_EQ(std::tuple(item.isToggleAnimatorEnabled, item.animator, item.animStateName), std::tuple(false, 7, "lit"));
}

TEST_F(ControlRecords, AnEntranceHasAWideLinkANarrowDistanceAndAnyMoveType) {
  const auto& data = Read<RGUITweenerData>(ComType::UITweener, {1, 2, 0, 0, 0, 9, 0x9c, 0xff, 31, 1, 1, 0, 0, 0, 0x3f});
  ASSERT_EQ(data.items.size(), 1u);
  const auto& [target, move, isAlpha] = data.items[0];
  EXPECT_EQ(std::tuple(target, int(move.moveType), move.distance, move.ease, isAlpha, move.alphaEase, move.moveTime),
            std::tuple(2, 9, -100, Ease::InOutBounce, true, Ease::Linear, 0.5f));
}

TEST_F(ControlRecords, APassThroughWithAnyBytesIsReported) {
  ExpectLog("[RGUIPassPointerClickEventComDataPool] ReadBuffer");
  Load(ComType::PassPointerClickEvent, {});
}

}  // namespace
}  // namespace Quorvel

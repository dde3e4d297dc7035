#pragma once

#include "platform/script/script_function.h"
#include "ui/scrolling/cell_template.h"
#include "ui/scrolling/rgui_recycling_scroller.h"

namespace Quorvel {

class RGUIListViewSimpleDelegate;

/// The cell that scripts fill. The scroller adds it to the root of each copy of the template.
class RGUIListViewCell : public RGUIRecyclingScrollerCellView {
  ENGINE_OBJECT(RGUIListViewCell, RGUIRecyclingScrollerCellView);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  /// Who last handed it out, and so fills it.
  Ref<RGUIListViewSimpleDelegate> filler;

  void Release() override;

 private:
  void OnRefreshCellView() override;
};

struct ListViewSimpleDelegateItem {
  CellTemplateSource cell;
  /// Its length in a horizontal and in a vertical list, unless a script gives one.
  Vector2 cellSize{-1, -1};

  void Describe(RecordFields& f);
  /// A template named by its asset has no classic form.
  void ToClassic(ClassicNode& node) const;
};

/// The data source of the scroller on its node: it passes every question on to the scripts. A script's failure is
/// logged, and the list carries on.
class RGUIListViewSimpleDelegate : public RGUICom, public IRGUIRecyclingScrollerDelegate {
  ENGINE_OBJECT(RGUIListViewSimpleDelegate, RGUICom);

 public:
  void GetInspectorInfo(InspectorRows& rows) const override;
  ScriptFunction numberOfCellsDel;  ///< () -> count
  ScriptFunction cellSizeDel;       ///< (dataIndex) -> a whole length
  ScriptFunction cellRefreshDel;    ///< (cell, dataIndex, cellIndex)
  CellTemplate cellTemplate;

  int GetNumberOfCells(ScrollerLogic& scroller) override;
  float GetCellViewSize(ScrollerLogic& scroller, int dataIndex) override;
  ScrollerCell* GetCellView(ScrollerLogic& scroller, int dataIndex, int cellIndex) override;
  void RefreshCell(RGUIListViewCell& cell);

  void Release() override;
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;

 private:
  Vector2 cellSize_{-1, -1};
};

}  // namespace Quorvel

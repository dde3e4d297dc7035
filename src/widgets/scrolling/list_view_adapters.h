#pragma once

#include <functional>

#include "platform/script/script_function.h"
#include "widgets/scrolling/recycling_scroller.h"

namespace Engine {

/// A cell that the scripts fill: the data source that hands it out says how.
class ListViewCell : public RecyclingScrollerCellView {
  ENGINE_OBJECT(ListViewCell, RecyclingScrollerCellView);

 public:
  std::function<void()> refreshCell;

  void RefreshCellView() override;
};

/// The data source of the scroller on its object: it passes every question on to the scripts. A script's failure is
/// logged, and the list carries on.
class ListViewSimpleDelegate : public Behaviour, public ScrollerDelegate {
  ENGINE_OBJECT(ListViewSimpleDelegate, Behaviour);

 public:
  Ref<ListViewCell> cellPrefab;
  ScriptFunction NumberOfCellsDel;  ///< () -> count
  ScriptFunction CellSizeDel;       ///< (data index) -> length along the list
  ScriptFunction CellRefreshDel;    ///< (cell, data index, cell index)

  int GetNumberOfCells(ScrollerLogic& scroller) override;
  /// The script's answer, or else the template's length; 10 without a template.
  float GetCellViewSize(ScrollerLogic& scroller, int dataIndex) override;
  ScrollerCell* GetCellView(ScrollerLogic& scroller, int dataIndex, int cellIndex) override;
  /// A new copy of the template.
  ListViewCell* CreateCell();

  void Describe(Fields& f) override;

 protected:
  void OnCreate() override;

 private:
  void RefreshCell(ListViewCell& cell);
};

}  // namespace Engine

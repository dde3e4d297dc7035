/*
 * Registers GridFindWay with the script layer and translates between bare script numbers and the
 * grid's own types. Line queries pass through an adapter that builds GridPoint values, fills in
 * missing flags, invokes the C++ method and flattens the answer again. Methods whose arguments fit
 * neither adapter get a lambda of their own. A load that fails comes back as a Result and reaches
 * the script as an exception.
 */
#include "scenes/path/path_bindings.h"

#include "foundation/tables/system_infos.h"
#include "platform/script/script_module.h"
#include "scenes/path/grid_find_way.h"

namespace Quorvel {
namespace {

using Flag = std::optional<bool>;

// Scripts pass and get cells as two bare numbers.

std::pair<int, int> ToScript(GridPoint point) { return {point.X, point.Y}; }
// Leaves a bool as it is, so that OnLine can wrap bool and GridPoint answers in the same call.
bool ToScript(bool answer) { return answer; }

// A flag that the script leaves out counts as false, so a call without flags is tested by the
// strictest rules.
WalkRules Rules(Flag ignoreHighArea, Flag ignoreBlock) {
  return {ignoreHighArea.value_or(false), ignoreBlock.value_or(false)};
}

// The method is a template argument, so each instantiation is a plain function whose address can
// be registered. The answer goes back unconverted, which suits methods that return a bool or
// nothing, but not a GridPoint.
template <auto Operation>
auto OnCell(GridFindWay& grid, int x, int y) {
  return std::invoke(Operation, grid, GridPoint{x, y});
}

// std::invoke accepts a pointer to a base class member with a derived object, so WalkGrid's
// methods work here on a GridFindWay.
template <auto Operation>
auto OnLine(GridFindWay& grid, int x, int y, int endX, int endY, Flag ignoreHighArea, Flag ignoreBlock) {
  return ToScript(
      std::invoke(Operation, grid, GridPoint{x, y}, GridPoint{endX, endY}, Rules(ignoreHighArea, ignoreBlock)));
}

void Raise(const Result<>& result) {
  if (!result) throw std::runtime_error(result.Error());
}

}  // namespace

void BindGridFindWay(ScriptModule& globals) {
  globals.Class<GridFindWay>("GridFindWay")
      .Constructor(
          [] { return std::make_shared<GridFindWay>(); },
          [](int width, int height, int valued) { return std::make_shared<GridFindWay>(width, height, valued); })
      .Function("IsUseRsceneLogicData", &SystemInfos::GetIsAssetBundle)
      .Property("Width", &GridFindWay::Width)
      .Property("Height", &GridFindWay::Height)
      .Method(
          "LoadData",
          [](GridFindWay& grid, int sceneId, int width, int height, std::optional<std::string_view> mask, int valued) {
            // A mask that the script leaves out is passed on as an empty view. This form differs
            // from the next by its leading scene id.
            Raise(grid.LoadData(sceneId, width, height, mask.value_or(""), valued));
          },
          [](GridFindWay& grid, int width, int height, std::string_view mask, int valued) {
            Raise(grid.LoadData(width, height, mask, valued));
          })
      .Method("FindWay", &OnLine<&GridFindWay::FindWay>)
      .Method("GenerateInflexPoints", &GridFindWay::GenerateInflexPoints)
      .Method("GetPathLenth", &GridFindWay::GetPathLenth)
      .Method("GetPathPoint", [](GridFindWay& grid, int index) { return ToScript(grid.GetPathPoint(index)); })
      .Method("IsBlock",
              [](GridFindWay& grid, int x, int y, Flag ignoreHighArea, Flag ignoreBlock) {
                // One cell plus two flags fits neither OnCell nor OnLine, hence the lambda.
                return grid.IsBlock({x, y}, Rules(ignoreHighArea, ignoreBlock));
              })
      .Method("IsWayLine", &OnLine<&WalkGrid::IsWayLine>)
      .Method("GetLineEndXY", &OnLine<&WalkGrid::GetLineEndXY>)
      .Method("GetLineEndXY2", &OnLine<&WalkGrid::GetLineEndXY2>)
      .Method("GetTargetXY",
              [](GridFindWay& grid, int x, int y, int endX, int endY, int range) {
                const WalkGrid::Approach approach = grid.GetTargetXY({x, y}, {endX, endY}, range);
                // The script gets three numbers: the cell to head for, then the range still left
                // around it.
                return std::tuple(approach.target.X, approach.target.Y, approach.range);
              })
      .Method("FindNearestValidPoint",
              [](GridFindWay& grid, int x, int y, int range) {
                return ToScript(grid.FindNearestValidPoint({x, y}, range));
              })
      .Method("SetBlock",
              [](GridFindWay& grid, int x, int y, std::optional<int> cellType) {
                // Without a type the block gets 0, which closes the cell completely.
                grid.SetBlock({x, y}, cellType.value_or(0));
              })
      .Method("RevertBlock", &OnCell<&WalkGrid::RevertBlock>)
      .Method("IsWaterWay", &OnCell<&WalkGrid::IsWaterWay>)
      .Method("IsObstacleWay", &OnCell<&WalkGrid::IsObstacleWay>)
      .Method("IsInSafeArea", &OnCell<&WalkGrid::IsInSafeArea>)
      .Method("IsHighArea", &OnCell<&WalkGrid::IsHighArea>)
      .Method("IsWaterRipple", &OnCell<&WalkGrid::IsWaterRipple>);
}

}  // namespace Quorvel

/*
 * Works out whether a buffer's content must be loaded and stored around a bind, and turns the
 * result into device actions and command list names. A clear takes away the load, and a depth
 * buffer that no depth map needs loses its store. Actions and names fall back to the plain case
 * together, through one shared test.
 */
#include "render/core/targets/render_buffer_action.h"

#include <fmt/format.h>

#include <map>

#include "foundation/tables/system_infos.h"
#include "render/core/pipeline_context.h"

namespace Quorvel {
namespace {

using enum RenderBufferActionType;

constexpr std::string_view kPlainName = "SetRenderTarget";

bool ActionsCount() { return RenderBufferAction::isEnableOptimize && SystemInfos::IsUseLoadSoreActions(); }
bool Loads(RenderBufferActionType action) { return action == Load_Store || action == Load_NoStore; }
bool Stores(RenderBufferActionType action) { return action == Load_Store || action == NoLoad_Store; }

}  // namespace

RenderBufferAction::RenderBufferAction(RenderBufferType type, RenderBufferActionType action, ClearFlag flag,
                                       Color color)
    : RenderBufferAction(type, action) {
  // Goes through AddClear so that the load is dropped at once: Load_Store with a colour clear on a
  // colour buffer ends as NoLoad_Store.
  AddClear(flag, color);
}

void RenderBufferAction::AddClear(ClearFlag flag, Color color) {
  // Flags add up over several calls, but the last call's colour wins.
  clearFlag = clearFlag | flag;
  clearColor = color;
  AutoOptimizeAction();
}

void RenderBufferAction::AutoOptimizeAction() {
  const ClearFlag own = bufferType == RenderBufferType::Depth ? ClearFlag::Depth : ClearFlag::Color;
  // Just the buffer's own kind counts: a colour buffer under a depth-only clear keeps its load.
  // The store half is kept, so running this twice changes nothing more.
  if (Clears(clearFlag, own)) actionType = Stores(actionType) ? NoLoad_Store : NoLoad_NoStore;
}

void RenderBufferAction::OptimizeAction(const PipelineContext& context) {
  constexpr AttributeFlag kAnyDepthMap =
      AttributeFlag::DepthMap | AttributeFlag::IncludeTransparentDepthMap | AttributeFlag::ExpensivePreDepthMap;
  AutoOptimizeAction();
  if (bufferType == RenderBufferType::Depth && !HasAny(context.camerasAttributeFlag, kAnyDepthMap)) {
    // Drops the store and keeps the load half as it was: NoLoad_Store becomes NoLoad_NoStore.
    actionType = Loads(actionType) ? Load_NoStore : NoLoad_NoStore;
  }
}

LoadAction RenderBufferAction::GetLoadAction() const {
  // Works on a copy, so a clearFlag that was set directly counts too while this object stays
  // unchanged.
  RenderBufferAction optimized = *this;
  optimized.AutoOptimizeAction();
  return !ActionsCount() || Loads(optimized.actionType) ? LoadAction::Load : LoadAction::DontCare;
}

StoreAction RenderBufferAction::GetStoreAction() const {
  return !ActionsCount() || Stores(actionType) ? StoreAction::Store : StoreAction::DontCare;
}

std::string_view RenderBufferAction::GetCmdName(const RenderBufferAction& color) {
  if (!ActionsCount()) return kPlainName;
  // The returned view points into this map. Its nodes stay in place when others are added, so
  // earlier views remain valid.
  static std::map<RenderBufferActionType, std::string> names;
  std::string& name = names[color.actionType];
  if (name.empty()) name = fmt::format("{}({})", kPlainName, GetActionName(color.actionType));
  return name;
}

std::string_view RenderBufferAction::GetCmdName(const RenderBufferAction& color, const RenderBufferAction& depth) {
  if (!ActionsCount()) return kPlainName;
  static std::map<std::pair<RenderBufferActionType, RenderBufferActionType>, std::string> names;
  // The order of the key matters: colour first, then depth, as in the text.
  std::string& name = names[{color.actionType, depth.actionType}];
  if (name.empty())
    name = fmt::format("{}({}, {})", kPlainName, GetActionName(color.actionType), GetActionName(depth.actionType));
  return name;
}

std::string_view RenderBufferAction::GetActionName(RenderBufferActionType action) {
  switch (action) {
    case Load_Store: return "Load_Store";
    case Load_NoStore: return "Load_NoStore";
    case NoLoad_Store: return "NoLoad_Store";
    case NoLoad_NoStore: return "NoLoad_NoStore";
  }
  return "None";
}

}  // namespace Quorvel

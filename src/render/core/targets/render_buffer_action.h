#pragma once

#include <string_view>

#include "platform/graphics/pipeline/command_list.h"

namespace Quorvel {

struct PipelineContext;

enum class RenderBufferType : int32_t { Color, Depth };
enum class RenderBufferActionType : int32_t { Load_Store, Load_NoStore, NoLoad_Store, NoLoad_NoStore };

/// What binding a buffer does: whether its old content is needed, whether its new content is, and what is cleared.
struct RenderBufferAction {
  using enum RenderBufferActionType;

  RenderBufferAction() = default;
  RenderBufferAction(RenderBufferType type, RenderBufferActionType action) : bufferType(type), actionType(action) {}
  RenderBufferAction(RenderBufferType type, RenderBufferActionType action, ClearFlag flag, Color color);

  static RenderBufferAction ColorOnlyStore() { return {RenderBufferType::Color, NoLoad_Store}; }
  static RenderBufferAction ColorOnlyStoreClearAll() {
    return {RenderBufferType::Color, NoLoad_Store, ClearFlag::All, Color::Clear()};
  }
  static RenderBufferAction ColorOnlyStoreClearColor() {
    return {RenderBufferType::Color, NoLoad_Store, ClearFlag::Color, Color::Clear()};
  }
  static RenderBufferAction ColorLoadStore() { return {RenderBufferType::Color, Load_Store}; }
  static RenderBufferAction ColorResolve() { return ColorLoadStore(); }
  static RenderBufferAction ColorLoadStoreClearAll() {
    return {RenderBufferType::Color, Load_Store, ClearFlag::All, Color::Clear()};
  }
  static RenderBufferAction DepthNoLoadNoStore() { return {RenderBufferType::Depth, NoLoad_NoStore}; }
  static RenderBufferAction DepthMemoryless() { return DepthNoLoadNoStore(); }
  static RenderBufferAction DepthLoadStore() { return {RenderBufferType::Depth, Load_Store}; }
  static RenderBufferAction DepthResolve() { return DepthLoadStore(); }

  void AddClear(ClearFlag flag, Color color);
  /// A buffer that is cleared is not loaded.
  void AutoOptimizeAction();
  /// Besides, depth is not stored unless one of the remaining cameras needs a depth map.
  void OptimizeAction(const PipelineContext& context);

  /// Load and Store, unless the optimisation is on and the device has a use for it.
  LoadAction GetLoadAction() const;
  StoreAction GetStoreAction() const;

  /// The names of the command lists that bind with these actions.
  static std::string_view GetCmdName(const RenderBufferAction& color);
  static std::string_view GetCmdName(const RenderBufferAction& color, const RenderBufferAction& depth);
  static std::string_view GetActionName(RenderBufferActionType action);

  /// Set each frame from the optimise settings.
  static inline bool isEnableOptimize = false;

  RenderBufferType bufferType = RenderBufferType::Color;
  RenderBufferActionType actionType = Load_Store;
  ClearFlag clearFlag = ClearFlag::None;
  Color clearColor = Color::Black();
};

}  // namespace Quorvel

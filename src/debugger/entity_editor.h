#pragma once

#include <vector>

#include "debugger/field_widgets.h"
#include "platform/objects/object.h"

namespace Quorvel {

class RGUICom;
class RGUIEntity;

/// The inspector of one entity: its own ids, its node's state and links, then one foldout section for each of its
/// components that has one, always in the same order. Open states are shared by all entities shown.
class RGUIRuntimeEntityEdtior {
 public:
  RGUIRuntimeEntityEdtior();

  /// Shows this entity from now on, and opens the rows that stand before the first header.
  void Init(RGUIEntity* entity);
  void OnInspectorGUI();

  /// How many sections there are, the node's included.
  static size_t SectionCount();
  /// The open state of the section under this header, for tests and the sample.
  SavedBool* Flag(std::string_view header);

 private:
  void EntityGUI(const RGUIEntity& shown);
  void NodeGUI(const RGUIEntity& shown);
  void RendererGUI(const RGUIEntity& shown, SavedBool& flag);
  void ComponentGUI(size_t section, RGUICom& com);
  void CanvasRendererGUI(const RGUICom& com);

  std::vector<SavedBool> flags_;
  /// Lent to one section at a time, so that an open section allocates nothing.
  std::vector<RGUICom*> coms_;
  Engine::Ref<RGUIEntity> entity;
};

}  // namespace Quorvel

/*
 * Finds a window's variables by name and starts the components that bind to them. The table maps
 * each name to an index in variables_, building that map at the first search and dropping it
 * whenever the variables are replaced. A bind is initialized by its own OnCreate or by the
 * table's, whichever comes first: it settles on a table, then calls BindVariables of the derived
 * class.
 */
#include "velmora/tables/ui_variable_table.h"

#include "platform/assets/fields/fields.h"

namespace Velmora {

void UIVariable::Describe(Fields& f) {
  f.Field("name", name);
  // The names stand in the order of UIVariableType, from Boolean at 0 to Asset at 4, so a change
  // to one needs the same change to the other.
  f.Enum("type", type, {"Boolean", "Integer", "Float", "String", "Asset"});
  f.Field("booleanValue", booleanValue);
  f.Field("integerValue", integerValue);
  f.Field("floatValue", floatValue);
  f.Field("stringValue", stringValue);
  f.Field("assetValue", assetValue);
}

void UIVariableTable::SetVariables(std::vector<UIVariable> variables) {
  variables_ = std::move(variables);
  lookup_.reset();
}

UIVariable* UIVariableTable::FindVariable(std::string_view name) {
  if (!lookup_) BuildLookup();
  const auto found = lookup_->find(name);
  // The pointer leads into variables_, so it must not be kept across SetVariables or a reading of
  // the fields.
  return found != lookup_->end() ? &variables_[found->second] : nullptr;
}

void UIVariableTable::BuildLookup() {
  lookup_.emplace();
  for (size_t i = 0; i < variables_.size(); ++i) {
    const std::string& name = variables_[i].name;
    // An empty name fails before emplace is tried. For a repeated one emplace changes nothing, so
    // the first variable keeps the name.
    if (!name.empty() && lookup_->emplace(name, i).second) continue;
    Log::Error("[UIVariableTable] FindVariable, \"{}\" has an empty or repeated name \"{}\"", Name(), name);
  }
}

void UIVariableTable::OnCreate() {
  // Gathered first: binding is game code and may change the hierarchy.
  std::vector<Ref<UIVariableBind>> binds;
  const Transform& root = GetTransform();
  for (const Transform* at = &root; at;) {
    // The root counts as own although it carries a table. Any other object with a table is not:
    // its binds are passed over, and the same flag keeps the walk out of its children.
    const bool isOwn = at == &root || !at->GetObject().GetComponent<UIVariableTable>();
    for (Component* component : at->GetObject().Components()) {
      if (auto* bind = Cast<UIVariableBind>(component); bind && isOwn) binds.push_back(bind);
    }
    at = at->NextInSubtree(root, isOwn);
  }
  for (const Ref<UIVariableBind> bind : binds) {
    // Binding an earlier entry may have destroyed this one, hence the test.
    if (bind) bind->Initialize();
  }
}

void UIVariableTable::Describe(Fields& f) {
  f.Field("variables", variables_);
  if (f.IsReading()) lookup_.reset();
}

UIVariable* UIVariableBind::FindVariable(std::string_view name) const {
  return !name.empty() && tableInUse_ ? tableInUse_->FindVariable(name) : nullptr;
}

void UIVariableBind::RefreshVariableTable() {
  // A table found here is kept in the described field, so later calls reuse it and do not search
  // again.
  if (!variableTable_) variableTable_ = GetObject().GetComponentInParent<UIVariableTable>(true);
  tableInUse_ = variableTable_;
}

void UIVariableBind::Initialize() {
  // The flag is set before binding starts, so a second call, even one made from within
  // BindVariables, returns at once.
  if (std::exchange(binded_, true)) return;
  RefreshVariableTable();
  BindVariables();
}

void UIVariableBind::OnDestroy() {
  // Called without a look at binded_, so an UnbindVariables must cope with nothing having been
  // bound.
  UnbindVariables();
  binded_ = false;
}

void UIVariableBind::Describe(Fields& f) { f.Field("variableTable", variableTable_); }

}  // namespace Velmora

#pragma once

#include <map>
#include <optional>

#include "platform/objects/callbacks/listeners.h"
#include "platform/objects/scene_object.h"
#include "velmora/core/asset_id.h"

namespace Velmora {

enum class UIVariableType : int32_t { Boolean, Integer, Float, String, Asset };

/// A named value. The slot that matches `type` holds it.
struct UIVariable {
  std::string name;
  UIVariableType type = UIVariableType::Boolean;
  bool booleanValue = false;
  int64_t integerValue = 0;
  float floatValue = 0;
  std::string stringValue;
  AssetID assetValue;

  /// For binding components to set and to call.
  std::function<void()> OnValueChanged;
  std::function<void()> OnValueInitialized;

  const std::string& Name() const { return name; }
  void Describe(Fields& f);
};

/// Holds the variables of a window. When it wakes it binds the UIVariableBinds below it, inactive ones too, but not
/// those of a nested table.
class UIVariableTable : public Component {
  ENGINE_OBJECT(UIVariableTable, Component);

 public:
  void SetVariables(std::vector<UIVariable> variables);
  /// Null for a name that is not there. A variable with no name, or a repeated one, is left out with a logged error.
  UIVariable* FindVariable(std::string_view name);

  void Describe(Fields& f) override;

 protected:
  void OnCreate() override;

 private:
  void BuildLookup();

  std::vector<UIVariable> variables_;
  std::optional<std::map<std::string, size_t, std::less<>>> lookup_;
};

/// The base of components that bind to a table's variables: once, when they or their table wake, until destroyed.
class UIVariableBind : public Component {
  ENGINE_OBJECT(UIVariableBind, Component);

 public:
  UIVariableTable* VariableTable() const { return tableInUse_.Get(); }
  UIVariable* FindVariable(std::string_view name) const;
  /// Without a stored table, takes the nearest one on or above its object.
  void RefreshVariableTable();

  void Describe(Fields& f) override;

 protected:
  virtual void BindVariables() = 0;
  virtual void UnbindVariables() = 0;

  void OnCreate() override { Initialize(); }
  void OnDestroy() override;

 private:
  friend class UIVariableTable;

  void Initialize();

  Ref<UIVariableTable> variableTable_;
  Ref<UIVariableTable> tableInUse_;
  bool binded_ = false;
};

}  // namespace Velmora

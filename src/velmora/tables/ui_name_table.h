#pragma once

#include <map>
#include <optional>

#include "platform/objects/scene_object.h"

namespace Engine {
class ScriptModule;
}

namespace Velmora {

/// Lets code and scripts reach the parts of a window by name. Names are matched exactly.
class UINameTable : public Component {
  ENGINE_OBJECT(UINameTable, Component);

 public:
  struct BindPair {
    std::string Name;
    Ref<SceneObject> Widget;

    void Describe(Fields& f);
  };
  using Map = std::map<std::string, Ref<SceneObject>, std::less<>>;

  /// Built at first use. Of a name that was authored twice the first pair counts, and an error is logged.
  const Map& Lookup();
  /// Null, silently, for a name that is not there.
  SceneObject* Find(std::string_view name);
  /// False, with nothing changed, when the name is taken.
  bool Add(std::string_view name, SceneObject* widget);

  /// Authors a pair, as a template does: unlike Add it takes a repeated name, which Lookup then reports.
  void Bind(std::string_view name, SceneObject* widget) {
    binds_.push_back({std::string(name), widget});
    lookup_.reset();
  }

  int GetCount() const { return static_cast<int>(binds_.size()); }
  /// Counted from 0. Throws std::out_of_range.
  const BindPair& GetBindPair(int index) const;

  void Describe(Fields& f) override;

 private:
  std::vector<BindPair> binds_;
  std::optional<Map> lookup_;
};

/// Takes the global module.
void BindUINameTable(Engine::ScriptModule& m);

}  // namespace Velmora

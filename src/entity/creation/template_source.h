#pragma once

#include <string_view>

#include "loading/download/load_priority.h"
#include "platform/objects/scene_object.h"

namespace Quorvel {

/// One of the three forms in which a template is shared, each with its own reference count. Whoever fetches a template
/// keeps the source, and gives the reference back through it.
class TemplateSource {
 public:
  using Name = std::string_view;

  /// Classic templates while the entity runtime is off. With it on, a built instance for a caller that must look at
  /// the template's components, and otherwise just an identifier.
  static TemplateSource Choose(bool needsComponents);

  bool IsEntity() const { return form_ != Form::Classic; }

  SceneObject* TryGetOrLoad(Name bundleName, Name assetName, LoadPriority priority, bool isRetryDownloadAgain) const;
  bool IsLoadFail(Name bundleName, Name assetName) const;
  void Release(Name bundleName, Name assetName) const;

 private:
  enum class Form { Classic, Identifier, Built };

  Form form_ = Form::Classic;
};

}  // namespace Quorvel

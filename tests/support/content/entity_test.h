#pragma once

#include "entity/entity_bindings.h"
#include "tests/support/content/content_test.h"
#include "tests/support/content/entity_rig.h"
#include "tests/support/script_test.h"

namespace Quorvel {

/// The runtime announces its start at error level, so that the lines show in every build.
inline void AllowEntityNotices(EngineTest& test) {
  test.AllowLog("当前正在使用RGUI");
  test.AllowLog("开始预创建obj");
}

/// A test of entity components, from inline JSON:
///
///     RGUINode& window = Build(R"({"components": {"Canvas": {}}, "children": [{"name": "Ok", ...}]})");
///     RunFrames();
///     EXPECT_TRUE(ComAt<RGUIButton>(window, "Ok", ComType::Button).IsActiveAndEnabled());
class EntityTest : public ScriptTest, public EntityRig {
 protected:
  EntityTest() {
    AllowEntityNotices(*this);
    BindEntityCore(globals);
  }
};

/// The same with packed and served content: Boot, then Load.
class EntityContentTest : public ContentTest, public EntityRig {
 protected:
  EntityContentTest();

  /// Downloads a template and builds it under the interface layer. The test keeps its reference to the template.
  RGUINode& Load(std::string_view bundle, std::string_view asset);
};

}  // namespace Quorvel

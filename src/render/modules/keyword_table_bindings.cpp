/*
 * Exposes the keyword table's static operations to scripts, with lambdas choosing among the C++
 * overloads. Enabling and disabling each accept either a mask or a name under one script name.
 */
#include "platform/script/script_module.h"
#include "render/modules/keyword_table.h"
#include "render/render_types.h"

namespace Quorvel {

void BindKeywordTable(ScriptModule& m) {
  using Table = OptimizeShaderKeywordAsset;
  m.Class<Table>("OptimizeShaderKeywordAsset")
      .StaticProperty("Instance", &Table::Instance)
      .Function("ClearInstance", &Table::ClearInstance)
      // Gives whether the name is known, and its bit. A placeholder for the second result may follow the name.
      .Function("TryGetMask",
                [](std::string_view key, std::optional<int32_t>) {
                  const auto mask = Table::TryGetMask(key);
                  // Scripts get two plain results instead of an optional: a name with mask 4 gives
                  // (true, 4), an unknown one (false, 0). The flag tells an absent name from a
                  // mask of 0.
                  return std::tuple(mask.has_value(), mask.value_or(0));
                })
      .Function(
          "EnableKeyword",
          [](Material* material, int32_t mask, bool isSingle) { Table::EnableKeyword(material, mask, isSingle); },
          [](Material* material, std::string_view key, bool isSingle) {
            // Unlike the mask form, this one needs a loaded table.
            Table::EnableKeyword(material, key, isSingle);
          })
      .Function(
          "DisableKeyword", [](Material* material, int32_t mask) { Table::DisableKeyword(material, mask); },
          [](Material* material, std::string_view key) { Table::DisableKeyword(material, key); })
      .Function("DisablePostEffect", &Table::DisablePostEffect);
}

}  // namespace Quorvel

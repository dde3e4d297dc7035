/*
 * Removes the platform folders from the update address, wherever they stand in it: "/Android/res"
 * becomes "/res", while "/Harmony" goes only when the caller asks for that.
 */
#include "hosts/device/shared_content_url.h"

#include "foundation/text/text_edit.h"
#include "loading/download/update_url.h"

namespace Quorvel {

std::string SharedContentUrl(HarmonyFolder harmony) {
  std::string url = WebGLUpdateUrl::GetUpdateUrl();
  for (const std::string_view folder :
       {"/StreamingAssets", "/Web/PC", "/Web/Mobile", "/Android", "/Harmony", "/IOS", "/Windows"}) {
    if (folder != "/Harmony" || harmony == HarmonyFolder::Remove) url = ReplaceAll(url, folder, "");
  }
  return url;
}

}  // namespace Quorvel

#include "app/stored_type_list.h"

#include "hosts/device/plat_setting.h"
#include "platform/assets/stored_types.h"

namespace Quorvel {

// By layer, lowest first.
void RegisterStoredTypes() { StoredTypes::Add<WebGLPlatSetting>(); }

}  // namespace Quorvel

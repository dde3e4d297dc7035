#include "hosts/android/channel_user_info.h"

#include "foundation/json/json_writer.h"

namespace Velmora {

std::string ChannelUserInfo::GetJson() const {
  return Quorvel::JsonWriter()
      .Number("ZoneID", ZoneID)
      .Text("ZoneName", ZoneName)
      .Number("RoleID", RoleID)
      .Text("RoleName", RoleName)
      .Number("RoleLevel", RoleLevel)
      .Number("Currency", Currency)
      .Number("Diamond", Diamond)
      .Number("VIP", VIP)
      .Text("GuildName", GuildName)
      .Text("UserID", UserID)
      .Text("CreateTime", std::to_string(CreateTime))
      .Text("ProductName", ProductName)
      .Text("ProductDesc", ProductDesc)
      .Text("Ratio", Ratio)
      .Text("paramStr", "")
      .Text("roleCapability", RoleCapability)
      .Finish();
}

}  // namespace Velmora

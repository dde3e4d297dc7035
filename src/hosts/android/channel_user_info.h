#pragma once

#include <cstdint>
#include <string>

#include "platform/objects/object.h"

namespace Velmora {

/// The player and role that a call of the channel's SDK is about. The scripts fill it in.
struct ChannelUserInfo {
  /// The record as the SDK reads it.
  std::string GetJson() const;

  int32_t ZoneID = 0;
  std::string ZoneName;
  int32_t RoleID = 0;
  std::string RoleName;
  int32_t RoleLevel = 0;
  int32_t Currency = 0;
  int32_t Diamond = 0;
  int32_t VIP = 0;
  std::string GuildName;
  std::string UserID;
  int64_t CreateTime = 0;
  std::string ProductName;
  std::string ProductDesc;
  std::string Ratio;
  std::string RoleCapability;
};

}  // namespace Velmora

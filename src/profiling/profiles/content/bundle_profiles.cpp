/*
 * Records how long bundles and the assets loaded from them stay, and turns the records into CSV
 * tables. Load hooks find or add an item by name, raise its load count and stamp the time; unload
 * hooks add the time since the stamp to the item's total and set the stamp to -1. Hooks do nothing
 * unless Start has set isOpen. Items outlive Stop, so a table can still be built, and a new Start
 * goes on adding to them.
 */
#include "profiling/profiles/content/bundle_profiles.h"

#include <fmt/format.h>

#include <array>

#include "foundation/time/srp_time.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/resources/texture.h"
#include "platform/objects/loop/time.h"
#include "profiling/reports/report_upload.h"

namespace Quorvel {
namespace {

constexpr TableReport kBundleReport{"ab.csv", "【Res-AssetBundle】"};
constexpr TableReport kAssetReport{"asset.csv", "【Res-Asset】"};

// Indexed by the number of the texture's format, so the order must follow that enum: 3 reads as
// RGBA8. Numbers outside the table read as Unknown.
constexpr std::array<std::string_view, 11> kPixelFormatNames{"Alpha8", "R8",       "RGB8",           "RGBA8",
                                                             "RGB565", "RGBAHalf", "RG11B10Float",   "RHalf",
                                                             "RFloat", "Depth16",  "Depth24Stencil8"};

std::string_view PixelFormatName(int format) {
  return format >= 0 && format < static_cast<int>(kPixelFormatNames.size()) ? kPixelFormatNames[format] : "Unknown";
}

/// The average stay, the open one counted up to `now`. A stamp of -1 is no open stay: the item was unloaded, or loaded
/// again while the profile was stopped.
float AverageStay(float total, float stamp, int loadCount, float now) {
  // With a total of 10 s, a stamp of 100, now at 104 and two loads, the stays add up to 14 s and
  // the average is 7 s. With the stamp at -1 it is 5 s.
  const float stays = total + (stamp >= 0 ? now - stamp : 0.0f);
  return loadCount > 0 ? stays / static_cast<float>(loadCount) : 0.0f;
}

}  // namespace

void WebGLABProfile::OnCacheAssetBundle(std::string_view bundleName, int64_t size, float now) {
  if (!isOpen) return;
  // The size is set when the item is first made; caching the same name again leaves it as it was.
  ABItem& item = abDic.FindOrAdd(bundleName, [size] { return ABItem{.size = size}; });
  ++item.loadCount;
  item.cacheTimeStamp = now;
  item.active = true;
}

void WebGLABProfile::OnUseBundle(std::string_view bundleName) {
  if (!isOpen) return;
  if (ABItem* item = abDic.Find(bundleName)) ++item->useCount;
}

void WebGLABProfile::OnUnloadAssetBundle(std::string_view bundleName, float now) {
  if (!isOpen) return;
  ABItem* item = abDic.Find(bundleName);
  if (!item) return;
  // Only a stay that began while recording counts; a bundle cached again while stopped has none open.
  if (item->cacheTimeStamp >= 0) item->totalExistTime += now - item->cacheTimeStamp;
  // Closes the stay, so a second unload in a row adds no time and AverageStay counts the total
  // alone.
  item->cacheTimeStamp = -1;
  item->active = false;
}

std::string WebGLABProfile::BuildReport(float now) const {
  std::string text = "Name, LoadCount, UseCount, Mem(kb), ExistTime(s), Active\n";
  for (const auto& [name, item] : abDic) {
    fmt::format_to(
        std::back_inserter(text), "{}, {}, {}, {}, {}, {}\n", name, item.loadCount, item.useCount, Kilobytes(item.size),
        OneDecimal(AverageStay(item.totalExistTime, item.cacheTimeStamp, item.loadCount, now)), TrueFalse(item.active));
  }
  return text;
}

void WebGLABProfile::Stop(ProfileCallback callback) {
  // Closed before the text is built, but stamps stay as they are, so stays still open are counted
  // up to this moment. The hooks' times must come from the same real-time clock that is read here,
  // or the differences mean nothing.
  isOpen = false;
  kBundleReport.Upload(BuildReport(Engine::Time::RealTime()), std::move(callback));
}

void WebGLABProfile::GenerateReport(std::string& stringBuilder, ProfileCallback callBack) {
  kBundleReport.Generate(BuildReport(Engine::Time::RealTime()), stringBuilder, std::move(callBack));
}

WebGLAssetProfile::AssetItem* WebGLAssetProfile::Find(std::string_view bundleName, std::string_view assetName) {
  auto* assets = abAssetsDic.Find(bundleName);
  return assets ? assets->Find(assetName) : nullptr;
}

void WebGLAssetProfile::OnLoadAsset(std::string_view bundleName, std::string_view assetName,
                                    const Engine::Object* asset, int64_t mem, float now) {
  if (!isOpen) return;
  auto& assets = abAssetsDic.FindOrAdd(bundleName, [] { return FirstSeenMap<AssetItem>(); });
  // Kind, memory and detail are taken from the first load under this name; later loads change only
  // the count, the stamp and the active mark.
  AssetItem& item = assets.FindOrAdd(assetName, [asset, mem] {
    AssetItem made{.mem = mem};
    if (const auto* texture = Engine::Cast<Engine::Texture>(asset)) {
      made.assetType = AssetItem::AssetType::Texture;
      made.param1 = static_cast<int>(texture->Format());
    } else if (const auto* mesh = Engine::Cast<Engine::Mesh>(asset)) {
      made.assetType = AssetItem::AssetType::Mesh;
      // Three indices make a triangle, so 36 indices give 12. Only the first submesh is counted.
      made.param1 = mesh->SubMesh(0).count / 3;
    }
    return made;
  });
  ++item.loadCount;
  item.timeStamp = now;
  item.active = true;
}

void WebGLAssetProfile::OnUseAsset(std::string_view bundleName, std::string_view assetName) {
  if (!isOpen) return;
  if (AssetItem* item = Find(bundleName, assetName)) ++item->useCount;
}

void WebGLAssetProfile::OnUnloadAsset(std::string_view bundleName, std::string_view assetName, float now) {
  if (!isOpen) return;
  AssetItem* item = Find(bundleName, assetName);
  if (!item) return;
  if (item->timeStamp >= 0) item->totalExistTime += now - item->timeStamp;
  item->timeStamp = -1;
  item->active = false;
}

std::string WebGLAssetProfile::BuildReport(float now) const {
  using Type = AssetItem::AssetType;
  std::string text = "Name, AssetBundle, Mem(kb), Format, Triangle, LoadCount, ExistTime(s), UseCount, Active\n";
  for (const auto& [bundleName, assets] : abAssetsDic) {
    for (const auto& [assetName, item] : assets) {
      // An asset that is neither texture nor mesh shows a dash for memory too, although its size
      // was recorded.
      const bool known = item.assetType != Type::Unknown;
      fmt::format_to(std::back_inserter(text), "{}, {}, {}, {}, {}, {}, {}, {}, {}\n", assetName, bundleName,
                     known ? Kilobytes(item.mem) : "-",
                     item.assetType == Type::Texture ? PixelFormatName(item.param1) : "-",
                     item.assetType == Type::Mesh ? std::to_string(item.param1) : "-", item.loadCount,
                     OneDecimal(AverageStay(item.totalExistTime, item.timeStamp, item.loadCount, now)), item.useCount,
                     TrueFalse(item.active));
    }
  }
  return text;
}

void WebGLAssetProfile::Stop(ProfileCallback callback) {
  isOpen = false;
  kAssetReport.Upload(BuildReport(SRPTime::GetFrameTime()), std::move(callback));
}

void WebGLAssetProfile::GenerateReport(std::string& stringBuilder, ProfileCallback callBack) {
  kAssetReport.Generate(BuildReport(SRPTime::GetFrameTime()), stringBuilder, std::move(callBack));
}

}  // namespace Quorvel

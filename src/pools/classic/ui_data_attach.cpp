/*
 * Looks up a window's strings, colours and fonts by position, and lets an attachment copy its two
 * names from there once.
 */
#include "pools/classic/ui_data_attach.h"

#include "foundation/tables/system_infos.h"
#include "platform/assets/fields/fields.h"

namespace Quorvel {
namespace {

template <class T>
T AtOr(const std::vector<T>& values, int index, const T& fallback) {
  // Negative positions, such as the -1 that UIDataNames starts with, take the fallback too.
  return index >= 0 && index < std::ssize(values) ? values[index] : fallback;
}

}  // namespace

void UIDataAttach::ReadStringBuffer() {
  ByteReader in(stringBuffer);
  for (int32_t left = in.Int32(); left > 0; --left) {
    const std::string_view text = in.SizedText<int16_t>();
    // Cut-off data ends the loop, and the strings read before it stay usable.
    if (!in.Ok()) break;
    // Only a view of the text is kept, so stringBuffer must not change after the first GetString.
    strings_.push_back(text);
  }
}

std::string UIDataAttach::GetString(int index) {
  if (!std::exchange(isInitialized_, true)) ReadStringBuffer();
  return std::string(AtOr(strings_, index, {}));
}

Color UIDataAttach::GetColor(int index) { return AtOr(colors, index, Color::White()); }

FontData UIDataAttach::GetFontData(int index) { return AtOr(fontDatas, index, FontData::DefaultFontData()); }

void UIDataAttach::Describe(Fields& f) {
  f.Blob("stringBuffer", stringBuffer);
  f.Field("colors", colors);
  f.Field("fontDatas", fontDatas);
}

void UIDataNames::TryReadData(std::string& bundleName, std::string& assetName) {
  if (isDataReaded_ || !uiData || !SystemInfos::s_isAssetBundle) return;
  // Set only once the data can be read, so a call that comes before uiData is assigned does not
  // use up the one read.
  isDataReaded_ = true;
  bundleName = uiData->GetString(bundleNameStrId);
  assetName = uiData->GetString(assetNameStrId);
}

void UIDataNames::Describe(Fields& f) {
  f.Field("uiData", uiData);
  f.Field("bundleNameStrId", bundleNameStrId);
  f.Field("assetNameStrId", assetNameStrId);
}

}  // namespace Quorvel

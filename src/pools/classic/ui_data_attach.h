#pragma once

#include <vector>

#include "platform/io/bytes.h"
#include "widgets/graphics/data/ui_data.h"

namespace Quorvel {

/// On the root of a classic window: the strings, colours and font settings of its elements, by position.
class UIDataAttach : public UIData {
  ENGINE_OBJECT(UIDataAttach, UIData);

 public:
  // A position outside the table gives the empty string, white and the default font data.
  std::string GetString(int index) override;
  Color GetColor(int index) override;
  FontData GetFontData(int index) override;

  void Describe(Fields& f) override;

  /// An int32 count, then each string as an int16 length and its bytes. Indexed at first use, and fixed from then on.
  Bytes stringBuffer;
  std::vector<Color> colors;
  std::vector<FontData> fontDatas;

 private:
  void ReadStringBuffer();

  bool isInitialized_ = false;
  std::vector<std::string_view> strings_;
};

/// Where an attachment's two names stand in its window's interface data.
class UIDataNames {
 public:
  /// Fills the names in, once, if there is interface data and content comes from bundles.
  void TryReadData(std::string& bundleName, std::string& assetName);
  /// Lists the fields in line with those of the attachment.
  void Describe(Fields& f);

  Ref<UIDataAttach> uiData;
  int16_t bundleNameStrId = -1;
  int16_t assetNameStrId = -1;

 private:
  bool isDataReaded_ = false;
};

}  // namespace Quorvel

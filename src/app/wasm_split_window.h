#pragma once

#include <fmt/format.h>

#include <string>
#include <vector>

#include "foundation/text/string_map.h"
#include "widgets/graphics/text.h"

namespace Quorvel {

/// Counts the pieces of code that a host fetches late, for builds whose code is split. Only such a host opens it.
class WebGLWasmSplitWindow {
 public:
  enum class State { None, Collecting, Reporting, Applying };

  void OnFetchJs(const std::string& codeIndex) {
    if (isOpenWasmSplit && state == State::Collecting) newCodeIndexSet.insert(codeIndex);
  }

  void UpdateInfoTxt() const {
    if (infoTxt)
      infoTxt->SetText(fmt::format("当前数量:{}个，新增数量:{}个", funNameLines.size(), newCodeIndexSet.size()));
  }

  bool isOpenWasmSplit = false;
  State state = State::None;
  std::vector<std::string> funNameLines;
  Ref<Text> infoTxt;

 private:
  StringSet newCodeIndexSet;
};

}  // namespace Quorvel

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
  enum class SymbolState { None, Downloading, Succ };
  enum class State { None, Collecting, Reporting, Applying };

  /// The window has no view of its own in this client, and no split code to apply: these two have nothing to do.
  void Initialize(SceneObject* /*view*/) {}
  void ApplyWasmSplitFetchJs() {}

  void Update() { UpdateInfoTxt(); }

  /// Each piece is counted once, and only while they are being collected.
  void OnFetchJs(const std::string& codeIndex) {
    if (isOpenWasmSplit && state == State::Collecting && newCodeIndexSet.insert(codeIndex).second) ++newCount;
  }

  void UpdateInfoTxt() const {
    if (infoTxt) infoTxt->SetText(fmt::format("当前数量:{}个，新增数量:{}个", funNameLines.size(), newCount));
  }

  bool isOpenWasmSplit = false;
  std::string wasmCodeProjName;
  std::string symbolVersion;
  StringMap<std::string> symbolIndexMap;
  StringMap<std::string> symbolFunMap;
  SymbolState symbolState = SymbolState::None;
  int32_t applyWasmCodeCountInFrame = 10;
  std::vector<std::string> funNameLines;
  StringSet funNameSet;
  StringSet newCodeIndexSet;
  int32_t newCount = 0;
  Ref<Text> infoTxt;
  Ref<Text> consoleTxt;
  int32_t applyIndex = 0;
  State state = State::None;
};

}  // namespace Quorvel

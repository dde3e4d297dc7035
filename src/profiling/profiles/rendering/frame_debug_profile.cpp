/*
 * Turns a list of command numbers recorded by the host page into a readable account of each frame.
 * While recording, tags for frames and cameras go to the page through the registered actions and
 * come back mixed with the commands. Stop only asks for the capture and keeps the callback; the
 * data arrives through OnCaptureFrameDebugCmdData, which parses it and then uploads the text. The
 * command names must be set before the text is built, since the numbers are indices into them.
 */
#include "profiling/profiles/rendering/frame_debug_profile.h"

#include <fmt/format.h>

#include <array>
#include <charconv>

#include "profiling/reports/report_upload.h"
#include "render/core/cameras.h"

namespace Quorvel {
namespace {

// Kinds run from 0 to 4, matching the cases of GetShaderName, and index the per-frame counts.
constexpr int kShaderKinds = 5;
constexpr std::string_view kUseProgram = "_glUseProgram";
constexpr std::string_view kDrawElements = "_glDrawElements";

/// Every piece between separators, empty ones kept.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  // The last piece runs to the end of the text, so "a;;b;" gives "a", "", "b" and "", and an empty
  // text gives one empty piece.
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    pieces.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return pieces;
    start = end + 1;
  }
}

// The whole text must be one number that fits an int; "", "12x" and "+5" all give nothing.
std::optional<int> Decimal(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

void WebGLFrameDebugProfile::SetFrameDebugAction(std::function<void()> startAction, std::function<void()> stopAction,
                                                 std::function<void(int)> addFrameTagAction) {
  startAction_ = std::move(startAction);
  stopAction_ = std::move(stopAction);
  addFrameTagAction_ = std::move(addFrameTagAction);
}

void WebGLFrameDebugProfile::SetFrameDebugGLCmdNames(std::string_view glCmdNames) {
  cmdNames_ = Split(glCmdNames, ' ');
}

void WebGLFrameDebugProfile::OnCaptureFrameDebugCmdData(std::string_view frameCmdData) {
  AnalyzeFrameDebugData(frameCmdData);
  Report(reportCallback_);
}

void WebGLFrameDebugProfile::Start() {
  isOpen_ = true;
  if (startAction_) startAction_();
}

void WebGLFrameDebugProfile::Stop(ProfileCallback callback) {
  isOpen_ = false;
  // Without a page that captures, no capture will ever come: answer now rather than leave the caller waiting.
  if (!stopAction_) {
    if (callback) callback(false, std::string(kNoCapture));
    return;
  }
  // The callback is stored before the page is told to stop, so that it is in place even if the
  // capture comes back within that call.
  reportCallback_ = std::move(callback);
  stopAction_();
}

void WebGLFrameDebugProfile::OnGameStop() {
  isOpen_ = false;
  // A capture that arrives after the restart must not answer a caller from the ended run.
  reportCallback_ = nullptr;
}

void WebGLFrameDebugProfile::AddFrameTag(FrameTag tag) {
  if (isOpen_ && addFrameTagAction_) addFrameTagAction_(static_cast<int>(tag));
}

// A null camera leaves no tag, and a camera with no tag of its own is marked as the default one.
void WebGLFrameDebugProfile::OnCameraRenderBegin(const Engine::Camera* camera) {
  if (!isOpen_ || !camera) return;
  switch (Cameras::GetCameraTag(camera)) {
    case CameraTag::MainCamera: return AddFrameTag(FrameTag::MainCamera);
    case CameraTag::UICamera: return AddFrameTag(FrameTag::UICamera);
    case CameraTag::UISceneCamera: return AddFrameTag(FrameTag::UISceneCamera);
    default: return AddFrameTag(FrameTag::DefaultCamera);
  }
}

// Splits the capture into numbers and optional parameters. "7,3;12;40" gives the numbers 7, 12, 40
// and the parameter 3 at position 0. Parameters are keyed by position because the same command can
// occur many times with different values. An entry with more than one parameter, such as "9,1,2",
// keeps its number only.
void WebGLFrameDebugProfile::AnalyzeFrameDebugData(std::string_view frameDebugData) {
  cmdParams1Dic_.clear();
  cmdIDs_ = Split(frameDebugData, ';');
  for (size_t j = 0; j < cmdIDs_.size(); ++j) {
    if (cmdIDs_[j].find(',') == std::string::npos) continue;
    std::vector<std::string> pieces = Split(cmdIDs_[j], ',');
    cmdIDs_[j] = pieces[0];
    if (pieces.size() == 2) cmdParams1Dic_[j] = pieces[1];
  }
}

std::string_view WebGLFrameDebugProfile::GetShaderName(int shaderType) {
  switch (shaderType) {
    case 1: return "Shader/Scene";
    case 2: return "Shader/Role";
    case 3: return "Shader/Effect";
    case 4: return "Shader/UI";
    default: return "Shader/Unknown";
  }
}

// Walks the capture once and writes two texts side by side, because a frame's totals are known
// only at its end tag while the summary has to stand first. The shader kind carries over from
// command to command until a program change sets another.
std::string WebGLFrameDebugProfile::ReportText() const {
  std::string summary = "【FrameDebug汇总分析】\n";
  std::string detail;
  int frame = 1, frameCommands = 0, sinceDraw = 0, shaderType = -1;
  std::array<int, kShaderKinds> kindCounts{};
  for (size_t i = 0; i < cmdIDs_.size(); ++i) {
    // Empty pieces, such as the one after a closing separator, are passed over here rather than
    // removed, so positions still match the keys of cmdParams1Dic_.
    if (cmdIDs_[i].empty()) continue;
    // The page sends only decimal integers; anything else stands for no command of the list.
    const int value = Decimal(cmdIDs_[i]).value_or(-1);
    // Inside the switch, continue acts on the loop, so the tags handled here are not counted as
    // commands.
    switch (value) {
      case static_cast<int>(FrameTag::MonitorRenderBegin):
        detail += fmt::format("########第{}帧开始######## \n", frame);
        kindCounts = {};
        frameCommands = 0;
        continue;
      case static_cast<int>(FrameTag::MainCamera): detail += "【MainCamera】\n"; continue;
      case static_cast<int>(FrameTag::UICamera): detail += "【UICamera】\n"; continue;
      case static_cast<int>(FrameTag::UISceneCamera): detail += "【UISceneCamera】\n"; continue;
      case static_cast<int>(FrameTag::MonitorRenderEnd):
        detail += fmt::format("########第{}帧结束########  \n\n\n", frame);
        summary += fmt::format("第{}帧, 指令总数:{}\n", frame, frameCommands);
        for (int kind = 0; kind < kShaderKinds; ++kind) {
          summary += fmt::format("{}:{}     ", GetShaderName(kind), kindCounts[static_cast<size_t>(kind)]);
        }
        summary += "\n\n";
        ++frame;
        continue;
      default: break;
    }
    // The sign is tested first, so the -1 of an unreadable entry does not index the names.
    const std::string_view name =
        value >= 0 && std::cmp_less(value, cmdNames_.size()) ? std::string_view(cmdNames_[value]) : "UnknowCmdName";
    if (name == kUseProgram) {
      if (const auto parameter = cmdParams1Dic_.find(i); parameter != cmdParams1Dic_.end()) {
        // The parameter of a program change is the shader kind; one that cannot be read leaves the
        // former kind in force.
        shaderType = Decimal(parameter->second).value_or(shaderType);
      }
    }
    ++frameCommands;
    ++sinceDraw;
    if (shaderType >= 0 && (name == kUseProgram || name == kDrawElements)) {
      detail += fmt::format("{} {}\n", name, GetShaderName(shaderType));
    } else {
      detail += fmt::format("{}\n", name);
    }
    if (name == kDrawElements) {
      // A draw claims all commands since the previous draw, itself included, for the kind in use:
      // a program change to kind 4, one more command and a draw add 3 to kind 4. With no valid
      // kind they count only in the frame's total, so the kinds can add up to less.
      if (shaderType >= 0 && shaderType < kShaderKinds) kindCounts[static_cast<size_t>(shaderType)] += sinceDraw;
      sinceDraw = 0;
    }
  }
  return summary + "\n\n" + detail;
}

void WebGLFrameDebugProfile::Report(ProfileCallback callback) {
  UploadReport("framedebug.txt", ReportText(), ReportMime::Text, std::move(callback));
}

}  // namespace Quorvel

/*
 * Passes the login panel's calls on to the shared WebGLLoginLog, and records interface clicks as
 * hierarchy paths with a time. TrackClick gets the path from GetTransformPath and appends it to
 * the click list in ProfilingState. Neither class stores the recorded data itself.
 */
#include "profiling/profiles/game/login_profiles.h"

#include <fmt/format.h>

#include <memory>

#include "foundation/log/login_log.h"
#include "foundation/time/srp_time.h"
#include "platform/objects/scene_object.h"
#include "profiling/profiling_state.h"

namespace Quorvel {

void WebGLLoginProfile::OnGameStop() { WebGLLoginLog::OnGameStop(); }

void WebGLLoginProfile::Start() {
  isOpen = true;
  WebGLLoginLog::Open();
}

void WebGLLoginProfile::Stop(ProfileCallback callback) {
  isOpen = false;
  WebGLLoginLog::Report(std::move(callback));
}

void WebGLLoginProfile::GenerateReport(std::string& stringBuilder, ProfileCallback callBack) {
  // The section goes in before the upload, which may answer at once and move the summary on.
  WebGLLoginLog::AnalyzeReport(stringBuilder);
  WebGLLoginLog::Report(std::move(callBack));
}

void WebGLAutomatedProfile::TrackClick(Engine::SceneObject* gameObject) {
  ProfilingState::Clicks& clicks = ProfilingState::Current().clicks;
  if (!clicks.isOpen || !gameObject) return;
  std::string path = GetTransformPath(gameObject);
  // Leaves out clicks on an object of that name or on anything below it, since the path lists all
  // ancestors.
  if (path.find("ProfileWindow") != std::string::npos) return;
  const float time = SRPTime::GetFrameTime() - clicks.startRecordTime;
  auto& records = clicks.recordList;
  // The same object reported twice in one frame has an equal path and time, and is kept once.
  if (!records.empty() && records.back().path == path && records.back().time == time) return;
  records.push_back({std::move(path), time});
}

std::string WebGLAutomatedProfile::GetTransformPath(const Engine::SceneObject* gameObject) {
  if (!gameObject) return {};
  std::vector<std::string> levels;
  for (const Engine::Transform* at = &gameObject->GetTransform(); at; at = at->Parent()) {
    levels.push_back(fmt::format("{}|{}", at->GetObject().Name(), at->SiblingIndex()));
  }
  std::string path;
  // The levels were collected from the object upwards, so they are joined in reverse, as in
  // "Root|0/Panel|2".
  for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
    if (!path.empty()) path += '/';
    path += *level;
  }
  return path;
}

}  // namespace Quorvel

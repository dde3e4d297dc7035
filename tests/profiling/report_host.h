/*
 * Receives the load layer's calls during a test, records uploads in order of arrival and lets the
 * test choose when and how they are answered. The cache queries report that nothing is there.
 * Construction registers the object with WebGLLoadUtility by its address, so it must stay in place
 * and outlive the work that uses it.
 */
#pragma once

#include <string>
#include <vector>

#include "loading/download/load_utility.h"
#include "loading/download/webgl_load.h"
#include "profiling/profiles.h"
#include "profiling/profiling_state.h"
#include "profiling/reports/generate_reports.h"

namespace Quorvel {

/// Takes the uploads instead of a report service. It answers at once, or holds the answers until Answer.
struct ReportHost : IWebGLLoad {
  using Name = std::string_view;

  struct Upload {
    std::string fileName, content, mimeType;
    UploadCallback done;
  };

  ReportHost() { WebGLLoadUtility::SetWebGlLoadInterface(this); }
  /// Leaves the profiling layer as a new process finds it.
  ~ReportHost() {
    ProfilingState::Current().ResetProcess();
    WebGLLoadUtility::SetWebGlLoadInterface(nullptr);
  }

  bool IsExistABInWxCache(Name, Name) override { return false; }
  Archive* TryLoadABInWxCache(Name, Name, Name, bool, int32_t) override { return nullptr; }
  std::optional<int32_t> IsExistLzmaDecompressInWxCache(Name) override { return {}; }
  int32_t TryLoadBytesInWxCache(Name, SharedBuffer&) override { return 0; }
  int32_t TryLoadLzmaDecompressInWxCache(Name, SharedBuffer&) override { return 0; }
  void WriteDecompressLzmaBytesInWxCache(Name, Name, const SharedBuffer&) override {}

  void UploadFile(const std::string& fileName, const std::string& content, const std::string& mimeType,
                  UploadCallback done) override {
    // Recorded before it is answered, since the callback may start the next upload from inside
    // this call. Answered at once, the record keeps a null callback, so a later Answer does
    // nothing.
    uploads.push_back({fileName, content, mimeType, holdAnswers ? std::move(done) : nullptr});
    if (!holdAnswers && done) done(succeed, succeed ? "ok" : "refused");
  }
  std::string GetReportTitle() override {
    ++titleAsked;
    return title;
  }

  /// Answers the held upload at `index`.
  void Answer(size_t index, bool success) {
    // Takes the callback out first: a second answer finds null, and the vector may grow and move
    // its elements while the callback runs.
    if (auto done = std::exchange(uploads.at(index).done, nullptr)) done(success, success ? "ok" : "refused");
  }
  // Gives the first match; the pointer holds until the next upload is added.
  const Upload* Find(std::string_view fileName) const {
    for (const Upload& upload : uploads) {
      if (upload.fileName == fileName) return &upload;
    }
    return nullptr;
  }

  std::vector<Upload> uploads;
  std::string title = "dev";
  int titleAsked = 0;
  bool holdAnswers = false;
  bool succeed = true;
};

}  // namespace Quorvel

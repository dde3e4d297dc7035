#include "pools/interface/picture_attach_logic.h"

#include <algorithm>

#include "platform/objects/log.h"
#include "pools/lods/ui_lods.h"
#include "pools/lods/ui_min_lods.h"

namespace Quorvel {

void AttachUpdateSet::Update() {
  for (size_t i = 0, count = members_.size(); i < std::min(count, members_.size()); ++i) {
    const Facet<PictureAttachLogic> member = members_[i];
    // Out before the step, so that a completion can start another load.
    if (!member || !std::exchange(member->isWaiting_, false)) continue;
    Guarded([member] {
      if (!member->Step()) member->isWaiting_ = true;
    });
  }
  std::erase_if(members_, [](const Facet<PictureAttachLogic>& member) {
    if (member) member->isListed_ = member->isWaiting_;
    return !member || !member->isWaiting_;
  });
}

void AttachUpdateSet::Clear() {
  for (const Facet<PictureAttachLogic>& member : members_) {
    if (member) member->isListed_ = member->isWaiting_ = false;
  }
  members_.clear();
}

int AttachUpdateSet::Count() const {
  const auto isWaiting = [](const Facet<PictureAttachLogic>& member) { return member && member->isWaiting_; };
  return static_cast<int>(std::ranges::count_if(members_, isWaiting));
}

void PictureAttachLogic::JoinUpdateSet() {
  isWaiting_ = true;
  if (!std::exchange(isListed_, true)) GetUpdateSet().members_.emplace_back(owner_, *this);
}

void PictureAttachLogic::Deactivate() {
  isActive_ = false;
  if (loadComplete_) return;
  isWaiting_ = false;
  Release();
}

void PictureAttachLogic::DisposePicture() {
  loadComplete_ = nullptr;
  Deactivate();
}

void PictureAttachLogic::ResetPicture() {
  DisposePicture();
  bundleName_.clear();
  assetName_.clear();
  loadState_ = LoadState::None;
  isDynamicLoad_ = isListed_ = false;
}

void PictureAttachLogic::Release() {
  if (loadState_ == LoadState::LoadedAndDonotRelease) return;
  const LoadState state = std::exchange(loadState_, LoadState::None);
  if (state == LoadState::Loading) WithdrawRequest();
  if (state == LoadState::LoadedAndNeedRelease) ReleasePicture();
}

void PictureAttachLogic::SetNames(std::string_view bundleName, std::string_view assetName) {
  if (bundleName == bundleName_ && assetName == assetName_) return;
  Release();
  loadState_ = LoadState::None;
  bundleName_ = bundleName;
  assetName_ = assetName;
  if (isActive_) JoinUpdateSet();
}

bool PictureAttachLogic::BeginScriptLoad(bool isRenamed, Completion loadComplete) {
  const bool restarts = loadComplete || (isActive_ && isRenamed);
  isDynamicLoad_ = true;
  loadComplete_ = std::move(loadComplete);
  if (restarts) {
    Release();
    loadState_ = LoadState::None;
    JoinUpdateSet();
  } else if (!isActive_ && loadState_ == LoadState::Loading) {
    Deactivate();  // It was loading only for the completion that has just been dropped.
  }
  return restarts;
}

bool PictureAttachLogic::Step() {
  // Only an alias reload puts a disabled one here; it waits to be enabled, disabled again or destroyed.
  if (!isActive_ && !loadComplete_) return false;
  if (!HasNames() || loadState_ == LoadState::LoadedAndNeedRelease) return true;
  return HasTarget() ? StepWithTarget() : StepWithoutTarget();
}

void PictureAttachLogic::MarkRequested() {
  if (std::exchange(loadState_, LoadState::Loading) != LoadState::Loading) CountRequest();
}

bool PictureAttachLogic::StepWithTarget() {
  const bool isEntity = shell_ == AttachShell::Entity;
  const bool offersInterim = isEntity || loadState_ != LoadState::Loading;

  Object* picture = isEntity ? TryGetPicture() : nullptr;
  // A minimal picture will do while a window that is needed at once has the line to itself.
  const bool holdsBack = isEntity && UIMinLods::IsUse() && UILods::IsUILodSyncLoading();
  if (!picture && !holdsBack) {
    picture = TryGetOrLoadPicture();
    MarkRequested();
  }
  if (!picture) {
    if (offersInterim && TryShowInterimPicture()) SetTargetHidden(false);
    return false;
  }

  loadState_ = LoadState::LoadedAndNeedRelease;
  // Taken out first: showing the picture runs hooks, and they may start the next load.
  const Completion loadComplete = std::exchange(loadComplete_, nullptr);
  SetTargetHidden(false);
  ShowPicture(*picture, true);
  if (loadComplete) loadComplete();
  return true;
}

bool PictureAttachLogic::StepWithoutTarget() {
  if (loadState_ == LoadState::LoadedAndDonotRelease) return true;
  if (!IsPictureInPool()) {
    // Counted after the load call, which makes the pool's record of the bundle on a first request.
    const LoadState previous = std::exchange(loadState_, LoadState::Loading);
    const bool isLoaded = TryLoadPicture();
    if (previous != LoadState::Loading) CountRequest();
    if (!isLoaded) return false;
  }

  loadState_ = LoadState::LoadedAndDonotRelease;
  FindTarget(TargetSearch::AfterLoad);
  const Completion loadComplete = std::exchange(loadComplete_, nullptr);
  if (!loadComplete) return true;
  if (Object* picture = HasTarget() ? TryGetPicture() : nullptr) {
    ReleasePicture();
    SetTargetHidden(false);
    ShowPicture(*picture, false);
  }
  loadComplete();
  return true;
}

}  // namespace Quorvel

/*
 * Calls the hooks of components that have asked to be run on each update or around the rendering
 * of the canvases. Each run first prepares its lists, then calls the hook on their components in
 * the order in which they were listed. Hooks may join or leave while a run is going on: leaving
 * takes effect at once, while a newly listed component waits for the next run.
 */
#include "entity/nodes/rgui_runners.h"

#include <vector>

#include "entity/components/rgui_com.h"

namespace Quorvel {

/// The components of one run. Each remembers in a bit of its own whether it wants to be here, so that joining and
/// leaving take constant time and never disturb a run in progress.
class RunnerList {
 public:
  enum class Calls { WhileActive, Always };

  RunnerList(int bit, void (RGUICom::*hook)(), Calls calls) : mask_(1 << bit), hook_(hook), calls_(calls) {}

  // A component that leaves and rejoins before the next Prepare is still listed, so it keeps its
  // old place and is not entered twice.
  void Add(RGUICom& com) {
    com.wantedRuns_ |= mask_;
    if (com.listedRuns_ & mask_) return;
    com.listedRuns_ |= mask_;
    coms_.push_back(&com);
  }

  // The pointer stays in coms_ until the next Prepare or Clear, so the component has to live that
  // long.
  void Remove(RGUICom& com) { com.wantedRuns_ &= ~mask_; }

  /// Drops those that have left, and fixes who takes part in the next Run.
  void Prepare() {
    std::erase_if(coms_, [this](RGUICom* com) {
      if (com->wantedRuns_ & mask_) return false;
      com->listedRuns_ &= ~mask_;
      return true;
    });
    due_ = coms_.size();
  }

  void Run() {
    // Goes by index because a hook may add to coms_, which can move its storage. With 5 due, a
    // sixth added on the way is not reached.
    for (size_t i = 0; i < due_; ++i) {
      RGUICom& com = *coms_[i];
      if ((com.wantedRuns_ & mask_) && (calls_ == Calls::Always || com.IsActiveAndEnabled())) (com.*hook_)();
    }
  }

  void Clear() {
    for (RGUICom* com : coms_) Remove(*com);
    Prepare();
  }

 private:
  uint8_t mask_;
  void (RGUICom::*hook_)();
  Calls calls_;
  std::vector<RGUICom*> coms_;
  size_t due_ = 0;
};

namespace {

bool isInitialized = false;
RunnerList update{0, &RGUICom::OnUpdate, RunnerList::Calls::WhileActive};
RunnerList earlyLateUpdate{1, &RGUICom::OnLateUpdate, RunnerList::Calls::WhileActive};
RunnerList lateUpdate{2, &RGUICom::OnLateUpdate, RunnerList::Calls::WhileActive};
RunnerList preRender{3, &RGUICom::OnPreWillRenderCanvases, RunnerList::Calls::Always};
RunnerList postRender{4, &RGUICom::OnPostWillRenderCanvases, RunnerList::Calls::Always};

void Add(RunnerList& list, RGUICom* com) {
  if (isInitialized && com) list.Add(*com);
}

void Remove(RunnerList& list, RGUICom* com) {
  if (com) list.Remove(*com);
}

// All lists are prepared before the first one runs, so a component that an earlyLateUpdate hook
// newly lists in lateUpdate is not called in the same pass.
template <class... Lists>
void Run(Lists&... lists) {
  (lists.Prepare(), ...);
  (lists.Run(), ...);
}

}  // namespace

void RGUIRunners::Initialize() { isInitialized = true; }

void RGUIRunners::OnGameStop() {
  isInitialized = false;
  for (RunnerList* list : {&update, &earlyLateUpdate, &lateUpdate, &preRender, &postRender}) list->Clear();
}

void RGUIRunners::AddUpdate(RGUICom* com) { Add(update, com); }
void RGUIRunners::RemoveUpdate(RGUICom* com) { Remove(update, com); }

void RGUIRunners::AddLateUpdate(RGUICom* com, int priority) {
  // Leaves both lists first, so that a change of priority from 0 to 1 moves the component instead
  // of having it called twice.
  RemoveLateUpdate(com);
  Add(priority <= 0 ? earlyLateUpdate : lateUpdate, com);
}

void RGUIRunners::RemoveLateUpdate(RGUICom* com) {
  Remove(earlyLateUpdate, com);
  Remove(lateUpdate, com);
}

void RGUIRunners::AddPreRenderCanvasesUpdate(RGUICom* com) { Add(preRender, com); }
void RGUIRunners::RemovePreRenderCanvasesUpdate(RGUICom* com) { Remove(preRender, com); }
void RGUIRunners::AddPostRenderCanvasesUpdate(RGUICom* com) { Add(postRender, com); }
void RGUIRunners::RemovePostRenderCanvasesUpdate(RGUICom* com) { Remove(postRender, com); }

void RGUIRunners::Update() { Run(update); }
void RGUIRunners::LateUpdate() { Run(earlyLateUpdate, lateUpdate); }
void RGUIRunners::OnPreWillRenderCanvases() { Run(preRender); }
void RGUIRunners::OnPostWillRenderCanvases() { Run(postRender); }

}  // namespace Quorvel

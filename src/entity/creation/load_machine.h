#pragma once

#include <utility>
#include <vector>

#include "entity/creation/pre_load.h"

namespace Quorvel {

/// How a load or a creation by id stands. An asset load ends at LoadSucc; a creation goes on from there.
enum class LoadState {
  None,
  WaitLoad,
  Loading,
  LoadFail,
  LoadCancel,
  LoadSucc,
  LoadSuccAndPreLoadingAttachAsset,
  LoadSuccAndPreLoadedAttachAsset,
  /// In a create queue, or being created inside this very call.
  LoadSuccAndCreating,
  LoadSuccButCancelCreate,
  LoadSuccAndAsyncCreating,
  LoadSuccAndCreated,
  LoadSuccAndCreatedButInPool,
};

/// The load that asset loads and object creations by id share: a record waits, fetches from its source until the
/// source has the asset or gives up on it, and, if it was asked to, waits again for the attachments of the template to
/// be preloaded.
///
/// `Item` has `id`, `state`, `loadPriority` and `isPreloadAttach`. `Source` says how its records are found by id
/// (`Find`), fetched (`Fetch`, told whether this is the first fetch, true once it has the asset), given up on
/// (`HasFailed`) and what template their attachments come from (`TemplateOf`).
template <class Item, class Source>
class LoadMachine {
 public:
  /// One record's turn in a pass over its waiting list. The ids of the records that must now preload their attachments
  /// go to `preloads`, for Preload once the walk has let go of the list.
  static void Step(Item& item, std::vector<int>& preloads) {
    if (item.state == LoadState::Loading && Source::HasFailed(item)) item.state = LoadState::LoadFail;
    if (item.state != LoadState::WaitLoad && item.state != LoadState::Loading) return;
    const bool isFirstFetch = std::exchange(item.state, LoadState::Loading) == LoadState::WaitLoad;
    // A download that ends inside the fetch runs other people's callbacks, which may have cancelled this record.
    if (!Source::Fetch(item, isFirstFetch) || item.state != LoadState::Loading) return;
    if (!item.isPreloadAttach) {
      item.state = LoadState::LoadSucc;
      return;
    }
    item.state = LoadState::LoadSuccAndPreLoadingAttachAsset;
    preloads.push_back(item.id);
  }

  /// Whether the record has its asset, and its attachments if it wanted them.
  static bool IsLoaded(const Item& item) {
    return item.state == LoadState::LoadSucc || item.state == LoadState::LoadSuccAndPreLoadedAttachAsset;
  }

  static void Preload(const std::vector<int>& ids, int keepAliveSeconds) {
    for (const int id : ids) {
      const Item* item = Source::Find(id);
      if (!item) continue;
      const auto onPreloaded = [id] {
        Item* found = Source::Find(id);
        if (found && found->state == LoadState::LoadSuccAndPreLoadingAttachAsset) {
          found->state = LoadState::LoadSuccAndPreLoadedAttachAsset;
        }
      };
      WebGLPreLoad::LoadAttachAsset(Source::TemplateOf(*item), item->bundleName, item->assetName, onPreloaded,
                                    item->loadPriority, keepAliveSeconds);
    }
  }
};

}  // namespace Quorvel

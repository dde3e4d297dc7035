#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/objects/facet.h"

namespace Quorvel {

class PictureAttachLogic;

/// Which kind of window an attachment is in. Entity windows offer interim pictures at every step and from both stores,
/// and make no request while an interface pack is loaded synchronously.
enum class AttachShell { Classic, Entity };

/// The attachments that wait for their picture, in the order in which they came.
class AttachUpdateSet {
 public:
  /// One load step for each. Whoever joins meanwhile waits for the next run.
  void Update();
  /// Forgets them all, and releases nothing.
  void Clear();
  int Count() const;

 private:
  friend class PictureAttachLogic;

  std::vector<Facet<PictureAttachLogic>> members_;
};

/// The life of an attachment that holds only the names of a picture: it asks a pool for it while enabled, shows it on
/// arrival and gives it back when disabled. A load with a completion runs to its end even while disabled.
///
/// A component derives from ImageAttachLogic or RawImageAttachLogic, passes its hooks on, and stands for the graphic.
class PictureAttachLogic {
 public:
  using Completion = std::function<void()>;

  enum class LoadState { None, Loading, LoadedAndNeedRelease, LoadedAndDonotRelease };

  const std::string& BundleName() const { return bundleName_; }
  const std::string& AssetName() const { return assetName_; }
  LoadState GetLoadState() const { return loadState_; }
  /// For stored data, before it is first enabled. It loads nothing.
  void SetStoredNames(std::string_view bundleName, std::string_view assetName) {
    bundleName_ = bundleName;
    assetName_ = assetName;
  }

 protected:
  PictureAttachLogic(Object& owner, AttachShell shell) : owner_(owner), shell_(shell) {}
  ~PictureAttachLogic() = default;

  /// For the disable hook.
  void Deactivate();

  /// For a component that puts off reading its names: called on enabling and before a script's load.
  virtual void ReadNames() {}

  // The graphic. Nothing but the first two is called while there is none.
  virtual bool HasTarget() const = 0;
  /// When the target is looked for: a shell may look for fewer kinds once a load has ended.
  enum class TargetSearch { OnEnable, AfterLoad };
  /// Looks for it. Called on enabling and when a load ends, while there is none.
  virtual void FindTarget(TargetSearch when) = 0;
  /// Its forced-off switch.
  virtual void SetTargetHidden(bool hidden) = 0;
  virtual void SetTargetEnabled(bool enabled) = 0;

  bool HasNames() const { return !bundleName_.empty() && !assetName_.empty(); }

  /// The component fills these in from its stored data.
  std::string bundleName_;
  std::string assetName_;

 private:
  friend class AttachUpdateSet;
  friend class ImageAttachLogic;
  friend class RawImageAttachLogic;

  // The pool, asked by the present names. A picture from either get carries one reference.
  virtual AttachUpdateSet& GetUpdateSet() const = 0;
  virtual Object* TryGetPicture() = 0;
  virtual Object* TryGetOrLoadPicture() = 0;
  virtual bool IsPictureInPool() const = 0;
  virtual bool TryLoadPicture() = 0;
  virtual void CountRequest() {}
  virtual void WithdrawRequest() = 0;
  virtual void ReleasePicture() = 0;

  /// Shows a reduced picture, if there is one. True if it did.
  virtual bool TryShowInterimPicture() = 0;
  /// `isHeld` is false for a graphic that turned up only as the load ended.
  virtual void ShowPicture(Object& picture, bool isHeld) = 0;

  void JoinUpdateSet();
  /// True when nothing is left to do.
  bool Step();
  bool StepWithTarget();
  bool StepWithoutTarget();
  void MarkRequested();
  /// Gives back the reference or withdraws the request, whichever it has.
  void Release();
  /// Lets the old picture go first, unless the names are the present ones.
  void SetNames(std::string_view bundleName, std::string_view assetName);
  /// A script's load, to be followed by SetNames. True if the load starts afresh.
  bool BeginScriptLoad(bool isRenamed, Completion loadComplete);
  void DisposePicture();
  void ResetPicture();

  Object& owner_;
  const AttachShell shell_;
  LoadState loadState_ = LoadState::None;
  Completion loadComplete_;
  bool isActive_ = false;
  bool isDynamicLoad_ = false;
  bool isWaiting_ = false;
  bool isListed_ = false;  ///< The update set drops one that no longer waits only at the end of its run.
};

}  // namespace Quorvel

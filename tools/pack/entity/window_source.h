#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "entity/data/com_type.h"
#include "entity/data/record_pool.h"
#include "platform/math/curve.h"
#include "platform/math/gradient.h"

namespace Quorvel {

/// One template as its source file describes it, with every link and asset resolved.
struct WindowSource {
  struct Com {
    ComType kind = ComType::Max;
    bool isEnabled = true;
    /// Holds the component's one record.
    std::unique_ptr<IRGUIComDataPool> record;
  };

  struct Node {
    std::string name;
    int parent = -1;
    int createFlags = 0;
    /// Mirror kinds first, and a transform first of all.
    std::vector<Com> coms;
  };

  /// A setting of actor animation controllers: where the full clip of each stand-by clip lies.
  struct ActorAnimSetting {
    struct Item {
      std::string clipBundle, clipAsset, overrideBundle, overrideAsset;
      float length = 0;
    };
    std::vector<Item> items;
  };

  /// In pre-order.
  std::vector<Node> nodes;
  /// What the records' setting ids count in.
  std::vector<ActorAnimSetting> actorAnimSettings;

  // What the records' views and pointers lead to.
  std::deque<std::string> texts;
  std::deque<Engine::AnimationCurve> curves;
  std::deque<Engine::Gradient> gradients;
};

}  // namespace Quorvel

/*
 * Checks grid path finding by comparing it with a plain queue search on random maps, then covers
 * trimmed routes, refused masks, script calls and the byte layout of stored walk masks. Cells
 * turns a picture into cell bytes, GridOf packs and loads them, and Route runs a search and
 * collects its turning points. RSceneLogicDatas keeps static state that outlives a test, so both
 * fixtures that fill it reset it in their destructors.
 */
#include <deque>
#include <random>

#include "foundation/packs/pack_file.h"
#include "foundation/packs/section_table.h"
#include "foundation/packs/string_table.h"
#include "loading/tables/init_cfg_bundle.h"
#include "platform/io/compression.h"
#include "platform/io/digests.h"
#include "platform/objects/scene_object.h"
#include "scenes/path/grid_find_way.h"
#include "scenes/path/path_bindings.h"
#include "scenes/path/scene_way_cache.h"
#include "scenes/scene_bindings.h"
#include "tests/support/content/content_test.h"
#include "tests/support/script_test.h"

namespace Quorvel {
namespace {

using Path = std::vector<GridPoint>;

std::string MaskOf(ByteSpan cells) { return EncodeBase64(CompressLzma(cells)); }

/// Row 0 first. Each character is a cell type as a hexadecimal digit, but '.' is a way and '#' an obstacle.
Bytes Cells(std::string_view picture) {
  Bytes cells;
  for (char c : picture) cells.push_back(c == '#' ? 0 : c == '.' ? 1 : c == 'A' ? 10 : c - '0');
  return cells;
}

// The height follows from the picture, so the cell count must be a multiple of the width: 15 cells
// at width 5 make 3 rows.
GridFindWay GridOf(int width, const Bytes& cells) {
  const int size = static_cast<int>(cells.size());
  GridFindWay grid(width, size / width, size);
  EXPECT_TRUE(grid.LoadData(width, size / width, MaskOf(cells), size));
  return grid;
}

// An empty path means that no way was found or that range used up the whole route.
// GenerateInflexPoints works on what FindWay left in the grid, so the order of the calls matters.
Path Route(GridFindWay& grid, GridPoint start, GridPoint end, WalkRules rules = {}, int range = 0) {
  Path path;
  if (!grid.FindWay(start, end, rules)) return path;
  grid.GenerateInflexPoints(range);
  for (int i = 0; i < grid.GetPathLenth(); ++i) path.push_back(grid.GetPathPoint(i));
  return path;
}

/// The routes that servers expect, found the slow and obvious way.
Path ReferenceRoute(const WalkGrid& grid, GridPoint start, GridPoint end, WalkRules rules) {
  // This order decides which of several equally cheap routes wins. The random test compares routes
  // point by point, so a reordering here would break it.
  constexpr GridPoint kSteps[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
  struct Note {
    GridPoint parent{-1, -1};
    int cost = 0, direction = -1;
    bool closed = false;
  };
  if (start == end || grid.IsBlock(start, rules) || grid.IsBlock(end, rules)) return {};
  // The raw cell is tested apart from IsBlock, so a start on an obstacle gives no route whatever
  // the rules allow.
  if (grid.Cells()[grid.IndexOf(start)] == 0) return {};
  std::vector<Note> notes(grid.Cells().size());
  const auto note = [&](GridPoint p) -> Note& { return notes[grid.IndexOf(p)]; };

  // Cells leave in the order they were queued, and the search stops as soon as the end is first
  // entered. The route is therefore a particular one, not necessarily the cheapest.
  for (std::deque<GridPoint> open{start}; !open.empty() && note(end).direction < 0; open.pop_front()) {
    const GridPoint at = open.front();
    if (std::exchange(note(at).closed, true) && !rules.ignoreBlock) continue;
    for (int direction = 0; direction < 8 && note(end).direction < 0; ++direction) {
      const GridPoint next{at.X + kSteps[direction].X, at.Y + kSteps[direction].Y};
      const int type = grid.Contains(next) ? static_cast<int>(grid.GetCellType(grid.IndexOf(next))) : 0;
      if (type == 0 || type == 7 || (type == 10 && !rules.ignoreHighArea) || next == start) continue;
      if (grid.Cells()[grid.IndexOf(next)] == 0) continue;
      // Entering type 5 is cheaper, and a diagonal costs as much as a straight step. A noted cell
      // is replaced just for a lower cost: one noted at 30 refuses another 30 but takes 25.
      const int cost = note(at).cost + (type == 5 ? 10 : 15);
      if ((note(next).closed && !rules.ignoreBlock) || (note(next).cost != 0 && note(next).cost <= cost)) continue;
      note(next) = {at, cost, direction, note(next).closed};
      open.push_back(next);
    }
  }

  Path path;
  int direction = -1;
  // Walking back from the end, a cell is kept when its direction differs from that of the cell
  // visited before. On a row from 0 to 3, cells 3 and 0 stay. An end that was not reached has
  // direction -1 and no parent, so the path stays empty.
  for (GridPoint at = end; at.X >= 0; at = note(at).parent) {
    if (std::exchange(direction, note(at).direction) != note(at).direction) path.push_back(at);
  }
  // The index moves on after a removal too. If a, b, c, d loses b, the pass ends with a, c, d and
  // does not try a against d.
  for (size_t i = 0; i + 2 < path.size(); ++i) {
    if (grid.IsWayLine(path[i], path[i + 2])) path.erase(path.begin() + i + 1);
  }
  return {path.rbegin(), path.rend()};
}

class PathTest : public ScriptTest {
 protected:
  ~PathTest() override { RSceneLogicDatas::Reset(); }
};

TEST_F(PathTest, FindsTheRoutesOfThePlainSearch) {
  std::mt19937 random(7);
  const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
  int found = 0;
  for (int map = 0; map < 20; ++map) {
    std::string picture(20 * 15, '.');
    for (char& cell : picture) cell = ".....5555###379A"[below(16)];
    GridFindWay grid = GridOf(20, Cells(picture));
    for (int query = 0; query < 40; ++query) {
      grid.SetBlock({below(20), below(15)}, below(3));
      const GridPoint start{below(20), below(15)}, end{below(21), below(15)};
      const WalkRules rules{below(2) == 0, below(3) == 0};
      const Path path = Route(grid, start, end, rules);
      ASSERT_EQ(path, ReferenceRoute(grid, start, end, rules)) << "map " << map << ", query " << query;
      found += !path.empty();
    }
  }
  // Two empty paths compare equal, so this makes sure that more than 200 of the 800 queries
  // compared a real route.
  EXPECT_GT(found, 200);
}

TEST_F(PathTest, TurnsTrimsAndOutgrowsSixteenBits) {
  GridFindWay grid = GridOf(5, Cells("....."
                                     "####."
                                     "....."));
  EXPECT_EQ(Route(grid, {0, 0}, {0, 2}), (Path{{0, 0}, {3, 0}, {4, 1}, {3, 2}, {0, 2}}));
  EXPECT_EQ(Route(grid, {0, 0}, {4, 0}, {}, 2), (Path{{0, 0}, {2, 0}}));
  EXPECT_EQ(Route(grid, {0, 0}, {4, 0}, {}, 4), Path{});

  // At 15 a step, 2999 steps cost 44985, more than the 32767 that a signed sixteen-bit number
  // holds.
  GridFindWay corridor = GridOf(3000, Bytes(3000, 1));
  EXPECT_EQ(Route(corridor, {0, 0}, {2999, 0}, {.ignoreBlock = true}), (Path{{0, 0}, {2999, 0}}));
}

TEST_F(PathTest, ScriptsLoadAMapAndAskAboutIt) {
  // The script asks for this mask by the same 12, 7 and 2. Its 13 is the number of non-zero cells:
  // 14 in the picture less the one '#'.
  const RSceneLogicDatas::Mask mask{12, 7, 2,
                                    Cells("...#..4"
                                          "A......")};
  RSceneLogicDatas::ReadDataInBuffer(RSceneLogicDatas::Write({&mask, 1}));
  BindGridFindWay(globals);
  EXPECT_TRUE(RunLua(R"(
    local function Is(text, ...) assert(table.concat({...}, ",") == text, table.concat({...}, ",")) end
    local grid = GridFindWay.New()
    grid:LoadData(12, 7, 2, "", 13)
    assert(grid.Width == 7 and grid:IsWaterWay(6, 0) and grid:IsHighArea(-1, 0) and not grid:IsWaterWay(7, 0))
    assert(grid:IsBlock(0, 1) and not grid:IsBlock(0, 1, true) and not grid:IsWayLine(0, 0, 6, 0))
    Is("2,0", grid:GetLineEndXY(0, 0, 6, 0))
    Is("2,0", grid:GetLineEndXY2(0, 0, 3, 0))
    Is("4,0,3", grid:GetTargetXY(0, 0, 6, 0, 5))
    Is("4,0", grid:FindNearestValidPoint(3, 0, 2))

    grid:SetBlock(7 + 3, 0)
    grid:SetBlock(3, 1, 2)
    assert(grid:IsBlock(3, 1) and grid:FindWay(0, 0, 6, 0))
    grid:SetBlock(3, 1)
    assert(not grid:FindWay(0, 0, 6, 0) and not grid:FindWay(3, 0, 6, 0, false, true))
    grid:LoadData(12, 7, 2, nil, 13)
    grid:SetBlock(7 + 3, 0)
    grid:SetBlock(6, 1)
    assert(not grid:IsBlock(3, 1) and not pcall(grid.GetPathPoint, grid, 0))
  )"));
}

TEST_F(PathTest, ABadMaskLeavesTheGridAsItWas) {
  GridFindWay grid = GridOf(3, Cells("..#"));
  Bytes cut = CompressLzma(Cells("##."));
  cut.resize(cut.size() - 4);
  // In turn: no Base64, Base64 without a compressed stream, a stream cut short by 4 bytes, and a
  // good stream of 4 cells where 1 x 3 are asked for.
  for (const std::string& mask : {std::string("@@"), std::string("AAAA"), EncodeBase64(cut), MaskOf(Cells("####"))}) {
    EXPECT_FALSE(grid.LoadData(1, 3, mask, 1)) << mask;
  }
  EXPECT_FALSE(grid.LoadData(30000, 30000, MaskOf(Cells(".")), 1));
  // The cell 1, 0 exists in the old 3 x 1 grid but not in a 1 x 3 one, so a half-applied load
  // would show here.
  EXPECT_EQ(Route(grid, {0, 0}, {1, 0}), (Path{{0, 0}, {1, 0}}));
}

TEST_F(PathTest, ACountTooSmallForTheMapLeavesItsLastColumnsOut) {
  ExpectLog("valuedCount 错误，A星寻路初始化失败！4");
  const Bytes cells = Cells(
      "..."
      "...");
  GridFindWay grid(3, 2, 4);
  ASSERT_TRUE(grid.LoadData(3, 2, MaskOf(cells), 4));
  EXPECT_TRUE(grid.FindWay({0, 0}, {1, 1}));
  EXPECT_FALSE(grid.FindWay({0, 0}, {2, 0}));
}

TEST_F(PathTest, LogicDataIsReadByItsStrideAndWithinItsBounds) {
  // Two records lie 19 bytes apart but are 18 long; the 99 is the gap. The 2, 1 and 1 after the
  // nines are width, height and the count of non-zero cells.
  const Bytes infos = {2, 0,  19, 0, 5, 0, 0, 0, 9, 9, 9, 9, 2, 0, 1, 0, 1, 0, 0, 0, 0,
                       0, 99, 6,  0, 0, 0, 9, 9, 9, 9, 3, 0, 1, 0, 0, 0, 0, 0, 7, 0};
  // One pool of two runs, each a length and a value: 1 x 0 and 1 x 5 give the cells 0 and 5. The
  // third byte of the larger buffer keeps its 9.
  const Bytes pools = {1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 5};
  const Bytes section = WriteSectionTable(std::array{infos, pools});
  RSceneLogicDatas::ReadDataInBuffer(section);
  Bytes blocks(3, 9);
  EXPECT_TRUE(RSceneLogicDatas::TryGetBlocks({5, 2, 1, 1}, blocks));
  EXPECT_EQ(blocks, (Bytes{0, 5, 9}));
  EXPECT_EQ(RSceneLogicDatas::GetMaxSizeSceneInfo().sceneId, 6);
  EXPECT_FALSE(RSceneLogicDatas::TryGetBlocks({6, 3, 1, 0}, blocks));

  ExpectLog("反序列化失败");
  AllowLog("Data");
  for (size_t at = 0; at < section.size(); ++at) {
    Bytes damaged = section;
    damaged[at] ^= 0xF0;
    RSceneLogicDatas::ReadDataInBuffer(damaged);
    RSceneLogicDatas::TryGetBlocks({5, 2, 1, 1}, blocks);
  }
}

TEST_F(PathTest, LogicDataReadsItsTwoSubSectionsWhateverTheCount) {
  const RSceneLogicDatas::Mask mask{5, 2, 1, Cells("#.")};
  const Bytes two = RSceneLogicDatas::Write({&mask, 1});
  // The table is a count and 8 bytes per entry, so the two real entries fill bytes 4 to 19 and the
  // data starts at 20. Their offsets stay unchanged although a third entry moves the data on by 8
  // bytes.
  const auto withCount = [&](int32_t count, int32_t thirdOffset) {
    ByteWriter out;
    out.Int32(count);
    for (ByteReader entries(ByteSpan(two).subspan(4, 16)); !entries.AtEnd();) out.Int32(entries.Int32());
    for (int extra = 2; extra < count; ++extra) out.Int32(thirdOffset).Int32(4);
    out.Append(ByteSpan(two).subspan(20));
    return out.Take();
  };
  struct Case {
    const char* why;
    Bytes section;
    const char* log;
    bool read;
  };
  for (const auto& [why, section, log, read] : {
           Case{"a third entry far outside", withCount(3, 1 << 20), "headCount数量不对，3", true},
           Case{"a third entry inside", withCount(3, 0), "headCount数量不对，3", true},
           Case{"no sub-sections at all", withCount(0, 0), "headCount数量不对，0", false},
       }) {
    // Without this, a case that reads nothing could be answered from the data of the case before.
    RSceneLogicDatas::Reset();
    ExpectLog(log);
    RSceneLogicDatas::ReadDataInBuffer(section);
    Bytes blocks(2, 9);
    if (!read) AllowLog("找不到对应的场景配置");
    EXPECT_EQ(RSceneLogicDatas::TryGetBlocks({5, 2, 1, 1}, blocks), read) << why;
    if (read) {
      EXPECT_EQ(blocks, Cells("#.")) << why;
    }
  }
}

/// Reads the logic data as the start-up configuration hands it over, in the configuration's own section.
class LogicDataInConfig : public ContentTest {
 protected:
  using Config = WebGLInitCfgLzmaBundle;
  using Id = Config::SerializeID;

  LogicDataInConfig() {
    Boot({});
    // The other higher layers' tables, which stay empty here.
    for (const Id id :
         {Id::StealDownload, Id::StealDownload1, Id::StealLoad, Id::StealLoad1, Id::MaterialDatas, Id::RGUIDatas}) {
      Config::SetSectionReader(id, nullptr);
    }
    RegisterSceneTypes();
  }
  ~LogicDataInConfig() override { RSceneLogicDatas::Reset(); }
};

TEST_F(LogicDataInConfig, AFailureGivesTheSubSectionsPlaceInTheConfiguration) {
  std::vector<Bytes> parts(Config::kSectionCount);
  parts[0] = StringTableWriter().Write();
  for (const Id id : {Id::AssetBundleManifest, Id::LuaAssetBundleManifest, Id::LzmaInfo, Id::Database, Id::UILod}) {
    parts[static_cast<size_t>(id)] = Bytes(4);
  }
  // One scene of 2 x 1 cells, and a byte too many after it.
  const Bytes infos = {1, 0, 18, 0, 5, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 2, 0, 0, 0, 0, 0, 0xee};
  const Bytes pools = {1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1};
  parts[static_cast<size_t>(Id::RSceneLogicDatas)] = WriteSectionTable(std::array{infos, pools});

  // The logged position counts from the start of the whole configuration: its table, the sections
  // before this one, and this section's own table of 4 + 8 * 2 = 20 bytes, right after which the
  // infos begin.
  size_t infosAt = 4 + 8 * parts.size() + 4 + 8 * 2;
  for (size_t i = 0; i < static_cast<size_t>(Id::RSceneLogicDatas); ++i) infosAt += parts[i].size();
  ExpectLog(
      fmt::format("[RSceneLogicDatas] UnSerializeSceneInfos，反序列化失败! {}, {}, 个数：1", infosAt, infos.size()));
  ASSERT_TRUE(
      Config::ReadLzma("cfg", "1", WebGLSharedBuffers::Wrap(WritePack(WriteSectionTable(parts)), "cfg"), "cfg_1"));
  Bytes blocks(2, 9);
  EXPECT_TRUE(RSceneLogicDatas::TryGetBlocks({5, 2, 1, 2}, blocks)) << "what was read stays";
}

TEST_F(PathTest, RemovingARouteNodeKeepsAllOthers) {
  ExpectLog("节点成功");
  auto* cache = New<SceneObject>()->AddComponent<SceneWayCache>();
  cache->AddOperaPoint({1, 0, 0}, true);
  cache->AddOperaPoint({2, 0, 0}, true);
  cache->AddPoint(1, 5, {5, 0, 0});
  // Removal goes by position. The nodes left are numbered 1 and 2 afterwards, so the 5 given to
  // AddPoint is not kept.
  cache->AddOperaPoint({1, 0, 0}, false);
  EXPECT_EQ(cache->Ways().at(1), (SceneWayCache::SceneWayList{{1, {2, 0, 0}}, {2, {5, 0, 0}}}));
}

}  // namespace
}  // namespace Quorvel

#include <gmock/gmock.h>

#include "foundation/json/json_util.h"

namespace Quorvel {
namespace {

const auto Parse = JsonConvert::AnalysisJson;

TEST(Json, WritesBackWhatItRead) {
  for (const auto& [in, out] : std::initializer_list<std::pair<const char*, const char*>>{
           {"{ }", "{}"},
           {"[1,2,]", "[1,2]"},
           {"[-0.5,01,1.,10000000000000000]", "[-0.5,1,1,10000000000000000]"},
           {"\u3000\n[ true ] and more", "[true]"},
           {R"(?"z" : ["a\/b\"", "\u00e9 中", null], "a": {"b": false}})",
            R"({"z":["a\/b\"","\u00e9 中",null],"a":{"b":false}})"},
           {"[\"a\\\nb\"]", "[\"a\\\nb\"]"}}) {
    EXPECT_EQ(Parse(in).ToString(), out);
  }
}

TEST(Json, SaysWhatIsWrongAndWhere) {
  struct Case {
    std::string text, message;
    int index;
  };
  for (const auto& [text, message, index] : {
           Case{R"({"a":1,})", "不能识别的字符“}”！应为“\"”", 7},
           Case{R"({"中":1,"中":2})", "已经添加键值：“中”", 10},
           Case{R"({"a" 1})", "不能识别的字符“1”！", 5},
           Case{R"(["\u00g9"])", "不是有效的Unicode字符！", 6},
           Case{"[\"a\nb\"]", "传入的JSON字符串内容中不允许有换行！", 3},
           Case{R"(["a\)", "未知的结尾！", 3},
           Case{"[-]", "不能识别的数字类型！", 2},
           Case{"[1.2.3]", "不能识别的数字类型！", 6},
           Case{"[1²]", "不能识别的数字类型！", 3},
           Case{"[2٣]", "不能识别的数字类型！", 3},
           Case{"[0.5½]", "不能识别的数字类型！", 5},
           Case{"[1e5]", "不能识别的字符“e”！", 2},
           Case{"[tru]", "读取布尔值出错！", 4},
           Case{"[nil]", "读取null出错！", 2},
           Case{"[中]", "未知Element“中”应该为【[、{、\"、true、false、null】", 1},
           Case{std::string(100'000, '['), "JSON嵌套超过256层！", 256},
       }) {
    try {
      Parse(text);
      ADD_FAILURE() << "accepted " << text;
    } catch (const JsonAnalysisException& error) {
      EXPECT_EQ(error.what(), message);
      EXPECT_EQ(error.Index(), index) << message;
    }
  }
}

TEST(Json, LimitsNestingOfObjectsTooButNotBelowTheLimit) {
  std::string objects;
  for (int i = 0; i < 100'000; ++i) objects += R"({"a":)";
  EXPECT_THROW(Parse(objects), JsonAnalysisException);
  EXPECT_THROW(JsonConvert::ParseStandard(objects), JsonAnalysisException);
  EXPECT_NO_THROW(Parse(std::string(256, '[') + std::string(256, ']')));
}

TEST(Json, EveryCutOfADocumentRunsOutOfRange) {
  const std::string whole = R"( {"key": [-12.5, true, null, "text", {}]})";
  for (size_t size = 0; size < whole.size(); ++size)
    EXPECT_THROW(Parse(whole.substr(0, size)), std::out_of_range) << size;
}

TEST(Json, FollowsKeyPaths) {
  const JsonElement root = Parse(R"({"params": {"url": "u", "list": [1]}})");
  EXPECT_EQ(root.GetValue({"params", "url"})->ToString(), "u");
  EXPECT_EQ(root.GetArrayValue({"params", "list"})->size(), 1u);
  EXPECT_FALSE(root.GetValue({"params", "url", "deeper"}));
  EXPECT_FALSE(root.GetValue({"absent", "url"}));
  EXPECT_FALSE(root.GetValue({}));
  EXPECT_FALSE(root.GetArrayValue({"params"}));
}

TEST(Json, ComparesByContentWhateverTheOrderOfMembers) {
  JsonElement edited = Parse(R"({"gone": 0, "a": [1], "b": 0})");
  JsonObject& object = *edited.As<JsonObject>();
  EXPECT_TRUE(object.Remove("gone"));
  EXPECT_FALSE(object.Add("a", 2.0));
  object.Set("b", "1");

  const JsonElement twin = Parse(R"({"b": "1", "a": [1]})");
  EXPECT_TRUE(edited == twin);
  EXPECT_EQ(edited.GetHashCode(), twin.GetHashCode());
  EXPECT_FALSE(edited == Parse(R"({"b": 1, "a": [1]})"));
  EXPECT_TRUE(JsonElement(std::nan("")) == JsonElement(std::nan("")));
}

struct Reply {
  int id = -1;
  float ratio = 0;
  std::vector<std::string> names;

  void ReadJson(const JsonObject& object) {
    JsonUtil::Field(object, "id", id);
    JsonUtil::Field(object, "ratio", ratio);
    JsonUtil::Field(object, "names", names);
  }
};

TEST(Json, ConvertsOrdinaryJsonToRecordsAndLists) {
  const auto reply = JsonUtil::FromJson<Reply>(R"({"ratio": 25e-1, "names": ["a\/\n\"", "\ud83d\ude00"], "x": 1})");
  EXPECT_EQ(reply->id, -1);
  EXPECT_EQ(reply->ratio, 2.5f);
  EXPECT_THAT(reply->names, testing::ElementsAre("a/\n\"", "😀"));
  EXPECT_EQ(JsonUtil::FromJson<std::vector<int>>("[1, 2]"), (std::vector{1, 2}));
  EXPECT_FALSE(JsonUtil::FromJson<Reply>("null"));
  EXPECT_THROW(JsonUtil::FromJson<Reply>("{} x"), JsonAnalysisException);
}

}  // namespace
}  // namespace Quorvel

#pragma once

#include <optional>
#include <vector>

#include "loading/tables/content_ids.h"
#include "platform/assets/fields/fields.h"
#include "tools/pack/source/json_node.h"

namespace Quorvel::Pack {

class Context;

/// Fills a record's fields from a JSON object, by name. A field that the object lacks keeps its value; a member that no
/// field asks for is a mistake. Every mistake throws SourceError.
///
///     JsonFields(context, node).Read(record);
class JsonFields : public Engine::Fields, public ContentIdSource {
 public:
  JsonFields(Context& context, JsonNode object);

  /// Describes the record, and then calls Finish.
  template <Engine::Described T>
  void Read(T& record) {
    record.Describe(*this);
    Finish();
  }
  /// The member for a field, if the object has it; inside an array, the next item. Also for members that an importer
  /// reads by hand.
  std::optional<JsonNode> Take(std::string_view name);
  /// Refuses the members that nothing took.
  void Finish();

  bool IsReading() const override { return true; }
  void Fail(std::string_view reason) override;

  void VisitBool(std::string_view name, bool& value) override;
  void VisitNumber(std::string_view name, Engine::NumberField value) override;
  void VisitEnum(std::string_view name, Engine::NumberField value, std::span<const std::string_view> names) override;
  void VisitFloats(std::string_view name, std::span<float> values, Shape shape) override;
  void VisitText(std::string_view name, std::string& value) override;
  /// Names a file.
  void VisitBlob(std::string_view name, Engine::Bytes& value) override;
  void VisitReference(std::string_view name, Engine::Object*& target, const Engine::Type& type) override;
  void VisitContentId(std::string_view name, int32_t& id, ContentId kind) override;
  bool BeginRecord(std::string_view name) override;
  bool BeginArray(std::string_view name, size_t& count, size_t countWidth) override;
  void EndRecord() override;
  void EndArray() override { levels_.pop_back(); }

 protected:
  /// Finds an object or component. Only the fields of a tree of objects can name one.
  virtual Engine::Object* ResolveLink(const JsonNode& path, const Engine::Type& type);

  Context& context_;

 private:
  /// An open record or array.
  struct Level {
    JsonNode node;
    std::vector<std::string> knownKeys;
    std::vector<JsonNode> items;
    size_t nextItem = 0;
  };

  std::vector<Level> levels_;
};

}  // namespace Quorvel::Pack

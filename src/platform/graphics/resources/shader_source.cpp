#include "platform/graphics/resources/shader_source.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <span>
#include <stdexcept>

namespace Engine {
namespace {

using Words = std::span<const std::string_view>;

// The carriage return counts as a space, so that lines with Windows endings do not carry it in
// their last word.
constexpr std::string_view kSpaces = " \t\r";

// Each list is in the order of its enumeration.
constexpr std::string_view kBlendFactors[] = {"Zero",
                                              "One",
                                              "DstColor",
                                              "SrcColor",
                                              "OneMinusDstColor",
                                              "SrcAlpha",
                                              "OneMinusSrcColor",
                                              "DstAlpha",
                                              "OneMinusDstAlpha",
                                              "SrcAlphaSaturate",
                                              "OneMinusSrcAlpha"};
constexpr std::string_view kBlendOps[] = {"Add", "Subtract", "ReverseSubtract", "Min", "Max"};
constexpr std::string_view kComparisons[] = {"Disabled", "Never",    "Less",         "Equal", "LessEqual",
                                             "Greater",  "NotEqual", "GreaterEqual", "Always"};
constexpr std::string_view kStencilOps[] = {
    "Keep", "Zero", "Replace", "IncrementSaturate", "DecrementSaturate", "Invert", "IncrementWrap", "DecrementWrap"};
constexpr std::string_view kCullModes[] = {"Off", "Front", "Back"};
constexpr std::string_view kSwitches[] = {"Off", "On"};
// The position is the mask itself, with R as 8, G as 4, B as 2 and A as 1: "RBA" is at 11. Letters
// in another order, such as "BGR", are not found.
constexpr std::string_view kColorMasks[] = {"0", "A",  "B",  "BA",  "G",  "GA",  "GB",  "GBA",
                                            "R", "RA", "RB", "RBA", "RG", "RGA", "RGB", "RGBA"};
constexpr std::string_view kPropertyTypes[] = {"float", "vector", "color", "texture", "cube"};
constexpr std::string_view kDefaultTextures[] = {"white", "black", "gray", "bump"};

constexpr std::pair<std::string_view, int> kQueues[] = {{"Background", RenderQueue::Background},
                                                        {"Geometry", RenderQueue::Geometry},
                                                        {"AlphaTest", RenderQueue::AlphaTest},
                                                        {"Transparent", RenderQueue::Transparent},
                                                        {"Overlay", RenderQueue::Overlay}};

struct StateKey {
  std::string_view key;
  StateField field;
  Words names;
};

constexpr StateKey kSingleValues[] = {{"blendop", StateField::BlendOp, kBlendOps},
                                      {"ztest", StateField::DepthTest, kComparisons},
                                      {"zwrite", StateField::DepthWrite, kSwitches},
                                      {"cull", StateField::Cull, kCullModes},
                                      {"colormask", StateField::ColorMask, kColorMasks}};

constexpr StateKey kStencilKeys[] = {{"ref", StateField::StencilRef, {}},
                                     {"readmask", StateField::StencilReadMask, {}},
                                     {"writemask", StateField::StencilWriteMask, {}},
                                     {"comp", StateField::StencilTest, kComparisons},
                                     {"pass", StateField::StencilPass, kStencilOps},
                                     {"fail", StateField::StencilFail, kStencilOps},
                                     {"zfail", StateField::StencilDepthFail, kStencilOps}};

struct SyntaxError : std::runtime_error {
  using runtime_error::runtime_error;
};

std::string_view TakeLine(std::string_view& text) {
  const std::string_view line = text.substr(0, text.find('\n'));
  // The line break is dropped as well. The last line may lack one, so the length is limited to
  // what is left.
  text.remove_prefix(std::min(text.size(), line.size() + 1));
  return line;
}

/// The words of a line that starts with '#'; none for any other line.
std::vector<std::string_view> DirectiveWords(std::string_view line) {
  std::vector<std::string_view> words;
  line = line.substr(0, line.find("//"));
  size_t start = line.find_first_not_of(kSpaces);
  // Spaces may precede the '#', but one after it makes "#" a word of its own, and Read then passes
  // the line on as plain GLSL.
  if (start == line.npos || line[start] != '#') return words;
  while (start != line.npos) {
    const size_t end = line.find_first_of(kSpaces, start);
    // At the last word `end` is npos: substr then takes the rest, and the next search gives npos,
    // which ends the loop.
    words.push_back(line.substr(start, end - start));
    start = line.find_first_not_of(kSpaces, end);
  }
  return words;
}

float Number(std::string_view word) {
  float value = 0;
  const auto [end, failure] = std::from_chars(word.begin(), word.end(), value);
  // The whole word must be used up, so "1.5x" fails, as does a value out of range. from_chars
  // takes no leading plus either.
  if (failure != std::errc() || end != word.end()) throw SyntaxError(fmt::format("\"{}\" is not a number", word));
  return value;
}

int IndexIn(Words names, std::string_view word) {
  const auto found = std::ranges::find(names, word);
  // The comparison is exact: among the blend factors "SrcAlpha" gives 5, while "srcalpha" is an
  // error that lists the choices.
  if (found == names.end()) throw SyntaxError(fmt::format("\"{}\" is not one of {}", word, fmt::join(names, ", ")));
  return static_cast<int>(found - names.begin());
}

std::string Place(std::string_view file, int line) {
  return file.empty() ? fmt::format("line {}", line) : fmt::format("{} line {}", file, line);
}

class Parser {
 public:
  Parser(ShaderSource& result, const ShaderSource::IncludeReader& readInclude)
      : result_(result), readInclude_(readInclude) {}

  void Read(std::string_view text, size_t fileIndex) {
    for (int number = 1; !text.empty(); ++number) {
      const std::string_view content = TakeLine(text);
      const auto words = DirectiveWords(content);
      // Set anew for every line, because reading an include moves both on. When an error is thrown
      // they name the innermost line being read.
      file_ = fileIndex;
      line_ = number;
      if (words.size() >= 2 && words[0] == "#include") {
        Include(words[1]);
      } else if (words.size() >= 2 && words[0] == "#pragma") {
        Pragma(words[1], Words(words).subspan(2));
      } else {
        Pass().code.append(content).push_back('\n');
        continue;
      }
      MarkLine(number + 1, fileIndex);
    }
  }

  void MarkLine(int number, size_t fileIndex) { Pass().code += fmt::format("#line {} {}\n", number, fileIndex); }
  std::string CurrentPlace() const { return Place(result_.files[file_], line_); }

 private:
  ShaderPassSource& Pass() { return result_.passes.empty() ? shared_ : result_.passes.back(); }

  void Include(std::string_view quoted) {
    // Three characters are the least: two quotes and a name between them. A name with a space
    // arrives as two words and fails here.
    if (quoted.size() < 3 || !quoted.starts_with('"') || !quoted.ends_with('"'))
      throw SyntaxError("expected a file name in quotes");
    const std::string_view name = quoted.substr(1, quoted.size() - 2);
    if (std::ranges::find(included_, name) != included_.end()) return;
    const auto text = readInclude_(name);
    if (!text) throw SyntaxError(fmt::format("there is no built-in file {}", quoted));
    // Recorded before the file is read, so that files which include each other do not recurse
    // without end.
    included_.push_back(name);
    result_.files.emplace_back(name);
    MarkLine(1, result_.files.size() - 1);
    Read(*text, result_.files.size() - 1);
  }

  void Pragma(std::string_view key, Words values) {
    if (values.empty()) throw SyntaxError(fmt::format("\"{}\" needs a value", key));
    if (key == "shader") {
      // The words are views into one line, so this range keeps the spaces between them: a name may
      // have several words.
      result_.name.assign(values.front().begin(), values.back().end());
    } else if (key == "queue") {
      const auto named = std::ranges::find(kQueues, values[0], [](const auto& queue) { return queue.first; });
      result_.queue = named != std::end(kQueues) ? named->second : Math::ToInt(Number(values[0]));
    } else if (key == "property") {
      AddProperty(values);
    } else if (key == "pass" || key == "kernel") {
      StartPass(values[0], key == "kernel");
    } else if (key == "tag") {
      Pass().tag = values[0];
    } else if (key == "lod") {
      Pass().lod = Math::ToInt(Number(values[0]));
    } else if (key == "keywords") {
      AddKeywords(values);
    } else {
      StatePragma(key, values);
    }
  }

  void AddProperty(Words values) {
    // A name, a type and at most four defaults, which keeps the index into the vector below within
    // 0 to 3.
    if (values.size() < 2 || values.size() > 6) throw SyntaxError("expected a name, a type and a default");
    ShaderProperty property;
    property.id = values[0];
    property.type = static_cast<ShaderProperty::Type>(IndexIn(kPropertyTypes, values[1]));
    const Words defaults = values.subspan(2);
    for (int i = 0; i < std::ssize(defaults); ++i) {
      if (property.IsTexture()) {
        property.texture = static_cast<DefaultTexture>(IndexIn(kDefaultTextures, defaults[i]));
      } else {
        property.value[i] = Number(defaults[i]);
      }
    }
    result_.properties.push_back(property);
  }

  void StartPass(std::string_view name, bool isKernel) {
    if (result_.passes.empty()) sharedIncludes_ = included_.size();
    // Files included by the previous pass are forgotten, as their code is not in this one. Those
    // of the shared part stay, as their code is copied along. With two shared files and a third in
    // the first pass, the second pass starts again from two.
    included_.resize(sharedIncludes_);
    ShaderPassSource& pass = result_.passes.emplace_back(shared_);
    pass.name = name;
    pass.isKernel = isKernel;
    // A tag from the shared part is kept; without one the pass can be found under its own name.
    if (!pass.tag) pass.tag = name;
  }

  void AddKeywords(Words names) {
    auto& keywords = Pass().keywords;
    // The position of a keyword becomes its bit in the variant mask, so a repeated one must not
    // take a second place.
    for (const PropertyId keyword : names)
      if (std::ranges::find(keywords, keyword) == keywords.end()) keywords.push_back(keyword);
    if (keywords.size() > ShaderPassSource::kMaxKeywords) throw SyntaxError("too many keywords in one pass");
  }

  void StatePragma(std::string_view key, Words values) {
    if (key == "blend") {
      if (values.size() != 2 && values.size() != 4) throw SyntaxError("expected two or four blend factors");
      SetState(StateField::SrcColor, values[0], kBlendFactors);
      SetState(StateField::DstColor, values[1], kBlendFactors);
      // With two factors this index is 0, so alpha repeats the colour factors; with four it is 2,
      // the start of the alpha pair.
      SetState(StateField::SrcAlpha, values[values.size() - 2], kBlendFactors);
      SetState(StateField::DstAlpha, values.back(), kBlendFactors);
    } else if (key == "offset") {
      if (values.size() != 2) throw SyntaxError("expected a factor and units");
      SetState(StateField::OffsetFactor, values[0], {});
      SetState(StateField::OffsetUnits, values[1], {});
    } else if (key == "stencil") {
      if (values.size() % 2 != 0) throw SyntaxError("expected pairs of key and value");
      // For example "ref 1 comp Always pass Replace" makes three settings. Those not mentioned
      // keep what the shared part gave them.
      for (size_t i = 0; i < values.size(); i += 2) SetState(kStencilKeys, values[i], values[i + 1]);
    } else {
      SetState(kSingleValues, key, values[0]);
    }
  }

  void SetState(std::span<const StateKey> keys, std::string_view key, std::string_view value) {
    const auto found = std::ranges::find(keys, key, &StateKey::key);
    if (found == keys.end()) throw SyntaxError(fmt::format("unknown setting \"{}\"", key));
    SetState(found->field, value, found->names);
  }

  void SetState(StateField field, std::string_view value, Words names) {
    auto& bindings = Pass().stateBindings;
    // The latest setting wins. Without this, a binding copied from the shared part would stay
    // beside a plain value that the pass sets.
    std::erase_if(bindings, [&](const StateBinding& binding) { return binding.field == field; });
    if (value.starts_with('[') && value.ends_with(']')) {
      // A value such as [_Cull] ties the field to the property of that name instead of a constant.
      bindings.push_back({field, value.substr(1, value.size() - 2)});
    } else {
      Pass().state.Set(field, names.empty() ? Number(value) : static_cast<float>(IndexIn(names, value)));
    }
  }

  ShaderSource& result_;
  const ShaderSource::IncludeReader& readInclude_;
  ShaderPassSource shared_;
  std::vector<std::string_view> included_;
  size_t sharedIncludes_ = 0;
  size_t file_ = 0;
  int line_ = 1;
};

}  // namespace

ShaderSource ShaderSource::Parse(std::string_view text, const IncludeReader& readInclude) {
  ShaderSource result;
  // File 0 is the main text. Its name is empty, so Place gives the line alone.
  result.files.emplace_back();
  Parser parser(result, readInclude);
  try {
    // Assemble puts its own lines ahead of the code, so the numbering has to start afresh here.
    parser.MarkLine(1, 0);
    parser.Read(text, 0);
    if (result.name.empty()) throw SyntaxError("\"#pragma shader NAME\" is missing");
    if (result.passes.empty()) throw SyntaxError("the shader has no pass");
  } catch (const SyntaxError& fault) {
    result.error = fmt::format("{}: {}", parser.CurrentPlace(), fault.what());
    // No half-read pass is left to compile, while the name, if it was reached, stays for
    // Shader::Find.
    result.passes.clear();
  }
  return result;
}

// Finds the name without a full parse and without following includes. The result is a view into
// the given text.
std::string_view ShaderSource::DeclaredName(std::string_view text) {
  while (!text.empty()) {
    const auto words = DirectiveWords(TakeLine(text));
    if (words.size() > 2 && words[0] == "#pragma" && words[1] == "shader")
      return {words[2].begin(), words.back().end()};
  }
  return {};
}

std::string ShaderSource::Explain(std::string_view driverLog) const {
  std::string first(TakeLine(driverLog));
  while (first.find("warning") != first.npos && !driverLog.empty()) first = TakeLine(driverLog);

  // Drivers differ in how they write the file number and the line.
  for (const char* form : {"%u:%d(%*d): %n", "%u(%d) : %n", "ERROR: %u:%d: %n"}) {
    unsigned file = 0;
    int line = 0;
    int length = 0;
    if (std::sscanf(first.c_str(), form, &file, &line, &length) == 2 && length > 0 && file < files.size())
      return fmt::format("{}: {}", Place(files[file], line), first.substr(length));
  }
  // A message in none of these forms, or with an unknown file number, is passed on as the driver
  // wrote it.
  return first;
}

}  // namespace Engine

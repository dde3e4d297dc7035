/*
 * Breaks marked-up text into row-sized Text objects for a flow layout and recycles them. AddText
 * measures characters with the template's font and cuts a piece where the row runs out;
 * AddTextObject takes an item from the pool or clones the template, and UpdateRowLastWidth records
 * how far the row is filled, so that the next text or object continues there. The pools are
 * static, shared by all groups, and filled only while a pool parent is set. Separately,
 * UIClipModifier hands out a copy of a material with a keyword enabled.
 */
#include "velmora/ui/rich_text_group.h"

#include <algorithm>

#include "platform/assets/fields/fields.h"
#include "platform/assets/object_template.h"
#include "platform/canvas/text/font.h"
#include "platform/canvas/text/utf16.h"
#include "platform/graphics/resources/material.h"
#include "platform/math/scalar.h"
#include "platform/objects/log.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "velmora/core/extensions.h"
#include "widgets/graphics/text.h"
#include "widgets/layout/classic_layout.h"

namespace Velmora {
namespace {

// A null parent, whether unset or destroyed, turns pooling off: Clear then destroys the objects
// instead.
Ref<Transform> poolParent;
std::function<void(SceneObject*)> backPoolCallback;

std::string Utf8Of(std::u16string_view text) { return ToUtf8(text); }

std::string Utf8Of(char32_t character) {
  std::u16string units;
  if (character > 0xFFFF) {
    // Builds a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper bits give 0xD83D and
    // whose lower ten bits give 0xDE00.
    character -= 0x10000;
    units = {static_cast<char16_t>(0xD800 + (character >> 10)), static_cast<char16_t>(0xDC00 + (character & 0x3FF))};
  } else {
    units = {static_cast<char16_t>(character)};
  }
  return ToUtf8(units);
}

// The markup tag that a cut piece has to close and open again. Only the last opened one is followed.
struct OpenTag {
  std::u16string name;
  std::u16string whole;

  bool IsOpen() const { return !name.empty() || !whole.empty(); }
  void CloseInto(std::u16string& piece) const {
    if (IsOpen()) piece.append(u"</").append(name).append(u">");
  }
  void OpenInto(std::u16string& piece) const {
    if (IsOpen()) piece.append(u"<").append(whole).append(u">");
  }
};

// Where the ">" that ends a tag starting at `open` stands; npos without one, which makes the "<" a plain character.
size_t TagEnd(std::u16string_view text, size_t open) { return text.find(u'>', open + 1); }

}  // namespace

std::vector<Ref<SceneObject>>& RichTextGroup2::TextCache() {
  static std::vector<Ref<SceneObject>> cache;
  return cache;
}

std::vector<Ref<SceneObject>>& RichTextGroup2::NewLineCache() {
  static std::vector<Ref<SceneObject>> cache;
  return cache;
}

void RichTextGroup2::SetPool(Transform* parent, std::function<void(SceneObject*)> backPool) {
  poolParent = parent;
  backPoolCallback = std::move(backPool);
}

void RichTextGroup2::ClearPool() {
  poolParent = nullptr;
  backPoolCallback = nullptr;
  TextCache().clear();
  NewLineCache().clear();
}

void RichTextGroup2::PushPool(std::vector<Ref<SceneObject>>& objects) {
  if (!poolParent) return;
  // Taken first: a hand-back callback may add to the list or clear this group again.
  const std::vector<Ref<SceneObject>> taken = std::exchange(objects, {});
  // Callbacks may run in this loop, and one may call ClearPool; that is why poolParent is tested
  // again before an object is pooled.
  for (const Ref<SceneObject>& ref : taken) {
    SceneObject* object = ref.Get();
    if (!object) continue;
    std::vector<Ref<SceneObject>>* pool = object->Name() == kTextItemName  ? &TextCache()
                                          : object->Name() == kNewLineName ? &NewLineCache()
                                                                           : nullptr;
    if (!pool) {
      if (backPoolCallback) {
        auto callback = backPoolCallback;  // the callback may set another one
        callback(object);
      } else {
        Destroy(object);
      }
    } else if (std::ssize(*pool) < kPoolLimit && poolParent) {
      std::erase_if(*pool, [](const Ref<SceneObject>& pooled) { return !pooled; });
      object->SetActive(false);
      object->GetTransform().SetParent(poolParent.Get(), false);
      pool->push_back(object);
    } else {
      Destroy(object);
    }
  }
}

// The most recently pooled object comes out first, active and at local position zero; an unknown
// kind or an empty pool gives null.
SceneObject* RichTextGroup2::PopPool(std::string_view kind) {
  std::vector<Ref<SceneObject>>* pool = kind == kTextItemName  ? &TextCache()
                                        : kind == kNewLineName ? &NewLineCache()
                                                               : nullptr;
  // A pooled object that was destroyed meanwhile is skipped.
  while (pool && !pool->empty()) {
    SceneObject* object = pool->back().Get();
    pool->pop_back();
    if (!object) continue;
    object->SetActive(true);
    SetLocalPosition(object->GetTransform(), 0, 0, 0);
    return object;
  }
  return nullptr;
}

FlowLayoutGroup2* RichTextGroup2::FlowLayout() {
  if (!flowLayout_) flowLayout_ = GetObject().GetComponent<FlowLayoutGroup2>();
  return flowLayout_.Get();
}

// A character the font lacks is logged but still measured by the font; with no font at all the
// width is zero.
float RichTextGroup2::Advance(const Text& text, char32_t character) const {
  Font* font = text.GetFont();
  if (!font || !font->HasCharacter(character)) {
    Log::Warning("Can not get character info: {}, {}", Utf8Of(character), font ? font->Name() : std::string());
  }
  return font ? font->Advance(character, text.FontSize(), text.GetFontStyle()) : 0;
}

void RichTextGroup2::AddText(std::string_view utf8) {
  if (!textPrefab) return Log::Error("RichTextGroup2 has no text template.");
  const Text& prefab = *textPrefab;
  const std::u16string text = ToUtf16(utf8);
  FlowLayoutGroup2* flow = FlowLayout();
  const float rowWidth = flow ? flow->workingRowWidth : 0;

  std::u16string piece;
  float width = 0;
  OpenTag tag;
  // Order matters: AddTextObject adds the piece to the row count, which is then set to zero
  // because the next piece starts a row. An open tag is closed at the end of this piece and
  // repeated at the start of the next, so both halves of a color=red text stay red.
  const auto closePiece = [&] {
    tag.CloseInto(piece);
    AddTextObject(piece, width);
    lastRowWidth_ = 0;
    piece.clear();
    tag.OpenInto(piece);
    width = 0;
  };

  for (size_t i = 0; i < text.size();) {
    const char16_t unit = text[i];
    if (unit == u'\n') {
      closePiece();
      AddNewLine();
      ++i;
      continue;
    }
    const size_t end = unit == u'<' && i + 1 < text.size() ? TagEnd(text, i) : std::u16string::npos;
    if (end != std::u16string::npos && text[i + 1] != u'/') {
      tag.whole = text.substr(i + 1, end - i - 1);
      // For color=red the name is color, since the closing tag carries no value; without an equals
      // sign the name is the whole tag.
      tag.name = tag.whole.substr(0, tag.whole.find(u'='));
      piece.append(text, i, end - i + 1);
      i = end + 1;
      continue;
    }
    if (end != std::u16string::npos) {
      piece.append(u"</").append(text, i + 2, end - i - 2).append(u">");
      tag = {};
      i = end + 1;
      continue;
    }
    // Any other character, a "<" without a closing ">" among them.
    const char32_t character = CodePointAt(text, i);
    const size_t units = character > 0xFFFF ? 2 : 1;
    const float advance = Advance(prefab, character);
    float room = rowWidth - lastRowWidth_;
    // A row that is full to within rounding counts as finished, and the character starts an empty
    // one.
    if (Math::Approximately(room, 0)) {
      lastRowWidth_ = 0;
      room = rowWidth;
    }
    // With a row of 100, 70 of it used, and characters 10 wide, the room is 30: two fit, and the
    // third closes the piece because 30 <= 20 + 10, so text that would exactly fill the row is cut
    // as well. The third character then opens a new piece with the full 100.
    if (room <= width + advance) closePiece();
    piece.append(text, i, units);
    width += advance;
    i += units;
  }
  // The row count is not reset after the last piece, so the next AddText or AddObject continues on
  // this row.
  if (!piece.empty()) AddTextObject(piece, width);
}

void RichTextGroup2::AddTextObject(std::u16string_view text, float width) {
  // A piece that holds only tags has no width and makes no object.
  if (width <= 0 || text.empty() || !textPrefab) return;
  Text& prefab = *textPrefab;
  SceneObject* object = PopPool(kTextItemName);
  Text* item = object ? object->GetComponent<Text>() : nullptr;
  if (item) {
    // Pooled items may come from a group with another template, so the size and font settings are
    // copied over again.
    if (RectTransform* rect = object->GetRectTransform(); rect && prefab.GetObject().GetRectTransform()) {
      rect->SetSizeDelta(prefab.GetObject().GetRectTransform()->SizeDelta());
    }
    item->SetFontSize(prefab.FontSize());
    item->SetAlignment(prefab.Alignment());
    item->SetFont(prefab.GetFont());
  } else {
    if (object) Destroy(object);  // a pooled item that lost its text is no use
    object = Instantiate(prefab.GetObject(), &GetTransform());
    object->SetName(kTextItemName);
    object->SetActive(true);
    item = object->GetComponent<Text>();
  }
  item->SetText(Utf8Of(text));
  item->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  item->SetVerticalOverflow(VerticalWrapMode::Overflow);
  object->GetTransform().SetParent(FlowLayout() ? &FlowLayout()->GetTransform() : &GetTransform(), false);
  childrens_.push_back(object);
  UpdateRowLastWidth(width);
}

void RichTextGroup2::UpdateRowLastWidth(float width) {
  FlowLayoutGroup2* flow = FlowLayout();
  if (!flow) return;
  // With 70 used, a spacing of 5 and a width of 30 in a row of 100, the sum of 105 is too long;
  // the item wraps, and 30 is used in the new row.
  lastRowWidth_ += flow->spacing.x + width;
  if (lastRowWidth_ > flow->workingRowWidth) lastRowWidth_ = width;
}

void RichTextGroup2::AddNewLine() {
  FlowLayoutGroup2* flow = FlowLayout();
  SceneObject* object = PopPool(kNewLineName);
  if (!object) object = New<SceneObject>("NewLine", RectTransform::kType);
  LayoutElement& element = *object->GetOrAddComponent<LayoutElement>();
  const float rowWidth = flow ? flow->workingRowWidth : 0;
  // The filler takes the rest of the row: 300 wide with 120 used gives about 179.999, and an
  // overfull row gives 0. It goes by the layout's own lastRowWidth, since AddText has just set
  // lastRowWidth_ to zero.
  element.preferredSize.x = std::max(rowWidth - (flow ? flow->lastRowWidth : 0) - 0.001f, 0.f);
  element.SetDirty();
  object->GetTransform().SetParent(flow ? &flow->GetTransform() : &GetTransform(), false);
  childrens_.push_back(object);
}

void RichTextGroup2::AddObject(SceneObject* object) {
  if (!object) return;
  FlowLayoutGroup2* flow = FlowLayout();
  object->GetTransform().SetParent(flow ? &flow->GetTransform() : &GetTransform(), false);
  const RectTransform* rect = object->GetRectTransform();
  float width = rect ? rect->SizeDelta().x : 0;
  // The wider of rectangle and text counts: an object 50 wide whose text measures 60 takes 60 + 10
  // = 70.
  if (Text* text = object->GetComponentInChildren<Text>()) width = std::max(width, GetTextBtnWidth(text, 10));
  if (width <= 0) return;
  UpdateRowLastWidth(width);
  childrens_.push_back(object);
}

float RichTextGroup2::GetTextBtnWidth(Text* text, float startWidth) const {
  if (!text) return startWidth;
  const std::u16string string = ToUtf16(text->GetText());
  float width = startWidth;
  for (size_t i = 0; i < string.size();) {
    if (string[i] == u'<' && i + 1 < string.size()) {
      if (const size_t end = TagEnd(string, i); end != std::u16string::npos) {
        i = end + 1;
        continue;
      }
    }
    const char32_t character = CodePointAt(string, i);
    width += Advance(*text, character);
    i += character > 0xFFFF ? 2 : 1;
  }
  return width;
}

void RichTextGroup2::Clear() {
  if (poolParent) {
    PushPool(childrens_);
  } else {
    for (const Ref<SceneObject>& child : std::exchange(childrens_, {})) {
      if (!child) continue;
      // Detached first, so the child is out of this layout whenever the destruction takes effect.
      child->GetTransform().SetParent(nullptr, false);
      Destroy(child.Get());
    }
  }
  if (FlowLayoutGroup2* flow = FlowLayout()) flow->lastRowWidth = 0;
  lastRowWidth_ = 0;
}

void RichTextGroup2::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("textPrefab", textPrefab);
}

Material* UIClipModifier::GetModifiedMaterial(Material* base) {
  if (!base) return base;
  // Each call with a base replaces the copy made before, so a material returned earlier must not
  // be used any more; the base itself is left unchanged.
  if (copy_) Destroy(copy_.Get());
  Material* copy = base->Clone();
  copy->EnableKeyword(kKeyword);
  copy_ = copy;
  return copy;
}

void UIClipModifier::OnDestroy() {
  if (copy_) Destroy(copy_.Get());
}

}  // namespace Velmora

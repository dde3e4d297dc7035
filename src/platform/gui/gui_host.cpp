/*
 * Feeds pointer, wheel and keys to Dear ImGui, lets Gui::RunPass call back into the backend to lay
 * out elements, and draws the resulting lists through the graphics device. RunFrame creates the
 * backend when somebody first listens, then Frame does the whole sequence: input, font atlas,
 * NewFrame, the pass, Render, Draw. Layout calls share ImGui's current window, the inRow_ stack
 * and the nextId_ counter, so begin and end calls have to pair up. Characters the atlas lacks are
 * gathered while text is drawn and added at the start of a later frame.
 */
#include "platform/gui/gui_host.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <cfloat>
#include <unordered_set>

#include "platform/graphics/device/device.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/screen.h"
#include "platform/gui/gui.h"
#include "platform/input/devices/input.h"
#include "platform/objects/loop/time.h"

namespace Engine {
namespace {

// Glyphs are rasterised at 30 and normally shown at 20, so text up to size 30 is scaled down and
// stays sharp, while larger text is magnified.
constexpr float kBaseFontSize = 30;
constexpr float kDefaultFontSize = 20;

// The raw string opens directly with #version, because GLSL ES allows nothing before it, not even
// a newline. The explicit locations have to match the slots the device gives to Position, Color
// and Uv0.
constexpr std::string_view kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aUv0;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv0;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
})";

// One program serves both glyphs and pictures. Text keeps its vertex colour only while the Alpha8
// atlas samples as white with the coverage in alpha.
constexpr std::string_view kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 outColor;
void main() { outColor = vColor * texture(uTexture, vUv); })";

ImU32 ToImColor(Color c) { return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a}); }
ImVec2 ToIm(Vector2 v) { return {v.x, v.y}; }

/// Dear ImGui laid out and drawn through the graphics device.
class ImGuiBackend final : public GuiBackend {
 public:
  ImGuiBackend() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null names stop ImGui from keeping its settings and log files on disk.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGuiStyle& style = ImGui::GetStyle();
    style.ItemSpacing = {4, 2};
    style.WindowPadding = {8, 8};
    style.WindowRounding = 4;
    style.ScrollbarSize = 20;
    LoadFont();
    // 20 / 30, about 0.667: a window font scale of 1 therefore means size 20, and the scales set
    // in Window and Edit are relative to that.
    io.FontGlobalScale = kDefaultFontSize / kBaseFontSize;
    const std::pair<ImGuiKey, KeyCode> keys[] = {{ImGuiKey_Tab, KeyCode::Tab},
                                                 {ImGuiKey_LeftArrow, KeyCode::LeftArrow},
                                                 {ImGuiKey_RightArrow, KeyCode::RightArrow},
                                                 {ImGuiKey_UpArrow, KeyCode::UpArrow},
                                                 {ImGuiKey_DownArrow, KeyCode::DownArrow},
                                                 {ImGuiKey_Home, KeyCode::Home},
                                                 {ImGuiKey_End, KeyCode::End},
                                                 {ImGuiKey_Delete, KeyCode::Delete},
                                                 {ImGuiKey_Backspace, KeyCode::Backspace},
                                                 {ImGuiKey_Enter, KeyCode::Return},
                                                 {ImGuiKey_Escape, KeyCode::Escape},
                                                 {ImGuiKey_A, KeyCode::A},
                                                 {ImGuiKey_C, KeyCode::C},
                                                 {ImGuiKey_V, KeyCode::V},
                                                 {ImGuiKey_X, KeyCode::X}};
    // KeyMap holds indices into KeysDown. Using the KeyCode value as the index works because Frame
    // fills KeysDown by the same numbers.
    for (const auto& [imKey, code] : keys) io.KeyMap[imKey] = static_cast<int>(code);
  }
  ~ImGuiBackend() override { ImGui::DestroyContext(); }

  // The order matters: the atlas must be complete and uploaded before NewFrame, and the counters
  // reset before the pass starts asking for elements.
  void Frame() {
    ImGuiIO& io = ImGui::GetIO();
    const Vector2 screen = Screen::Size();
    io.DisplaySize = ToIm(screen);
    // ImGui insists on a positive time step, so a frame that took no time counts as 0.0001
    // seconds.
    io.DeltaTime = std::max(Time::UnscaledDeltaTime(), 1e-4f);
    const Vector2 mouse = Input::MousePosition();
    // Input measures y upwards from the bottom, ImGui downwards from the top: on a screen 720
    // high, a mouse y of 700 becomes 20.
    io.MousePos = {mouse.x, screen.y - mouse.y};
    io.MouseDown[0] = Input::GetMouseButton(MouseButton::Left);
    io.MouseDown[1] = Input::GetMouseButton(MouseButton::Right);
    io.MouseWheel = Input::MouseScrollDelta().y;
    // A key pressed and released within one frame is no longer held, yet GetKeyDown still reports
    // it, so a quick tap gets through. The cap of 512 keeps the index inside KeysDown.
    for (int code = 0; code < kKeyCodeCount && code < 512; ++code)
      io.KeysDown[code] = Input::GetKey(KeyCode(code)) || Input::GetKeyDown(KeyCode(code));
    io.KeyCtrl = Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl);
    io.KeyShift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    io.KeyAlt = Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt);
    // Popping consumes key events, so the queue is drained only while an ImGui field wants text;
    // otherwise the events stay for other readers in this frame.
    if (io.WantTextInput) {
      while (const std::optional<KeyEvent> key = Input::PopKeyEvent()) {
        // Control characters are left out, such as the newline and tab that Input attaches to
        // Return and Tab. ImGui learns of those keys through KeysDown instead.
        if (key->type == KeyEvent::Type::KeyDown && key->character >= 32) io.AddInputCharacter(key->character);
      }
    }
    if (!missing_.empty()) {
      // Glyphs first seen in the last pass join the atlas between frames, which is the only time it may change.
      for (const ImWchar c : missing_) extra_.push_back(c);
      missing_.clear();
      // Clear destroys the ImFont behind font_, so LoadFont has to set the pointer again before
      // any text is measured. Releasing the texture is what makes UploadFont upload the new atlas.
      ImGui::GetIO().Fonts->Clear();
      LoadFont();
      fontTexture_.Release();
    }
    UploadFont();

    GuiEvent event;
    // The event carries one key, and a later key in this list replaces an earlier one: with Escape
    // and DownArrow pressed in the same frame, the pass sees DownArrow.
    for (const KeyCode key : {KeyCode::Escape, KeyCode::Return, KeyCode::UpArrow, KeyCode::DownArrow}) {
      if (Input::GetKeyDown(key)) event.keyCode = key;
    }
    ImGui::NewFrame();
    // Restarting the counters gives the nth element the same ID in every frame, which is how ImGui
    // carries focus and a held press over. An element inserted ahead of a text field shifts the
    // field's ID.
    areaCount_ = 0;
    nextId_ = 0;
    inRow_.clear();
    Gui::RunPass(*this, event);
    ImGui::Render();
    Draw(*ImGui::GetDrawData());
  }

  Vector2 ScreenSize() const override { return Screen::Size(); }

  Rect Window(int id, Rect rect, std::string_view title, const GuiStyle& style,
              const std::function<void(int)>& content) override {
    // The position applies just when the window appears, so the user can drag it afterwards. The
    // given size is a minimum; auto-resize lets the window grow with its content.
    ImGui::SetNextWindowPos({rect.x, rect.y}, ImGuiCond_Appearing);
    ImGui::SetNextWindowSizeConstraints({rect.width, rect.height}, {FLT_MAX, FLT_MAX});
    ImGui::GetStyle().WindowTitleAlign = {0, 0.5f};
    // ImGui takes the identity from the part starting at ###, so a window with id 7 stays
    // "###window7" and keeps its place while its title changes.
    const std::string name = fmt::format("{}###window{}", title, id);
    ImGui::Begin(name.c_str(), nullptr,
                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize);
    // Scales multiply: for a style of size 30 this sets 1.5, and 30 * 0.667 * 1.5 gives 30 on
    // screen.
    ImGui::SetWindowFontScale(FontSize(style) / kDefaultFontSize);
    // The -1 makes the content stack downwards even if the window was opened inside a horizontal
    // group; popping it restores the outer row.
    inRow_.push_back(-1);
    if (content) content(id);
    inRow_.pop_back();
    // Both values belong to the current window, so they must be read before End. They give the
    // caller the rectangle after dragging and growth.
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    ImGui::End();
    return {pos.x, pos.y, size.x, size.y};
  }

  // A window moves by its title bar, whatever part is asked for.
  void DragWindow(Rect) override {}

  // Drawn on the background list in screen coordinates, so a box lies behind all windows and areas
  // and takes no room in the layout.
  void Box(Rect rect, std::string_view text, const GuiStyle& style) override {
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    Background(list, {rect.x, rect.y}, {rect.x + rect.width, rect.y + rect.height}, style.normal.get());
    if (!text.empty()) Text(list, {rect.x, rect.y}, {rect.x + rect.width, rect.y + rect.height}, text, style);
  }

  void BeginArea(Rect rect) override {
    ImGui::SetNextWindowPos({rect.x, rect.y});
    ImGui::SetNextWindowSize({rect.width, rect.height});
    // Begin reads the padding, so it is zero just for this call and is restored at once for
    // windows opened inside the area.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    // A second Begin with the same name would append to the first area, hence a number for each.
    // NoBringToFrontOnFocus below keeps a click in an area from raising it over the windows.
    const std::string name = fmt::format("##area{}", areaCount_++);
    ImGui::Begin(name.c_str(), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
    ImGui::PopStyleVar();
    inRow_.push_back(-1);
  }
  void EndArea() override {
    inRow_.pop_back();
    ImGui::End();
  }

  void BeginHorizontal() override {
    // Place comes before the push, so that the group counts as one element of the row around it
    // and its own count starts at 0.
    Place();
    ImGui::BeginGroup();
    inRow_.push_back(0);
  }
  void EndHorizontal() override {
    inRow_.pop_back();
    // EndGroup turns the content into a single item, which lets the next element of an outer row
    // stand beside the whole group.
    ImGui::EndGroup();
  }

  void Space(float pixels) override {
    const bool horizontal = !inRow_.empty() && inRow_.back() >= 0;
    Place();
    // In a row the 4 pixel gap of Place is added on both sides: Space(15) between two labels
    // separates them by 4 + 15 + 4 = 23 pixels.
    ImGui::Dummy(horizontal ? ImVec2{pixels, 1} : ImVec2{1, pixels});
  }

  // The position passed in is ignored. ImGui keeps the scroll offset under the child's ID, and the
  // answer reports it to the caller. That ID scope stays open until EndScrollView pops it.
  Vector2 BeginScrollView(Vector2) override {
    Place();
    ImGui::PushID(nextId_++);
    ImGui::BeginChild("##scroll", {0, 0}, false, ImGuiWindowFlags_NoBackground);
    inRow_.push_back(-1);
    return {ImGui::GetScrollX(), ImGui::GetScrollY()};
  }
  void EndScrollView() override {
    inRow_.pop_back();
    ImGui::EndChild();
    ImGui::PopID();
  }

  void Label(std::string_view text, const GuiStyle& style, GuiOptions options) override {
    Place();
    // Dummy reserves the room and defines the item rectangle; the text is then drawn into that
    // rectangle by hand.
    const ImVec2 size = SizeOf(text, style, options);
    ImGui::Dummy(size);
    Text(*ImGui::GetWindowDrawList(), ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), text, style);
  }

  bool Button(std::string_view text, const GuiStyle& style, GuiOptions options) override {
    Place();
    // The counter supplies the identity, so buttons with the same text do not collide.
    // InvisibleButton does the hit test alone; picture, hover tint and text are then painted over
    // its rectangle in that order.
    ImGui::PushID(nextId_++);
    const bool clicked = ImGui::InvisibleButton("##button", SizeOf(text, style, options));
    ImGui::PopID();
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    Background(list, min, max, style.normal.get());
    if (ImGui::IsItemHovered()) list.AddRectFilled(min, max, IM_COL32(255, 255, 255, 30));
    Text(list, min, max, text, style);
    return clicked;
  }

  bool Toggle(bool value, std::string_view text, const GuiStyle& style, GuiOptions options) override {
    Place();
    const bool pictured = style.normal != nullptr;
    ImVec2 size = SizeOf(text, style, options);
    // Makes room for the check box beside the text, about as wide as the element is high. An
    // explicit width grows by the same amount.
    if (!pictured && !text.empty()) size.x += size.y;
    ImGui::PushID(nextId_++);
    const bool clicked = ImGui::InvisibleButton("##toggle", size);
    ImGui::PopID();
    // The new value is drawn and returned in the frame of the click. Nothing is stored here, so
    // the caller has to pass it in again next frame.
    const bool now = clicked ? !value : value;
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    if (pictured) {
      // Without an onNormal picture, the set state falls back on the normal one, which is not null
      // in this branch.
      const GuiImage* image = now && style.onNormal ? style.onNormal.get() : style.normal.get();
      const float w = style.fixedWidth > 0 ? style.fixedWidth : static_cast<float>(image->width);
      const float h = style.fixedHeight > 0 ? style.fixedHeight : static_cast<float>(image->height);
      const ImVec2 at{min.x, min.y + (max.y - min.y - h) / 2};
      Background(list, at, {at.x + w, at.y + h}, image);
      return now;
    }
    // At a height of 30 the box is 28 wide, sits 1 pixel down and 4 in, and the text rectangle
    // starts 4 + 28 + 6 = 38 pixels from the left.
    const float box = std::min(max.y - min.y, 28.0f);
    const ImVec2 boxMin{min.x + 4, min.y + (max.y - min.y - box) / 2};
    const ImVec2 boxMax{boxMin.x + box, boxMin.y + box};
    list.AddRectFilled(boxMin, boxMax, IM_COL32(30, 30, 30, 255), 3);
    list.AddRect(boxMin, boxMax, IM_COL32(200, 200, 200, 255), 3);
    if (now)
      list.AddRectFilled({boxMin.x + 6, boxMin.y + 6}, {boxMax.x - 6, boxMax.y - 6}, IM_COL32(90, 170, 255, 255), 2);
    if (!text.empty()) Text(list, {boxMax.x + 6, min.y}, max, text, style);
    return now;
  }

  std::string TextField(std::string_view text, const GuiStyle& style, GuiOptions options) override {
    return Edit(text, style, options, false);
  }
  std::string TextArea(std::string_view text, const GuiStyle& style, GuiOptions options) override {
    return Edit(text, style, options, true);
  }

 private:
  /// The common Chinese characters, Vietnamese, and whatever else has been drawn so far.
  void LoadFont() {
    ImGuiIO& io = ImGui::GetIO();
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
    builder.AddRanges(io.Fonts->GetGlyphRangesVietnamese());
    for (const ImWchar c : extra_) builder.AddChar(c);
    // BuildRanges appends and ends its list with a zero. Without clearing, the old terminator
    // would hide the newly added characters. The list is a member because ImGui keeps a pointer to
    // it instead of a copy.
    ranges_.clear();
    builder.BuildRanges(&ranges_);
    ImFontConfig config;
    // Oversampling widens every glyph in the atlas, which is costly with thousands of characters.
    config.OversampleH = 1;
    config.OversampleV = 1;
    font_ = io.Fonts->AddFontFromFileTTF(QUORVEL_GUI_FONT, kBaseFontSize, &config, ranges_.Data);
    // If the file gives no font, ImGui's built-in one keeps font_ non-null, as SizeOf, Text and
    // NoteGlyphs dereference it unchecked.
    if (!font_) font_ = io.Fonts->AddFontDefault();
    io.Fonts->Build();
  }

  /// Notes the characters of a text that the atlas lacks, once each.
  void NoteGlyphs(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
      unsigned int c = 0;
      const int length = ImTextCharFromUtf8(&c, text.data() + i, text.data() + text.size());
      // Advances at least one byte, so a decoded length of 0 cannot loop forever.
      i += std::max(length, 1);
      // ASCII is already in the ranges. Above 0xFFFF, a 16-bit ImWchar would name another
      // character: 0x1F600 would turn into 0xF600.
      if (c < 0x80 || c > 0xFFFF || font_->FindGlyphNoFallback(static_cast<ImWchar>(c))) continue;
      // A character that the font itself lacks stays missing after the atlas is rebuilt.
      // Remembering it in tried_ keeps it from causing a rebuild in every frame.
      if (tried_.insert(static_cast<ImWchar>(c)).second) missing_.push_back(static_cast<ImWchar>(c));
    }
  }

  float FontSize(const GuiStyle& style) const {
    return style.fontSize > 0 ? static_cast<float>(style.fontSize) : kDefaultFontSize;
  }

  // Options win over the style's fixed size, and that wins over the measured text. Text 80 wide at
  // size 20 gives 92 by 30; the extra 12 covers the inset of 6 in Text on both sides.
  ImVec2 SizeOf(std::string_view text, const GuiStyle& style, GuiOptions options) const {
    const float size = FontSize(style);
    const ImVec2 ink = font_->CalcTextSizeA(size, FLT_MAX, 0, text.data(), text.data() + text.size());
    float width = options.width > 0 ? options.width : style.fixedWidth > 0 ? style.fixedWidth : ink.x + 12;
    float height = options.height > 0 ? options.height : style.fixedHeight > 0 ? style.fixedHeight : size + 10;
    if (style.normal && style.fixedWidth > 0 && options.width <= 0) width = style.fixedWidth;
    return {width, height};
  }

  /// Puts the next element beside the one before, inside a horizontal group.
  void Place() {
    if (inRow_.empty() || inRow_.back() < 0) return;
    // The count is tested before it grows: the first element sees 0 and starts the row, later ones
    // are moved beside their predecessor. Call this once before each element, as SameLine affects
    // the next item submitted.
    if (inRow_.back()++ > 0) ImGui::SameLine(0, 4);
  }

  void Text(ImDrawList& list, ImVec2 min, ImVec2 max, std::string_view text, const GuiStyle& style) {
    if (text.empty()) return;
    const float size = FontSize(style);
    // A character not yet in the atlas shows as the fallback glyph now and is looked for when the
    // next frame begins.
    NoteGlyphs(text);
    const ImVec2 ink = font_->CalcTextSizeA(size, FLT_MAX, 0, text.data(), text.data() + text.size());
    ImVec2 at{min.x + 6, min.y + 4};
    // Anything but UpperLeft is centred vertically, and MiddleCenter horizontally too: ink of 60
    // by 20 in a 100 by 30 rectangle starts at 20, 5.
    if (style.alignment != GuiAlignment::UpperLeft) at.y = min.y + (max.y - min.y - ink.y) / 2;
    if (style.alignment == GuiAlignment::MiddleCenter) at.x = min.x + (max.x - min.x - ink.x) / 2;
    list.PushClipRect(min, max, true);
    list.AddText(font_, size, at, ToImColor(style.textColor), text.data(), text.data() + text.size());
    list.PopClipRect();
  }

  void Background(ImDrawList& list, ImVec2 min, ImVec2 max, const GuiImage* image) {
    if (!image) return;
    // v runs from 1 at the top to 0 at the bottom, so the first pixel row of a picture lands at
    // its lower edge.
    list.AddImage(TextureOf(*image), min, max, {0, 1}, {1, 0});
  }

  // The texture is made at the first draw and kept in the image's backendData, so later changes to
  // the pixels do not show while that entry lives.
  ImTextureID TextureOf(const GuiImage& image) {
    auto* texture = static_cast<DeviceResource*>(image.backendData.get());
    if (!texture || !*texture) {
      GraphicsDevice& device = GraphicsDevice::Current();
      auto made = std::make_shared<DeviceResource>(device.CreateTexture({image.width, image.height}));
      std::vector<uint8_t> bytes;
      bytes.reserve(image.pixels.size() * 4);
      for (const Color& c : image.pixels) {
        for (const float part : {c.r, c.g, c.b, c.a}) {
          // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128 and 1 becomes 255. The clamp
          // keeps the cast within a byte.
          bytes.push_back(static_cast<uint8_t>(std::clamp(part, 0.0f, 1.0f) * 255 + 0.5f));
        }
      }
      device.UploadTexture(made->Id(), 0, {0, 0, image.width, image.height}, bytes);
      device.SetSampler(made->Id(), {FilterMode::Point});
      // The raw pointer has to be taken first, since the move below leaves made empty.
      texture = made.get();
      image.backendData = std::move(made);
    }
    // The device ID travels inside ImGui's opaque texture handle; Draw turns it back with the
    // reverse casts.
    return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture->Id()));
  }

  // ImGui edits a copy, which is returned. The caller has to hand the result in again next frame
  // for the change to last.
  std::string Edit(std::string_view text, const GuiStyle& style, GuiOptions options, bool multiline) {
    Place();
    std::string edited(text);
    ImGui::PushID(nextId_++);
    ImGui::SetWindowFontScale(FontSize(style) / kDefaultFontSize);
    const float height = options.height > 0 ? options.height : multiline ? 160.0f : FontSize(style) + 10;
    // Padding fills the line up to the wanted height: size 20 in a field 30 high gets 5 above and
    // 5 below.
    const float padding = multiline ? 6 : std::max(0.0f, (height - FontSize(style)) / 2);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {6, padding});
    if (multiline) {
      // A negative width makes ImGui stretch the field to the right edge.
      const float width = options.width > 0 ? options.width : -1;
      ImGui::InputTextMultiline("##area", &edited, {width, height});
    } else {
      ImGui::SetNextItemWidth(options.width > 0 ? options.width : -1);
      // This focuses the next widget submitted, so it has to stand before InputText. Multi-line
      // areas ignore takeFocus.
      if (options.takeFocus) ImGui::SetKeyboardFocusHere();
      ImGui::InputText("##field", &edited);
    }
    ImGui::PopStyleVar();
    ImGui::SetWindowFontScale(1);
    ImGui::PopID();
    // ImGui draws the field's text itself without passing through Text, so typed characters have
    // to be noted here.
    NoteGlyphs(edited);
    return edited;
  }

  void UploadFont() {
    if (fontTexture_) return;
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    ImGuiIO& io = ImGui::GetIO();
    // The pixels stay the property of the atlas and must not be freed here.
    io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
    GraphicsDevice& device = GraphicsDevice::Current();
    fontTexture_ = device.CreateTexture({width, height, PixelFormat::Alpha8});
    device.UploadTexture(fontTexture_.Id(), 0, {0, 0, width, height},
                         {pixels, static_cast<size_t>(width) * static_cast<size_t>(height)});
    device.SetSampler(fontTexture_.Id(), {FilterMode::Bilinear});
    // ImGui copies this handle into its draw commands, so it must be set before NewFrame.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_.Id())));
  }

  void Draw(const ImDrawData& data) {
    GraphicsDevice& device = GraphicsDevice::Current();
    if (!program_.program) {
      program_ = device.CompileProgram({std::string(kVertex), std::string(kFragment), {}});
      if (!program_.program) throw std::runtime_error("[Gui] " + program_.error);
    }
    const Vector2 screen = Screen::Size();
    device.SetTarget({});
    device.SetViewport({0, 0, static_cast<int>(screen.x), static_cast<int>(screen.y)});
    RenderState state;
    // Colour is blended by source alpha, but alpha itself accumulates coverage: 0.5 over 0.5 gives
    // 0.5 + 0.5 * 0.5 = 0.75.
    state.srcColor = BlendFactor::SrcAlpha;
    state.dstColor = BlendFactor::OneMinusSrcAlpha;
    state.srcAlpha = BlendFactor::One;
    state.dstAlpha = BlendFactor::OneMinusSrcAlpha;
    // ImGui's lists are already in back-to-front order, so depth plays no part, and without
    // culling the winding of its triangles does not matter.
    state.depthTest = CompareFunction::Disabled;
    state.depthWrite = false;
    state.cull = CullMode::Off;
    device.SetState(state);
    device.UseProgram(program_.program.Id());
    // Column by column, this maps pixels to clip space with y turned over: at 1280 by 720, (0, 0)
    // goes to (-1, 1) and (1280, 720) to (1, -1).
    const float projection[16] = {2 / screen.x, 0, 0, 0, 0, -2 / screen.y, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1};
    int textureUnit = 0;
    for (const UniformInfo& uniform : program_.uniforms) {
      if (uniform.name == "uProjection") device.SetUniform(uniform, projection, 1);
      if (uniform.name == "uTexture") textureUnit = uniform.slot;
    }
    // Meshes are reused by list index and the vector does not shrink, so a frame with fewer lists
    // leaves the later ones idle.
    if (meshes_.size() < static_cast<size_t>(data.CmdListsCount)) meshes_.resize(data.CmdListsCount);
    for (int n = 0; n < data.CmdListsCount; ++n) {
      const ImDrawList& list = *data.CmdLists[n];
      if (!meshes_[n]) meshes_[n] = device.CreateMesh();
      positions_.clear();
      uvs_.clear();
      colors_.clear();
      // Indices are widened to 32 bits and count from the list's first vertex. The backend does
      // not announce support for vertex offsets, so ImGui leaves them at 0 and Draw passes none.
      indices_.assign(list.IdxBuffer.begin(), list.IdxBuffer.end());
      for (const ImDrawVert& vertex : list.VtxBuffer) {
        positions_.insert(positions_.end(), {vertex.pos.x, vertex.pos.y});
        uvs_.insert(uvs_.end(), {vertex.uv.x, vertex.uv.y});
        colors_.push_back(vertex.col);
      }
      const VertexStream streams[] = {{VertexAttribute::Position, 2, std::as_bytes(std::span(positions_))},
                                      {VertexAttribute::Uv0, 2, std::as_bytes(std::span(uvs_))},
                                      {VertexAttribute::Color, 4, std::as_bytes(std::span(colors_))}};
      device.UploadMesh(meshes_[n].Id(), streams, indices_);
      for (const ImDrawCmd& command : list.CmdBuffer) {
        if (command.UserCallback || command.ElemCount == 0) continue;
        const ImVec4 clip = command.ClipRect;
        if (clip.z <= clip.x || clip.w <= clip.y) continue;
        // The scissor counts y from the bottom: a clip from 100 to 200 on a screen 720 high
        // becomes y = 520 with height 100.
        const PixelRect scissor{static_cast<int>(clip.x), static_cast<int>(screen.y - clip.w),
                                static_cast<int>(clip.z - clip.x), static_cast<int>(clip.w - clip.y)};
        device.SetScissor(&scissor);
        device.BindTexture(textureUnit, static_cast<DeviceId>(reinterpret_cast<intptr_t>(command.TextureId)));
        device.Draw(meshes_[n].Id(), static_cast<int>(command.IdxOffset), static_cast<int>(command.ElemCount));
      }
    }
    // Lifts the last command's scissor, which would otherwise cut whatever is drawn next.
    device.SetScissor(nullptr);
  }

  // Owned by ImGui's atlas, and replaced whenever LoadFont runs.
  ImFont* font_ = nullptr;
  ImVector<ImWchar> ranges_;
  // Characters added beyond the fixed ranges. They are kept for good, because each rebuild starts
  // from an empty atlas.
  std::vector<ImWchar> extra_;
  std::vector<ImWchar> missing_;
  std::unordered_set<ImWchar> tried_;
  // Empty means that the atlas has to be uploaded before the next pass.
  DeviceResource fontTexture_;
  CompiledProgram program_;
  std::vector<DeviceResource> meshes_;
  // Scratch buffers, refilled for each draw list; as members they keep their capacity between
  // frames.
  std::vector<float> positions_;
  std::vector<float> uvs_;
  std::vector<ImU32> colors_;
  std::vector<uint32_t> indices_;
  int areaCount_ = 0;
  int nextId_ = 0;
  /// For each open window, area or group: -1 outside a horizontal group, else the elements placed in it so far.
  std::vector<int> inRow_;
};

ImGuiBackend* backend = nullptr;

}  // namespace

void GuiHost::Install() {
  static bool installed = false;
  if (std::exchange(installed, true)) return;
  Graphics::OnEndFrame().Add(RunFrame);
}

void GuiHost::RunFrame() {
  // Tested before the backend is made, so that no font is loaded and no key event consumed while
  // nobody listens.
  if (Gui::OnGui().Empty()) return;
  if (!backend) backend = new ImGuiBackend;
  backend->Frame();
}

}  // namespace Engine

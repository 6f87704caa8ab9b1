#include "frontend/DesktopView.h"

#include <iterator>
#include <sstream>

#include "frontend/IconFont.h"
#include "frontend/SceneWalk.h"
#include "frontend/SdlInputSource.h"
#include "frontend/UiWalk.h"
#include "frontend/WorldSpots.h"
#include "frontend/AdOverlay.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/i18n/Translate.h"

namespace sph {
namespace {

// The theme from the assets folder, icons resolved through the icon
// font's table. Problems are logged: the interface then draws plain boxes.
void LoadTheme(UiTheme& theme) {
  IconFont icons;
  std::string error;
  if (!icons.Load(IconFont::CODEPOINTS, &error)) Log::Warning("desktop: icons not drawn: " + error);
  const std::optional<std::string> text = Resources::LoadText(DesktopView::THEME);
  if (!text) {
    Log::Warning(std::string("desktop: no interface theme ") + DesktopView::THEME + ".json in " +
                 Resources::Root().string() + "; drawing plain boxes");
    return;
  }
  std::string warnings;
  if (!theme.Parse(*text, [&](std::string_view name) { return icons.Glyph(name); }, &error, &warnings)) {
    Log::Error("desktop: " + error + "; drawing plain boxes");
    return;
  }
  std::istringstream lines(warnings);
  for (std::string line; std::getline(lines, line);) Log::Warning("theme: " + line);
}

}  // namespace

std::unique_ptr<DesktopView> DesktopView::Open(const WindowOptions& options, std::string* error) {
  std::unique_ptr<DesktopView> v(new DesktopView());
  v->window_ = Window::Open(options, error);
  if (!v->window_) return nullptr;
  v->scene_ = std::make_unique<GlRenderer>();
  if (!v->scene_->Init(v->window_->isEs(), error)) {
    if (error) *error = "renderer: " + *error;
    return nullptr;
  }
  v->ui_ = std::make_unique<UiRenderer>();
  if (!v->ui_->Init(v->window_->isEs(), error)) {
    if (error) *error = "interface renderer: " + *error;
    return nullptr;
  }
  FontSet& fonts = v->ui_->fonts();
  if (!fonts.regular().ok()) Log::Warning("desktop: labels not drawn: " + fonts.regular().error());
  if (!fonts.icons().ok()) Log::Warning("desktop: icons not drawn: " + fonts.icons().error());
  if (const std::string missing = fonts.MissingCjk(); !missing.empty())
    Log::Warning("desktop: Japanese, Chinese and Korean glyphs draw as boxes: " + missing);
  v->metrics_ = fonts.regular().Metrics();
  v->boldMetrics_ = fonts.Get(true, false).Metrics();
  v->iconMetrics_ = fonts.icons().Metrics();
  LoadTheme(v->theme_);
  return v;
}

DesktopView::~DesktopView() {
  // GL objects go while the context still exists.
  ui_.reset();
  scene_.reset();
  window_.reset();
}

PlayArea DesktopView::Sync(SdlInputSource* input) {
  const glm::ivec2 drawable = window_->DrawableSize();
  area_ = PlayArea::For(drawable);
  if (input) input->SetWindowSize(window_->Size(), drawable, area_);
  Screen::SetSize(area_.size.x, area_.size.y);
  return area_;
}

void DesktopView::DrawBands(glm::ivec2 window, glm::vec4 sky) {
  // The bands take the scene's sky, darker toward the bottom, with a soft
  // shadow where the play area stands on them.
  const glm::vec4 top(glm::vec3(sky) * 0.72f, 1.0f), bottom(glm::vec3(sky) * 0.42f, 1.0f);
  GlRenderer::ClearWindow(window, bottom);
  bands_.Clear();
  UiItem band;
  band.corners[0] = {0.0f, 0.0f};
  band.corners[1] = {0.0f, static_cast<float>(window.y)};
  band.corners[2] = glm::vec2(window);
  band.corners[3] = {static_cast<float>(window.x), 0.0f};
  band.colour = top;
  band.bottomColour = bottom;
  band.gradient = true;
  bands_.items.push_back(band);
  const float blur = 24.0f;
  UiItem shadow;
  const glm::vec2 lo = glm::vec2(area_.origin) - blur, hi = glm::vec2(area_.origin + area_.size) + blur;
  shadow.corners[0] = lo;
  shadow.corners[1] = {lo.x, hi.y};
  shadow.corners[2] = hi;
  shadow.corners[3] = {hi.x, lo.y};
  shadow.shape = UiShape::RECT;
  shadow.inset = blur;
  shadow.softness = 2.0f * blur;
  shadow.colour = {0.0f, 0.0f, 0.0f, 0.5f};
  bands_.items.push_back(shadow);
  ui_->Draw(bands_, window);
}

void DesktopView::Draw(Engine& engine, int parts) {
  const glm::ivec2 window = window_->DrawableSize();
  SceneWalk::Collect(engine, list_);
  if (parts & SCENE) {
    // The 3D view fills the window; the list keeps the play area's camera
    // for the labels and spots projected onto the interface.
    const glm::mat4 areaView = list_.camera.viewProjection;
    list_.camera.viewProjection = area_.AreaToWindowClip(window) * areaView;
    scene_->Draw(list_, window, {0, 0});
    list_.camera.viewProjection = areaView;
    // A software GL shades the 3D view on its own threads from here while
    // this one walks the interface and uploads it.
    GlRenderer::Flush();
  } else {
    if (area_.size != window) DrawBands(window, list_.clearColour);
    DrawList empty;
    empty.clearColour = list_.clearColour;
    scene_->Draw(empty, area_.size, area_.origin);
  }
  if (!(parts & INTERFACE)) return;
  // The language may change at any frame (the settings' switch); the faces follow before anything is measured.
  ui_->SetLanguage(ActiveLanguage());
  UiWalk::Collect(engine, area_.size, metrics_, uiList_, {&boldMetrics_, &iconMetrics_, &theme_});
  // Scene spots go first so the interface covers them.
  spots_.Clear();
  WorldSpots::Project(list_, area_.size, boldMetrics_, spots_);
  uiList_.items.insert(uiList_.items.begin(), std::make_move_iterator(spots_.items.begin()),
                       std::make_move_iterator(spots_.items.end()));
  for (UiScenePort& port : uiList_.ports) port.at += spots_.items.size();
  // The ad network's own pictures cover everything of the game's.
  AdOverlay::Collect(area_.size, boldMetrics_, uiList_);
  if (uiList_.ports.empty()) {
    ui_->Draw(uiList_, area_.size, area_.origin);
    return;
  }
  // Live pictures go between the items under them and the items over them.
  size_t drawn = 0;
  for (const UiScenePort& port : uiList_.ports) {
    DrawItems(drawn, port.at);
    drawn = port.at;
    DrawPort(engine, port);
  }
  DrawItems(drawn, uiList_.items.size());
}

void DesktopView::DrawItems(size_t from, size_t to) {
  if (from >= to) return;
  slice_.Clear();
  slice_.items.assign(uiList_.items.begin() + static_cast<std::ptrdiff_t>(from),
                      uiList_.items.begin() + static_cast<std::ptrdiff_t>(to));
  ui_->Draw(slice_, area_.size, area_.origin);
}

void DesktopView::DrawPort(Engine& engine, const UiScenePort& port) {
  glm::vec2 lo = port.min, hi = port.max;
  const glm::ivec2 origin = glm::ivec2(glm::round(lo)), size = glm::ivec2(glm::round(hi)) - origin;
  if (size.x <= 0 || size.y <= 0 || !port.camera) return;
  if (port.clipped) {
    lo = glm::max(lo, port.clipMin);
    hi = glm::min(hi, port.clipMax);
  }
  const glm::ivec2 clipLo = glm::ivec2(glm::round(lo)), clipHi = glm::ivec2(glm::round(hi));
  if (clipHi.x <= clipLo.x || clipHi.y <= clipLo.y) return;  // clipped away entirely
  SceneWalk::CollectView(engine, *port.camera, static_cast<float>(size.x) / static_cast<float>(size.y), portList_);
  const glm::ivec2 at = area_.origin + origin;
  scene_->Draw(portList_, size, at, {area_.origin + clipLo, clipHi - clipLo});
  // The number labels of the picture's balls, clipped as the picture is.
  slice_.Clear();
  WorldSpots::Project(portList_, size, boldMetrics_, slice_);
  for (UiItem& item : slice_.items) {
    item.clipped = true;
    item.clipMin = glm::vec2(clipLo - origin);
    item.clipMax = glm::vec2(clipHi - origin);
  }
  ui_->Draw(slice_, size, at);
}

}  // namespace sph

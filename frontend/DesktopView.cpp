#include "frontend/DesktopView.h"

#include <iterator>
#include <sstream>

#include "frontend/FrameDamage.h"
#include "frontend/IconFont.h"
#include "frontend/SceneWalk.h"
#include "frontend/SdlInputSource.h"
#include "frontend/StageTimes.h"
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

std::unique_ptr<DesktopView> DesktopView::Open(const WindowOptions& options, std::string* error, StageTimes* times) {
  const auto mark = [times](const char* stage) {
    if (times) times->Mark(stage);
  };
  std::unique_ptr<DesktopView> v(new DesktopView());
  v->window_ = Window::Open(options, error, times);
  if (!v->window_) return nullptr;
  v->scene_ = std::make_unique<GlRenderer>();
  if (!v->scene_->Init(v->window_->isEs(), error)) {
    if (error) *error = "renderer: " + *error;
    return nullptr;
  }
  mark("scene renderer");
  v->ui_ = std::make_unique<UiRenderer>();
  if (!v->ui_->Init(v->window_->isEs(), error)) {
    if (error) *error = "interface renderer: " + *error;
    return nullptr;
  }
  mark("interface renderer");
  FontSet& fonts = v->ui_->fonts();
  if (!fonts.regular().ok()) Log::Warning("desktop: labels not drawn: " + fonts.regular().error());
  if (!fonts.icons().ok()) Log::Warning("desktop: icons not drawn: " + fonts.icons().error());
  if (const std::string missing = fonts.MissingCjk(); !missing.empty())
    Log::Warning("desktop: Japanese, Chinese and Korean glyphs draw as boxes: " + missing);
  v->metrics_ = fonts.regular().Metrics();
  v->boldMetrics_ = fonts.Get(true, false).Metrics();
  // Ball labels are drawn with the balls, in the interface's bold face.
  v->scene_->labels().SetGlyphSource(
      [&fonts](std::string_view glyph, int px) { return fonts.Get(true, false).Render(glyph, px); });
  v->iconMetrics_ = fonts.icons().Metrics();
  mark("fonts");
  LoadTheme(v->theme_);
  mark("icons and theme");
  return v;
}

DesktopView::~DesktopView() {
  // GL objects go while the context still exists.
  canvas_.Release();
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

bool DesktopView::Collect(Engine& engine, int parts) {
  FrameLists& f = frame_;
  f.window = window_->DrawableSize();
  f.area = area_;
  f.parts = parts;
  SceneWalk::Collect(engine, f.scene);
  f.ui.Clear();
  f.ports.clear();
  if (parts & INTERFACE) {
    // The language may change at any frame (the settings' switch); the faces follow before anything is measured.
    ui_->SetLanguage(ActiveLanguage());
    UiWalk::Collect(engine, area_.size, metrics_, f.ui, {&boldMetrics_, &iconMetrics_, &theme_});
    // Scene spots go first so the interface covers them.
    spots_.Clear();
    WorldSpots::Project(f.scene, area_.size, spots_);
    f.ui.items.insert(f.ui.items.begin(), std::make_move_iterator(spots_.items.begin()),
                      std::make_move_iterator(spots_.items.end()));
    for (UiScenePort& port : f.ui.ports) port.at += spots_.items.size();
    // The ad network's own pictures cover everything of the game's.
    AdOverlay::Collect(area_.size, boldMetrics_, f.ui);
    // Each live picture's view, as its camera sees it now.
    f.ports.resize(f.ui.ports.size());
    for (size_t i = 0; i < f.ui.ports.size(); ++i) {
      const UiScenePort& port = f.ui.ports[i];
      const glm::ivec2 size = glm::ivec2(glm::round(port.max)) - glm::ivec2(glm::round(port.min));
      if (size.x > 0 && size.y > 0 && port.camera)
        SceneWalk::CollectView(engine, *port.camera, static_cast<float>(size.x) / static_cast<float>(size.y),
                               f.ports[i]);
    }
  }
  return !drawnValid_ || !(frame_ == drawn_);
}

void DesktopView::Render(bool whole) {
  FrameLists& f = frame_;
  const glm::ivec2 window = f.window;
  // The particles of each live picture, and every text line of
  // the frame placed in the atlas before the first draw: a software GL
  // waits for the draws queued so far before a texture they read may change.
  portSpots_.resize(f.ports.size());
  for (size_t i = 0; i < f.ports.size(); ++i) {
    const UiScenePort& port = f.ui.ports[i];
    const glm::ivec2 size = glm::ivec2(glm::round(port.max)) - glm::ivec2(glm::round(port.min));
    portSpots_[i].Clear();
    if (size.x > 0 && size.y > 0 && port.camera) WorldSpots::Project(f.ports[i], size, portSpots_[i]);
    ui_->Prepare(portSpots_[i]);
  }
  ui_->Prepare(f.ui);
  // A frame that differs in part is drawn over the last one's picture, kept
  // in the canvas; one that differs all over goes straight to the window's
  // back buffer, which costs no copy (a run, where the camera moves every
  // frame). The browser's page keeps no such picture: always all of it.
  const glm::ivec4 everywhere(0, 0, window.x, window.y);
  std::vector<glm::ivec4> boxes{everywhere};
#ifndef __EMSCRIPTEN__
  if (!whole && drawnValid_ && f.parts == EVERYTHING) boxes = FrameDamage::Between(drawn_, f);
#endif
  const bool all = boxes.size() == 1 && boxes[0] == everywhere;
  // A lone frame drawn all over between frames drawn in part stays on the
  // canvas, so the next one may be drawn in part again.
  const bool onCanvas = whole ? false : all ? onCanvas_ && !lastAll_ : true;
  lastAll_ = all;
  if (!onCanvas) {
    canvas_.Unbind();
  } else if (!canvas_.Bind(window) || !onCanvas_) {
    // A fresh canvas, or none: all of it, wherever it goes.
    boxes = {everywhere};
  }
  onCanvas_ = onCanvas && canvas_.ok();
  drawnBoxes_ = boxes;
  for (const glm::ivec4& box : drawnBoxes_) DrawBox(box);
  ui_->SetLimit(glm::ivec4(0));
  std::swap(frame_, drawn_);
  drawnValid_ = true;
}

void DesktopView::DrawBox(glm::ivec4 box) {
  FrameLists& f = frame_;
  const glm::ivec2 window = f.window;
  if (f.parts & SCENE) {
    // The 3D view fills the window; the list keeps the play area's camera
    // for the particles projected onto the interface.
    const glm::mat4 areaView = f.scene.camera.viewProjection;
    f.scene.camera.viewProjection = f.area.AreaToWindowClip(window) * areaView;
    scene_->Draw(f.scene, window, {0, 0}, box);
    f.scene.camera.viewProjection = areaView;
    // A software GL shades the 3D view on its own threads from here while
    // this one uploads the interface.
    GlRenderer::Flush();
  } else {
    // Only ever drawn whole (see Render).
    if (f.area.size != window) DrawBands(window, f.scene.clearColour);
    DrawList empty;
    empty.clearColour = f.scene.clearColour;
    scene_->Draw(empty, f.area.size, f.area.origin);
  }
  if (!(f.parts & INTERFACE)) return;
  ui_->SetLimit(box);
  // Live pictures go between the items under them and the items over them.
  size_t drawn = 0;
  for (size_t i = 0; i < f.ui.ports.size(); ++i) {
    const UiScenePort& port = f.ui.ports[i];
    DrawItems(drawn, port.at);
    drawn = port.at;
    DrawPort(port, f.ports[i], portSpots_[i], box);
  }
  if (f.ui.ports.empty()) ui_->Draw(f.ui, f.area.size, f.area.origin);
  else DrawItems(drawn, f.ui.items.size());
}

void DesktopView::DrawItems(size_t from, size_t to) {
  const std::vector<UiItem>& items = frame_.ui.items;
  if (from >= to) return;
  slice_.Clear();
  slice_.items.assign(items.begin() + static_cast<std::ptrdiff_t>(from), items.begin() + static_cast<std::ptrdiff_t>(to));
  ui_->Draw(slice_, frame_.area.size, frame_.area.origin);
}

void DesktopView::DrawPort(const UiScenePort& port, const DrawList& view, UiDrawList& spots, glm::ivec4 box) {
  glm::vec2 lo = port.min, hi = port.max;
  const glm::ivec2 origin = glm::ivec2(glm::round(lo)), size = glm::ivec2(glm::round(hi)) - origin;
  if (size.x <= 0 || size.y <= 0 || !port.camera) return;
  if (port.clipped) {
    lo = glm::max(lo, port.clipMin);
    hi = glm::min(hi, port.clipMax);
  }
  const glm::ivec2 clipLo = glm::ivec2(glm::round(lo)), clipHi = glm::ivec2(glm::round(hi));
  if (clipHi.x <= clipLo.x || clipHi.y <= clipLo.y) return;  // clipped away entirely
  const glm::ivec2 at = frame_.area.origin + origin;
  // The picture's clip within the box being drawn.
  const glm::ivec2 lowest = glm::max(frame_.area.origin + clipLo, glm::ivec2(box));
  const glm::ivec2 highest = glm::min(frame_.area.origin + clipHi, glm::ivec2(box) + glm::ivec2(box.z, box.w));
  if (highest.x <= lowest.x || highest.y <= lowest.y) return;
  scene_->Draw(view, size, at, {lowest, highest - lowest});
  // The picture's particles, clipped as the picture is.
  for (UiItem& item : spots.items) {
    item.clipped = true;
    item.clipMin = glm::vec2(clipLo - origin);
    item.clipMax = glm::vec2(clipHi - origin);
  }
  ui_->Draw(spots, size, at);
}

}  // namespace sph

#include "frontend/DesktopLoop.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <memory>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "frontend/AdOverlay.h"
#include "frontend/DesktopView.h"
#include "frontend/EarlyWindow.h"
#include "frontend/FramePacer.h"
#include "frontend/SdlAudioOutput.h"
#include "frontend/StageTimes.h"
#include "platform/WebStorage.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/i18n/Translate.h"

namespace sph {

std::optional<glm::ivec2> DesktopOptions::ParseSize(std::string_view text) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return std::nullopt;
  int w = 0, h = 0;
  const std::string_view ws = text.substr(0, x), hs = text.substr(x + 1);
  auto [pw, ew] = std::from_chars(ws.data(), ws.data() + ws.size(), w);
  auto [ph, eh] = std::from_chars(hs.data(), hs.data() + hs.size(), h);
  if (ew != std::errc() || eh != std::errc() || pw != ws.data() + ws.size() || ph != hs.data() + hs.size())
    return std::nullopt;
  // Beyond 16384 no GL implementation makes a framebuffer.
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return std::nullopt;
  return glm::ivec2(w, h);
}

void DesktopLoop::SetSuspended(bool on) {
  if (on == suspended_) return;
  suspended_ = on;
  engine_.SetApplicationPaused(on);
  if (!on) clock_.Reset();  // the time spent away is not a frame
}

void DesktopLoop::SetFocused(bool on) {
  if (on == focused_) return;
  focused_ = on;
  engine_.SetApplicationFocused(on);
}

void DesktopLoop::HandleEvent(const SDL_Event& e, SdlInputSource& input) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      quit_ = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      SetSuspended(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      SetSuspended(false);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: SetFocused(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocused(true); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: SetSuspended(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          SetSuspended(false);
          redraw_ = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED: redraw_ = true; break;
        case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
        default: break;
      }
      break;
    default:
      break;
  }
  if (AdNetwork::Showing()) {
    // The ad's card covers the game: a tap there never reaches the game,
    // and a release on its close button closes the ad.
    switch (e.type) {
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT)
          AdOverlay::HandleRelease(screen_, input.MouseToScreen(e.button.x, e.button.y));
        return;
      case SDL_FINGERUP:
        AdOverlay::HandleRelease(screen_, input.FingerToScreen(e.tfinger.x, e.tfinger.y));
        return;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEMOTION:
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
        return;
      default:
        break;
    }
  } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
    // The banner's strip takes its own taps (the interface keeps clear of it).
    AdOverlay::HandleBannerRelease(screen_, input.MouseToScreen(e.button.x, e.button.y));
  } else if (e.type == SDL_FINGERUP) {
    AdOverlay::HandleBannerRelease(screen_, input.FingerToScreen(e.tfinger.x, e.tfinger.y));
  }
  input.HandleEvent(e);
}

namespace {

// Everything one run of the window keeps between frames. Step() runs one
// frame; the desktop calls it in a loop, the browser once per animation frame.
struct WindowRun {
  Engine& engine;
  const DesktopOptions options;
  std::unique_ptr<DesktopView> view;
  std::unique_ptr<SdlAudioOutput> audio;
  std::shared_ptr<SdlInputSource> input;
  DesktopLoop loop;
  uint64_t frequency = SDL_GetPerformanceFrequency();
  int framesRun = 0;
  int framesPresented = 0;
  int result = DESKTOP_OK;
  bool ranFrame = false;   // the last Step ran a frame (it did not wait while suspended)
  bool drewFrame = false;  // … and drew and presented it (its picture had changed)

  WindowRun(Engine& e, const DesktopOptions& o, std::unique_ptr<DesktopView> v)
      : engine(e), options(o), view(std::move(v)), loop(e) {
    // Sound is a bonus: without a device the game still runs (silent).
    audio = std::make_unique<SdlAudioOutput>();
    Mark("sound");
    input = std::make_shared<SdlInputSource>();
    engine.SetInputSource(input);
    loop.SetScreenSize(view->Sync(input.get()).size);
  }

  // Start-up's stages end at the first presented frame.
  void Mark(const char* stage) {
    if (options.startup && framesPresented == 0) options.startup->Mark(stage);
  }

  ~WindowRun() {
    // The engine outlives the window: it must not keep reading a dead source.
    engine.SetInputSource(nullptr);
    audio.reset();  // unsubscribes from the engine's record before the engine goes on alone
    view.reset();
  }

  // One frame; false once the run is over.
  bool Step(bool mayWait) {
    const bool screenshot = !options.screenshotPath.empty();
    ranFrame = drewFrame = false;
    SDL_Event e;
    if (loop.suspended() && !screenshot) {
      // Nothing runs or draws while minimised or hidden; wait for the window to come back.
      audio->Update(true);
      if (mayWait ? SDL_WaitEventTimeout(&e, 250) : SDL_PollEvent(&e)) loop.HandleEvent(e, *input);
      return !loop.quitRequested();
    }
    while (SDL_PollEvent(&e)) loop.HandleEvent(e, *input);
    if (loop.quitRequested()) return false;

    loop.SetScreenSize(view->Sync(input.get()).size);
    const double seconds = screenshot ? 1.0 / 60.0 : loop.NextFrameSeconds(SDL_GetPerformanceCounter(), frequency);
    engine.Frame(seconds);
    ++framesRun;
    ranFrame = true;
    audio->Update(loop.suspended());
    Mark("first frame step");

    const bool last = screenshot ? framesRun >= std::max(options.frames, 1) : (options.frames > 0 && framesRun >= options.frames);
    if (loop.TakeRedraw()) view->Invalidate();
    // A frame that shows what the screen shows already is neither drawn nor
    // presented; the screenshot's frame always is (it reads the picture
    // drawn, and a presented back buffer keeps none).
    if (!view->Collect(engine) && !(screenshot && last)) return !last;
    view->Render();
    Mark("first draw");
    if (screenshot && last) {
      std::string error;
      if (PngFile::Write(options.screenshotPath, view->ReadPixels(), &error)) {
        Log::Info("desktop: wrote " + options.screenshotPath + " after " + std::to_string(framesRun) + " frames");
      } else {
        Log::Error("desktop: screenshot: " + error);
        result = DESKTOP_FAILED;
      }
    }
    view->Present();
    Mark("first present");
    if (framesPresented++ == 0 && options.startup && options.onFirstFrame) options.onFirstFrame(*options.startup);
    drewFrame = true;
    return !last;
  }
};

}  // namespace

WindowOptions DesktopOptions::Window() const {
  WindowOptions wo;
  wo.width = width;
  wo.height = height;
  wo.vsync = vsync && screenshotPath.empty();
  wo.title = title;
  return wo;
}

int RunDesktop(Engine& engine, const DesktopOptions& options, EarlyWindow* early) {
  const bool screenshot = !options.screenshotPath.empty();
  std::string error;
  std::unique_ptr<DesktopView> view;
  if (early) {
    view = early->Take(&error);
    if (options.startup) options.startup->Mark("waiting for the window");
  } else {
    view = DesktopView::Open(options.Window(), &error, options.startup);
  }
  if (!view) {
    Log::Warning("desktop: " + error);
    return DESKTOP_NO_DISPLAY;
  }
#ifdef __EMSCRIPTEN__
  // The browser owns the loop: each animation frame runs one of ours, and
  // the page never leaves this call (the run lives on for the page's life;
  // settings are committed write by write, so nothing waits for an exit).
  static WindowRun* run = nullptr;
  run = new WindowRun(engine, options, std::move(view));
  emscripten_set_main_loop(
      [] {
        const bool goOn = run->Step(false);
        WebStorage::SyncIfChanged();
        // The page counts the frames drawn (its first-frame mark and frame
        // rate); a frame left undrawn keeps the canvas as it was.
        if (run->drewFrame) EM_ASM({ if (Module.onFrameDrawn) Module.onFrameDrawn(); });
        // The page's own lines (the rotate hint, the goodbye) in the player's
        // language, again whenever the settings switch it.
        static std::string pageLanguage;
        if (pageLanguage != ActiveLanguage()) {
          pageLanguage = ActiveLanguage();
          const std::string rotate(Tr(N_("Turn the phone upright to play")));
          const std::string ended(Tr(N_("Thanks for playing. Tap to play again.")));
          EM_ASM({ if (Module.setPageTexts) Module.setPageTexts(UTF8ToString($0), UTF8ToString($1)); }, rotate.c_str(),
                 ended.c_str());
        }
        if (!goOn) {
          emscripten_cancel_main_loop();
          WebStorage::SyncIfChanged();
          EM_ASM({ if (Module.onGameEnded) Module.onGameEnded(); });
        }
      },
      0, 1);
  return DESKTOP_OK;  // not reached: the browser's frames go on
#else
  WindowRun run(engine, options, std::move(view));
  // Where the swap does not wait for the display, or a frame was left
  // undrawn, the rest of each display period is slept out, so an idle page
  // does not spin.
  const FramePacer pacer(run.view->window().RefreshRate());
  using PaceClock = std::chrono::steady_clock;
  for (;;) {
    const PaceClock::time_point frameStart = PaceClock::now();
    if (!run.Step(true)) break;
    if (run.ranFrame && !screenshot) {
      const double sleep = pacer.SleepAfter(std::chrono::duration<double>(PaceClock::now() - frameStart).count());
      if (sleep > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
    }
  }
  return run.result;
#endif
}

}  // namespace sph

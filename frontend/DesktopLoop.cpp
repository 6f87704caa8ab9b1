#include "frontend/DesktopLoop.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <memory>
#include <thread>

#include "frontend/AdOverlay.h"
#include "frontend/DesktopView.h"
#include "frontend/FramePacer.h"
#include "frontend/SdlAudioOutput.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/sdk/AdNetwork.h"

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
        case SDL_WINDOWEVENT_MINIMIZED: SetSuspended(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: SetSuspended(false); break;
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

int RunDesktop(Engine& engine, const DesktopOptions& options) {
  const bool screenshot = !options.screenshotPath.empty();
  WindowOptions wo;
  wo.width = options.width;
  wo.height = options.height;
  wo.vsync = options.vsync && !screenshot;
  wo.title = options.title;
  std::string error;
  std::unique_ptr<DesktopView> view = DesktopView::Open(wo, &error);
  if (!view) {
    Log::Warning("desktop: " + error);
    return DESKTOP_NO_DISPLAY;
  }

  // Sound is a bonus: without a device the game still runs (silent).
  auto audio = std::make_unique<SdlAudioOutput>();

  auto input = std::make_shared<SdlInputSource>();
  engine.SetInputSource(input);
  DesktopLoop loop(engine);
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  int framesRun = 0;
  int result = DESKTOP_OK;
  loop.SetScreenSize(view->Sync(input.get()).size);
  const FramePacer pacer(view->window().RefreshRate());
  using PaceClock = std::chrono::steady_clock;

  while (!loop.quitRequested()) {
    const PaceClock::time_point frameStart = PaceClock::now();
    SDL_Event e;
    if (loop.suspended() && !screenshot) {
      // Nothing runs while minimised; wait for the window to come back.
      audio->Update(true);
      if (SDL_WaitEventTimeout(&e, 250)) loop.HandleEvent(e, *input);
      continue;
    }
    while (SDL_PollEvent(&e)) loop.HandleEvent(e, *input);
    if (loop.quitRequested()) break;

    loop.SetScreenSize(view->Sync(input.get()).size);
    const double seconds = screenshot ? 1.0 / 60.0 : loop.NextFrameSeconds(SDL_GetPerformanceCounter(), frequency);
    engine.Frame(seconds);
    ++framesRun;
    audio->Update(loop.suspended());

    view->Draw(engine);
    const bool last = screenshot ? framesRun >= std::max(options.frames, 1) : (options.frames > 0 && framesRun >= options.frames);
    if (screenshot && last) {
      if (PngFile::Write(options.screenshotPath, view->ReadPixels(), &error)) {
        Log::Info("desktop: wrote " + options.screenshotPath + " after " + std::to_string(framesRun) + " frames");
      } else {
        Log::Error("desktop: screenshot: " + error);
        result = DESKTOP_FAILED;
      }
    }
    view->Present();
    if (last) break;
    if (!screenshot) {
      const double sleep = pacer.SleepAfter(std::chrono::duration<double>(PaceClock::now() - frameStart).count());
      if (sleep > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
    }
  }
  // The engine outlives the window: it must not keep reading a dead source.
  engine.SetInputSource(nullptr);
  audio.reset();  // unsubscribes from the engine's record before the engine goes on alone
  view.reset();
  return result;
}

}  // namespace sph

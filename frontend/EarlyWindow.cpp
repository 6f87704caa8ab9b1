#include "frontend/EarlyWindow.h"

#include "frontend/DesktopView.h"

namespace sph {

EarlyWindow::EarlyWindow(const WindowOptions& options) {
#ifdef __EMSCRIPTEN__
  Open(options);
#else
  opener_ = std::thread([this, options] { Open(options); });
#endif
}

EarlyWindow::~EarlyWindow() {
  if (opener_.joinable()) opener_.join();
  if (view_) view_->window().MakeCurrent();  // its GL objects go with a current context
  view_.reset();
}

void EarlyWindow::Open(const WindowOptions& options) {
  times_.Start();
  view_ = DesktopView::Open(options, &error_, &times_);
#ifndef __EMSCRIPTEN__
  // A context is current on one thread at a time: the taker's, from here on.
  if (view_) view_->window().Release();
#endif
}

std::unique_ptr<DesktopView> EarlyWindow::Take(std::string* error) {
  if (opener_.joinable()) opener_.join();
  if (!view_) {
    if (error) *error = error_.empty() ? "the window was taken already" : error_;
    return nullptr;
  }
  view_->window().MakeCurrent();
  return std::move(view_);
}

}  // namespace sph

/*
 * Puts toasts on the current engine's board and answers which one is still up. Both static Show
 * forms end in one path that settles the duration, creates the board when the engine has none and
 * stamps the toast with real time since start-up. No code here removes an expired toast: Current
 * compares the clock with the stamp at each call.
 */
#include "platform/ui/Toast.h"

#include <cmath>

#include "platform/Log.h"

namespace sph {

void ToastSystem::Show(ToastMessage toast) {
  // The copy has to come first, because the push below moves the strings out.
  current_ = toast;
  hasCurrent_ = true;
  history_.push_back(std::move(toast));
  while (history_.size() > Toast::HISTORY_LIMIT) history_.pop_front();
}

const ToastMessage* ToastSystem::Current() const {
  if (!hasCurrent_) return nullptr;
  const double now = engine_.Clock().realtimeSinceStartup;
  return now - current_.shownAt < current_.durationSeconds ? &current_ : nullptr;
}

void Toast::Show(std::string message, ToastPosition position, double durationSeconds) {
  Show(Message(std::move(message), {}), position, durationSeconds);
}

void Toast::Show(Message composed, ToastPosition position, double durationSeconds) {
  std::string message = composed.English();
  // A message without args or plural is cleared, so ShownText translates `message` itself.
  if (composed.args.empty() && composed.plural.empty()) composed = Message();
  Engine* e = Engine::CurrentOrNull();
  if (!e) {
    Log::Warning("Toast without a running game: " + message);
    return;
  }
  if (!std::isfinite(durationSeconds) || durationSeconds <= 0.0) durationSeconds = DEFAULT_DURATION;
  ToastSystem* board = e->GetSystem<ToastSystem>();
  if (!board) board = e->AddSystem<ToastSystem>(*e);
  Log::Info("Toast: " + message);
  board->Show({std::move(message), std::move(composed), position, e->Clock().realtimeSinceStartup, durationSeconds});
}

const ToastMessage* Toast::Current() {
  Engine* e = Engine::CurrentOrNull();
  const ToastSystem* board = e ? e->GetSystem<ToastSystem>() : nullptr;
  return board ? board->Current() : nullptr;
}

std::vector<ToastMessage> Toast::Shown() {
  Engine* e = Engine::CurrentOrNull();
  const ToastSystem* board = e ? e->GetSystem<ToastSystem>() : nullptr;
  if (!board) return {};
  return {board->history().begin(), board->history().end()};
}

}  // namespace sph

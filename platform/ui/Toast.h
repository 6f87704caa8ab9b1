#pragma once
// Short messages over the game ("Loading ads timeout"), shown for a duration
// of real time, so they also time out while the game is paused. A new toast
// replaces the one on screen. The front end draws Toast::Current(); tests
// read it, and the list of every toast shown.
#include <deque>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/i18n/Translate.h"

namespace sph {

// Where on the screen: across the top, in the middle centre, or above the
// bottom edge (the default place of a phone's toast).
enum class ToastPosition { TOP, MIDDLE, BOTTOM };

struct ToastMessage {
  std::string message;  // English: the message id, or the composed message's English
  Message composed;     // the composed message, when shown from one
  ToastPosition position = ToastPosition::BOTTOM;
  double shownAt = 0.0;          // real seconds since start-up
  double durationSeconds = 0.0;  // real seconds

  // The message as the player reads it, in the active language.
  std::string ShownText() const { return composed.id.empty() ? std::string(Tr(message)) : composed.Shown(); }
};

class Toast {
 public:
  static constexpr double DEFAULT_DURATION = 2.0;  // real seconds
  static constexpr size_t HISTORY_LIMIT = 64;

  // A duration that is not a positive number gets the default one.
  static void Show(std::string message, ToastPosition position = ToastPosition::BOTTOM,
                   double durationSeconds = DEFAULT_DURATION);
  // A composed toast ("You need {0} coins"): its English is logged and kept
  // as `message`, the template is translated whole where it is drawn.
  static void Show(Message message, ToastPosition position = ToastPosition::BOTTOM,
                   double durationSeconds = DEFAULT_DURATION);
  // The toast on screen, or nullptr once its time is up (or with none shown).
  static const ToastMessage* Current();
  // The toasts shown so far, oldest first (the last HISTORY_LIMIT of them).
  static std::vector<ToastMessage> Shown();
};

// Keeps the toasts of one engine; made by the first Toast::Show.
class ToastSystem final : public EngineSystem {
 public:
  explicit ToastSystem(Engine& engine) : engine_(engine) {}
  void Show(ToastMessage toast);
  const ToastMessage* Current() const;
  const std::deque<ToastMessage>& history() const { return history_; }

 private:
  Engine& engine_;
  bool hasCurrent_ = false;
  ToastMessage current_;
  std::deque<ToastMessage> history_;
};

}  // namespace sph

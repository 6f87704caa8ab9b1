#pragma once
// Beside a fail dialog's text, the picture of what ended the run. The
// dialog page holds one picture node per cause (hidden); Show puts up the
// cause's picture and moves the text to its right. The page is shared with
// other dialogs, so whatever hides the page takes the picture down with it:
// the next dialog opened there shows its text alone.
#include <array>
#include <optional>

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/Object.h"
#include "screens/FailCause.h"

namespace sph {
class GameObject;
class Text;
}  // namespace sph

class FailPicture : public sph::Component {
 public:
  std::array<sph::Ref<sph::GameObject>, FAIL_CAUSE_COUNT> pictures;  // by FailCause
  sph::Ref<sph::Text> content;  // the dialog's text
  // Where the text goes while a picture shows (canvas units, the text's parent).
  glm::vec2 textBesidePosition{0.0f};
  glm::vec2 textBesideSize{0.0f};

  // The picture of `cause` on the fail dialog `dialog`: at once when the
  // dialog is open, else as soon as it opens.
  static void Show(sph::GameObject* dialog, FailCause cause);
  // The cause pictured now, if any.
  std::optional<FailCause> shown() const { return shown_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply(FailCause cause);
  void Clear();

  std::optional<FailCause> pending_;
  std::optional<FailCause> shown_;
  bool haveTextPlace_ = false;
  glm::vec2 textPosition_{0.0f}, textSize_{0.0f};  // the text's own place
};

#pragma once
// Making tweens. Each function starts a tween on the current engine at once
// and returns its handle for the fluent settings (Tween.h):
//
//   Tweens::DORotate(ball, {30, 0, 0}, 1.5f);
//   Tweens::DOMoveY(ball, y - 1, 1)->SetEase(Ease::InOutQuad)->SetLoops(10, LoopType::Yoyo)
//       ->OnComplete([b = Ref<GameObject>(ball->gameObject())] { if (b) b->SetActive(false); });
//
// Durations are seconds; positions scene units (world or local as named);
// angles degrees. Transform tweens die with the Transform's GameObject and
// are found by Kill(transform) or Kill(gameObject). Single-axis moves write
// only their axis, so other motion on the remaining axes carries on. Given a
// null target a function logs an error and returns a handle that is already
// dead, so a chain of settings on it is harmless.
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>

#include <glm/glm.hpp>

#include "platform/Object.h"
#include "platform/Transform.h"
#include "platform/tween/PropertyTween.h"
#include "platform/tween/RotationTween.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace sph {

// A fading target: any Object-derived component with a glm::vec4 `color`
// (alpha in .a) or a float `alpha` (a fading group), as fields or as
// color()/SetColor(c) or alpha()/SetAlpha(a).
template <class T>
concept HasColorField = requires(T& t) {
  { t.color } -> std::convertible_to<glm::vec4>;
  t.color.a = 1.0f;
};
template <class T>
concept HasAlphaField = requires(T& t) { t.alpha = 1.0f; } && std::is_arithmetic_v<decltype(T::alpha)>;
template <class T>
concept HasColorAccessors = requires(T& t, glm::vec4 c) {
  { t.color() } -> std::convertible_to<glm::vec4>;
  t.SetColor(c);
};
template <class T>
concept HasAlphaAccessors = requires(T& t, float a) {
  { t.alpha() } -> std::convertible_to<float>;
  t.SetAlpha(a);
};
template <class T>
concept FadeTarget = std::derived_from<T, Object> &&
                     (HasColorField<T> || HasAlphaField<T> || HasColorAccessors<T> || HasAlphaAccessors<T>);

class Tweens {
 public:
  // ---- position ----
  static TweenPtr DOMove(Transform* target, glm::vec3 to, float duration);
  static TweenPtr DOMoveX(Transform* target, float to, float duration);
  static TweenPtr DOMoveY(Transform* target, float to, float duration);
  static TweenPtr DOMoveZ(Transform* target, float to, float duration);
  static TweenPtr DOLocalMove(Transform* target, glm::vec3 to, float duration);
  static TweenPtr DOLocalMoveX(Transform* target, float to, float duration);
  static TweenPtr DOLocalMoveY(Transform* target, float to, float duration);
  static TweenPtr DOLocalMoveZ(Transform* target, float to, float duration);

  // ---- rotation (Euler degrees; see RotationTween.h for the modes) ----
  static TweenPtr DORotate(Transform* target, glm::vec3 toDegrees, float duration, RotateMode mode = RotateMode::Fast);
  static TweenPtr DOLocalRotate(Transform* target, glm::vec3 toDegrees, float duration,
                                RotateMode mode = RotateMode::Fast);

  // ---- scale (local) ----
  static TweenPtr DOScale(Transform* target, glm::vec3 to, float duration);
  static TweenPtr DOScale(Transform* target, float to, float duration);

  // ---- punch and shake of local scale or local position (PunchTween.h, ShakeTween.h) ----
  static TweenPtr DOPunchScale(Transform* target, glm::vec3 punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
  static TweenPtr DOPunchPosition(Transform* target, glm::vec3 punch, float duration, int vibrato = 10,
                                  float elasticity = 1.0f);
  static TweenPtr DOShakeScale(Transform* target, float duration, float strength = 1.0f, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
  static TweenPtr DOShakeScale(Transform* target, float duration, glm::vec3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
  static TweenPtr DOShakePosition(Transform* target, float duration, float strength = 1.0f, int vibrato = 10,
                                  float randomness = 90.0f, bool fadeOut = true);
  static TweenPtr DOShakePosition(Transform* target, float duration, glm::vec3 strength, int vibrato = 10,
                                  float randomness = 90.0f, bool fadeOut = true);

  // ---- fade of an image's colour or a fading group's alpha (0 transparent … 1 opaque) ----
  template <FadeTarget T>
  static TweenPtr DOFade(T* target, float endAlpha, float duration);

  // ---- any value through a getter and a setter ----
  // V is float, glm::vec2, glm::vec3 or glm::vec4. Link the tween (SetLink)
  // to the object the setter writes into, so it dies with it.
  template <TweenValue V>
  static TweenPtr To(std::type_identity_t<std::function<V()>> getter,
                     std::type_identity_t<std::function<void(V)>> setter, V endValue, float duration);
  // A float counted from `from` to `to`; `onValue` gets every value written.
  static TweenPtr DOCounter(float from, float to, float duration, std::function<void(float)> onValue);

  // ---- sequences ----
  static SequencePtr Sequence();

  // ---- stopping ----
  // Kills the running tweens of `target` (a Transform, its GameObject, a
  // component, or a tween's link); returns how many.
  static int Kill(const void* target, bool complete = false);
  // Stops and discards every running tween; returns how many.
  static int KillAll(bool complete = false);
  // Running tweens of the current engine (0 when there is none).
  static size_t ActiveCount();

 private:
  // Starts `tween` on the current engine, or kills it with an error line
  // naming `what` when `valid` is false.
  static TweenPtr Start(const TweenPtr& tween, bool valid, const char* what);
  static void Bind(Tween& tween, const void* target, Object* life);
  // Binds `tween` to `target` (and its GameObject's life) and starts it.
  static TweenPtr OnTransform(Transform* target, const TweenPtr& tween, const char* what);
};

// ---------------------------------------------------------------- templates

template <FadeTarget T>
TweenPtr Tweens::DOFade(T* target, float endAlpha, float duration) {
  // The getter and setter run only while the target lives (the tween checks
  // its Ref first), so they may hold the pointer.
  std::function<float()> get;
  std::function<void(float)> set;
  if constexpr (HasColorField<T>) {
    get = [target] { return static_cast<float>(target->color.a); };
    set = [target](float a) { target->color.a = a; };
  } else if constexpr (HasAlphaField<T>) {
    get = [target] { return static_cast<float>(target->alpha); };
    set = [target](float a) { target->alpha = a; };
  } else if constexpr (HasColorAccessors<T>) {
    get = [target] { return static_cast<float>(glm::vec4(target->color()).a); };
    set = [target](float a) {
      glm::vec4 c = target->color();
      c.a = a;
      target->SetColor(c);
    };
  } else {
    get = [target] { return static_cast<float>(target->alpha()); };
    set = [target](float a) { target->SetAlpha(a); };
  }
  auto tween = std::make_shared<PropertyTween<float>>(std::move(get), std::move(set), endAlpha, duration);
  Bind(*tween, target, target);
  return Start(tween, target != nullptr, "DOFade");
}

template <TweenValue V>
TweenPtr Tweens::To(std::type_identity_t<std::function<V()>> getter,
                    std::type_identity_t<std::function<void(V)>> setter, V endValue, float duration) {
  const bool valid = getter && setter;
  auto tween = std::make_shared<PropertyTween<V>>(std::move(getter), std::move(setter), endValue, duration);
  return Start(tween, valid, "To");
}

}  // namespace sph

/*
 * Builds tweens over a Transform's position, rotation or scale and over a counted float, and hands
 * them to the current engine's TweenSystem. A Transform function makes closures that read and
 * write the value, wraps them in a tween and passes it to OnTransform, which binds the target
 * before Start adds the tween or marks it dead. Counters have no target and go straight to Start,
 * while sequences are added directly. The stopping and counting functions only look the system up
 * and never create it.
 */
#include "platform/tween/Tweens.h"

#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/tween/PunchTween.h"
#include "platform/tween/ShakeTween.h"
#include "platform/tween/TweenSystem.h"

namespace sph {

namespace {

using Vec3Tween = PropertyTween<glm::vec3>;

// Getters and setters over a Transform. They run only while the Transform's
// GameObject lives (the tween checks that first), so they may hold the pointer.
enum class Part { WORLD_POSITION, LOCAL_POSITION, LOCAL_SCALE };

// A null Transform gives an empty function, so the caller can still build a tween object to
// return; Start then kills that tween before the system ever sees it.
Vec3Tween::Getter Get(Transform* t, Part part) {
  if (!t) return {};
  switch (part) {
    case Part::WORLD_POSITION: return [t] { return t->Position(); };
    case Part::LOCAL_POSITION: return [t] { return t->LocalPosition(); };
    case Part::LOCAL_SCALE: return [t] { return t->LocalScale(); };
  }
  // Reached only by a value outside the enum, which gets an empty function like a null Transform.
  return {};
}

Vec3Tween::Setter Set(Transform* t, Part part) {
  if (!t) return {};
  switch (part) {
    case Part::WORLD_POSITION: return [t](glm::vec3 v) { t->SetPosition(v); };
    case Part::LOCAL_POSITION: return [t](glm::vec3 v) { t->SetLocalPosition(v); };
    case Part::LOCAL_SCALE: return [t](glm::vec3 v) { t->SetLocalScale(v); };
  }
  return {};
}

// One axis (0 x, 1 y, 2 z) of a position; the other axes are read fresh at
// every write, so motion on them by other code carries on.
TweenPtr AxisTween(Transform* t, Part part, int axis, float to, float duration) {
  // Reads the whole vector, replaces one component and writes it back. With axis 1 and v = 5, a
  // position that other code has just moved to (3, 1, 0) becomes (3, 5, 0).
  std::function<float()> get;
  std::function<void(float)> set;
  // For a null Transform both functions stay empty; a lambda around an empty getAll would count as
  // a usable function and throw when called.
  if (t) {
    auto getAll = Get(t, part);
    auto setAll = Set(t, part);
    get = [getAll, axis] { return getAll()[axis]; };
    set = [getAll, setAll, axis](float v) {
      glm::vec3 p = getAll();
      p[axis] = v;
      setAll(p);
    };
  }
  return std::make_shared<PropertyTween<float>>(std::move(get), std::move(set), to, duration);
}

}  // namespace

// SetTarget is protected in Tween; Tweens reaches it as a friend.
void Tweens::Bind(Tween& tween, const void* target, Object* life) { tween.SetTarget(target, life); }

// The tween itself must not be null, even when valid is false, because Die is called on it. A
// rejected tween is never added to the system, yet the caller still gets a real handle to chain
// settings on.
TweenPtr Tweens::Start(const TweenPtr& tween, bool valid, const char* what) {
  if (!valid) {
    Log::Error(std::string("Tweens.") + what + ": no target given; the tween does nothing");
    tween->Die();
    return tween;
  }
  TweenSystem::Of(Engine::Current()).Add(tween);
  return tween;
}

TweenPtr Tweens::OnTransform(Transform* target, const TweenPtr& tween, const char* what) {
  // The target and the life are two different objects: the Transform identifies the tween, while
  // its GameObject decides when the tween dies. The null test is needed because this runs before
  // Start rejects a null target.
  Bind(*tween, target, target ? target->gameObject() : nullptr);
  return Start(tween, target != nullptr, what);
}

// ---------------------------------------------------------------- position

TweenPtr Tweens::DOMove(Transform* target, glm::vec3 to, float duration) {
  // These closures carry the whole vector, so each write sets all three axes, unlike the
  // single-axis moves.
  return OnTransform(target,
                     std::make_shared<Vec3Tween>(Get(target, Part::WORLD_POSITION), Set(target, Part::WORLD_POSITION),
                                                 to, duration),
                     "DOMove");
}
TweenPtr Tweens::DOMoveX(Transform* target, float to, float duration) {
  return OnTransform(target, AxisTween(target, Part::WORLD_POSITION, 0, to, duration), "DOMoveX");
}
TweenPtr Tweens::DOMoveY(Transform* target, float to, float duration) {
  return OnTransform(target, AxisTween(target, Part::WORLD_POSITION, 1, to, duration), "DOMoveY");
}
TweenPtr Tweens::DOMoveZ(Transform* target, float to, float duration) {
  return OnTransform(target, AxisTween(target, Part::WORLD_POSITION, 2, to, duration), "DOMoveZ");
}
TweenPtr Tweens::DOLocalMove(Transform* target, glm::vec3 to, float duration) {
  return OnTransform(target,
                     std::make_shared<Vec3Tween>(Get(target, Part::LOCAL_POSITION), Set(target, Part::LOCAL_POSITION),
                                                 to, duration),
                     "DOLocalMove");
}
TweenPtr Tweens::DOLocalMoveX(Transform* target, float to, float duration) {
  return OnTransform(target, AxisTween(target, Part::LOCAL_POSITION, 0, to, duration), "DOLocalMoveX");
}
TweenPtr Tweens::DOLocalMoveY(Transform* target, float to, float duration) {
  return OnTransform(target, AxisTween(target, Part::LOCAL_POSITION, 1, to, duration), "DOLocalMoveY");
}
TweenPtr Tweens::DOLocalMoveZ(Transform* target, float to, float duration) {
  return OnTransform(target, AxisTween(target, Part::LOCAL_POSITION, 2, to, duration), "DOLocalMoveZ");
}

// ---------------------------------------------------------------- rotation and scale

TweenPtr Tweens::DORotate(Transform* target, glm::vec3 toDegrees, float duration, RotateMode mode) {
  RotationTween::Getter get;
  RotationTween::Setter set;
  // Without this test a null target would still produce non-empty closures, and calling them would
  // dereference the null pointer.
  if (target) {
    get = [target] { return target->Rotation(); };
    set = [target](glm::quat q) { target->SetRotation(q); };
  }
  // The closures deal in quaternions while toDegrees is passed on unchanged, so the conversion
  // from degrees is left to RotationTween.
  return OnTransform(target, std::make_shared<RotationTween>(get, set, toDegrees, duration, mode), "DORotate");
}

TweenPtr Tweens::DOLocalRotate(Transform* target, glm::vec3 toDegrees, float duration, RotateMode mode) {
  RotationTween::Getter get;
  RotationTween::Setter set;
  if (target) {
    get = [target] { return target->LocalRotation(); };
    set = [target](glm::quat q) { target->SetLocalRotation(q); };
  }
  return OnTransform(target, std::make_shared<RotationTween>(get, set, toDegrees, duration, mode),
                     "DOLocalRotate");
}

TweenPtr Tweens::DOScale(Transform* target, glm::vec3 to, float duration) {
  return OnTransform(
      target, std::make_shared<Vec3Tween>(Get(target, Part::LOCAL_SCALE), Set(target, Part::LOCAL_SCALE), to, duration),
      "DOScale");
}
TweenPtr Tweens::DOScale(Transform* target, float to, float duration) {
  // One number fills all three components, so an uneven scale loses its proportions: (1, 2, 1)
  // scaled to 2 ends at (2, 2, 2), not (2, 4, 2).
  return DOScale(target, glm::vec3(to), duration);
}

// ---------------------------------------------------------------- punch and shake

TweenPtr Tweens::DOPunchScale(Transform* target, glm::vec3 punch, float duration, int vibrato, float elasticity) {
  // Writes the same local scale as DOScale, so the two running at once on one Transform overwrite
  // each other.
  return OnTransform(target,
                     std::make_shared<PunchTween>(Get(target, Part::LOCAL_SCALE), Set(target, Part::LOCAL_SCALE), punch,
                                                  duration, vibrato, elasticity),
                     "DOPunchScale");
}
TweenPtr Tweens::DOPunchPosition(Transform* target, glm::vec3 punch, float duration, int vibrato,
                                 float elasticity) {
  return OnTransform(target,
                     std::make_shared<PunchTween>(Get(target, Part::LOCAL_POSITION), Set(target, Part::LOCAL_POSITION),
                                                  punch, duration, vibrato, elasticity),
                     "DOPunchPosition");
}
TweenPtr Tweens::DOShakeScale(Transform* target, float duration, float strength, int vibrato, float randomness,
                              bool fadeOut) {
  // A strength of 0.5 becomes (0.5, 0.5, 0.5). The vector overload does the work, so both report
  // errors under the same name.
  return DOShakeScale(target, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
TweenPtr Tweens::DOShakeScale(Transform* target, float duration, glm::vec3 strength, int vibrato, float randomness,
                              bool fadeOut) {
  return OnTransform(target,
                     std::make_shared<ShakeTween>(Get(target, Part::LOCAL_SCALE), Set(target, Part::LOCAL_SCALE),
                                                  duration, strength, vibrato, randomness, fadeOut),
                     "DOShakeScale");
}
TweenPtr Tweens::DOShakePosition(Transform* target, float duration, float strength, int vibrato, float randomness,
                                 bool fadeOut) {
  return DOShakePosition(target, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
TweenPtr Tweens::DOShakePosition(Transform* target, float duration, glm::vec3 strength, int vibrato,
                                 float randomness, bool fadeOut) {
  return OnTransform(target,
                     std::make_shared<ShakeTween>(Get(target, Part::LOCAL_POSITION), Set(target, Part::LOCAL_POSITION),
                                                  duration, strength, vibrato, randomness, fadeOut),
                     "DOShakePosition");
}

// ---------------------------------------------------------------- values, sequences, stopping

TweenPtr Tweens::DOCounter(float from, float to, float duration, std::function<void(float)> onValue) {
  // Both closures share this heap value, which outlives the call for as long as either of them
  // exists. It starts at `from`, so that is what the getter returns until the first write.
  auto value = std::make_shared<float>(from);
  // Must be read before onValue is moved into the setter below, since a moved-from std::function
  // no longer tells whether one was given.
  const bool valid = static_cast<bool>(onValue);
  auto tween = std::make_shared<PropertyTween<float>>(
      [value] { return *value; },
      [value, onValue = std::move(onValue)](float v) {
        *value = v;
        // The value is stored first, so the getter already agrees with what the listener is told.
        onValue(v);
      },
      to, duration);
  // Nothing is bound here, so unless the caller adds a link the counter is dropped when the scene
  // unloads.
  return Start(tween, valid, "DOCounter");
}

SequencePtr Tweens::Sequence() {
  // The qualified name is needed because inside this class plain Sequence means this function.
  auto sequence = std::make_shared<sph::Sequence>();
  // Goes in empty. The system does not step it before its next Update, which leaves the caller
  // time to fill it.
  TweenSystem::Of(Engine::Current()).Add(sequence);
  return sequence;
}

int Tweens::Kill(const void* target, bool complete) {
  // Null when there is no engine or no tween system yet; then nothing can be running and the
  // answer is 0.
  TweenSystem* s = TweenSystem::Current();
  return s ? s->Kill(target, complete) : 0;
}

int Tweens::KillAll(bool complete) {
  TweenSystem* s = TweenSystem::Current();
  return s ? s->KillAll(complete) : 0;
}

size_t Tweens::ActiveCount() {
  TweenSystem* s = TweenSystem::Current();
  return s ? s->ActiveCount() : 0;
}

}  // namespace sph

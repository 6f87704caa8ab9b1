#pragma once
// Android's native-object bridge as the game sees it: find a class by name,
// call its class-wide methods and read its class-wide fields, call methods
// and read fields of the objects it hands back. On Android a binding to the
// platform's native interface would stand behind these calls.
//
// On the desktop Platform() answers LINUX and the game calls nothing here.
// Tests select the Android path with SetPlatform(ANDROID); the bridge then
// acts as a recording fake: every call is kept in order with its arguments
// (Calls), objects are handles numbered from 1 in the order they were handed
// out, and answers come from a table the test fills (SetAnswer), so the
// exact call sequence of a start-up or a paid event can be checked.
// Without an answer a call returns a new object handle when the member's
// name starts with "get" or names an object-valued field listed by
// SetObjectMember, and nothing otherwise.
//
// Called while the platform is not Android, every operation logs one error
// line and does nothing (a guard for code that forgot to check Platform()).
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sph {

enum class RuntimePlatform { LINUX, ANDROID };

// A class or an object on the other side. id 0 is "none".
struct NativeHandle {
  int id = 0;
  std::string className;  // the class it is, or belongs to
  bool isClass = false;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(const NativeHandle&, const NativeHandle&) = default;
};

using NativeValue = std::variant<std::monostate, bool, int32_t, int64_t, std::string, NativeHandle>;

struct NativeCall {
  enum class Kind { FIND_CLASS, CALL_STATIC, GET_STATIC, CALL, GET };
  Kind kind = Kind::FIND_CLASS;
  NativeHandle target;   // the class or object (for FIND_CLASS: the handle handed out)
  std::string member;    // method or field; for FIND_CLASS the class name
  std::vector<NativeValue> args;
};

class NativeBridge {
 public:
  static RuntimePlatform Platform();
  static void SetPlatform(RuntimePlatform platform);

  static NativeHandle FindClass(std::string_view className);
  static NativeValue CallStatic(const NativeHandle& cls, std::string_view method, std::vector<NativeValue> args = {});
  static NativeValue GetStatic(const NativeHandle& cls, std::string_view field);
  static NativeValue Call(const NativeHandle& object, std::string_view method, std::vector<NativeValue> args = {});
  static NativeValue Get(const NativeHandle& object, std::string_view field);

  // ---- the recording fake ----
  static std::vector<NativeCall> Calls();
  static void ClearCalls();
  // The value `member` (a method or field name) answers from now on, on any
  // class or object.
  static void SetAnswer(std::string member, NativeValue value);
  // Fields that hold objects (read with GetStatic / Get they hand out a handle).
  static void SetObjectMember(std::string member);
  // Platform LINUX, no calls, no answers, handles numbered from 1 again.
  static void Reset();
};

// Reads a value of one type, or `fallback` when the value holds another.
template <class T>
T NativeAs(const NativeValue& v, T fallback = T{}) {
  if (const T* p = std::get_if<T>(&v)) return *p;
  return fallback;
}

}  // namespace sph

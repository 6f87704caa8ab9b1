#pragma once
// nlohmann::json destroys an array or object by moving every descendant
// through a heap-allocated stack. That keeps a deeply nested document from
// overflowing the call stack, but costs a move and a stack push per node,
// which for a course description is more than building it. Documents whose
// shape is known to be shallow come apart several times faster leaves first.
class JsonTeardown {
 public:
  // Empties `j` from the leaves up, through at most `depth` levels of arrays
  // and objects (`j` itself is the first); whatever lies deeper is left to the
  // library's own, stack-safe destruction. `j` is left an empty array or
  // object, or as it was if it is neither.
  template <typename Json>
  static void Clear(Json& j, int depth) {
    if (depth <= 0) return;
    if (auto* a = j.template get_ptr<typename Json::array_t*>()) {
      for (auto& child : *a) Clear(child, depth - 1);
      a->clear();
    } else if (auto* o = j.template get_ptr<typename Json::object_t*>()) {
      for (auto& member : *o) Clear(member.second, depth - 1);
      o->clear();
    }
  }
};

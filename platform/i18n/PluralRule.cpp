/*
 * Compiles the plural expression of a catalogue into a tree and evaluates it to pick a form for a
 * count. Parse cuts the two fields out of the header value, has the Parser build the tree, and
 * tries a range of counts before it accepts the rule. FormFor evaluates the same tree for one
 * count and keeps the result within the number of forms. Failure travels as a null node while
 * parsing and as false while evaluating, so no exception is needed for a bad expression.
 */
#include "platform/i18n/PluralRule.h"

#include <cctype>

namespace sph {

// One step of the expression. NUM uses value and VAR uses no other field; NOT has its operand in
// a, the binary operators use a and b, and COND holds its test in a and its two branches in b and
// c.
struct PluralRule::Node {
  enum class Op { NUM, VAR, NOT, MUL, DIV, MOD, ADD, SUB, LT, LE, GT, GE, EQ, NE, AND, OR, COND };
  Op op = Op::NUM;
  uint64_t value = 0;
  std::unique_ptr<Node> a, b, c;
};

namespace {

using Node = PluralRule::Node;
using Op = Node::Op;

// Recursive descent over C's precedence, lowest first: ?: || && ==/!= relational +- */% unary.
class Parser {
 public:
  explicit Parser(std::string_view s) : s_(s) {}

  std::unique_ptr<Node> Whole(std::string& error) {
    std::unique_ptr<Node> n = Conditional(0);
    Skip();
    // Text left after a complete expression is an error: "n 1" parses n and then stops at the 1.
    if (n && pos_ != s_.size()) Fail("unexpected '" + std::string(1, s_[pos_]) + "'");
    if (!n || !error_.empty()) {
      error = error_.empty() ? "bad expression" : error_;
      return nullptr;
    }
    return n;
  }

 private:
  std::string_view s_;
  size_t pos_ = 0;
  std::string error_;

  // Keeps the first message only. The levels above may fail as a consequence, and the first
  // position is the one that points at the cause.
  void Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why) + " at " + std::to_string(pos_);
  }
  void Skip() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }
  // Skips white space before it compares, and moves past the token only on a match, so callers can
  // try one token after another from the same place.
  bool Eat(std::string_view tok) {
    Skip();
    if (s_.substr(pos_, tok.size()) != tok) return false;
    pos_ += tok.size();
    return true;
  }
  static std::unique_ptr<Node> Make(Op op, std::unique_ptr<Node> a, std::unique_ptr<Node> b = nullptr) {
    auto n = std::make_unique<Node>();
    n->op = op;
    n->a = std::move(a);
    n->b = std::move(b);
    return n;
  }
  // Limits the recursion. The depth grows with a '!', a parenthesis or a branch of ?:, and passes
  // unchanged through the binary levels. A chain such as n+n+n adds tree levels without adding
  // depth; the length limit in Parse bounds those.
  bool TooDeep(int depth) {
    if (depth <= PluralRule::MAX_DEPTH) return false;
    Fail("nested deeper than " + std::to_string(PluralRule::MAX_DEPTH));
    return true;
  }

  std::unique_ptr<Node> Conditional(int depth) {
    if (TooDeep(depth)) return nullptr;
    std::unique_ptr<Node> test = Or(depth);
    if (!test || !Eat("?")) return test;
    // The branches call Conditional again, which groups to the right as in C: "n==1 ? 0 : n==2 ? 1
    // : 2" reads everything after the first ':' as the second branch.
    std::unique_ptr<Node> yes = Conditional(depth + 1);
    if (!yes) return nullptr;
    if (!Eat(":")) {
      Fail("expected ':'");
      return nullptr;
    }
    std::unique_ptr<Node> no = Conditional(depth + 1);
    if (!no) return nullptr;
    auto n = Make(Op::COND, std::move(test), std::move(yes));
    n->c = std::move(no);
    return n;
  }
  // This and the binary levels below work alike: read one operand of the next tighter level, then
  // fold each further operand into the left side. So "10 - 3 - 2" becomes (10 - 3) - 2 = 5. A
  // missing right operand gives up the whole expression.
  std::unique_ptr<Node> Or(int depth) {
    std::unique_ptr<Node> l = And(depth);
    while (l && Eat("||")) {
      std::unique_ptr<Node> r = And(depth);
      if (!r) return nullptr;
      l = Make(Op::OR, std::move(l), std::move(r));
    }
    return l;
  }
  std::unique_ptr<Node> And(int depth) {
    std::unique_ptr<Node> l = Equality(depth);
    while (l && Eat("&&")) {
      std::unique_ptr<Node> r = Equality(depth);
      if (!r) return nullptr;
      l = Make(Op::AND, std::move(l), std::move(r));
    }
    return l;
  }
  std::unique_ptr<Node> Equality(int depth) {
    std::unique_ptr<Node> l = Relational(depth);
    while (l) {
      Op op;
      if (Eat("==")) op = Op::EQ;
      else if (Eat("!=")) op = Op::NE;
      else break;
      std::unique_ptr<Node> r = Relational(depth);
      if (!r) return nullptr;
      l = Make(op, std::move(l), std::move(r));
    }
    return l;
  }
  std::unique_ptr<Node> Relational(int depth) {
    std::unique_ptr<Node> l = Additive(depth);
    while (l) {
      Op op;
      // The two-character operators come first. Trying "<" before "<=" would take the '<' and
      // leave a stray '=' for the operand.
      if (Eat("<=")) op = Op::LE;
      else if (Eat(">=")) op = Op::GE;
      else if (Eat("<")) op = Op::LT;
      else if (Eat(">")) op = Op::GT;
      else break;
      std::unique_ptr<Node> r = Additive(depth);
      if (!r) return nullptr;
      l = Make(op, std::move(l), std::move(r));
    }
    return l;
  }
  std::unique_ptr<Node> Additive(int depth) {
    std::unique_ptr<Node> l = Multiplicative(depth);
    while (l) {
      Op op;
      if (Eat("+")) op = Op::ADD;
      else if (Eat("-")) op = Op::SUB;
      else break;
      std::unique_ptr<Node> r = Multiplicative(depth);
      if (!r) return nullptr;
      l = Make(op, std::move(l), std::move(r));
    }
    return l;
  }
  std::unique_ptr<Node> Multiplicative(int depth) {
    std::unique_ptr<Node> l = Unary(depth);
    while (l) {
      Op op;
      if (Eat("*")) op = Op::MUL;
      else if (Eat("/")) op = Op::DIV;
      else if (Eat("%")) op = Op::MOD;
      else break;
      std::unique_ptr<Node> r = Unary(depth);
      if (!r) return nullptr;
      l = Make(op, std::move(l), std::move(r));
    }
    return l;
  }
  std::unique_ptr<Node> Unary(int depth) {
    if (TooDeep(depth)) return nullptr;
    Skip();
    // "!=" is never a prefix, so a lone '!' here is the negation.
    if (Eat("!")) {
      // The operand is another unary and not a comparison, so "!n == 1" means (!n) == 1, as in C.
      std::unique_ptr<Node> a = Unary(depth + 1);
      return a ? Make(Op::NOT, std::move(a)) : nullptr;
    }
    if (Eat("(")) {
      std::unique_ptr<Node> inner = Conditional(depth + 1);
      if (!inner) return nullptr;
      if (!Eat(")")) {
        Fail("expected ')'");
        return nullptr;
      }
      // No node is made for parentheses; the shape of the tree already holds the grouping.
      return inner;
    }
    Skip();
    // The letter must stand alone: in "n1" or "nx" it is not taken as the variable and ends in the
    // error below.
    if (pos_ < s_.size() && s_[pos_] == 'n' &&
        (pos_ + 1 == s_.size() || !std::isalnum(static_cast<unsigned char>(s_[pos_ + 1])))) {
      ++pos_;
      auto n = std::make_unique<Node>();
      n->op = Op::VAR;
      return n;
    }
    if (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
      uint64_t v = 0;
      while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
        // Checked before each further digit, so the largest number accepted is 10,000,000,009, far
        // below the limit of 64 bits. The multiplication cannot overflow.
        if (v > 1'000'000'000) {
          Fail("number too large");
          return nullptr;
        }
        v = v * 10 + static_cast<uint64_t>(s_[pos_++] - '0');
      }
      // A fresh node already has the operation NUM, so only the value is set.
      auto n = std::make_unique<Node>();
      n->value = v;
      return n;
    }
    Fail(pos_ < s_.size() ? "unexpected '" + std::string(1, s_[pos_]) + "'" : std::string("expression ends early"));
    return nullptr;
  }
};

// False when the expression divides by zero for this n.
bool Evaluate(const Node& e, uint64_t n, uint64_t& out) {
  // All arithmetic is unsigned, so with n = 0 the expression n - 2 wraps to a huge number and is
  // not negative. Comparisons and logical operators give 0 or 1, which lets "n != 1" serve
  // directly as a form number.
  uint64_t a = 0, b = 0;
  switch (e.op) {
    case Op::NUM: out = e.value; return true;
    case Op::VAR: out = n; return true;
    case Op::NOT:
      if (!Evaluate(*e.a, n, a)) return false;
      out = !a;
      return true;
    case Op::AND:
      if (!Evaluate(*e.a, n, a)) return false;
      // The right side is skipped once the left decides, as in C: "n != 0 && 10 % n" gives 0 for n
      // = 0 and does not fail on the division.
      if (!a) return out = 0, true;
      if (!Evaluate(*e.b, n, b)) return false;
      out = b != 0;
      return true;
    case Op::OR:
      if (!Evaluate(*e.a, n, a)) return false;
      if (a) return out = 1, true;
      if (!Evaluate(*e.b, n, b)) return false;
      out = b != 0;
      return true;
    case Op::COND:
      if (!Evaluate(*e.a, n, a)) return false;
      // Evaluates the chosen branch alone, so a division by zero in the other one does not matter.
      return Evaluate(a ? *e.b : *e.c, n, out);
    default: break;
  }
  // The operators left at this point need both operands, so they are evaluated once here for the
  // whole switch below.
  if (!Evaluate(*e.a, n, a) || !Evaluate(*e.b, n, b)) return false;
  switch (e.op) {
    case Op::MUL: out = a * b; return true;
    case Op::DIV: if (b == 0) return false; out = a / b; return true;
    case Op::MOD: if (b == 0) return false; out = a % b; return true;
    case Op::ADD: out = a + b; return true;
    case Op::SUB: out = a - b; return true;
    case Op::LT: out = a < b; return true;
    case Op::LE: out = a <= b; return true;
    case Op::GT: out = a > b; return true;
    case Op::GE: out = a >= b; return true;
    case Op::EQ: out = a == b; return true;
    case Op::NE: out = a != b; return true;
    default: return false;
  }
}

// The text after `key=` up to the next ';' (or the end), trimmed.
std::optional<std::string_view> Field(std::string_view value, std::string_view key) {
  for (size_t at = value.find(key); at != std::string_view::npos; at = value.find(key, at + 1)) {
    // The key must begin a field. In "nplurals=2; plural=(n != 1);" the search for "plural" first
    // hits the inside of "nplurals", where an 'n' stands before it, and moves on to the real
    // field, which gives "(n != 1)".
    const bool starts = at == 0 || value[at - 1] == ';' || std::isspace(static_cast<unsigned char>(value[at - 1]));
    size_t p = at + key.size();
    while (p < value.size() && value[p] == ' ') ++p;
    if (!starts || p >= value.size() || value[p] != '=') continue;
    const size_t end = value.find(';', p + 1);
    std::string_view f = value.substr(p + 1, end == std::string_view::npos ? std::string_view::npos : end - p - 1);
    while (!f.empty() && std::isspace(static_cast<unsigned char>(f.front()))) f.remove_prefix(1);
    while (!f.empty() && std::isspace(static_cast<unsigned char>(f.back()))) f.remove_suffix(1);
    return f;
  }
  return std::nullopt;
}

}  // namespace

PluralRule::PluralRule() = default;

std::optional<PluralRule> PluralRule::Parse(std::string_view value, std::string& error) {
  if (value.size() > MAX_TEXT) {
    error = "Plural-Forms longer than " + std::to_string(MAX_TEXT) + " characters";
    return std::nullopt;
  }
  const std::optional<std::string_view> count = Field(value, "nplurals");
  const std::optional<std::string_view> expr = Field(value, "plural");
  if (!count || !expr) {
    error = "Plural-Forms without nplurals= and plural=";
    return std::nullopt;
  }
  // One digit is read, from 1 up to the limit; "0", "12" and an empty value are refused.
  if (count->size() != 1 || (*count)[0] < '1' || (*count)[0] > '0' + MAX_FORMS) {
    error = "nplurals must be 1 … " + std::to_string(MAX_FORMS) + ", not '" + std::string(*count) + "'";
    return std::nullopt;
  }
  PluralRule rule;
  rule.forms_ = (*count)[0] - '0';
  std::string why;
  std::unique_ptr<Node> root = Parser(*expr).Whole(why);
  if (!root) {
    error = "plural expression: " + why;
    return std::nullopt;
  }
  // Tries the counts from 0 to CHECKED_COUNTS, so a rule that fails on an ordinary number is
  // refused at load time. With nplurals=2 and plural=n%3, n = 2 gives form 2, but only 0 and 1
  // exist.
  for (uint64_t n = 0; n <= CHECKED_COUNTS; ++n) {
    uint64_t form = 0;
    if (!Evaluate(*root, n, form)) {
      error = "plural expression divides by zero for n = " + std::to_string(n);
      return std::nullopt;
    }
    if (form >= static_cast<uint64_t>(rule.forms_)) {
      error = "plural expression gives form " + std::to_string(form) + " for n = " + std::to_string(n) + " of " +
              std::to_string(rule.forms_);
      return std::nullopt;
    }
  }
  rule.root_ = std::move(root);
  return rule;
}

int PluralRule::FormFor(uint64_t n) const {
  // Without an expression the choice is the English one: form 0 for exactly one, form 1 for any
  // other count, 0 included. With a single form the answer is 0.
  if (!root_) return n == 1 || forms_ < 2 ? 0 : 1;
  uint64_t form = 0;
  if (!Evaluate(*root_, n, form)) return 0;
  // Counts beyond the tried range can still give a form that is too high or divide by zero. They
  // get the last form or form 0, so the result is a valid index for the caller.
  return form < static_cast<uint64_t>(forms_) ? static_cast<int>(form) : forms_ - 1;
}

}  // namespace sph

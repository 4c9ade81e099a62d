#include "rules/CalcExpress.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>

#include "model/Messages.h"

// Token and node kinds share one numbering.
enum : int {
  kEnd = 0,
  kOpen = 1,
  kClose = 2,
  kPlus = 3,
  kMinus = 4,
  kTimes = 5,
  kDivide = 6,
  kNumber = 7,
  kVariable = 8,
  kNegate = 9,
  kCos = 10,
  kSin,
  kTg,
  kCtg,
  kAbs,
  kSgn,
  kSqrt,
  kLn,
  kExp,
  kArcsin,
  kArccos,
  kArctg,
  kArcctg,
  kSh,
  kCh,
  kTh,
  kCth,
  kHeaviside = 27,
  kPower = 31,
  kSlot = 32  // a value given at evaluation (never a token)
};

struct TExprNode {
  int kind = 0;
  std::string text;        // number text, variable index or function word
  long double number = 0;  // number nodes: the value of text
  int variable = -1;       // variable nodes: the index in Variables; slot nodes: the slot
  bool negate = false;     // slot nodes: the value is negated (a "-" read into the number)
  int depth = 1;           // height of the subtree
  std::unique_ptr<TExprNode> left, right;
};

TCalcExpress CalcExpress1;

namespace {

struct ParseFailure {};
// A placeholder of a slot formula not read as a number of its own.
struct PlaceholderRunsOn {};

// The text of the digits of a placeholder ("0" or "-1" with its sign).
constexpr std::string_view kPlaceholderDigits = "0";

struct FunctionWord {
  const char* word;
  int kind;
};
const FunctionWord kFunctionWords[] = {{"cos", kCos},
                                       {"sin", kSin},
                                       {"tg", kTg},
                                       {"ctg", kCtg},
                                       {"abs", kAbs},
                                       {"sgn", kSgn},
                                       {"sign", kSgn},
                                       {"sqrt", kSqrt},
                                       {"ln", kLn},
                                       {"exp", kExp},
                                       {"arcsin", kArcsin},
                                       {"arccos", kArccos},
                                       {"arctg", kArctg},
                                       {"arcctg", kArcctg},
                                       {"sh", kSh},
                                       {"ch", kCh},
                                       {"th", kTh},
                                       {"cth", kCth},
                                       {"heaviside", kHeaviside},
                                       {"h", kHeaviside}};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

// The value of a well-formed number text ("-"? digits [. digits] [e [+-] digits]).
// A value beyond the range of long double becomes infinity (and fails
// evaluation); one below its least subnormal becomes 0.
long double NumberValue(const std::string& text) {
  long double v = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [p, ec] = std::from_chars(first, last, v);
  if (ec == std::errc()) return v;
  // Beyond the normal range, where from_chars gives no value: strtold gives
  // the subnormal, 0 or infinity. It reads the locale's radix character, so
  // the number goes in without one: "1.25e-4940" as "125e-4942".
  std::string digits;
  long long exponent = 0;
  bool afterPoint = false;
  std::size_t i = 0;
  for (; i < text.size() && text[i] != 'e'; ++i) {
    if (text[i] == '.') {
      afterPoint = true;
      continue;
    }
    digits += text[i];
    if (afterPoint) --exponent;
  }
  if (i < text.size()) {
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long written = 0;
    for (; i < text.size(); ++i) written = std::min(written * 10 + (text[i] - '0'), 1000000000LL);
    exponent += negative ? -written : written;
  }
  digits += 'e' + std::to_string(exponent);
  return std::strtold(digits.c_str(), nullptr);
}

class Parser {
 public:
  Parser(std::string_view text, const std::vector<std::string>& variables, char separator,
         std::span<const TSlotPlace> places = {})
      : s_(text), variables_(variables), separator_(separator), places_(places) {}

  std::unique_ptr<TExprNode> Parse() {
    auto root = ParseExpression();
    if (parenDepth_ != 0) throw ParseFailure();
    // A placeholder read into a token beside it (a number it follows, as in
    // "1e+0", or a name) is no leaf of its own: the tree is not the one the
    // text with its value in it gives.
    if (placesRead_ != places_.size()) throw PlaceholderRunsOn();
    return root;
  }

 private:
  std::string_view s_;
  const std::vector<std::string>& variables_;
  char separator_;
  std::span<const TSlotPlace> places_;
  std::size_t pos_ = 0;
  std::size_t tokenStart_ = 0;  // where the current token begins
  int parenDepth_ = 0;
  int kindBeforeLast_ = 0;
  int lastKind_ = 0;
  int kind_ = kEnd;   // the current token
  std::string text_;  // its text
  int nesting_ = 0;   // depth of ParseExpression calls
  std::size_t placesRead_ = 0;  // placeholders read as leaves of their own

  [[noreturn]] static void Fail() { throw ParseFailure(); }

  std::unique_ptr<TExprNode> Leaf(int kind) {
    auto n = std::make_unique<TExprNode>();
    n->kind = kind;
    n->text = text_;
    if (kind == kNumber && !places_.empty()) {
      const bool minus = !text_.empty() && text_[0] == '-';
      const std::size_t digitAt = tokenStart_ + (minus ? 1 : 0);
      for (const TSlotPlace& p : places_) {
        if (p.DigitAt != digitAt) continue;
        // The number must be the placeholder's digit alone.
        if (std::string_view(text_).substr(minus ? 1 : 0) != (p.Negative ? "1" : kPlaceholderDigits))
          throw PlaceholderRunsOn();
        ++placesRead_;
        n->kind = kSlot;
        n->variable = p.Slot;
        n->negate = minus && !p.Negative;
        return n;
      }
    }
    if (kind == kNumber) {
      std::string t = text_;
      for (char& c : t)
        if (c == separator_) c = '.';
      n->number = NumberValue(t);
    } else if (kind == kVariable) {
      n->variable = std::stoi(text_);
    }
    return n;
  }

  static std::unique_ptr<TExprNode> Node(int kind, std::unique_ptr<TExprNode> left,
                                         std::unique_ptr<TExprNode> right = nullptr) {
    auto n = std::make_unique<TExprNode>();
    n->kind = kind;
    int d = left ? left->depth : 0;
    if (right && right->depth > d) d = right->depth;
    n->depth = d + 1;
    n->left = std::move(left);
    n->right = std::move(right);
    if (n->depth > TCalcExpress::kMaxDepth) Fail();
    return n;
  }

  // Digits, then optionally the separator and at least one digit, then
  // optionally e, a sign and at least one digit.
  void ParseNumber(std::string& out) {
    std::size_t start = pos_;
    while (pos_ < s_.size() && IsDigit(s_[pos_])) ++pos_;
    if (pos_ < s_.size() && s_[pos_] == separator_) {
      ++pos_;
      if (pos_ >= s_.size() || !IsDigit(s_[pos_])) Fail();
      while (pos_ < s_.size() && IsDigit(s_[pos_])) ++pos_;
    }
    if (pos_ < s_.size() && s_[pos_] == 'e') {
      ++pos_;
      if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
      if (pos_ >= s_.size() || !IsDigit(s_[pos_])) Fail();
      while (pos_ < s_.size() && IsDigit(s_[pos_])) ++pos_;
    }
    out.append(s_.substr(start, pos_ - start));
  }

  void NextToken() {
    while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
    if (pos_ >= s_.size()) {
      kind_ = kEnd;
      text_.clear();
      return;
    }
    text_.clear();
    tokenStart_ = pos_;
    char c = s_[pos_];
    int kind;
    switch (c) {
      case '(':
        kind = kOpen;
        ++pos_;
        break;
      case ')':
        kind = kClose;
        ++pos_;
        break;
      case '+':
        kind = kPlus;
        ++pos_;
        break;
      case '*':
        kind = kTimes;
        ++pos_;
        break;
      case '/':
        kind = kDivide;
        ++pos_;
        break;
      case '^':
        kind = kPower;
        ++pos_;
        break;
      case '-':
        if (pos_ + 1 < s_.size() && IsDigit(s_[pos_ + 1]) &&
            (lastKind_ == kEnd || lastKind_ == kOpen)) {
          ++pos_;
          text_ = '-';
          ParseNumber(text_);
          kind = kNumber;
        } else {
          kind = kMinus;
          ++pos_;
        }
        break;
      default:
        if (IsDigit(c)) {
          ParseNumber(text_);
          kind = kNumber;
        } else if (IsLetter(c)) {
          std::size_t start = pos_;
          while (pos_ < s_.size() && (IsLetter(s_[pos_]) || IsDigit(s_[pos_]))) ++pos_;
          std::string_view name = s_.substr(start, pos_ - start);
          kind = kVariable;
          for (const FunctionWord& f : kFunctionWords)
            if (name == f.word) {
              kind = f.kind;
              text_ = f.word;
            }
          if (kind == kVariable) {
            int index = -1;
            for (std::size_t i = 0; i < variables_.size(); ++i)
              if (SameNameIgnoringCase(variables_[i], name)) {
                index = static_cast<int>(i);
                break;
              }
            text_ = std::to_string(index);
          }
        } else {
          Fail();  // a character outside the token set
        }
    }
    kind_ = kind;
    kindBeforeLast_ = lastKind_;
    lastKind_ = kind;
  }

  // sum := term { ("+" | "-") term }, ending at ")" (consumed) or the end.
  std::unique_ptr<TExprNode> ParseExpression() {
    if (++nesting_ > TCalcExpress::kMaxDepth) Fail();
    auto left = ParseTerm();
    for (;;) {
      if (kind_ == kPlus || kind_ == kMinus) {
        int op = kind_;
        auto right = ParseTerm();
        left = Node(op, std::move(left), std::move(right));
      } else if (kind_ == kClose) {
        --parenDepth_;
        break;
      } else if (kind_ == kEnd) {
        break;
      } else {
        Fail();
      }
    }
    --nesting_;
    return left;
  }

  // term := [sign] factor { ("*" | "/") factor }
  std::unique_ptr<TExprNode> ParseTerm() {
    NextToken();
    bool negate = false;
    if ((kind_ == kMinus || kind_ == kPlus) &&
        (kindBeforeLast_ == kEnd || kindBeforeLast_ == kOpen)) {
      if (kind_ == kMinus) {
        negate = true;
        NextToken();
      }
      if (kind_ == kPlus) NextToken();
    }
    auto left = ParseFactor();
    while (kind_ == kTimes || kind_ == kDivide) {
      int op = kind_;
      NextToken();
      auto right = ParseFactor();
      left = Node(op, std::move(left), std::move(right));
    }
    if (negate) left = Node(kNegate, std::move(left));
    return left;
  }

  // factor := primary { "^" exponent }, grouped to the left.
  std::unique_ptr<TExprNode> ParseFactor() {
    auto left = ParsePrimary();
    while (kind_ == kPower) {
      NextToken();
      std::unique_ptr<TExprNode> exponent;
      if (kind_ == kNumber || kind_ == kVariable) {
        exponent = Leaf(kind_);
      } else if (kind_ == kOpen) {
        NextToken();
        if (kind_ != kNumber && kind_ != kVariable) Fail();
        exponent = Leaf(kind_);
        NextToken();
        if (kind_ != kClose) Fail();
      } else {
        Fail();
      }
      NextToken();
      left = Node(kPower, std::move(left), std::move(exponent));
    }
    return left;
  }

  std::unique_ptr<TExprNode> ParsePrimary() {
    std::unique_ptr<TExprNode> result;
    if (kind_ == kOpen) {
      ++parenDepth_;
      result = ParseExpression();
    } else if (kind_ == kNumber || kind_ == kVariable) {
      result = Leaf(kind_);
    } else if (kind_ >= kCos && kind_ <= kHeaviside) {
      int function = kind_;
      NextToken();
      if (kind_ != kOpen) Fail();
      ++parenDepth_;
      result = Node(function, ParseExpression());
    } else {
      Fail();
    }
    NextToken();
    return result;
  }
};

[[noreturn]] void ArithmeticFault() {
  throw EvaluationError(EvaluationError::ArithmeticFault, "Arithmetic fault in formula");
}

long double Power(long double x, long double y) {
  if (y == 0) return 1;
  if (x == 0 && y > 0) return 0;
  if (y == std::trunc(y) && std::fabs(y) <= 2147483647.0L) return std::pow(x, y);
  return std::exp(y * std::log(x));
}

// The value of a binary operation on the values of its operands.
[[gnu::always_inline]] inline long double Operate(int kind, long double a, long double b) {
  switch (kind) {
    case kPlus: return a + b;
    case kMinus: return a - b;
    case kTimes: return a * b;
    case kDivide:
      if (b == 0) ArithmeticFault();
      return a / b;
    default: return Power(a, b);
  }
}

// The value of a negation or a function of the value of its argument.
long double Apply(int kind, long double x) {
  switch (kind) {
    case kNegate: return -x;
    case kCos: return std::cos(x);
    case kSin: return std::sin(x);
    case kTg: return std::tan(x);
    case kCtg: return 1 / std::tan(x);
    case kAbs: return std::fabs(x);
    case kSgn: return x < 0 ? -1 : x > 0 ? 1 : 0;
    case kSqrt: return std::sqrt(x);
    case kLn: return std::log(x);
    case kExp: return std::exp(x);
    case kArcsin: return std::asin(x);
    case kArccos: return std::acos(x);
    case kArctg: return std::atan(x);
    case kArcctg: return std::numbers::pi_v<long double> / 2 - std::atan(x);
    case kSh: return (std::exp(x) - std::exp(-x)) / 2;
    case kCh: return (std::exp(x) + std::exp(-x)) / 2;
    case kTh: return (std::exp(x) - std::exp(-x)) / (std::exp(x) + std::exp(-x));
    case kCth: return (std::exp(x) + std::exp(-x)) / (std::exp(x) - std::exp(-x));
    default: return x >= 0 ? 1 : 0;  // heaviside
  }
}

bool IsBinary(int kind) {
  return kind == kPlus || kind == kMinus || kind == kTimes || kind == kDivide || kind == kPower;
}
bool IsUnary(int kind) { return kind == kNegate || (kind >= kCos && kind <= kHeaviside); }

[[noreturn]] void NoValueForName() {
  throw EvaluationError(EvaluationError::UnknownName, "Unknown name in formula");
}

long double Evaluate(const TExprNode& n, std::span<const long double> values,
                     std::span<const long double> slots = {}) {
  long double r = 0;
  switch (n.kind) {
    case kNumber: r = n.number; break;
    case kSlot:
      r = slots[n.variable];
      if (n.negate) r = -r;
      break;
    case kVariable:
      if (n.variable < 0 || static_cast<std::size_t>(n.variable) >= values.size()) NoValueForName();
      r = values[n.variable];
      break;
    default:
      if (IsBinary(n.kind)) {
        long double a = Evaluate(*n.left, values, slots);
        long double b = Evaluate(*n.right, values, slots);
        r = Operate(n.kind, a, b);
      } else if (IsUnary(n.kind)) {
        r = Apply(n.kind, Evaluate(*n.left, values, slots));
      }
      break;
  }
  if (!std::isfinite(r)) ArithmeticFault();
  return r;
}

// ---- Slot formulas as programs ----------------------------------------------

// A program is a formula's operations as bytes, in the order Evaluate finishes
// its nodes. Each step is one byte, the kind of its operation in the low five
// bits and where its value or right operand comes from in the top three,
// then that operand:
// - kind 0 (no operation): pushes the operand;
// - a binary kind: operates on the value held last and the operand, or with
//   Held on the two values held last;
// - negation and the functions: operate on the value held last (Held);
// - kVariable: a name, which has no value here (Held).
// Operands: Held (nothing follows), Slot (a byte follows: the slot, 128 for a
// negated value), and numbers in the fewest bytes that hold them exactly:
// SmallNumber (a signed byte: a whole number -128..127), FloatNumber and
// DoubleNumber (a float, a double), Number (a long double, its kNumberBytes
// bytes).
enum : unsigned char { kHeld, kOnNumber, kOnSlot, kOnSmallNumber, kOnFloatNumber, kOnDoubleNumber };
constexpr unsigned char kPush = 0;
constexpr int kOperandShift = 5;
constexpr unsigned char kKindMask = (1u << kOperandShift) - 1;
static_assert(kPower <= kKindMask && kHeaviside <= kKindMask && kVariable <= kKindMask);
constexpr unsigned char kNegatedSlot = 0x80;
// The bytes of a long double that hold its value (the 80-bit format's ten).
constexpr std::size_t kNumberBytes =
    std::numeric_limits<long double>::digits == 64 ? 10 : sizeof(long double);

// The bytes that follow a step with this operand.
constexpr std::size_t OperandBytes(unsigned char operand) {
  switch (operand) {
    case kHeld: return 0;
    case kOnNumber: return kNumberBytes;
    case kOnFloatNumber: return sizeof(float);
    case kOnDoubleNumber: return sizeof(double);
    default: return 1;
  }
}

// The most values a program may hold at once; deeper formulas keep to the tree.
constexpr int kMostHeldValues = 32;

[[gnu::always_inline]] inline long double SlotValue(unsigned char slot,
                                                    std::span<const long double> slots) {
  const long double v = slots[slot & ~kNegatedSlot];
  const long double r = slot & kNegatedSlot ? -v : v;
  if (!std::isfinite(r)) ArithmeticFault();
  return r;
}

// The operand of a step at p (p is moved past it). Numbers were checked
// when the program was made; a slot's value is checked as Evaluate checks it.
[[gnu::always_inline]] inline long double Operand(unsigned char operand, const unsigned char*& p,
                                                  std::span<const long double> slots) {
  switch (operand) {
    case kOnSlot: return SlotValue(*p++, slots);
    case kOnSmallNumber: return static_cast<signed char>(*p++);
    case kOnFloatNumber: {
      float v;
      std::memcpy(&v, p, sizeof v);
      p += sizeof v;
      return v;
    }
    case kOnDoubleNumber: {
      double v;
      std::memcpy(&v, p, sizeof v);
      p += sizeof v;
      return v;
    }
    default: {
      long double v = 0;
      std::memcpy(&v, p, kNumberBytes);
      p += kNumberBytes;
      return v;
    }
  }
}

// Runs a program that holds at most kMostHeldValues values. Each operation
// runs on the values of its operands, and every value is checked as Evaluate
// checks the value of each node.
long double Run(std::span<const unsigned char> program, std::span<const long double> slots) {
  long double held[kMostHeldValues];
  int count = 0;
  const unsigned char* p = program.data();
  const unsigned char* const end = p + program.size();
  while (p < end) {
    const unsigned char step = *p++;
    const int kind = step & kKindMask;
    const unsigned char operand = step >> kOperandShift;
    if (kind == kPush) {
      held[count++] = Operand(operand, p, slots);
      continue;
    }
    long double r;
    if (kind == kVariable) {
      NoValueForName();
    } else if (IsBinary(kind)) {
      const long double b = operand == kHeld ? held[--count] : Operand(operand, p, slots);
      r = Operate(kind, held[count - 1], b);
      --count;
    } else {
      r = Apply(kind, held[--count]);
    }
    if (!std::isfinite(r)) ArithmeticFault();
    held[count++] = r;
  }
  return held[0];
}

// Appends the push of a number in the fewest bytes that hold it exactly.
void AppendNumber(std::vector<unsigned char>& program, long double v) {
  auto append = [&program](unsigned char operand, const void* bytes, std::size_t size) {
    program.push_back(static_cast<unsigned char>(kPush | operand << kOperandShift));
    const auto* first = static_cast<const unsigned char*>(bytes);
    program.insert(program.end(), first, first + size);
  };
  if (v >= -128 && v <= 127 && v == std::trunc(v) && !(v == 0 && std::signbit(v))) {
    const auto small = static_cast<signed char>(v);
    append(kOnSmallNumber, &small, 1);
  } else if (std::fabs(v) <= std::numeric_limits<float>::max() &&
             static_cast<long double>(static_cast<float>(v)) == v) {
    const auto f = static_cast<float>(v);
    append(kOnFloatNumber, &f, sizeof f);
  } else if (std::fabs(v) <= std::numeric_limits<double>::max() &&
             static_cast<long double>(static_cast<double>(v)) == v) {
    const auto d = static_cast<double>(v);
    append(kOnDoubleNumber, &d, sizeof d);
  } else {
    append(kOnNumber, &v, kNumberBytes);
  }
}

// Appends the steps of the subtree n, which runs with `held` values held
// before it. The steps are n's nodes in the order Evaluate finishes them
// (left operand, right operand, operation), so they run the same operations
// on the same values in the same order and the first to fail is the one that
// fails the tree. A part without slots and names whose value is a finite
// number becomes that number. Returns 1 when n became one number, 0 for other
// steps, -1 when n cannot be made a program.
int AppendSteps(const TExprNode& n, std::vector<unsigned char>& program, int held) {
  if (held + 1 > kMostHeldValues) return -1;
  switch (n.kind) {
    case kNumber:
      if (!std::isfinite(n.number)) return -1;  // a number too big fails as the tree fails
      AppendNumber(program, n.number);
      return 1;
    case kSlot:
      if (n.variable < 0 || n.variable >= kNegatedSlot) return -1;
      program.push_back(kPush | kOnSlot << kOperandShift);
      program.push_back(static_cast<unsigned char>(n.variable | (n.negate ? kNegatedSlot : 0)));
      return 0;
    case kVariable: program.push_back(kVariable); return 0;
    default: break;
  }
  const bool binary = IsBinary(n.kind);
  if ((!binary && !IsUnary(n.kind)) || !n.left || (binary && !n.right)) return -1;
  const std::size_t first = program.size();
  const int left = AppendSteps(*n.left, program, held);
  if (left < 0) return -1;
  const std::size_t rightFirst = program.size();
  const int right = binary ? AppendSteps(*n.right, program, held + 1) : 1;
  if (right < 0) return -1;
  if (binary && left == 0 && program[rightFirst] >> kOperandShift != kHeld &&
      (program[rightFirst] & kKindMask) == kPush) {
    const unsigned char operand = program[rightFirst] >> kOperandShift;
    if (rightFirst + 1 + OperandBytes(operand) == program.size()) {
      // The right operand is one number or slot: the operation takes it.
      program[rightFirst] = static_cast<unsigned char>(n.kind | operand << kOperandShift);
      return 0;
    }
  }
  program.push_back(static_cast<unsigned char>(n.kind));
  if (left == 0 || right == 0) return 0;
  try {
    const long double value = Run(std::span(program).subspan(first), {});
    program.resize(first);
    AppendNumber(program, value);
    return 1;
  } catch (const EvaluationError&) {
    return 0;  // it fails whatever the slots hold, as the tree does
  }
}

}  // namespace

struct TSlotFormula {
  std::unique_ptr<TExprNode> Root;
  std::vector<unsigned char> Program;  // empty: Root is evaluated
};

TCalcExpress::TCalcExpress() { SetFormula("0"); }

TCalcExpress::~TCalcExpress() = default;

void TCalcExpress::SetFormula(std::string_view text) {
  if (!TrySetFormula(text)) ShowMessage(MessageKind::Plain, "Error in formula.");
}

bool TCalcExpress::TrySetFormula(std::string_view text) {
  root_.reset();
  formula_.assign(text);
  for (char& c : formula_) c = LowerAscii(c);
  try {
    root_ = Parser(formula_, variables_, separator_).Parse();
  } catch (const ParseFailure&) {
    root_.reset();
  }
  return root_ != nullptr;
}

std::shared_ptr<const TSlotFormula> ParseSlotFormula(std::string_view lowerCaseText,
                                                     std::span<const TSlotPlace> places,
                                                     char separator, bool& placesRead) {
  static const std::vector<std::string> kNoVariables;
  placesRead = true;
  auto formula = std::make_shared<TSlotFormula>();
  try {
    formula->Root = Parser(lowerCaseText, kNoVariables, separator, places).Parse();
  } catch (const ParseFailure&) {
    return nullptr;
  } catch (const PlaceholderRunsOn&) {
    placesRead = false;
    return nullptr;
  }
  if (AppendSteps(*formula->Root, formula->Program, 0) < 0) formula->Program.clear();
  formula->Program.shrink_to_fit();
  return formula;
}

long double EvaluateSlotFormula(const TSlotFormula& formula, std::span<const long double> slots) {
  if (formula.Program.empty()) return Evaluate(*formula.Root, {}, slots);
  return Run(formula.Program, slots);
}

std::span<const unsigned char> SlotFormulaProgram(const TSlotFormula& formula) {
  return formula.Program;
}

long double RunSlotProgram(std::span<const unsigned char> program,
                           std::span<const long double> slots) {
  return Run(program, slots);
}

namespace {

// Interval arithmetic over the tree; nodes beyond it give false.
bool Range(const TExprNode& n, std::span<const TValueRange> slots, TValueRange& r) {
  constexpr long double kHuge = 1e30L;  // far from overflow: products stay finite
  TValueRange a, b;
  switch (n.kind) {
    case kNumber: r = {n.number, n.number}; break;
    case kSlot:
      if (n.variable < 0 || static_cast<std::size_t>(n.variable) >= slots.size()) return false;
      r = slots[n.variable];
      if (n.negate) r = {-r.High, -r.Low};
      break;
    case kNegate:
      if (!Range(*n.left, slots, a)) return false;
      r = {-a.High, -a.Low};
      break;
    case kPlus:
    case kMinus:
    case kTimes:
    case kDivide: {
      if (!Range(*n.left, slots, a) || !Range(*n.right, slots, b)) return false;
      if (n.kind == kPlus) {
        r = {a.Low + b.Low, a.High + b.High};
      } else if (n.kind == kMinus) {
        r = {a.Low - b.High, a.High - b.Low};
      } else {
        if (n.kind == kDivide) {
          if (b.Low <= 0 && b.High >= 0) return false;
          b = {1 / b.High, 1 / b.Low};
        }
        const long double p[4] = {a.Low * b.Low, a.Low * b.High, a.High * b.Low, a.High * b.High};
        r = {*std::min_element(p, p + 4), *std::max_element(p, p + 4)};
      }
      break;
    }
    case kAbs:
      if (!Range(*n.left, slots, a)) return false;
      if (a.Low >= 0)
        r = a;
      else if (a.High <= 0)
        r = {-a.High, -a.Low};
      else
        r = {0, std::max(-a.Low, a.High)};
      break;
    case kSgn:
    case kHeaviside:
      if (!Range(*n.left, slots, a)) return false;
      r = {n.kind == kSgn ? -1.0L : 0.0L, 1};
      break;
    default: return false;
  }
  return std::isfinite(r.Low) && std::isfinite(r.High) && r.Low > -kHuge && r.High < kHuge;
}

}  // namespace

bool SlotFormulaRange(const TSlotFormula& formula, std::span<const TValueRange> slots,
                      TValueRange& range) {
  return Range(*formula.Root, slots, range);
}

void TCalcExpress::SetVariables(const std::vector<std::string>& names) {
  variables_ = names;
  std::string text = formula_;
  SetFormula(text);
}

long double TCalcExpress::Calc(std::span<const long double> values) const {
  if (!root_) throw EvaluationError(EvaluationError::NoFormula, "No formula to evaluate");
  return Evaluate(*root_, values);
}

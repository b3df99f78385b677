/*
 * Turns the text of a list filter into a tree and applies it in two ways: as an SQL condition and
 * as a test of the current field values. Filter::Parse runs the Lexer and then the Parser, which
 * resolves names against the offered fields and checks each value. Filter::Sql walks the tree with
 * ToSql, Filter::Matches with Eval; both must agree on a row, so a rule changed in one belongs in
 * the other. What the database cannot take makes the condition inexact, and Matches has to decide
 * on the rows it lets through. The functions at the end write text that Parse reads back.
 */
#include "runtime/abc/xplore/filter.h"

#include <optional>
#include <utility>

#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"

namespace kvl::xplore {

// One node of the parsed filter. From the parser, Not has one kid, And and Or have two or more,
// and Compare has none.
struct Filter::Node {
  enum class Kind : std::uint8_t { And, Or, Not, Compare, Constant };
  Kind kind = Kind::Constant;
  std::vector<Node> kids;
  // Compare: the field, the operator and the value it is compared with (text
  // for text fields and for "~=", else number). Constant: truth.
  int field = -1;
  CompareOp op = CompareOp::Equal;
  DatePart part = DatePart::None;  // a part of the date instead of the whole
  std::string text;
  Number number;
  bool truth = true;
};

namespace {

// Bounds the recursion of the parser and so the depth of the tree that Eval, RelationOf and ToSql
// walk. 64 nested parentheses pass and the 65th is refused; NOT counts as a level too.
constexpr int kMaxDepth = 64;

enum class Tok : std::uint8_t { End, Name, Text, Num, Op, LParen, RParen, And, Or, Not, Minus };

struct Token {
  Tok kind = Tok::End;
  std::string text;  // name, text value (quotes undone), number as written
  CompareOp op = CompareOp::Equal;
  std::size_t at = 0;  // 1-based character position, for messages
};

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The extra signs make a prefixed name such as "MDOC:A" a single token. Only unaccented letters
// count; other characters are possible inside quotes only.
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c) || c == ':' || c == '[' || c == ']' || c == '.'; }

std::string Where(std::size_t at) { return " (posición " + std::to_string(at) + ")"; }

class Lexer {
 public:
  // Keeps a view, so the source text must outlive the lexer.
  explicit Lexer(std::string_view s) : s_(s) {}

  // All tokens, or false with the error text.
  bool Run(std::vector<Token>& out, std::string& error) {
    for (;;) {
      while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n')) ++i_;
      Token t;
      // i_ counts bytes but messages give characters: an accented letter before the token moves
      // the position by one, not two.
      t.at = text::CharCount(s_.substr(0, i_)) + 1;
      if (i_ >= s_.size()) {
        t.kind = Tok::End;
        out.push_back(std::move(t));
        return true;
      }
      const char c = s_[i_];
      if (c == '\'') {
        t.kind = Tok::Text;
        ++i_;
        bool closed = false;
        while (i_ < s_.size()) {
          if (s_[i_] == '\'') {
            // A doubled quote stands for one quote inside the text: 'D''OR' yields D'OR. A single
            // one ends it.
            if (i_ + 1 < s_.size() && s_[i_ + 1] == '\'') {
              t.text.push_back('\'');
              i_ += 2;
              continue;
            }
            ++i_;
            closed = true;
            break;
          }
          t.text.push_back(s_[i_++]);
        }
        if (!closed) {
          error = "Falta la comilla que cierra el texto del filtro" + Where(t.at) + ".";
          return false;
        }
      } else if (IsDigit(c) || (c == '.' && i_ + 1 < s_.size() && IsDigit(s_[i_ + 1]))) {
        // Takes any run of digits and dots; whether "1.2.3" is a number is settled later by
        // Number::TryParse. A letter directly after it, as in "12A", is an error instead of a
        // second token.
        t.kind = Tok::Num;
        while (i_ < s_.size() && (IsDigit(s_[i_]) || s_[i_] == '.')) t.text.push_back(s_[i_++]);
        if (i_ < s_.size() && IsNameStart(s_[i_])) {
          error = "Número mal escrito en el filtro" + Where(t.at) + ".";
          return false;
        }
      } else if (IsNameStart(c)) {
        while (i_ < s_.size() && IsNameChar(s_[i_])) t.text.push_back(s_[i_++]);
        // The words AND, OR and NOT are recognised in either case, so a field with one of those
        // names cannot be written in a filter.
        const std::string up = text::Upper(t.text);
        t.kind = up == "AND" ? Tok::And : up == "OR" ? Tok::Or : up == "NOT" ? Tok::Not : Tok::Name;
      } else if (c == '(') {
        t.kind = Tok::LParen;
        ++i_;
      } else if (c == ')') {
        t.kind = Tok::RParen;
        ++i_;
      } else if (c == '-') {
        t.kind = Tok::Minus;
        ++i_;
      } else if (c == '=' || c == '<' || c == '>' || c == '~' || c == '^') {
        t.kind = Tok::Op;
        // Two-character operators are tested before "<" and ">" alone; otherwise "<=" would be
        // read as "<" followed by "=". "~" and "^" are valid only with "=" after them.
        const char n = i_ + 1 < s_.size() ? s_[i_ + 1] : '\0';
        if (c == '=') { t.op = CompareOp::Equal; i_ += 1; }
        else if (c == '~' && n == '=') { t.op = CompareOp::Contains; i_ += 2; }
        else if (c == '^' && n == '=') { t.op = CompareOp::StartsWith; i_ += 2; }
        else if (c == '<' && n == '>') { t.op = CompareOp::NotEqual; i_ += 2; }
        else if (c == '<' && n == '=') { t.op = CompareOp::LessEqual; i_ += 2; }
        else if (c == '>' && n == '=') { t.op = CompareOp::GreaterEqual; i_ += 2; }
        else if (c == '<') { t.op = CompareOp::Less; i_ += 1; }
        else if (c == '>') { t.op = CompareOp::Greater; i_ += 1; }
        else {
          error = "Operador no válido en el filtro" + Where(t.at) + ": se espera =, <>, ~=, ^=, <, <=, > o >=.";
          return false;
        }
      } else {
        // The whole character is shown, not its first byte, so the message stays readable text.
        error = "Carácter no válido en el filtro" + Where(t.at) + ": '" +
                std::string(text::Sub(s_.substr(i_), 1, 1)) + "'.";
        return false;
      }
      out.push_back(std::move(t));
    }
  }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
};

// Mirrors the operator for swapped sides; it does not negate it. "5 < A" becomes "A > 5", and =
// and <> stay as they are.
CompareOp Flip(CompareOp op) {
  switch (op) {
    case CompareOp::Less: return CompareOp::Greater;
    case CompareOp::LessEqual: return CompareOp::GreaterEqual;
    case CompareOp::Greater: return CompareOp::Less;
    case CompareOp::GreaterEqual: return CompareOp::LessEqual;
    default: return op;
  }
}

// Recursive descent with one method per level: Or calls And, And calls Unary, Unary calls Compare.
// So "A = 1 OR B = 2 AND C = 3" groups as A = 1 OR (B = 2 AND C = 3).
class Parser {
 public:
  Parser(std::vector<Token> toks, std::span<const FilterField> fields)
      : toks_(std::move(toks)), fields_(fields) {}

  bool Run(Filter::Node& root, std::string& error) {
    if (!Or(root, 0)) {
      error = error_;
      return false;
    }
    // Or stops at the first token it cannot use. "A = 1)" ends here on the parenthesis, and "A = 1
    // B = 2" on the second name.
    if (Peek().kind != Tok::End) {
      error = Peek().kind == Tok::RParen ? "Sobra un paréntesis de cierre en el filtro" + Where(Peek().at) + "."
                                         : "Falta AND u OR en el filtro" + Where(Peek().at) + ".";
      return false;
    }
    return true;
  }

 private:
  using Node = Filter::Node;

  const Token& Peek() const { return toks_[pos_]; }
  // Does not move past the closing End token, so Peek stays within the list. This relies on the
  // lexer putting End last in every list it accepts.
  const Token& Take() { return toks_[pos_ < toks_.size() - 1 ? pos_++ : pos_]; }

  bool Fail(std::string e) {
    // The first error is kept, since it lies nearest to the cause.
    if (error_.empty()) error_ = std::move(e);
    return false;
  }

  bool Or(Node& out, int depth) {
    if (depth > kMaxDepth) return Fail("El filtro tiene demasiados niveles de paréntesis.");
    Node first;
    if (!And(first, depth)) return false;
    // A single term is passed up as it is, without an Or node around it; And does the same.
    if (Peek().kind != Tok::Or) {
      out = std::move(first);
      return true;
    }
    out = Node{};
    out.kind = Node::Kind::Or;
    out.kids.push_back(std::move(first));
    while (Peek().kind == Tok::Or) {
      Take();
      Node next;
      if (!And(next, depth)) return false;
      out.kids.push_back(std::move(next));
    }
    return true;
  }

  bool And(Node& out, int depth) {
    Node first;
    if (!Unary(first, depth)) return false;
    if (Peek().kind != Tok::And) {
      out = std::move(first);
      return true;
    }
    out = Node{};
    out.kind = Node::Kind::And;
    out.kids.push_back(std::move(first));
    while (Peek().kind == Tok::And) {
      Take();
      Node next;
      if (!Unary(next, depth)) return false;
      out.kids.push_back(std::move(next));
    }
    return true;
  }

  bool Unary(Node& out, int depth) {
    if (depth > kMaxDepth) return Fail("El filtro tiene demasiados niveles de paréntesis.");
    if (Peek().kind == Tok::Not) {
      Take();
      Node kid;
      // NOT takes only the next unary term: "NOT A = 1 AND B = 2" means (NOT A = 1) AND B = 2.
      // Parentheses are needed to negate more.
      if (!Unary(kid, depth + 1)) return false;
      out = Node{};
      out.kind = Node::Kind::Not;
      out.kids.push_back(std::move(kid));
      return true;
    }
    if (Peek().kind == Tok::LParen) {
      // The opening token is kept so that a missing ")" is reported where the parenthesis was
      // opened.
      const Token open = Take();
      if (!Or(out, depth + 1)) return false;
      if (Peek().kind != Tok::RParen) return Fail("Falta cerrar el paréntesis abierto en el filtro" + Where(open.at) + ".");
      Take();
      return true;
    }
    return Compare(out);
  }

  // A field (or a part of a date field) or a value.
  struct Operand {
    bool isField = false;
    int field = -1;
    DatePart part = DatePart::None;
    bool isText = false;   // a quoted value
    std::string text;      // the value as written (number text with its sign)
    std::size_t at = 0;
  };

  // Reads one side of a comparison: a field, a date part of a field, a quoted text or a number
  // with an optional minus. The references into toks_ stay valid after Take because the list does
  // not change.
  bool ReadOperand(Operand& o) {
    const Token& t = Peek();
    o.at = t.at;
    // Looking one token ahead is within range, since a Name token is not the last one: End follows
    // it.
    if (t.kind == Tok::Name && toks_[pos_ + 1].kind == Tok::LParen) {
      const DatePart part = PartNamed(t.text);
      if (part == DatePart::None)
        return Fail("Función desconocida en el filtro" + Where(t.at) + ": " + t.text + ".");
      Take();
      Take();
      const Token& name = Peek();
      const int f = name.kind == Tok::Name ? FindField(name.text) : -1;
      if (f < 0) return Fail("Se esperaba un campo de fecha en el filtro" + Where(name.at) + ".");
      // Dates are held as day numbers, so the test is for a number field; a text field is refused.
      if (fields_[static_cast<std::size_t>(f)].kind != FieldKind::Number)
        return Fail(t.text + " se aplica a un campo de fecha" + Where(t.at) + ".");
      Take();
      if (Peek().kind != Tok::RParen) return Fail("Falta cerrar el paréntesis de " + t.text + Where(t.at) + ".");
      Take();
      o.isField = true;
      o.field = f;
      o.part = part;
      return true;
    }
    if (t.kind == Tok::Name) {
      const int f = FindField(t.text);
      if (f < 0) return Fail("Campo desconocido en el filtro" + Where(t.at) + ": " + t.text + ".");
      Take();
      o.isField = true;
      o.field = f;
      return true;
    }
    if (t.kind == Tok::Text) {
      o.isText = true;
      o.text = Take().text;
      return true;
    }
    bool negative = false;
    // The sign is a token of its own, so "- 5" with a blank is read as -5. A minus before anything
    // but a number is an error.
    if (t.kind == Tok::Minus) {
      Take();
      negative = true;
    }
    if (Peek().kind == Tok::Num) {
      o.text = (negative ? "-" : "") + Take().text;
      Number n;
      if (Number::TryParse(o.text, n) != DecimalStatus::Ok)
        return Fail("Número no válido en el filtro" + Where(o.at) + ": " + o.text + ".");
      return true;
    }
    if (Peek().kind == Tok::End) return Fail("El filtro está incompleto: falta un campo o un valor al final.");
    return Fail("Se esperaba un campo o un valor en el filtro" + Where(Peek().at) + ".");
  }

  static DatePart PartNamed(std::string_view name) {
    for (DatePart p : {DatePart::WeekDay, DatePart::MonthDay, DatePart::Month, DatePart::Year})
      if (text::CompareFolded(DatePartName(p), name) == 0) return p;
    return DatePart::None;
  }

  int FindField(std::string_view name) const {
    // Case does not matter, and with two fields of the same name the first one wins.
    for (std::size_t i = 0; i < fields_.size(); ++i)
      if (text::CompareFolded(fields_[i].name, name) == 0) return static_cast<int>(i);
    return -1;
  }

  bool Compare(Node& out) {
    Operand left, right;
    if (!ReadOperand(left)) return false;
    if (Peek().kind != Tok::Op) {
      if (Peek().kind == Tok::End) return Fail("El filtro está incompleto: falta la comparación al final.");
      return Fail("Se esperaba una comparación (=, <>, ~=, <, <=, >, >=) en el filtro" + Where(Peek().at) + ".");
    }
    CompareOp op = Take().op;
    if (!ReadOperand(right)) return false;
    // Exactly one side has to be a field. "A = B" and "1 = 1" are both refused, each with its own
    // message.
    if (left.isField == right.isField)
      return Fail(left.isField ? "Se comparan dos campos en el filtro" + Where(left.at) + ": compare un campo con un valor."
                               : "Se comparan dos valores en el filtro" + Where(left.at) + ": falta el campo.");
    const bool search = op == CompareOp::Contains || op == CompareOp::StartsWith;
    if (!left.isField) {
      if (search)
        return Fail("En una búsqueda por " + std::string(OpText(op)) + " el campo va a la izquierda" +
                    Where(left.at) + ".");
      // From here on the field is on the left. Only the six ordering operators get this far,
      // because a search cannot be mirrored.
      std::swap(left, right);
      op = Flip(op);
    }
    const FilterField& f = fields_[static_cast<std::size_t>(left.field)];
    out = Node{};
    out.kind = Node::Kind::Compare;
    out.field = left.field;
    out.op = op;
    // The value may be quoted or not, as its text is parsed either way: MES(F) = '3' equals MES(F)
    // = 3.
    if (left.part != DatePart::None) {
      const std::string name(DatePartName(left.part));
      if (search) return Fail(name + " se compara con un número" + Where(right.at) + ".");
      Number v;
      Int128 whole = 0;
      if (Number::TryParse(text::Clip(text::TrimLeft(right.text)), v) != DecimalStatus::Ok)
        return Fail("El valor '" + right.text + "' no es válido para " + name + Where(right.at) + ".");
      if (!v.ToScaled(0, 18, whole))
        return Fail("El valor '" + right.text + "' está fuera del rango de " + name + Where(right.at) + ".");
      out.part = left.part;
      out.number = v;
      return true;
    }
    // A text field keeps the value as written, so CODE = 007 compares with "007" and not with 7. A
    // search on a number field also keeps text, to be looked for in the formatted number.
    if (f.kind == FieldKind::Text || search) {
      out.text = right.text;
      return true;
    }
    std::optional<Number> n;
    if (right.isText && text::Clip(text::TrimLeft(right.text)).empty()) {
      n = Number(0);  // a blank cell of a number shown blank when zero
    } else if (right.isText) {
      // A quoted value is read through the field's picture, the way the user sees it on the
      // screen; an unquoted one is read as a plain number.
      n = Deformat(right.text, f.picture);
    } else {
      Number v;
      if (Number::TryParse(right.text, v) == DecimalStatus::Ok) n = v;
    }
    const std::string shown = f.prompt.empty() ? f.name : f.prompt;
    if (!n) return Fail("El valor '" + right.text + "' no es válido para " + shown + Where(right.at) + ".");
    // A value the field cannot hold is refused rather than compared.
    Int128 scaled = 0;
    if (!n->ToScaled(f.places, f.digits > 0 ? f.digits : 18, scaled))
      return Fail("El valor '" + right.text + "' está fuera del rango de " + shown + Where(right.at) + ".");
    out.number = *n;
    return true;
  }

  std::vector<Token> toks_;
  std::span<const FilterField> fields_;
  std::size_t pos_ = 0;
  std::string error_;
};

// c is the sign of a three-way comparison, field against value: negative, zero or positive.
bool Holds(CompareOp op, int c) {
  switch (op) {
    case CompareOp::Equal: return c == 0;
    case CompareOp::NotEqual: return c != 0;
    case CompareOp::Less: return c < 0;
    case CompareOp::LessEqual: return c <= 0;
    case CompareOp::Greater: return c > 0;
    case CompareOp::GreaterEqual: return c >= 0;
    case CompareOp::Contains:
    case CompareOp::StartsWith: return c == 0;
  }
  return false;
}

bool StartsWith(std::string_view value, std::string_view part) {
  const std::string p = text::Fold(part);
  // Searching backwards from position 0 tests the start alone and does not scan the rest. An empty
  // part matches every value.
  return text::Fold(value).rfind(p, 0) == 0;
}

// The part of a day number; no date gives -1 for the day of the week, else 0.
int PartOf(DatePart part, const Number& day) {
  Int128 d = 0;
  // A number outside the calendar's range is treated as no date, by the same limits that PartSql
  // writes into the query.
  const bool valid = day.ToScaled(0, 18, d) && d >= kFirstDate && d <= kLastDate;
  const LONG date = valid ? static_cast<LONG>(d) : 0;
  switch (part) {
    case DatePart::WeekDay: return DayOfWeek(date);
    case DatePart::MonthDay: return Day(date);
    case DatePart::Month: return Month(date);
    case DatePart::Year: return Year(date);
    case DatePart::None: break;
  }
  return 0;
}

bool Contains(std::string_view value, std::string_view part) {
  const std::string p = text::Fold(part);
  return p.empty() || text::Fold(value).find(p) != std::string::npos;
}

bool Eval(const Filter::Node& n, const std::vector<FilterField>& fields) {
  using K = Filter::Node::Kind;
  switch (n.kind) {
    case K::Constant: return n.truth;
    case K::Not: return !Eval(n.kids.front(), fields);
    case K::And:
      for (const auto& k : n.kids)
        if (!Eval(k, fields)) return false;
      return true;
    case K::Or:
      for (const auto& k : n.kids)
        if (Eval(k, fields)) return true;
      return false;
    case K::Compare: {
      const FilterField& f = fields[static_cast<std::size_t>(n.field)];
      // The value is fetched anew at each evaluation, so the result follows the row current at
      // that moment. A field without a getter counts as an empty value.
      const FieldValue v = f.value ? f.value() : FieldValue{};
      if (n.part != DatePart::None) {
        const auto c = Number(PartOf(n.part, v.number)) <=> n.number;
        return Holds(n.op, c < 0 ? -1 : (c > 0 ? 1 : 0));
      }
      if (f.kind == FieldKind::Text) {
        if (n.op == CompareOp::Contains) return Contains(v.text, n.text);
        if (n.op == CompareOp::StartsWith) return StartsWith(v.text, n.text);
        return Holds(n.op, text::CompareFolded(v.text, n.text));
      }
      // The search runs over what the picture shows, not over the number. For ^= the leading
      // blanks of the formatted text are dropped, or a right-aligned number would not match on its
      // first digit.
      if (n.op == CompareOp::Contains) return Contains(Format(v.number, f.picture), n.text);
      if (n.op == CompareOp::StartsWith) return StartsWith(text::TrimLeft(Format(v.number, f.picture)), n.text);
      const auto c = v.number <=> n.number;
      return Holds(n.op, c < 0 ? -1 : (c > 0 ? 1 : 0));
    }
  }
  return false;
}

// GLOB pattern for "contains part" without regard to case: each letter as a
// class of its two cases, GLOB's own signs as one-character classes.
std::string ContainsPattern(std::string_view part, bool anywhere = true) {
  const std::string up = text::Fold(part);
  std::string out = anywhere ? "*" : "";
  // Goes by whole characters, not bytes. The folded text A*1 gives *[Aa][*]1*, or [Aa][*]1* when
  // it has to stand at the start.
  for (std::size_t i = 0; i < up.size();) {
    const std::size_t len = text::CharLen(up, i);
    const std::string_view c(up.data() + i, len);
    const std::string low = text::Lower(c);
    if (low != c) {
      out += "[";
      out += c;
      out += low;
      out += "]";
    } else if (c == "*" || c == "?" || c == "[") {
      out += "[";
      out += c;
      out += "]";
    } else {
      out += c;
    }
    i += len;
  }
  return out + "*";
}

std::string_view SqlOp(CompareOp op) {
  switch (op) {
    case CompareOp::Equal: return "=";
    case CompareOp::NotEqual: return "<>";
    case CompareOp::Less: return "<";
    case CompareOp::LessEqual: return "<=";
    case CompareOp::Greater: return ">";
    case CompareOp::GreaterEqual: return ">=";
    case CompareOp::Contains:
    case CompareOp::StartsWith: return "GLOB";
  }
  return "=";
}

// A date part of a day-number column, as the evaluator computes it.
std::string PartSql(DatePart part, const std::string& expr, const storage::SqlDialect& dialect) {
  // The ELSE values below, -1 for the day of the week and 0 for the rest, must stay equal to what
  // PartOf gives for no date; otherwise the database and Eval would pick different rows.
  const std::string valid =
      "(" + expr + " BETWEEN " + std::to_string(kFirstDate) + " AND " + std::to_string(kLastDate) + ")";
  if (part == DatePart::WeekDay) return "(CASE WHEN " + valid + " THEN " + expr + " % 7 ELSE -1 END)";
  // The database's calendar, from the day number of 1 January 2000.
  static const LONG day0 = Date(1, 1, 2000);
  const char field = part == DatePart::MonthDay ? 'd' : part == DatePart::Month ? 'm' : 'Y';
  return "(CASE WHEN " + valid + " THEN " + dialect.calendarPart(field, expr, day0) + " ELSE 0 END)";
}

// A piece of SQL with its arguments in the order of its "?" marks. When exact is false the
// condition may let extra rows through, but it must not lose one that matches.
struct Part {
  bool has = false;  // false: the database cannot take it
  std::string sql;
  std::vector<SqlValue> args;
  bool exact = true;
};

// Where a field is in the query: in the view's row, or (relation not -1)
// in the rows of one of the view's one-to-many relations.
struct Place {
  bool has = false;
  std::string expr;
  int places = 0;
  int relation = -1;
};
using Resolve = std::function<Place(const FilterField&)>;
// The condition "one row of the relation passes it", for the view's row.
using Exists = std::function<std::string(int relation, const std::string& condition)>;

// The relation every field under n belongs to (-1: the view's row);
// kMixed when they belong to several, kNoField when n names none.
constexpr int kMixed = -2, kNoField = -3;
// A field that cannot be resolved counts as the view's row, since Place starts with relation -1.
int RelationOf(const Filter::Node& n, const std::vector<FilterField>& fields, const Resolve& resolve) {
  using K = Filter::Node::Kind;
  if (n.kind == K::Constant) return kNoField;
  if (n.kind == K::Compare) return resolve(fields[static_cast<std::size_t>(n.field)]).relation;
  int r = kNoField;
  for (const auto& kid : n.kids) {
    const int k = RelationOf(kid, fields, resolve);
    if (k == kNoField) continue;
    if (r == kNoField) r = k;
    else if (r != k) return kMixed;
  }
  return r;
}

Part Truth(bool t) { return Part{true, t ? "(1=1)" : "(0=1)", {}, true}; }

// A number comparison on a column that stores value * 10^places as a whole
// number: the value scaled the same way, with a fractional rest folded into
// the operator so the result is exact.
Part NumberPart(const std::string& expr, CompareOp op, const Number& value, int places) {
  Number scaled;
  try {
    // With two decimal places, 12.5 becomes 1250, the form the column holds.
    scaled = value * Number::FromScaled(Pow10(places), 0);
  } catch (const DecimalError&) {
    return Part{};  // left to the evaluator
  }
  Number whole = Int(scaled);
  const bool fraction = !(whole == scaled);
  // Int cuts towards zero, so a negative value with a rest is lowered by one to get the whole
  // number below it: -125.5 gives -125 and then -126.
  if (fraction && scaled.Sign() < 0) whole = whole - Number(1);
  Int128 w = 0;
  // Nineteen digits can still exceed 64 bits, hence the explicit limits after the conversion.
  const bool fits = whole.ToScaled(0, 19, w) && w >= INT64_MIN && w <= INT64_MAX;
  if (!fits) {
    // The bound lies outside what a 64-bit column can hold, so the result is the same for every
    // row: above the range < and <= hold, below it > and >= do.
    const bool above = scaled.Sign() > 0;  // beyond every stored value
    switch (op) {
      case CompareOp::Equal: return Truth(false);
      case CompareOp::NotEqual: return Truth(true);
      case CompareOp::Less:
      case CompareOp::LessEqual: return Truth(above);
      default: return Truth(!above);
    }
  }
  // No stored whole number equals 125.5. x < 125.5 and x <= 125.5 both mean x <= 125, and the two
  // greater-than forms mean x > 125.
  if (fraction) {
    switch (op) {
      case CompareOp::Equal: return Truth(false);
      case CompareOp::NotEqual: return Truth(true);
      case CompareOp::Less:
      case CompareOp::LessEqual: op = CompareOp::LessEqual; break;
      default: op = CompareOp::Greater; break;
    }
  }
  Part p;
  p.has = true;
  p.sql = "(" + expr + " " + std::string(SqlOp(op)) + " ?)";
  p.args.emplace_back(static_cast<std::int64_t>(w));
  return p;
}

// The condition of n; inside: the relation whose row the condition is
// asked of (-1: the view's row). The largest part that names only fields
// of one relation is asked of that relation's rows as a whole, so
// "MDOC:A = 1 AND MDOC:B = 2" needs one row holding both; the database must
// take such a part entirely.
Part ToSql(const Filter::Node& n, const std::vector<FilterField>& fields, const Resolve& resolve,
           const storage::SqlDialect& dialect, const Exists& exists, int inside = -1) {
  using K = Filter::Node::Kind;
  // Only at the view's level (inside -1) is a part handed to a relation. A NOT goes in with it, so
  // NOT MDOC:A = 1 asks for a row of the relation where A is not 1.
  if (inside < 0 && n.kind != K::Constant) {
    if (const int r = RelationOf(n, fields, resolve); r >= 0) {
      Part k = ToSql(n, fields, resolve, dialect, exists, r);
      if (!k.has || !k.exact || !exists) return Part{};
      k.sql = exists(r, k.sql);
      return k;
    }
  }
  // Passes inside down, so everything below a relation's part is asked of that same row.
  const auto sub = [&](const Filter::Node& kid) { return ToSql(kid, fields, resolve, dialect, exists, inside); };
  switch (n.kind) {
    case K::Constant: return Truth(n.truth);
    case K::Not: {
      Part k = sub(n.kids.front());
      // NOT of a condition that lets extra rows through would drop good ones.
      if (!k.has || !k.exact) return Part{};
      k.sql = "(NOT " + k.sql + ")";
      return k;
    }
    case K::And: {
      Part out;
      out.has = false;
      for (const auto& kid : n.kids) {
        Part k = sub(kid);
        // Leaving out one side of an AND only lets more rows through, which the evaluator can
        // drop. If no side can be taken, has stays false.
        if (!k.has) {
          out.exact = false;  // left to the evaluator
          continue;
        }
        out.sql += out.has ? " AND " + k.sql : k.sql;
        out.args.insert(out.args.end(), k.args.begin(), k.args.end());
        out.exact = out.exact && k.exact;
        out.has = true;
      }
      if (out.has) out.sql = "(" + out.sql + ")";
      return out;
    }
    case K::Or: {
      Part out;
      out.has = true;
      for (const auto& kid : n.kids) {
        Part k = sub(kid);
        // An OR cannot lose a branch: the rows that only this branch accepts would be missing from
        // the result. So the whole OR is given up.
        if (!k.has) return Part{};
        out.sql += out.sql.empty() ? k.sql : " OR " + k.sql;
        out.args.insert(out.args.end(), k.args.begin(), k.args.end());
        out.exact = out.exact && k.exact;
      }
      out.sql = "(" + out.sql + ")";
      return out;
    }
    case K::Compare: {
      const FilterField& f = fields[static_cast<std::size_t>(n.field)];
      const Place at = resolve(f);
      if (!at.has || at.relation != inside) return Part{};
      if (f.kind == FieldKind::Text) {
        // In SQL a comparison with NULL is neither true nor false, and even <> would skip the row.
        // As an empty text here, and as 0 for numbers below, NULL takes part like a blank value.
        const std::string expr = f.nullable ? "COALESCE(" + at.expr + ",'')" : at.expr;
        Part p;
        p.has = true;
        if (n.op == CompareOp::Contains || n.op == CompareOp::StartsWith) {
          // Agrees with Contains and StartsWith, where an empty part matches everything.
          if (text::Fold(n.text).empty()) return Truth(true);
          const bool anywhere = n.op == CompareOp::Contains;
          if (dialect.glob()) {
            p.sql = "(" + expr + " GLOB ?)";
            p.args.emplace_back(ContainsPattern(n.text, anywhere));
          } else {
            std::vector<std::string> values;
            p.sql = "(" + dialect.contains(expr, n.text, anywhere, values) + ")";
            for (std::string& v : values) p.args.emplace_back(std::move(v));
          }
        } else {
          p.sql = "(" + expr + " " + std::string(SqlOp(n.op)) + " " + dialect.folded("?") + ")";
          p.args.emplace_back(std::string(text::Clip(n.text)));
        }
        return p;
      }
      const std::string expr = f.nullable ? "COALESCE(" + at.expr + ",0)" : at.expr;
      // A date part is a plain whole number, so the value is scaled by no places, whatever the
      // column uses.
      if (n.part != DatePart::None) return NumberPart(PartSql(n.part, expr, dialect), n.op, n.number, 0);
      // On the text the picture shows.
      if (n.op == CompareOp::Contains || n.op == CompareOp::StartsWith) return Part{};
      return NumberPart(expr, n.op, n.number, at.places);
    }
  }
  return Part{};
}

}  // namespace

std::string_view OpText(CompareOp op) {
  // Both searches become GLOB in SqlOp, so they are told apart here first. The result has to be a
  // sign the lexer reads.
  if (op == CompareOp::Contains) return "~=";
  if (op == CompareOp::StartsWith) return "^=";
  return SqlOp(op);
}

// These names are part of the filter language: PartNamed reads them and PartComparison writes
// them, so renaming one makes stored filter texts that use it unreadable.
std::string_view DatePartName(DatePart part) {
  switch (part) {
    case DatePart::WeekDay: return "DIASEMANA";
    case DatePart::MonthDay: return "DIAMES";
    case DatePart::Month: return "MES";
    case DatePart::Year: return "ANIO";
    case DatePart::None: break;
  }
  return "";
}

Filter::Filter() = default;
// Defined here, where Node is complete, because destroying root_ needs the full type.
Filter::~Filter() = default;
Filter::Filter(Filter&&) noexcept = default;
Filter& Filter::operator=(Filter&&) noexcept = default;
// root_ is copied as a tree of its own, so two filters do not share nodes.
Filter::Filter(const Filter& o)
    : text_(o.text_), error_(o.error_), fields_(o.fields_),
      root_(o.root_ ? std::make_unique<Node>(*o.root_) : nullptr) {}
Filter& Filter::operator=(const Filter& o) {
  // The copy is made first and then moved in, so an exception while copying leaves this filter as
  // it was.
  if (this != &o) *this = Filter(o);
  return *this;
}

Filter Filter::Parse(std::string_view source, std::span<const FilterField> fields) {
  Filter f;
  f.text_ = std::string(source);
  // The limit is in characters, not bytes. An error on this path or below leaves root_ null and
  // the source text kept.
  if (text::CharCount(source) > kFilterMaxChars) {
    f.error_ = "El filtro excede " + std::to_string(kFilterMaxChars) + " caracteres.";
    return f;
  }
  // A blank text is no error: it gives a filter without a root, which lets every row through.
  if (text::Clip(text::TrimLeft(source)).empty()) return f;
  std::vector<Token> toks;
  if (!Lexer(source).Run(toks, f.error_)) return f;
  Node root;
  if (!Parser(std::move(toks), fields).Run(root, f.error_)) return f;
  // The nodes refer to fields by index, so the filter keeps its own list in the same order and
  // does not depend on the caller's span afterwards.
  f.fields_.assign(fields.begin(), fields.end());
  f.root_ = std::make_unique<Node>(std::move(root));
  return f;
}

bool Filter::empty() const { return ok() && !root_; }

FilterSql Filter::Sql(const ViewColumns* columns) const {
  FilterSql c;
  if (!ok()) {
    // A refused filter selects no row, the same answer that Matches gives for it.
    c.condition.sql = "(0=1)";
    return c;
  }
  if (!root_) return c;
  bool held = false;
  // Captures held by reference, so the lambda is only good within this call.
  Resolve resolve = [columns, &held](const FilterField& f) {
    Place at;
    // Without a view's columns each field brings its own SQL expression, and one with an empty
    // expression is left to the evaluator.
    if (!columns) {
      at.has = !f.sql.empty();
      at.expr = f.sql;
      at.places = f.places;
      return at;
    }
    const storage::FieldDesc* d = columns->Field(f.name);
    std::optional<std::string> expr;
    // The view's own row is searched first; a relation is tried only for a name not found there.
    if (d) {
      expr = columns->Column(f.name);
    } else if (std::optional<HeldField> h = columns->Held(f.name)) {
      // Set as soon as a field is found in a relation, even when its comparison is then left to
      // the evaluator.
      held = true;
      at.relation = h->relation;
      d = h->field;
      expr = h->expr;
    }
    // A field whose stored kind is not the kind offered is left to the evaluator.
    if (!d || !expr || storage::IsText(d->type) != (f.kind == FieldKind::Text)) return at;
    at.has = true;
    at.expr = *expr;
    // Only a Decimal column holds scaled whole numbers: with two places 12.50 is stored as 1250.
    // Other types are compared unscaled.
    at.places = d->type == storage::FieldType::Decimal ? d->places : 0;
    return at;
  };
  Exists exists;
  if (columns)
    exists = [columns](int relation, const std::string& condition) { return columns->HeldExists(relation, condition); };
  Part p = ToSql(*root_, fields_, resolve, columns ? columns->Dialect() : storage::sqliteDialect(), exists);
  c.held = held;
  // Nothing could be given to the database: the condition stays empty, all rows come back and
  // Matches has to sort them out.
  if (!p.has) {
    c.exact = false;
    return c;
  }
  c.condition.sql = std::move(p.sql);
  c.condition.values = std::move(p.args);
  c.exact = p.exact;
  return c;
}

bool Filter::Matches() const {
  if (!ok()) return false;
  if (!root_) return true;
  return Eval(*root_, fields_);
}

std::string QuoteValue(std::string_view value) {
  std::string out = "'";
  for (char c : value) {
    // Doubles each quote as the lexer expects: D'OR is written 'D''OR'.
    if (c == '\'') out += '\'';
    out += c;
  }
  return out + "'";
}

// The value is quoted even for a number field, so the parser reads it through the field's picture.
std::string Comparison(std::string_view field, CompareOp op, std::string_view value) {
  return std::string(field) + " " + std::string(OpText(op)) + " " + QuoteValue(value);
}

std::string PartComparison(DatePart part, std::string_view field, CompareOp op, long long value) {
  // The number is written without quotes; a negative one is read back as a minus token and a
  // number.
  return std::string(DatePartName(part)) + "(" + std::string(field) + ") " + std::string(OpText(op)) + " " +
         std::to_string(value);
}

std::string AndFilters(std::string_view a, std::string_view b) {
  const bool ba = text::Clip(text::TrimLeft(a)).empty(), bb = text::Clip(text::TrimLeft(b)).empty();
  if (ba) return std::string(b);
  if (bb) return std::string(a);
  // The parentheses keep an OR inside its own side: "A = 1 OR B = 2" joined with "C = 3" would
  // otherwise bind C to B alone. Each join adds nine characters and a level of nesting, and Parse
  // limits both.
  return "(" + std::string(a) + ") AND (" + std::string(b) + ")";
}

}  // namespace kvl::xplore

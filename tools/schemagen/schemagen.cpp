// kvl_schemagen: turns table declaration files (.kdd, docs/table-declarations.md)
// into C++ record types, per-thread record buffers and table descriptors.
//
//   kvl_schemagen --out <dir> --name <name> [--namespace <ns>] [--managers] file.kdd...
//
// --managers also declares, in each table's group header, the per-thread
// references Access::<label> and Relate::<label>, and writes
// <name>_managers.h/.cpp: all groups and each table's record buffer binding.
//
// All files of one run are read together, so relations may name tables of
// other files. Writes <dir>/tables/<stem>.h and <dir>/<stem>.cpp per file,
// <dir>/<name>_schema.h and <dir>/<name>_registry.cpp; a file whose content is
// unchanged is not rewritten. Errors are printed as file:line: message and end
// the run with status 1.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- model

enum class Type { Byte, Short, UShort, Long, ULong, Decimal, String, Memo };

struct Loc {
  std::string file;
  int line = 0;
};

struct FieldDecl {
  std::string name;  // member name
  Type type{};
  int size = 0, digits = 0, places = 0;
  int dim = 0;  // 0: not an array
  std::string meaning;  // what the field holds, kept as a comment beside the member
  Loc loc;
};

struct Item {  // a field or a group of fields
  bool group = false;
  FieldDecl field;               // when !group
  std::string groupName;         // when group
  int groupDim = 1;
  std::vector<FieldDecl> fields;  // of the group
  Loc loc;
};

struct Column {  // one stored field after DIM and groups are spread out
  std::string label, column, io;
  Type type{};
  int size = 0, digits = 0, places = 0;
  bool plain = false;  // a field that is neither an element nor in a group
};

struct KeyComp {
  std::string field;
  bool desc = false, autoNum = false;
};

struct KeyDecl {
  std::string name, description;
  std::string kind;  // Primary, Unique, Duplicates
  bool caseSensitive = false, excludeBlank = false;
  std::vector<KeyComp> comps;
  Loc loc;
};

struct RelDecl {
  std::string dependant, depKey, onChange, onDelete;
  std::vector<std::pair<std::string, std::string>> links;
  Loc loc;
};

struct CheckDecl {
  std::string field, caption, kind;  // InList, Max, Range
  std::vector<std::string> values;
  std::optional<std::string> text;
  Loc loc;
};

struct PrimeDecl {
  std::string field, value;
  bool today = false;
  Loc loc;
};

struct TableDecl {
  std::string label, prefix, title;
  bool alias = false;
  std::string base;  // alias
  std::string slot;  // "GLO:COM[12]"
  std::optional<int> version;
  std::optional<int> size;
  bool create = true;
  std::string driver = "Keyed";
  std::vector<Item> items;
  std::vector<KeyDecl> keys;
  std::vector<RelDecl> rels;
  std::vector<CheckDecl> checks;
  std::vector<PrimeDecl> primes;
  std::vector<std::pair<std::string, Loc>> binds;
  Loc loc;
  int fileIndex = 0;
  // resolved
  std::vector<Column> cols;
  const TableDecl* baseDecl = nullptr;
};

struct SourceFile {
  std::string path, stem;
  std::vector<std::string> includes;
  std::vector<TableDecl*> tables;
};

int g_errors = 0;

void error(const Loc& l, const std::string& msg) {
  std::cerr << l.file << ":" << l.line << ": error: " << msg << "\n";
  ++g_errors;
}
void warning(const Loc& l, const std::string& msg) {
  std::cerr << l.file << ":" << l.line << ": warning: " << msg << "\n";
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool isIdent(const std::string& s) {
  if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
  return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// ---------------------------------------------------------------- lexer

struct Tok {
  enum K { Word, Text, Comma, Eq } k;
  std::string s;
};

bool lexLine(const std::string& line, std::vector<Tok>& out, std::string& err) {
  out.clear();
  size_t i = 0, n = line.size();
  while (i < n) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
    if (c == '#') break;
    if (c == ',') { out.push_back({Tok::Comma, ","}); ++i; continue; }
    if (c == '=') { out.push_back({Tok::Eq, "="}); ++i; continue; }
    if (c == '"') {
      std::string s;
      ++i;
      bool closed = false;
      while (i < n) {
        if (line[i] == '"') {
          if (i + 1 < n && line[i + 1] == '"') { s += '"'; i += 2; continue; }
          closed = true; ++i; break;
        }
        s += line[i++];
      }
      if (!closed) { err = "text without its closing quote"; return false; }
      out.push_back({Tok::Text, s});
      continue;
    }
    std::string w;
    while (i < n) {
      char d = line[i];
      if (d == ' ' || d == '\t' || d == '\r' || d == ',' || d == '=' || d == '"' || d == '#') break;
      if (d == '(') {  // a parenthesised part belongs to the word: DECIMAL(11,2)
        while (i < n && line[i] != ')') { if (line[i] != ' ') w += line[i]; ++i; }
        if (i >= n) { err = "'(' without ')'"; return false; }
        w += ')'; ++i;
        continue;
      }
      w += d; ++i;
    }
    out.push_back({Tok::Word, w});
  }
  return true;
}

// ---------------------------------------------------------------- parser

struct Parser {
  std::vector<std::unique_ptr<TableDecl>>& tables;
  SourceFile& file;
  int fileIndex;

  bool parseType(const std::string& w, FieldDecl& f, const Loc& loc) {
    std::string u = upper(w);
    auto args = [&](std::vector<int>& v) -> bool {
      size_t a = u.find('('), b = u.rfind(')');
      if (a == std::string::npos || b != u.size() - 1) return false;
      std::string inner = u.substr(a + 1, b - a - 1);
      std::stringstream ss(inner);
      std::string part;
      while (std::getline(ss, part, ',')) {
        if (part.empty() || !std::all_of(part.begin(), part.end(), ::isdigit)) return false;
        v.push_back(std::atoi(part.c_str()));
      }
      return true;
    };
    std::vector<int> v;
    if (u == "BYTE") { f.type = Type::Byte; f.size = 1; }
    else if (u == "SHORT") { f.type = Type::Short; f.size = 2; }
    else if (u == "USHORT") { f.type = Type::UShort; f.size = 2; }
    else if (u == "LONG") { f.type = Type::Long; f.size = 4; }
    else if (u == "ULONG") { f.type = Type::ULong; f.size = 4; }
    else if (u.rfind("DECIMAL(", 0) == 0) {
      if (!args(v) || v.size() != 2 || v[0] < 1 || v[1] > v[0]) { error(loc, "DECIMAL needs (digits,places) with places <= digits"); return false; }
      if (v[0] > 18) { error(loc, "a stored DECIMAL holds at most 18 digits"); return false; }
      f.type = Type::Decimal; f.digits = v[0]; f.places = v[1]; f.size = v[0] / 2 + 1;
    } else if (u.rfind("STRING(", 0) == 0 || u.rfind("MEMO(", 0) == 0) {
      if (!args(v) || v.size() != 1 || v[0] < 1) { error(loc, "STRING and MEMO need (size) of at least 1"); return false; }
      f.type = u[0] == 'S' ? Type::String : Type::Memo; f.size = v[0];
    } else {
      error(loc, "unknown type '" + w + "'");
      return false;
    }
    return true;
  }

  static bool parseDim(const std::string& w, int& dim) {
    std::string u = upper(w);
    if (u.rfind("DIM(", 0) != 0 || u.back() != ')') return false;
    std::string in = u.substr(4, u.size() - 5);
    if (in.empty() || !std::all_of(in.begin(), in.end(), ::isdigit)) return false;
    dim = std::atoi(in.c_str());
    return dim >= 1;
  }

  static bool parseInt(const std::string& w, int& v) {
    if (w.empty() || !std::all_of(w.begin(), w.end(), ::isdigit)) return false;
    v = std::atoi(w.c_str());
    return true;
  }

  void run(std::istream& in) {
    std::string line;
    int lineNo = 0;
    TableDecl* cur = nullptr;
    Item* group = nullptr;
    std::vector<Tok> t;
    while (std::getline(in, line)) {
      ++lineNo;
      Loc loc{file.path, lineNo};
      std::string err;
      if (!lexLine(line, t, err)) { error(loc, err); continue; }
      if (t.empty()) continue;
      if (t[0].k != Tok::Word) { error(loc, "a statement begins with a word"); continue; }
      std::string kw = upper(t[0].s);
      auto word = [&](size_t i) -> std::string { return i < t.size() && t[i].k == Tok::Word ? t[i].s : std::string(); };

      if (kw == "INCLUDE") {
        if (cur) { error(loc, "INCLUDE belongs at the top of the file"); continue; }
        if (t.size() != 2 || t[1].k != Tok::Text) { error(loc, "INCLUDE \"header.h\""); continue; }
        file.includes.push_back(t[1].s);
        continue;
      }
      if (kw == "TABLE" || kw == "ALIAS") {
        if (cur) { error(loc, "TABLE or ALIAS inside another table (END missing?)"); continue; }
        auto td = std::make_unique<TableDecl>();
        td->loc = loc;
        td->fileIndex = fileIndex;
        td->label = word(1);
        td->prefix = word(2);
        if (!isIdent(td->label) || !isIdent(td->prefix)) { error(loc, kw + " <label> <prefix> ..."); }
        size_t i = 3;
        if (kw == "ALIAS") {
          td->alias = true;
          if (upper(word(3)) != "OF" || !isIdent(word(4))) error(loc, "ALIAS <label> <prefix> OF <base>");
          td->base = word(4);
          i = 5;
        }
        for (; i < t.size(); ++i) {
          if (t[i].k == Tok::Text) { td->title = t[i].s; continue; }
          std::string a = upper(t[i].s);
          if (kw == "TABLE" && a == "SLOT") {
            td->slot = word(i + 1); ++i;
            // NAME:ARRAY[n]
            auto c = td->slot.find(':'), b = td->slot.find('[');
            int idx = 0;
            if (c == std::string::npos || b == std::string::npos || td->slot.back() != ']' || b < c ||
                !isIdent(td->slot.substr(0, c)) || !isIdent(td->slot.substr(c + 1, b - c - 1)) ||
                !parseInt(td->slot.substr(b + 1, td->slot.size() - b - 2), idx) || idx < 1)
              error(loc, "SLOT is written NAME:ARRAY[n] (e.g. GLO:COM[12])");
          } else if (kw == "TABLE" && a == "VERSION") {
            int v; if (!parseInt(word(i + 1), v)) error(loc, "VERSION needs a whole number"); else td->version = v; ++i;
          } else if (kw == "TABLE" && a == "SIZE") {
            int v; if (!parseInt(word(i + 1), v)) error(loc, "SIZE needs a whole number"); else td->size = v; ++i;
          } else if (kw == "TABLE" && a == "NOCREATE") {
            td->create = false;
          } else if (kw == "TABLE" && a == "DRIVER") {
            std::string d = upper(word(i + 1)); ++i;
            if (d == "CSV") td->driver = "Csv"; else if (d == "LINES") td->driver = "Lines";
            else error(loc, "DRIVER is CSV or LINES");
          } else {
            error(loc, "unknown attribute '" + t[i].s + "'");
          }
        }
        cur = td.get();
        file.tables.push_back(cur);
        tables.push_back(std::move(td));
        continue;
      }
      if (!cur) { error(loc, "'" + t[0].s + "' outside a TABLE"); continue; }
      if (kw == "END") {
        if (t.size() != 1) error(loc, "END stands alone");
        if (group) group = nullptr; else cur = nullptr;
        continue;
      }
      if (cur->alias && kw != "REL") { error(loc, "an ALIAS holds only REL lines"); continue; }
      if (kw == "GROUP") {
        if (group) { error(loc, "groups do not nest"); continue; }
        Item it; it.group = true; it.loc = loc; it.groupName = word(1);
        if (!isIdent(it.groupName)) error(loc, "GROUP <name> DIM(n)");
        if (t.size() > 2 && !parseDim(word(2), it.groupDim)) error(loc, "GROUP <name> DIM(n)");
        if (t.size() > 3) error(loc, "GROUP <name> DIM(n)");
        cur->items.push_back(it);
        group = &cur->items.back();
        continue;
      }
      if (kw == "KEY") {
        KeyDecl k; k.loc = loc; k.name = stripPrefix(*cur, word(1), loc);
        if (!isIdent(k.name)) { error(loc, "KEY <name> <kind> \"description\" BY <fields>"); continue; }
        size_t i = 2;
        int kinds = 0;
        for (; i < t.size() && t[i].k == Tok::Word; ++i) {
          std::string a = upper(t[i].s);
          if (a == "PRIMARY") { k.kind = "Primary"; ++kinds; }
          else if (a == "UNIQUE") { k.kind = "Unique"; ++kinds; }
          else if (a == "DUP") { k.kind = "Duplicates"; ++kinds; }
          else if (a == "CASE") k.caseSensitive = true;
          else if (a == "OPT") k.excludeBlank = true;
          else break;
        }
        if (kinds != 1) error(loc, "a key is one of PRIMARY, UNIQUE, DUP");
        if (i < t.size() && t[i].k == Tok::Text) k.description = t[i++].s;
        else error(loc, "the key's description (a text) is missing");
        if (upper(word(i)) != "BY") { error(loc, "BY <components> missing"); continue; }
        ++i;
        while (i < t.size()) {
          KeyComp c;
          if (t[i].k != Tok::Word) { error(loc, "a key component is a field name"); break; }
          c.field = stripPrefix(*cur, t[i].s, loc); ++i;
          while (i < t.size() && t[i].k == Tok::Word) {
            std::string a = upper(t[i].s);
            if (a == "DESC") c.desc = true; else if (a == "AUTO") c.autoNum = true;
            else { error(loc, "expected ',' DESC or AUTO after a component, found '" + t[i].s + "'"); break; }
            ++i;
          }
          k.comps.push_back(c);
          if (i < t.size()) { if (t[i].k != Tok::Comma) { error(loc, "components are separated by ','"); break; } ++i; }
        }
        if (k.comps.empty()) error(loc, "a key needs at least one component");
        cur->keys.push_back(k);
        continue;
      }
      if (kw == "REL") {
        RelDecl r; r.loc = loc;
        r.dependant = word(1); r.depKey = word(2);
        std::string ch = upper(word(3)), de = upper(word(4));
        if (!isIdent(r.dependant) || r.depKey.empty()) { error(loc, "REL <dependant> <key> <on change> <on delete> LINK a=b, ..."); continue; }
        if (ch == "CASCADE") r.onChange = "Cascade"; else if (ch == "NONE") r.onChange = "None";
        else error(loc, "the change rule is CASCADE or NONE");
        if (de == "CASCADE") r.onDelete = "Cascade"; else if (de == "RESTRICT") r.onDelete = "Restrict";
        else if (de == "NONE") r.onDelete = "None"; else error(loc, "the delete rule is CASCADE, RESTRICT or NONE");
        if (upper(word(5)) != "LINK") { error(loc, "LINK <this>=<dependant>, ... missing"); continue; }
        size_t i = 6;
        while (i < t.size()) {
          if (i + 2 >= t.size() + 0 && !(i + 2 < t.size())) { error(loc, "a link is <this>=<dependant>"); break; }
          if (t[i].k != Tok::Word || t[i + 1].k != Tok::Eq || t[i + 2].k != Tok::Word) { error(loc, "a link is <this>=<dependant>"); break; }
          r.links.push_back({t[i].s, t[i + 2].s});
          i += 3;
          if (i < t.size()) { if (t[i].k != Tok::Comma) { error(loc, "links are separated by ','"); break; } ++i; }
        }
        if (r.links.empty()) error(loc, "a relation needs at least one link");
        cur->rels.push_back(r);
        continue;
      }
      if (kw == "CHECK") {
        CheckDecl c; c.loc = loc; c.field = stripPrefix(*cur, word(1), loc);
        if (t.size() < 4 || t[2].k != Tok::Text) { error(loc, "CHECK <field> \"caption\" IN|MAX|RANGE ..."); continue; }
        c.caption = t[2].s;
        std::string k = upper(word(3));
        size_t i = 4;
        auto value = [&](size_t j) -> std::optional<std::string> {
          if (j < t.size() && (t[j].k == Tok::Word || t[j].k == Tok::Text)) return t[j].s;
          return std::nullopt;
        };
        if (k == "IN") {
          c.kind = "InList";
          while (i < t.size() && t[i].k == Tok::Text) {
            c.values.push_back(t[i++].s);
            if (i < t.size() && t[i].k == Tok::Comma) ++i; else break;
          }
          if (c.values.empty()) error(loc, "IN needs one or more texts");
        } else if (k == "MAX") {
          c.kind = "Max";
          auto v = value(i++);
          if (!v || !isNumber(*v)) error(loc, "MAX needs a number"); else c.values.push_back(*v);
        } else if (k == "RANGE") {
          c.kind = "Range";
          std::string lo = word(i), hi;
          auto dd = lo.find("..");
          if (dd != std::string::npos) { hi = lo.substr(dd + 2); lo = lo.substr(0, dd); i += 1; }
          else { if (word(i + 1) != "..") error(loc, "RANGE <low> .. <high>"); hi = word(i + 2); i += 3; }
          if (!isNumber(lo) || !isNumber(hi)) error(loc, "RANGE <low> .. <high> with numbers");
          c.values = {lo, hi};
        } else {
          error(loc, "a check is IN, MAX or RANGE");
          continue;
        }
        if (i < t.size() && upper(word(i)) == "TEXT") {
          if (i + 1 < t.size() && t[i + 1].k == Tok::Text) { c.text = t[i + 1].s; i += 2; }
          else { error(loc, "TEXT needs a text"); i = t.size(); }
        }
        if (i < t.size()) error(loc, "unexpected '" + t[i].s + "' at the end of the check");
        cur->checks.push_back(c);
        continue;
      }
      if (kw == "PRIME") {
        PrimeDecl p; p.loc = loc; p.field = stripPrefix(*cur, word(1), loc);
        if (t.size() != 3) { error(loc, "PRIME <field> <value>"); continue; }
        p.value = t[2].s;
        if (t[2].k == Tok::Word && upper(p.value) == "TODAY") {
          p.today = true;
          p.value.clear();
        } else if (t[2].k == Tok::Word && !isNumber(p.value)) {
          error(loc, "a primed text is written in quotes");
        }
        cur->primes.push_back(p);
        continue;
      }
      if (kw == "BIND") {
        if (t.size() != 2) { error(loc, "BIND <field>"); continue; }
        cur->binds.push_back({stripPrefix(*cur, word(1), loc), loc});
        continue;
      }
      // A field line.
      FieldDecl f; f.loc = loc; f.name = stripPrefix(*cur, t[0].s, loc);
      if (!isIdent(f.name)) { error(loc, "unknown statement '" + t[0].s + "'"); continue; }
      if (t.size() < 2 || t[1].k != Tok::Word) { error(loc, "a field line is <name> <type> [DIM(n)] [\"meaning\"]"); continue; }
      if (!parseType(t[1].s, f, loc)) continue;
      size_t next = 2;
      if (next < t.size() && t[next].k == Tok::Word) {
        if (!parseDim(t[next].s, f.dim)) { error(loc, "after the type only DIM(n) may follow"); continue; }
        ++next;
      }
      if (next < t.size() && t[next].k == Tok::Text) {
        f.meaning = t[next].s;
        // A backslash ending a // comment would join the next line of the header to it.
        if (!f.meaning.empty() && f.meaning.back() == '\\') { error(loc, "a field's meaning does not end in '\\'"); continue; }
        ++next;
      }
      if (next < t.size()) { error(loc, "after the type, DIM(n) and the meaning nothing may follow"); continue; }
      if (group) {
        if (f.type == Type::Memo) { error(loc, "a memo cannot be part of a group"); continue; }
        group->fields.push_back(f);
      } else {
        Item it; it.field = f; it.loc = loc;
        cur->items.push_back(it);
      }
    }
    if (group) error({file.path, lineNo}, "GROUP without END");
    if (cur) error({file.path, lineNo}, "TABLE " + cur->label + " without END");
  }

  static bool isNumber(const std::string& s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    bool digits = false, dot = false;
    for (; i < s.size(); ++i) {
      if (std::isdigit(static_cast<unsigned char>(s[i]))) digits = true;
      else if (s[i] == '.' && !dot) dot = true;
      else return false;
    }
    return digits;
  }

  // "MOT:KVL00501" -> "KVL00501", checking the prefix.
  static std::string stripPrefix(const TableDecl& t, const std::string& name, const Loc& loc) {
    auto c = name.find(':');
    if (c == std::string::npos) return name;
    if (upper(name.substr(0, c)) != upper(t.prefix)) error(loc, "'" + name + "' does not carry the prefix " + t.prefix);
    return name.substr(c + 1);
  }
};

// ---------------------------------------------------------------- resolution

std::string cppType(const FieldDecl& f) {
  std::string t;
  switch (f.type) {
    case Type::Byte: t = "kvl::BYTE"; break;
    case Type::Short: t = "kvl::SHORT"; break;
    case Type::UShort: t = "kvl::USHORT"; break;
    case Type::Long: t = "kvl::LONG"; break;
    case Type::ULong: t = "kvl::ULONG"; break;
    case Type::Decimal: t = "kvl::Decimal<" + std::to_string(f.digits) + ", " + std::to_string(f.places) + ">"; break;
    case Type::String:
    case Type::Memo: t = "kvl::Str<" + std::to_string(f.size) + ">"; break;
  }
  if (f.dim) t = "kvl::Array<" + t + ", " + std::to_string(f.dim) + ">";
  return t;
}

const char* typeEnum(Type t) {
  switch (t) {
    case Type::Byte: return "Byte";
    case Type::Short: return "Short";
    case Type::UShort: return "UShort";
    case Type::Long: return "Long";
    case Type::ULong: return "ULong";
    case Type::Decimal: return "Decimal";
    case Type::String: return "String";
    case Type::Memo: return "Memo";
  }
  return "";
}

int kindOf(Type t) {  // 0 whole number, 1 decimal, 2 text
  if (t == Type::Decimal) return 1;
  if (t == Type::String || t == Type::Memo) return 2;
  return 0;
}

void spread(TableDecl& t) {
  std::set<std::string> names, columns;
  int recSize = 0;
  auto add = [&](Column c, const Loc& loc) {
    if (!columns.insert(upper(c.column)).second) error(loc, "field '" + c.label + "' declared twice");
    t.cols.push_back(std::move(c));
  };
  for (const Item& it : t.items) {
    if (!it.group) {
      const FieldDecl& f = it.field;
      if (!names.insert(upper(f.name)).second) { error(f.loc, "field '" + f.name + "' declared twice"); continue; }
      if (f.type != Type::Memo) recSize += f.size * (f.dim ? f.dim : 1);
      if (!f.dim) {
        add({f.name, f.name, "kvl::storage::FieldIO<&" + t.label + "::" + f.name + ">", f.type, f.size, f.digits, f.places, true}, f.loc);
      } else {
        for (int i = 1; i <= f.dim; ++i)
          add({f.name + "[" + std::to_string(i) + "]", f.name + "_" + std::to_string(i),
               "kvl::storage::ElemIO<&" + t.label + "::" + f.name + ", " + std::to_string(i) + ">", f.type, f.size, f.digits, f.places, false},
              f.loc);
      }
    } else {
      if (!names.insert(upper(it.groupName)).second) { error(it.loc, "'" + it.groupName + "' declared twice"); continue; }
      if (it.fields.empty()) error(it.loc, "an empty group");
      for (int i = 1; i <= it.groupDim; ++i)
        for (const FieldDecl& f : it.fields) {
          if (f.dim) { error(f.loc, "a field of a group cannot have DIM"); continue; }
          if (i == 1) recSize += f.size * it.groupDim;
          add({it.groupName + "[" + std::to_string(i) + "]." + f.name, it.groupName + "_" + std::to_string(i) + "_" + f.name,
               "kvl::storage::GroupIO<&" + t.label + "::" + it.groupName + ", " + std::to_string(i) + ", &" + t.label + "::" +
                   it.groupName + "_t::" + f.name + ">",
               f.type, f.size, f.digits, f.places, false},
              f.loc);
        }
      for (const FieldDecl& f : it.fields)
        if (!names.insert(upper(it.groupName + "." + f.name)).second) error(f.loc, "field '" + f.name + "' declared twice in the group");
    }
  }
  if (t.size && *t.size != recSize)
    warning(t.loc, "table " + t.label + ": SIZE " + std::to_string(*t.size) + " but the fields take " + std::to_string(recSize) + " bytes");
}

int findCol(const TableDecl& t, const std::string& label) {
  for (size_t i = 0; i < t.cols.size(); ++i)
    if (upper(t.cols[i].label) == upper(label)) return static_cast<int>(i);
  return -1;
}

int findKey(const TableDecl& t, const std::string& name) {
  for (size_t i = 0; i < t.keys.size(); ++i)
    if (upper(t.keys[i].name) == upper(name)) return static_cast<int>(i);
  return -1;
}

const TableDecl& stored(const TableDecl& t) { return t.baseDecl ? *t.baseDecl : t; }

void resolve(std::vector<std::unique_ptr<TableDecl>>& tables) {
  std::map<std::string, TableDecl*> byLabel;
  for (auto& t : tables) {
    if (!byLabel.emplace(upper(t->label), t.get()).second) error(t->loc, "table " + t->label + " declared twice");
  }
  std::set<std::string> prefixes;
  for (auto& t : tables)
    if (!prefixes.insert(upper(t->prefix)).second) error(t->loc, "prefix " + t->prefix + " used by two tables");
  for (auto& t : tables) {
    if (t->alias) {
      auto b = byLabel.find(upper(t->base));
      if (b == byLabel.end() || b->second->alias) { error(t->loc, "alias base " + t->base + " is not a declared table"); continue; }
      t->baseDecl = b->second;
      continue;
    }
    if (t->slot.empty()) error(t->loc, "table " + t->label + " has no SLOT");
    if (!t->version && t->driver == "Keyed") error(t->loc, "table " + t->label + " has no VERSION");
    spread(*t);
  }
  for (auto& tp : tables) {
    TableDecl& t = *tp;
    if (t.alias) continue;
    if (t.driver != "Keyed" && !t.keys.empty()) error(t.loc, "a text table has no keys");
    if (t.driver == "Lines" && t.cols.size() != 1) error(t.loc, "a LINES table has exactly one field");
    int primaries = 0, autos = 0;
    std::set<std::string> keyNames;
    for (KeyDecl& k : t.keys) {
      if (!keyNames.insert(upper(k.name)).second) error(k.loc, "key " + k.name + " declared twice");
      if (k.kind == "Primary") ++primaries;
      for (KeyComp& c : k.comps) {
        int i = findCol(t, c.field);
        if (i < 0) { error(k.loc, "key component '" + c.field + "' is not a field of " + t.label); continue; }
        if (t.cols[i].type == Type::Memo) error(k.loc, "a memo cannot be a key component");
        if (c.autoNum) {
          ++autos;
          if (k.kind != "Primary") error(k.loc, "only a PRIMARY key is autonumbered");
          if (kindOf(t.cols[i].type) == 2) error(k.loc, "an autonumbered component is a number");
        }
      }
    }
    if (primaries > 1) error(t.loc, "table " + t.label + " has more than one PRIMARY key");
    if (autos > 1) error(t.loc, "table " + t.label + " has more than one autonumbered component");
    for (CheckDecl& c : t.checks) {
      int i = findCol(t, c.field);
      if (i < 0) { error(c.loc, "check field '" + c.field + "' is not a field of " + t.label); continue; }
      if (c.kind != "InList" && kindOf(t.cols[i].type) == 2) error(c.loc, "MAX and RANGE check numbers");
    }
    for (PrimeDecl& p : t.primes) {
      int i = findCol(t, p.field);
      if (i < 0) error(p.loc, "primed field '" + p.field + "' is not a field of " + t.label);
      else if (p.today && kindOf(t.cols[i].type) != 0) error(p.loc, "TODAY primes a whole-number (date) field");
    }
    for (auto& b : t.binds)
      if (findCol(t, b.first) < 0) error(b.second, "bound field '" + b.first + "' is not a field of " + t.label);
  }
  // Relations (on tables and aliases), now that every table's fields are known.
  for (auto& tp : tables) {
    TableDecl& t = *tp;
    const TableDecl& ts = stored(t);
    for (RelDecl& r : t.rels) {
      auto d = byLabel.find(upper(r.dependant));
      if (d == byLabel.end()) { error(r.loc, "dependant table " + r.dependant + " is not declared"); continue; }
      const TableDecl& dep = *d->second;
      const TableDecl& ds = stored(dep);
      std::string key = r.depKey;
      auto c = key.find(':');
      if (c != std::string::npos) {
        if (upper(key.substr(0, c)) != upper(dep.prefix)) error(r.loc, "'" + r.depKey + "' does not carry the prefix " + dep.prefix);
        key = key.substr(c + 1);
      }
      r.depKey = key;
      int ki = findKey(ds, key);
      if (ki < 0) { error(r.loc, "key " + key + " is not a key of " + dep.label); continue; }
      for (auto& l : r.links) {
        l.first = Parser::stripPrefix(t, l.first, r.loc);
        l.second = Parser::stripPrefix(dep, l.second, r.loc);
        int a = findCol(ts, l.first), b = findCol(ds, l.second);
        if (a < 0) { error(r.loc, "'" + l.first + "' is not a field of " + t.label); continue; }
        if (b < 0) { error(r.loc, "'" + l.second + "' is not a field of " + dep.label); continue; }
        if (kindOf(ts.cols[a].type) != kindOf(ds.cols[b].type)) error(r.loc, "linked fields " + l.first + " and " + l.second + " are of different kinds");
        else if (kindOf(ts.cols[a].type) == 2 && ts.cols[a].size != ds.cols[b].size)
          warning(r.loc, "linked strings " + l.first + " and " + l.second + " differ in length");
      }
      if (r.links.size() > ds.keys[ki].comps.size()) error(r.loc, "more links than components of " + key);
    }
  }
}

// ---------------------------------------------------------------- output

std::string quote(const std::string& s) {
  std::string r = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') { r += '\\'; r += c; }
    else if (c == '\n') r += "\\n";
    else r += c;
  }
  return r + "\"";
}

void writeIfChanged(const fs::path& p, const std::string& content) {
  std::ifstream in(p, std::ios::binary);
  if (in) {
    std::stringstream ss;
    ss << in.rdbuf();
    if (ss.str() == content) return;
  }
  in.close();
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) { std::cerr << p.string() << ": cannot write\n"; std::exit(1); }
}

std::string checkText(const CheckDecl& c) {
  if (c.text) return *c.text;
  if (c.kind == "InList") {
    std::string s;
    for (size_t i = 0; i < c.values.size(); ++i) s += (i ? ",'" : "'") + c.values[i] + "'";
    return s;
  }
  if (c.kind == "Max") return c.values[0];
  return c.values[0] + " .. " + c.values[1];
}

std::string meaningComment(const FieldDecl& f) { return f.meaning.empty() ? std::string() : "  // " + f.meaning; }

struct Emitter {
  std::vector<std::unique_ptr<TableDecl>>& tables;
  std::vector<SourceFile>& files;
  std::string name, ns;
  fs::path out;
  bool managers = false;  // also write the per-thread manager references

  // `struct L::F`: one constexpr descriptor per field, in the order of the
  // stored fields (a DIM field an array of them, a group a function of its
  // element number).
  void fieldIds(std::ostringstream& o, const TableDecl& t) {
    const std::string D = "&desc::" + t.label;
    o << "struct " << t.label << "::F {\n";
    int index = 0;
    for (const Item& it : t.items) {
      if (!it.group) {
        const FieldDecl& f = it.field;
        if (!f.dim) {
          o << "  static constexpr kvl::storage::FieldId " << f.name << "{" << D << ", " << index++ << "};" << meaningComment(f) << "\n";
        } else {
          o << "  static constexpr kvl::storage::FieldArray " << f.name << "{" << D << ", " << index << ", " << f.dim << "};" << meaningComment(f) << "\n";
          index += f.dim;
        }
      } else {
        const int n = static_cast<int>(it.fields.size());
        o << "  struct " << it.groupName << "_f {\n";
        for (const FieldDecl& g : it.fields) o << "    kvl::storage::FieldId " << g.name << ";" << meaningComment(g) << "\n";
        o << "  };\n";
        o << "  // element i (1.." << it.groupDim << ")\n";
        o << "  static constexpr " << it.groupName << "_f " << it.groupName << "(int i) {\n";
        o << "    const int at = " << index << " + (i - 1) * " << n << ";\n    return {";
        for (int j = 0; j < n; ++j) o << (j ? ", " : "") << "{" << D << ", at + " << j << "}";
        o << "};\n  }\n";
        index += n * it.groupDim;
      }
    }
    o << "};\n";
  }

  std::string header(const SourceFile& f) {
    std::ostringstream o;
    o << "// Generated by kvl_schemagen from " << fs::path(f.path).filename().string() << ". Do not edit.\n";
    o << "#pragma once\n\n#include \"runtime/core/array.h\"\n#include \"runtime/core/decimal.h\"\n"
         "#include \"runtime/core/str.h\"\n#include \"runtime/core/types.h\"\n#include \"runtime/storage/schema.h\"\n";
    if (managers) o << "#include \"runtime/abc/files/dictionary.h\"\n";
    std::set<int> bases;
    for (auto* t : f.tables)
      if (t->baseDecl && t->baseDecl->fileIndex != t->fileIndex) bases.insert(t->baseDecl->fileIndex);
    for (int b : bases) o << "#include \"tables/" << files[b].stem << ".h\"\n";
    o << "\nnamespace " << ns << " {\n";
    for (auto* t : f.tables) {
      o << "\n";
      if (t->alias) {
        o << "// " << t->label << " (" << t->prefix << "): alias of " << t->baseDecl->label << "\n";
        o << "using " << t->label << " = " << t->baseDecl->label << ";\n";
        o << "extern thread_local " << t->baseDecl->label << "& " << t->prefix << ";\n";
      } else {
        o << "// " << t->label << " (" << t->prefix << ")" << (t->title.empty() ? "" : ": " + t->title) << "\n";
        o << "struct " << t->label << " {\n";
        for (const Item& it : t->items) {
          if (!it.group) {
            o << "  " << cppType(it.field) << " " << it.field.name << "{};" << meaningComment(it.field) << "\n";
          } else {
            o << "  struct " << it.groupName << "_t {\n";
            for (const FieldDecl& g : it.fields) o << "    " << cppType(g) << " " << g.name << "{};" << meaningComment(g) << "\n";
            o << "    bool operator==(const " << it.groupName << "_t&) const = default;\n";
            o << "  };\n  kvl::Array<" << it.groupName << "_t, " << it.groupDim << "> " << it.groupName << "{};\n";
          }
        }
        for (const KeyDecl& k : t->keys) o << "  static const kvl::storage::KeyDesc& " << k.name << ";\n";
        o << "  struct F;  // the typed field descriptors\n";
        o << "};\n";
        o << "extern thread_local " << t->label << "& " << t->prefix << ";\n";
      }
      o << "namespace desc { extern const kvl::storage::TableDesc " << t->label << "; }\n";
      if (!t->alias) fieldIds(o, *t);
      if (managers) {
        o << "namespace Access { inline constexpr kvl::AccessRef " << t->label << "{desc::" << t->label << "}; }\n";
        o << "namespace Relate { inline constexpr kvl::RelateRef " << t->label << "{desc::" << t->label << "}; }\n";
      }
      if (!t->alias) {
        const std::string L = t->label;
        o << "namespace detail {\n";
        if (!t->cols.empty()) o << "extern const kvl::storage::FieldDesc " << L << "_fields[" << t->cols.size() << "];\n";
        o << "extern const kvl::storage::KeyDesc " << L << "_keys[" << std::max<size_t>(1, t->keys.size()) << "];\n";
        if (!t->checks.empty()) o << "extern const kvl::storage::CheckDesc " << L << "_checks[" << t->checks.size() << "];\n";
        if (!t->primes.empty()) o << "extern const kvl::storage::PrimeDesc " << L << "_primes[" << t->primes.size() << "];\n";
        if (!t->binds.empty()) o << "extern const int " << L << "_bound[" << t->binds.size() << "];\n";
        o << "}  // namespace detail\n";
      }
    }
    o << "\n}  // namespace " << ns << "\n";
    return o.str();
  }

  std::string source(const SourceFile& f) {
    std::ostringstream o;
    o << "// Generated by kvl_schemagen from " << fs::path(f.path).filename().string() << ". Do not edit.\n";
    o << "#include \"" << name << "_schema.h\"\n\n#include <string>\n#include <string_view>\n\n#include \"runtime/storage/access.h\"\n";
    for (auto& inc : f.includes) o << "#include \"" << inc << "\"\n";
    o << "#include \"runtime/core/zero_pages.h\"\n";
    o << "\nnamespace " << ns << " {\n";
    o << "namespace KvlSt = kvl::storage;\n";
    // The record buffers of one thread: one block of zero pages, made when the
    // thread first uses one of them; a page is taken when first touched.
    if (!f.tables.empty()) {
      o << "\nnamespace {\nstruct ThreadBuffers {\n";
      for (auto* tp : f.tables) o << "  " << stored(*tp).label << " " << tp->prefix << ";\n";
      o << "};\nthread_local kvl::ZeroPages<ThreadBuffers> t_buffers;\n}  // namespace\n";
    }
    for (auto* tp : f.tables) {
      const TableDecl& t = *tp;
      const TableDecl& st = stored(t);
      const std::string L = t.label;
      o << "\n// ---- " << L << "\n";
      o << "thread_local " << st.label << "& " << t.prefix << " = t_buffers->" << t.prefix << ";\n";
      o << "namespace {\n";
      if (!t.alias) {
        if (!t.cols.empty()) o << "}  // namespace\nnamespace detail {\nconstinit const KvlSt::FieldDesc " << L << "_fields[" << t.cols.size() << "] = {\n";
        for (const Column& c : t.cols)
          o << "  KvlSt::MakeField<" << c.io << ">(" << quote(c.label) << ", " << quote(c.column) << ", KvlSt::FieldType::" << typeEnum(c.type)
            << ", " << c.size << ", " << c.digits << ", " << c.places << "),\n";
        if (!t.cols.empty()) o << "};\n}  // namespace detail\nnamespace {\n";
        for (size_t k = 0; k < t.keys.size(); ++k) {
          o << "constexpr KvlSt::KeyPart " << L << "_k" << k << "[] = {";
          for (const KeyComp& c : t.keys[k].comps) o << "{" << findCol(t, c.field) << ", " << (c.desc ? "true" : "false") << "}, ";
          o << "};\n";
        }
        for (size_t c = 0; c < t.checks.size(); ++c) {
          o << "constexpr const char* " << L << "_c" << c << "[] = {";
          for (auto& v : t.checks[c].values) o << quote(v) << ", ";
          o << "};\n";
        }
        if (!t.checks.empty()) {
          o << "}  // namespace\nnamespace detail {\nconstinit const KvlSt::CheckDesc " << L << "_checks[" << t.checks.size() << "] = {\n";
          for (size_t c = 0; c < t.checks.size(); ++c) {
            const CheckDecl& ch = t.checks[c];
            o << "  {" << findCol(t, ch.field) << ", " << quote(ch.caption) << ", KvlSt::CheckKind::" << ch.kind << ", " << L << "_c" << c << ", "
              << quote(checkText(ch)) << "},\n";
          }
          o << "};\n}  // namespace detail\nnamespace {\n";
        }
        if (!t.primes.empty()) {
          o << "}  // namespace\nnamespace detail {\nconstinit const KvlSt::PrimeDesc " << L << "_primes[" << t.primes.size() << "] = {\n";
          for (auto& p : t.primes)
            o << "  {" << findCol(t, p.field) << ", " << quote(p.value) << ", KvlSt::PrimeKind::" << (p.today ? "Today" : "Value") << "},\n";
          o << "};\n}  // namespace detail\nnamespace {\n";
        }
        if (!t.binds.empty()) {
          o << "}  // namespace\nnamespace detail {\nconstinit const int " << L << "_bound[" << t.binds.size() << "] = {";
          for (auto& b : t.binds) o << findCol(t, b.first) << ", ";
          o << "};\n}  // namespace detail\nnamespace {\n";
        }
      }
      for (size_t r = 0; r < t.rels.size(); ++r) {
        const RelDecl& rel = t.rels[r];
        const TableDecl* dep = nullptr;
        for (auto& x : tables) if (upper(x->label) == upper(rel.dependant)) dep = x.get();
        const TableDecl& ds = stored(*dep);
        o << "constexpr KvlSt::LinkDesc " << L << "_r" << r << "[] = {";
        for (auto& l : rel.links) o << "{" << findCol(st, l.first) << ", " << findCol(ds, l.second) << "}, ";
        o << "};\n";
      }
      if (!t.rels.empty()) {
        o << "constexpr KvlSt::RelationDesc " << L << "_relations[] = {\n";
        for (size_t r = 0; r < t.rels.size(); ++r) {
          const RelDecl& rel = t.rels[r];
          const TableDecl* dep = nullptr;
          for (auto& x : tables) if (upper(x->label) == upper(rel.dependant)) dep = x.get();
          const TableDecl& ds = stored(*dep);
          o << "  {&desc::" << dep->label << ", &detail::" << ds.label << "_keys[" << findKey(ds, rel.depKey) << "], KvlSt::Rule::" << rel.onChange
            << ", KvlSt::Rule::" << rel.onDelete << ", " << L << "_r" << r << "},\n";
        }
        o << "};\n";
      }
      o << "std::string " << L << "_slot() { return std::string(std::string_view(";
      std::string slot = st.slot;
      auto c = slot.find(':');
      if (c != std::string::npos) slot[c] = '.';
      o << slot << ")); }\n";
      o << "}  // namespace\n";
      if (!t.alias) {
        o << "namespace detail {\nconstinit const KvlSt::KeyDesc " << L << "_keys[" << std::max<size_t>(1, t.keys.size()) << "] = {\n";
        for (size_t k = 0; k < t.keys.size(); ++k) {
          const KeyDecl& kd = t.keys[k];
          int autoPart = -1;
          for (size_t i = 0; i < kd.comps.size(); ++i) if (kd.comps[i].autoNum) autoPart = static_cast<int>(i);
          o << "  {" << quote(kd.name) << ", " << quote(kd.description) << ", KvlSt::KeyKind::" << kd.kind << ", " << (kd.caseSensitive ? "true" : "false")
            << ", " << (kd.excludeBlank ? "true" : "false") << ", " << autoPart << ", " << L << "_k" << k << ", &desc::" << L << ", " << k << "},\n";
        }
        if (t.keys.empty()) o << "  {\"\", \"\", KvlSt::KeyKind::Duplicates, false, false, -1, {}, nullptr, -1},\n";
        o << "};\n}  // namespace detail\n";
        for (size_t k = 0; k < t.keys.size(); ++k)
          o << "const KvlSt::KeyDesc& " << L << "::" << t.keys[k].name << " = detail::" << L << "_keys[" << k << "];\n";
      }
      o << "namespace desc {\nconstinit const KvlSt::TableDesc " << L << " = {\n";
      o << "  .label = " << quote(L) << ",\n  .prefix = " << quote(t.prefix) << ",\n  .title = " << quote(t.title.empty() ? st.title : t.title) << ",\n";
      o << "  .slotName = " << quote(st.slot) << ",\n  .slotValue = &" << L << "_slot,\n";
      o << "  .create = " << (st.create ? "true" : "false") << ",\n  .version = " << st.version.value_or(0) << ",\n";
      o << "  .recordSize = " << st.size.value_or(0) << ",\n  .bufferSize = sizeof(::" << ns << "::" << st.label << "),\n";
      o << "  .driver = KvlSt::Driver::" << st.driver << ",\n";
      o << "  .fields = " << (st.cols.empty() ? std::string("{}") : "detail::" + st.label + "_fields") << ",\n";
      if (!st.keys.empty()) o << "  .keys = std::span<const KvlSt::KeyDesc>(detail::" << st.label << "_keys, " << st.keys.size() << "),\n";
      else o << "  .keys = {},\n";
      o << "  .relations = " << (t.rels.empty() ? std::string("{}") : L + "_relations") << ",\n";
      o << "  .checks = " << (st.checks.empty() ? std::string("{}") : "detail::" + st.label + "_checks") << ",\n";
      o << "  .primes = " << (st.primes.empty() ? std::string("{}") : "detail::" + st.label + "_primes") << ",\n";
      o << "  .bound = " << (st.binds.empty() ? std::string("{}") : "detail::" + st.label + "_bound") << ",\n";
      o << "  .base = " << (t.alias ? "&" + st.label : std::string("nullptr")) << ",\n};\n}  // namespace desc\n";
    }
    o << "\n}  // namespace " << ns << "\n";
    return o.str();
  }

  void run() {
    fs::create_directories(out / "tables");
    std::set<std::string> stems;
    for (auto& f : files) {
      if (!stems.insert(upper(f.stem)).second) { std::cerr << f.path << ": two declaration files with the same name\n"; std::exit(1); }
    }
    for (auto& f : files) {
      writeIfChanged(out / "tables" / (f.stem + ".h"), header(f));
    }
    // An alias in one file over a base in a later one needs the base's arrays:
    // every source includes the whole schema header, and a source refers to the
    // base's field array by name only within the base's own file.
    for (auto& f : files) {
      std::string src = source(f);
      writeIfChanged(out / (f.stem + ".cpp"), src);
    }
    std::ostringstream h;
    h << "// Generated by kvl_schemagen. Do not edit.\n#pragma once\n\n#include <span>\n\n";
    for (auto& f : files) h << "#include \"tables/" << f.stem << ".h\"\n";
    h << "\nnamespace " << ns << " {\n// Every table of this schema, in label order.\nstd::span<const kvl::storage::TableDesc* const> schemaTables();\n}  // namespace "
      << ns << "\n";
    writeIfChanged(out / (name + "_schema.h"), h.str());
    std::vector<const TableDecl*> sorted;
    for (auto& t : tables) sorted.push_back(t.get());
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->label < b->label; });
    std::ostringstream r;
    r << "// Generated by kvl_schemagen. Do not edit.\n#include \"" << name << "_schema.h\"\n\nnamespace " << ns << " {\nnamespace {\n"
      << "const kvl::storage::TableDesc* const kAll[] = {\n";
    for (auto* t : sorted) r << "  &desc::" << t->label << ",\n";
    if (sorted.empty()) r << "  nullptr,\n";
    r << "};\nstruct Registration {\n  Registration() {\n    for (auto* t : kAll)\n      if (t) kvl::storage::registry().add(*t);\n  }\n} registration;\n"
      << "}  // namespace\n\nstd::span<const kvl::storage::TableDesc* const> schemaTables() {\n  return std::span<const kvl::storage::TableDesc* const>(kAll, "
      << sorted.size() << ");\n}\n\n}  // namespace " << ns << "\n";
    writeIfChanged(out / (name + "_registry.cpp"), r.str());
    if (managers) writeManagers(sorted);
  }

  // Access::<label> and Relate::<label> for every table, and the binding of
  // each table to its per-thread record buffer, for the file managers.
  void writeManagers(const std::vector<const TableDecl*>& sorted) {
    std::ostringstream h;
    h << "// Generated by kvl_schemagen. Do not edit.\n#pragma once\n\n#include \"" << name
      << "_schema.h\"\n#include \"runtime/abc/files/dictionary.h\"\n\nnamespace " << ns << " {\n";
    h << "}  // namespace " << ns << "\n";
    writeIfChanged(out / (name + "_managers.h"), h.str());
    std::ostringstream c;
    c << "// Generated by kvl_schemagen. Do not edit.\n#include \"" << name << "_managers.h\"\n\nnamespace " << ns
      << " {\nnamespace {\nstruct RecordBinding {\n  RecordBinding() {\n";
    for (auto* t : sorted)
      c << "    kvl::BindRecord(desc::" << t->label << ", []() -> void* { return &" << t->prefix << "; });\n";
    c << "  }\n} recordBinding;\n}  // namespace\n}  // namespace " << ns << "\n";
    writeIfChanged(out / (name + "_managers.cpp"), c.str());
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string outDir, name = "kavrel", ns = "kvl";
  bool managers = false;
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) outDir = argv[++i];
    else if (a == "--name" && i + 1 < argc) name = argv[++i];
    else if (a == "--namespace" && i + 1 < argc) ns = argv[++i];
    else if (a == "--managers") managers = true;
    else if (a.rfind("--", 0) == 0) { std::cerr << "kvl_schemagen: unknown option " << a << "\n"; return 2; }
    else inputs.push_back(a);
  }
  if (outDir.empty() || !isIdent(name)) {
    std::cerr << "usage: kvl_schemagen --out <dir> --name <name> [--namespace <ns>] [--managers] file.kdd...\n";
    return 2;
  }
  std::vector<std::unique_ptr<TableDecl>> tables;
  std::vector<SourceFile> files(inputs.size());
  for (size_t i = 0; i < inputs.size(); ++i) {
    files[i].path = inputs[i];
    files[i].stem = fs::path(inputs[i]).stem().string();
    if (!isIdent(files[i].stem)) { std::cerr << inputs[i] << ": a declaration file's name is letters, digits and _\n"; return 1; }
    std::ifstream in(inputs[i]);
    if (!in) { std::cerr << inputs[i] << ": cannot read\n"; return 1; }
    Parser p{tables, files[i], static_cast<int>(i)};
    p.run(in);
  }
  resolve(tables);
  if (g_errors) {
    std::cerr << "kvl_schemagen: " << g_errors << " error(s)\n";
    return 1;
  }
  Emitter e{tables, files, name, ns, outDir, managers};
  e.run();
  return 0;
}

/*
 * Runs a scenario text against a headless server and gathers what went wrong as lines of text.
 * RunScenario reads line by line, Tokenize cuts a line into tokens, and Runner::Run picks the
 * command by its lower-cased first word, passing "expect" lines on to Expect. The two share the
 * runner's current window title, which wait, in and a successful "expect title" set and later
 * commands act on. Their bool result means "go on": a failed action returns false and ends the
 * run, while a failed expectation is recorded and returns true.
 */
#include "runtime/ui/scenario.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>

#include "runtime/core/text.h"
#include "runtime/ui/registry.h"

namespace kvl::ui {

namespace {

struct Token {
  std::string text;
  // Lets a command tell the bare word cancel from the text "cancel"; see the file command.
  bool quoted = false;
};

// Words and "quoted texts" (\" and \\ inside quotes); # starts a comment.
bool Tokenize(const std::string& line, std::vector<Token>& out, std::string& error) {
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    // getline removes only '\n', so '\r' counts as a blank to keep CRLF texts from gluing it to
    // the last word.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      // Reached only where a token would begin: in a#b the # is part of the word.
      break;
    } else if (c == '"') {
      Token t;
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        // The character after a backslash is taken as it is, whichever it is, so \n in quotes
        // gives the letter n. A backslash that ends the line has nothing to escape and is kept as
        // text.
        if (line[i] == '\\' && i + 1 < line.size()) {
          t.text += line[i + 1];
          i += 2;
        } else if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        } else {
          t.text += line[i++];
        }
      }
      if (!closed) {
        error = "a quoted text is not closed";
        return false;
      }
      // An empty "" is pushed too, so it counts as an argument; that is how a command is given an
      // empty text.
      out.push_back(std::move(t));
    } else {
      Token t;
      // Only a blank ends a word, so a quote inside it is an ordinary character: ab"c d" gives the
      // two words ab"c and d".
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        t.text += line[i++];
      out.push_back(std::move(t));
    }
  }
  return true;
}

// Writes a value the way a scenario spells it, with a line break as | and quotes and backslashes
// escaped, so a failure message stays on one line.
std::string Q(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\n') {
      out += "|";
    } else {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
  }
  return out + "\"";
}

// Accepts digits only, so an empty text, a sign or a blank is refused; out then keeps its value.
bool ToInt(const std::string& s, int& out) {
  if (s.empty() || !std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); }))
    return false;
  out = std::stoi(s);
  return true;
}

std::string Lower(const std::string& s) { return text::Lower(s); }

// Texts compare without trailing blanks; "|" in an expected text breaks the
// line as it does in a box.
bool SameText(const std::string& got, std::string expected) {
  // Only the expected side is rewritten, which is why it comes by value: "a|b" matches a box
  // holding a and b on two lines.
  std::replace(expected.begin(), expected.end(), '|', '\n');
  return text::CompareClipped(got, expected) == 0;
}

struct Runner {
  HeadlessServer& server;
  std::string name;
  std::vector<std::string> failures;
  std::string current;  // the window the commands act on
  // 1-based; blank and comment lines count as well, so it matches the line seen in an editor.
  int line = 0;

  // Only records; whether the scenario stops depends on what the caller returns afterwards.
  void Fail(const std::string& what) {
    failures.push_back(name + ":" + std::to_string(line) + ": " + what);
  }

  // false: stop the scenario
  bool Act(const Outcome& o, const std::string& what) {
    if (o.ok) return true;
    Fail(what + ": " + o.error);
    return false;
  }

  // Checks that a title has been chosen, not that its window is still open.
  bool NeedWindow() {
    if (!current.empty()) return true;
    Fail("no window chosen yet (use wait or in)");
    return false;
  }

  // Runs one command; false ends the scenario.
  bool Run(const std::vector<Token>& t) {
    // t must not be empty; RunScenario skips lines without tokens.
    const std::string cmd = Lower(t[0].text);
    const std::size_t n = t.size();
    // A missing argument reads as an empty text, so optional ones can be passed on without a test
    // of their own.
    auto arg = [&](std::size_t i) { return i < n ? t[i].text : std::string(); };
    // Returns false so that "return usage(...)" both reports a malformed line and ends the
    // scenario.
    auto usage = [&](const char* form) {
      Fail(std::string("usage: ") + form);
      return false;
    };

    if (cmd == "start") {
      if (n != 2) return usage("start <procedure>");
      Procedure p = FindProcedure(arg(1));
      if (!p) {
        Fail("no procedure is registered as " + Q(arg(1)));
        return false;
      }
      START(std::move(p));
      server.Settle();
      return true;
    }
    if (cmd == "wait") {
      if (n < 2 || n > 3) return usage("wait \"<title>\" [seconds]");
      // Stands when no time is given, since ToInt writes to it only for a valid third token.
      int seconds = 5;
      if (n == 3 && !ToInt(arg(2), seconds)) return usage("wait \"<title>\" [seconds]");
      if (!server.WaitWindow(arg(1), std::chrono::seconds(seconds))) {
        Fail("no window " + Q(arg(1)) + " opened within " + std::to_string(seconds) + " s");
        return false;
      }
      current = arg(1);
      return true;
    }
    if (cmd == "in") {
      if (n != 2) return usage("in \"<title>\"");
      // Set before the check, which does no harm because a failure ends the run. Unlike wait, this
      // gives the window no time to appear.
      current = arg(1);
      if (!server.IsOpen(current)) {
        Fail("no window " + Q(current) + " is open");
        return false;
      }
      return true;
    }
    if (cmd == "answer") {
      if (n != 2) return usage("answer <button>");
      // The procedure runs on its own thread and may not have reached its box yet, hence up to 5
      // seconds of waiting before the answer.
      if (!server.WaitDialog(std::chrono::seconds(5))) {
        Fail("no message box is waiting for " + arg(1));
        return false;
      }
      return Act(server.Answer(arg(1)), "answer " + arg(1));
    }
    if (cmd == "file") {
      if (n != 2) return usage("file \"<path>\" | file cancel");
      if (!server.WaitDialog(std::chrono::seconds(5))) {
        Fail("no file dialog is waiting");
        return false;
      }
      // Only the unquoted word cancels; file "cancel" answers with a path of that name.
      const bool cancel = !t[1].quoted && Lower(arg(1)) == "cancel";
      return Act(server.AnswerFile(cancel ? std::nullopt : std::optional<std::string>(arg(1))),
                 "file " + arg(1));
    }
    if (cmd == "date") {
      if (n != 2) return usage("date YYYY-MM-DD | date cancel");
      if (!server.WaitDialog(std::chrono::seconds(5))) {
        Fail("no calendar is waiting");
        return false;
      }
      // Quotes make no difference here, as no date is spelled cancel.
      if (Lower(arg(1)) == "cancel") return Act(server.AnswerDate(std::nullopt), "date cancel");
      CivilDate d;
      // All three numbers must be read, but they need no padding: 2024-5-7 gives 2024, 5, 7.
      if (std::sscanf(arg(1).c_str(), "%d-%d-%d", &d.year, &d.month, &d.day) != 3)
        return usage("date YYYY-MM-DD | date cancel");
      return Act(server.AnswerDate(d), "date " + arg(1));
    }
    if (cmd == "expect") return Expect(t);

    // the rest act on the current window
    if (cmd == "type") {
      if (n != 3) return usage("type \"<control>\" \"<text>\"");
      // The && keeps the server from being called without a window; NeedWindow has then recorded
      // the failure itself. The commands below follow the same pattern.
      return NeedWindow() && Act(server.Type(current, arg(1), arg(2)), "type into " + Q(arg(1)));
    }
    if (cmd == "press") {
      if (n != 2) return usage("press \"<caption>\"");
      return NeedWindow() && Act(server.Press(current, arg(1)), "press " + Q(arg(1)));
    }
    if (cmd == "check" || cmd == "uncheck") {
      if (n != 2) return usage("check|uncheck \"<caption>\"");
      // cmd is one of two words here, so the comparison gives the wanted state: true for check,
      // false for uncheck.
      return NeedWindow() &&
             Act(server.SetCheck(current, arg(1), cmd == "check"), cmd + " " + Q(arg(1)));
    }
    if (cmd == "choose") {
      if (n != 2) return usage("choose \"<radio>\"");
      return NeedWindow() && Act(server.Choose(current, arg(1)), "choose " + Q(arg(1)));
    }
    if (cmd == "tab") {
      if (n != 2) return usage("tab \"<caption>\"");
      return NeedWindow() && Act(server.PickTab(current, arg(1)), "tab " + Q(arg(1)));
    }
    if (cmd == "row" || cmd == "activate") {
      int row = 0;
      if ((n != 2 && n != 3) || !ToInt(arg(1), row)) return usage("row|activate <n> [\"<list>\"]");
      if (!NeedWindow()) return false;
      // Without a list name arg(2) is empty, and the server is handed that empty name.
      return cmd == "row" ? Act(server.PickRow(current, arg(2), row), "row " + arg(1))
                          : Act(server.ActivateRow(current, arg(2), row), "activate " + arg(1));
    }
    if (cmd == "pick") {
      if (n != 3) return usage("pick \"<drop list>\" \"<entry>\"");
      return NeedWindow() && Act(server.PickEntry(current, arg(1), arg(2)), "pick " + Q(arg(2)));
    }
    if (cmd == "select") {
      if (n != 2) return usage("select \"<control>\"");
      return NeedWindow() && Act(server.Enter(current, arg(1)), "select " + Q(arg(1)));
    }
    if (cmd == "menu") {
      if (n != 2) return usage("menu \"<menu>|<item>\"");
      return NeedWindow() && Act(server.Menu(current, arg(1)), "menu " + Q(arg(1)));
    }
    if (cmd == "key") {
      if (n != 2 && n != 3) return usage("key <key> [\"<control>\"]");
      std::optional<int> k = ParseKey(arg(1));
      if (!k) {
        Fail("no key is called " + arg(1));
        return false;
      }
      return NeedWindow() && Act(server.Key(current, *k, arg(2)), "key " + arg(1));
    }
    if (cmd == "scroll") {
      static const std::map<std::string, EventKind> hows = {
          {"up", EventKind::ScrollUp},       {"down", EventKind::ScrollDown},
          {"pageup", EventKind::PageUp},     {"pagedown", EventKind::PageDown},
          {"top", EventKind::ScrollTop},     {"bottom", EventKind::ScrollBottom}};
      // Looked up before the token count is tested; a bare "scroll" looks up an empty text, finds
      // nothing and gets the usage line.
      auto it = hows.find(Lower(arg(1)));
      if ((n != 2 && n != 3) || it == hows.end())
        return usage("scroll up|down|pageup|pagedown|top|bottom [\"<list>\"]");
      return NeedWindow() && Act(server.Scroll(current, arg(2), it->second), "scroll " + arg(1));
    }
    if (cmd == "close") {
      if (n != 1) return usage("close");
      // The title stays current afterwards, so later commands still name this window until wait,
      // in or "expect title" sets another.
      return NeedWindow() && Act(server.CloseBox(current), "close " + Q(current));
    }
    Fail("unknown command " + Q(t[0].text));
    return false;
  }

  // Returns false only for a malformed line, an unknown expectation or a missing current window.
  // An expectation that does not hold goes through Fail and returns true, so the lines after it
  // still run.
  bool Expect(const std::vector<Token>& t) {
    const std::size_t n = t.size();
    auto arg = [&](std::size_t i) { return i < n ? t[i].text : std::string(); };
    const std::string what = Lower(arg(1));
    auto usage = [&](const char* form) {
      Fail(std::string("usage: expect ") + form);
      return false;
    };
    // Takes an Outcome so that a value the server could not read is reported as a failed
    // expectation too, not as a reason to stop. The callers ignore its result and return true
    // themselves.
    auto compare = [&](const Outcome& o, const std::string& subject, const std::string& want) {
      if (!o.ok) {
        Fail("expected " + subject + " to be " + Q(want) + ", but " + o.error);
      } else if (!SameText(o.text, want)) {
        Fail("expected " + subject + " to be " + Q(want) + ", got " +
             Q(std::string(text::Clip(o.text))));
      }
      return true;
    };

    if (what == "window" || what == "no") {
      const bool none = what == "no";
      if ((none && (n != 4 || Lower(arg(2)) != "window")) || (!none && n != 3))
        return usage("window \"<title>\" | expect no window \"<title>\"");
      // "no window" has one word more, which moves the title: expect window "A" has it at 2,
      // expect no window "A" at 3.
      const std::string title = none ? arg(3) : arg(2);
      server.Settle();
      // Equal means wrong in both forms: open (true) though none was wanted (true), or not open
      // (false) though it was wanted (none false).
      if (server.IsOpen(title) == none)
        Fail(std::string("expected window ") + Q(title) + (none ? " to be closed" : " to be open") +
             ", open: " + Titles());
      return true;
    }
    if (what == "titles") {
      std::vector<std::string> want;
      for (std::size_t i = 2; i < n; ++i) want.push_back(arg(i));
      // Compares whole vectors, so number, order and exact spelling must agree. "expect titles"
      // alone demands that no window is open.
      if (server.Titles() != want) Fail("expected the windows " + Join(want) + ", open: " + Titles());
      return true;
    }
    if (what == "message" || what == "caption") {
      if (n != 3) return usage("message|caption \"<text>\"");
      // The result is not looked at: PendingMessage decides below, and a wait that runs out ends
      // as "none is waiting".
      server.WaitDialog(std::chrono::seconds(2));
      auto box = server.PendingMessage();
      if (!box) {
        Fail("expected a message box with " + what + " " + Q(arg(2)) + ", none is waiting");
      } else {
        compare(Outcome::Text(what == "message" ? box->text : box->caption), "the message's " + what,
                arg(2));
      }
      return true;
    }
    // The expectations above need no current window; those from here on do.
    if (!NeedWindow()) return false;
    if (what == "title") {
      if (n != 3) return usage("title \"<title>\"");
      // Windows are addressed by title, so success makes the given title current. On failure the
      // former one stays and the run goes on with it.
      if (!server.IsOpen(arg(2))) Fail("expected window " + Q(arg(2)) + ", open: " + Titles());
      else current = arg(2);
      return true;
    }
    if (what == "text") {
      if (n != 3 && n != 4) return usage("text \"<control>\" \"<text>\"");
      // With the text left out the control is expected to be empty.
      compare(server.Text(current, arg(2)), "the text of " + Q(arg(2)) + " in " + Q(current),
              n == 4 ? arg(3) : "");
      return true;
    }
    if (what == "cell") {
      int row = 0, col = 0;
      if ((n != 5 && n != 6) || !ToInt(arg(2), row) || !ToInt(arg(3), col))
        return usage("cell <row> <column> \"<text>\" [\"<list>\"]");
      // The list comes last because it is optional: in expect cell 2 3 "Bolt" "Parts" the row is
      // 2, the column 3, the text Bolt and the list Parts.
      compare(server.Cell(current, arg(5), row, col),
              "cell " + arg(2) + "," + arg(3) + " of " + Q(current), arg(4));
      return true;
    }
    if (what == "rows") {
      int rows = 0;
      if ((n != 3 && n != 4) || !ToInt(arg(2), rows)) return usage("rows <n> [\"<list>\"]");
      const int got = server.RowCount(current, arg(3));
      if (got != rows)
        Fail("expected " + std::to_string(rows) + " rows in " + Q(current) + ", got " +
             std::to_string(got));
      return true;
    }
    if (what == "tab") {
      if (n != 3 && n != 4) return usage("tab \"<caption>\" [\"<sheet>\"]");
      compare(server.Tab(current, arg(3)), "the selected tab of " + Q(current), arg(2));
      return true;
    }
    if (what == "status") {
      int zone = 0;
      if ((n != 4) || !ToInt(arg(2), zone)) return usage("status <zone> \"<text>\"");
      compare(server.Status(current, zone), "status zone " + arg(2) + " of " + Q(current), arg(3));
      return true;
    }
    if (what == "focus") {
      if (n != 3) return usage("focus \"<control>\"");
      const std::string got = server.Focused(current);
      // HasFocus gives the verdict; the name from Focused serves only the message.
      if (!server.HasFocus(current, arg(2)))
        Fail("expected the focus on " + Q(arg(2)) + " in " + Q(current) + ", it is on " +
             (got.empty() ? std::string("nothing") : Q(got)));
      return true;
    }
    if (what == "blocked" || what == "unblocked") {
      if (n != 2) return usage("blocked|unblocked");
      if (server.IsBlocked(current) != (what == "blocked"))
        Fail("expected " + Q(current) + " to be " + what);
      return true;
    }
    // Keep in step with the chain below, whose last branch takes whatever is left, now only
    // "unchecked". A word added here without its own branch would be tested as unchecked.
    static const char* states[] = {"enabled", "disabled", "hidden", "visible",
                                   "checked", "unchecked", "readonly"};
    if (std::find(std::begin(states), std::end(states), what) != std::end(states)) {
      if (n != 3) return usage("enabled|disabled|hidden|visible|checked|unchecked|readonly \"<control>\"");
      auto s = server.State(current, arg(2));
      if (!s) {
        Fail("expected " + Q(arg(2)) + " to be " + what + ", but there is no such control in " +
             Q(current));
        return true;
      }
      const bool holds = what == "enabled"    ? !s->disabled
                         : what == "disabled" ? s->disabled
                         : what == "hidden"   ? s->hidden
                         : what == "visible"  ? !s->hidden
                         : what == "checked"  ? s->checked
                         : what == "readonly" ? s->readOnly
                                              : !s->checked;
      if (!holds) Fail("expected " + Q(arg(2)) + " in " + Q(current) + " to be " + what);
      return true;
    }
    Fail("unknown expectation " + Q(arg(1)));
    return false;
  }

  static std::string Join(const std::vector<std::string>& v) {
    std::string out;
    // Q yields at least two quotes, so out is empty only before the first entry and the separator
    // never leads.
    for (const std::string& s : v) out += (out.empty() ? "" : ", ") + Q(s);
    return out.empty() ? "none" : out;
  }
  std::string Titles() const { return Join(server.Titles()); }
};

}  // namespace

// Strips modifier prefixes in any order and case, collecting their bits, then resolves what
// remains as a named key, a function key or a single character. "Ctrl+Shift+F5" gives key::F(5)
// with CtrlBit and ShiftBit set.
std::optional<int> ParseKey(const std::string& name) {
  static const std::map<std::string, int> keys = {
      {"enter", key::Enter},   {"esc", key::Esc},       {"escape", key::Esc},
      {"tab", key::Tab},       {"space", key::Space},   {"backspace", key::BackSpace},
      {"insert", key::Insert}, {"ins", key::Insert},    {"delete", key::Delete},
      {"del", key::Delete},    {"home", key::Home},     {"end", key::End},
      {"pgup", key::PgUp},     {"pgdn", key::PgDn},     {"up", key::Up},
      {"down", key::Down},     {"left", key::Left},     {"right", key::Right},
      {"mouseright", key::MouseRight}, {"mouseleft2", key::MouseLeft2}};
  std::string rest = name;
  int mods = 0;
  for (;;) {
    const std::string low = text::Lower(rest);
    // rfind from position 0 matches only at the start, and the cut is the prefix's length:
    // "Alt+F12" loses 4 characters and leaves F12.
    if (low.rfind("ctrl+", 0) == 0) {
      mods |= key::CtrlBit;
      rest = rest.substr(5);
    } else if (low.rfind("alt+", 0) == 0) {
      mods |= key::AltBit;
      rest = rest.substr(4);
    } else if (low.rfind("shift+", 0) == 0) {
      mods |= key::ShiftBit;
      rest = rest.substr(6);
    } else {
      break;
    }
  }
  const std::string low = text::Lower(rest);
  if (auto it = keys.find(low); it != keys.end()) return it->second | mods;
  if (low.size() >= 2 && low[0] == 'f') {
    int f = 0;
    // F13 or F0 fails the range and, being longer than one character, ends as no key.
    if (ToInt(low.substr(1), f) && f >= 1 && f <= 12) return key::F(f) | mods;
  }
  // Letters go to upper case, so "a" and "A" are the same key and Shift has to be written out. A
  // lone "f" lands here, as a function key needs two characters.
  if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0])))
    return std::toupper(static_cast<unsigned char>(rest[0])) | mods;
  // Also reached when nothing follows the modifiers, as in "Ctrl+".
  return std::nullopt;
}

std::vector<std::string> RunScenario(const std::string& text, const std::string& name,
                                     HeadlessServer& server) {
  // The values follow the order of Runner's members, so a member added or moved there must be
  // matched here.
  Runner r{server, name, {}, {}, 0};
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Counted before anything can skip or end the line, so failures carry the right number.
    ++r.line;
    std::vector<Token> tokens;
    std::string error;
    if (!Tokenize(line, tokens, error)) {
      r.Fail(error);
      break;
    }
    if (tokens.empty()) continue;
    if (!r.Run(tokens)) break;
  }
  // Empty when every line ran and every expectation held.
  return r.failures;
}

}  // namespace kvl::ui

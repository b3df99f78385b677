/*
 * Reads a scenario, a text of one command per line, and plays it against a ui::Desk as a user
 * would. Reader splits each line into words, matches them against the forms in Commands and
 * collects steps, with included files read in place; a reading error leaves no steps at all.
 * Runner then takes the steps in order and keeps the window they act on in current. A failed
 * action ends the run, while a failed expectation is noted and the run goes on. Both stages share
 * the Op codes, and Runner relies on Match having checked the words.
 */
#include "runtime/scenario/scenario.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "runtime/core/process.h"
#include "runtime/core/text.h"
#include "runtime/report/output.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/thread.h"

namespace kvl::scenario {

namespace fs = std::filesystem;
using ui::Outcome;

// The order matters: Run takes any code below ExWindow as something a user does, so new actions
// belong before ExWindow and new expectations after it.
enum class Op : int {
  Start, Wait, In, Type, Press, Check, Choose, Tab, Row, Activate, Drag, Select, Pick, Menu, Key,
  Scroll, Close, Answer, FileNew, FileCancel, File, DateCancel, Date, Include, Write,
  ExWindow, ExNoWindow, ExNoMessage, ExTitles, ExTitle, ExText, ExCell, ExRows, ExTab, ExStatus, ExTip,
  ExMessage, ExState, ExFocus, ExBlocked, ExFile, ExFileContains, ExFileLine, ExPdfContains, ExPrinted,
  ExPrintedPage, ExPages,
};

namespace {

// How long a dialog or a printed report is waited for. The wait command has its own 5 for when no
// seconds are written.
constexpr auto kDefaultWait = std::chrono::seconds(5);

std::string Lower(const std::string& s) { return text::Lower(s); }

// Takes digits only, so "-1" and "+1" are refused. Nine digits at most keep the value below the
// limit of a 32-bit int, so stoi cannot throw. On failure out is left alone, which is why callers
// start it at 0.
bool ToInt(const std::string& s, int& out) {
  if (s.empty() || s.size() > 9 ||
      !std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); }))
    return false;
  out = std::stoi(s);
  return true;
}

std::optional<ui::CivilDate> ToDate(const std::string& s) {
  ui::CivilDate d;
  char tail = 0;
  // The extra %c catches anything behind the day: "2024-01-15" fills 3 fields and is taken,
  // "2024-01-15x" fills 4 and is refused.
  if (std::sscanf(s.c_str(), "%4d-%2d-%2d%c", &d.year, &d.month, &d.day, &tail) != 3) return std::nullopt;
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) return std::nullopt;
  return d;
}

// Match uses these names to accept a scroll word and Run to look it up, both in lower case, so a
// word that passed Match is found by at().
const std::map<std::string, ui::EventKind>& ScrollKinds() {
  static const std::map<std::string, ui::EventKind> kinds = {
      {"up", ui::EventKind::ScrollUp},     {"down", ui::EventKind::ScrollDown},
      {"pageup", ui::EventKind::PageUp},   {"pagedown", ui::EventKind::PageDown},
      {"top", ui::EventKind::ScrollTop},   {"bottom", ui::EventKind::ScrollBottom}};
  return kinds;
}

// --- reading ------------------------------------------------------------------

// Words and "quoted texts" (\" and \\ inside quotes); # starts a comment.
bool Tokenize(const std::string& line, std::vector<Word>& out, std::string& error) {
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    // The carriage return counts as a blank, so files with CR LF line ends read like those with
    // LF.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      Word t;
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        // A backslash takes the next character as it stands, whatever it is, so \n inside quotes
        // gives the letter n. A backslash at the very end of the line stands for itself.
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
      // An empty quoted text is still a word, so a command can be given an empty value.
      out.push_back(std::move(t));
    } else {
      Word t;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        t.text += line[i++];
      out.push_back(std::move(t));
    }
  }
  return true;
}

// A form of a command: its words after the command's own. Lower-case words
// stand for themselves (unquoted); T is any word or text, N a whole number,
// K a key, B a button, S a scroll, D a date, T* any number of texts.
struct Form {
  const char* pattern;
  Op op;
};

// The forms are tried in the order written and the first that fits wins. In "file", the form
// cancel stands before T, so file cancel dismisses the dialog, while file "cancel" names a file,
// since the words of a pattern must be unquoted.
struct Command {
  const char* key;    // "press", or "expect rows" for an expectation
  const char* usage;
  std::vector<Form> forms;
};

// Several commands share one code and are told apart by the step's verb: check and uncheck, expect
// message and expect caption, blocked and unblocked, and the control states of ExState.
const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"start", "start <procedure>", {{"T", Op::Start}}},
      {"wait", "wait \"<title>\" [seconds]", {{"T", Op::Wait}, {"T N", Op::Wait}}},
      {"in", "in \"<title>\"", {{"T", Op::In}}},
      {"type", "type \"<control>\" \"<text>\"", {{"T T", Op::Type}}},
      {"press", "press \"<caption>\"", {{"T", Op::Press}}},
      {"check", "check \"<caption>\"", {{"T", Op::Check}}},
      {"uncheck", "uncheck \"<caption>\"", {{"T", Op::Check}}},
      {"choose", "choose \"<radio>\"", {{"T", Op::Choose}}},
      {"tab", "tab \"<caption>\"", {{"T", Op::Tab}}},
      {"row", "row <n> [\"<list>\"]", {{"N", Op::Row}, {"N T", Op::Row}}},
      {"activate", "activate <n> [\"<list>\"]", {{"N", Op::Activate}, {"N T", Op::Activate}}},
      {"drag", "drag <n> \"<list>\" \"<control>\"", {{"N T T", Op::Drag}}},
      {"select", "select \"<control>\"", {{"T", Op::Select}}},
      {"pick", "pick \"<drop list>\" \"<entry>\"", {{"T T", Op::Pick}}},
      {"menu", "menu \"<menu>|<item>\"", {{"T", Op::Menu}}},
      {"key", "key <key> [\"<control>\"]", {{"K", Op::Key}, {"K T", Op::Key}}},
      {"scroll", "scroll up|down|pageup|pagedown|top|bottom [\"<list>\"]",
       {{"S", Op::Scroll}, {"S T", Op::Scroll}}},
      {"close", "close", {{"", Op::Close}}},
      {"answer", "answer <button>", {{"B", Op::Answer}}},
      {"file", "file \"<path>\" | file new \"<folder>\" | file cancel",
       {{"new T", Op::FileNew}, {"cancel", Op::FileCancel}, {"T", Op::File}}},
      {"date", "date YYYY-MM-DD | date cancel", {{"cancel", Op::DateCancel}, {"D", Op::Date}}},
      {"include", "include \"<file>\"", {{"T", Op::Include}}},
      {"write", "write \"<path>\" \"<line>\" …", {{"T T*", Op::Write}}},
      {"expect window", "expect window \"<title>\"", {{"T", Op::ExWindow}}},
      {"expect no", "expect no window \"<title>\" | expect no message",
       {{"window T", Op::ExNoWindow}, {"message", Op::ExNoMessage}}},
      {"expect titles", "expect titles \"<title>\" …", {{"T*", Op::ExTitles}}},
      {"expect title", "expect title \"<title>\"", {{"T", Op::ExTitle}}},
      {"expect text", "expect text \"<control>\" \"<text>\"", {{"T", Op::ExText}, {"T T", Op::ExText}}},
      {"expect cell", "expect cell <row> <column> \"<text>\" [\"<list>\"]",
       {{"N N T", Op::ExCell}, {"N N T T", Op::ExCell}}},
      {"expect rows", "expect rows <n> [\"<list>\"]", {{"N", Op::ExRows}, {"N T", Op::ExRows}}},
      {"expect tab", "expect tab \"<caption>\" [\"<sheet>\"]", {{"T", Op::ExTab}, {"T T", Op::ExTab}}},
      {"expect status", "expect status <zone> \"<text>\"", {{"N T", Op::ExStatus}}},
      {"expect tip", "expect tip \"<picture>\" <x> <y> \"<text>\"", {{"T N N T", Op::ExTip}}},
      {"expect message", "expect message \"<text>\"", {{"T", Op::ExMessage}}},
      {"expect caption", "expect caption \"<text>\"", {{"T", Op::ExMessage}}},
      {"expect enabled", "expect enabled \"<control>\"", {{"T", Op::ExState}}},
      {"expect disabled", "expect disabled \"<control>\"", {{"T", Op::ExState}}},
      {"expect hidden", "expect hidden \"<control>\"", {{"T", Op::ExState}}},
      {"expect visible", "expect visible \"<control>\"", {{"T", Op::ExState}}},
      {"expect checked", "expect checked \"<control>\"", {{"T", Op::ExState}}},
      {"expect unchecked", "expect unchecked \"<control>\"", {{"T", Op::ExState}}},
      {"expect readonly", "expect readonly \"<control>\"", {{"T", Op::ExState}}},
      {"expect focus", "expect focus \"<control>\"", {{"T", Op::ExFocus}}},
      {"expect blocked", "expect blocked", {{"", Op::ExBlocked}}},
      {"expect unblocked", "expect unblocked", {{"", Op::ExBlocked}}},
      {"expect file",
       "expect file \"<path>\" [contains \"<text>\" | line <n> \"<text>\"]",
       {{"T", Op::ExFile}, {"T contains T", Op::ExFileContains}, {"T line N T", Op::ExFileLine}}},
      {"expect pdf", "expect pdf \"<file>\" contains \"<text>\"", {{"T contains T", Op::ExPdfContains}}},
      {"expect printed", "expect printed [page <n>] \"<text>\"",
       {{"T", Op::ExPrinted}, {"page N T", Op::ExPrintedPage}}},
      {"expect pages", "expect pages <n>", {{"N", Op::ExPages}}},
  };
  return commands;
}

// The pointer leads into the static table, so it stays valid; nullptr means the command is
// unknown.
const Command* FindCommand(const std::string& key) {
  for (const Command& c : Commands())
    if (key == c.key) return &c;
  return nullptr;
}

// The values of words that fit the pattern; nothing when they do not fit.
std::optional<std::vector<Word>> Match(const std::string& pattern, const std::vector<Word>& words) {
  std::vector<std::string> parts;
  std::istringstream in(pattern);
  for (std::string p; in >> p;) parts.push_back(p);
  std::vector<Word> values;
  std::size_t i = 0;
  for (const std::string& p : parts) {
    // Takes all the words left, even none, and ends the match, so it has to be the last part of a
    // pattern.
    if (p == "T*") {
      for (; i < words.size(); ++i) values.push_back(words[i]);
      return values;
    }
    if (i >= words.size()) return std::nullopt;
    const Word& w = words[i++];
    // Only says whether the word is a number; the value is read again from its text when the step
    // runs.
    int n = 0;
    const bool fits = std::islower(static_cast<unsigned char>(p[0]))
                          ? !w.quoted && Lower(w.text) == p
                      : p == "T" ? true
                      : p == "N" ? !w.quoted && ToInt(w.text, n)
                      : p == "K" ? ParseKey(w.text).has_value()
                      : p == "B" ? ui::ButtonFromName(w.text) != 0
                      : p == "S" ? ScrollKinds().count(Lower(w.text)) > 0
                      : p == "D" ? ToDate(w.text).has_value()
                                 : false;
    if (!fits) return std::nullopt;
    if (!std::islower(static_cast<unsigned char>(p[0]))) values.push_back(w);
  }
  // Left-over words mean the form does not fit. For row 2 "Orders" the form N fails here and N T
  // is tried next.
  if (i != words.size()) return std::nullopt;
  return values;
}

// Read and Include call each other and add to the same script, so the steps of an included file
// stand where its include line was.
struct Reader {
  Script script;
  // Used as a stack: a file is on it only while it is being read, so it may be included twice in a
  // row but not from within itself.
  std::vector<fs::path> open;  // the files being read, for include loops

  // false: stop reading (script.error is set)
  bool Read(const std::string& text, const std::string& name, const fs::path& folder) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      // This place, such as login.txt:12, goes into the step and later heads each failure line of
      // that step.
      const std::string where = name + ":" + std::to_string(number);
      auto fail = [&](const std::string& what) {
        script.error = where + ": " + what;
        return false;
      };
      std::vector<Word> words;
      std::string error;
      if (!Tokenize(line, words, error)) return fail(error);
      if (words.empty()) continue;
      const std::string verb = Lower(words[0].text);
      std::size_t skip = 1;
      std::string key = verb;
      // Expectations are looked up by two words, so "expect rows" is one key and the values start
      // at the third word.
      if (verb == "expect") {
        if (words.size() < 2) return fail("usage: expect <what> …");
        key = "expect " + Lower(words[1].text);
        skip = 2;
      }
      // A command word in quotes is never taken as a command.
      const Command* command = words[0].quoted ? nullptr : FindCommand(key);
      if (!command)
        return fail(verb == "expect" ? "unknown expectation \"" + words[1].text + "\""
                                     : "unknown command \"" + words[0].text + "\"");
      const std::vector<Word> rest(words.begin() + static_cast<std::ptrdiff_t>(skip), words.end());
      std::optional<std::vector<Word>> values;
      Op op{};
      for (const Form& f : command->forms) {
        if ((values = Match(f.pattern, rest))) {
          op = f.op;
          break;
        }
      }
      if (!values) return fail(std::string("usage: ") + command->usage);
      // An include is carried out while reading and leaves no step behind.
      if (op == Op::Include) {
        if (!Include(values->front().text, name, folder, where)) return false;
        continue;
      }
      // words[skip - 1] is the last word of the key: "uncheck" for a plain command, "hidden" for
      // expect hidden. Runner needs it where commands share a code.
      script.steps.push_back({where, op, Lower(words[skip - 1].text), std::move(*values)});
    }
    return true;
  }

  bool Include(const std::string& file, const std::string& name, const fs::path& folder,
               const std::string& where) {
    // The file is looked for from the folder of the including file; an absolute path replaces that
    // folder.
    const fs::path path = (folder / file).lexically_normal();
    std::error_code ec;
    // Compared in canonical form, so two spellings of one path, such as a.txt and sub/../a.txt,
    // count as the same file.
    const fs::path canonical = fs::weakly_canonical(path, ec);
    if (std::find(open.begin(), open.end(), canonical) != open.end()) {
      script.error = where + ": \"" + file + "\" includes itself";
      return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      script.error = where + ": cannot read the included file \"" + file + "\"";
      return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Named from the including file's folder, as the include wrote it.
    const fs::path base = fs::path(name).parent_path();
    // An include of parts/login.txt in suite/main.txt is named suite/parts/login.txt, and its
    // failures show that name.
    const std::string included = (base / file).lexically_normal().generic_string();
    open.push_back(canonical);
    // The result is kept so that the file leaves the stack whether or not reading it succeeded.
    const bool ok = Read(text.str(), included, path.parent_path());
    open.pop_back();
    return ok;
  }
};

// --- running ------------------------------------------------------------------

std::string Q(const std::string& s) {
  // Writes a text the way a scenario would: quotes and backslashes get a backslash and a line
  // break becomes "|". This keeps a failure on one line.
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

// Texts compare without trailing blanks; "|" in an expected text breaks the
// line as it does in a box.
std::string Lines(std::string expected) {
  std::replace(expected.begin(), expected.end(), '|', '\n');
  return expected;
}
// Only the expected text has its bars turned into line breaks, so "a|b" matches a shown text of
// two lines, a and b.
bool SameText(const std::string& got, const std::string& expected) {
  return text::CompareClipped(got, Lines(expected)) == 0;
}

// A long text shortened for a failure line.
std::string Shortened(const std::string& s, std::size_t most = 600) {
  if (s.size() <= most) return Q(s);
  // s[cut] is the first byte left out. While it is a UTF-8 continuation byte the cut moves back,
  // so a character is never split: one of two bytes at 599 and 600 moves the cut from 600 to 599.
  std::size_t cut = most;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  return Q(s.substr(0, cut)) + " …";
}

// The state of one run. Methods that return bool say whether the scenario goes on, not whether the
// step held: Expect notes a failure and mostly still answers true.
struct Runner {
  ui::Desk& server;
  std::vector<std::string> failures;
  std::string where;
  // Set by wait, in and expect title. It is not cleared when the window closes; a later command on
  // it then gets the desk's answer.
  std::string current;              // the window the commands act on
  // Compared with the serial of the last sent report to tell whether one was sent since that
  // action.
  std::uint64_t reportsBefore = 0;  // reports sent when the last action began
  std::string lastAction;           // where the last action stands ("" before the first)
  Pictures pictures;
  int saved = 0;

  void Fail(const std::string& what) { failures.push_back(where + ": " + what + Picture()); }

  // What the user saw when the step failed, as a file beside the run.
  std::string Picture() {
    // No folder means no pictures, and at most pictures.most are saved in a run. A picture that
    // could not be saved does not count.
    if (pictures.folder.empty() || saved >= pictures.most) return {};
    std::string name = pictures.prefix + where;
    // A place is no file name as it stands: suite/login.txt:12 becomes suite-login.txt-12.
    for (char& c : name)
      if (c == '/' || c == '\\' || c == ':' || c == ' ') c = '-';
    const fs::path file = pictures.folder / (name + ".png");
    if (!server.SavePicture(current, file.string())) return {};
    ++saved;
    return " (picture: " + file.string() + ")";
  }

  // false: stop the scenario
  bool Act(const Outcome& o, const std::string& what) {
    if (o.ok) return true;
    Fail(what + ": " + o.error);
    return false;
  }

  // Its false goes straight back to Run's caller, so a command without a chosen window ends the
  // scenario.
  bool NeedWindow() {
    if (!current.empty()) return true;
    Fail("no window chosen yet (use wait or in)");
    return false;
  }

  static std::string Join(const std::vector<std::string>& v) {
    std::string out;
    for (const std::string& s : v) out += (out.empty() ? "" : ", ") + Q(s);
    return out.empty() ? "none" : out;
  }
  std::string Titles() const { return Join(server.Titles()); }
  // What stands in the way of a window: the open ones and a waiting box.
  std::string Open() const {
    std::string out = ", open: " + Titles();
    if (auto box = server.PendingMessage())
      out += "; a message box is waiting: " + Q(box->caption) + " " + Q(box->text);
    else if (const std::string d = server.PendingDialog(); !d.empty())
      out += "; a " + d + " dialog is waiting";
    return out;
  }

  // Gives the program time to bring up its dialog before the step answers it. Without the wait, an
  // answer right after a press could come too early.
  bool WaitDialog(const std::string& failure) {
    if (server.WaitDialog(kDefaultWait)) return true;
    Fail(failure);
    return false;
  }

  // Runs one step; false ends the scenario.
  bool Run(const Step& s) {
    where = s.where;
    // An optional word that was not written comes back as an empty text, so a list left out is
    // passed to the desk as an empty name.
    auto v = [&](std::size_t i) { return i < s.values.size() ? s.values[i].text : std::string(); };
    auto number = [&](std::size_t i) {
      int n = 0;
      ToInt(v(i), n);
      return n;
    };
    // What a user does (not waiting or looking) may send a report.
    if (s.op < Op::ExWindow && s.op != Op::Wait && s.op != Op::In) {
      // Taken before the action runs, so a report sent while it runs counts as new. Since wait and
      // in do not move it, press, wait and then expect printed still find the report of the press.
      reportsBefore = report::LastSentReport().serial;
      lastAction = s.where;
    }

    switch (s.op) {
      case Op::Start: {
        ui::Procedure p = ui::FindProcedure(v(0));
        if (!p) {
          Fail("no procedure is registered as " + Q(v(0)));
          return false;
        }
        // The procedure is started through START, and the desk settles before the next step looks
        // at it.
        ui::START(std::move(p), 0, v(0));
        server.Settle();
        return true;
      }
      case Op::Wait: {
        const int seconds = s.values.size() > 1 ? number(1) : 5;
        if (!server.WaitWindow(v(0), std::chrono::seconds(seconds))) {
          Fail("no window " + Q(v(0)) + " opened within " + std::to_string(seconds) + " s" + Open());
          return false;
        }
        // The window becomes the current one only once it has opened; after a failure the scenario
        // ends anyway.
        current = v(0);
        return true;
      }
      // Unlike wait, this looks once and expects the window to be open already.
      case Op::In:
        if (!server.IsOpen(v(0))) {
          Fail("no window " + Q(v(0)) + " is open" + Open());
          return false;
        }
        current = v(0);
        return true;
      case Op::Answer:
        return WaitDialog("no message box is waiting for " + v(0)) && Act(server.Answer(v(0)), "answer " + v(0));
      case Op::File:
        return WaitDialog("no file dialog is waiting") && Act(server.AnswerFile(v(0)), "file " + Q(v(0)));
      case Op::FileCancel:
        return WaitDialog("no file dialog is waiting") && Act(server.AnswerFile(std::nullopt), "file cancel");
      case Op::FileNew: {
        if (!WaitDialog("no folder dialog is waiting")) return false;
        // Checked before the folder is made, so a wrong dialog leaves nothing on disk. A folder
        // that exists already is no error for create_directories.
        if (!server.PendingFolderDialog()) {
          Fail("file new " + Q(v(0)) + ": the dialog waiting does not choose a folder");
          return false;
        }
        // Made in the dialog, as its new-folder button does.
        std::error_code ec;
        fs::create_directories(v(0), ec);
        if (ec) {
          Fail("file new " + Q(v(0)) + ": " + ec.message());
          return false;
        }
        return Act(server.AnswerFile(v(0)), "file new " + Q(v(0)));
      }
      case Op::DateCancel:
        return WaitDialog("no calendar is waiting") && Act(server.AnswerDate(std::nullopt), "date cancel");
      case Op::Date:
        // The date can be taken without a test because Match accepted the word only if ToDate
        // could read it.
        return WaitDialog("no calendar is waiting") && Act(server.AnswerDate(*ToDate(v(0))), "date " + v(0));
      case Op::Type:
        return NeedWindow() && Act(server.Type(current, v(0), v(1)), "type into " + Q(v(0)));
      case Op::Press:
        return NeedWindow() && Act(server.Press(current, v(0)), "press " + Q(v(0)));
      case Op::Check:
        // The verb decides the direction: "check" sets the box, "uncheck" clears it.
        return NeedWindow() &&
               Act(server.SetCheck(current, v(0), s.verb == "check"), s.verb + " " + Q(v(0)));
      case Op::Choose:
        return NeedWindow() && Act(server.Choose(current, v(0)), "choose " + Q(v(0)));
      case Op::Tab:
        return NeedWindow() && Act(server.PickTab(current, v(0)), "tab " + Q(v(0)));
      case Op::Row:
        // The scenario writes the row first and the list second, while the desk takes the list
        // first.
        return NeedWindow() && Act(server.PickRow(current, v(1), number(0)), "row " + v(0));
      case Op::Activate:
        return NeedWindow() && Act(server.ActivateRow(current, v(1), number(0)), "activate " + v(0));
      case Op::Drag:
        return NeedWindow() && Act(server.DragRow(current, v(1), number(0), v(2)),
                                   "drag " + v(0) + " onto " + Q(v(2)));
      case Op::Pick:
        return NeedWindow() && Act(server.PickEntry(current, v(0), v(1)), "pick " + Q(v(1)));
      case Op::Select:
        return NeedWindow() && Act(server.Enter(current, v(0)), "select " + Q(v(0)));
      case Op::Menu:
        return NeedWindow() && Act(server.Menu(current, v(0)), "menu " + Q(v(0)));
      case Op::Key:
        // ParseKey gives a value here, as Match let only readable keys through. v(1) is the
        // control, empty when none was written.
        return NeedWindow() && Act(server.Key(current, *ParseKey(v(0)), v(1)), "key " + v(0));
      case Op::Scroll:
        return NeedWindow() &&
               Act(server.Scroll(current, v(1), ScrollKinds().at(Lower(v(0)))), "scroll " + v(0));
      case Op::Close:
        return NeedWindow() && Act(server.CloseBox(current), "close " + Q(current));
      case Op::Include:
        return true;  // read with the scenario
      case Op::Write: {
        // A file put in place before the program reads it (a settings file),
        // its folder made when missing.
        const fs::path target(v(0));
        std::error_code ec;
        // An error here is not reported by itself: without its folder the file cannot be opened,
        // and the test after close finds that.
        if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        // Each text after the path becomes a line ending in a line feed, which binary mode leaves
        // as it is. With no texts the file is made empty, and old content is replaced in either
        // case.
        for (std::size_t i = 1; i < s.values.size(); ++i) out << s.values[i].text << '\n';
        // Closed before the test, since a write error may show only when the buffer is flushed.
        out.close();
        if (!out) {
          Fail("write " + Q(v(0)) + ": the file cannot be written");
          return false;
        }
        return true;
      }
      default:
        return Expect(s);
    }
  }

  // Both a control the desk could not read and a differing text become failures, but neither ends
  // the run.
  void Compare(const Outcome& o, const std::string& subject, const std::string& want) {
    if (!o.ok) {
      Fail("expected " + subject + " to be " + Q(want) + ", but " + o.error);
      return;
    }
    const std::string got = InWorkingFolder(o.text);
    if (!SameText(got, want))
      Fail("expected " + subject + " to be " + Q(want) + ", got " + Q(std::string(text::Clip(got))));
  }

  // A shown text with the working folder's paths written relative to it, as
  // a scenario writes them: a real folder dialog chooses a whole path where
  // the headless one takes the path typed.
  static std::string InWorkingFolder(std::string shown) {
    std::error_code ec;
    // In /work/run a shown /work/run/out/a.txt becomes out/a.txt. The slash at the end keeps
    // /work/run2 from being cut.
    const std::string folder = fs::current_path(ec).generic_string() + "/";
    // An empty working folder would leave just "/", and removing that would strip every slash from
    // the text.
    if (ec || folder.size() < 2) return shown;
    for (std::size_t at; (at = shown.find(folder)) != std::string::npos;) shown.erase(at, folder.size());
    return shown;
  }

  // Expectations fail without ending the scenario; false only when no
  // window was chosen for one that needs it.
  bool Expect(const Step& s) {
    auto v = [&](std::size_t i) { return i < s.values.size() ? s.values[i].text : std::string(); };
    auto number = [&](std::size_t i) {
      int n = 0;
      ToInt(v(i), n);
      return n;
    };
    // The expectations in this first switch need no chosen window; those of the second one, after
    // NeedWindow, do.
    switch (s.op) {
      case Op::ExWindow:
      case Op::ExNoWindow: {
        const bool none = s.op == Op::ExNoWindow;
        server.Settle();
        // Fails when the window is open though none was expected, or closed though one was.
        if (server.IsOpen(v(0)) == none)
          Fail("expected window " + Q(v(0)) + (none ? " to be closed" : " to be open") + Open());
        return true;
      }
      case Op::ExNoMessage: {
        // Message boxes, dialogs and questions are asked for separately, and any of them waiting
        // is a failure.
        server.Settle();
        if (auto box = server.PendingMessage())
          Fail("expected no message box, one is waiting: " + Q(box->caption) + " " + Q(box->text));
        else if (const std::string d = server.PendingDialog(); !d.empty())
          Fail("expected no message box, a " + d + " dialog is waiting");
        else if (auto question = server.PendingQuestion())
          Fail("expected no message box, a question is waiting: " + Q(question->caption) + " " +
               Q(question->text));
        return true;
      }
      case Op::ExTitles: {
        std::vector<std::string> want;
        for (const Word& w : s.values) want.push_back(w.text);
        // Titles compared without their trailing blanks, as everywhere.
        const std::vector<std::string> open = server.Titles();
        // Number and order must both agree with the desk's list. Without any title the step
        // expects that no window is open.
        const bool same = open.size() == want.size() &&
                          std::equal(open.begin(), open.end(), want.begin(), [](const std::string& a, const std::string& b) {
                            return text::CompareClipped(a, b) == 0;
                          });
        if (!same) Fail("expected the windows " + Join(want) + ", open: " + Titles());
        return true;
      }
      case Op::ExMessage: {
        // Waits up to 2 seconds for a box to appear. The result is not used, because
        // PendingMessage tells whether the thing waiting is a message box.
        server.WaitDialog(std::chrono::seconds(2));
        auto box = server.PendingMessage();
        if (!box)
          Fail("expected a message box with " + s.verb + " " + Q(v(0)) + ", none is waiting");
        else
          Compare(Outcome::Text(s.verb == "message" ? box->text : box->caption),
                  "the message's " + s.verb, v(0));
        return true;
      }
      case Op::ExFile:
      case Op::ExFileContains:
      case Op::ExFileLine:
        ExpectFile(s);
        return true;
      case Op::ExPdfContains:
        ExpectPdf(s);
        return true;
      case Op::ExPrinted:
      case Op::ExPrintedPage:
      case Op::ExPages:
        ExpectPrinted(s);
        return true;
      default:
        break;
    }

    if (!NeedWindow()) return false;
    switch (s.op) {
      case Op::ExTitle:
        // When it holds, this also makes the window the current one, so the steps after it act
        // there. Any open window will do, not only the current one.
        if (!server.IsOpen(v(0)))
          Fail("expected window " + Q(v(0)) + Open());
        else
          current = v(0);
        return true;
      case Op::ExText:
        // With only the control written, v(1) is empty and the control is expected to show no
        // text.
        Compare(server.Text(current, v(0)), "the text of " + Q(v(0)) + " in " + Q(current), v(1));
        return true;
      case Op::ExCell:
        // The words are row, column, text and list, so the list is v(3) though the desk takes it
        // first.
        Compare(server.Cell(current, v(3), number(0), number(1)),
                "cell " + v(0) + "," + v(1) + " of " + Q(current), v(2));
        return true;
      case Op::ExRows: {
        const int got = server.RowCount(current, v(1));
        if (got != number(0))
          Fail("expected " + v(0) + " rows in " + Q(current) + ", got " + std::to_string(got));
        return true;
      }
      case Op::ExTab:
        Compare(server.Tab(current, v(1)), "the selected tab of " + Q(current), v(0));
        return true;
      case Op::ExStatus:
        Compare(server.Status(current, number(0)), "status zone " + v(0) + " of " + Q(current), v(1));
        return true;
      case Op::ExTip:
        Compare(server.Tip(current, v(0), number(1), number(2)),
                "the tip at " + v(1) + "," + v(2) + " of " + Q(v(0)) + " in " + Q(current), v(3));
        return true;
      case Op::ExFocus: {
        const std::string got = server.Focused(current);
        // HasFocus decides; the name from Focused only serves the failure text.
        if (!server.HasFocus(current, v(0)))
          Fail("expected the focus on " + Q(v(0)) + " in " + Q(current) + ", it is on " +
               (got.empty() ? std::string("nothing") : Q(got)));
        return true;
      }
      case Op::ExBlocked:
        if (server.IsBlocked(current) != (s.verb == "blocked")) Fail("expected " + Q(current) + " to be " + s.verb);
        return true;
      case Op::ExState: {
        auto st = server.State(current, v(0));
        // A missing control is a failure for every state, also for hidden.
        if (!st) {
          Fail("expected " + Q(v(0)) + " to be " + s.verb + ", but there is no such control in " + Q(current));
          return true;
        }
        const std::string& w = s.verb;
        // The last branch stands for "unchecked", the one verb left over. A new state added to
        // Commands needs a branch of its own here, or it would be tested as unchecked.
        const bool holds = w == "enabled"    ? !st->disabled
                           : w == "disabled" ? st->disabled
                           : w == "hidden"   ? st->hidden
                           : w == "visible"  ? !st->hidden
                           : w == "checked"  ? st->checked
                           : w == "readonly" ? st->readOnly
                                             : !st->checked;
        if (!holds) Fail("expected " + Q(v(0)) + " in " + Q(current) + " to be " + w);
        return true;
      }
      default:
        return true;
    }
  }

  // Files the program wrote, relative to the working folder; compared as
  // bytes ("|" is a character here, many transfer files use it).
  void ExpectFile(const Step& s) {
    const std::string name = s.values[0].text;
    // Opening the file is the whole test for a plain expect file; the two other forms go on to its
    // content.
    std::ifstream in(fs::path(name), std::ios::binary);
    if (!in) {
      Fail("expected the file " + Q(name) + ", there is none");
      return;
    }
    std::ostringstream all;
    all << in.rdbuf();
    const std::string content = all.str();
    // A plain search over the bytes, line ends included, so the text may stand anywhere in the
    // file.
    if (s.op == Op::ExFileContains) {
      if (content.find(s.values[1].text) == std::string::npos)
        Fail("expected the file " + Q(name) + " to contain " + Q(s.values[1].text) + ", it holds " +
             Shortened(content));
    } else if (s.op == Op::ExFileLine) {
      int n = 0;
      ToInt(s.values[1].text, n);
      std::istringstream lines(content);
      std::string line;
      int at = 0;
      while (at < n && std::getline(lines, line)) ++at;
      if (n == 0 || at < n)
        Fail("expected line " + s.values[1].text + " of " + Q(name) + " to be " + Q(s.values[2].text) +
             ", the file has " + std::to_string(at) + " lines");
      else if (text::CompareClipped(line.substr(0, line.find_last_not_of('\r') + 1), s.values[2].text) != 0)
        Fail("expected line " + s.values[1].text + " of " + Q(name) + " to be " + Q(s.values[2].text) +
             ", got " + Q(std::string(text::Clip(line))));
    }
  }

  // A PDF file's text as pdftotext reads it: the lines of its pages in
  // reading order, "|" for a line break as in printed pages.
  void ExpectPdf(const Step& s) {
    const std::string name = s.values[0].text;
    const std::string wanted = s.values[1].text;
    std::error_code ec;
    // Tested first, so a missing file is reported as such and not as a failure of pdftotext.
    if (!fs::is_regular_file(fs::path(name), ec)) {
      Fail("expected the PDF file " + Q(name) + ", there is none");
      return;
    }
    process::Options options;
    options.timeout = std::chrono::seconds(30);
    // The "-" makes pdftotext write to its standard output, which is then read from read.output.
    // It gets 30 seconds.
    const process::Result read = process::Run("pdftotext", {"-enc", "UTF-8", name, "-"}, options);
    if (!read.Ok()) {
      Fail("the text of the PDF file " + Q(name) + " could not be read: " + process::Explain(read));
      return;
    }
    // Each line without the blanks around it; page breaks are line breaks.
    std::string content;
    std::istringstream lines(read.output);
    for (std::string line; std::getline(lines, line);) {
      std::replace(line.begin(), line.end(), '\f', ' ');
      std::replace(line.begin(), line.end(), '\r', ' ');
      const std::string clipped(text::TrimLeft(text::Clip(line)));
      // Blank lines are dropped and the others joined by "|", so lines Total and 5 with a gap
      // between them read Total|5.
      if (clipped.empty()) continue;
      if (!content.empty()) content += '|';
      content += clipped;
    }
    // The wanted text is used as written, because content already has "|" where lines break.
    if (content.find(wanted) == std::string::npos)
      Fail("expected the PDF file " + Q(name) + " to contain " + Q(wanted) + ", its text is " +
           Shortened(content));
  }

  // The last report sent to the previewer or the printer, sent after the
  // last action: it is waited for (a report prints over the ticks of its
  // progress window), and a report sent before that action is no answer.
  void ExpectPrinted(const Step& s) {
    report::SentReport sent = report::LastSentReport();
    const auto until = std::chrono::steady_clock::now() + kDefaultWait;
    // Asks again every 10 ms for up to 5 seconds, until the serial differs from the one noted
    // before the last action. The steady clock keeps the limit independent of changes to the
    // system time.
    while (sent.serial == reportsBefore && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      sent = report::LastSentReport();
    }
    server.Settle();
    if (sent.serial == reportsBefore) {
      Fail("expected a report sent " +
           (lastAction.empty() ? std::string("since the start") : "after " + lastAction) +
           ", none was sent to the previewer or the printer within " +
           std::to_string(std::chrono::seconds(kDefaultWait).count()) + " s");
      return;
    }
    const int pages = static_cast<int>(sent.pages.size());
    // No test for a missing value here: each of the three forms brings the values its branch
    // reads.
    auto v = [&](std::size_t i) { return s.values[i].text; };
    if (s.op == Op::ExPages) {
      int n = 0;
      ToInt(v(0), n);
      if (n != pages) Fail("expected " + v(0) + " pages in the last report, got " + std::to_string(pages));
      return;
    }
    // In the page form v(0) is the page number and the text comes second.
    std::string want = Lines(s.op == Op::ExPrinted ? v(0) : v(1));
    if (s.op == Op::ExPrintedPage) {
      int n = 0;
      ToInt(v(0), n);
      if (n < 1 || n > pages) {
        Fail("expected page " + v(0) + " of the last report, it has " + std::to_string(pages) + " pages");
        return;
      }
      // Pages are counted from 1 in a scenario and from 0 in the report, so page 1 is
      // sent.pages[0].
      const std::string page = report::ReadingText(sent.pages[static_cast<std::size_t>(n - 1)]);
      if (page.find(want) == std::string::npos)
        Fail("expected page " + v(0) + " of the last report to show " + Q(want) + ", it reads " + Shortened(page));
      return;
    }
    std::string first;
    // Each page is searched by itself and one that holds the text is enough; a text running over a
    // page break is not found.
    for (const report::Page& p : sent.pages) {
      const std::string page = report::ReadingText(p);
      if (page.find(want) != std::string::npos) return;
      // Keeps the first page that has any text, to show in the failure.
      if (first.empty()) first = page;
    }
    Fail("expected the last report to show " + Q(want) + ", its first page reads " + Shortened(first));
  }
};

}  // namespace

// Strips the modifiers from the front, in any order and case, then reads what is left as a named
// key, a function key, or a single letter or digit. Ctrl+Shift+F5 gives F(5) with both bits set;
// "ctrl+" alone leaves nothing and gives no key.
std::optional<int> ParseKey(const std::string& name) {
  namespace key = ui::key;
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
  // A lone "f" is too short for this test and is read as the letter below. "f13" is outside 1 to
  // 12 and, being longer than one character, ends as no key.
  if (low.size() >= 2 && low[0] == 'f') {
    int f = 0;
    if (ToInt(low.substr(1), f) && f >= 1 && f <= 12) return key::F(f) | mods;
  }
  // Letters give their upper-case code, so "a" and "A" are the same key; Shift has to be written
  // out.
  if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0])))
    return std::toupper(static_cast<unsigned char>(rest[0])) | mods;
  return std::nullopt;
}

// Includes are looked for from folder. After an error the steps read so far are thrown away, so
// half a scenario is never run.
Script Parse(const std::string& text, const std::string& name, const fs::path& folder) {
  Reader r;
  r.Read(text, name, folder);
  if (!r.script.Ok()) r.script.steps.clear();
  // The move is written out because a member of a local object is not moved by itself on return.
  return std::move(r.script);
}

Script ParseFile(const fs::path& file) {
  Script script;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    script.error = file.string() + ": cannot be read";
    return script;
  }
  std::ostringstream text;
  text << in.rdbuf();
  Reader r;
  std::error_code ec;
  // The file goes on the stack before it is read, so an include of itself is caught at the first
  // attempt.
  r.open.push_back(fs::weakly_canonical(file, ec));
  r.Read(text.str(), file.filename().string(), file.parent_path());
  if (!r.script.Ok()) r.script.steps.clear();
  return std::move(r.script);
}

// An empty result means that every step held. A script that could not be read gives its error as
// the only entry, and the desk is not touched.
std::vector<std::string> Run(const Script& script, ui::Desk& desk, const Pictures& pictures) {
  if (!script.Ok()) return {script.error};
  // Filled in the order the members are declared, so a member added before pictures needs a value
  // here. The serial taken now keeps reports sent before the run from counting.
  Runner r{desk, {}, {}, {}, report::LastSentReport().serial, {}, pictures};
  for (const Step& s : script.steps)
    if (!r.Run(s)) break;
  return r.failures;
}

// Takes the scenario as a text; its includes are looked for from the current working folder.
std::vector<std::string> RunScenario(const std::string& text, const std::string& name, ui::Desk& desk) {
  std::error_code ec;
  return Run(Parse(text, name, fs::current_path(ec)), desk);
}

}  // namespace kvl::scenario

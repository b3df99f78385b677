// The toll-tag statement read and written, without a window.
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/file_manager.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "tables/catalogs.h"
#include "tables/control.h"
#include "tables/drivers_routes.h"
#include "tables/trip_movements.h"
#include "tables/units.h"
#include "traffic/iave/iave.h"
#include "traffic/movements/movements.h"

namespace kvl::iave {

namespace {

// The text with every blank removed, as the statement's dates and times
// are read.
std::string WithoutBlanks(std::string_view s) {
  std::string out;
  for (char c : text::Truncate(text::Clip(s), 20))
    if (c != ' ' && c != '\t') out += c;
  return out;
}

// The number at characters from..from+count-1 (1-based); -1 unless all of
// them are digits.
int Digits(const std::string& s, std::size_t from, std::size_t count) {
  if (s.size() < from - 1 + count) return -1;
  int n = 0;
  for (std::size_t i = from - 1; i < from - 1 + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return -1;
    n = n * 10 + (s[i] - '0');
  }
  return n;
}

// The booth number the field begins with (blanks before it skipped): its
// leading digits among its first 10 characters; 0 without any.
ULONG LeadingNumber(std::string_view field) {
  const std::string_view s = text::Truncate(text::TrimLeft(field), 10);
  ULONG n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    n = n * 10 + static_cast<ULONG>(c - '0');
  }
  return n;
}

// A letter or a digit: ASCII, and the letters the text's case mapping
// knows (á, ñ, ü and the like).
bool LetterOrDigit(std::string_view character) {
  if (character.size() == 1 && character[0] >= '0' && character[0] <= '9') return true;
  return text::Upper(character) != text::Lower(character);
}

// Where word stands in s as a whole word, compared by characters: the
// character just before it and the one just after are neither a letter
// nor a digit. npos when it does not.
std::size_t WholeWordAt(std::string_view s, std::string_view word) {
  if (word.empty()) return std::string_view::npos;
  std::size_t before = std::string_view::npos;  // where the character before starts
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = text::CharLen(s, i);
    const bool free = before == std::string_view::npos || !LetterOrDigit(s.substr(before, i - before));
    if (free && s.substr(i, word.size()) == word) {
      const std::size_t end = i + word.size();
      if (end >= s.size() || !LetterOrDigit(s.substr(end, text::CharLen(s, end)))) return i;
    }
    before = i;
    i += len;
  }
  return std::string_view::npos;
}

// The booths as one reading finds them: by id, and in id order for the
// search by description.
struct Booths {
  std::vector<std::pair<ULONG, std::string>> inOrder;  // id, clipped description
  std::map<ULONG, std::size_t> byId;

  void Load() {
    FileManager& booths = *Access::KVL43400;
    if (booths.UseFile() != Level::Benign) return;
    booths.ClearBuffer();
    if (booths.Set(&KVL43400::PKID_CASETA) != Level::Benign) return;
    while (booths.TryNext() == Level::Benign) {
      byId[CCOB.KVL43401] = inOrder.size();
      inOrder.emplace_back(CCOB.KVL43401, text::Clipped(CCOB.KVL43402.View()));
    }
  }
  // The booth a statement's booth field names: by its leading number, else
  // the first (in id order) whose description occurs in the field's text. A
  // booth without a description names nothing.
  const std::pair<ULONG, std::string>* Find(std::string_view field, std::string_view shown) const {
    if (const ULONG n = LeadingNumber(field); n != 0)
      if (const auto it = byId.find(n); it != byId.end()) return &inOrder[it->second];
    for (const auto& booth : inOrder)
      if (!booth.second.empty() && shown.find(booth.second) != std::string_view::npos) return &booth;
    return nullptr;
  }
};

// The units a reading recognises: every unit in economic-number order, read
// once, and each statement text and driver looked up once.
class Units {
 public:
  void Load() {
    FileManager& units = *Access::KVL03210;
    if (units.UseFile() != Level::Benign) return;
    units.ClearBuffer();
    if (units.Set(&KVL03210::AKNECONOMICO) != Level::Benign) return;
    while (units.TryNext() == Level::Benign) {
      std::string economic = text::Trimmed(UNI.KVL03212.View());
      if (!economic.empty()) inOrder_.push_back({std::move(economic), UNI.KVL03211, UNI.KVL03220});
    }
  }
  // The first unit, in economic-number order, whose economic number stands
  // as a whole word in the statement's text ("IAVE T-01" is T-01; "TR105"
  // is not 10), with its assigned driver.
  void Recognise(Crossing& row) {
    const std::string shown = text::Trimmed(row.QNECONOMICO.View());
    if (shown.empty()) return;
    auto [found, added] = byText_.try_emplace(shown, nullptr);
    if (added)
      for (const Unit& unit : inOrder_)
        if (WholeWordAt(shown, unit.economic) != std::string_view::npos) {
          found->second = &unit;
          break;
        }
    const Unit* unit = found->second;
    if (!unit) return;
    row.QUNIDAD = unit->id;
    row.QOPERADOR = unit->driver;
    if (row.QOPERADOR == 0) return;
    auto [driver, first] = drivers_.try_emplace(row.QOPERADOR);
    if (first && Fetch(KVL03600::PKID_OPERADOR, row.QOPERADOR))
      driver->second = std::string(TOPE.KVL03402.View());
    if (driver->second) row.QTXTOPERADOR = *driver->second;
  }

 private:
  struct Unit {
    std::string economic;  // trimmed
    ULONG id = 0, driver = 0;
  };
  std::vector<Unit> inOrder_;
  std::map<std::string, const Unit*> byText_;  // the unit a text names; null: none
  std::map<ULONG, std::optional<std::string>> drivers_;  // the name; none when not on file
};

}  // namespace

ImportModule& Module() {
  thread_local ImportModule module;
  return module;
}

LONG StatementDate(std::string_view field) {
  const std::string s = WithoutBlanks(field);
  const int day = Digits(s, 1, 2), month = Digits(s, 4, 2), year = Digits(s, 7, 4);
  if (day < 1 || month < 1 || month > 12 || year < 1 || day > DaysInMonth(year, month)) return 0;
  return Date(month, day, year);
}

LONG StatementTime(std::string_view field) {
  const std::string s = WithoutBlanks(field);
  const int hours = Digits(s, 1, 2), minutes = Digits(s, 4, 2), seconds = Digits(s, 7, 2);
  if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59) return 0;
  return Time(hours, minutes, seconds);
}

Decimal<11, 2> StatementAmount(std::string_view field) {
  std::string digits;
  bool negative = false;
  for (char c : text::Truncate(text::Clip(field), 20)) {
    if ((c >= '0' && c <= '9') || c == '.') digits += c;
    else if (c == '-' && digits.empty()) negative = true;
  }
  Number n;
  if (digits.empty() || Number::TryParse(digits, n) != DecimalStatus::Ok) return {};
  // An amount too large for the movement's fields reads as none.
  Decimal<11, 2> amount;
  if (amount.Assign(Round(negative ? Number() - n : n, 2)) != DecimalStatus::Ok) return {};
  return amount;
}

bool Incomplete(const Crossing& row) {
  return row.QUNIDAD == 0 || row.QOPERADOR == 0 || row.QCASETA == 0 || row.QFECHA == 0 || row.QHORA == 0;
}

std::size_t ReadStatement(const std::string& path, Crossings& list) {
  list.Free();
  FileManager& statement = *Access::KVL91400;
  statement.Close();
  if (statement.Open(text::Clip(path), true) != Level::Benign) return 0;
  Booths booths;
  booths.Load();
  Units units;
  units.Load();
  statement.ClearBuffer();
  // The lines in groups, the look-ups of each group's drivers under one
  // read lock of their database.
  constexpr int kLines = 500;
  bool more = statement.Set() == Level::Benign;
  ReadPages({Access::KVL03600}, kLines, [&] {
    int read = 0;
    for (; more && read < kLines; ++read) {
      if (statement.TryNext() != Level::Benign) {
        more = false;
        break;
      }
      if (text::Clip(BAS.KVL91401.View()).empty()) continue;
      Crossing row;
      row.QNECONOMICO = text::Trimmed(text::Truncate(text::Clip(BAS.KVL91402.View()), 10));
      row.QFECHA = StatementDate(BAS.KVL91403.View());
      row.QHORA = StatementTime(BAS.KVL91404.View());
      row.QTXTCASETA = text::Clip(BAS.KVL91405.View());
      row.QCUOTA = StatementAmount(BAS.KVL91407.View());
      if (row.QCUOTA.IsZero()) continue;
      units.Recognise(row);
      if (const auto* booth = booths.Find(BAS.KVL91405.View(), text::Clip(row.QTXTCASETA.View()))) {
        row.QCASETA = booth->first;
        row.QTXTCASETA2 = text::Truncate(booth->second, 30);
      }
      list.Add(row);
    }
    return more ? read : 0;
  });
  statement.Close();
  return list.Records();
}

PostResult PostCrossings(const Crossings& list, const PostSettings& settings) {
  FileManager& movements = *Access::KVL03930;
  FileManager& booths = *Access::KVL43400;
  PostResult result;
  Transaction t({&movements, &booths}, settings.waitSeconds);
  if (!t.Begun()) {
    result.kind = PostResult::NotBegun;
    return result;
  }
  // Each booth of the list held, in id order, before its crossings are
  // looked for: a station writing the same crossings waits here, and then
  // finds what this one wrote.
  struct BoothTerms {
    ULONG supplier = 0;
    std::string supplierKey;
    long rate = 0;
  };
  std::map<ULONG, BoothTerms> terms;
  for (const Crossing& row : list.Rows()) terms.emplace(row.QCASETA, BoothTerms{});
  for (auto& [id, booth] : terms) {
    if (id == 0 || !FetchForUpdate(KVL43400::PKID_CASETA, id)) continue;
    booth.supplier = CCOB.KVL43421;
    booth.supplierKey = text::Clipped(CCOB.KVL43421A.View());
    booth.rate = movements::VatRate(CCOB.KVL43418);
  }
  for (const Crossing& row : list.Rows()) {
    movements.ClearBuffer();
    MVIA.KVL03947 = row.QCASETA;
    MVIA.KVL03940 = static_cast<ULONG>(row.QFECHA);
    MVIA.KVL03948 = static_cast<ULONG>(row.QHORA);
    if (movements.TryFetch(KVL03930::AKCRUCE) == Level::Benign) {
      ++result.skipped;
      continue;
    }
    movements.ClearBuffer();
    MVIA.KVL03933 = settings.captureDate;
    MVIA.KVL03934 = settings.chargeConcept;
    MVIA.KVL03940 = static_cast<ULONG>(row.QFECHA);
    MVIA.KVL03941 = row.QUNIDAD;
    MVIA.KVL03942 = row.QOPERADOR;
    MVIA.KVL03947 = row.QCASETA;
    MVIA.KVL03948 = static_cast<ULONG>(row.QHORA);
    MVIA.KVL03939 = text::Clipped(row.QTXTCASETA.View()) + " " + Format(row.QHORA, Picture::Of("@t04"));
    const BoothTerms& booth = terms[row.QCASETA];
    MVIA.KVL03935 = booth.supplier;
    MVIA.KVL03935A = booth.supplierKey;
    Decimal<11, 2> vat;
    if (settings.containsVat) vat = movements::ContainedVat(row.QCUOTA, booth.rate != 0 ? booth.rate : settings.defaultRate);
    MVIA.KVL03943 = vat;
    MVIA.KVL03938 = Number(row.QCUOTA) - Number(vat);
    MVIA.KVL03944 = row.QCUOTA;
    if (movements.TryInsert() != Level::Benign) {
      t.Rollback();
      result.kind = PostResult::Failed;
      result.written = 0;
      return result;
    }
    ++result.written;
  }
  if (t.Commit() != Level::Benign) {
    result.kind = PostResult::Failed;
    result.written = 0;
  }
  return result;
}

}  // namespace kvl::iave

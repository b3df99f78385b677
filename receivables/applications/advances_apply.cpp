// The writes of an advance applied to a client's documents, in one
// transaction.
#include <cstdio>

#include "common/ledger/ledger.h"
#include "receivables/applications/advances.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/text.h"
#include "tables/clients.h"
#include "tables/receivables.h"

namespace kvl::advances {

namespace {

using Failure = std::optional<std::string>;

// The movement types and exchange settings one application runs on. Apply reads them once and
// passes them to ApplyLine, so all lines of an application use the same types.
struct Settings {
  ULONG advance = 0, application = 0, credit = 0;
  ledger::ExchangeSettings exchange;
};

Settings ReadSettings() {
  Settings s;
  FileManager& settings = *Access::KVL01000;
  // Only the first settings record is read. Without one the three types stay 0, and Apply then
  // looks up type 0 among the movement types.
  if (settings.Set() == Level::Benign && settings.TryNext() == Level::Benign)
    s = {CCAR.KVL01014, CCAR.KVL01015, CCAR.KVL01016, {CCAR.KVL01018 != 0, CCAR.KVL01019, CCAR.KVL01020}};
  return s;
}

// "<label><series> <folio in six positions>", cut to 20.
std::string Reference(const char* label, std::string_view series, ULONG folio) {
  // The width of six is a minimum: folio 42 is padded with four spaces on the left, while a longer
  // folio keeps all its digits at this step.
  char number[16];
  std::snprintf(number, sizeof number, "%6lu", static_cast<unsigned long>(folio));
  std::string s = std::string(label) + std::string(text::Clip(series)) + " " + number;
  return std::string(text::Truncate(s, 20));
}

// The switches of a child type, read for numbering (TMCAR holds the type).
struct ChildType {
  bool dollars = false, vat = false;
};

// Fills the child's amounts in pesos from m and in dollars from dollars
// (0 for a pesos document): VAT by the share vatOf / totalOf.
bool SetAmounts(KVL01820& c, const ChildType& t, const Number& m, const Number& dollars, const Number& rate,
                const Number& vatOf, const Number& totalOf) {
  // With m 1160, vatOf 160 and totalOf 1160 the VAT is 160 and the subtotal 1000; at a rate of 20
  // a type with its dollars switch on gets a dollar subtotal of 50. A zero total or rate gives 0
  // instead of a division by zero.
  const Number vat = t.vat && !totalOf.IsZero() ? Round(m * vatOf / totalOf, 2) : Number();
  // Taken by subtraction rather than by a second rounding, so VAT and subtotal add up to m
  // exactly.
  const Number subtotal = m - vat;
  const Number dollarSubtotal = t.dollars && !rate.IsZero() ? Round(subtotal / rate, 2) : Number();
  // The chain stops at the first amount its field does not accept, and the callers turn the false
  // into a failure that rolls the application back.
  return c.KVL01829.Assign(m) == DecimalStatus::Ok && c.KVL01830.Assign(vat) == DecimalStatus::Ok &&
         c.KVL01835.Assign(subtotal) == DecimalStatus::Ok && c.KVL01836.Assign(dollarSubtotal) == DecimalStatus::Ok &&
         c.KVL01837.Assign(rate) == DecimalStatus::Ok && c.KVL01838.Assign(dollars) == DecimalStatus::Ok;
}

// Inserts the child in c numbered from its type (its counter raised).
Failure InsertNumbered(KVL01820 c, ULONG type) {
  if (ledger::FetchTypeForNumbering(type) != ledger::Write::Done) return std::string(ledger::kTypesNotSaved);
  c.KVL01826 = ledger::NextConsecutive();
  // A consecutive of 0 is stored as it is and raises no counter.
  if (c.KVL01826 != 0 && ledger::RaiseConsecutive(c.KVL01826) != ledger::Write::Done)
    return std::string(ledger::kTypesNotSaved);
  MHCAR = c;
  if (Access::KVL01820->TryInsert() != Level::Benign) return std::string(ledger::kChildrenNotSaved);
  return std::nullopt;
}

ChildType SwitchesOf(ULONG type) {
  // A type that cannot be fetched has both switches off, so its child gets neither VAT nor a
  // dollar subtotal.
  if (!Fetch(KVL01700::PKID_TIPOMOVIMIENTO, type)) return {};
  return {TMCAR.KVL01710 != 0, TMCAR.KVL01705 != 0};
}

// The exchange-difference child on the document.
Failure InsertDifference(const Application& a, const Line& l, ULONG type, bool loss, const Number& d) {
  KVL01820 c{};
  c.KVL01821 = a.client;
  c.KVL01821A = a.key.c_str();
  c.KVL01822 = l.type;
  c.KVL01823 = l.series.c_str();
  c.KVL01824 = l.folio;
  c.KVL01825 = type;
  c.KVL01827 = a.date;
  c.KVL01828 = loss ? "Perdida Cambiaria" : "Utilidad Cambiaria";
  // The difference goes in as both total and subtotal; the VAT, rate and dollar fields are left as
  // initialised.
  if (c.KVL01829.Assign(d) != DecimalStatus::Ok || c.KVL01835.Assign(d) != DecimalStatus::Ok)
    return std::string(ledger::kChildrenNotSaved);
  MHCAR = c;
  if (Access::KVL01820->TryInsert() != Level::Benign) return std::string(ledger::kChildrenNotSaved);
  return std::nullopt;
}

// Moves a stored parent's balance by amount; missing is a failure here.
Failure MoveStored(ULONG type, std::string_view series, ULONG folio, const Number& amount) {
  // The parent is read again here, so the amount is added to the balance now stored and not to a
  // copy taken earlier. This matters for the advance, which moves once per applied line.
  if (!FetchForUpdate(KVL01800::PKMPASEFO, type, series, folio)) return std::string(ledger::kParentsNotSaved);
  if (MPCAR.KVL01813.Assign(Number(MPCAR.KVL01813) + amount) != DecimalStatus::Ok)
    return std::string(ledger::kParentsNotSaved);
  if (Access::KVL01800->TryUpdate() != Level::Benign) return std::string(ledger::kParentsNotSaved);
  return std::nullopt;
}

Failure ApplyLine(const Application& a, const Settings& s, const KVL01800& advance, const Line& l) {
  if (!Fetch(KVL01800::PKMPASEFO, l.type, l.series, l.folio)) return std::nullopt;  // gone meanwhile
  // Copied because MoveStored later fetches other parents into the same MPCAR buffer.
  const KVL01800 document = MPCAR;
  const bool dollarRow = !l.rate.IsZero();
  const Number m = Pesos(l, a.rate);
  const Number dollars = dollarRow ? l.amount : Number();

  // The credit on the document.
  KVL01820 credit{};
  credit.KVL01821 = a.client;
  credit.KVL01821A = a.key.c_str();
  credit.KVL01822 = l.type;
  credit.KVL01823 = l.series.c_str();
  credit.KVL01824 = l.folio;
  credit.KVL01825 = s.credit;
  credit.KVL01827 = a.date;
  credit.KVL01828 = Reference("Anticipo  ", a.series, a.folio).c_str();
  credit.KVL01831 = l.due - a.date;
  // The credit splits its VAT in the proportion of the document; the application child further
  // down uses the proportion of the advance.
  if (!SetAmounts(credit, SwitchesOf(s.credit), m, dollars, a.rate, Number(document.KVL01815),
                  Number(document.KVL01808)))
    return std::string(ledger::kChildrenNotSaved);
  if (Failure f = InsertNumbered(credit, s.credit)) return f;

  // The exchange difference of a dollar document.
  Number n = m;
  // With 100 dollars, a document rate of 20 and an advance rate of 18, m is 1800 and the loss d is
  // 200, so n becomes 2000. With the rates exchanged m is 2000, the gain is 200 and n is 1800. In
  // both cases n is the amount at the document's own rate.
  if (dollarRow && s.exchange.on && !a.rate.IsZero() && l.rate != a.rate) {
    const bool loss = l.rate > a.rate;
    const Number d = Abs(Round(l.amount * a.rate, 2) - Round(l.amount * l.rate, 2));
    if (!d.IsZero()) {
      if (Failure f = InsertDifference(a, l, loss ? s.exchange.lossType : s.exchange.gainType, loss, d)) return f;
      n = loss ? n + d : n - d;
    }
  }
  // The signs are opposite because an open document has a positive balance and an advance a
  // negative one; both move towards zero. An advance of -1000 that gives 400 is left at -600.
  if (Failure f = MoveStored(l.type, l.series, l.folio, -n)) return f;
  if (Failure f = MoveStored(s.advance, a.series, a.folio, m)) return f;

  // The application on the advance.
  KVL01820 applied{};
  applied.KVL01821 = a.client;
  applied.KVL01821A = a.key.c_str();
  applied.KVL01822 = s.advance;
  applied.KVL01823 = a.series.c_str();
  applied.KVL01824 = a.folio;
  applied.KVL01825 = s.application;
  applied.KVL01827 = a.date;
  applied.KVL01828 = Reference("Documento  ", l.series, l.folio).c_str();
  if (!SetAmounts(applied, SwitchesOf(s.application), m, dollars, a.rate, Number(advance.KVL01815),
                  Number(advance.KVL01808)))
    return std::string(ledger::kChildrenNotSaved);
  if (Failure f = InsertNumbered(applied, s.application)) return f;

  // In the loss example above the client moves by 1800 - 2000 = -200. With no difference m equals
  // n and the client record is not touched.
  if (m != n && ledger::MoveClientBalance(a.client, a.key, m - n) == ledger::Write::Failed)
    return std::string(ledger::kClientsNotSaved);
  return std::nullopt;
}

}  // namespace

Number Pesos(const Line& line, const Number& rate) {
  // Rounded per line to the cent: 33.33 dollars at 17.505 give 583.44 pesos.
  return line.rate.IsZero() ? line.amount : Round(line.amount * rate, 2);
}

Number Applied(const Application& a) {
  Number sum;
  // Adds the rounded amounts, the same ones ApplyLine takes from the advance, so the total checked
  // is the total moved.
  for (const Line& l : a.lines) sum = sum + Pesos(l, a.rate);
  return sum;
}

std::optional<std::string> Apply(const Application& a) {
  const Settings s = ReadSettings();
  Transaction t({Access::KVL00120, Access::KVL01700, Access::KVL01800, Access::KVL01820}, Transaction::kDefaultSeconds,
                false);
  if (!t.Begun()) return std::string(kBusy);
  // Every refusal after the transaction has begun goes through here, which undoes the lines
  // already written before the message is returned.
  auto refuse = [&t](std::string message) -> Failure {
    t.Rollback();
    return message;
  };
  // Both child types are checked before the first write; ApplyLine itself would only see their
  // switches as off.
  if (!Fetch(KVL01700::PKID_TIPOMOVIMIENTO, s.credit)) return refuse(kCreditTypeMissing);
  if (!Fetch(KVL01700::PKID_TIPOMOVIMIENTO, s.application)) return refuse(kApplicationTypeMissing);
  // The advance as it stands now: another station may have applied it.
  if (!FetchForUpdate(KVL01800::PKMPASEFO, s.advance, a.series, a.folio) || MPCAR.KVL01801 != a.client ||
      text::Fold(MPCAR.KVL01801A.View()) != text::Fold(a.key) || Number(MPCAR.KVL01813) >= Number())
    return refuse(kAdvanceGone);
  // Kept as a copy because ApplyLine overwrites MPCAR; the lines need only its VAT and total,
  // which the application does not change.
  const KVL01800 advance = MPCAR;
  // The balance is negative, so it is negated to compare: with -1000 a total of 1000 passes and
  // 1000.01 is refused.
  if (Applied(a) > -Number(advance.KVL01813)) return refuse(kExceeded);
  for (const Line& l : a.lines) {
    if (l.amount.IsZero()) continue;
    if (Failure f = ApplyLine(a, s, advance, l)) return refuse(*f);
  }
  if (t.Commit() != Level::Benign) return std::string(kNotCommitted);
  return std::nullopt;
}

}  // namespace kvl::advances

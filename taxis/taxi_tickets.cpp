// The composition and writing of the taxi tickets.
#include "taxis/taxi_tickets.h"

#include "common/nouns/nouns.h"
#include "common/services/lookup.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/codepage.h"
#include "runtime/core/datetime.h"
#include "runtime/core/path.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/text_print.h"
#include "tables/collaborators.h"
#include "tables/drivers_routes.h"
#include "tables/taxis.h"
#include "tables/units.h"

namespace kvl::taxis {

// FixedLine cuts a longer text and pads a shorter one, so the result fills the ticket's width
// exactly. The other composers of this file pass through here, which is what keeps the columns
// aligned.
std::string TicketLine(std::string_view text) { return report::FixedLine(text, kTicketColumns); }

// The text is cut to 40 columns first, so the unsigned subtraction below can't wrap. Trailing
// blanks are then dropped and put back in front. Widths count characters, not bytes: "Remisión:
// 123" is 16 characters, gets 24 blanks in front, and its accent shifts nothing.
std::string TicketRight(std::string_view text) {
  const std::string line = TicketLine(text);
  const std::string_view kept = text::Clip(line);
  return std::string(kTicketColumns - text::CharCount(kept), ' ') + std::string(kept);
}

// Blanks on both sides are dropped before the room is measured. When the room is odd the spare
// blank falls on the right: "GASTOS DE OFICINA" has 17 characters, leaving 23, so 11 go before it
// and 12 after.
std::string TicketCentre(std::string_view text) {
  const std::string line = TicketLine(text::TrimLeft(text));
  const std::string kept(text::Clip(line));
  const std::size_t room = kTicketColumns - text::CharCount(kept);
  return TicketLine(std::string(room / 2, ' ') + kept);
}

std::string TicketHeading(std::string_view noun) {
  const std::size_t length = text::CharCount(text::Clip(noun));
  // The fixed words take 11 columns, leaving 29 for the noun and both runs of hyphens. Rounding up
  // fills the line, and the final cut removes any excess: "Operador" (8) gives 11 hyphens a side,
  // 41 characters, so the right run loses one. A noun of 29 or more gets none, which also keeps
  // the unsigned subtraction from wrapping.
  const std::size_t k = length >= 29 ? 0 : (29 - length + 1) / 2;
  const std::string hyphens(k, '-');
  return TicketLine(hyphens + " Datos de " + std::string(text::Clip(noun)) + " " + hyphens);
}

// The number is padded with zeros to six digits: remittance 123 gives "R000123.Txt", and the
// provisional ticket of the same number "T000123.Txt", so the two never share a file.
std::string TicketName(Paper paper, ULONG number) {
  return (paper == Paper::Remittance ? "R" : "T") + Format(static_cast<std::int64_t>(number), Picture::Of("n06")) +
         ".Txt";
}

// The name depends on the date alone, so writing a second ticket for the same day replaces the
// first. The cut of 5 March 2024 goes to "C240305.Txt".
std::string CutTicketName(ULONG date) {
  return "C" + Format(static_cast<std::int64_t>(date), Picture::Of("d11")) + ".Txt";
}

namespace {

std::string Amount(const Number& value, std::string_view picture) { return Format(value, Picture::Of(picture)); }
std::string Whole(std::int64_t value, std::string_view picture) { return Format(value, Picture::Of(picture)); }

// The name of a collaborator, read through the alias for a supervisor.
std::string CollaboratorName(bool supervisor, ULONG id) {
  // Zero means nobody was recorded. An id without a row also ends as an empty name, so the ticket
  // then shows a blank line under the signature rule.
  if (id == 0) return "";
  OpenTables open({supervisor ? &*Access::KVL01610 : &*Access::KVL01600});
  std::string name;
  if (!supervisor) {
    // Fetch loads the row into the shared record buffer, which the caller may be using, so the
    // buffer is copied before and put back after. The supervisor's branch does the same with the
    // alias's own buffer.
    const KVL01600 shown = COL;
    if (Fetch(KVL01600::PKID_COLABORADOR, id)) name = std::string(COL.KVL01602.Clip());
    COL = shown;
  } else {
    const KVL01600 shown = ACOL;
    if (Fetch(Access::KVL01610, KVL01600::PKID_COLABORADOR, id)) name = std::string(ACOL.KVL01602.Clip());
    ACOL = shown;
  }
  return name;
}

}  // namespace

TicketData ReadTicketData(Paper paper, const Header& header, const std::vector<Line>& charges,
                          const std::vector<Line>& credits) {
  TicketData d;
  d.paper = paper;
  d.header = header;
  d.charges = charges;
  d.credits = credits;
  d.time = Clock();
  // The last two tables hold the taximeter and frequency descriptions, which are looked up by
  // table name further down.
  OpenTables open({&*Access::KVL03600, &*Access::KVL03210, &*Access::KVL20100, &*Access::KVL20200, &*Access::KVL20300});
  // These three buffers are shared with the rest of the program. They are saved before the first
  // fetch and restored after the last, so composing a ticket doesn't change the records a caller
  // has loaded.
  const KVL03600 driver = TOPE;
  const KVL03210 unit = UNI;
  const KVL20100 taxi = DAUNI;
  // A driver or unit that isn't found is no error: its fields keep their defaults, empty texts and
  // model 0, and the ticket is still composed.
  if (Fetch(KVL03600::PKID_OPERADOR, header.driver)) d.driverName = std::string(TOPE.KVL03402.Clip());
  if (Fetch(KVL03210::PKID_UNIDAD, header.unit)) {
    d.economic = std::string(UNI.KVL03212.Clip());
    d.brand = std::string(UNI.KVL03215.View());
    d.model = UNI.KVL03214;
    d.plates = std::string(UNI.KVL03217.View());
  }
  // The taxi data is keyed by the same unit id. A code of 0 means none is assigned, and its
  // description stays empty.
  if (Fetch(KVL20100::PKID_UNIDAD, header.unit)) {
    if (DAUNI.KVL20103 != 0) d.taximeter = text::Truncate(BuscaDescripcion(DAUNI.KVL20103, "KVL20200"), 20);
    if (DAUNI.KVL20104 != 0) d.frequency = text::Truncate(BuscaDescripcion(DAUNI.KVL20104, "KVL20300"), 20);
  }
  TOPE = driver;
  UNI = unit;
  DAUNI = taxi;
  d.collaborator = CollaboratorName(false, header.collaborator);
  return d;
}

std::vector<std::string> PaperTicket(const TicketData& d) {
  std::vector<std::string> out;
  const auto add = [&out](std::string_view text) { out.push_back(TicketLine(text)); };
  const auto right = [&out](std::string_view text) { out.push_back(TicketRight(text)); };
  const auto blanks = [&](int n) {
    for (int i = 0; i < n; ++i) add("");
  };
  const Header& h = d.header;
  blanks(3);
  right((d.paper == Paper::Remittance ? "Remisión: " : "Ticket: ") + Whole(h.number, "n_6"));
  right("Fecha: " + DateText(h.date));
  right("Hora: " + Whole(d.time, "t04"));
  blanks(1);
  out.push_back(TicketHeading(Noun(3)));
  add("Número: " + Whole(h.driver, "n_3"));
  add("Nombre: " + d.driverName);
  blanks(1);
  out.push_back(TicketHeading(Noun(1)));
  add(Noun(1) + ": " + Whole(h.unit, "n_3") + " " + d.economic);
  add("Marca: " + report::FixedLine(d.brand, 30));
  add("Modelo: " + Whole(d.model, "n04") + "      Placas: " + d.plates);
  add("Frecuencia: " + report::FixedLine(d.frequency, 20));
  add("Taximetro:  " + report::FixedLine(d.taximeter, 20));
  blanks(1);
  // Rent and savings lines appear just when they aren't zero, so the ticket's length varies.
  if (h.rent != Number(0)) right("Renta: " + Amount(h.rent, "n10.2"));
  if (h.savings != Number(0)) right("Ahorro: " + Amount(h.savings, "n10.2"));
  add(std::string(40, '='));
  add("Movto    S.Inicial    Importe    S.Final");
  add(std::string(40, '='));
  {
    OpenTables open({&*Access::KVL20700});
    // The movement type's buffer is saved around the loop because each fetch below overwrites it.
    const KVL20700 shown = TTMOV;
    for (const std::vector<Line>* list : {&d.charges, &d.credits})
      for (const Line& l : *list) {
        // Movements without an amount are left out. Charges print first, then credits, each in its
        // stored order.
        if (l.amount == Number(0)) continue;
        const std::string type = Fetch(KVL20700::PKID_TMOVTO, l.type)
                                     ? report::FixedLine(TTMOV.KVL20702.View(), 7)
                                     : std::string("NO DEFI");
        // The widths add up to the full line, 7+1+10+1+10+1+10 = 40, and end under the headings
        // above. The "b" in the picture leaves a zero balance blank.
        add(type + " " + Amount(l.initial, "n10.2b") + " " + Amount(l.amount, "n10.2b") + " " +
            Amount(l.final_, "n10.2b"));
      }
    TTMOV = shown;
  }
  add(std::string(40, '-'));
  // The total comes from the header and isn't summed from the lines printed above.
  right("Total Pagado: " + Amount(h.paid, "n-11.2"));
  blanks(5);
  add(std::string(10, ' ') + std::string(19, '-'));
  out.push_back(TicketCentre(d.collaborator));
  blanks(3);
  return out;
}

CutTicketData ReadCutTicketData(const CutDay& day) {
  CutTicketData d;
  // The cut must already be loaded in TMCOR's buffer; it is read from there, not fetched.
  d.date = TMCOR.KVL20901;
  d.payments = TMCOR.KVL20904;
  d.expenses = TMCOR.KVL20905;
  d.counted = TMCOR.KVL20906;
  d.difference = TMCOR.KVL20907;
  d.pending = TMCOR.KVL20908;
  d.day = day;
  d.time = Clock();
  d.collaborator = CollaboratorName(false, TMCOR.KVL20902);
  d.supervisor = CollaboratorName(true, TMCOR.KVL20903);
  OpenTables open({&*Access::KVL03600});
  const KVL03600 shown = TOPE;
  // One name is added per rent, found or not, so that rentNames and day.rents keep the same index.
  for (const CutRent& r : day.rents)
    d.rentNames.push_back(Fetch(KVL03600::PKID_OPERADOR, r.driver)
                              ? std::string(text::Truncate(TOPE.KVL03402.View(), 17))
                              : std::string("NO DEFINIDO"));
  TOPE = shown;
  return d;
}

std::vector<std::string> CutTicket(const CutTicketData& d) {
  std::vector<std::string> out;
  const auto add = [&out](std::string_view text) { out.push_back(TicketLine(text)); };
  const auto right = [&out](std::string_view text) { out.push_back(TicketRight(text)); };
  const auto centre = [&out](std::string_view text) { out.push_back(TicketCentre(text)); };
  const auto blanks = [&](int n) {
    for (int i = 0; i < n; ++i) add("");
  };
  // Amounts carry their sign: a shortage is negative.
  const auto total = [&](std::string_view label, const Number& value) {
    // The labels passed here are all padded to 19 characters, so with the 12 of the amount each
    // total is 31 wide and right alignment lines up both labels and figures.
    right(std::string(label) + Amount(value, "n-12.2"));
  };
  const std::string dashes(40, '-'), doubles(40, '=');
  blanks(3);
  right("Corte: " + DateText(d.date));
  right("Hora: " + Whole(d.time, "t04"));
  blanks(1);
  // A day without remittances drops the whole section, its total included; the expenses below
  // follow the same rule. The payments and expenses still appear in the closing totals.
  if (!d.day.QREMISIONES.empty()) {
    centre("REMISIONES");
    add(dashes);
    add("  Rem. Empleado                  Importe");
    add(dashes);
    for (const CutPayment& p : d.day.QREMISIONES)
      add(Whole(p.QREMISION, "n_6") + " " + report::FixedLine(p.QOPERADOR, 20) + " " + Amount(p.QIMPORTE, "n-12.2"));
    add(dashes);
    total("Pagos:             ", d.payments);
    blanks(1);
  }
  if (!d.day.QGASTOS.empty()) {
    centre("GASTOS DE OFICINA");
    add(dashes);
    add("Movto       Nota Concepto        Importe");
    add(dashes);
    for (const CutExpense& e : d.day.QGASTOS)
      add(Whole(e.QMOVTO, "n_5") + " " + report::FixedLine(e.QNOTA, 10) + " " + report::FixedLine(e.QCONCEPTO, 10) + " " +
          Amount(e.QIMPORTE, "n-12.2"));
    add(dashes);
    total("Gastos:            ", d.expenses);
    blanks(1);
  }
  // Pending rents print even when there are none, with the headings and the total alone.
  centre("RENTAS PENDIENTES");
  add(dashes);
  add("Empleado              Renta  D    Adeudo");
  add(dashes);
  for (std::size_t i = 0; i < d.day.rents.size(); ++i) {
    const CutRent& r = d.day.rents[i];
    // The bound check covers data whose names are fewer than its rents, which would otherwise be
    // read past the end.
    const std::string name = i < d.rentNames.size() ? d.rentNames[i] : "NO DEFINIDO";
    add(report::FixedLine(name, 17) + " " + Amount(r.rent, "n-9.2") + " " + Whole(r.absences, "n_2") + " " +
        Amount(r.debt, "n-9.2"));
  }
  add(dashes);
  total("Rentas Pendientes: ", d.pending);
  blanks(1);
  centre("T O T A L E S");
  add(doubles);
  total("Pagos:             ", d.payments);
  total("Gastos:            ", d.expenses);
  // The one figure worked out here: payments of 5,000.00 less expenses of 1,200.00 show 3,800.00.
  // The counted cash and the difference print as stored.
  total("Valores Calculados:", d.payments - d.expenses);
  total("Valores en Caja:   ", d.counted);
  total("Faltante/Sobrante: ", d.difference);
  add(doubles);
  blanks(5);
  add("          -------------------          ");
  centre(d.collaborator);
  centre("Cajero");
  blanks(5);
  add("          -------------------          ");
  centre(d.supervisor);
  centre("Supervisor");
  blanks(3);
  return out;
}

// The lines in the ticket printer's code page (Windows-1252), one byte a
// character; a character the code page lacks refuses the file, named.
bool WriteTicket(std::string_view name, const std::vector<std::string>& lines, std::string& error) {
  // The whole file is built in memory first, so a refused character returns before the existing
  // file is touched.
  std::string bytes;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Lines are fitted again here, so the 40-column rule holds even for lines not made by the
    // composers above.
    const std::string line = TicketLine(lines[i]);
    std::string coded;
    std::size_t bad = 0;
    if (!text::ToWindows1252(line, coded, bad)) {
      // Both positions count from zero, while the message's line number and Sub count from one,
      // hence the added ones.
      error = "El renglón " + std::to_string(i + 1) + " tiene el carácter «" + std::string(text::Sub(line, bad + 1, 1)) +
              "», que la impresora de tickets no admite";
      return false;
    }
    // One byte a character plus CR LF makes 42 bytes a line, so a ticket of 30 lines is 1,260
    // bytes.
    bytes += coded + "\r\n";
  }
  return path::ReplaceFile(name, bytes, error);
}

}  // namespace kvl::taxis

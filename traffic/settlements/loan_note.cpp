// The promissory note of a driver loan: built from the loan, its driver and
// the company, and printed (ReportePagare) as two copies, each a heading with
// the folio and the amount, the promissory text and the debtor's data.
#include <string>
#include <string_view>
#include <vector>

#include "common/services/lookup.h"
#include "common/words/amount_words.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/procedure.h"
#include "runtime/report/report.h"
#include "runtime/report/report_procedure.h"
#include "tables/control.h"
#include "tables/driver_catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/catalogs.h"
#include "tables/trip_movements.h"
#include "traffic/kvlliq.h"
#include "traffic/reports/report_page.h"
#include "traffic/settlements/loans.h"

namespace kvl::loans {

namespace {

constexpr const char* kName = "ReportePagare";
// Upper limit, in characters, of the promissory text kept in a row.
constexpr std::size_t kTextWidth = 5000;

// Returns a string of its own, so the result does not depend on the buffer the view came from.
std::string Clipped(std::string_view s) { return std::string(text::Clip(s)); }

// The parts with their trailing blanks cut, one blank between each two.
std::string Joined(std::initializer_list<std::string_view> parts) {
  std::string out;
  bool first = true;
  for (std::string_view p : parts) {
    // The blank depends on the position of a part, not on its content: an empty middle part still
    // leaves its two blanks, so "A", "" and "B" give "A", two blanks and "B".
    if (!first) out += ' ';
    out += text::Clip(p);
    first = false;
  }
  return out;
}

// The note that ReportePagare will print, since that procedure takes no arguments. It is not owned
// here, is null when no note is in use, and each thread has its own.
thread_local NoteData* current = nullptr;

// The buffers of the tables the note reads, put back when it is built.
struct KeptBuffers {
  std::vector<std::pair<FileManager*, RecordCopy>> kept;
  explicit KeptBuffers(std::initializer_list<FileManager*> files) {
    for (FileManager* f : files) kept.emplace_back(f, f->SaveBuffer());
  }
  // Runs on every way out of the scope, an exception included, so the caller finds its records as
  // they were.
  ~KeptBuffers() {
    for (auto& [f, copy] : kept) f->RestoreBuffer(copy);
  }
};

// The phone as three digits, a hyphen and four; a longer number whole,
// the hyphen before its last four digits; blank when 0.
std::string Phone(LONG phone) {
  if (phone == 0) return {};
  // Widened to 64 bits before the sign is changed, because the lowest LONG has no positive
  // counterpart in its own type. The sign itself is dropped.
  std::string digits = std::to_string(phone < 0 ? -static_cast<std::int64_t>(phone) : phone);
  // Padding to seven digits also guarantees that the cut four from the end is valid: 12345 becomes
  // 0012345 and prints as 001-2345, while 123456789 prints as 12345-6789.
  if (digits.size() < 7) digits.insert(0, 7 - digits.size(), '0');
  return digits.substr(0, digits.size() - 4) + "-" + digits.substr(digits.size() - 4);
}

// Each entry carries its own blanks and the "de" before the year, so NoteDate adds only the first
// " de". The index is the month less one.
const char* const kMonths[12] = {" Enero de ",  " Febrero de ", " Marzo de ",     " Abril de ",
                                 " Mayo de ",   " Junio de ",   " Julio de ",     " Agosto de ",
                                 " Septiembre de ", " Octubre de ", " Noviembre de ", " Diciembre de "};

}  // namespace

NoteData* CurrentNote() { return current; }

// Remembers the note that was current and puts it back at the end, so uses can be nested. The note
// must outlive this object; OfferNote declares the note first for that reason.
NoteInUse::NoteInUse(NoteData& note) : previous_(current) { current = &note; }
NoteInUse::~NoteInUse() { current = previous_; }

std::string NoteAmount(const Number& amount) {
  // Wide enough for any stored amount; then at least 10 positions.
  std::string s(text::TrimLeft(Format(amount, Picture::Of("n-20.2"))));
  // 500.00 takes six characters and gets four blanks in front; an amount longer than ten is left
  // whole.
  if (s.size() < 10) s.insert(0, 10 - s.size(), ' ');
  return s;
}

std::string NoteDate(LONG date) {
  // An unset or impossible date gives an empty text, and the test also keeps the month index below
  // within the table.
  if (date <= 0 || !IsValidDate(date)) return {};
  // The fifth of March 2024 becomes "5 de Marzo de 2024"; the day is not padded.
  return std::to_string(Day(date)) + " de" + kMonths[Month(date) - 1] + std::to_string(Year(date));
}

// Fills the note from the loan in the POPE buffer, so the loan must still be there when this is
// called, as it is just after the form has saved it. The remaining data comes from the company
// named in GLO.NOMBRE and from the loan's driver. Call it before the note is put in use and
// printed.
void BuildNote(NoteData& note) {
  FileManager &companies = *Access::KVL00000, &drivers = *Access::KVL03600, &cities = *Access::KVL01200,
              &states = *Access::KVL01300;
  // Declared before the tables are opened, so it is destroyed after they are closed: the buffers
  // are saved first and put back last.
  KeptBuffers kept({&companies, &drivers, &cities, &states});
  OpenTables open({&companies, &drivers, &cities, &states});
  // Empties the rows of an earlier build; otherwise the copies would add up when the same note is
  // built again.
  note.QPAGARE.Free();

  companies.ClearBuffer();
  KAVREL.KVL00003 = GLO.NOMBRE;
  std::string domicile, place;
  // If the company is not found, domicile and place stay empty and the note is still built, with
  // nothing after "CON DOMICILIO EN".
  if (companies.TryFetch(KVL00000::AKRAZON) == Level::Benign) {
    domicile = Joined({KAVREL.KVL00004.View(), KAVREL.KVL00005.View(), KAVREL.KVL00006.View()});
    place = Clipped(KAVREL.KVL00006.View());
  }

  NoteRow& row = *note.QPAGARE;
  row = NoteRow{};
  // A missing driver must leave blanks and zeros, not the data of whichever driver was in the
  // buffer before.
  if (!Fetch(KVL03600::PKID_OPERADOR, POPE.KVL03616)) drivers.ClearBuffer();
  row.QNOMBRE = Joined({TOPE.KVL036023.View(), TOPE.KVL034021.View(), TOPE.KVL034022.View()});
  row.QDIRECCION = Joined({TOPE.KVL03604.View(), TOPE.KVL03606.View()});
  // Taken out of the driver's buffer before the two description lookups, so the values do not
  // depend on what those calls leave there.
  const ULONG city = TOPE.KVL03607, state = TOPE.KVL03608;
  const LONG phone = TOPE.KVL03611;
  const ULONG driver = TOPE.KVL03601;
  const std::string cityName = BuscaDescripcion(city, "KVL01200");
  const std::string stateName = BuscaDescripcion(state, "KVL01300");
  row.QPOBLACION = Joined({cityName, stateName});
  row.QTEL = phone;
  row.QOPERADOR = static_cast<LONG>(driver);
  row.QFOLIO = static_cast<LONG>(POPE.KVL03611);
  row.QIMPORTE = POPE.KVL03617;

  const Number amount(POPE.KVL03617), instalment(POPE.KVL03619);
  // The due date here and the interest rate further on are left as underscores; no field of the
  // loan fills them.
  std::string t = "POR ESTE PAGARE ME(NOS) OBLIGO(AMOS) A PAGAR INCONDICIONALMENTE EL DIA _________________________ "
                  "A LA ORDEN DE ";
  t += text::Clip(GLO.NOMBRE.View());
  t += " CON DOMICILIO EN ";
  t += text::Clip(domicile);
  t += " LA CANTIDAD DE $";
  t += NoteAmount(amount);
  t += " (**";
  t += text::Clip(NumeroALetra(amount, 0));
  t += "**)";
  t += " POR CONCEPTO DE ";
  t += text::Clip(POPE.KVL03622.View());
  t += ". ";
  // Two line ends, so the terms of payment start a new paragraph after an empty line.
  t += "\r\n\r\n";
  t += "IMPORTE QUE HE(MOS) RECIBIDO A MI(NUESTRA) ENTERA SATISFACCION Y PAGADEROS A RAZON ";
  t += "DE $";
  t += NoteAmount(instalment);
  t += " POR LIQUIDACION. EN CASO DE MORA ";
  t += "DE PAGO DE ESTE DOCUMENTO SE CAUSARAN INTERESES MORATORIOS DEL ____% MENSUAL SOBRE EL SALDO INSOLUTO. SE "
       "ENTIENDE QUE EL QUE SUSCRIBE EL PRESENTE TITULO, CUENTA CON LAS FACULTADES SUFICIENTES PARA SUSCRIBIRLO Y SE "
       "CONSTITUYE EN DEUDOR SOLIDARIO A TITULO PERSONAL.";
  // Cut to the limit first and clipped afterwards, so blanks that end up last because of the cut
  // are removed too.
  row.QOBSERVA = std::string(text::Clip(text::Left(t, kTextWidth)));

  // Uses the loan date, which the user can change in the form, and not the capture date.
  note.ENCAB = "EN " + place + " A " + NoteDate(static_cast<LONG>(POPE.KVL03615));
  // Both rows are the same except for QCOPIA, the value the report breaks on to separate the
  // copies.
  for (BYTE copy : {BYTE{1}, BYTE{2}}) {
    note.QPAGARE->QCOPIA = copy;
    note.QPAGARE.Add();
  }
}

// True when a movement marked "P" in KVL03936 carries this loan's number in KVL03937. The
// movements are searched by chargeConcept and then by driver, so one entered under another
// chargeConcept is still found through the driver. DeleteLoan opens the table beforehand and calls
// this twice, the second time inside its transaction.
bool HasInstalments(ULONG loan, ULONG chargeConcept, ULONG driver) {
  FileManager& moves = *Access::KVL03930;
  // The search reads movement after movement into the shared MVIA buffer, so its contents are
  // saved here and restored before returning.
  const RecordCopy kept = moves.SaveBuffer();
  const auto instalment = [loan] { return text::Clip(MVIA.KVL03936.View()) == "P" && MVIA.KVL03937 == loan; };
  bool found = false;
  moves.ClearBuffer();
  MVIA.KVL03934 = chargeConcept;
  // The key keeps equal chargeConcepts together, so the first movement with a different one ends
  // the search, as does the first instalment found.
  if (moves.SetAt(KVL03930::FKID_CONCEPTO) == Level::Benign)
    while (!found && moves.TryNext() == Level::Benign && MVIA.KVL03934 == chargeConcept) found = instalment();
  // Cleared again because the buffer still holds the last movement read, whose other fields should
  // not take part in positioning by driver.
  moves.ClearBuffer();
  MVIA.KVL03942 = driver;
  if (!found && moves.SetAt(KVL03930::FKID_OPERADOR) == Level::Benign)
    while (!found && moves.TryNext() == Level::Benign && MVIA.KVL03942 == driver) found = instalment();
  moves.RestoreBuffer(kept);
  return found;
}

namespace {

using report::Control;
using report::HAlign;
using report::Value;
using traffic::ReportFont;

template <class F>
report::Getter Of(F f) {
  return report::Report<NoteRow>::Field(f);
}

// Run() gives the callback only the window and the printer, so the note is fetched through
// CurrentNote(). With none in use, an empty note is passed instead of a null one.
const report::ReportProcedure kReport{kName, [] { return KvlLiqLoad().GlobalErrors(); },
                                      [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                        static NoteData none;
                                        NoteData* note = CurrentNote();
                                        if (!note) none.QPAGARE.Free();
                                        return PrintNote(note ? *note : none, ui, printer);
                                      }};

// Lays out the page and returns the detail band, which the caller needs to run the report. The
// getters made with Of read the row being printed; the place and date are fixed here once, as they
// belong to the note and not to its rows.
report::Band& BuildNoteReport(report::Report<NoteRow>& report, const NoteData& note) {
  constexpr report::Units w = 7500;
  report.SetName(kName);
  report.SetPage(report::kLetter, report::Orientation::Portrait);
  report.SetFont(ReportFont(9));
  report.SetBody({500, 500, w, 10000});
  const report::Font bold = ReportFont(9, true), title = ReportFont(16, true);

  // Each copy starts with its own heading.
  report::Break& copy = report.AddBreak("Copia", Of([](const NoteRow& r) { return Value(r.QCOPIA); }));
  // Heading and debtor's footer hang from the same break. Each QCOPIA value has a single row, so
  // every copy prints heading, text and footer once.
  report::Band& heading = report.AddGroupHeader(copy, "Encabezado", 1250);
  heading.Add(Control::Txt({0, 0, 3500, 350}, "P A G A R E")).WithFont(title).Named("Titulo");
  heading.Add(Control::Txt({5000, 40, 900, 250}, "FOLIO")).WithFont(bold);
  heading.Add(Control::Str({5900, 40, 1600, 250}, Of([](const NoteRow& r) { return Value(r.QFOLIO); }), "n_6",
                           HAlign::Right))
      .WithFont(bold)
      .Named("Folio");
  heading.Add(Control::Frame({4400, 380, 3100, 380}));
  // Sits inside the frame above: 4480 to 7420 across against 4400 to 7500, leaving 80 on each
  // side.
  heading.Add(Control::Str({4480, 440, 2940, 260}, Of([](const NoteRow& r) {
                             return Value("BUENO POR " + std::string(text::TrimLeft(
                                                             Format(Number(r.QIMPORTE), Picture::Of("n$-20.2")))));
                           }),
                           "s40", HAlign::Right))
      .WithFont(bold)
      .Named("BuenoPor");
  const std::string place = Clipped(note.ENCAB.View());
  heading.Add(Control::Str({1500, 900, w - 1500, 220}, kvl::report::Fixed(place), "s100", HAlign::Right))
      .Named("Encab");

  report::Band& body = report.AddDetail("Texto", 0);
  // Wrapped over the full width, because the length of the text varies with the company, the
  // amounts and the loan's description.
  body.Add(Control::Wrap({0, 0, w, 200}, Of([](const NoteRow& r) { return Value(r.QOBSERVA); }))).Named("Texto");

  report::Band& debtor = report.AddGroupFooter(copy, "Deudor", 1900);
  // Returns the control so that a font can be chained to it; the fixed captions of the footer are
  // placed this way.
  const auto text = [&](const char* t, report::Units x, report::Units y, report::Units cw,
                        HAlign a = HAlign::Left) -> Control& {
    return debtor.Add(Control::Txt({x, y, cw, 200}, t, a));
  };
  const auto shown = [&](report::Getter g, const char* picture, report::Units x, report::Units y, report::Units cw,
                         const char* name) {
    debtor.Add(Control::Str({x, y, cw, 200}, std::move(g), picture)).Named(name);
  };
  text("NOMBRE Y DATOS DEL DEUDOR", 0, 250, 3800).WithFont(bold);
  text("Acepto(amos)", 5200, 250, 2300, HAlign::Centre).WithFont(bold);
  text("Nombre:", 0, 500, 850);
  shown(Of([](const NoteRow& r) { return Value(Clipped(r.QNOMBRE.View())); }), "s50", 850, 500, 3500, "Nombre");
  text("Control:", 4400, 500, 700);
  shown(Of([](const NoteRow& r) { return Value(r.QOPERADOR); }), "n_6b", 5100, 500, 800, "Control");
  text("Dirección:", 0, 720, 850);
  shown(Of([](const NoteRow& r) { return Value(Clipped(r.QDIRECCION.View())); }), "s50", 850, 720, 4200, "Direccion");
  text("Población:", 0, 940, 850);
  shown(Of([](const NoteRow& r) { return Value(Clipped(r.QPOBLACION.View())); }), "s30", 850, 940, 2700, "Poblacion");
  text("Tel.:", 3600, 940, 450);
  // A telephone of 0, which is also what a missing driver leaves, prints as nothing.
  shown(Of([](const NoteRow& r) { return Value(Phone(r.QTEL)); }), "s20", 4050, 940, 1100, "Telefono");
  debtor.Add(Control::HLine(5200, 1150, 2300));
  text("Nombre y Firma", 5200, 1180, 2300, HAlign::Centre);
  const report::Font small = ReportFont(7), italic = ReportFont(7, false, true);
  text("Kavrel", 0, 1500, 1200).WithFont(italic);
  text("Fecha:", 2400, 1500, 500).WithFont(small);
  // The date is captured when the layout is built, and the time below likewise, so both copies
  // show the same moment whichever row is printing.
  debtor.Add(Control::Str({2900, 1500, 900, 200}, [d = Today()](const void*) { return Value(d); }, "D06"))
      .WithFont(small)
      .Named("RunDate");
  text("Hora:", 4200, 1500, 500).WithFont(small);
  debtor.Add(Control::Str({4700, 1500, 900, 200}, [t = Clock()](const void*) { return Value(t); }, "T3"))
      .WithFont(small)
      .Named("RunTime");
  debtor.Add(Control::HLine(0, 1800, w, 5));
  return body;
}

}  // namespace

// The band belongs to the report declared here, so both must stay within this call. The layout is
// built first, and then the rows of QPAGARE are run through it.
report::ReportRunResult PrintNote(NoteData& note, report::ReportUi& ui, report::PrinterDevice& printer) {
  report::Report<NoteRow> report;
  report::Band& body = BuildNoteReport(report, note);
  return report::RunQueueReport(report, body, note.QPAGARE, ui, printer, kReport.Settings());
}

}  // namespace kvl::loans

namespace kvl {

// Prints the note in use on this thread, so a NoteInUse must be alive around the call, as in
// OfferNote.
void ReportePagare() { loans::kReport.Run(); }

}  // namespace kvl

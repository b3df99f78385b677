// Driver loans as a user keeps them: a new loan's defaults, the pickers of
// its collaborators, driver and concept, the note question only after an
// insert or a change, the note's text and both copies on its pages; the
// list's colours, tabs, report titles and count; and a loan with
// instalments that is not deleted.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/picture.h"
#include "runtime/ui/thread.h"
#include "support/procedure_double.h"
#include "support/scoped_procedure.h"
#include "tables/catalogs.h"
#include "tables/control.h"
#include "tables/drivers_routes.h"
#include "runtime/core/datetime.h"
#include "tables/trip_movements.h"
#include "tests/report/report_fixture.h"
#include "traffic/settlements/loans.h"
#include "traffic/traffic_fixture.h"

namespace kvl::test::loans_test {
namespace {

// These captions double as handles: the tests pass them to the server to wait for a window, press
// its buttons and read its entries, so they must match the windows' titles letter for letter.
const std::string kList = "Préstamos";
const std::string kInsert = "Agrega Préstamo", kChange = "Modifica Préstamo";
// Differs from the 80010 that stored loans carry by default, so a date the form fills in cannot be
// mistaken for one read from a stored loan.
constexpr LONG kToday = 80040;

// An aggregate, so a test names just the members that matter to it, as in {.id = 5, .driver = 2};
// designated initializers must follow the declaration order. The amounts are text because
// StoreLoan runs them through Number::Parse, which keeps the cents out of floating point here.
struct LoanAt {
  ULONG id = 4;
  ULONG driver = 1;
  ULONG chargeConcept = 1;
  ULONG date = 80010;
  const char* amount = "1500.00";
  const char* instalment = "250.00";
  const char* discounted = "0.00";
  const char* description = "Préstamo personal";
};

class LoansTest : public TrafficTest {
 protected:
  // The records form a chain that the note follows: a driver carries city 3 and state 19, which
  // yield "Monterrey Nuevo León" under the debtor's data. Changing one of these keys means
  // changing its counterparts in StoreDriver as well.
  void SetUp() override {
    TrafficTest::SetUp();
    GLO.KVLFECHA = kToday;
    // Number 7 is what a new loan's "Capturó:" entry is expected to show, with this name beside
    // it, and StoreLoan writes the same number into its loans.
    StoreCollaborator(7, "Ana Ruiz");
    Store(Access::KVL01300, [] {
      CEST.KVL01301 = 19;
      CEST.KVL01302 = "Nuevo León";
    });
    Store(Access::KVL01200, [] {
      CCIU.KVL01201 = 3;
      CCIU.KVL01202 = "Monterrey";
      CCIU.KVL01204 = 19;
    });
    StoreDriver(1, "Juan Pérez");
    StoreDriver(2, "Pedro López");
    // Two concepts are needed so that a loan or an instalment can carry a concept other than the
    // default 1. The second one's description also ends the by-concept report title.
    for (ULONG id : {1u, 2u})
      Store(Access::KVL03800, [id] {
        CLIQ.KVL03801 = id;
        CLIQ.KVL03802 = id == 1 ? "Préstamos" : "Anticipo de Sueldo";
        CLIQ.KVL03803 = "Cargo";
        CLIQ.KVL03808 = "Contado";
      });
  }
  // The name parameter fills one field, while the separate name parts are the same for every
  // driver. The note is expected to use the parts, giving "Juan Pérez Gómez" for driver 1, whereas
  // the form and the report title show the single field, such as "Pedro López".
  void StoreDriver(ULONG id, const std::string& name) {
    Store(Access::KVL03600, [&] {
      TOPE.KVL03601 = id;
      TOPE.KVL03402 = name;
      TOPE.KVL036023 = "Juan";
      TOPE.KVL034021 = "Pérez";
      TOPE.KVL034022 = "Gómez";
      TOPE.KVL03604 = "Hidalgo 120";
      TOPE.KVL03606 = "Centro";
      TOPE.KVL03607 = 3;
      TOPE.KVL03608 = 19;
      // Printed on the note with a dash, as "812-3456".
      TOPE.KVL03611 = 8123456;
    });
  }
  void StoreCompany() {
    Store(Access::KVL00000, [] {
      KAVREL.KVL00001 = 1;
      KAVREL.KVL00003 = GLO.NOMBRE;
      KAVREL.KVL00004 = "Av. Juárez 100  ";
      // The trailing blanks are deliberate test data: the note must clip them, since its domicile
      // is expected as "Av. Juárez 100 Col. Centro Monterrey, N.L." with one blank between the
      // pieces.
      KAVREL.KVL00005 = "Col. Centro";
      KAVREL.KVL00006 = "Monterrey, N.L.";
    });
  }
  // One date goes into both the capture date and the loan date, so a stored loan cannot tell the
  // two apart; the new-loan test does that. KVL03614 is not set here, which is why a stored loan
  // reads "7/0" in Loans().
  void StoreLoan(const LoanAt& l) {
    Store(Access::KVL03610, [&] {
      POPE.KVL03611 = l.id;
      POPE.KVL03612 = l.date;
      POPE.KVL03613 = 7;
      POPE.KVL03615 = l.date;
      POPE.KVL03616 = l.driver;
      POPE.KVL03617 = Number::Parse(l.amount);
      POPE.KVL03618 = l.chargeConcept;
      POPE.KVL03619 = Number::Parse(l.instalment);
      POPE.KVL03620 = Number::Parse(l.discounted);
      POPE.KVL03622 = l.description;
    });
  }
  // An instalment of the loan: a movement of series "P" with its number.
  void StoreInstalment(ULONG loan, ULONG chargeConcept, ULONG driver, const char* series = "P") {
    Store(Access::KVL03930, [&] {
      MVIA.KVL03934 = chargeConcept;
      MVIA.KVL03936 = series;
      MVIA.KVL03937 = loan;
      MVIA.KVL03942 = driver;
      MVIA.KVL03944 = Number::Parse("250.00");
    });
  }
  // Gives one line per loan, in the order of the loan number, so a whole table compares in one
  // expectation. The default loan reads "4 80010 7/0 80010 1 1500.00 1 250.00 Préstamo personal":
  // number, capture date, collaborators, loan date, driver, amount, concept, instalment,
  // description. The discounted amount is not part of it.
  std::vector<std::string> Loans() {
    return Rows<std::string>(Access::KVL03610, KVL03610::PKID_PRESTAMO, [] {
      return std::to_string(POPE.KVL03611) + " " + std::to_string(POPE.KVL03612) + " " +
             std::to_string(POPE.KVL03613) + "/" + std::to_string(POPE.KVL03614) + " " +
             std::to_string(POPE.KVL03615) + " " + std::to_string(POPE.KVL03616) + " " + POPE.KVL03617.ToString() +
             " " + std::to_string(POPE.KVL03618) + " " + POPE.KVL03619.ToString() + " " +
             std::string(POPE.KVL03622.Clip());
    });
  }
  // A failed ASSERT here leaves this helper but not the test that called it, so the test's later
  // steps still run against a window that may not be there.
  void Open() {
    ui::START([] {
      // Set inside the started procedure, just before the list is called, so that the list does
      // not start with a request left over from elsewhere.
      GLOBALREQUEST = 0;
      BrowseKVL03610();
    });
    ASSERT_TRUE(server->WaitWindow(kList));
    ASSERT_TRUE(server->Settle());
  }
  // The description a look-up shows beside its entry, by its variable.
  std::string Beside(const std::string& title, const std::string& variable) {
    return std::string(text::Clip(text::TrimLeft(server->Text(title, variable).text)));
  }
  // Waits for the next print job and answers its preview question "No".
  std::vector<std::string> PrintedNote(std::size_t before) {
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns a vector. The caller must take its job count before answering the note
    // question; taken later, it could already include this job and the wait would run out.
    EXPECT_TRUE(server->WaitWindow("Preliminar"));
    EXPECT_TRUE(server->Press("Preliminar", "&No").ok);
    // Polls for about five seconds at most: 500 rounds of 10 ms.
    for (int i = 0; i < 500; ++i) {
      {
        // The inner block ends the lock before the sleep, so a thread that needs the same lock to
        // add its job is not held up while this one waits.
        std::lock_guard l(printed.lock);
        if (printed.jobs.size() > before) {
          std::vector<std::string> texts;
          // Leading and trailing blanks are dropped so that texts compare whatever their padding.
          // A check on the blanks themselves has to read the pages directly.
          for (const report::Page& p : printed.jobs.back())
            for (const std::string& t : p.Texts()) texts.emplace_back(text::Clip(text::TrimLeft(t)));
          return texts;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "nothing printed";
    return {};
  }
  std::size_t Jobs() {
    std::lock_guard l(printed.lock);
    return printed.jobs.size();
  }
  // Counts whole texts, not parts of them, so "1" does not match "1,500.00". With two copies of
  // the note, a heading is expected twice.
  static std::size_t Times(const std::vector<std::string>& texts, const std::string& t) {
    return static_cast<std::size_t>(std::count(texts.begin(), texts.end(), t));
  }
  // The note of loan 4 printed to the preview: its pages.
  static void PreviewNote(std::vector<report::Page>& pages) {
    OpenTables open({&*Access::KVL03610});
    // Must come before BuildNote, which is handed just the empty note and takes the loan from the
    // record buffer this fetch fills.
    ASSERT_TRUE(Fetch(KVL03610::PKID_PRESTAMO, ULONG{4}));
    loans::NoteData note;
    loans::BuildNote(note);
    ScriptedUi ui;
    ui.answers = {1};
    RecordingPrinter printer;
    loans::PrintNote(note, ui, printer);
    pages = ui.previewed;
  }
};

// --- The note ----------------------------------------------------------------------

TEST(LoanNoteAmount, TenPositionsWithLeadingBlanksAndWiderAmountsWhole) {
  // The width counts separators, point and sign. "1,500.00" has eight characters and gets two
  // blanks, "-1,500.00" has nine and gets one, and "999,999.99" fills the ten exactly.
  // "12,345,678.90" needs thirteen and is kept whole instead of being cut.
  const struct {
    const char* amount;
    const char* shown;
  } cases[] = {{"1500.00", "  1,500.00"}, {"250.00", "    250.00"}, {"0", "      0.00"},
               {"999999.99", "999,999.99"}, {"12345678.90", "12,345,678.90"}, {"999999999.99", "999,999,999.99"},
               {"-1500.00", " -1,500.00"}};
  for (const auto& c : cases) EXPECT_EQ(loans::NoteAmount(Number::Parse(c.amount)), c.shown) << c.amount;
}

TEST(LoanNoteDate, DayWithoutZeroAndTheMonthsName) {
  // Date takes month, day and year in that order, so Date(1, 5, 2010) is the fifth of January.
  EXPECT_EQ(loans::NoteDate(Date(1, 5, 2010)), "5 de Enero de 2010");
  EXPECT_EQ(loans::NoteDate(Date(9, 3, 2026)), "3 de Septiembre de 2026");
  EXPECT_EQ(loans::NoteDate(Date(12, 31, 1999)), "31 de Diciembre de 1999");
  // Date zero stands for no date and gives an empty text, not a day with a made-up month.
  EXPECT_EQ(loans::NoteDate(0), "");
}

// A form's note is the one its own thread's report prints: another
// window's, on another thread, is never seen.
TEST(LoanNoteInUse, EachThreadPrintsItsOwnFormsNote) {
  loans::NoteData mine;
  // Needs a name: an unnamed temporary would be destroyed at the end of its own statement, and its
  // use of the note would not span the checks below.
  const loans::NoteInUse use(mine);
  EXPECT_EQ(loans::CurrentNote(), &mine);
  // Joined at once, so the other thread's note has come and gone before the last check. That check
  // shows that the end of its scope did not clear this thread's note.
  std::thread([] {
    EXPECT_EQ(loans::CurrentNote(), nullptr);
    loans::NoteData theirs;
    const loans::NoteInUse used(theirs);
    EXPECT_EQ(loans::CurrentNote(), &theirs);
  }).join();
  EXPECT_EQ(loans::CurrentNote(), &mine);
}

// The note from the loan, its driver and the company: the debtor's data, the
// promissory text piece by piece, the place-and-date line, two copies; a
// company not found leaves the domicile and the place blank.
TEST_F(LoansTest, TheNoteIsBuiltFromTheLoanItsDriverAndTheCompany) {
  StoreLoan({.date = static_cast<ULONG>(Date(9, 3, 2026))});
  // The order matters: the first pass stores the company and the second empties its table, so the
  // same loan is built with and without it.
  for (const bool company : {true, false}) {
    SCOPED_TRACE(company ? "company found" : "no company");
    if (company) StoreCompany();
    else Empty(Access::KVL00000);
    OpenTables open({&*Access::KVL03610});
    ASSERT_TRUE(Fetch(KVL03610::PKID_PRESTAMO, ULONG{4}));
    loans::NoteData note;
    loans::BuildNote(note);
    ASSERT_EQ(note.QPAGARE.Records(), 2u);
    for (std::size_t copy = 1; copy <= 2; ++copy) {
      // Positions start at 1. Get loads the row into the queue's buffer, which the reference below
      // then reads, so the checks must come after it in each round.
      ASSERT_TRUE(note.QPAGARE.Get(copy));
      const loans::NoteRow& r = *note.QPAGARE;
      EXPECT_EQ(r.QCOPIA, copy);
      EXPECT_EQ(r.QFOLIO, 4);
      EXPECT_EQ(Number(r.QIMPORTE).ToString(), "1500.00");
      EXPECT_EQ(r.QNOMBRE.Clip(), "Juan Pérez Gómez");
      EXPECT_EQ(r.QDIRECCION.Clip(), "Hidalgo 120 Centro");
      EXPECT_EQ(r.QPOBLACION.Clip(), "Monterrey Nuevo León");
      EXPECT_EQ(r.QTEL, 8123456);
      EXPECT_EQ(r.QOPERADOR, 1);
      // The company's name is expected in both passes, so it does not depend on this record; the
      // domicile does. When it is blank, the text keeps the blanks on both sides of it, and "EN"
      // is followed by two blanks before "LA CANTIDAD".
      const std::string domicile = company ? "Av. Juárez 100 Col. Centro Monterrey, N.L." : "";
      const std::string expected =
          "POR ESTE PAGARE ME(NOS) OBLIGO(AMOS) A PAGAR INCONDICIONALMENTE EL DIA _________________________ A LA "
          "ORDEN DE Transportes Uno CON DOMICILIO EN " +
          domicile +
          " LA CANTIDAD DE $  1,500.00 (**UN MIL QUINIENTOS PESOS 00/100 M.N.**) POR CONCEPTO DE Préstamo personal. "
          "\r\n\r\nIMPORTE QUE HE(MOS) RECIBIDO A MI(NUESTRA) ENTERA SATISFACCION Y PAGADEROS A RAZON DE $    250.00 "
          "POR LIQUIDACION. EN CASO DE MORA DE PAGO DE ESTE DOCUMENTO SE CAUSARAN INTERESES MORATORIOS DEL ____% "
          "MENSUAL SOBRE EL SALDO INSOLUTO. SE ENTIENDE QUE EL QUE SUSCRIBE EL PRESENTE TITULO, CUENTA CON LAS "
          "FACULTADES SUFICIENTES PARA SUSCRIBIRLO Y SE CONSTITUYE EN DEUDOR SOLIDARIO A TITULO PERSONAL.";
      EXPECT_EQ(r.QOBSERVA, expected);
    }
    EXPECT_EQ(note.ENCAB.Clip(),
              company ? "EN Monterrey, N.L. A 3 de Septiembre de 2026" : "EN  A 3 de Septiembre de 2026");
    // The loan's buffer is left as it was.
    EXPECT_EQ(POPE.KVL03611, 4u);
  }
}

// Both copies on the page model, each with its heading and its body.
TEST_F(LoansTest, BothCopiesPrintTheirHeadingAndBody) {
  StoreCompany();
  // Thirteen characters once formatted, wider than the ten positions of NoteAmount, so a field
  // sized for ordinary amounts would show up as a cut text.
  StoreLoan({.amount = "12345678.90"});
  std::vector<report::Page> previewed;
  ASSERT_NO_FATAL_FAILURE(PreviewNote(previewed));
  std::vector<std::string> texts;
  for (const report::Page& p : previewed)
    for (const std::string& t : p.Texts()) texts.emplace_back(text::Clip(text::TrimLeft(t)));
  // The short texts work because they are distinct: "4" is the folio and "1" the driver's number,
  // each once per copy. A loan numbered 1 would print "1" four times and fail the count.
  for (const char* t : {"P A G A R E", "FOLIO", "4", "BUENO POR $12,345,678.90", "NOMBRE Y DATOS DEL DEUDOR",
                        "Acepto(amos)", "Nombre:", "Juan Pérez Gómez", "Control:", "1", "Dirección:",
                        "Hidalgo 120 Centro", "Población:", "Monterrey Nuevo León", "Tel.:", "812-3456",
                        "Nombre y Firma", "Kavrel", "Fecha:", "Hora:"})
    EXPECT_EQ(Times(texts, t), 2u) << t;
  EXPECT_EQ(Times(texts, "EN Monterrey, N.L. A " + loans::NoteDate(80010)), 2u);
  // The wide amount stands whole in the text.
  std::string all;
  // The body is broken into lines on the page, so the pieces are joined with a blank before
  // searching for a phrase that may run across a break.
  for (const std::string& t : texts) all += t + " ";
  EXPECT_NE(all.find("$12,345,678.90 (**DOCE MILLONES"), std::string::npos) << all;
}

// The promissory text prints its amounts with the blanks they were written
// with: "$  1,500.00" and "$    250.00", not one blank each.
TEST_F(LoansTest, ThePrintedTextKeepsTheBlanksOfItsAmounts) {
  StoreCompany();
  StoreLoan({});
  std::vector<report::Page> previewed;
  ASSERT_NO_FATAL_FAILURE(PreviewNote(previewed));
  std::vector<std::string> lines;
  // Takes the texts untrimmed. Asking for "(**" after the first amount leaves out the heading
  // "BUENO POR $1,500.00", so the two body amounts in two copies make the four lines expected
  // below.
  for (const report::Page& p : previewed)
    for (const std::string& t : p.Texts())
      if (t.find("1,500.00 (**") != std::string::npos || t.find("250.00") != std::string::npos) lines.push_back(t);
  ASSERT_EQ(lines.size(), 4u) << "each amount on a line of each copy";
  for (const std::string& t : lines) {
    SCOPED_TRACE(t);
    EXPECT_TRUE(t.find("DE $  1,500.00 (**UN MIL") != std::string::npos ||
                t.find("A RAZON DE $    250.00") != std::string::npos);
  }
}

// --- The form ----------------------------------------------------------------------

// A new loan: dated today and captured by the user; the collaborator's
// search cancelled clears it; a driver that does not exist opens the
// drivers' list and, cancelled, keeps the loan from being saved; the note
// is asked about once it is saved.
TEST_F(LoansTest, ANewLoanTakesItsDefaultsItsPickersAndOffersTheNote) {
  int driverPicks = 0;
  bool choose = false;
  ScopedProcedure drivers("BrowseKVL03600", [&] {
    ++driverPicks;
    // Set before the early return, so that a pick with nothing chosen reports a cancellation and
    // not whatever response was there before.
    GLOBALRESPONSE = Response::Cancelled;
    if (!choose) return;
    // The picker hands its choice over through the driver's record buffer, so the record must be
    // fetched before the response says Completed.
    Fetch(KVL03600::PKID_OPERADOR, ULONG{2});
    GLOBALRESPONSE = Response::Completed;
  });
  ScopedProcedure collaborators("BrowseKVL01500", [] { GLOBALRESPONSE = Response::Cancelled; });
  Open();
  EXPECT_TRUE(server->State(kList, "&Reporte")->disabled);
  KVL_OK(server->Press(kList, "&Agrega"));
  ASSERT_TRUE(server->WaitWindow(kInsert));
  ASSERT_TRUE(server->Settle());
  const std::string today = Format(kToday, "@d06b");
  EXPECT_EQ(Shown(kInsert, "Fecha de Captura"), today);
  EXPECT_EQ(Shown(kInsert, "Fecha del Préstamo:"), today);
  EXPECT_EQ(Shown(kInsert, "Capturó:"), "7");
  EXPECT_EQ(Beside(kInsert, "COL:KVL01602"), "Ana Ruiz");
  EXPECT_EQ(Shown(kInsert, "Autorizó:"), "0");
  EXPECT_TRUE(server->State(kInsert, "Fecha de Captura")->readOnly);
  // The calendar replaces the loan date; cancelled, it keeps it.
  for (const std::optional<ui::CivilDate> chosen :
       {std::optional<ui::CivilDate>{}, std::optional{ui::CivilDate{2021, 6, 30}}}) {
    KVL_OK(server->Press(kInsert, "?Calendario"));
    ASSERT_TRUE(server->WaitDialog());
    EXPECT_EQ(server->PendingDialog(), "date");
    KVL_OK(server->AnswerDate(chosen));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(Shown(kInsert, "Fecha del Préstamo:"), chosen ? Format(Date(6, 30, 2021), "@d06b") : today);
  }

  KVL_OK(server->Press(kInsert, "?Busca:POPE:KVL03613"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kInsert, "Capturó:"), "0");
  EXPECT_EQ(Beside(kInsert, "COL:KVL01602"), "");

  // No driver 99 is stored, so leaving the entry runs the picker once. The number typed stays and
  // the focus returns to it.
  KVL_OK(server->Type(kInsert, "Operador:", "99"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(driverPicks, 1);
  EXPECT_EQ(Shown(kInsert, "Operador:"), "99");
  EXPECT_TRUE(server->HasFocus(kInsert, "Operador:"));
  KVL_OK(server->Type(kInsert, "Concepto de Liquidación:", "1"));
  KVL_OK(server->Type(kInsert, "Importe del Préstamo:", "1500"));
  KVL_OK(server->Type(kInsert, "Importe de Descuento:", "250"));
  KVL_OK(server->Type(kInsert, "Descripción:", "Préstamo personal"));
  // OK looks the driver up again; cancelled, the form stays open on it.
  KVL_OK(server->Press(kInsert, "&Acepta"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(driverPicks, 2);
  EXPECT_TRUE(server->IsOpen(kInsert));
  EXPECT_TRUE(server->HasFocus(kInsert, "Operador:"));
  EXPECT_TRUE(Loans().size() <= 1);  // the number reserved, nothing saved in it

  choose = true;
  KVL_OK(server->Press(kInsert, "?Busca:POPE:KVL03616"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Shown(kInsert, "Operador:"), "2");
  EXPECT_EQ(Beside(kInsert, "TOPE:KVL03402"), "Pedro López");
  EXPECT_EQ(Beside(kInsert, "CLIQ:KVL03802"), "Préstamos");
  KVL_OK(server->Press(kInsert, "&Acepta"));
  const ui::ShownMessage asked = Box("No");
  EXPECT_EQ(asked.text, "¿ Desea imprimir el pagaré ?");
  EXPECT_EQ(asked.caption, "CONFIRMACION");
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Jobs(), 0u);
  // Traces the steps above: number 1 in an empty table, capture date still today, collaborator 0
  // from the cancelled search, loan date from the calendar, driver 2 from the second pick.
  EXPECT_EQ(Loans(), (std::vector<std::string>{"1 80040 0/0 " + std::to_string(Date(6, 30, 2021)) +
                                               " 2 1500.00 1 250.00 Préstamo personal"}));
  EXPECT_FALSE(server->State(kList, "&Reporte")->disabled);
  Finish(kList);
}

// The question follows a saved change, and yes prints both copies; a view,
// a cancelled form and a deletion never ask.
TEST_F(LoansTest, TheNoteIsOfferedOnlyAfterAnInsertOrAChange) {
  StoreCompany();
  StoreLoan({.id = 4});
  StoreLoan({.id = 5});
  Open();
  KVL_OK(server->Press(kList, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow(kChange));
  KVL_OK(server->Type(kChange, "Importe de Descuento:", "300"));
  KVL_OK(server->Press(kChange, "&Acepta"));
  // Read while the question is still unanswered, when the job cannot have been printed yet.
  const std::size_t before = Jobs();
  EXPECT_EQ(Box("Yes").text, "¿ Desea imprimir el pagaré ?");
  const std::vector<std::string> printed = PrintedNote(before);
  EXPECT_EQ(Times(printed, "P A G A R E"), 2u);
  EXPECT_EQ(Times(printed, "BUENO POR $1,500.00"), 2u);
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  // Loan 4 sorts first; of its fields listed here, the instalment alone has changed, from 250.00
  // to 300.00.
  EXPECT_EQ(Loans().front(), "4 80010 7/0 80010 1 1500.00 1 300.00 Préstamo personal");

  // Cancelled, viewed through the form, deleted: no question.
  KVL_OK(server->Press(kList, "&Modifica"));
  ASSERT_TRUE(server->WaitWindow(kChange));
  KVL_OK(server->Press(kChange, "&Cancela"));
  ASSERT_TRUE(server->WaitWindow(kList));
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage());
  KVL_OK(server->Press(kList, "&Elimina"));
  Box("Yes");
  ASSERT_TRUE(server->Settle());
  EXPECT_FALSE(server->PendingMessage());
  EXPECT_EQ(Loans().size(), 1u);
  Finish(kList);
  // The form is started directly, without the list. The loan is fetched on the new thread first,
  // because the form works on the record and the request it finds there.
  ui::START([] {
    Fetch(KVL03610::PKID_PRESTAMO, ULONG{5});
    GLOBALREQUEST = Request::View;
    UpdateKVL03610();
  });
  ASSERT_TRUE(server->WaitWindow("View Record"));
  KVL_OK(server->Press("View Record", "&Acepta"));
  ASSERT_TRUE(ui::activity::WaitThreadsEnded(std::chrono::seconds(10)));
  EXPECT_FALSE(server->PendingMessage());
  // One job in the whole test: the note confirmed after the change.
  EXPECT_EQ(Jobs(), before + 1);
}

// A loan whose instalments settlements wrote (under its concept or to its
// driver) is not deleted; one without them goes after the confirmation.
TEST_F(LoansTest, ALoanWithInstalmentsIsNotDeleted) {
  // In the refused cases a single link matches the loan, which has concept 1 and driver 1: first
  // the concept with driver 2, then the driver with concept 2. Either is enough to refuse.
  const struct {
    const char* what;
    ULONG chargeConcept, driver;
    bool refused;
  } cases[] = {{"under its concept", 1, 2, true},
               {"to its driver", 2, 1, true},
               {"another loan's and another series'", 1, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Empty(Access::KVL03610);
    Empty(Access::KVL03930);
    StoreLoan({.id = 4});
    if (c.refused) {
      StoreInstalment(4, c.chargeConcept, c.driver);
    } else {
      // Near misses with the right concept and driver: one has the series but belongs to loan 5,
      // the other has number 4 but series "A". Neither may hold the loan back.
      StoreInstalment(5, 1, 1);
      StoreInstalment(4, 1, 1, "A");
    }
    Open();
    KVL_OK(server->Press(kList, "&Elimina"));
    if (c.refused) {
      const ui::ShownMessage refused = Box();
      EXPECT_EQ(refused.text, loans::kHasInstalments);
      EXPECT_EQ(refused.caption, "A V I S O");
    } else {
      EXPECT_EQ(Box("Yes").text, "Esta seguro que desea eliminar el registro seleccionado?");
    }
    ASSERT_TRUE(server->Settle());
    EXPECT_FALSE(server->PendingMessage());
    EXPECT_EQ(Count(Access::KVL03610), c.refused ? 1 : 0);
    EXPECT_EQ(Count(Access::KVL03930), c.refused ? 1 : 2);  // nothing else is removed
    Finish(kList);
  }
  // An instalment a settlement writes while the confirmation waits still
  // refuses the deletion.
  Empty(Access::KVL03930);
  // The last case above deleted loan 4, so the number is free to store again.
  StoreLoan({.id = 4});
  Open();
  KVL_OK(server->Press(kList, "&Elimina"));
  // The question must be up before the instalment is written; otherwise the check made on pressing
  // the button would already refuse, and the later check would go untested. Waits about two
  // seconds at most.
  for (int i = 0; i < 400 && !server->PendingMessage(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(server->PendingMessage());
  StoreInstalment(4, 1, 1);
  EXPECT_EQ(Box("Yes").text, "Esta seguro que desea eliminar el registro seleccionado?");
  // A second message after the "Yes": the instalments are looked up again once the user confirms.
  EXPECT_EQ(Box().text, loans::kHasInstalments);
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(Count(Access::KVL03610), 1);
  Finish(kList);
}

// --- The list ----------------------------------------------------------------------

// Dark blue while a balance is left, grey once paid off; the report's
// titles by tab, only the chosen driver's or concept's loans, their balance
// and the count.
TEST_F(LoansTest, ColoursTabsAndTheReport) {
  // The balance is the amount less what was discounted: 0.00 for loan 4, 750.00 for loan 5 and
  // -100.00 for loan 6. An overpaid loan therefore takes the grey of a paid one.
  StoreLoan({.id = 4, .amount = "1000.00", .discounted = "1000.00"});
  StoreLoan({.id = 5, .driver = 2, .chargeConcept = 2, .amount = "1000.00", .discounted = "250.00"});
  StoreLoan({.id = 6, .driver = 2, .amount = "500.00", .discounted = "600.00"});
  Open();
  const struct {
    int row;
    ui::Colour colour;
  } rows[] = {{1, ui::Rgb(192, 192, 192)}, {2, ui::Rgb(0, 0, 160)}, {3, ui::Rgb(192, 192, 192)}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    const auto shown = server->Row(kList, "?Browse:1", r.row);
    ASSERT_TRUE(shown);
    for (const auto& cell : shown->cells) EXPECT_EQ(cell.textColour, r.colour);
  }
  {
    const std::vector<std::string> texts = PrintReport(kList);
    for (const char* t : {"Reporte de Préstamos ordenado por Identificador", "Iden.", "Operador", "Fecha", "Importe",
                          "Descuento", "Acumiulado", "SALDO", "TOTAL DE PRESTAMOS:", "750.00", "-100.00"})
      EXPECT_TRUE(Has(texts, t)) << t;
    EXPECT_TRUE(Has(texts, "3"));
  }
  Finish(kList);
  // From here the report is replaced by a double that keeps its title and rows. It comes after the
  // first list is finished, because the check above needs the real report's printed texts.
  ProcedureDouble report("ReporteKVL03610");
  ScopedProcedure drivers("BrowseKVL03600", [] {
    Fetch(KVL03600::PKID_OPERADOR, ULONG{2});
    GLOBALRESPONSE = Response::Completed;
  });
  ScopedProcedure concepts("BrowseKVL03800", [] {
    Fetch(KVL03800::PKID_CONCEPTO, ULONG{2});
    GLOBALRESPONSE = Response::Completed;
  });
  Open();
  const struct {
    const char* tab;
    const char* button;
    const char* title;
    std::vector<std::string> loans, balances;
  } tabs[] = {
      {"&2) Por Fecha de Operación", nullptr, "Reporte de Préstamos ordenado por Fecha de Operación",
       {"4", "5", "6"},
       {"0.00", "750.00", "-100.00"}},
      {"&3) Por Operador", "Selecciona Operador", "Reporte de Préstamos del operador Pedro López", {"5", "6"},
       {"750.00", "-100.00"}},
      {"&4) Por Concepto", "Selecciona Concepto", "Reporte de Préstamos del cocnepto Anticipo de Sueldo", {"5"},
       {"750.00"}},
  };
  for (const auto& t : tabs) {
    SCOPED_TRACE(t.tab);
    KVL_OK(server->PickTab(kList, t.tab));
    ASSERT_TRUE(server->Settle());
    if (t.button) {
      KVL_OK(server->Press(kList, t.button));
      ASSERT_TRUE(server->Settle());
    }
    KVL_OK(server->Press(kList, "&Reporte"));
    ASSERT_TRUE(server->Settle());
    EXPECT_EQ(report.Title(), t.title);
    // Column 0 holds the loan numbers and column 7 the balances.
    EXPECT_EQ(report.Printed(0), t.loans);
    EXPECT_EQ(report.Printed(7), t.balances);
    // The list still shows the same loans afterwards.
    EXPECT_EQ(Column(kList, 1), t.loans);
  }
  Finish(kList);
}

// A saved query that matches nothing empties the list and disables the report.
TEST_F(LoansTest, ASavedQueryThatMatchesNothingDisablesTheReport) {
  StoreLoan({.id = 4});
  Open();
  EXPECT_FALSE(server->State(kList, "&Reporte")->disabled);
  const std::string wizard = "Asistente de Consultas";
  KVL_OK(server->PickEntry(kList, "Query:", "Crear Query..."));
  ASSERT_TRUE(server->WaitWindow(wizard));
  KVL_OK(server->PickEntry(wizard, "Campo:", "Importe del Préstamo"));
  KVL_OK(server->PickEntry(wizard, "Condición:", "Es Igual a"));
  // The one stored loan is for 1500.00, so an amount equal to 77 leaves no row.
  KVL_OK(server->Type(wizard, "Valor:", "77"));
  KVL_OK(server->Choose(wizard, "Y"));
  KVL_OK(server->Press(wizard, "Agregar Condición"));
  KVL_OK(server->Type(wizard, "Descripción:", "Ninguno"));
  KVL_OK(server->Press(wizard, "Guardar"));
  ASSERT_TRUE(server->Settle());
  EXPECT_EQ(server->RowCount(kList, "?Browse:1"), 0);
  EXPECT_TRUE(server->State(kList, "&Reporte")->disabled);
  Finish(kList);
}

}  // namespace
}  // namespace kvl::test

// "Historial de Operadores": a driver's data, the unit he holds with its
// taximeter and frequency, and four lists: his remittances, their credit
// lines, the pending rents the cuts found and his provisional tickets.
// Reads only. "&Aval" opens the guarantor of the last driver loaded in a
// window of its own, holding its own copy.
#include <cctype>
#include <string>
#include <vector>

#include "common/nouns/nouns.h"
#include "common/services/lookup.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/handled_window.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/drivers_routes.h"
#include "tables/taxi_receipts.h"
#include "tables/taxis.h"
#include "tables/traffic_aliases.h"
#include "tables/units.h"
#include "taxis/driver_photo.h"
#include "taxis/guarantor.h"
#include "taxis/kvltax.h"
#include "taxis/rent_rules.h"

namespace kvl {

namespace {

namespace d = ui::declare;

// The window's own controls run from 10 to 34. kUnnamed starts a separate range, counted up for
// prompts, the sheet and its tabs, so a control added before it must stay below 600.
enum : ui::ControlId {
  kDriverPrompt = 10, kDriver, kDriverButton, kDriverName, kStreet, kBetween, kNeighbourhood, kCity, kPhone, kJoined,
  kLicence, kExpiry, kUnitPrompt, kEconomic, kPlates, kFrequency, kTaximeter, kGuarantor, kLoad, kClose,
  kRemittances, kCredits, kRents, kTickets, kPhoto,
  kUnnamed = 600,
};

// Amounts carry two decimals. As every money cell goes through here, the lists agree in format.
std::string Money(const Number& n) { return Format(n, Picture::Of("n-14.2")); }
std::string Whole(std::int64_t n, const char* picture) { return Format(n, Picture::Of(picture)); }
// The closing b in the picture leaves a zero date blank, so a driver without a licence expiry
// shows nothing.
std::string Day(ULONG date) { return Format(static_cast<std::int64_t>(date), Picture::Of("d06b")); }

// The plural of a configured noun: "s" after a vowel, else "es".
std::string Plural(const std::string& noun) {
  // An empty noun goes back at once, since back() on an empty string is undefined. "Operador" ends
  // in r and gives "Operadores"; "Taxi" gives "Taxis". The cast to unsigned char keeps toupper
  // defined for accented letters.
  const std::string clipped(text::Clip(noun));
  if (clipped.empty()) return clipped;
  const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(clipped.back())));
  return clipped + (std::string("AEIOU").find(last) != std::string::npos ? "s" : "es");
}

// The strings are what the window shows: HistorialOperadores() binds each to a control, Personal()
// and Load() fill them, and Display() brings them to the screen. Typing or choosing another driver
// renews only the personal data; the unit, photograph, guarantor and lists stay as the last Load()
// left them.
struct History : HandledWindow {
  // Zero means that no driver is chosen.
  ULONG driver = 0;
  std::string name, street, between, neighbourhood, city, phone, joined, licence, expiry, economic, plates,
      frequency, taximeter;
  // Filled by Load() alone and held by value, so the "&Aval" button needs no table read of its
  // own.
  taxis::Guarantor guarantor;

  int Init() override {
    const int level = WindowManager::Init();
    // Any level but Benign goes straight back to the caller, before the window is drawn or the
    // entry selected.
    if (level != Level::Benign) return level;
    Win->Display();
    Win->Select(kDriver);
    return Level::Benign;
  }

  void DriverTyped() {
    // Update() brings the typed number into driver, which is bound to the entry; without it the
    // check below would work on the previous number.
    Win->Update();
    // A zero entry skips the check, so emptying the field simply blanks the personal data.
    if (driver != 0) driver = static_cast<ULONG>(ValidaClave(driver, "KVL03600", "", 0));
    Personal();
  }
  void DriverPressed() {
    // The search starts from 0 and not from the driver on screen, and its answer replaces the
    // number. An answer of 0 is handled by Personal() as no driver.
    driver = static_cast<ULONG>(ValidaClave(0, "KVL03600", "", 0));
    Personal();
  }
  void LoadPressed() {
    Win->Update();
    Load();
  }

  // The driver's name and personal data.
  void Personal() {
    // Fetch leaves the driver's record in the TOPE buffer, which the lines below and the
    // photograph read. Driver 0 is never looked up.
    const bool found = driver != 0 && Fetch(KVL03600::PKID_OPERADOR, driver);
    // The fields below are copied whether or not the driver was found, so the buffer has to be
    // emptied here; otherwise a previous record's street or licence could show beside an unknown
    // number.
    if (!found) Access::KVL03600->ClearBuffer();
    name = found ? std::string(text::Clip(text::Truncate(TOPE.KVL03402.View(), 30))) : "";
    street = std::string(TOPE.KVL03604.Clip());
    between = std::string(TOPE.KVL03605.Clip());
    neighbourhood = std::string(TOPE.KVL03606.Clip());
    // City code 0 stands for none and is left blank without a lookup.
    city = TOPE.KVL03607 == 0 ? std::string() : BuscaDescripcion(TOPE.KVL03607, "KVL01200");
    // The area code and the number are two numeric fields joined by a space. A number stored as
    // 5551234 reads 555-12-34, and a zero part is blank because of the closing b.
    phone = Format(static_cast<std::int64_t>(TOPE.KVL03610), Picture::Of("p(<<#)pb")) + " " +
            Format(static_cast<std::int64_t>(TOPE.KVL03611), Picture::Of("p<<##-##-##pb"));
    joined = Day(static_cast<ULONG>(TOPE.KVL03628));
    licence = std::string(TOPE.KVL03619.Clip());
    expiry = Day(static_cast<ULONG>(TOPE.KVL03621));
    Win->Display();
  }

  void Load() {
    // What belongs to the previous driver goes first, because the reads below may find no unit and
    // then assign nothing.
    economic.clear();
    plates.clear();
    frequency.clear();
    taximeter.clear();
    guarantor = {};
    Personal();
    // Personal() left the driver, or a cleared record, in the buffer.
    taxis::ShowDriverPhoto(*Win, kPhoto);
    // An unknown driver or number 0 skips this block, which leaves the unit and the guarantor as
    // cleared above.
    if (driver != 0 && Fetch(KVL03600::PKID_OPERADOR, driver)) {
      FileManager& units = *Access::KVL03220;
      // The first function sets the key value to match; the second runs for each unit of the
      // driver and returns true to go on to the next.
      ReadEqual(units, KVL03220::FKID_OPERADOR, 1, [this] { AUNI.KVL03220 = driver; }, [&] {
        // Only a unit whose KVL03232 is zero counts as held by the driver; the others are passed
        // over.
        if (AUNI.KVL03232 != 0) return true;
        economic = std::string(AUNI.KVL03212.Clip());
        plates = std::string(AUNI.KVL03217.Clip());
        // The economic number and plates are already set here, so a unit without a usable KVL20100
        // row still shows them, with nothing assigned to the taximeter or frequency.
        if (!Fetch(KVL20100::PKID_UNIDAD, AUNI.KVL03211) || DAUNI.KVL20106 != 0) return true;
        // The row holds a code, and the text comes from its catalog, cut to 20 characters. Code 0
        // gives a blank without a lookup; the frequency below works alike.
        taximeter = DAUNI.KVL20103 ? std::string(text::Clip(text::Truncate(BuscaDescripcion(DAUNI.KVL20103, "KVL20200"), 20))) : "";
        frequency = DAUNI.KVL20104 ? std::string(text::Clip(text::Truncate(BuscaDescripcion(DAUNI.KVL20104, "KVL20300"), 20))) : "";
        return true;
      });
      guarantor = taxis::GuarantorOf(driver);
    }
    // Rows are gathered here and handed to the window together at the end, once all the reads are
    // done.
    std::vector<ui::ListRow> QREMISIONES, QCREDITOS, QRENTAS, QTICKETS;
    {
      FileManager& f = *Access::KVL20800;
      // The remittances are copied out first and their credit lines read afterwards, so the
      // reading of one table is finished before the others begin, and r does not depend on the
      // MREM buffer.
      std::vector<KVL20800> found;
      ReadEqual(f, KVL20800::FKID_OPERADOR, 1, [this] { MREM.KVL20804 = driver; }, [&found] {
        found.push_back(MREM);
        return true;
      });
      for (const KVL20800& r : found) {
        QREMISIONES.push_back(d::Row({Whole(r.KVL20801, "n_6"), Day(r.KVL20802), Money(r.KVL20808)}));
        FileManager& lines = *Access::KVL20810;
        // One remittance gives one row in its own list and one here for each of its lines.
        // Remittance 120 with three lines adds three credit rows, all with number 120 and the
        // remittance's date, as the date is taken from r.
        ReadEqual(lines, KVL20810::FKID_REMISION, 1, [&r] { DCREM.KVL20811 = r.KVL20801; }, [&] {
          // The line is copied from the buffer before the type is fetched. A type that is not
          // found leaves the description blank but keeps the row.
          const KVL20810 l = DCREM;
          const std::string type = Fetch(KVL20700::PKID_TMOVTO, l.KVL20812) ? std::string(TTMOV.KVL20702.Clip()) : "";
          QCREDITOS.push_back(d::Row({Whole(l.KVL20811, "n_6"), Day(r.KVL20802), Whole(l.KVL20812, "n_3"), type,
                                    Money(l.KVL20814), std::to_string(l.KVL20816),
                                    std::string(text::Truncate(l.KVL20817.View(), 50))}));
          return true;
        });
      }
    }
    {
      FileManager& f = *Access::KVL20910;
      // These rows need no second table, so they are built straight from the buffer during the
      // read.
      ReadEqual(f, KVL20910::FKID_OPERADOR, 1, [this] { TDCOR.KVL20912 = driver; }, [&QRENTAS] {
        QRENTAS.push_back(d::Row({Day(TDCOR.KVL20911), Whole(TDCOR.KVL20912, "n_6"), Money(TDCOR.KVL20913),
                                Whole(TDCOR.KVL20914, "n_3"), Money(TDCOR.KVL20915)}));
        return true;
      });
    }
    {
      FileManager& f = *Access::KVL20850;
      ReadEqual(f, KVL20850::FKID_OPERADOR, 1, [this] { PMREM.KVL20804 = driver; }, [&QTICKETS] {
        // The last cell is KVL20815, shown under "Remisión"; the ticket's own number comes first.
        QTICKETS.push_back(d::Row({Whole(PMREM.KVL20801, "n_6"), Day(PMREM.KVL20802), Money(PMREM.KVL20808),
                                  Whole(PMREM.KVL20815, "n_6")}));
        return true;
      });
    }
    // All four lists are set, even with no rows. The vectors are moved and must not be used
    // afterwards.
    Win->SetRows(kRemittances, std::move(QREMISIONES));
    Win->SetRows(kCredits, std::move(QCREDITOS));
    Win->SetRows(kRents, std::move(QRENTAS));
    Win->SetRows(kTickets, std::move(QTICKETS));
    Win->Display();
  }
};

}  // namespace

// The order matters: h is declared before the model and the window because the button actions and
// bindings refer to it, and the window pointer and tables must be ready before Run() starts.
void HistorialOperadores() {
  const std::string driverNoun = Noun(3), unitNoun = Noun(1);
  const auto right = ui::Align::Right;
  History h;
  ui::WindowModel m;
  m.title = "Historial de " + Plural(driverNoun);
  // The counter is shared by reference with prompt(), so prompts, sheet and tabs draw different
  // ids from 600 on.
  ui::ControlId unnamed = kUnnamed;
  const auto prompt = [&unnamed](const std::string& text) { return d::Prompt(unnamed++, text); };
  // Each list's columns must follow the order of the cells Load() writes. A column of width 0,
  // such as "Tipo de Movimiento" or the rents' "Operador", shows nothing but keeps its place;
  // removing it would shift every later cell under the wrong heading.
  m.controls = {
      d::Prompt(kDriverPrompt, driverNoun + ":"),
      h.Accepted(d::Tip(d::Entry(kDriver, "?Operador", "@n_3"), "Identificador de " + driverNoun),
                 [&h] { h.DriverTyped(); }),
      h.Accepted(d::Tip(d::Named(d::Button(kDriverButton, "..."), "?BuscaOperador"), "Busca " + driverNoun),
                 [&h] { h.DriverPressed(); }),
      d::String(kDriverName, "", "?NombreOperador"),
      prompt("Dirección:"), d::String(kStreet, "", "?Calle"), d::String(kBetween, "", "?EntreCalles"),
      d::String(kNeighbourhood, "", "?Colonia"), d::String(kCity, "", "?Ciudad"),
      prompt("Teléfono:"), d::String(kPhone, "", "?Telefono"),
      prompt("F.Ingreso:"), d::String(kJoined, "", "?Ingreso"),
      prompt("Licencia;"), d::String(kLicence, "", "?Licencia"),
      prompt("Vencimiento:"), d::String(kExpiry, "", "?Vencimiento"),
      d::Prompt(kUnitPrompt, unitNoun + ":"), d::String(kEconomic, "", "?Economico"),
      prompt("Placas:"), d::String(kPlates, "", "?Placas"),
      prompt("Frecuencia:"), d::String(kFrequency, "", "?Frecuencia"),
      prompt("Taximetro:"), d::String(kTaximeter, "", "?Taximetro"),
      d::Named(d::Sized(d::Image(kPhoto, ""), 60, 70), "?Fotografia"),
      h.Accepted(d::Tip(d::Button(kGuarantor, "&Aval"), "Datos del Aval"), [&h] { taxis::DatosAval(h.guarantor); }),
      h.Accepted(d::Tip(d::Button(kLoad, "Historial"), "Busca Historial"), [&h] { h.LoadPressed(); }),
      d::Tip(d::Button(kClose, "&Cierra", false, ui::StdAction::Cancel), "Cierra la ventana"),
      // The four lists on tabs of their own, so the window stands whole on a small screen.
      d::Sheet(unnamed++,
               {d::Tab(unnamed++, "REMISIONES",
                       {d::Sized(d::Named(d::List(kRemittances, {d::Col("Remision", 30, "", right), d::Col("Fecha", 44),
                                                        d::Col("Importe", 56, "", right)}),
                                 "?Remisiones"), 250, 90)}),
              d::Tab(unnamed++, "CREDITOS",
                       {d::Sized(d::Named(d::List(kCredits, {d::Col("Remisión", 30, "", right), d::Col("Fecha", 44),
                                                    d::Col("Tipo de Movimiento", 0), d::Col("Descripción", 80),
                                                    d::Col("Importe", 56, "", right), d::Col("Autorizó", 30),
                                                    d::Col("Motivo", 100)}),
                                 "?Creditos"), 250, 90)}),
              d::Tab(unnamed++, "RENTAS PENDIENTES",
                       {d::Sized(d::Named(d::List(kRents, {d::Col("Fecha", 44), d::Col("Operador", 0), d::Col("Renta", 56, "", right),
                                                  d::Col("Faltas", 24, "", right), d::Col("Adeudo Total", 56, "", right)}),
                                 "?Rentas"), 250, 90)}),
              d::Tab(unnamed++, "TICKETS PROVISIONALES",
                       {d::Sized(d::Named(d::List(kTickets, {d::Col("Ticket", 30, "", right), d::Col("Fecha", 44),
                                                    d::Col("Total Pagado", 56, "", right), d::Col("Remisión", 30, "", right)}),
                                 "?Tickets"), 250, 90)})})};
  ui::Window window(m);
  // Each binding ties a control to a field of h. A new field that is not bound here would be
  // filled but never shown.
  window.Use(kDriver, ui::Bind(h.driver));
  window.Use(kDriverName, ui::Bind(h.name));
  window.Use(kStreet, ui::Bind(h.street));
  window.Use(kBetween, ui::Bind(h.between));
  window.Use(kNeighbourhood, ui::Bind(h.neighbourhood));
  window.Use(kCity, ui::Bind(h.city));
  window.Use(kPhone, ui::Bind(h.phone));
  window.Use(kJoined, ui::Bind(h.joined));
  window.Use(kLicence, ui::Bind(h.licence));
  window.Use(kExpiry, ui::Bind(h.expiry));
  window.Use(kEconomic, ui::Bind(h.economic));
  window.Use(kPlates, ui::Bind(h.plates));
  window.Use(kFrequency, ui::Bind(h.frequency));
  window.Use(kTaximeter, ui::Bind(h.taximeter));
  // Init(), Personal() and Load() all work through this pointer, so it is set before Run().
  h.Win = &window;
  h.Errors = KvlTaxLoad().GlobalErrors();
  h.ProcedureName = "HistorialOperadores";
  h.CancelControl = kClose;
  // The object lives until the procedure ends, so the tables stay open throughout Run(). It
  // includes the catalogs that are only reached by name, such as "KVL20200" for the taximeter; a
  // new lookup needs its table here too.
  OpenTables open({&*Access::KVL03600, &*Access::KVL03220, &*Access::KVL20100, &*Access::KVL20400, &*Access::KVL20800,
                   &*Access::KVL20810, &*Access::KVL20910, &*Access::KVL20850, &*Access::KVL20700, &*Access::KVL01200,
                   &*Access::KVL01300, &*Access::KVL20200, &*Access::KVL20300});
  h.Run();
}

namespace {
// Built at program start, this ties the procedure to its name, so that it can be started by text.
ui::ProcedureRegistration registerHistory("HistorialOperadores", HistorialOperadores);
}  // namespace

}  // namespace kvl

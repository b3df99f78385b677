// The guarantor's data and its window.
#include "taxis/guarantor.h"

#include "common/services/lookup.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/thread.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/taxis.h"
#include "taxis/kvltax.h"

namespace kvl::taxis {

namespace {

namespace d = ui::declare;

// Id 0 means no city or state was given and skips the lookup; a found name is cut to 20
// characters.
std::string Named(ULONG id, const char* table) {
  return id == 0 ? std::string() : std::string(text::Clip(text::Truncate(BuscaDescripcion(id, table), 20)));
}

enum : ui::ControlId { kClose = 1, kFirstLine = 10, kUnnamed = 100 };

}  // namespace

// The fetch overwrites DAOPE, so the record a caller had there is saved first and put back on the
// way out, found or not. The other two tables are opened for the names of the city and state.
Guarantor GuarantorOf(ULONG driver) {
  Guarantor g;
  OpenTables open({&*Access::KVL20400, &*Access::KVL01200, &*Access::KVL01300});
  const KVL20400 shown = DAOPE;
  if (driver != 0 && Fetch(KVL20400::PKID_OPERADOR, driver)) {
    const KVL20400 row = DAOPE;
    g.name = std::string(row.KVL20412.Clip());
    g.street = std::string(row.KVL20413.Clip());
    g.between = std::string(row.KVL20414.Clip());
    g.neighbourhood = std::string(row.KVL20415.Clip());
    g.document = std::string(row.KVL20423.Clip());
    g.reference = std::string(row.KVL20424.Clip());
    g.postcode = row.KVL20418;
    g.area = row.KVL20419;
    g.phone = row.KVL20420;
    g.city = Named(row.KVL20416, "KVL01200");
    g.state = Named(row.KVL20417, "KVL01300");
  }
  DAOPE = shown;
  return g;
}

// The order is a contract with DatosAval, which pairs each text with a prompt by position: a line
// added or moved here needs the same change in its prompts.
std::vector<std::string> GuarantorTexts(const Guarantor& g) {
  const std::string postcode = Format(static_cast<std::int64_t>(g.postcode), Picture::Of("n05b"));
  const std::string area = Format(static_cast<std::int64_t>(g.area), Picture::Of("p(<<#)pb"));
  const std::string phone = Format(static_cast<std::int64_t>(g.phone), Picture::Of("p<<##-##-##pb"));
  return {g.name,
          g.street,
          g.between,
          g.neighbourhood,
          postcode + " " + g.city,
          g.state,
          area + " " + phone,
          g.document,
          g.reference};
}

void DatosAval(const Guarantor& g) {
  // The lambda runs on the new thread, possibly after the caller's g is gone, so it captures this
  // copy by value.
  const Guarantor copy = g;
  ui::START(
      [copy] {
        const std::vector<std::string> texts = GuarantorTexts(copy);
        const char* const prompts[] = {"Nombre:", "Dirección:", "", "", "", "", "Teléfono:", "Garantía:", ""};
        ui::WindowModel m;
        m.title = "Datos del Aval";
        ui::ControlId unnamed = kUnnamed;
        // The loop runs over the texts, so prompts must have at least as many entries; both have
        // nine now. An empty prompt adds no label and uses up no id.
        for (std::size_t i = 0; i < texts.size(); ++i) {
          if (*prompts[i]) m.controls.push_back(d::Prompt(unnamed++, prompts[i]));
          // Ids count from 10 and names from 1: the first line is control 10, "?Aval1", and the
          // ninth is control 18, "?Aval9".
          m.controls.push_back(
              d::Named(d::String(kFirstLine + static_cast<ui::ControlId>(i), texts[i]), "?Aval" + std::to_string(i + 1)));
        }
        m.controls.push_back(d::Tip(d::Button(kClose, "&Cierra", true, ui::StdAction::Cancel), "Cierra la Ventana"));
        ui::Window window(m);
        WindowManager manager;
        manager.Win = &window;
        manager.Errors = KvlTaxLoad().GlobalErrors();
        manager.ProcedureName = "DatosAval";
        manager.CancelControl = kClose;
        manager.Run();
      },
      25000, "DatosAval");
}

}  // namespace kvl::taxis

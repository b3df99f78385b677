// "Productos": the bulk products by identifier or by any part of their
// description, their form with the product type and their report.
#include "traffic/shipments/products.h"

#include <algorithm>
#include <string>

#include "data/frame/globals.h"
#include "documents/shipment_invoicing/shipment_plan.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/str.h"
#include "runtime/core/text.h"
#include "runtime/storage/text_search.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/dialogue.h"
#include "runtime/ui/window.h"
#include "tables/control.h"
#include "tables/traffic_catalogs.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedDescriptions{KVL03110::F::KVL03112};

using namespace catalog;
namespace d = ui::declare;

namespace {

using F = KVL03110::F;
FieldRef Own(storage::FieldName f) { return {Access::KVL03110, f}; }

// The value is the position in c.form below, counted from 0: identifier 0, description 1, unit
// price 2, documentation 3. A field inserted ahead of it there must move this number too, or the
// type entry lands beside another field.
enum Field : std::size_t { kDocumentation = 3 };
enum Control : ui::ControlId { kTypePrompt = kMemberControls, kTypeEntry };

constexpr const char* kProposedType = "Refinados";

// The type the open form shows, one per form on its thread.
thread_local Str<20>* typeInUse = nullptr;

// Lends the address of a type to the form that opens next on this thread. The form's attach hook
// belongs to a Member shared by all openings, so it cannot hold the value itself. The string must
// outlive this object; the destructor puts back the earlier pointer, so a form opened inside
// another leaves the outer one's type in place.
class TypeInUse {
 public:
  explicit TypeInUse(Str<20>& type) : previous_(typeInUse) { typeInUse = &type; }
  ~TypeInUse() { typeInUse = previous_; }
  TypeInUse(const TypeInUse&) = delete;
  TypeInUse& operator=(const TypeInUse&) = delete;

 private:
  Str<20>* previous_;
};

// "Tipo de Producto:" after the documentation criterion.
void DeclareType(ui::WindowModel& model) {
  const auto after = std::find_if(model.controls.begin(), model.controls.end(),
                                  [](const ui::Control& c) { return c.id == FormEntry(kDocumentation); });
  ui::Control entry = d::Entry(kTypeEntry, "LOC:TIPOPROD", "@s20");
  entry.tip = "Tipo de Producto";
  // Without a documentation entry the search gives end(), which must not be advanced, so the two
  // controls are then appended at the end. The insert invalidates the iterator, which is not used
  // again.
  model.controls.insert(after == model.controls.end() ? after : after + 1,
                        {d::Prompt(kTypePrompt, "Tipo de Producto:"), entry});
}

}  // namespace

const Member& Productos() {
  // Built once, at the first call, and shared from then on. The hooks set below therefore capture
  // nothing and find the open form's type through typeInUse.
  static const Member m = [] {
    Member c{Access::KVL03110, Relate::KVL03110};
    c.title = "Productos";
    c.listProcedure = "BrowseKVL03110";
    c.reportProcedure = "ReporteKVL03110";
    c.formProcedure = "UpdateKVL03110";
    c.formFn = UpdateKVL03110;
    c.asksPermission = false;
    c.columns = {{"Iden.", 45, ui::Align::Left, "s10", Own(F::KVL03111)},
                 {"Descripción", 160, ui::Align::Left, "s40", Own(F::KVL03112)},
                 {"Precio Unitario", 60, ui::Align::Right, "n-13.5", Own(F::KVL03113)},
                 {"Documentación", 0, ui::Align::Left, "n1", Own(F::KVL03114)},
                 {"Cuota por Litro", 45, ui::Align::Left, "s10", Own(F::KVL03115)}};
    c.tabs = {{"&1) Por Identificador", &KVL03110::PKID_PRODUCTO, "Identificador:", "s10", LocatorKind::Incremental},
              {"&2) Por Nombre", &KVL03110::AKDESCRIP, "Nombre:", "s40", LocatorKind::Contains}};
    c.reportTitle = "Reporte de productos";
    c.print = {{"QIDENTIFICADOR", Own(F::KVL03111), 10},
               {"QDESCRIPCION", Own(F::KVL03112), 40},
               {"QPRECIO", Own(F::KVL03113)},
               {"QTARIFA", Own(F::KVL03115), 20},
               {"QDOCUMENTACION", Own(F::KVL03114)}};
    using report::HAlign;
    // Read as start and width, the numbers keep the columns apart: the description runs from 900
    // to 3900 and the price starts at 4000, while the last column ends at 7100. The Q names must
    // match those given in c.print.
    c.reportColumns = {{"Iden.", 0, 800, "s10", "QIDENTIFICADOR"},
                       {"Descripción", 900, 3000, "s40", "QDESCRIPCION"},
                       {"Precio Unitario", 4000, 1100, "n-13.5", "QPRECIO", HAlign::Right},
                       {"D", 5250, 200, "n1", "QDOCUMENTACION", HAlign::Right},
                       {"Tarifa", 5600, 1500, "s20", "QTARIFA"}};
    c.entity = "Producto";
    c.viewTitle = "View Record";
    const std::vector<std::string> units = {"Litros", "Kilos", "Toneladas"};
    c.form = {{"Identificador:", Own(F::KVL03111), "s10", "Identificador del Producto"},
              {"Descripción:", Own(F::KVL03112), "s40", "Descripción del Producto"},
              {"Precio Unitario", Own(F::KVL03113), "n-13.5", "Precio Unitario"},
              {"Documentación:", Own(F::KVL03114), "n1", "Criterio de Agrupamiento para Documentación"},
              {.prompt = "Tipo de Cuota:", .field = Own(F::KVL03115), .picture = "s10", .tip = "Cuota por Litro",
               .check = true, .choices = {"Cuota 1", "Cuota 2"}},
              {.prompt = "Embarque:", .field = Own(F::KVL03116), .picture = "s20", .tip = "Unidad de Medida",
               .check = true, .choices = units},
              {.prompt = "Facturación:", .field = Own(F::KVL03117), .picture = "s20", .tip = "Unidad de Medida",
               .check = true, .choices = units},
              {"Factor de Conversión:", Own(F::KVL03118), "n-14.3", "Factor de Conversión"}};
    c.primeInsert = [](ListWindow&) {
      // Must stay spelled as in the choices above. The shipment form compares this text with
      // "Cuota 1" to pick the route's first fee, and any other text gives the second.
      PROD.KVL03115 = "Cuota 1";
      PROD.KVL03116 = "Litros";
      PROD.KVL03117 = "Litros";
      PROD.KVL03118 = Number::Parse("1");
    };
    c.formPart.declare = DeclareType;
    c.formPart.attach = [](FormManager&, ui::Window& window) -> std::shared_ptr<void> {
      // The entry stays unbound when no TypeInUse is alive. Nothing is returned to keep, because
      // the string belongs to UpdateKVL03110, which outlasts the form.
      if (typeInUse) window.Use(kTypeEntry, ui::Bind(*typeInUse));
      return nullptr;
    };
    c.formPart.disabledInView = {kTypeEntry};
    return c;
  }();
  return m;
}

void BrowseKVL03110() { BrowseCatalog(Productos()); }
void ReporteKVL03110() { ReportCatalog(Productos()); }

void UpdateKVL03110() {
  // Taken before the form runs, because the decision to write the type depends on how the form was
  // opened.
  const BYTE request = GLOBALREQUEST;
  Str<20> type;
  {
    OpenTables tables({Access::KVL00000});
    // A view reads the stored type as a change does; a delete leaves it empty, and the test after
    // the form keeps that empty value from being written.
    if (request == Request::Insert) type = kProposedType;
    else if (request != Request::Delete) type = shipments::ProductType(PROD.KVL03111.View());
  }
  {
    TypeInUse use(type);
    UpdateCatalog(Productos());
  }
  if (GLOBALRESPONSE != Response::Completed || (request != Request::Insert && request != Request::Change)) return;
  OpenTables tables({Access::KVL00000});
  // The record stays saved; only its type is not written.
  if (!shipments::StoreProductType(PROD.KVL03111.View(), type.View()))
    ui::MESSAGE(kProductTypeNotStored, "A V I S O", ui::MessageIcon::Exclamation, ui::button::Ok);
  // Stated again as the last step, so the caller sees a completed save even when the type could
  // not be stored and the message was shown.
  GLOBALRESPONSE = Response::Completed;
}

namespace {
// The names repeat those set in listProcedure, reportProcedure and formProcedure, and must change
// together with them.
const Registration registration(Productos, {{"BrowseKVL03110", BrowseKVL03110},
                                            {"ReporteKVL03110", ReporteKVL03110},
                                            {"UpdateKVL03110", UpdateKVL03110}});
}  // namespace

}  // namespace kvl

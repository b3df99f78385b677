// The plain forms of an order's task line ("Form KVL09910") and part line
// ("Form KVL09900"). The task line form lists the line's parts on its
// second tab; each is edited in the part line form and written with the
// task line in its one transaction. The part line form opened by itself
// writes its record.
#include <string>

#include "common/catalog/catalog.h"
#include "common/catalog/plain_form.h"
#include "common/catalog/line_form.h"
#include "runtime/abc/browse/form.h"
#include "runtime/ui/registry.h"
#include "tables/work_orders.h"

namespace kvl {

using namespace catalog;

namespace {

// The part line form is editing a line of the task line form.
thread_local bool partOfTaskForm = false;

void UpdatePartOfTask();

const Member& LineaDeTarea();

}  // namespace

const Member& LineaDeRefaccion() {
  static const Member m = [] {
    Member c = PlainForm(Access::KVL09900, Relate::KVL09900);
    using F = KVL09900::F;
    c.form = {{"Orden de Mantenimiento:", F::KVL09901, "n_9", "Orden de Mantenimiento"},
              {"Identificador:", F::KVL09902, "n_3", "Identificador de la Tarea"},
              {"Identificador", F::KVL09903, "n_9", "Identificador del Artículo"},
              {"Identificador:", F::KVL09903A, "s15", "Identificador del Artículo"},
              {"Cantidad:", F::KVL09904, "n-14.3", "Cantidad"},
              {"Costo Unitario:", F::KVL09905, "n-14.2", "Costo Unitario"},
              {"Costo Total:", F::KVL09906, "n-14.2", "Costo Total"},
              {"Concepto de Afectación a Inventarios:", F::KVL09907, "n_3", "Concepto de Afectación a Inventarios"}};
    c.formPart.attach = [](FormManager& form, ui::Window&) -> std::shared_ptr<void> {
      // Kept by the task line form and written with its line.
      form.InMemory = partOfTaskForm;
      return nullptr;
    };
    return c;
  }();
  return m;
}

void UpdateKVL09900() { UpdateCatalog(LineaDeRefaccion()); }

namespace {

void UpdatePartOfTask() {
  const bool was = partOfTaskForm;
  partOfTaskForm = true;
  UpdateKVL09900();
  partOfTaskForm = was;
}

FormLines TaskParts() {
  using F = KVL09900::F;
  LineListForm rows;
  rows.name = "?Refacciones";
  rows.at = {0, 0, 330, 100};
  rows.columns = {{"Orden de Mantenimiento", 40, F::KVL09901, "n_9", ui::Align::Right},
                  {"Identificador", 24, F::KVL09902, "n_3", ui::Align::Right},
                  {"Identificador", 40, F::KVL09903, "n_9", ui::Align::Right},
                  {"Identificador", 60, F::KVL09903A, "s15"},
                  {"Cantidad", 50, F::KVL09904, "n-14.3", ui::Align::Right},
                  {"Costo Unitario", 56, F::KVL09905, "n-14.2", ui::Align::Right},
                  {"Costo Total", 56, F::KVL09906, "n-14.2", ui::Align::Right},
                  {"Concepto de Afectación a Inventarios", 40, F::KVL09907, "n_3", ui::Align::Right}};
  FormLines lines{Relate::KVL09900, &KVL09900::FKID_ORDENTAREA, rows};
  lines.tab = "&2) KVL09900";
  return lines;
}

const Member& LineaDeTarea() {
  static const Member m = [] {
    Member c = PlainForm(Access::KVL09910, Relate::KVL09910);
    using F = KVL09910::F;
    c.form = {{"Orden de Mantenimiento:", F::KVL09911, "n_9", "Orden de Mantenimiento"},
              {"Identificador:", F::KVL09912, "n_3", "Identificador de la Tarea"},
              {"Colaborador:", F::KVL09913, "n_3", "Colaborador"},
              {"Fecha de Promesa:", F::KVL09914, "d06b", "Fecha de Promesa"},
              {"Fecha de Entrega:", F::KVL09915, "d06b", "Fecha de Entrega"},
              {"Costo Estimado:", F::KVL09916, "n-14.2", "Costo Estimado"},
              {"Horas Estimadas:", F::KVL09917, "n_3", "Horas Estimadas"},
              {"Costo Real:", F::KVL09918, "n-14.2", "Costo Real"},
              {"Días de Garantía:", F::KVL09919, "n_4", "Días de Garantía"},
              {"Kilometros de Garantía:", F::KVL09920, "n_6", "Kilometros de Garantía"}};
    c.lines = {TaskParts()};
    c.formPart = LinesInForm({.list = 0, .form = UpdatePartOfTask, .name = "?Refacciones"});
    return c;
  }();
  return m;
}

}  // namespace

void UpdateKVL09910() { UpdateCatalog(LineaDeTarea()); }

namespace {
const Registration taskLine(LineaDeTarea, {{"UpdateKVL09910", UpdateKVL09910}});
const Registration partLine(LineaDeRefaccion, {{"UpdateKVL09900", UpdateKVL09900}});
}  // namespace

}  // namespace kvl

// A member's names, procedures and registration, and the id/description
// catalogs made from their values.
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/plain_form.h"
#include "common/catalog/fields.h"
#include "common/nouns/nouns.h"
#include "runtime/core/text.h"

namespace kvl::catalog {

namespace {

// A procedure by name: the function given, else the one registered.
ui::Procedure ByName(void (*given)(), const std::string& name) {
  // A given function wins without any lookup. Otherwise the name is looked up on each call, so a
  // procedure registered after the member was built is still found; an empty name gives an empty
  // procedure.
  if (given) return given;
  return name.empty() ? ui::Procedure() : ui::FindProcedure(name);
}

struct Registered {
  std::mutex mutex;
  // Holds the functions that return the members, not the members themselves, so registering builds
  // no Member.
  std::vector<const Member& (*)()> members;
};
// The static is built on the first call, so a Registration constructed during static
// initialization finds the list ready whatever the order of the source files.
Registered& TheRegistered() {
  static Registered r;
  return r;
}

// The label of a key's first component.
storage::FieldId FirstField(const storage::KeyDesc& key) { return {&key.table->stored(), key.parts[0].field}; }

}  // namespace

// The names are defaults taken from the table's label: "Clientes" gives BrowseClientes,
// ReporteClientes and UpdateClientes. They can be replaced or cleared afterwards, as PlainForm
// does with the list's.
Member::Member(AccessRef table, RelateRef relation) : access(table), relate(relation) {
  const std::string label = table.table().label;
  listProcedure = "Browse" + label;
  reportProcedure = "Reporte" + label;
  formProcedure = "Update" + label;
}

std::string Member::Option() const { return option.empty() ? WithDefaultNouns(title) : option; }

ui::Procedure Member::Report() const { return ByName(reportFn, reportProcedure); }
ui::Procedure Member::Form() const { return ByName(formFn, formProcedure); }

// Gathers the procedures reached by name; a report or form given as a function adds none. Names
// are not made unique: two fields with the same picker list it twice.
std::vector<std::string> Member::Calls() const {
  std::vector<std::string> calls;
  if (!listProcedure.empty() && !columns.empty()) calls.push_back(listProcedure);
  if (!selectOnly && canReport && !reportFn && !columns.empty()) calls.push_back(reportProcedure);
  // Form fields are enough, even on a selectOnly member. Without them an allowed insert or change
  // counts, or a delete with no deleteAction, so QueueReport's result lists no form.
  const bool opensForm = !form.empty() || (!selectOnly && (canInsert || canChange || (canDelete && !deleteAction)));
  if (opensForm && !formFn) calls.push_back(formProcedure);
  for (const FormField& f : form)
    if (f.lookup && !f.lookup->picker.empty()) calls.push_back(f.lookup->picker);
  for (const SortTab& t : tabs)
    if (t.chosen) calls.push_back(t.chosen->picker);
  for (const DetailList& d : details)
    if (!d.form.empty()) calls.push_back(d.form);
  return calls;
}

Member QueueReport(AccessRef table, RelateRef relate) {
  Member m{table, relate};
  m.canInsert = m.canChange = m.canDelete = false;
  return m;
}

Member PlainForm(AccessRef table, RelateRef relate) {
  Member c{table, relate};
  c.listProcedure.clear();
  c.insertTitle = "Agrega";
  c.changeTitle = "Modifica";
  c.viewTitle = "View Record";
  c.reservesInsert = false;
  c.fieldsTab = "&1) General";
  return c;
}

Member MakeIdDescription(AccessRef table, RelateRef relate, const IdDescription& v) {
  Member c{table, relate};
  c.title = v.title;
  c.entity = v.entity;
  c.reportTitle = v.reportTitle;
  // Each key's first component names the field, so both keys must be set and begin with the
  // identifier and the description respectively.
  const FieldRef id{table, FirstField(*v.byId)}, description{table, FirstField(*v.byDescription)};
  c.columns = {{"Iden.", v.idWidth, ui::Align::Right, v.idPicture, id},
               {"Descripción", v.abbreviation ? 132 : 80, ui::Align::Left, "s30", description}};
  c.tabs = {{"&1) Por Identificador", v.byId, "Identificador:", "n_3b", LocatorKind::Incremental},
            {"&2) Por Descripción", v.byDescription, "Descripción:", "s30", LocatorKind::Contains}};
  c.print = {{"QIDENTIFICADOR", id}, {"QDESCRIPCION", description, 30}};
  // The Q names must match those in print. Columns stand 200 apart: the description ends at 1000 +
  // 4000 = 5000 and the abbreviation starts at 5200.
  c.reportColumns = {{"Iden.", 0, 800, "n_3", "QIDENTIFICADOR", report::HAlign::Right},
                     {"Descripción", 1000, 4000, "s30", "QDESCRIPCION"}};
  c.form = {{"Identificador:", id, v.idPicture, "Identificador del " + v.entity, v.checkId},
            {"Descripción:", description, "s30", "Descripción del " + v.entity}};
  if (v.abbreviation) {
    const FieldRef abbreviation{table, *v.abbreviation};
    c.columns.push_back({"Abreviatura", 48, ui::Align::Left, "s6", abbreviation});
    c.print.push_back({"QABREVIA", abbreviation, 20});
    c.reportColumns.push_back({"Abreviatura", 5200, 1000, "s6", "QABREVIA"});
    c.form.push_back({"Abreviatura:", abbreviation, "s6", "Abreviatura"});
  }
  return c;
}

Registration::Registration(const Member& (*member)(),
                           std::initializer_list<std::pair<const char*, ui::Procedure>> procedures) {
  for (const auto& [name, procedure] : procedures) ui::RegisterProcedure(name, procedure);
  Registered& r = TheRegistered();
  std::lock_guard lock(r.mutex);
  r.members.push_back(member);
}

// Returns a copy made under the lock, so the caller can walk it while others register; later
// registrations do not appear in it.
std::vector<const Member& (*)()> Members() {
  Registered& r = TheRegistered();
  std::lock_guard lock(r.mutex);
  return r.members;
}

}  // namespace kvl::catalog

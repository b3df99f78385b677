/*
 * Holds the default rows as text and writes them into catalogs that have no records.
 * DefaultCatalogs builds the list once; SeedEmptyCatalogs takes a stretch of it, opens the tables,
 * and fills the empty ones through WriteRow inside one transaction, which is kept or undone as a
 * whole. The caller splits the list at SeedCatalogsBeforeSettings and asks SalesSettingsExist in
 * between, so the order of the list is part of the contract. The procedure for missing settings is
 * held here too, where it can be replaced.
 */
#include "frame/seeding_catalogs.h"

#include <algorithm>
#include <string>

#include "frame/parameters.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/driver_catalogs.h"
#include "tables/payroll.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "runtime/core/datetime.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/storage/storage.h"

namespace kvl {

namespace {

// One holder for the whole program, created on first use with the parameters form as its default.
// It is returned by reference so that the setter and the getter below work on the same object.
std::function<void()>& Parameters() {
  static std::function<void()> procedure = UpdateKVL02000;
  return procedure;
}

// Rows carry text only, so a date is written as the decimal digits of its day number, the form in
// which the date fields of the rows are given.
std::string DayText(int month, int day, int year) { return std::to_string(Date(month, day, year)); }

// The order here is tied to SeedCatalogsBeforeSettings: twelve catalogs stand above the settings
// mark and three below it. Adding or removing one above the mark means changing that constant too,
// or the settings would be looked at in the wrong place.
std::vector<SeedCatalog> BuildCatalogs() {
  const std::string from2008 = DayText(1, 1, 2008), to2010 = DayText(12, 31, 2010), from2010 = DayText(1, 1, 2010);
  std::vector<SeedCatalog> c;
  // States.
  c.push_back({Access::KVL01300, {KVL01300::F::KVL01301, KVL01300::F::KVL01302, KVL01300::F::KVL01303},
               {{"1", "DISTRITO FEDERAL", "DF"},        {"2", "AGUASCALIENTES", "AGS"},
                {"3", "BAJA CALIFORNIA NTE.", "BCN"},   {"4", "BAJA CALIFORNIA SUR", "BCS"},
                {"5", "CAMPECHE", "CAM"},               {"6", "COAHUILA", "COAH"},
                {"7", "COLIMA", "COL"},                 {"8", "CHIAPAS", "CHIS"},
                {"9", "CHIHUAHUA", "CHIH"},             {"10", "DURANGO", "DGO"},
                {"11", "GUANAJUATO", "GTO"},            {"12", "GUERRERO", "GRO"},
                {"13", "HIDALGO", "HGO"},               {"14", "JALISCO", "JAL"},
                {"15", "MEXICO", "MEX"},                {"16", "MICHOACAN", "MICH"},
                {"17", "MORELOS", "MOR"},               {"18", "NAYARIT", "NAY"},
                {"19", "NUEVO LEON", "NL"},             {"20", "OAXACA", "OAX"},
                {"21", "PUEBLA", "PUE"},                {"22", "QUERETARO", "QRO"},
                {"23", "QUINTANA ROO", "QROO"},         {"24", "SAN LUIS POTOSI", "SLP"},
                {"25", "SINALOA", "SIN"},               {"26", "SONORA", "SON"},
                {"27", "TABASCO", "TAB"},               {"28", "TAMAULIPAS", "TAMS"},
                {"29", "TLAXCALA", "TLAX"},             {"30", "VERACRUZ", "VER"},
                {"31", "YUCATAN", "YUC"},               {"32", "ZACATECAS", "ZAC"}}});
  // Social-security branches and their rates.
  c.push_back({Access::KVL07500, {KVL07500::F::KVL07501, KVL07500::F::KVL07502, KVL07500::F::KVL07503, KVL07500::F::KVL07504, KVL07500::F::KVL07505},
               {{"1", "Enfermedad y Maternidad", "1", "0", "Trabajador"},
                {"2", "Prestaciones en Dinero", "1", "0", "Trabajador"},
                {"3", "Gastos Médicos", "1", "0", "Trabajador"},
                {"4", "Invalidez y Vida", "0", "0", "Trabajador"},
                {"5", "Cesantía y Vejez", "0", "0", "Trabajador"}}});
  // The first value is the id of a branch in the catalog above, so the two lists must change
  // together: the row with "0.375" belongs to branch 3, "Gastos Médicos".
  c.push_back({Access::KVL07510, {KVL07510::F::KVL07511, KVL07510::F::KVL07512, KVL07510::F::KVL07513, KVL07510::F::KVL07514, KVL07510::F::KVL07515, KVL07510::F::KVL07516},
               {{"1", from2008, to2010, "3", "0.40", "25"},
                {"2", from2008, to2010, "0", "0.25", "25"},
                {"3", from2008, to2010, "0", "0.375", "25"},
                {"4", from2008, to2010, "0", "0.625", "25"},
                {"5", from2008, to2010, "0", "1.125", "25"}}});
  // VAT types.
  c.push_back({Access::KVL00600, {KVL00600::F::KVL00601, KVL00600::F::KVL00602, KVL00600::F::KVL00603},
               {{"1", "I.V.A. 16%", "16"}, {"2", "I.V.A. 11%", "11"}}});
  // Receivable movement types.
  c.push_back({Access::KVL01700,
               {KVL01700::F::KVL01701, KVL01700::F::KVL01702, KVL01700::F::KVL01703, KVL01700::F::KVL01704, KVL01700::F::KVL01705, KVL01700::F::KVL01706, KVL01700::F::KVL01713},
               {{"10", "Factura", "Cargo", "1", "1", "0", "1"},
                {"11", "Remision", "Cargo", "1", "1", "0", "1"},
                {"12", "Nota de Cargo", "Cargo", "0", "1", "0", "1"},
                {"61", "Pago", "Crédito", "0", "0", "1", "0"},
                {"62", "Nota de Crédito", "Crédito", "0", "1", "0", "1"}}});
  // Document types.
  c.push_back({Access::KVL02100,
               {KVL02100::F::KVL02101, KVL02100::F::KVL02102, KVL02100::F::KVL02103, KVL02100::F::KVL02108, KVL02100::F::KVL02109, KVL02100::F::KVL02110, KVL02100::F::KVL02112, KVL02100::F::KVL02116},
               {{"F", "Factura", "10", "1", "1", "10", "1", "Factura"},
                {"R", "Remisión", "10", "1", "1", "11", "1", "Remisión"},
                {"N", "Nota de Crédito", "10", "1", "1", "62", "0", "Nota de Crédito"}}});
  // Offices.
  c.push_back({Access::KVL03810, {KVL03810::F::KVL03811, KVL03810::F::KVL03812}, {{"A", "Matriz"}}});
  // Sales concepts.
  c.push_back({Access::KVL02200, {KVL02200::F::KVL02201, KVL02200::F::KVL02202, KVL02200::F::KVL02203},
               {{"1", "Seguro", "1"}, {"2", "Maniobras", "1"}, {"3", "Autopistas", "1"}}});
  // Settlement concepts; the first description is longer than its field and
  // is stored cut to it.
  c.push_back({Access::KVL03800, {KVL03800::F::KVL03801, KVL03800::F::KVL03802, KVL03800::F::KVL03803, KVL03800::F::KVL03805, KVL03800::F::KVL03806, KVL03800::F::KVL03808},
               {{"1", "Maniobras(en carga o mts. cúbicos)", "Cargo", "45.53", "Por Tonelada", "Contado"},
                {"2", "Maniobras(en paquetería)", "Cargo", "75.92", "Por Tonelada", "Contado"},
                {"3", "Maniobras(en volumen y/o peso)", "Cargo", "182.24", "Por Tonelada", "Contado"},
                {"4", "Viáticos", "Cargo", "113.90", "Por Día", "Contado"},
                {"5", "Refacciones y Reparaciones", "Cargo", "0.61", "Por Kilómetro", "Contado"}}});
  // Packaging and fuel types.
  c.push_back({Access::KVL02400, {KVL02400::F::KVL02401, KVL02400::F::KVL02402}, {{"1", "Cajas"}, {"2", "Bultos"}, {"3", "Lotes y Tarimas"}}});
  c.push_back({Access::KVL03820, {KVL03820::F::KVL03821, KVL03820::F::KVL03822}, {{"1", "Diesel"}}});
  // Contact link types.
  c.push_back({Access::KVL00200, {KVL00200::F::KVL00201, KVL00200::F::KVL00202, KVL00200::F::KVL00203},
               {{"1", "Teléfono", "Teléfono"}, {"2", "E-mail", "E-mail"}}});
  // (the sales settings are looked at here)
  // Reasons for leaving.
  c.push_back({Access::KVL00500, {KVL00500::F::KVL00501, KVL00500::F::KVL00502},
               {{"1", "Venta"},
                {"2", "Perdida Total"},
                {"101", "Cierre de Empresa"},
                {"102", "Moroso"},
                {"103", "Cambio de Razón Social"},
                {"201", "Término de Contrato"},
                {"202", "Separación de Empleo"},
                {"203", "Abandono de Empleo"},
                {"204", "Defunción"},
                {"205", "Clausura"},
                {"206", "Otro"},
                {"207", "Ausentismo"},
                {"208", "Rescisión de Contrato"},
                {"209", "Jubilación"},
                {"210", "Pensión"}}});
  // Geographic wage areas and their minimum wages.
  c.push_back({Access::KVL07420, {KVL07420::F::KVL07421, KVL07420::F::KVL07422}, {{"1", "Area A"}, {"2", "Area B"}, {"3", "Area C"}}});
  // The first value repeats the number of an area from the catalog just above, so "57.46" goes
  // with area 1, "Area A".
  c.push_back({Access::KVL07430, {KVL07430::F::KVL07431, KVL07430::F::KVL07432, KVL07430::F::KVL07433},
               {{"1", from2010, "57.46"}, {"2", from2010, "55.84"}, {"3", from2010, "54.47"}}});
  return c;
}

// One row into the table; false when the table refuses it.
bool WriteRow(FileManager& f, const SeedCatalog& catalog, const std::vector<std::string>& row) {
  const auto& fields = f.Stored().fields;
  // Cleared for each row, so that fields the catalog does not list stay empty instead of keeping
  // values from the row before.
  f.ClearBuffer();
  for (std::size_t i = 0; i < catalog.fields.size() && i < row.size(); ++i) {
    // Field numbers count from 1 and the field list from 0, hence the n - 1 below. A label the
    // table does not know, or text the field does not take, gives up the row before anything is
    // inserted.
    const int n = f.FieldNumber(catalog.fields[i]);
    if (n < 1 || !storage::setFieldText(fields[static_cast<std::size_t>(n - 1)], f.Buffer(), row[i])) return false;
  }
  return f.TryInsert() == Level::Benign;
}

// The catalogs' managers from the first on, opened; those that cannot be
// opened are left out.
std::vector<FileManager*> OpenCatalogs(std::span<const SeedCatalog> catalogs, std::size_t first = 0) {
  std::vector<FileManager*> open;
  for (std::size_t i = first; i < catalogs.size(); ++i) {
    // A catalog without a manager or one that fails to open is left out of the result, so the
    // pointers returned are never null and each stands for an open that must be closed again.
    FileManager* f = catalogs[i].table.get();
    if (f != nullptr && f->TryOpen() == Level::Benign) open.push_back(f);
  }
  return open;
}

bool IsOpen(const std::vector<FileManager*>& open, const FileManager* f) {
  return std::find(open.begin(), open.end(), f) != open.end();
}

}  // namespace

const std::vector<SeedCatalog>& DefaultCatalogs() {
  // Built on the first call and shared from then on, so references and spans over the list stay
  // valid for the rest of the run.
  static const std::vector<SeedCatalog> catalogs = BuildCatalogs();
  return catalogs;
}

int SeedEmptyCatalogs(std::span<const SeedCatalog> catalogs, const SeedProgress& progress) {
  // One transaction for them all: a new company's catalogs cost one commit,
  // not one each. It is begun on the first catalog that opens; the others
  // are opened inside it, so that the tables a new company still lacks are
  // made within it too.
  std::vector<FileManager*> open;
  // Tries one catalog at a time until one opens, and leaves first just past it. If catalog 0 fails
  // and catalog 1 opens, first ends at 2 and the later call goes on from there, so no table is
  // opened twice. An empty span, or one where nothing opens, leaves the list empty and the answer
  // is 0.
  std::size_t first = 0;
  while (first < catalogs.size() && open.empty()) open = OpenCatalogs(catalogs.subspan(first++, 1));
  int filled = 0;
  if (!open.empty()) {
    Transaction t(open, open.front()->LogoutSeconds);
    if (t.Begun()) {
      // These are added to the same list, so the closing loop at the end covers them as well as
      // the first one.
      for (FileManager* f : OpenCatalogs(catalogs, first)) open.push_back(f);
      std::size_t done = 0;
      for (const SeedCatalog& catalog : catalogs) {
        FileManager* f = catalog.table.get();
        // The open test comes first: it is false for a null manager or a table that failed to
        // open, so Records is not asked of either. A catalog with even one record is left as it
        // is, and missing default rows are not added to it.
        if (IsOpen(open, f) && f->Records() == 0) {
          int written = 0;
          for (const std::vector<std::string>& row : catalog.rows)
            if (WriteRow(*f, catalog, row)) ++written;
          // Counts catalogs, not rows: with five rows of which two are refused the catalog still
          // counts as one, and with all five refused it does not count.
          if (written > 0) ++filled;
        }
        // Told for skipped catalogs too, so the caller's bar reaches the end even when there was
        // nothing to fill.
        if (progress) progress(++done, catalogs.size());
      }
      // With nothing filled there is nothing to keep, so the transaction is rolled back instead of
      // committed. After a failed commit it may already be over, which is why Begun is asked again
      // before the rollback. The count returns to 0 because no rows were kept.
      if (filled == 0 || t.Commit() != Level::Benign) {
        if (t.Begun()) t.Rollback();
        filled = 0;
      }
    }
  }
  // Runs on every path, also when the transaction did not begin. The buffers are cleared first so
  // that the last default row does not linger in the thread's record buffers.
  for (FileManager* f : open) {
    f->ClearBuffer();
    f->Close();
  }
  return filled;
}

bool SalesSettingsExist() {
  FileManager& sales = *Access::KVL02000;
  // A table that cannot be opened answers the same as an empty one, so the caller will then start
  // the parameters form as well.
  if (sales.TryOpen() != Level::Benign) return false;
  const bool exists = sales.Records() > 0;
  sales.Close();
  return exists;
}

// An empty function turns the automatic start off, because GeneraInicial tests the procedure
// before starting it.
void SetParametersProcedure(std::function<void()> procedure) { Parameters() = std::move(procedure); }

const std::function<void()>& ParametersProcedure() { return Parameters(); }

}  // namespace kvl

// The relation as a CSV file of its kind: the two heading lines, the column
// header, one line per row in list order.
//
// Dates are dd-Mmm-yy with the Spanish month abbreviation ("05-Mar-07");
// amounts are written with two decimals right-aligned in ten characters and
// whole when wider; price and litres are rounded to the nearest hundredth.
#include <string>

#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "traffic/relations/relations.h"

namespace kvl::relations {

const char* FileName(Kind kind) {
  switch (kind) {
    case Kind::Expenses: return "Gastos.csv";
    case Kind::Fuel: return "Combustible.csv";
    case Kind::Advances: return "Anticipos.csv";
    default: return "Viajes.csv";
  }
}

namespace {

using csv::Cell;
using Cells = std::vector<std::pair<std::string, Cell>>;

std::pair<std::string, Cell> T(std::string_view v) { return {std::string(text::Clip(v)), Cell::Quoted}; }
// The trip report: the office as stored, then the folio in six characters.
std::pair<std::string, Cell> I(const Row& r) {
  std::string office(r.QDOCTO.View());
  office.resize(4, ' ');
  return {office + Format(r.QFOLIO, "@n_6"), Cell::Text};
}
std::pair<std::string, Cell> N(ULONG n) { return {Format(n, "@n_6"), Cell::Value}; }
std::pair<std::string, Cell> D(LONG date) { return {date == 0 ? std::string() : Format(date, "@d07-"), Cell::Value}; }
std::pair<std::string, Cell> A(const Number& amount) {
  std::string s = amount.ToString(2);
  if (s.size() < 10) s.insert(0, 10 - s.size(), ' ');
  return {s, Cell::Value};
}

const char* Header(Kind kind) {
  switch (kind) {
    case Kind::Expenses: return "Orden,Informe,Tipo,F.Operación,Proveedor,Operador,Unidad,Concepto,Referencia,Importe";
    case Kind::Fuel:
      return "Orden,Informe,F.Operación,Proveedor,Operador,Unidad,T.Combustible,Referencia,Precio Unitario,Litros,"
             "Importe";
    case Kind::Advances: return "Orden,Anticipo,Informe,F.Operación,Operador,Unidad,Referencia,Importe";
    default: return "Orden,Informe,Tipo,F.Salida,F.LLegada,Ruta,Operador,Unidad,Remolques,Importe";
  }
}

Cells Line(Kind kind, const Row& r) {
  switch (kind) {
    case Kind::Expenses:
      return {T(r.QORDEN.View()), I(r), T(r.QTVIAJE.View()), D(r.QFSALIDA), T(r.QRUTA.View()), T(r.QNOPERADOR.View()),
              T(r.QUNIDAD.View()), T(r.QCONCEPTO.View()), T(r.QREFER.View()), A(r.QIMPORTE)};
    case Kind::Fuel:
      return {T(r.QORDEN.View()), I(r), D(r.QFSALIDA), T(r.QRUTA.View()), T(r.QNOPERADOR.View()),
              T(r.QUNIDAD.View()), T(r.QCONCEPTO.View()), T(r.QREFER.View()), A(r.QPRECIO), A(r.QLITROS),
              A(r.QIMPORTE)};
    case Kind::Advances:
      return {T(r.QORDEN.View()), N(r.QANTICIPO), I(r), D(r.QFSALIDA), T(r.QNOPERADOR.View()), T(r.QUNIDAD.View()),
              T(r.QREFER.View()), A(r.QIMPORTE)};
    default:
      return {T(r.QORDEN.View()), I(r), T(r.QTVIAJE.View()), D(r.QFSALIDA), D(r.QFLLEGADA), T(r.QRUTA.View()),
              T(r.QNOPERADOR.View()), T(r.QUNIDAD.View()), T(r.QREMOLQUES.View()), A(r.QIMPORTE)};
  }
}

}  // namespace

csv::Document Csv(const RelationData& data) {
  csv::Document d;
  d.Line({T(data.ENCAB_1.View())});
  d.Line({T(data.ENCAB_2.View())});
  d.Raw(Header(data.kind));
  for (const Row& r : data.QIMPRIME.Rows()) d.Line(Line(data.kind, r), true);
  return d;
}

ExportResult Export(const RelationData& data, const std::string& folder,
                    const std::function<bool(const std::string&)>& open) {
  ExportResult result;
  const std::string file = folder.empty() ? std::string(FileName(data.kind)) : folder + "/" + FileName(data.kind);
  std::string error;
  if (!Csv(data).Write(file, error)) {
    result.failure = "No se pudo escribir el archivo " + std::string(FileName(data.kind)) + "|" + error;
    return result;
  }
  result.written = true;
  result.opened = open && open(file);
  return result;
}

}  // namespace kvl::relations

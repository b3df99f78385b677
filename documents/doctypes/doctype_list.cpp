/*
 * Describes the catalog of document types once, as data, and lets the shared catalog code run both
 * the list and the printed report from it. TiposDeDocumentos builds the description on its first
 * call; BrowseKVL02100 and ReporteKVL02100 pass on that same object, so a change to it can reach
 * the two of them. DocumentTypeQueryFields is a separate table over the same record, for saved
 * queries. It shares no data with the catalog description, so a field whose caption or picture
 * changes has to be changed in both places.
 */
#include "documents/doctypes/doctype_list.h"

#include "documents/doctypes/doctype_form.h"
#include "tables/sales.h"

namespace kvl {

using namespace catalog;

// The function-local static is filled by a lambda that runs on the first call; C++ guarantees that
// it runs once even if two threads arrive together. Later calls return the same const object, so a
// reference to it stays valid while the program runs.
const Member& TiposDeDocumentos() {
  static const Member m = [] {
    Member c{Access::KVL02100, Relate::KVL02100};
    c.title = "Tipos de Documentos";
    // The values of a column are caption, width, alignment, picture and field. Pictures here have
    // no leading "@", unlike those of DocumentTypeQueryFields below.
    c.columns = {{"Iden.", 24, ui::Align::Left, "s4", KVL02100::F::KVL02101},
                 {"Descripción", 120, ui::Align::Left, "s30", KVL02100::F::KVL02102},
                 {"U.Folio", 32, ui::Align::Right, "n_6", KVL02100::F::KVL02105},
                 {"C.C.", 20, ui::Align::Right, "n_3", KVL02100::F::KVL02110},
                 {"Tipo de Formato", 80, ui::Align::Left, "s20", KVL02100::F::KVL02116},
                 {"¿ Es Carta Porte ?", 0, ui::Align::Left, "n1", KVL02100::F::KVL02112}};
    // A tab joins a key of the table with the prompt and picture of its search value. The pictures
    // s4 and s30 are those of the code and description columns above; keep them alike, so that a
    // value can be typed as it is listed.
    c.tabs = {{"&1) Por Identificador", &KVL02100::PKID_TIPODOCTO, "Identificador:", "s4"},
              {"&2) Por Descripción", &KVL02100::AKDESCRIPCION, "Descripción:", "s30"}};
    c.captionReport = "Reporte";
    c.reportTitle = "Reporte de tipos de documentos";
    // Gives fields of the record the names by which the report columns refer to them. Six of the
    // fifteen names are used by the text columns and nine by the check boxes: QACXC, for example,
    // carries KVL02110 into the column "CCP". A name changed here must be changed there too, since
    // the link is a plain string the compiler can't check.
    c.print = {{"QIDENTIFICADOR", KVL02100::F::KVL02101}, {"QDESCRIPCION", KVL02100::F::KVL02102},
               {"QFORMATO", KVL02100::F::KVL02116},       {"QRENGLONES", KVL02100::F::KVL02103},
               {"QACXC", KVL02100::F::KVL02110},          {"QTMOVDLLS", KVL02100::F::KVL02152},
               {"QINSALDO", KVL02100::F::KVL02114},       {"QREQIMP", KVL02100::F::KVL02113},
               {"QIMPRESIONLINEA", KVL02100::F::KVL02108}, {"QAFECTALINEA", KVL02100::F::KVL02109},
               {"QCARTA", KVL02100::F::KVL02112},         {"QTRAMOS", KVL02100::F::KVL02117},
               {"QVENTAS", KVL02100::F::KVL02118},        {"QCONCENTRADO", KVL02100::F::KVL02119},
               {"QDOCUMENTA", KVL02100::F::KVL02120}};
    // The two numbers are left edge and width, set by hand with a gap of 30: "Ren" starts at 3680
    // and is 280 wide, so it ends at 3960 and "CCP" starts at 3990. Widening a column means moving
    // those to its right and the start of the boxes below.
    c.reportColumns = {{"Iden.", 0, 450, "s4", "QIDENTIFICADOR"},
                       {"Descripción", 480, 2300, "s30", "QDESCRIPCION"},
                       {"Formato", 2800, 850, "s10", "QFORMATO"},
                       {"Ren", 3680, 280, "n02", "QRENGLONES", report::HAlign::Right},
                       {"CCP", 3990, 330, "n_3", "QACXC", report::HAlign::Right},
                       {"CCD", 4350, 330, "n_3", "QTMOVDLLS", report::HAlign::Right}};
    // The order of this array is the order of the boxes across the page. Another switch needs a
    // pair here and its name in c.print.
    const std::pair<const char*, const char*> boxes[] = {
        {"I.S.", "QINSALDO"}, {"R.I.", "QREQIMP"}, {"I.L.", "QIMPRESIONLINEA"}, {"A.L.", "QAFECTALINEA"},
        {"C.P.", "QCARTA"},   {"Tr", "QTRAMOS"},   {"R.V.", "QVENTAS"},          {"C.D.", "QCONCENTRADO"},
        {"D.I.", "QDOCUMENTA"}};
    // The last text column ends at 4350 + 330 = 4680, so the boxes start just right of it.
    report::Units x = 4720;
    // Boxes are 300 wide and placed 310 apart, which leaves 10 between them: 4720, 5030, 5340 and
    // so on. The ninth starts at 4720 + 8 * 310 = 7200 and ends at 7500, the right edge of the
    // report line.
    for (const auto& [caption, field] : boxes) {
      ReportColumn box{caption, x, 300, "", field, report::HAlign::Centre};
      box.checkBox = true;
      c.reportColumns.push_back(box);
      x += 310;
    }
    c.entity = "Tipo de Documento";
    // Stored as a function pointer, not called here; the catalog code starts the form through it.
    c.formFn = UpdateKVL02100;
    return c;
  }();
  return m;
}

void BrowseKVL02100() { BrowseCatalog(TiposDeDocumentos()); }
void ReporteKVL02100() { ReportCatalog(TiposDeDocumentos()); }

// The private key (KVL02156) is left out: a secret is never queried.
const std::vector<QueryField>& DocumentTypeQueryFields() {
  // Built once, like the catalog above. A row gives label, field, picture and a 0, then for some
  // rows the choices and a flag. Yes/no switches (@n1) have a caption, or "None", and true; "Tipo
  // de Formato" instead lists its five values separated by "|" and leaves the flag out. Rows
  // follow the field numbers, and the fiscal address (KVL02133 to KVL02141) and the place of issue
  // (KVL02142 to KVL02150) repeat the same nine parts in the same order.
  static const std::vector<QueryField> fields = SizedQueryFields(
      desc::KVL02100,
      {
       {"TDOC:Tipo de Documento", KVL02100::F::KVL02101, "@s4", 0},
       {"TDOC:Descripción", KVL02100::F::KVL02102, "@s30", 0},
       {"TDOC:Número de renglones por documento", KVL02100::F::KVL02103, "@n_3", 0},
       {"TDOC:¿ Usa consecutivo general ?", KVL02100::F::KVL02104, "@n1", 0, "None", true},
       {"TDOC:Consecutivo", KVL02100::F::KVL02105, "@n_6", 0},
       {"TDOC:Almacén", KVL02100::F::KVL02106, "@n_3", 0},
       {"TDOC:Lista de Precios", KVL02100::F::KVL02107, "@n_3", 0},
       {"TDOC:¿ Impresión de Documento en Linea ?", KVL02100::F::KVL02108, "@n1", 0, "¿ Impresión en Linea ?", true},
       {"TDOC:¿ Afectación en Linea ?", KVL02100::F::KVL02109, "@n1", 0, "¿ Afectación en Linea ?", true},
       {"TDOC:Tipo de Movimiento de Cuentas por Cobrar en Pesos", KVL02100::F::KVL02110, "@n_3", 0},
       {"TDOC:Tipo de Movimiento de Inventarios", KVL02100::F::KVL02111, "@n_3", 0},
       {"TDOC:¿ Es Carta Porte ?", KVL02100::F::KVL02112, "@n1", 0, "¿ Es Carta Porte ?", true},
       {"TDOC:¿ Requiere Impresión del Documento ?", KVL02100::F::KVL02113, "@n1", 0, "¿ Requiere Impresión ?", true},
       {"TDOC:¿ Incrementa Saldo del Cliente ?", KVL02100::F::KVL02114, "@n1", 0, "¿ Incrementa Saldo del Cliente ?", true},
       {"TDOC:¿ Disminuye Existencia del Artículo ?", KVL02100::F::KVL02115, "@n1", 0, "¿ Disminuye Existencia del Artículo ?", true},
       {"TDOC:Tipo de Formato", KVL02100::F::KVL02116, "@s20", 0, "Factura|Remisión|Pedido|Cotización|Nota de Crédito"},
       {"TDOC:¿ Controla Tramos por Documento ?", KVL02100::F::KVL02117, "@n1", 0, "¿ Controla Tramos por Documento ?", true},
       {"TDOC:¿ Se incluye en Relación de Ventas ?", KVL02100::F::KVL02118, "@n1", 0, "¿ Relación de Ventas ?", true},
       {"TDOC:¿ Concentrado de Documentos ?", KVL02100::F::KVL02119, "@n1", 0, "¿ Concentrado ?", true},
       {"TDOC:¿ Se incluye en informes de viaje ?", KVL02100::F::KVL02120, "@n1", 0, "¿ Informes de Viaje ?", true},
       {"TDOC:Certificado Digital", KVL02100::F::KVL02121, "@s100", 0},
       {"TDOC:Llave Privada", KVL02100::F::KVL02122, "@s100", 0},
       {"TDOC:Contraseña", KVL02100::F::KVL02123, "@s100", 0},
       {"TDOC:Año de Aprobación", KVL02100::F::KVL02124, "@n_4", 0},
       {"TDOC:Número de Aprobación", KVL02100::F::KVL02125, "@s10", 0},
       {"TDOC:Fecha de inicio de Vigencia", KVL02100::F::KVL02126, "@d06b", 0},
       {"TDOC:Fecha de Termino de Vigencia", KVL02100::F::KVL02127, "@d06b", 0},
       {"TDOC:Folio Inicial Aprobado", KVL02100::F::KVL02128, "@n_6", 0},
       {"TDOC:Folio Final Aprobado", KVL02100::F::KVL02129, "@n_6", 0},
       {"TDOC:Fecha del Ultimo Documento Registrado", KVL02100::F::KVL02130, "@d06b", 0},
       {"TDOC:Hora del Ultimo Documento Registrado", KVL02100::F::KVL02131, "@t01b", 0},
       {"TDOC:Almacén de Documentos", KVL02100::F::KVL02132, "@s100", 0},
       {"TDOC:Calle", KVL02100::F::KVL02133, "@s40", 0},
       {"TDOC:Número", KVL02100::F::KVL02134, "@n_6", 0},
       {"TDOC:Interior", KVL02100::F::KVL02135, "@s6", 0},
       {"TDOC:Colonia", KVL02100::F::KVL02136, "@s40", 0},
       {"TDOC:Localidad", KVL02100::F::KVL02137, "@s40", 0},
       {"TDOC:Ciudad", KVL02100::F::KVL02138, "@n_3", 0},
       {"TDOC:Estado", KVL02100::F::KVL02139, "@n_3", 0},
       {"TDOC:País", KVL02100::F::KVL02140, "@n_3", 0},
       {"TDOC:Código Postal", KVL02100::F::KVL02141, "@n05", 0},
       {"TDOC:Calle del Lugar de Expedición", KVL02100::F::KVL02142, "@s40", 0},
       {"TDOC:Número del Lugar de Expedición", KVL02100::F::KVL02143, "@n_6", 0},
       {"TDOC:Interior del Lugar de Expedición", KVL02100::F::KVL02144, "@s6", 0},
       {"TDOC:Colonia del Lugar de Expedición", KVL02100::F::KVL02145, "@s40", 0},
       {"TDOC:Localidad del Lugar de Expedición", KVL02100::F::KVL02146, "@s40", 0},
       {"TDOC:Ciudad del Lugar de Expedición", KVL02100::F::KVL02147, "@n_3", 0},
       {"TDOC:Estado del Lugar de Expedición", KVL02100::F::KVL02148, "@n_3", 0},
       {"TDOC:País del Lugar de Expedición", KVL02100::F::KVL02149, "@n_3", 0},
       {"TDOC:Código Postal del Lugar de Expedición", KVL02100::F::KVL02150, "@n05", 0},
       {"TDOC:Puerto de Impresión", KVL02100::F::KVL02151, "@s255", 0},
       {"TDOC:Tipo de Movimiento de Cuentas por Cobrar en Dólares", KVL02100::F::KVL02152, "@n_3", 0},
       {"TDOC:Texto del Certificado Digital", KVL02100::F::KVL02153, "@s255", 0},
       {"TDOC:Número de Serie del Certificado Digital", KVL02100::F::KVL02154, "@s255", 0},
       {"TDOC:Llave Pública", KVL02100::F::KVL02155, "@s255", 0},
       {"TDOC:Tipo de Comprobante", KVL02100::F::KVL02157, "@s10", 0},
       {"TDOC:¿ Muestra aviso de vencimiento de folios ?", KVL02100::F::KVL02158, "@n1", 0, "¿ Muestra aviso de vencimiento de folios ?", true},
       {"TDOC:Días de Anticipación", KVL02100::F::KVL02159, "@n_3", 0},
       {"TDOC:Folios de Anticipación", KVL02100::F::KVL02160, "@n_6", 0},
       {"TDOC:Serie Fiscal", KVL02100::F::KVL02161, "@s10", 0},
       {"TDOC:¿ Aplica I.V.A. ?", KVL02100::F::KVL02162, "@n1", 0, "¿ Aplica I.V.A. ?", true},
       {"TDOC:¿ Aplica Retención de Flete ?", KVL02100::F::KVL02163, "@n1", 0, "¿ Aplica Retención de Flete ?", true},
       {"TDOC:¿ Aplica Retención de I.V.A. ?", KVL02100::F::KVL02164, "@n1", 0, "¿ Aplica Retención de I.V.A. ?", true},
       {"TDOC:¿ Aplica Retención de I.S.R. ?", KVL02100::F::KVL02165, "@n1", 0, "¿ Aplica Retención de I.S.R. ?", true},
      });
  return fields;
}

namespace {
// Runs during static initialization, before any window exists. It hands over the function
// TiposDeDocumentos, not its result, and ties the two entry points to their names as strings;
// renaming a function does not rename its string.
const Registration registerList(TiposDeDocumentos,
                                {{"BrowseKVL02100", BrowseKVL02100}, {"ReporteKVL02100", ReporteKVL02100}});
}  // namespace

}  // namespace kvl

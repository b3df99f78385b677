#include "documents/doctypes/doctype_list.h"

#include "documents/doctypes/doctype_form.h"
#include "kavrel_managers.h"

namespace kvl {

using namespace catalog;

const Member& TiposDeDocumentos() {
  static const Member m = [] {
    Member c{Access::KVL02100, Relate::KVL02100};
    const auto f = [](const char* label) { return FieldRef{Access::KVL02100, label}; };
    c.title = "Tipos de Documentos";
    c.columns = {{"Iden.", 24, ui::Align::Left, "s4", f("KVL02101")},
                 {"Descripción", 120, ui::Align::Left, "s30", f("KVL02102")},
                 {"U.Folio", 32, ui::Align::Right, "n_6", f("KVL02105")},
                 {"C.C.", 20, ui::Align::Right, "n_3", f("KVL02110")},
                 {"Tipo de Formato", 80, ui::Align::Left, "s20", f("KVL02116")},
                 {"¿ Es Carta Porte ?", 0, ui::Align::Left, "n1", f("KVL02112")}};
    c.tabs = {{"&1) Por Identificador", &KVL02100::PKID_TIPODOCTO, "Identificador:", "s4"},
              {"&2) Por Descripción", &KVL02100::AKDESCRIPCION, "Descripción:", "s30"}};
    c.captionReport = "Reporte";
    c.reportTitle = "Reporte de tipos de documentos";
    c.print = {{"QIDENTIFICADOR", f("KVL02101")}, {"QDESCRIPCION", f("KVL02102")},
               {"QFORMATO", f("KVL02116")},       {"QRENGLONES", f("KVL02103")},
               {"QACXC", f("KVL02110")},          {"QTMOVDLLS", f("KVL02152")},
               {"QINSALDO", f("KVL02114")},       {"QREQIMP", f("KVL02113")},
               {"QIMPRESIONLINEA", f("KVL02108")}, {"QAFECTALINEA", f("KVL02109")},
               {"QCARTA", f("KVL02112")},         {"QTRAMOS", f("KVL02117")},
               {"QVENTAS", f("KVL02118")},        {"QCONCENTRADO", f("KVL02119")},
               {"QDOCUMENTA", f("KVL02120")}};
    c.reportColumns = {{"Iden.", 0, 450, "s4", "QIDENTIFICADOR"},
                       {"Descripción", 480, 2300, "s30", "QDESCRIPCION"},
                       {"Formato", 2800, 850, "s10", "QFORMATO"},
                       {"Ren", 3680, 280, "n02", "QRENGLONES", report::HAlign::Right},
                       {"CCP", 3990, 330, "n_3", "QACXC", report::HAlign::Right},
                       {"CCD", 4350, 330, "n_3", "QTMOVDLLS", report::HAlign::Right}};
    const std::pair<const char*, const char*> boxes[] = {
        {"I.S.", "QINSALDO"}, {"R.I.", "QREQIMP"}, {"I.L.", "QIMPRESIONLINEA"}, {"A.L.", "QAFECTALINEA"},
        {"C.P.", "QCARTA"},   {"Tr", "QTRAMOS"},   {"R.V.", "QVENTAS"},          {"C.D.", "QCONCENTRADO"},
        {"D.I.", "QDOCUMENTA"}};
    report::Units x = 4720;
    for (const auto& [caption, field] : boxes) {
      ReportColumn box{caption, x, 300, "", field, report::HAlign::Centre};
      box.checkBox = true;
      c.reportColumns.push_back(box);
      x += 310;
    }
    c.entity = "Tipo de Documento";
    c.formFn = UpdateKVL02100;
    return c;
  }();
  return m;
}

void BrowseKVL02100() { BrowseCatalog(TiposDeDocumentos()); }
void ReporteKVL02100() { ReportCatalog(TiposDeDocumentos()); }

namespace {
const Registration registerList(TiposDeDocumentos,
                                {{"BrowseKVL02100", BrowseKVL02100}, {"ReporteKVL02100", ReporteKVL02100}});
}  // namespace

}  // namespace kvl

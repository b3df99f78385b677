// The tools: the list in nine orders (four held to a unit of measure, a
// classification, a loan or a write-off reason), painted by each tool's
// status, with saved queries and its report; the tool's form with its
// picture, its last loan shown and the write-off rule (a reason only, and
// always, with a write-off date).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/tab_children.h"
#include "maintenance/tools/tools.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/core/text.h"
#include "runtime/report/image_info.h"
#include "runtime/storage/text_search.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/collaborators.h"
#include "tables/meters_and_tools.h"
#include "tables/tools_and_taxi_expenses.h"

namespace kvl {

// The columns its "contains" locators search, answered from an index.
const storage::TextSearch kSearchedEconomicNumbers{KVL09500::F::KVL09502};
// Together with the economic number above, these fields are the ones behind tabs 2 to 5 of
// Herramientas. A further tab with a Contains locator would need its field added here to be
// searched the same way.
const storage::TextSearch kSearchedDescriptions{KVL09500::F::KVL09503};
const storage::TextSearch kSearchedBarCodes{KVL09500::F::KVL09504};
const storage::TextSearch kSearchedSerials{KVL09500::F::KVL09505};

using namespace catalog;

namespace {

namespace d = ui::declare;
using F = KVL09500::F;

// The form's fields (0-based).
enum : std::size_t { kId, kEconomic, kDescription, kBarCode, kSerial, kUnit, kClass, kLastLoan, kWriteOff, kReason, kSpecs };
// Numbering starts at kMemberControls and runs on from there, keeping these added controls in the
// range after the common ones. FindPicture, ShowLastLoan and DeclareForm all address controls by
// these values.
enum : ui::ControlId {
  kFindPicture = kMemberControls, kPicturePrompt, kPicturePath, kPicture, kLoanDatePrompt, kLoanDate,
  kLoanNamePrompt, kLoanName
};
// The list's columns of the status (0-based).
constexpr std::size_t kLoanColumn = 10, kReturnColumn = 11, kWriteOffColumn = 12;
// These values tie the result of c.rowStyle to the entries of c.styles.
enum : int { kCribStyle = 1, kOffStyle = 2, kLentStyle = 3 };

FieldRef Own(storage::FieldName f) { return {Access::KVL09500, f}; }

// Tells whether a displayed number or date is other than zero. The digit 0 is left out of the
// search on purpose: "" and "0" give false, while "10" gives true because of its 1. A row too
// short to have the column also gives false.
bool HasDigits(const std::vector<std::string>& cells, std::size_t column) {
  return column < cells.size() && cells[column].find_first_of("123456789") != std::string::npos;
}

// The clipped text is copied into a string of its own, so the result stays valid when the record
// buffer changes.
std::string PicturePath() { return std::string(text::Clip(HER.KVL09509.View())); }

// The frame of the picture, right of the fields.
constexpr tools::Placed kFrame{320, 72, 127, 94};

// The picture file's place in the frame (an unreadable file: the whole
// frame, showing nothing).
ui::Rect PicturePlace(const std::string& file) {
  // The picture's dimensions are read from the file each time, so a file replaced on disk under
  // the same name gets a place that suits its new size.
  const std::optional<report::ImageInfo> info = report::ReadImageInfo(file);
  if (!info) return {kFrame.x, kFrame.y, kFrame.w, kFrame.h};
  // The place is worked out from the pixel width and height against the frame, which is why
  // FindPicture must recompute it for each newly selected file.
  const tools::Placed p = tools::FitPicture(info->pixelsWide, info->pixelsHigh, kFrame);
  return {p.x, p.y, p.w, p.h};
}

// The loan the tool last went out on: its date and its collaborator.
void ShowLastLoan(ui::Window& w) {
  // Both texts start empty and are written to the window at the end in every case, so a tool
  // without a loan, or whose loan is not found, shows blanks and not the values of an earlier
  // record.
  std::string date, name;
  if (HER.KVL09510 != 0) {
    // The tables are opened just when there is a loan to look up, and the object lasts to the end
    // of this block, past the restoring of the buffers.
    OpenTables open({&*Access::KVL09620, &*Access::KVL01600});
    // The fetches below overwrite the shared record buffers, so their contents are kept first and
    // put back afterwards. Without this, opening a tool's form would change the current loan or
    // collaborator for other code.
    const RecordCopy keptLoan = Access::KVL09620->SaveBuffer();
    const RecordCopy keptCollaborator = Access::KVL01600->SaveBuffer();
    // KVL09620 is read with the loan key of KVL09600 into its own buffer APHER, leaving the loan
    // list's MPHER alone. The collaborator is looked up from the loan just read, so this order
    // matters; if that second fetch fails, the date is still shown without a name.
    if (Fetch(Access::KVL09620, KVL09600::PKID_PRESTAMO, {HER.KVL09510})) {
      date = Format(APHER.KVL09602, "d06b");
      if (Fetch(KVL01600::PKID_COLABORADOR, {APHER.KVL09605})) name = text::Clipped(COL.KVL01602.View());
    }
    // Restoring stands outside the test, so it happens whether or not the loan was found.
    Access::KVL09620->RestoreBuffer(keptLoan);
    Access::KVL01600->RestoreBuffer(keptCollaborator);
  }
  w.Set(kLoanDate, ui::Prop::Value, date);
  // The name is cut to 20 characters for display; the stored record is not affected.
  w.Set(kLoanName, ui::Prop::Value, std::string(text::Truncate(name, 20)));
}

// The reason is enabled and required while the tool has a write-off date;
// without one it is 0 and disabled.
void WriteOffRule(FormManager& form, bool moveToReason) {
  // The write-off date alone decides the state: any date other than 0 counts as written off.
  const bool off = HER.KVL09511 != 0;
  const FormFieldControls reason = FormControlsOf(kReason);
  // Clearing the number is not enough: the reason's own record buffer holds the description, which
  // would otherwise stay beside an empty reason.
  if (!off) {
    HER.KVL09512 = 0;
    Access::KVL00500->ClearBuffer();
  }
  // The entry and its lookup button change together; leaving the button enabled would let a reason
  // be selected for a tool that is not written off.
  for (ui::ControlId c : {reason.entry, reason.button}) form.Win->Set(c, ui::Prop::Disable, !off);
  form.Win->Set(reason.entry, ui::Prop::Required, off);
  // The cursor moves just when the user has edited the date. On the first pass through the form,
  // moveToReason is false and the focus stays where it was.
  if (off && moveToReason) form.Win->Select(reason.entry);
  // The redraw comes last so that the window shows the reason and description as changed above.
  form.Reset(true);
}

// "Busca Archivo de Fotografía": a cancelled dialog keeps the path stored.
bool FindPicture(FormManager& form) {
  // The result says whether the event was handled: false passes other controls on, and true ends
  // the matter here.
  if (form.Field() != kFindPicture) return false;
  // While viewing, the press counts as handled but nothing opens and the record is left alone.
  if (form.Request == Request::View) return true;
  // The values on the screen go into the record before the dialog, so the Reset at the end redraws
  // with what the user has already typed.
  form.Update();
  SelectFileClass dialog;
  dialog.Init();
  dialog.WindowTitle = "Selecciona Archivos";
  dialog.Flags = ui::file::LongName;
  // One mask can hold several patterns separated by semicolons; the first entry covers the three
  // picture formats at once.
  dialog.AddMask("Todos los formatos", "*.JPG;*.GIF;*.BMP");
  dialog.AddMask("JPEG", "*.JPG");
  dialog.AddMask("GIF", "*.GIF");
  dialog.AddMask("BitMap", "*.BMP");
  dialog.AddMask("Todos los Archivos", "*.*");
  const std::string chosen = dialog.Ask(true);
  if (!chosen.empty()) {
    // From here the path is read back through PicturePath and not from chosen, so the window shows
    // exactly what the record field has kept, including any shortening to the field's size.
    HER.KVL09509 = chosen;
    form.Win->Set(kPicturePath, ui::Prop::Value, PicturePath());
    // The control is moved and sized for the new picture before the file is loaded into it.
    form.Win->Set(kPicture, ui::Prop::At, PicturePlace(PicturePath()));
    form.Win->Set(kPicture, ui::Prop::File, PicturePath());
  }
  // This runs after a cancelled dialog too, since Update has already been called.
  form.Reset(true);
  return true;
}

// The last loan's date and collaborator, and the picture, stand on the
// right of the fields.
void DeclareForm(ui::WindowModel& model) {
  // The added controls line up on the left edge of the picture's frame: prompts start at 320 and
  // the loan's values 55 further on, at 375.
  constexpr int x = kFrame.x;
  const bool view = GLOBALREQUEST == Request::View;
  // Capturing model by reference is fine because the helper is used just within this call. A
  // height of 0 is the default when none is given.
  const auto at = [&model](ui::Control c, int left, int top, int w, int h = 0) {
    model.controls.push_back(d::At(std::move(c), left, top, w, h));
  };
  at(d::Prompt(kLoanDatePrompt, "Fecha:"), x, 8, 50, 10);
  // The two loan texts are declared empty; ShowLastLoan fills them once the window exists, through
  // the attach hook.
  at(d::Named(d::String(kLoanDate, ""), "?FechaPrestamo"), x + 55, 8, 60, 10);
  at(d::Prompt(kLoanNamePrompt, "Colaborador:"), x, 22, 50, 10);
  at(d::Named(d::String(kLoanName, ""), "?ColaboradorPrestamo"), x + 55, 22, 100, 10);
  ui::Control find = d::Button(kFindPicture, "...");
  find.tip = "Busca Archivo de Fotografía";
  find.name = "?BuscaFotografia";
  // The button also appears in disabledInView, and FindPicture checks the request again.
  find.disabled = view;
  at(find, x, 40, 16, 14);
  at(d::Prompt(kPicturePrompt, "Fotografía:"), x + 20, 42, 60, 10);
  ui::Control path = d::Named(d::String(kPicturePath, ""), "?Fotografia");
  path.value = PicturePath();
  at(path, x, 58, 160, 10);
  // An inserted tool starts with no picture; the picture fills its place.
  const std::string file = GLOBALREQUEST == Request::Insert ? "" : PicturePath();
  ui::Control picture = d::Image(kPicture, file);
  // Stretching makes the picture fill its control, so its proportions depend on the place computed
  // by PicturePlace.
  picture.stretch = true;
  const ui::Rect place = PicturePlace(file);
  at(picture, place.x, place.y, place.w, place.h);
}

std::vector<QueryField> QueryFields() {
  // Unit, classification and write-off reason are offered by number, as stored in the tool, not by
  // their joined descriptions.
  return {{"HER:Identificador de la Herramienta", Own(F::KVL09501), "@n_9", 4},
          {"HER:Número Económico", Own(F::KVL09502), "@s10", 10},
          {"HER:Descripción", Own(F::KVL09503), "@s50", 50},
          {"HER:Código de Barras", Own(F::KVL09504), "@s20", 20},
          {"HER:Número de Serie", Own(F::KVL09505), "@s40", 40},
          {"HER:Unidad de Medida", Own(F::KVL09506), "@n_3", 4},
          {"HER:Clasificación de Herramientas", Own(F::KVL09507), "@n_3", 4},
          {"HER:Especificaciones", Own(F::KVL09508), "@s255", 10000},
          {"HER:Archivo de Fotografía", Own(F::KVL09509), "@s100", 100},
          {"HER:Ultimo Préstamo", Own(F::KVL09510), "@n_9", 4},
          {"HER:Fecha de Baja", Own(F::KVL09511), "@d06b", 4},
          {"HER:Identificador del Motivo de Baja", Own(F::KVL09512), "@n_3", 4}};
}

// Adds to Chosen the two settings that the held tabs of this list share: a tip for the button and
// fromBuffer. The strings are taken by value and moved on, so callers can pass literals.
ChosenRow Held(std::string button, std::string tip, std::string picker, FieldRef description, storage::FieldName field,
               FieldRef id, std::string title) {
  ChosenRow r = Chosen(std::move(button), std::move(picker), description, field, id, std::move(title));
  r.tip = std::move(tip);
  r.fromBuffer = true;
  return r;
}

}  // namespace

// One Member describes the list, the report and the form, so a change here reaches BrowseKVL09500,
// ReporteKVL09500 and UpdateKVL09500 alike.
const Member& Herramientas() {
  static const Member m = [] {
    Member c{Access::KVL09500, Relate::KVL09500};
    c.title = "Herramientas";
    c.asksPermission = false;
    tools::CribTips(c);
    const FieldRef unit{Access::KVL00900, KVL00900::F::KVL00902}, unitId{Access::KVL00900, KVL00900::F::KVL00901},
        cls{Access::KVL09510, KVL09510::F::KVL09512}, clsId{Access::KVL09510, KVL09510::F::KVL09511},
        loanId{Access::KVL09600, KVL09600::F::KVL09601}, loanReturn{Access::KVL09600, KVL09600::F::KVL09604},
        reason{Access::KVL00500, KVL00500::F::KVL00502}, reasonId{Access::KVL00500, KVL00500::F::KVL00501};
    // The four joins supply the columns that are not the tool's own: the loan's return date and
    // the descriptions of reason, classification and unit. Removing one would leave its columns,
    // and for the loan the row colours, without their data.
    c.joins = {Related(Access::KVL09600, KVL09500::FKID_PRESTAMO), Related(Access::KVL00500, KVL09500::FKID_MBAJA),
               Related(Access::KVL09510, KVL09500::FKID_CLASIFICACION), Related(Access::KVL00900, KVL09500::FKID_UDEM)};
    using ui::Align;
    // The order is relied on by position: counting from 0, the last loan is 10, its return date 11
    // and the write-off date 12. Zero-width columns count as well, so adding or removing one
    // before these means changing the constants above.
    c.columns = {{"Iden.", 40, Align::Right, "n_9", F::KVL09501},
                 {"N.Económico", 50, Align::Left, "s10", F::KVL09502},
                 {"Descripción", 160, Align::Left, "s50", F::KVL09503},
                 {"Código de Barras", 80, Align::Left, "s20", F::KVL09504},
                 {"Número de Serie", 80, Align::Left, "s40", F::KVL09505},
                 {"Unidad de Medida", 0, Align::Left, "n_3", F::KVL09506},
                 {"Unidad de Medida", 120, Align::Left, "s30", unit},
                 {"Clasificación", 0, Align::Left, "n_3", F::KVL09507},
                 {"Clasificación", 120, Align::Left, "s30", cls},
                 {"Archivo de Fotografía", 0, Align::Left, "s100", F::KVL09509},
                 {"U.Préstamo", 42, Align::Right, "n_9", F::KVL09510},
                 {"F. Entrega", 48, Align::Right, "d06b", loanReturn},
                 {"F. de Baja", 48, Align::Right, "d06b", F::KVL09511},
                 {"Motivo de Baja", 0, Align::Left, "n_3", F::KVL09512},
                 {"Descripción", 120, Align::Left, "s30", reason}};
    // A loan has no description of its own, so its number serves both as the text shown and as the
    // value matched to KVL09510.
    ChosenRow byLoan = Held("Selecciona Préstamo", "Busca Préstamo", "BrowseKVL09600", loanId, F::KVL09510, loanId,
                            " del Préstamo ");
    // The trailing b shows a blank in place of 0 beside the button, while the title prints the
    // number with the plain picture.
    byLoan.picture = "n_9b";
    byLoan.titled = loanId;
    byLoan.titledPicture = "n_9";
    // The position of each tab, counted from 1, is the order that titleSuffix receives. Tabs 2 to
    // 5 search inside the text; tabs 6 to 9 each keep to one selected unit, classification, loan
    // or reason.
    c.tabs = {{"&1) Por Identificador", &KVL09500::PKID_HERRAMIENTA, "Identificador:", "n_9b", LocatorKind::Incremental},
              {"&2) Por Número Económico", &KVL09500::AKNECONOMICO, "Número Económico:", "s10", LocatorKind::Contains},
              {"&3) Por Descripción", &KVL09500::AKDESCRIPCION, "Descripción:", "s50", LocatorKind::Contains},
              {"&4) Por Código de Barras", &KVL09500::AKCODIGOBARRAS, "Código de Barras:", "s20", LocatorKind::Contains},
              {"&5) Por Número de Serie", &KVL09500::AKNUMEROSERIE, "Número de Serie:", "s40", LocatorKind::Contains},
              {"&6) Por Unidad de Medida", &KVL09500::FKID_UDEM, "", "n_3", LocatorKind::Step, {},
               Held("Selecciona U.de M.", "Busca Unidad de Medida", "BrowseKVL00900", unit, F::KVL09506, unitId,
                    " de la Unidad de Medida ")},
              {"&7) Por Clasificación", &KVL09500::FKID_CLASIFICACION, "", "n_3", LocatorKind::Step, {},
               Held("Selecciona Clasificación", "Busca Clasificación", "BrowseKVL09510", cls, F::KVL09507, clsId,
                    " de la Clasificación ")},
              {"&8) Por Préstamo", &KVL09500::FKID_PRESTAMO, "", "n_9", LocatorKind::Step, {}, byLoan},
              {"&9) Por Motivo de Baja", &KVL09500::FKID_MBAJA, "", "n_3", LocatorKind::Step, {},
               Held("Selecciona Motivo de Baja", "Busca Motivo de Baja", "BrowseKVL00500", reason, F::KVL09512,
                    reasonId, " del Motivo de Baja ")}};
    using tools::StatusStyle;
    // Blue is in the crib, grey is written off and purple is lent.
    c.styles = {StatusStyle(kCribStyle, ui::Rgb(0, 0, 160)), StatusStyle(kOffStyle, ui::Rgb(192, 192, 192)),
                StatusStyle(kLentStyle, ui::Rgb(128, 0, 128))};
    // The colour is worked out from the displayed cells, not from the record buffer, which need
    // not hold the row being painted.
    c.rowStyle = [](const std::vector<std::string>& cells) {
      const bool off = HasDigits(cells, kWriteOffColumn);
      const bool returned = HasDigits(cells, kReturnColumn);
      // StatusOf is given flags of 1 or 0, since the cells hold formatted text. A tool with last
      // loan "125" and blank return and write-off dates is passed as 0, 1, 0.
      switch (tools::StatusOf(off ? 1 : 0, HasDigits(cells, kLoanColumn) ? 1 : 0, returned ? 1 : 0)) {
        // The lambda declares no return type, so each return must have the same one; int{} turns
        // the unnamed enum's values into plain int.
        case tools::ToolStatus::WrittenOff: return int{kOffStyle};
        case tools::ToolStatus::Lent: return int{kLentStyle};
        case tools::ToolStatus::InCrib: break;
      }
      // Reached for a tool in the crib, and for any status the switch does not name.
      return int{kCribStyle};
    };
    static const std::string definitions = QueryDefinitions(QueryFields());
    c.mainList = MainList{"BROWSEKVL09500", definitions, "KvlMan.INI"};

    c.reportTitle = "Reporte de herramientas";
    // Orders 1 and 6 to 9 share the default text.
    c.titleSuffix = [](int order, const ListWindow&) -> std::string {
      switch (order) {
        case 2: return " ordenado por número económico";
        case 3: return kAlphabeticOrder;
        case 4: return " ordenado por código de barras";
        case 5: return " ordenado por Número de Serie";
        default: return kNumericOrder;
      }
    };
    // QUDEM, QCLASIFICACION and QMOTIVO come from joined tables, the rest from the tool. The names
    // must match those used in reportColumns.
    c.print = {{"QIDENTIFICADOR", Own(F::KVL09501)}, {"QNECONOMICO", Own(F::KVL09502)},
               {"QDESCRIPCION", Own(F::KVL09503)},   {"QNSERIE", Own(F::KVL09505)},
               {"QUDEM", unit},                      {"QCLASIFICACION", cls},
               {"QUPRESTAMO", Own(F::KVL09510)},     {"QFBAJA", Own(F::KVL09511)},
               {"QMOTIVO", reason}};
    using report::HAlign;
    // Columns are set 50 apart: the first ends at 600 and the second starts at 650. The
    // description is printed with 30 characters although the list shows 50.
    c.reportColumns = {{"Iden.", 0, 600, "n_9", "QIDENTIFICADOR", HAlign::Right},
                       {"N.Económico", 650, 750, "s10", "QNECONOMICO"},
                       {"Descripción", 1450, 2000, "s30", "QDESCRIPCION"},
                       {"N. Serie", 3500, 2500, "s40", "QNSERIE"},
                       {"U.de M.", 6050, 1050, "s15", "QUDEM"},
                       {"Clasificación", 7150, 1050, "s15", "QCLASIFICACION"},
                       {"U.Préstamo", 8250, 700, "n_9b", "QUPRESTAMO", HAlign::Right},
                       {"F.Baja", 9000, 700, "d06b", "QFBAJA", HAlign::Right},
                       {"Motivo", 9750, 2000, "s30", "QMOTIVO"}};
    // The last column ends at 9750 + 2000 = 11750, against 6400 in the loan report, hence the wide
    // page.
    c.landscape = true;
    c.totals = ReportTotals{.countCaption = "Herramientas:", .captionX = 0, .countX = 1450, .countWidth = 750,
                            .countPicture = "n_9"};

    c.entity = "Herramienta";
    c.insertTitle = "Agrega Herramienta";
    c.changeTitle = "Modifica Herramienta";
    c.viewTitle = "Consulta Herramienta";
    FormField id{"Identificador:", Own(F::KVL09501), "n_9", "Identificador de la Herramienta"};
    // This field and the write-off date are built as variables because they need settings beyond
    // those in the short form used for the others.
    FormField lastLoan{"Ultimo Préstamo:", Own(F::KVL09510), "n_9b", "Ultimo Préstamo"};
    // The last loan is shown but cannot be typed over, so this form does not let the user point a
    // tool at another loan.
    lastLoan.readOnly = true;
    lastLoan.history = false;
    FormField writeOff{"Fecha de Baja:", Own(F::KVL09511), "d06b", "Fecha de Baja"};
    writeOff.calendar = true;
    // The order must follow the enum of form fields at the top: react and completing find the
    // write-off date at 8 and the reason at 9 by position. A field added in the middle needs its
    // name in the enum at the same place.
    c.form = {id,
              {"Número Económico:", Own(F::KVL09502), "s10", "Número Económico"},
              {"Descripción:", Own(F::KVL09503), "s50", "Descripción"},
              {"Código de Barras:", Own(F::KVL09504), "s20", "Código de Barras"},
              {"Número de Serie:", Own(F::KVL09505), "s40", "Número de Serie"},
              {"Unidad de Medida:", Own(F::KVL09506), "n_3", "Unidad de Medida", false, true,
               Lookup{Access::KVL00900, KVL00900::F::KVL00901, &KVL00900::PKID_UDEM, "BrowseKVL00900",
                      "Busca Unidad de Medida", unit, "s30"}},
              {"Clasificación:", Own(F::KVL09507), "n_3", "Clasificación de Herramientas", false, true,
               Lookup{Access::KVL09510, KVL09510::F::KVL09511, &KVL09510::PKID_CLASIFICACION, "BrowseKVL09510",
                      "Busca Clasificación", cls, "s30"}},
              lastLoan,
              writeOff,
              {"Motivo de Baja:", Own(F::KVL09512), "n_3", "Identificador del Motivo de Baja", false, true,
               Lookup{Access::KVL00500, KVL00500::F::KVL00501, &KVL00500::PKID_MOTIVOBAJA, "BrowseKVL00500",
                      "Busca Motivo de Baja", reason, "s30"}},
              {"Especificaciones:", Own(F::KVL09508), {}, "Especificaciones"}};
    c.formPart.declare = DeclareForm;
    c.formPart.accepted = FindPicture;
    c.formPart.disabledInView = {kFindPicture};
    // The hook has to return an object for the form to hold; there is nothing to keep here, so it
    // returns null.
    c.formPart.attach = [](FormManager&, ui::Window& w) -> std::shared_ptr<void> {
      ShowLastLoan(w);
      return nullptr;
    };
    // Without a field the call concerns the whole form, so the rule is applied but the cursor
    // stays. With field 8, the write-off date, the rule is applied and the cursor may move to the
    // reason; other fields do nothing.
    c.formPart.react = [](FormManager& form, std::optional<std::size_t> field) {
      if (!field || *field == kWriteOff) WriteOffRule(form, field.has_value());
    };
    // A write-off date needs its reason.
    c.formPart.completing = [](FormManager& form) {
      // The reason is cleared again here, so a tool without a write-off date is not stored with
      // one: date 0 and reason 7 become 0 and 0, and the form may complete.
      if (HER.KVL09511 == 0) HER.KVL09512 = 0;
      if (HER.KVL09511 == 0 || HER.KVL09512 != 0) return true;
      // Reached with a date but no reason: the cursor goes to the missing field and false is
      // returned, while a date with reason 7 has already returned true above.
      form.Win->Select(FormEntry(kReason));
      return false;
    };
    return c;
  }();
  return m;
}

void BrowseKVL09500() {
  // Beyond the tables the list joins, KVL09620 and KVL01600 are opened for the last loan and its
  // collaborator, which ShowLastLoan reads.
  OpenTables tables({Access::KVL09500, Access::KVL09600, Access::KVL09620, Access::KVL00500, Access::KVL09510,
                     Access::KVL00900, Access::KVL01600});
  BrowseCatalog(Herramientas());
}
void ReporteKVL09500() { ReportCatalog(Herramientas()); }
void UpdateKVL09500() {
  OpenTables tables({Access::KVL09500, Access::KVL09620, Access::KVL00500, Access::KVL09510, Access::KVL00900,
                     Access::KVL01600});
  UpdateCatalog(Herramientas());
}

namespace {
// Procedures are found by these strings, and other code refers to them the same way, as the loan
// tab does with BrowseKVL09600. The compiler does not check them, so a renamed one must be changed
// wherever it is used.
const Registration registration(Herramientas, {{"BrowseKVL09500", BrowseKVL09500},
                                               {"ReporteKVL09500", ReporteKVL09500},
                                               {"UpdateKVL09500", UpdateKVL09500}});
}  // namespace

}  // namespace kvl

// Collaborators: one window with the collaborator types on the left and the
// collaborators of the highlighted type on the right; the collaborator form
// (type description shown beside its id, notes, photograph) and the report
// of every type with its collaborators are catalog trio members.
#include "common/catalogs/collaborators.h"

#include <string>

#include "common/catalog/fields.h"
#include "data/frame/globals.h"
#include "data/frame/kvlgen.h"
#include "tables/collaborators.h"
#include "runtime/abc/browse/autosize.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/focus_highlight.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/dialogs.h"
#include "runtime/abc/windows/popup.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"

namespace kvl {

using namespace catalog;

namespace {

namespace d = ui::declare;

// These ids run on from kMemberControls. DeclarePhoto creates the controls under them and
// FindPhoto finds them by the same ids, so the two must stay in step.
constexpr ui::ControlId kPhotoPrompt = kMemberControls, kFindPhoto = kMemberControls + 1,
                        kPhotoPath = kMemberControls + 2, kPhoto = kMemberControls + 3;

// The photo path as shown: its first 28 characters.
std::string ShownPath() { return std::string(text::Truncate(text::Clip(COL.KVL01605.View()), 28)); }

// The photograph: "Busca Fotografía" asks for a picture file and shows it.
bool FindPhoto(FormManager& form) {
  // False means that the event belongs to some other control of the form; true means that the
  // button has been dealt with here, even when nothing was chosen.
  if (form.Field() != kFindPhoto) return false;
  // While viewing, the press is taken as handled before a dialog can open, so the record stays as
  // it was.
  if (form.Request == Request::View) return true;
  form.Update();
  SelectFileClass dialog;
  dialog.Init();
  dialog.WindowTitle = "Seleccione Archivo";
  dialog.Flags = ui::file::LongName;
  dialog.AddMask("All Formats", "*.JPG;*.GIF;*.BMP");
  dialog.AddMask("JPEG", "*.JPG");
  dialog.AddMask("GIF", "*.GIF");
  dialog.AddMask("BitMap", "*.BMP");
  dialog.AddMask("Todos los Formatos", "*.*");
  const std::string chosen = dialog.Ask(true);
  // A cancelled dialog keeps the photograph the collaborator had.
  if (!chosen.empty()) {
    // The record receives the whole path. The cut to 28 characters happens in ShownPath for the
    // display, while the image is loaded from the full path; loading it from the shown text would
    // fail for longer paths.
    COL.KVL01605 = chosen;
    form.Win->Set(kPhotoPath, ui::Prop::Value, ShownPath());
    form.Win->Set(kPhoto, ui::Prop::File, std::string(text::Clip(COL.KVL01605.View())));
  }
  form.Reset(true);
  return true;
}

// The photo path is shown, not typed: it is no bound entry, so what the
// screen shows (cut to 28 characters) never goes back into the record.
void DeclarePhoto(ui::WindowModel& model) {
  model.controls.push_back(d::Prompt(kPhotoPrompt, "Fotografía:"));
  ui::Control find = d::Button(kFindPhoto, "Busca Fotografía");
  // The global request is read here because the form's model is still being built; once the form
  // runs, FindPhoto tests the form's own Request instead.
  find.disabled = GLOBALREQUEST == Request::View;
  model.controls.push_back(find);
  ui::Control path = d::Named(d::String(kPhotoPath, ""), "?Fotografia");
  path.value = ShownPath();
  model.controls.push_back(path);
  model.controls.push_back(d::Image(kPhoto, std::string(text::Clip(COL.KVL01605.View()))));
}

}  // namespace

// One description serves three users: the form, the report and the window in BrowseKVL01500, which
// takes its right-hand columns, captions and tips from here but builds its own layout.
const Member& Colaboradores() {
  static const Member m = [] {
    Member c{Access::KVL01600, Relate::KVL01600};
    c.title = kCollaboratorsTitle;
    c.listProcedure = "BrowseKVL01500";
    c.reportProcedure = "ReporteKVL01500";
    const FieldRef typeId{Access::KVL01500, KVL01500::F::KVL01501}, typeName{Access::KVL01500, KVL01500::F::KVL01502};
    const FieldRef id{Access::KVL01600, KVL01600::F::KVL01601}, name{Access::KVL01600, KVL01600::F::KVL01602},
        type{Access::KVL01600, KVL01600::F::KVL01603}, shortName{Access::KVL01600, KVL01600::F::KVL01604},
        photo{Access::KVL01600, KVL01600::F::KVL01605}, notes{Access::KVL01600, KVL01600::F::KVL01606};
    c.columns = {{"Iden.", 25, ui::Align::Right, "n_3", id},
                 {"Nombre", 120, ui::Align::Left, "s30", name},
                 {"Iniciales", 25, ui::Align::Left, "s4", shortName},
                 {"Fotografía del Colaborador", 200, ui::Align::Left, "s80", photo}};
    c.reportTitle = "Reporte de colaboradores";
    // One entry per collaborator, one for a type without collaborators.
    c.print = {{"QTIPO", typeId}, {"QTDESCRIP", typeName, 30}, {"QCOLABORADOR", id}, {"QNOMBRE", name, 30}};
    // The last two columns have no heading. The "b" in "n_3b" leaves a zero blank, so the line of
    // a type without collaborators shows no id instead of 0.
    c.reportColumns = {{"Iden.", 0, 600, "n_3", "QTIPO", report::HAlign::Right},
                       {"Descripción", 800, 2800, "s30", "QTDESCRIP"},
                       {"", 3800, 600, "n_3b", "QCOLABORADOR", report::HAlign::Right},
                       {"", 4600, 2800, "s30", "QNOMBRE"}};
    // Counts the leading report columns that belong to the type, its id and description; it has to
    // change if a column is put before or between them.
    c.groupColumns = 2;
    c.askText = "Do you wish to PREVIEW this Report?";
    c.askTitle = "Preview";
    c.entity = "Colaborador";
    c.form = {
        {.prompt = "Identificador:", .field = id, .picture = "n_3", .tip = "Identificador del Colaborador"},
        {.prompt = "Nombre:", .field = name, .picture = "s30", .tip = "Nombre del Colaborador"},
        // The type's description beside its id; a type that does not exist is kept.
        {.prompt = "Tipo de Colaborador:",
         .field = type,
         .picture = "n_3",
         .tip = "Identificador del Tipo de Colaborador",
         .lookup = Lookup{.table = Access::KVL01500,
                          .keyField = KVL01500::F::KVL01501,
                          .key = &KVL01500::PKID_TIPOCOLABORADOR,
                          .picker = {},  // shown only
                          .buttonTip = {},
                          .shown = typeName,
                          .shownPicture = "s30"}},
        {.prompt = "Nombre Corto:", .field = shortName, .picture = "s10", .tip = "Nombre corto del Colaborador"},
        {.prompt = "Observaciones:", .field = notes, .picture = {}, .tip = "Observaciones"},
    };
    // The first function adds the photograph's controls to the form's model and the second answers
    // their events.
    c.formPart = {DeclarePhoto, FindPhoto};
    return c;
  }();
  return m;
}

// The window's Report method fills the print data and puts it in use before it calls this.
void ReporteKVL01500() { ReportCatalog(Colaboradores()); }
void UpdateKVL01600() { UpdateCatalog(Colaboradores()); }

namespace {

// The event code, the wiring of the lists and the tips all refer to controls by these ids, so each
// must be unique within the window.
enum : ui::ControlId {
  kSheet = 10, kTab1 = 11, kTab2 = 12, kPrompt1 = 13, kLocator1 = 14, kPrompt2 = 15, kLocator2 = 16,
  kTypes = 20, kTypeInsert = 21, kTypeChange = 22, kTypeDelete = 23,
  kHeading = 30, kCollaborators = 31, kInsert = 32, kChange = 33, kDelete = 34, kSelect = 35,
  kReport = 40, kClose = 41,
};

// The window of the types and their collaborators.
struct CollaboratorsWindow : WindowManager {
  // Both lists are locals of BrowseKVL01500's inner block, which sets these pointers before Run.
  // They are not owned here and must not be used once that block has ended.
  BrowseClass* types = nullptr;
  BrowseClass* collaborators = nullptr;
  AutoSizeListBoxClass autosize;
  PopupClass popup;
  PrintData print;
  PickerPermission permission;
  bool asked = false;
  std::int64_t shownType = -1;  // the type whose collaborators are listed (-1: none)
  // Kept apart from shownType because Report moves it through every type it reads, while shownType
  // goes on naming the type listed on screen.
  std::int64_t rangeType = -1;  // the type the collaborator view is held to

  // The type highlighted in the type list (-1 when the list is empty); its
  // id is the hidden last cell of the row.
  std::int64_t Highlighted() const {
    // The selection counts from 1 and the rows from 0: with three rows, selection 3 reads rows[2],
    // while 0 or 4 gives -1.
    const auto& rows = types->Rows();
    const int row = types->Selection();
    if (row < 1 || row > static_cast<int>(rows.size())) return -1;
    // Relies on the type id being the last field added to the type list. A field added after it
    // would put other text in this cell, and stoll would throw or return a wrong id.
    return std::stoll(rows[static_cast<std::size_t>(row - 1)].cells.back());
  }

  // The collaborator list follows the type list.
  void Follow(bool force) {
    // TakeEvent calls this after each event it passes to the base class, so an unchanged type
    // returns early and the list is not reloaded. Moving from type 3 to 5 sets both members to 5
    // before the reset, because the view's range reads rangeType.
    const std::int64_t type = Highlighted();
    if (!force && type == shownType) return;
    shownType = rangeType = type;
    collaborators->ResetFromStart();
  }

  // Change or delete of a collaborator: read again, not held.
  void AskCollaborator(BYTE request) {
    // Nothing to do while viewing or when the list is empty, since there is no row to fetch.
    if (collaborators->ViewMode() || collaborators->Rows().empty()) return;
    if (!collaborators->FetchRow(false)) return;
    const BYTE response = CallWithRequest(request, UpdateKVL01600);
    // After a completed change the list returns to the record, using the position of the one still
    // in the table's buffer. A deleted record has no place to return to, so a delete starts the
    // list again, as does a form that was cancelled.
    if (response == Response::Completed && request != Request::Delete)
      collaborators->ResetFromMark(collaborators->View().MarkOfBuffer(Access::KVL01600->Position()));
    else
      collaborators->ResetFromStart();
  }

  // The guarded action an event asks for (0: none).
  static ui::ControlId ActionOf(const ui::Event& e) {
    if (e.kind == ui::EventKind::Accepted) {
      for (ui::ControlId c : {kTypeInsert, kTypeChange, kTypeDelete, kInsert, kChange, kDelete, kReport})
        if (e.control == c) return c;
      // Other buttons, such as select and close, are not guarded and go on to the normal handling.
      return 0;
    }
    if (e.kind == ui::EventKind::AlertKey) {
      // The keys act on the list that has the focus, and control 0 counts as the type list. Insert
      // gives kInsert on the collaborators, kTypeInsert on the types, and 0 on any other control,
      // such as a locator.
      const bool onCollaborators = e.control == kCollaborators;
      if (!onCollaborators && e.control != kTypes && e.control != 0) return 0;
      if (e.key == ui::key::Insert) return onCollaborators ? kInsert : kTypeInsert;
      if (e.key == ui::key::CtrlEnter) return onCollaborators ? kChange : kTypeChange;
      if (e.key == ui::key::Delete) return onCollaborators ? kDelete : kTypeDelete;
    }
    return 0;
  }

  int TakeWindowEvent() override {
    const int level = WindowManager::TakeWindowEvent();
    // The permission is asked once, when the window first opens; the flag keeps a repeated open
    // event from asking again.
    if (Event() == ui::EventKind::OpenWindow && !asked) {
      asked = true;
      permission.Ask(kCollaboratorsTitle, Request == Request::Select);
    }
    return level;
  }

  int TakeEvent() override {
    // The order of the tests matters: resizing and the popup come first, then the guarded actions,
    // then the double click, and what is left goes to the base class. Returning Level::Notify ends
    // the handling of the event here.
    if (autosize.TakeEvent() == 1) return Level::Notify;
    const ui::Event& e = Win->Current();
    if (e.kind == ui::EventKind::AlertKey && e.key == ui::key::MouseRight && e.control == kTypes) {
      popup.Ask();
      return Level::Notify;
    }
    const bool selecting = Request == Request::Select;
    // Only a collaborator is chosen: Enter or a double click on a type does nothing.
    if (selecting && e.kind == ui::EventKind::Accepted && e.control == kTypes) return Level::Notify;
    if (const ui::ControlId action = ActionOf(e)) {
      Update();
      // A refused action stops before any form or report opens. The focus goes to the button that
      // was pressed or, for a key, to the control where it was typed.
      if (permission.Refused(selecting)) {
        Win->Select(e.kind == ui::EventKind::Accepted ? action : e.control);
        return Level::Notify;
      }
      // Change and delete of a collaborator are carried out here, which is why BrowseKVL01500
      // gives that list no change or delete control. Inserting, the type actions and the report
      // continue to the base class.
      if (action == kChange || action == kDelete) {
        AskCollaborator(action == kChange ? Request::Change : Request::Delete);
        return Level::Notify;
      }
    }
    const bool changeByClick = !selecting && e.kind == ui::EventKind::Accepted && e.control == kCollaborators &&
                               (e.key == ui::key::MouseLeft2 || e.key == ui::key::Enter);
    if (changeByClick) {
      // The event's value is the row that was clicked. It becomes the selection first, so that
      // AskCollaborator fetches that row and not the one selected before.
      if (e.hasValue) collaborators->SetSelection(static_cast<int>(e.value));
      AskCollaborator(Request::Change);
      return Level::Notify;
    }
    const int level = WindowManager::TakeEvent();
    // The highlight may have moved while the event was handled, so the collaborators are brought
    // into line afterwards, unless the window has ended meanwhile.
    if (!Dead && Win) Follow(false);
    return level;
  }

  int Kill() override {
    // The helpers attached to the window are ended before the base class ends the window manager
    // itself.
    autosize.Kill();
    popup.Kill();
    return WindowManager::Kill();
  }

  // The report: every type of the type list's view (its order and filter)
  // with its collaborators.
  void Report() {
    const Member& m = Colaboradores();
    print.QIMPRIME.Free();
    // Order 2 is the description tab, as it is the second sort order added to the type list; the
    // heading names the order in which the types are printed.
    const bool alphabetic = types->CurrentOrder() == 2;
    print.ENCAB = std::string(text::Clip(m.reportTitle)) + (alphabetic ? kAlphabeticOrder : kNumericOrder);
    // Copies one entry from whatever the table buffers hold at that moment, in the order of
    // m.print. It must therefore be called while the wanted type and collaborator are loaded.
    const auto add = [&] {
      print.QIMPRIME->values.clear();
      for (const PrintField& p : m.print)
        print.QIMPRIME->values.push_back(FieldValue(FieldOf(p.source), p.source.table->Buffer(), p.width));
      print.QIMPRIME.Add();
    };
    // The nested read reuses the window's own collaborator view, so the range is saved and put
    // back. With type 3 highlighted and types 1, 3 and 5 listed, rangeType goes through 1, 3 and 5
    // and returns to 3.
    const std::int64_t kept = rangeType;
    types->ReadAll([&] {
      // Must be set before the inner read, whose range takes its value from rangeType.
      rangeType = TCOL.KVL01501;
      const int found = collaborators->ReadAll([&] {
        add();
        return true;
      });
      if (found == 0) {
        // Without clearing, the entry of an empty type would print the collaborator left in the
        // buffer by an earlier type.
        Access::KVL01600->ClearBuffer();
        add();
      }
      return true;
    });
    rangeType = kept;
    if (print.QIMPRIME.Records() == 0) {
      ui::MESSAGE(kNothingToPrint, "", ui::MessageIcon::None, ui::button::Ok);
    } else {
      // This object has to stay alive until the report returns, so the two share one block.
      PrintInUse use(print);
      ReporteKVL01500();
    }
    // The reads above went through the view behind the list on screen, so it is loaded again, now
    // that the range is back on the highlighted type.
    collaborators->ResetFromStart();
  }
};

}  // namespace

// Builds the window's model from the two members, opens both tables, wires the two lists to the
// window manager and runs it. The tables are closed after the inner block has destroyed the lists
// and their views.
void BrowseKVL01500() {
  const Member& m = Colaboradores();
  const Member& t = TiposDeColaborador();
  ui::WindowModel model;
  model.title = kCollaboratorsTitle;
  model.icon = "~Vorn.ico";
  model.resizable = true;
  model.status = {ui::StatusZone{0, m.status}};
  std::vector<ui::Column> typeColumns, collaboratorColumns;
  for (const ListColumn& c : t.columns) typeColumns.push_back(d::Col(c.header, c.width, c.picture, c.align));
  // This unseen column receives the id that the type list adds as its last field; columns and
  // fields must keep the same order and number.
  ui::Column typeId = d::Col("", 0);
  typeId.hidden = true;
  typeColumns.push_back(typeId);
  for (const ListColumn& c : m.columns) collaboratorColumns.push_back(d::Col(c.header, c.width, c.picture, c.align));
  // Each tab holds its own locator.
  model.controls.push_back(d::Sheet(
      kSheet, {d::Tab(kTab1, t.tabs[0].caption,
                      {d::Prompt(kPrompt1, t.tabs[0].prompt), d::Entry(kLocator1, "?Locator1", "@" + t.tabs[0].picture)}),
               d::Tab(kTab2, t.tabs[1].caption,
                      {d::Prompt(kPrompt2, t.tabs[1].prompt), d::Entry(kLocator2, "?Locator2", "@" + t.tabs[1].picture)})}));
  model.controls.push_back(d::At(d::List(kTypes, typeColumns, "?Browse:1"), 0, 40, 150, 200));
  model.controls.push_back(d::Named(d::Button(kTypeInsert, "&Agrega"), "?InsertTipo"));
  model.controls.push_back(d::Named(d::Button(kTypeChange, "&Modifica"), "?ChangeTipo"));
  model.controls.push_back(d::Named(d::Button(kTypeDelete, "&Elimina"), "?DeleteTipo"));
  model.controls.push_back(d::String(kHeading, kCollaboratorsHeading));
  model.controls.push_back(d::At(d::List(kCollaborators, collaboratorColumns, "?Browse:2"), 160, 40, 300, 200));
  model.controls.push_back(d::Named(d::Button(kInsert, "&Agrega"), "?InsertColaborador"));
  model.controls.push_back(d::Named(d::Button(kChange, "&Modifica"), "?ChangeColaborador"));
  model.controls.push_back(d::Named(d::Button(kDelete, "&Elimina"), "?DeleteColaborador"));
  model.controls.push_back(d::Button(kSelect, m.selectCaption, true));
  model.controls.push_back(d::Button(kReport, "&Reporte"));
  model.controls.push_back(d::Button(kClose, "&Cierra", false, ui::StdAction::Close));
  const std::pair<ui::ControlId, const std::string*> tips[] = {
      {kTypeInsert, &m.tipInsert}, {kTypeChange, &m.tipChange}, {kTypeDelete, &m.tipDelete},
      {kInsert, &m.tipInsert},     {kChange, &m.tipChange},     {kDelete, &m.tipDelete},
      {kSelect, &m.tipSelect},     {kReport, &m.tipReport},     {kClose, &m.tipClose}};
  // The result of FindControl is used without a test, so each id in the table must already have
  // been added to the model above.
  for (const auto& [id, tip] : tips) ui::FindControl(model.controls, id)->tip = *tip;

  ui::Window window(model);
  CollaboratorsWindow wm;
  wm.Win = &window;
  wm.Errors = KvlGenLibrary().errorsInUse;
  wm.ProcedureName = "BrowseKVL01500";
  wm.CancelControl = kClose;
  // When the types cannot be opened the caller gets a cancelled response, and the return comes
  // before either table would be closed below.
  if (Relate::KVL01500->Open() != Level::Benign) {
    GLOBALRESPONSE = Response::Cancelled;
    return;
  }
  Relate::KVL01600->Open();
  {
    const bool viewing = GLOBALREQUEST == Request::View;
    ViewManager typeView(*Access::KVL01500), collaboratorView(*Access::KVL01600);
    BrowseClass types(typeView, wm, kTypes), collaborators(collaboratorView, wm, kCollaborators);
    wm.types = &types;
    wm.collaborators = &collaborators;

    for (const ListColumn& c : t.columns)
      types.AddField(*c.source.table, c.source.table->Stored().findField(c.source.field), c.picture);
    // Supplies the hidden last cell that Highlighted turns back into a number; keep it after the
    // visible fields.
    types.AddField([] { return std::to_string(TCOL.KVL01501); });
    StepRealClass byId;
    StepStringClass byDescription;
    IncrementalLocatorClass idLocator;
    FilterLocatorClass descriptionLocator;
    // The orders are numbered as they are added, and both AddTab and the report's heading depend
    // on it: 1 is by id, 2 by description.
    types.AddSortOrder(*t.tabs[0].key, &byId);
    types.AddLocator(idLocator, kLocator1);
    types.AddTab(kTab1, 1);
    types.AddSortOrder(*t.tabs[1].key, &byDescription);
    types.AddLocator(descriptionLocator, kLocator2);
    types.AddTab(kTab2, 2);
    types.Sheet = kSheet;
    types.ReportControl = kReport;
    types.ReportProcedure = [&wm] { wm.Report(); };
    types.UpdateProcedure = t.Form();

    for (const ListColumn& c : m.columns)
      collaborators.AddField(*c.source.table, c.source.table->Stored().findField(c.source.field), c.picture);
    // The collaborators of the highlighted type only.
    const int byType = collaborators.AddSortOrder(KVL01600::FKID_TIPOCOLABORADOR);
    const int typeField = Access::KVL01600->Stored().findField(KVL01600::F::KVL01603);
    // The range holds a function, not a value: it looks up rangeType whenever the view needs it,
    // so changing that member and resetting the list is enough to show another type.
    collaborators.Sort(byType).ranges = [&wm, typeField](ViewManager& v) {
      v.AddRange(typeField, [&wm] { return SqlValue{wm.rangeType}; });
    };
    collaborators.SelectControl = kSelect;
    // A new collaborator starts with the type highlighted.
    collaborators.UpdateProcedure = [&wm] {
      // With no type highlighted shownType is -1, which would become a huge number as a ULONG, so
      // the field is then left alone. A change keeps the type that the record already has.
      if (GLOBALREQUEST == Request::Insert && wm.shownType >= 0) COL.KVL01603 = static_cast<ULONG>(wm.shownType);
      UpdateKVL01600();
    };
    // While viewing, the lists get no editing controls, and the buttons themselves are hidden
    // further down.
    if (!viewing) {
      types.InsertControl = kTypeInsert;
      types.ChangeControl = kTypeChange;
      types.DeleteControl = kTypeDelete;
      collaborators.InsertControl = kInsert;
    }
    wm.autosize.Init();
    wm.autosize.AddListBox(window, kTypes);
    wm.autosize.AddListBox(window, kCollaborators);
    wm.popup.Init(window);
    // Each popup item is tied to a button, so choosing it follows the same path as the button,
    // including the permission check in TakeEvent.
    wm.popup.AddItemMirror(wm.popup.AddItem("&Agrega"), kTypeInsert);
    wm.popup.AddItemMirror(wm.popup.AddItem("&Modifica"), kTypeChange);
    wm.popup.AddItemMirror(wm.popup.AddItem("&Elimina"), kTypeDelete);
    wm.popup.AddItem("-");
    wm.popup.AddItemMirror(wm.popup.AddItem("&Reporte"), kReport);
    // Without this alert the right click would not reach TakeEvent as a key, and the popup would
    // not open.
    window.Alert(ui::key::MouseRight);
    if (viewing)
      for (ui::ControlId c : {kTypeInsert, kTypeChange, kTypeDelete, kInsert, kChange, kDelete})
        window.Set(c, ui::Prop::Hide, true);
    FocusHighlightClass focus(wm, BrowseColours::OddRow);
    wm.Run();
  }
  Relate::KVL01600->Close();
  Relate::KVL01500->Close();
}

// The list is written by hand and built once, so a field added to the table is not offered to
// queries until it is entered here.
const std::vector<QueryField>& CollaboratorQueryFields() {
  static const std::vector<QueryField> fields =
      SizedQueryFields(desc::KVL01600, {{"COL:Observaciones", KVL01600::F::KVL01606, "@s255", 0},
                                        {"COL:Identificador del Colaborador", KVL01600::F::KVL01601, "@n_3", 0},
                                        {"COL:Nombre del Colaborador", KVL01600::F::KVL01602, "@s30", 0},
                                        {"COL:Identificador del Tipo de Colaborador", KVL01600::F::KVL01603, "@n_3", 0},
                                        {"COL:Iniciales del Colaborador", KVL01600::F::KVL01604, "@s10", 0},
                                        {"COL:Fotografía del Colaborador", KVL01600::F::KVL01605, "@s80", 0},
                                        {"COL:¿Supervisor?", KVL01600::F::KVL01608, "@n3", 0, "¿Supervisor?", true},
                                        {"COL:Fecha de Captura", KVL01600::F::KVL01609, "@d06b", 0}});
  return fields;
}

// Links the procedures to the names used as text elsewhere, such as listProcedure and
// reportProcedure above; a changed name must be changed in both places.
static const Registration reg(Colaboradores, {{"BrowseKVL01500", BrowseKVL01500},
                                             {"ReporteKVL01500", ReporteKVL01500},
                                             {"UpdateKVL01600", UpdateKVL01600}});

}  // namespace kvl

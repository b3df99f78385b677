// Procedures of the list and form tests.
#include "tests/browse/browse_procedures.h"

#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/eip.h"
#include "runtime/abc/browse/form.h"
#include "runtime/ui/declare.h"
#include "tests/browse/browse_fixture.h"

namespace kvl::browse_schema {

namespace d = kvl::ui::declare;

// Builds the window model first, then the window, then a view and list over the two open tables,
// and hands control to wm.Run() until the window closes. Control ids tie the parts together: the
// list is 30, the sheet 10, the locator entries 21 and 23, so a renumbered control must be changed
// in the wiring below too. The step and locator objects are locals of this function, which keeps
// them alive while the list runs.
void BrowseArticulos() {
  ui::WindowModel m;
  m.title = "Artículos";
  m.controls = {
      d::Sheet(10, {d::Tab(11, "&1) Por Identificador"), d::Tab(12, "&2) Por Nombre"), d::Tab(13, "&3) Por Familia")}),
      d::Prompt(20, "Identificador:"), d::Named(d::Entry(21, "", "n_7b"), "?LocId"),
      d::Prompt(22, "Nombre:"), d::Named(d::Entry(23, "", "s40"), "?LocNombre"),
      d::At(d::List(30, {d::Col("Id", 40), d::Col("Nombre", 160), d::Col("Familia", 60), d::Col("Importe", 50)},
                    "?Lista"),
            0, 40, 320, 200),
      d::Button(40, "&Agrega"), d::Button(41, "&Modifica"), d::Button(42, "&Elimina"),
      d::Button(43, "&Selecciona", true), d::Button(44, "&Reporte"), d::Button(45, "&Cierra", false, ui::StdAction::Close)};
  ui::Window window(m);
  WindowManager wm;
  wm.Win = &window;
  wm.ProcedureName = "BrowseArticulos";
  wm.CancelControl = 45;
  Relate::BRW00100->Open();
  Relate::BRW00200->Open();
  ViewManager view(*Access::BRW00100);
  // Column numbers count from 0 here: article column 2 (BRW00103, the family) is matched to family
  // column 0 (BRW00201). Article 106 has family 106 % 100 + 1 = 7, so its row shows FAMILIA 7.
  view.AddJoin(*Access::BRW00200, BRW00200::PKID, {{2, 0}});
  BrowseClass list(view, wm, 30);
  list.LinesInPage = 20;
  list.AddField(*Access::BRW00100, 0, "n_7");
  list.AddField(*Access::BRW00100, 1);
  list.AddField(*Access::BRW00200, 1);
  list.AddField(*Access::BRW00100, 3, "n9.2");
  StepRealClass byId;
  IncrementalLocatorClass idLocator;
  StepStringClass byName;
  FilterLocatorClass nameLocator;
  StepStringClass byFamily;
  // A locator is added right after the sort order it serves. Orders are numbered from 1 as they
  // are added, and Sort(3) and the AddTab calls below rely on that, so inserting an order in
  // between shifts those numbers.
  list.AddSortOrder(BRW00100::PKID, &byId);
  list.AddLocator(idLocator, 21);
  list.AddSortOrder(BRW00100::AKNOMBRE, &byName);
  list.AddLocator(nameLocator, 23);
  list.AddSortOrder(BRW00100::FKFAMILIA, &byFamily);
  // The range takes its value from a callback, so FamilyRange is read when the view asks for it
  // and not while the list is being set up. With the default 7 the tab holds articles 6, 106, 206
  // and so on, ten thousand of the million.
  list.Sort(3).ranges = [](ViewManager& v) {
    v.AddRange(2, [] { return SqlValue{static_cast<std::int64_t>(FamilyRange.load())}; });
  };
  list.Sheet = 10;
  list.AddTab(11, 1);
  list.AddTab(12, 2);
  list.AddTab(13, 3);
  list.SelectControl = 43;
  list.ReportControl = 44;
  list.ReportProcedure = [] {};
  wm.Run();
  Relate::BRW00200->Close();
  Relate::BRW00100->Close();
}

// Runs a list in a single fixed order, by primary key, so it has no sheet, steps or locators.
// Inserting, changing and deleting go through UpdateTipo, which works on the same per-thread TIP
// buffer as the list.
void BrowseTipos() {
  ui::WindowModel m;
  m.title = "Tipos";
  m.controls = {d::At(d::List(30, {d::Col("Id", 40), d::Col("Descripción", 160)}, "?Lista"), 0, 0, 200, 100),
                d::Button(40, "&Agrega"), d::Button(41, "&Modifica"), d::Button(42, "&Elimina"),
                d::Button(43, "&Selecciona", true), d::Button(44, "&Reporte"),
                d::Button(45, "&Cierra", false, ui::StdAction::Close)};
  ui::Window window(m);
  WindowManager wm;
  wm.Win = &window;
  wm.ProcedureName = "BrowseTipos";
  wm.CancelControl = 45;
  Relate::BRW00400->Open();
  ViewManager view(*Access::BRW00400);
  BrowseClass list(view, wm, 30);
  list.AddField(*Access::BRW00400, 0, "n_3");
  list.AddField(*Access::BRW00400, 1);
  list.AddSortOrder(BRW00400::PKID);
  list.InsertControl = 40;
  list.ChangeControl = 41;
  list.DeleteControl = 42;
  list.SelectControl = 43;
  list.ReportControl = 44;
  list.ReportProcedure = [] {};
  list.UpdateProcedure = UpdateTipo;
  wm.Run();
  Relate::BRW00400->Close();
}

void UpdateTipo() {
  ui::WindowModel m;
  m.controls = {d::Prompt(1, "Descripción:"), d::Entry(2, "TIP:BRW00402", "@s30"),
                d::Prompt(3, "Días:"),        d::Entry(4, "TIP:BRW00403", "@n3"),
                d::Button(5, "&Acepta", true), d::Button(6, "&Cancela"), d::Button(7, "&Siguiente")};
  ui::Window window(m);
  // The entries are bound to this thread's TIP, so the form has to run on the thread whose buffer
  // holds the record.
  window.Use(2, ui::Bind(TIP.BRW00402));
  window.Use(4, ui::Bind(TIP.BRW00403));
  FormManager form(*Relate::BRW00400);
  form.Win = &window;
  // The model sets no title: the caption is made from the request and this name, as in "Agrega
  // Tipo", and tests find the window by it.
  form.Entity = "Tipo";
  form.ProcedureName = "UpdateTipo";
  form.OkControl = 5;
  form.CancelControl = 6;
  form.NextControl = 7;
  form.FirstField = 2;
  // Here the second number is the field counted from 1: BRW00402 is 2 and BRW00403 is 3. The
  // list's AddField counts from 0, where the same BRW00402 is 1.
  form.AddField(2, 2, true, true);
  form.AddField(4, 3, true, true);
  form.Run();
}

namespace {
// Adds three line buttons to the document form. They share LIN with the entries 12 and 14:
// selecting a row fills it, and the buttons pass it back to the form's lines.
struct DocumentWindow : DocumentForm {
  using DocumentForm::DocumentForm;
  int TakeAccepted() override {
    const ui::ControlId f = Field();
    if (f == 20 || f == 21 || f == 22) {
      // Brings what was typed into the bound fields before LIN is handed over; without it the line
      // would be stored with the earlier values.
      Win->Update();
      const int row = Win->Selected(10);
      if (f == 20) AddLine(&LIN);
      else if (f == 21) ChangeLine(row, &LIN);
      else DeleteLine(row);
      // Returns without asking the base class, since these three buttons are fully handled here.
      return Level::Notify;
    }
    return DocumentForm::TakeAccepted();
  }
  int TakeNewSelection() override {
    // The entries are redrawn when the row could be fetched; otherwise they keep what they show.
    // The base class gets the event either way.
    if (Field() == 10 && FetchLine(Win->Selected(10))) Win->Display();
    return DocumentForm::TakeNewSelection();
  }
};
}  // namespace

// Edits a document whose header the caller has already opened and put in DOC; the lines table is
// opened and closed here. Lines can be edited through the entries and buttons or in place through
// the two hidden editors, and both ways go through LIN.
void UpdateDocumento() {
  ui::WindowModel m;
  m.controls = {d::Prompt(1, "Documento:"), d::Entry(2, "DOC:BRW00302", "@s30"),
                d::At(d::List(10, {d::Col("Línea", 30), d::Col("Descripción", 100), d::Col("Cantidad", 40)}, "?Lineas"),
                      0, 20, 200, 100),
                d::Prompt(11, "Descripción:"), d::Entry(12, "LIN:BRW00313", "@s20"),
                d::Prompt(13, "Cantidad:"), d::Entry(14, "LIN:BRW00314", "@n5"),
                d::Button(20, "Agregar Línea"), d::Button(21, "Cambiar Línea"), d::Button(22, "Borrar Línea"),
                d::Button(5, "&Acepta", true), d::Button(6, "&Cancela")};
  // The in-place editors start hidden and join the model before the window is built from it.
  ui::Control editDesc = d::Named(d::Entry(30, "", "@s20"), "?EdDesc");
  editDesc.hidden = true;
  ui::Control editQty = d::Named(d::DropList(31, "", {}), "?EdCant");
  editQty.hidden = true;
  m.controls.push_back(editDesc);
  m.controls.push_back(editQty);
  ui::Window window(m);
  window.Use(2, ui::Bind(DOC.BRW00302));
  window.Use(12, ui::Bind(LIN.BRW00313));
  window.Use(14, ui::Bind(LIN.BRW00314));
  Relate::BRW00310->Open();
  DocumentWindow form(*Relate::BRW00300, *Relate::BRW00310, BRW00310::PKLINEA, {{0, 0}});
  form.Win = &window;
  form.Entity = "Documento";
  form.ProcedureName = "UpdateDocumento";
  form.OkControl = 5;
  form.CancelControl = 6;
  form.LinesList = 10;
  // The atomic is read once, as the form is set up, so a test must set it before opening the form.
  form.LogoutSeconds = DocumentLogoutSeconds;
  // Line columns count from 0. Column 0, the link to the header, is left out, and 1 to 3 fill the
  // list's columns from left to right.
  form.AddLineColumn(1, "n3");
  form.AddLineColumn(2);
  form.AddLineColumn(3, "n5");
  // The last argument is the field counted from 1, not the list column: BRW00313 is field 3 here,
  // though it was added as column 2 above and appears second in the list.
  EditEntryClass descEditor(30, ui::Bind(LIN.BRW00313), 3);
  EditDropListClass qtyEditor(31, ui::Bind(LIN.BRW00314), 4);
  qtyEditor.SetItems("1|2|5|10");
  form.AddLineEditor(descEditor);
  form.AddLineEditor(qtyEditor);
  form.Run();
  Relate::BRW00310->Close();
}

void OpenDocumento(unsigned id, int request) {
  Relate::BRW00300->Open();
  // The id is set first because Fetch reads the record by the key values found in the buffer.
  DOC.BRW00301 = id;
  if (request == Request::Insert)
    Access::BRW00300->PrimeRecord();
  else
    Access::BRW00300->Fetch(BRW00300::PKID);
  CallWithRequest(static_cast<BYTE>(request), UpdateDocumento);
  Relate::BRW00300->Close();
}

}  // namespace kvl::browse_schema

#include "runtime/abc/browse/eip.h"

namespace kvl::browse_schema {

// Edits rows inside the list itself, so there is no update procedure: the edit-in-place manager
// works on the list, using the hidden controls 50 to 52 as cell editors.
void BrowseTiposEnLinea() {
  namespace d = kvl::ui::declare;
  ui::WindowModel m;
  m.title = "Tipos en línea";
  ui::Control desc = d::Named(d::Entry(50, "", "@s30"), "?EditDesc");
  desc.hidden = true;
  ui::Control look = d::Button(51, "...");
  look.hidden = true;
  ui::Control days = d::Named(d::DropList(52, "", {}), "?EditDias");
  days.hidden = true;
  m.controls = {d::At(d::List(30, {d::Col("Id", 40), d::Col("Descripción", 160), d::Col("Días", 30)}, "?Lista"), 0,
                      0, 200, 100),
                desc, look, days,
                d::Button(40, "&Agrega"), d::Button(41, "&Modifica"), d::Button(42, "&Elimina"),
                d::Button(45, "&Cierra", false, ui::StdAction::Close)};
  ui::Window window(m);
  WindowManager wm;
  wm.Win = &window;
  wm.ProcedureName = "BrowseTiposEnLinea";
  wm.CancelControl = 45;
  Relate::BRW00400->Open();
  ViewManager view(*Access::BRW00400);
  BrowseClass list(view, wm, 30);
  list.AddField(*Access::BRW00400, 0, "n_3");
  list.AddField(*Access::BRW00400, 1);
  list.AddField(*Access::BRW00400, 2);
  list.AddSortOrder(BRW00400::PKID);
  list.InsertControl = 40;
  list.ChangeControl = 41;
  list.DeleteControl = 42;
  EditEntryLUClass descEditor(50, ui::Bind(TIP.BRW00402), 2);
  descEditor.LookUpButton = 51;
  // The look-up answers by writing to the field its editor is bound to, so a test can recognise
  // the fixed text in the cell.
  descEditor.LookUp = [] { TIP.BRW00402 = "DE CATÁLOGO"; };
  EditDropListClass daysEditor(52, ui::Bind(TIP.BRW00403), 3);
  daysEditor.SetItems("10|20|30");
  BrowseEIPManager eip(list, *Relate::BRW00400);
  eip.AddEditor(descEditor);
  eip.AddEditor(daysEditor);
  // Both editors are registered before Init, and Init comes before the window starts running.
  eip.Init();
  wm.Run();
  Relate::BRW00400->Close();
}

}  // namespace kvl::browse_schema

// The waybill form's line lists: columns, editors and the editors' rules
// (the first line's freight, the weight and route of a goods line, the VAT
// of a charge, the classifier value of its type).
#include "documents/waybill/waybill_lines.h"

#include "common/catalog/catalog.h"
#include "documents/waybill/document_type.h"
#include "documents/waybill/freight.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/window_manager.h"
#include "runtime/core/text.h"
#include "runtime/ui/registry.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"

namespace kvl::waybill {

namespace {

using catalog::LineLookup;
using catalog::LineShows;
using catalog::LookUpLine;

// A column of zero width keeps its field in the list's definition without taking room on the
// screen; the lists use it for the document type and folio, and the goods list also for the line
// number and the two trip report fields.
constexpr int kHidden = 0;

// The edit of a list's first row begun by the form itself goes no further:
// the row stays selected and the focus goes where the form starts.
std::function<bool(ui::Window&)> EndsPendingEdit(FormVariables& loc, ui::ControlId focus) {
  // The hook outlives this call, so the form's values are captured by reference and must live as
  // long as the list; the focus control is a plain number and is copied.
  return [&loc, focus](ui::Window& w) {
    if (loc.PCONCEPTO != 1) return true;
    // Cleared before refusing, so one pending edit is stopped just once: with PCONCEPTO at 1 the
    // first opening answers false, and the next finds 0 and goes ahead.
    loc.PCONCEPTO = 0;
    // A focus of 0 means no control was given, and the focus stays where it is.
    if (focus) w.Select(focus);
    return false;
  };
}

// A classifier value typed is one of the row's type; a missing one is
// picked from the classifiers' list (a value of another type is no answer).
bool LookUpClassifierValue(bool button) {
  // A value left at zero is refused with a beep and opens no list; pressing the button skips this
  // test, so the list can be reached from an empty row.
  if (!button && DCLA.KVL02814 == 0) {
    ui::BEEP();
    return false;
  }
  FileManager& values = *Access::KVL01110;
  values.Open();
  values.ClearBuffer();
  // The key is the type and value together, since the same value number can exist under several
  // types.
  MCLA.KVL01111 = DCLA.KVL02813;
  MCLA.KVL01112 = DCLA.KVL02814;
  // The button skips the fetch altogether, so it opens the list even when the value already in the
  // row exists.
  const bool found = !button && values.TryFetch(KVL01110::PKMCLASIFICADOR) == Level::Benign;
  values.Close();
  if (found) return true;
  const ui::Procedure picker = ui::FindProcedure("BrowseKVL01100");
  // With no list registered, or one left without a choice, the row keeps what it held. A completed
  // choice is read from the MCLA buffer.
  if (!picker || CallWithRequest(Request::Select, picker) != Response::Completed) return false;
  // A row that has a type accepts only values of that type: with type 3 in the row, a pick of type
  // 5 is refused and nothing is copied. A row whose type is still 0 accepts any pick.
  if (DCLA.KVL02813 != 0 && MCLA.KVL01111 != DCLA.KVL02813) return false;
  // The type is copied along with the value because a row that had none takes it from the pick.
  DCLA.KVL02813 = MCLA.KVL01111;
  DCLA.KVL02814 = MCLA.KVL01112;
  return true;
}

LineListForm ChargeLines(WaybillSets& s, LineFocus focus) {
  FormVariables& loc = s.loc;
  LineListForm l;
  l.name = "?CHILDLIST";
  // Between the lines' count and the form's totals.
  l.at = {0, 0, 300, 45};
  l.columns = {
      {"Tipo de Documento", kHidden, KVL02820::F::KVL02821, "s4"},
      {"Folio", kHidden, KVL02820::F::KVL02822, "n_6", ui::Align::Right},
      {"Iden.", 24, KVL02820::F::KVL02823, "n_3", ui::Align::Right},
      {"Descripción", 120, nullptr, "s30", ui::Align::Left,
       LineShows(Access::KVL02820, Access::KVL02200, &KVL02200::PKID_CONCEPTO, {{KVL02820::F::KVL02823, KVL02200::F::KVL02201}}, KVL02200::F::KVL02202)},
      {"Importe", 60, KVL02820::F::KVL02824, "n-14.2", ui::Align::Right},
      {"I.V.A.", 60, KVL02820::F::KVL02825, "n-14.2", ui::Align::Right},
  };
  // Both the concept and the amount carry the stop for the pending first edit: a stored row does
  // not offer its concept, so the amount is the first editor it offers.
  l.editors = {
      // A stored row keeps its concept.
      {.field = KVL02820::F::KVL02823,
       .picture = "@n_3",
       .lookUp = LookUpLine({Access::KVL02820, KVL02820::F::KVL02823, Access::KVL02200, &KVL02200::PKID_CONCEPTO, KVL02200::F::KVL02201,
                             "BrowseKVL02200"}),
       .name = "?EdConcepto",
       .offered = [](bool newRow) { return newRow; },
       .opening = EndsPendingEdit(loc, focus.typeList)},
      {.field = KVL02820::F::KVL02824,
       .picture = "@n-14.2",
       .name = "?EdImporte",
       .opening = EndsPendingEdit(loc, focus.typeList),
       .left =
           [](ui::Window&) {
             // Works on the row and document buffers when the amount is left, ahead of the VAT
             // editor that follows it in the list.
             ChargeVatWhileEdited(VDOC, MDOC);
             return true;
           }},
      // Typed only by a row added while the document is added, or changed
      // while it is changed.
      {.field = KVL02820::F::KVL02825,
       .picture = "@n-14.2",
       .name = "?EdIva",
       .offered = [&loc](bool) { return loc.MODO == loc.CMODO; }},
  };
  l.buttons = LineButtons{"&Insert", "&Change", "&Delete"};
  return l;
}

}  // namespace

// Takes no value set and captures nothing: its lookups work on the shared record buffers alone,
// which is what lets other document forms use the same list.
LineListForm ClassifierLines() {
  LineListForm l;
  l.name = "?CHILDLIST:2";
  l.at = {0, 0, 330, 60};
  l.columns = {
      {"Tipo de Documento", kHidden, KVL02810::F::KVL02811, "s4"},
      {"Folio", kHidden, KVL02810::F::KVL02812, "n_6", ui::Align::Right},
      {"Tipo de Clasificador", 24, KVL02810::F::KVL02813, "n_3", ui::Align::Right, {}, "Tipo de Clasificador"},
      {"", 120, nullptr, "s30", ui::Align::Left,
       LineShows(Access::KVL02810, Access::KVL01100, &KVL01100::PKID_TIPOCLASIFICADOR, {{KVL02810::F::KVL02813, KVL01100::F::KVL01101}},
                 KVL01100::F::KVL01102),
       "Tipo de Clasificador"},
      {"Iden.", 24, KVL02810::F::KVL02814, "n_3", ui::Align::Right},
      {"Descripción", 120, nullptr, "s30", ui::Align::Left,
       LineShows(Access::KVL02810, Access::KVL01110, &KVL01110::PKMCLASIFICADOR,
                 {{KVL02810::F::KVL02813, KVL01110::F::KVL01111}, {KVL02810::F::KVL02814, KVL01110::F::KVL01112}}, KVL01110::F::KVL01113)},
  };
  // The type comes before the value because the value's lookup reads the type already in the row
  // to build its key.
  l.editors = {
      {.field = KVL02810::F::KVL02813,
       .picture = "@n_3",
       .lookUp = LookUpLine({Access::KVL02810, KVL02810::F::KVL02813, Access::KVL01100, &KVL01100::PKID_TIPOCLASIFICADOR,
                             KVL01100::F::KVL01101, "BrowseKVL01100A"}),
       .name = "?EdTipoClasificador"},
      {.field = KVL02810::F::KVL02814, .picture = "@n_3", .lookUp = LookUpClassifierValue, .name = "?EdClasificador"},
  };
  l.buttons = LineButtons{"&Insert", "&Change", "&Delete"};
  return l;
}

namespace {

LineListForm GoodsLines(WaybillSets& s, LineFocus focus) {
  // The hooks below capture these two names by reference, which binds them to the members of the
  // caller's sets and not to this function's locals, so they stay valid after the return for as
  // long as the sets exist.
  FormVariables& loc = s.loc;
  FreightVariables& freight = s.freight;
  LineListForm l;
  l.name = "?VISTADETALLE";
  // Across the window.
  l.at = {0, 0, 0, 70};
  l.columns = {
      {"Tipo de Documento", kHidden, KVL02910::F::KVL02911, "s4"},
      {"Folio", kHidden, KVL02910::F::KVL02912, "n_6", ui::Align::Right},
      {"Renglón", kHidden, KVL02910::F::KVL02913, "n_2", ui::Align::Right},
      {"Cantidad", 44, KVL02910::F::KVL02915, "n-11.2b", ui::Align::Right},
      {"Embalaje", 20, KVL02910::F::KVL02916, "n_3b", ui::Align::Right, {}, "Embalaje"},
      {"", 80, nullptr, "s30", ui::Align::Left,
       LineShows(Access::KVL02910, Access::KVL02400, &KVL02400::PKID_EMBALAJE, {{KVL02910::F::KVL02916, KVL02400::F::KVL02401}}, KVL02400::F::KVL02402),
       "Embalaje"},
      {"Tramo", 25, KVL02910::F::KVL02921, "n_3b", ui::Align::Right},
      {"Afirma que contiene", 120, KVL02910::F::KVL02914, "s50"},
      {"Peso Kgs.", 44, KVL02910::F::KVL02917, "n-11.2b", ui::Align::Right},
      {"Mts. Cúbicos", 44, KVL02910::F::KVL02918, "n-11b", ui::Align::Right},
      {"Peso Est.", 44, KVL02910::F::KVL02919, "n-11.2b", ui::Align::Right},
      {"Flete", 56, KVL02910::F::KVL02920, "n-14.2b", ui::Align::Right},
      {"Informe", kHidden, KVL02910::F::KVL02922, "s10"},
      {"Informe", kHidden, KVL02910::F::KVL02923, "s10"},
  };
  l.editors = {
      // The first line of the document starts with the fee per trip.
      {.field = KVL02910::F::KVL02915,
       .picture = "@n-11.2b",
       .name = "?EdCantidad",
       .opening =
           [&loc, &freight](ui::Window&) {
             // RENTOTAL is the count that LineTotals last stored, so it must be brought up to date
             // after a goods line is added; a stale 0 would treat the second line as the first.
             if (loc.RENTOTAL == 0) FreightOfFirstLine(DCPOR, freight);
             return true;
           }},
      {.field = KVL02910::F::KVL02916,
       .picture = "@n_3b",
       .lookUp = LookUpLine({Access::KVL02910, KVL02910::F::KVL02916, Access::KVL02400, &KVL02400::PKID_EMBALAJE, KVL02400::F::KVL02401,
                             "BrowseKVL02400", true}),
       .name = "?EdEmbalaje",
       .opening = EndsPendingEdit(loc, focus.typeList)},
      {.field = KVL02910::F::KVL02921,
       .picture = "@n_3b",
       .lookUp = LookUpLine({Access::KVL02910, KVL02910::F::KVL02921, Access::KVL03400, &KVL03400::PKID_RUTA, KVL03400::F::KVL03401,
                             "BrowseKVL03400", true}),
       .name = "?EdTramo",
       .offered = [&loc](bool) { return loc.TRAMOS != 0; },
       .left =
           [&s](ui::Window&) {
             // A goods line must name a route when the type controls segments. Leaving here also
             // keeps SWINFORMES unset, so a refused route does not use up the offer of the trip
             // data.
             if (DCPOR.KVL02921 == 0) return false;
             AfterRouteEdit(DCPOR);
             // The trip data is offered once per line added.
             if (s.loc.SWINFORMES == 0 && Seams().tripData) {
               s.mod.TRAMO = DCPOR.KVL02914.View();
               s.mod.INFORMEUNO = DCPOR.KVL02922.View();
               s.mod.INFORMEDOS = DCPOR.KVL02923.View();
               // Cleared before the dialog so that an acceptance left from an earlier one is not
               // taken for this line's answer.
               s.mod.ACEPTA = 0;
               Seams().tripData(s);
               // The two report fields change only on acceptance; otherwise the line keeps the
               // values it had.
               if (s.mod.ACEPTA) {
                 DCPOR.KVL02922 = s.mod.INFORMEUNO.View();
                 DCPOR.KVL02923 = s.mod.INFORMEDOS.View();
               }
             }
             // Set whether the dialog was accepted, declined or not wired, so returning to the
             // route does not offer it again.
             s.loc.SWINFORMES = 1;
             return true;
           }},
      {.field = KVL02910::F::KVL02914, .picture = "@s50", .name = "?EdContiene", .opening = EndsPendingEdit(loc, focus.folio)},
      {.field = KVL02910::F::KVL02917,
       .picture = "@n-11.2b",
       .name = "?EdPeso",
       .left =
           [&freight](ui::Window&) {
             AfterWeightEdit(DCPOR, freight);
             return true;
           }},
      {.field = KVL02910::F::KVL02918, .picture = "@n-11b", .name = "?EdCubicos"},
      {.field = KVL02910::F::KVL02919, .picture = "@n-11.2b", .name = "?EdPesoEst"},
      {.field = KVL02910::F::KVL02920, .picture = "@n-14.2b", .name = "?EdFlete"},
  };
  l.buttons = LineButtons{"&Insert", "&Change", "&Delete"};
  return l;
}

// The record type must be the one the list holds, as the bytes of each line are copied into it.
// The rows are copies: changing them leaves the form alone until they are put back with ChangeLine
// or AddLine.
template <class T>
std::vector<T> LinesAs(const DocumentForm& form, std::size_t list) {
  std::vector<T> rows;
  for (const DocumentForm::Line& l : form.Lines(list)) {
    T r{};
    l.record.CopyTo(&r);
    rows.push_back(r);
  }
  return rows;
}

}  // namespace

std::vector<LineListForm> WaybillLines(WaybillSets& sets, LineFocus focus) {
  // The order here must agree with kCharges, kClassifiers and kGoods, which the functions below
  // use to address the lists.
  return {ChargeLines(sets, focus), ClassifierLines(), GoodsLines(sets, focus)};
}

std::vector<KVL02820> ChargesOf(const DocumentForm& form) { return LinesAs<KVL02820>(form, kCharges); }
std::vector<KVL02910> GoodsOf(const DocumentForm& form) { return LinesAs<KVL02910>(form, kGoods); }
std::vector<KVL02810> ClassifiersOf(const DocumentForm& form) { return LinesAs<KVL02810>(form, kClassifiers); }

void PutClassifiers(DocumentForm& form, const std::vector<KVL02810>& classifiers) {
  // Deletes from the last line to the first, because line numbers count from 1 and removing a line
  // moves those after it: three lines go as 3, 2, 1. The count is read once, before the first
  // deletion.
  for (int n = static_cast<int>(form.Lines(kClassifiers).size()); n >= 1; --n) form.DeleteLine(kClassifiers, n, false);
  for (const KVL02810& line : classifiers) form.AddLine(kClassifiers, &line);
}

void PutCharges(DocumentForm& form, const std::vector<KVL02820>& charges, const std::vector<std::size_t>& changed) {
  for (std::size_t i : changed)
    if (i < charges.size()) form.ChangeLine(kCharges, static_cast<int>(i) + 1, &charges[i]);
}

void ApplyTypeCharges(DocumentForm& form, std::string_view type, ULONG folio) {
  std::vector<KVL02820> charges = ChargesOf(form);
  for (int n = static_cast<int>(charges.size()); n >= 1; --n)
    if (Number(charges[static_cast<std::size_t>(n - 1)].KVL02824).IsZero()) form.DeleteLine(kCharges, n, false);
  // Counted after the deletions, so it is both the number of charges left and the index of the
  // first new row.
  const std::size_t kept = form.Lines(kCharges).size();
  // The vector still holds the rows without an amount at this point. Adding from index kept relies
  // on this call leaving the retained charges first, in their order, with the new rows behind
  // them.
  ChargeRowsForType(charges, type, folio);
  // With two charges kept and three concepts added, the rows at indexes 2, 3 and 4 are appended
  // and the two kept lines are not touched.
  for (std::size_t i = kept; i < charges.size(); ++i) form.AddLine(kCharges, &charges[i]);
}

// Both totals are computed afresh from the form's lines, so calling this again does not add twice.
// The count of goods lines also decides whether the next quantity edit starts with the first
// line's freight.
void LineTotals(const DocumentForm& form, FormVariables& loc, FreightVariables& freight) {
  loc.RENTOTAL = static_cast<ULONG>(form.Lines(kGoods).size());
  Number total;
  // Only the amounts are summed, not their VAT: 100.00 with 16.00 of VAT counts as 100.00.
  for (const KVL02820& c : ChargesOf(form)) total = total + Number(c.KVL02824);
  freight.TCONCEPTO = total;
}

}  // namespace kvl::waybill

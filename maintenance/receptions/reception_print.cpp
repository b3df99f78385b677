/*
 * Gathers the values of the service order and lays out two reports: that order and the list of
 * receptions. The Take and Fill functions copy records from the table buffers into
 * ReceptionValues, and FillChecklist turns a plan into rows grouped by task type.
 * FormatoRecepUnidad prints the thread's shared ServiceOrder, so it must be filled beforehand.
 * ReporteKVL09920 prints the list set by ReceptionListInUse or, without one, the print queue of
 * the list on screen. Page positions are fixed numbers that depend on each other across the
 * header, form and checklist.
 */
#include "maintenance/receptions/reception_print.h"

#include <algorithm>
#include <vector>

#include "common/catalog/list_report.h"
#include "data/frame/globals.h"
#include "maintenance/kvlman.h"
#include "maintenance/receptions/reception_list.h"
#include "maintenance/report_parts.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/report/report_procedure.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/control.h"
#include "tables/maintenance_plans.h"
#include "tables/traffic_catalogs.h"
#include "tables/units.h"

namespace kvl::receptions {

namespace {

using report::Control;
using report::Fixed;
using report::HAlign;
using report::Units;
using maintenance::Trebuchet;

constexpr const char* kOrderName = "FormatoRecepUnidad";
constexpr const char* kListName = "ReporteKVL09920";
constexpr const char* kOrderAsk = "¿Deseas ver vista preliminar?";

// One per thread: the form and the report meet here, so both have to run on the same thread.
thread_local ServiceOrder printValues;
// Null unless a ReceptionListInUse is alive on this thread; kList looks here before it turns to
// the print queue.
thread_local ReceptionList* listInUse = nullptr;

// Cuts first and clips after, so blanks just before the cut do not stay at the end.
std::string Cut(std::string_view s, std::size_t n) { return text::Clipped(text::Truncate(s, n)); }

// "street, neighbourhood" as the partner and the client carry them.
std::string Address(std::string_view street, std::string_view neighbourhood) {
  // The comma is always written: "Calle 5" with no neighbourhood gives "Calle 5,". The whole is
  // held to 80 characters.
  return Cut(text::Clipped(street) + ", " + text::Clipped(neighbourhood), 80);
}

// The caller must have KVL01200 open. A city not on file gives an empty text, so the line prints
// blank.
std::string CityName(ULONG city) {
  return Fetch(KVL01200::PKID_CIUDAD, {city}) ? Cut(CCIU.KVL01202.View(), 30) : std::string();
}

}  // namespace

ServiceOrder& ReceptionPrint() { return printValues; }

// PLACAS is left out on purpose for the callers: PlatesTaken needs the typed plates to outlast the
// clearing, and those who want them blank empty them themselves.
void ClearVehicle(ReceptionValues& v) {
  v.IDUNI = v.MODELO = v.SOCIO = v.STEL = v.CLIENTE = 0;
  for (std::string* s : {&v.MARCA, &v.TIPO, &v.MOTOR, &v.COLOR, &v.SNOM, &v.SDOMI, &v.SCD, &v.SRFC, &v.CLIENTEA,
                         &v.NOMBRE, &v.CCALLE, &v.CCD, &v.CRFC})
    s->clear();
}

// Expects the partner in the SOC buffer. It also sets the client's key, which stays as the partner
// gives it when the client record is not found.
void TakePartner(ReceptionValues& v) {
  v.SOCIO = static_cast<LONG>(SOC.KVL03101);
  v.SNOM = Cut(SOC.KVL03102.View(), 50);
  v.SDOMI = Address(SOC.KVL03104.View(), SOC.KVL03106.View());
  v.STEL = SOC.KVL03116;
  v.SRFC = Cut(SOC.KVL03111.View(), 15);
  v.CLIENTE = static_cast<LONG>(SOC.KVL03118);
  v.CLIENTEA = Cut(SOC.KVL03118A.View(), 6);
  const ULONG city = SOC.KVL03107;
  OpenTables open({Access::KVL01200});
  v.SCD = CityName(city);
}

// Expects the client in the CTE buffer and overwrites the key that TakePartner set, so it has to
// run after it.
void TakeClient(ReceptionValues& v) {
  v.CLIENTE = static_cast<LONG>(CTE.KVL00101);
  v.CLIENTEA = Cut(CTE.KVL00101A.View(), 6);
  v.NOMBRE = Cut(CTE.KVL00102.View(), 50);
  v.CCALLE = Address(CTE.KVL00106.View(), CTE.KVL00108.View());
  v.CRFC = Cut(CTE.KVL00113.View(), 15);
  const ULONG city = CTE.KVL00109;
  OpenTables open({Access::KVL01200});
  v.CCD = CityName(city);
}

// Expects the unit in the UNI buffer. SOCIO is set here because FillVehicleFromUnit uses it to
// find the partner.
void TakeUnit(ReceptionValues& v) {
  v.IDUNI = static_cast<LONG>(UNI.KVL03211);
  v.PLACAS = Cut(UNI.KVL03217.View(), 7);
  v.MARCA = Cut(UNI.KVL03215.View(), 30);
  v.TIPO = Cut(UNI.KVL03216.View(), 20);
  v.MODELO = static_cast<LONG>(UNI.KVL03214);
  v.MOTOR = Cut(UNI.KVL03218.View(), 20);
  v.COLOR = Cut(UNI.KVL03231.View(), 20);
  v.SOCIO = static_cast<LONG>(UNI.KVL03219);
}

// Follows unit, partner and client in turn, starting from the unit in the UNI buffer. The result
// tells whether the partner was found: on false the unit's data is filled while the partner and
// client texts stay blank. A missing client does not count as a failure and leaves just the
// client's texts empty.
bool FillVehicleFromUnit(ReceptionValues& v) {
  ClearVehicle(v);
  TakeUnit(v);
  OpenTables open({Access::KVL03100, Access::KVL00100});
  if (v.SOCIO == 0 || !Fetch(KVL03100::PKID_SOCIO, {v.SOCIO})) return false;
  TakePartner(v);
  if (Fetch(KVL00100::PKCLAVE, {SOC.KVL03118, SOC.KVL03118A})) TakeClient(v);
  return true;
}

// Finds the company by the name in GLO.NOMBRE. If it is not there, the function returns false and
// leaves DATOS, RFC and EMAIL as they were.
bool FillCompany(ReceptionValues& v) {
  OpenTables open({Access::KVL00000});
  if (!Fetch(KVL00000::AKRAZON, {GLO.NOMBRE})) return false;
  const Picture phone = Picture::Of("@p<#-##-##-##pb");
  v.DATOS = text::Truncate(text::Clipped(KAVREL.KVL00004.View()) + " " + text::Clipped(KAVREL.KVL00005.View()) +
                               ", " + text::Clipped(KAVREL.KVL00006.View()) + ",  TEL. " +
                               Format(KAVREL.KVL00008, phone) + " " + Format(KAVREL.KVL00009, phone),
                           500);
  // The limits include the captions. "R.F.C. " takes 7 of the 20 characters and leaves 13;
  // "E-mail:" takes 7 of 30 and leaves 23.
  v.RFC = std::string(text::Truncate("R.F.C. " + text::Clipped(KAVREL.KVL00015.View()), 20));
  v.EMAIL = std::string(text::Truncate("E-mail:" + text::Clipped(KAVREL.KVL00014.View()), 30));
  return true;
}

// Rebuilds the list from nothing. The plan's ids are read first, then each task and its type are
// fetched; one missing on either side is left out. Plan 0 gives an empty list, on which
// PrintNewReception relies to print nothing.
void FillChecklist(ULONG plan, Queue<ChecklistLine>& list) {
  list.Free();
  if (plan == 0) return;
  OpenTables open({Access::KVL09410, Access::KVL09100, Access::KVL09200});
  std::vector<ULONG> tasks;
  ReadEqual(*Access::KVL09410, KVL09410::FKID_PLAN, 1, [plan] { TPMTO.KVL09422 = plan; }, [&] {
    tasks.push_back(TPMTO.KVL09423);
    return true;
  });
  std::vector<ChecklistLine> lines;
  for (ULONG task : tasks) {
    // Counts the rows kept and not the ids read, so a skipped task does not use up a place.
    if (lines.size() == kChecklistTasks) break;
    if (!Fetch(KVL09100::PKID_TAREA, {task})) continue;
    const ULONG type = TMTO.KVL09103;
    const std::string description = Cut(TMTO.KVL09102.View(), 30);
    if (!Fetch(KVL09200::PKID_TAREA, {type})) continue;
    lines.push_back({static_cast<LONG>(type), Cut(TTAR.KVL09202.View(), 20), description});
  }
  // By task type; the tasks of one type keep the plan's order.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const ChecklistLine& a, const ChecklistLine& b) { return a.QIDEN < b.QIDEN; });
  for (const ChecklistLine& l : lines) list.Add(l);
  const std::size_t used = ChecklistLines(list);
  if (used < kChecklistTasks)
    for (std::size_t i = used; i <= kChecklistTasks; ++i) list.Add(ChecklistLine{});
}

// Counts printed lines: one per row plus one heading for each change of type name, as the break in
// BuildChecklist does. Rows of types A, A, B give 3 rows and 2 headings, so 5.
std::size_t ChecklistLines(const Queue<ChecklistLine>& list) {
  std::size_t lines = 0;
  std::string previous;
  for (const ChecklistLine& l : list.Rows()) {
    // The test for 0 gives the first row its heading even when its type name is empty and so
    // equals the initial previous.
    if (lines == 0 || l.QENCAB != previous) ++lines;
    previous = l.QENCAB;
    ++lines;
  }
  return lines;
}

namespace {

// --- The service order page -------------------------------------------------

template <class F>
report::Getter Line(F f) {
  return report::Report<ChecklistLine>::Field(f);
}

// A caption or a value in a box too narrow for it across: its characters
// one under another.
void AddStacked(report::Band& band, report::Rect box, std::string text, report::Font font, const std::string& name) {
  // Places one control per byte of text, so a caption needs single-byte characters, as the digits
  // and plain capitals passed here are. With "No." in a box 360 high and a line height of 100, the
  // three take 300, the margin is 30, and they start 30, 130 and 230 below the top of the box.
  const Units count = std::max<Units>(1, static_cast<Units>(text.size()));
  // Smaller type where the box is too short for the characters.
  while (font.size > 4 && count * report::LineHeight(font) > box.h) --font.size;
  const Units line = report::LineHeight(font);
  // The type stops shrinking at size 4; if the text is still too tall, the margin is held at 0 and
  // it starts at the top and runs past the bottom.
  Units y = box.y + std::max<Units>(0, (box.h - count * line) / 2);
  for (std::size_t i = 0; i < text.size(); ++i, y += line)
    band.Add(Control::Txt({box.x, y, box.w, line}, std::string(1, text[i]), HAlign::Centre))
        .WithFont(font)
        .Named(name + std::to_string(i + 1));
  band.Add(Control::Frame(box, 5));
}

std::string Digits(LONG value) { return std::to_string(value); }

// An HLine of no width that is then given a height.
Control VLine(Units x, Units y, Units h) {
  Control c = Control::HLine(x, y, 0, 5);
  c.at.h = h;
  return c;
}

// Caption and value on a ruled row.
// Names of fifty print a point smaller than the other values.
void Row(report::Band& band, Units x, Units y, Units captionW, Units w, const char* caption, report::Value value,
         const char* picture, const char* name) {
  // Caption and value share the width w: with w 2500 and captionW 430 the value gets 2070. The
  // rule lies 125 below y, so rows placed 160 apart keep a gap after it.
  band.Add(Control::Txt({x, y, captionW, 115}, caption));
  band.Add(Control::Str({x + captionW, y, w - captionW, 115}, Fixed(std::move(value)), picture))
      .WithFont(Trebuchet(std::string_view(picture) == "s50" ? 5 : 6))
      .Named(name);
  band.Add(Control::HLine(x, y + 125, w, 5));
}

// Drawn twice on the page. The prefix keeps the control names apart: "Company" on the left,
// "DerCompany" on the right.
void Heading(report::Band& band, Units x, Units w, const ReceptionValues& v, const std::string& prefix) {
  band.Add(Control::Txt({x, 0, w, 120}, "Orden de Servicio")).WithFont(Trebuchet(7, true));
  const report::Font small = Trebuchet(6);
  band.Add(Control::Str({x, 130, w, 115}, Fixed(text::Clipped(GLO.NOMBRE.View())), "s60"))
      .WithFont(Trebuchet(5))
      .Named(prefix + "Company");
  // The cap matters for the left heading, where 2740 becomes 2560; the right one is 2520 wide and
  // keeps its width. The text has from 255 to 500 before it meets the R.F.C. line.
  band.Add(Control::Wrap({x, 255, std::min<Units>(w, 2560), 105}, Fixed(v.DATOS))).WithFont(small).Named(prefix + "Datos");
  band.Add(Control::Str({x, 500, w, 115}, Fixed(v.RFC), "s20")).WithFont(small).Named(prefix + "RFC");
  band.Add(Control::Str({x, 625, w, 115}, Fixed(v.EMAIL), "s30")).WithFont(small).Named(prefix + "Email");
}

// Three columns side by side, measured within the band. The left one ends at 420 + 2740 = 3160,
// before the middle at 3200; the middle with its stacked folio ends at 5560, before the right at
// 5600; the right ends at 8120 of 8130. Widening one means moving the next.
void BuildHeader(report::Band& header, const ReceptionValues& v) {
  header.SetAt({240, 500, 8130, 3030});
  header.SetFont(Trebuchet(7));
  const report::Font bold = Trebuchet(7, true);
  const std::string folio = Digits(v.FOLIO);

  // Left column: company, partner ("CLIENTE"), client to invoice ("EMPRESA").
  constexpr Units lx = 420, lw = 2740;
  Heading(header, lx, lw, v, "");
  AddStacked(header, {120, 0, 280, 660}, folio, bold, "FolioIzq");
  AddStacked(header, {120, 680, 280, 360}, "No.", header.GetFont().value(), "NoIzq");
  Units y = 800;
  AddStacked(header, {lx, y, 220, 1140}, "CLIENTE", bold, "Cliente");
  // Leaves 240 for the stacked caption on the left, so the rows beside it begin at 660 and are
  // 2500 wide.
  constexpr Units bx = lx + 240, bw = lw - 240, cw = 430;
  Row(header, bx, y, cw, bw, "Nombre", v.SNOM, "s50", "SNom");
  header.Add(Control::Txt({bx, y + 160, cw, 115}, "Domicilio"));
  header.Add(Control::Wrap({bx + cw, y + 160, bw - cw, 105}, Fixed(v.SDOMI))).WithFont(Trebuchet(6)).Named("SDomi");
  // The address gets from 160 to 405 for wrapping, more than an ordinary row, so the next row
  // starts at 440 and not at 320.
  header.Add(Control::HLine(bx, y + 405, bw, 5));
  Row(header, bx, y + 440, cw, bw, "Ciudad", v.SCD, "s30", "SCd");
  Row(header, bx, y + 600, cw, bw, "Teléfono", v.STEL, "P<<##-##-##P", "STel");
  Row(header, bx, y + 760, cw, bw, "R.F.C.", v.SRFC, "s15", "SRfc");
  // The client box begins at 800 and is 1140 high, so it ends at 1940, just above this one.
  y = 2000;
  AddStacked(header, {lx, y, 220, 740}, "EMPRESA", bold, "Empresa");
  Row(header, bx, y, cw, bw, "R. Social", v.NOMBRE, "s50", "Nombre");
  header.Add(Control::Txt({bx, y + 160, cw, 115}, "Domicilio"));
  header.Add(Control::Wrap({bx + cw, y + 160, bw - cw, 105}, Fixed(v.CCALLE))).WithFont(Trebuchet(6)).Named("CCalle");
  header.Add(Control::HLine(bx, y + 405, bw, 5));
  Row(header, bx, y + 440, cw, bw, "Ciudad", v.CCD, "s30", "CCd");
  Row(header, bx, y + 600, cw, bw, "R.F.C.", v.CRFC, "s15", "CRfc");

  // Middle column: reception, "AUTO", services, comments, budget.
  constexpr Units mx = 3200, mw = 2060;
  Row(header, mx, 0, 400, mw, "Recibe", v.RECIBE, "s30", "Recibe");
  Row(header, mx, 160, 400, mw, "Fecha", v.FECHA, "d5", "Fecha");
  AddStacked(header, {mx, 360, 220, 640}, "AUTO", bold, "Auto");
  // Tipo and Modelo share a row; Color and Motor take a row each.
  constexpr Units ax = mx + 250, aw = mw - 250;
  Row(header, ax, 360, 380, aw, "Marca", v.MARCA, "s30", "Marca");
  Row(header, ax, 520, 330, aw - 520, "Tipo", v.TIPO, "s20", "Tipo");
  // Modelo takes the last 520 of the row: Tipo covers 3450 to 4740 and Modelo 4740 to 5260, the
  // right edge of the column.
  Row(header, ax + aw - 520, 520, 330, 520, "Modelo", v.MODELO, "n04", "Modelo");
  Row(header, ax, 680, 380, aw, "Color", v.COLOR, "s20", "Color");
  Row(header, ax, 840, 380, aw, "Motor", v.MOTOR, "s20", "Motor");
  header.Add(Control::Txt({mx, 1080, mw, 115}, "Servicio"));
  header.Add(Control::Frame({mx, 1200, 1730, 560}, 5));
  header.Add(Control::Wrap({mx + 30, 1220, 1670, 105}, Fixed(v.SERVICIO))).WithFont(Trebuchet(6)).Named("Servicio");
  header.Add(Control::Txt({mx, 1800, mw, 115}, "Comentarios"));
  header.Add(Control::Frame({mx, 1920, 1730, 560}, 5));
  header.Add(Control::Wrap({mx + 30, 1940, 1670, 105}, Fixed(v.COMENTARIOS))).WithFont(Trebuchet(6)).Named("Comentarios");
  Row(header, mx, 2540, 700, mw, "Presupuesto", v.PRESUPUESTO, "n-14.2", "Presupuesto");
  // Printed with an empty value, so just the caption and its rule appear.
  Row(header, mx, 2720, 700, mw, "Medio", "", "s1", "Medio");
  AddStacked(header, {mx + mw + 20, 0, 280, 660}, folio, bold, "FolioCentro");
  AddStacked(header, {mx + mw + 20, 680, 280, 360}, "No.", header.GetFont().value(), "NoCentro");

  // Right column: the second heading and the reception's data.
  constexpr Units rx = 5600, rw = 2520, rc = 850;
  Heading(header, rx, rw, v, "Der");
  Units ry = 800;
  Row(header, rx, ry, rc, rw, "Centro No.", "", "s1", "Centro");
  // ry moves down 160 within the call, before the row is drawn. It appears in one argument per
  // call, so the order in which arguments are evaluated does not matter. The ninth row ends up at
  // 800 + 8 × 160 = 2080; leaving out a row moves up those after it.
  Row(header, rx, ry += 160, rc, rw, "Recibe", v.RECIBE, "s30", "RecibeDer");
  Row(header, rx, ry += 160, rc, rw, "Fecha", v.FECHA, "d5", "FechaDer");
  Row(header, rx, ry += 160, rc, rw, "Hora de Entrada", v.HORA, "t1", "Hora");
  Row(header, rx, ry += 160, rc, rw, "Fecha Prometida", v.FECHAP, "d5", "FechaP");
  Row(header, rx, ry += 160, rc, rw, "Hora Prometida", v.HORAP, "t1", "HoraP");
  Row(header, rx, ry += 160, rc, rw, "Placas", v.PLACAS, "s7", "Placas");
  Row(header, rx, ry += 160, rc, rw, "Kilómetros", v.KM, "n-14", "Km");
  Row(header, rx, ry += 160, rc, rw, "Ultimo Servicio", "", "s1", "UltimoServicio");
}

// Behind the bands: the picture, the workshop's own rows, the gas analysis
// grid, diagnosis and parts lines, signatures and total.
void BuildForm(report::Band& form, const ReceptionValues& v) {
  form.SetAt({230, 500, 8140, 10010});
  form.SetFont(Trebuchet(6));
  form.Add(Control::Img({0, 2990, 2210, 6800}, Fixed("orden3.JPG"))).Named("Imagen");
  constexpr Units x = 5380, w = 2740;
  // Starts below the page header, which is 3030 high from the same top of 500.
  Units y = 3090;
  form.Add(Control::Txt({x, y, 1000, 100}, "Orden de Servicio")).WithFont(Trebuchet(6, true));
  form.Add(Control::Txt({x + 1100, y, 250, 100}, "No.")).WithFont(Trebuchet(6, true));
  form.Add(Control::Str({x + 1400, y, 700, 100}, Fixed(v.FOLIO), "n_6")).WithFont(Trebuchet(6, true)).Named("FolioForma");
  form.Add(Control::HLine(x, y += 115, w, 5));
  // Each caption takes 20 + 110 = 130, so five of them bring y from 3205 to 3855, clear of the
  // grid at 4060. A sixth would still fit, a seventh would not.
  for (const char* caption : {"Hora de Entrada", "Hora Prometida", "Control de Calidad", "Servicio", "Técnico"}) {
    form.Add(Control::Txt({x, y += 20, 1200, 100}, caption));
    form.Add(Control::HLine(x, y += 110, w, 5));
  }
  // The gas analysis grid.
  constexpr Units gx = 5630, gy = 4060, gw = 2220, gh = 1560, band = 330, colW = gw / 5;
  form.Add(Control::Frame({gx, gy, gw, gh}, 5));
  form.Add(Control::HLine(gx, gy + band, gw, 5));
  const char* tops[] = {"Ralenti", "2500RPM", "Análisis de gases", "Ralenti", "2500RPM"};
  for (int i = 0; i < 5; ++i) {
    form.Add(Control::Wrap({gx + i * colW + 10, gy + 40, colW - 20, 90}, Fixed(tops[i]))).WithFont(Trebuchet(5));
    // Skips the first column, whose left edge the frame already draws.
    if (i > 0) form.Add(VLine(gx + i * colW, gy, gh));
  }
  const char* gases[] = {"HC-PPM", "CO%", "O2%", "CO2%", "NOX", "FACTOR LAMBDA"};
  const Units rowH = (gh - band) / 6;
  for (int i = 0; i < 6; ++i) {
    const Units ry = gy + band + i * rowH;
    form.Add(Control::Wrap({gx + 2 * colW + 10, ry + 20, colW - 20, 90}, Fixed(gases[i]))).WithFont(Trebuchet(5));
    if (i > 0) form.Add(Control::HLine(gx, ry, gw, 5));
  }
  y = gy + gh + 100;
  form.Add(Control::Txt({x, y, 1200, 100}, "Diagnóstico"));
  for (int i = 0; i < 8; ++i) form.Add(Control::HLine(x, y += 160, w, 5));
  form.Add(Control::Txt({x, y += 60, 1500, 100}, "Refacciones Utilizadas"));
  for (int i = 0; i < 7; ++i) form.Add(Control::HLine(x, y += 160, w, 5));
  // Signatures and total, under the parts.
  y = 9000;
  form.Add(Control::HLine(x, y, 1100, 5));
  form.Add(Control::Txt({x, y + 20, 1100, 100}, "La Empresa", HAlign::Centre));
  form.Add(Control::HLine(x + 1220, y, w - 1220, 5));
  const char* lines[] = {"Firma de conformidad de los servicios", "recibidos y los accesorios que",
                         "contiene el automóvil"};
  for (int i = 0; i < 3; ++i)
    form.Add(Control::Txt({x + 1220, y + 20 + i * 95, w - 1220, 90}, lines[i], HAlign::Centre)).WithFont(Trebuchet(5));
  form.Add(Control::Txt({x + 500, y + 500, 500, 100}, "TOTAL")).WithFont(Trebuchet(6, true));
  form.Add(Control::HLine(x + 1020, y + 600, w - 1020, 5));
}

// The checklist: a heading per task type with the three captions, a line
// per task with three empty boxes.
report::Band& BuildChecklist(report::Report<ChecklistLine>& report) {
  // The three boxes share what the description leaves: (2690 - 1310) / 3 = 460 each.
  constexpr Units x = 2570, w = 2690, taskW = 1310, boxW = (w - taskW) / 3, lineH = 104;
  // Ends at 3520 + 6990 = 10510, the same bottom as the form behind it, 500 + 10010. With lines of
  // 104 there is room for 67, headings included.
  report.SetBody({x, 3520, w, 6990});
  // Breaks on the type's name, not its number, so the rows must arrive grouped as FillChecklist
  // leaves them.
  report::Break& group = report.AddBreak("Tipo", Line([](const ChecklistLine& l) { return l.QENCAB; }));
  report::Band& heading = report.AddGroupHeader(group, "EncabezadoTipo", lineH);
  heading.SetFont(Trebuchet(6));
  heading.Add(Control::Str({0, 0, taskW, lineH}, Line([](const ChecklistLine& l) { return l.QENCAB; }), "s20"))
      .Named("Tipo");
  const char* captions[] = {"Revisado", "Requerido", "Presupuesto"};
  for (int i = 0; i < 3; ++i)
    heading.Add(Control::Txt({taskW + i * boxW, 0, boxW, lineH}, captions[i], HAlign::Centre));
  heading.Add(Control::HLine(0, lineH - 5, w, 5));

  report::Band& detail = report.AddDetail("Tarea", lineH);
  detail.SetFont(Trebuchet(5));
  detail.Add(Control::Str({0, 0, taskW, lineH}, Line([](const ChecklistLine& l) { return l.QDESC; }), "s30"))
      .Named("Descripcion");
  // Four lines for three boxes, at 1310, 1770, 2230 and 2690, the last one closing the right side.
  for (int i = 0; i <= 3; ++i)
    detail.Add(VLine(taskW + i * boxW, 0, lineH));
  detail.Add(Control::HLine(0, lineH - 5, w, 5));
  return detail;
}

// The values are looked up when the procedure runs, not when this object is set up, so they are
// those of the thread that prints.
const report::ReportProcedure kServiceOrder{kOrderName, [] { return KvlManLoad().GlobalErrors(); },
                                            [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                              return PrintServiceOrder(ReceptionPrint(), ui, printer);
                                            }};

// --- The list report --------------------------------------------------------

template <class F>
catalog::LayoutColumn ListColumn(std::string caption, Units x, Units w, std::string picture, F f,
                                 HAlign align = HAlign::Left) {
  return catalog::Column<ReceptionListRow>(std::move(caption), x, w, std::move(picture), f, align);
}

// Positions are on an unfitted scale that ends at 6600 + 800 = 7400; PrintReceptionList uses the
// same numbers to find where a column lands after fitting.
const std::vector<catalog::LayoutColumn>& ListColumns() {
  using R = ReceptionListRow;
  static const std::vector<catalog::LayoutColumn> columns = {
      ListColumn("Iden.", 0, 500, "n_6", [](const R& r) { return r.QKVL09921; }, HAlign::Right),
      ListColumn("F.Operación", 600, 800, "d5", [](const R& r) { return static_cast<LONG>(r.QKVL09922); }),
      ListColumn("F.Promesa", 1500, 800, "d5", [](const R& r) { return static_cast<LONG>(r.QKVL09928); }),
      ListColumn("Colaborador", 2400, 2200, "s30", [](const R& r) { return r.QKVL01602; }),
      ListColumn("No. Económico", 4700, 900, "s10", [](const R& r) { return r.QKVL03212; }),
      ListColumn("Orden Mtto.", 5700, 800, "n_9", [](const R& r) { return r.QKVL09935; }, HAlign::Right),
      // The box is drawn under the caption.
      ListColumn("¿Cancelada?", 6600, 800, "", [](const R&) { return std::string(); })};
  return columns;
}

const report::ReportProcedure kList{kListName, [] { return KvlManLoad().GlobalErrors(); },
                                    [](report::ReportUi& ui, report::PrinterDevice& printer) {
                                      // A list set by ReceptionListInUse wins over the print
                                      // queue.
                                      if (listInUse) return PrintReceptionList(*listInUse, ui, printer);
                                      // Started by the reception list: its print queue.
                                      const catalog::PrintData* print = catalog::CurrentPrint();
                                      // With neither a list nor a print queue there is nothing to
                                      // print, and an empty result is returned.
                                      if (!print) return report::ReportRunResult{};
                                      ReceptionList list;
                                      FromPrintQueue(*print, list);
                                      return PrintReceptionList(list, ui, printer);
                                    }};

}  // namespace

// Lays out header, form and checklist from the given order, then runs the queue through the detail
// band. The values must be complete before the call, because the layout reads them here.
report::ReportRunResult PrintServiceOrder(ServiceOrder& order, report::ReportUi& ui, report::PrinterDevice& printer) {
  report::Report<ChecklistLine> report;
  report.SetName(kOrderName);
  report.SetPage(report::kLetter, report::Orientation::Portrait);
  report.SetFont(Trebuchet(7));
  BuildHeader(report.PageHeader(), order.values);
  BuildForm(report.Form(), order.values);
  report::Band& detail = BuildChecklist(report);
  report::ReportRunSettings settings = kServiceOrder.Settings();
  // Set on this run's settings, which come from kServiceOrder; the list report does not ask this
  // question.
  settings.askText = kOrderAsk;
  return report::RunQueueReport(report, detail, order.QFORMATO, ui, printer, settings);
}

report::ReportRunResult PrintReceptionList(ReceptionList& list, report::ReportUi& ui, report::PrinterDevice& printer) {
  report::Report<ReceptionListRow> report;
  catalog::Heading heading;
  heading.company = text::Clipped(GLO.NOMBRE.View());
  heading.title = list.ENCAB;
  heading.logo = text::Clipped(GLO.LOGO.View());
  heading.runDate = Today();
  heading.runTime = Clock();
  const catalog::FittedColumns fitted(ListColumns(), catalog::BodyWidth(report::Orientation::Portrait));
  report::Band& detail = catalog::BuildListReport(report, heading, fitted);
  constexpr Units side = 120;
  // Must repeat the position and width of the "¿Cancelada?" column in ListColumns. Unfitted, the
  // box of 120 would sit (800 - 120) / 2 = 340 in, at 6940.
  const auto [x, width] = fitted.Span(6600, 800);
  detail.Add(Control::CheckBox({x + (width - side) / 2, (catalog::kDetailHeight - side) / 2, width, side},
                               report::Report<ReceptionListRow>::Field(
                                   [](const ReceptionListRow& r) { return static_cast<ULONG>(r.QKVL09936); })))
      .WithFont(Trebuchet(6))
      .Named("Cancelada");
  report::Band& end = report.ReportFooter();
  end.SetFont(Trebuchet(7, true));
  end.SetHeight(300);
  end.Add(Control::HLine(0, 30, fitted.Span(0, 7400).second));
  end.Add(Control::Txt({0, 70, 1800, 170}, "Ordenes de Mantenimiento:"));
  // Counts the rows instead of showing the folio it is bound to, so cancelled receptions count as
  // well.
  end.Add(Control::Str({1850, 70, 700, 170}, report::Report<ReceptionListRow>::Field(
                                                 [](const ReceptionListRow& r) { return r.QKVL09921; }),
                       "n_6", HAlign::Right)
              .Totalled(report::TotalKind::Count))
      .Named("Recepciones");
  return report::RunQueueReport(report, detail, list.QREPORTE, ui, printer, kList.Settings());
}

// Sets the list for as long as this object lives and then brings back the one before, so uses can
// be nested if they end in reverse order. The list itself must outlive the object, since just its
// address is kept.
ReceptionListInUse::ReceptionListInUse(ReceptionList& list) : previous_(listInUse) { listInUse = &list; }
ReceptionListInUse::~ReceptionListInUse() { listInUse = previous_; }

}  // namespace kvl::receptions

namespace kvl {

void FormatoRecepUnidad() { receptions::kServiceOrder.Run(); }
void ReporteKVL09920() { receptions::kList.Run(); }

}  // namespace kvl

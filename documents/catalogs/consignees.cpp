// Consignees of clients: the list over the consignees joined to their city,
// state and client, its report (one header line per consignee and its
// address lines under it) and the form with the client drop list, which
// proposes the client's next consignee number.
#include <algorithm>
#include <memory>

#include "common/catalog/fields.h"
#include "common/catalog/key_kind.h"
#include "documents/catalogs/sales_catalogs.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "tables/traffic_aliases.h"
#include "runtime/abc/browse/browse.h"
#include "runtime/abc/browse/form.h"
#include "runtime/abc/error/request.h"
#include "runtime/abc/windows/file_drop.h"
#include "runtime/core/text.h"
#include "runtime/ui/declare.h"
#include "runtime/ui/window.h"

namespace kvl {

using namespace catalog;
namespace d = ui::declare;

namespace {


// --- The list ------------------------------------------------------------------------

// The current row's address below the list.
enum : ui::ControlId {
  // kAddress1 to kAddress3 must stay consecutive: DeclareAddress and ShowAddress reach them as
  // kAddress1 + i.
  kAddressPrompt = 60,
  kAddress1,
  kAddress2,
  kAddress3,
  kCityShown,
  kPhonePrompt,
  kPhoneShown,
  kFaxPrompt,
  kFaxShown
};
// The list's columns the address below it shows.
enum : std::size_t { kStreetColumn = 6, kCityColumn = 9, kPhoneColumn = 11, kFaxColumn = 12 };

void DeclareAddress(ui::WindowModel& model) {
  // The address lines follow each other every 10 units: the three address fields at 244, 254 and
  // 264, the city at 274. The telephone and fax stand to their right, beside the first two.
  const int y = 244;
  model.controls.push_back(d::At(d::Prompt(kAddressPrompt, "Dirección:"), 0, y, 40, 10));
  for (int i = 0; i < 3; ++i)
    model.controls.push_back(d::At(d::String(static_cast<ui::ControlId>(kAddress1 + i), ""), 42, y + 10 * i, 180, 10));
  model.controls.push_back(d::At(d::String(kCityShown, ""), 42, y + 30, 180, 10));
  model.controls.push_back(d::At(d::Prompt(kPhonePrompt, "Teléfono:"), 226, y, 36, 10));
  model.controls.push_back(d::At(d::String(kPhoneShown, ""), 264, y, 60, 10));
  model.controls.push_back(d::At(d::Prompt(kFaxPrompt, "Fax:"), 226, y + 10, 36, 10));
  model.controls.push_back(d::At(d::String(kFaxShown, ""), 264, y + 10, 60, 10));
  // Makes room for the block without shrinking a window that is already taller: with y at 244 the
  // height becomes at least 304.
  model.at.h = std::max(model.at.h, y + 60);
}

void ShowAddress(ListWindow& w) {
  // The selection counts from 1, so row 1 is Rows()[0]. With nothing selected, or a selection
  // beyond the rows loaded, the empty kNone stands in and every field is blanked instead of
  // keeping the previous consignee's address.
  const int s = w.list.Selection();
  const bool any = s >= 1 && s <= static_cast<int>(w.list.Rows().size());
  static const std::vector<std::string> kNone;
  const std::vector<std::string>& cells = any ? w.list.Rows()[static_cast<std::size_t>(s - 1)].cells : kNone;
  // Takes the text as the list has formatted it, so the telephones arrive with their picture
  // applied and only the padding is removed. An index past the last cell gives a blank.
  const auto cell = [&cells](std::size_t i) {
    return i < cells.size() ? std::string(text::Clip(text::TrimLeft(cells[i]))) : std::string();
  };
  for (int i = 0; i < 3; ++i)
    w.window.Set(static_cast<ui::ControlId>(kAddress1 + i), ui::Prop::Text, cell(kStreetColumn + i));
  w.window.Set(kCityShown, ui::Prop::Text, cell(kCityColumn));
  w.window.Set(kPhoneShown, ui::Prop::Text, cell(kPhoneColumn));
  w.window.Set(kFaxShown, ui::Prop::Text, cell(kFaxColumn));
}

// --- The report ----------------------------------------------------------------------

// The entry being added while the list fills its print rows: the consignee
// read (each one its own header line, even when two share a number) and the
// address line it carries.
thread_local long t_consignee = 0;
// The QDIRECCION print column reads this while an entry is added, so it has to be set before add
// is called.
thread_local std::string t_addressLine;

// One entry for the street line, one for each of the between-streets and
// neighbourhood lines that is not blank, and one for the city with the
// state's abbreviation when the consignee has a city.
void ConsigneeEntries(const std::function<void()>& add) {
  // Counted once per consignee, not per line. If two clients each have a consignee 3, those two
  // still get different values here, such as 7 and 8, and do not run together under one header.
  ++t_consignee;
  const auto line = [&add](std::string text) {
    t_addressLine = std::move(text);
    add();
  };
  // Added even when the street is blank, so that a consignee without any address still has one
  // entry and appears in the report.
  line(std::string(text::Clip(CNSG.KVL02305.View())));
  for (const std::string_view more : {CNSG.KVL02306.View(), CNSG.KVL02307.View()})
    if (!text::Clip(more).empty()) line(std::string(text::Clip(more)));
  // City 0 means none, and the state is then left out too, because its abbreviation is only ever
  // appended to the city. With a city but no abbreviation the line is the city's name alone,
  // without the comma.
  if (CNSG.KVL02308 != 0) {
    std::string city(text::Clip(CCIU.KVL01202.View()));
    const std::string_view abbreviation = text::Clip(CEST.KVL01303.View());
    if (!abbreviation.empty()) city += ", " + std::string(abbreviation);
    line(std::move(city));
  }
}

// --- The form ------------------------------------------------------------------------

inline constexpr ui::ControlId kClientPrompt = kMemberControls, kClientDrop = kMemberControls + 1;

// The next consignee number of the client in the record: the highest of its
// consignees read through the second buffer, plus one.
ULONG NextConsignee() {
  // The second buffer lets the client's other consignees be read while CNSG holds the record being
  // edited. If the table cannot be opened the proposal is 1.
  FileManager& other = *Access::KVL02310;
  if (other.Open() != Level::Benign) return 1;
  ACNSG.KVL02301 = CNSG.KVL02301;
  ACNSG.KVL02301A = CNSG.KVL02301A;
  ULONG highest = 0;
  // Reading starts at the client's first consignee and stops at the first row of another client;
  // number and key must both match. Taking the maximum makes the result independent of the order
  // of the rows. Consignees 1, 2 and 5 give 6, so gaps are not filled, and a client without
  // consignees gets 1.
  if (other.SetAt(KVL02310::FKID_CLIENTE) == Level::Benign)
    while (other.TryNext() == Level::Benign && ACNSG.KVL02301 == CNSG.KVL02301 &&
           text::Clip(ACNSG.KVL02301A.View()) == text::Clip(CNSG.KVL02301A.View()))
      highest = std::max(highest, ACNSG.KVL02302);
  other.Close();
  return highest + 1;
}

// The clients by name, each with its number and key.
std::vector<FileDropClass::Row> ClientRows() {
  std::vector<FileDropClass::Row> rows;
  FileManager& clients = *Access::KVL00100;
  if (clients.Open() != Level::Benign) return rows;
  // The list and the form join the client into this same buffer, so its record is put back once
  // the table has been read through.
  const RecordCopy kept = clients.SaveBuffer();
  clients.ClearBuffer();
  if (clients.Set(&KVL00100::AKNOMBRE) == Level::Benign)
    while (clients.TryNext() == Level::Benign)
      rows.push_back({std::string(text::Clip(CTE.KVL00102.View())), std::to_string(CTE.KVL00101),
                      std::string(text::Clip(CTE.KVL00101A.View()))});
  clients.RestoreBuffer(kept);
  clients.Close();
  return rows;
}

// The client drop list of one open form: filled once, on the record's
// client when it has one; a choice copies the client's number and key into
// the record and, on an insert, proposes the consignee number.
class ClientDrop : public FileDropClass {
 public:
  ClientDrop(FormManager& form, ui::Window& window) : form_(form), window_(window) {
    Init(window, kClientDrop, [] { return ClientRows(); });
    // stoul would throw on text that is not a number, but this cell was made with std::to_string
    // in ClientRows.
    AddUpdateField(2, [](const std::string& number) { CNSG.KVL02301 = static_cast<ULONG>(std::stoul(number)); });
    // The consignee number is proposed here and not with the client's number, because
    // NextConsignee compares both parts of the client and needs them in the record. On a change
    // the existing consignee number is kept, even if the client is switched.
    AddUpdateField(3, [this](const std::string& key) {
      CNSG.KVL02301A = key;
      if (form_.Request == Request::Insert) CNSG.KVL02302 = NextConsignee();
      window_.Display();
    });
  }
  void Reset(bool) override {
    // Later resets do nothing, so the list is not read again and the user's choice is not moved
    // back to the client the record had at the start.
    if (loaded_) return;
    loaded_ = true;
    ResetQueue();
    const std::string number = std::to_string(CNSG.KVL02301);
    const std::string key(text::Clip(CNSG.KVL02301A.View()));
    // Read again only to find the client's position. Both readings go through ClientRows in name
    // order, so row i here is entry i + 1 of the drop list.
    const std::vector<Row> rows = ClientRows();
    // Number and key must both agree. A new record, with number 0 and a blank key, selects
    // nothing.
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i][1] == number && rows[i][2] == key && (CNSG.KVL02301 != 0 || !key.empty()))
        window_.Set(kClientDrop, ui::Prop::Selected, static_cast<std::int64_t>(i + 1));
  }

 private:
  FormManager& form_;
  ui::Window& window_;
  bool loaded_ = false;
};

}  // namespace

const Member& Consignatarios() {
  // Built on the first call and shared by the list, the report and the form, so nothing that
  // belongs to one open window may be kept in it; that state lives in the ListWindow or in the
  // ClientDrop.
  static const Member m = [] {
    Member c{Access::KVL02300, Relate::KVL02300};
    c.title = "Consignatarios";
    c.captionReport = "Reporte";
    c.asksPermission = false;
    const FieldRef cityName{Access::KVL01200, KVL01200::F::KVL01202}, stateName{Access::KVL01300, KVL01300::F::KVL01302},
        clientName{Access::KVL00100, KVL00100::F::KVL00102};
    // These joins bring in the city, state and client of each consignee. The name columns depend
    // on them, and so does the city line of the report, which reads CCIU and CEST directly.
    c.joins = {Related(Access::KVL01200, KVL02300::FKID_CIUDAD),
               Related(Access::KVL01300, KVL02300::FKID_ESTADO),
               Related(Access::KVL00100, KVL02300::FKID_CLIENTE)};
    using ui::Align;
    // ShowAddress finds its texts by position, counting from 0: "Dirección Uno" is 6, "Ciudad" 9,
    // "Teléfono" 11 and "Fax" 12. Inserting or moving a column means changing those constants too.
    // The last two columns have width 0 and carry the city and state numbers without showing them.
    c.columns = {{"Cliente", 32, Align::Right, "n_6", KVL02300::F::KVL02301},
                 {"Cliente", 32, Align::Left, "s6", KVL02300::F::KVL02301A},
                 {"Razón Social", 150, Align::Left, "s50", clientName},
                 {"Consig.", 25, Align::Right, "n_3", KVL02300::F::KVL02302},
                 {"Nombre", 150, Align::Left, "s50", KVL02300::F::KVL02303},
                 {"Responsable:", 100, Align::Left, "s40", KVL02300::F::KVL02304},
                 {"Dirección Uno", 100, Align::Left, "s40", KVL02300::F::KVL02305},
                 {"Dirección Dos", 100, Align::Left, "s40", KVL02300::F::KVL02306},
                 {"Dirección Tres", 100, Align::Left, "s40", KVL02300::F::KVL02307},
                 {"Ciudad", 100, Align::Left, "s30", cityName},
                 {"Estado", 100, Align::Left, "s30", stateName},
                 {"Teléfono", 50, Align::Left, "p<<##-##-##p", KVL02300::F::KVL02310},
                 {"Fax", 50, Align::Left, "p<<##-##-##p", KVL02300::F::KVL02311},
                 {"Ciudad", 0, Align::Right, "n4", KVL02300::F::KVL02308},
                 {"Estado", 0, Align::Right, "n3", KVL02300::F::KVL02309}};
    // A client is identified by its number and its key together, so the choice sets both fields;
    // the city and state tabs need only one.
    ChosenRow byClient{"Selecciona Cliente",
                       "BrowseKVL00100",
                       clientName,
                       {{KVL02300::F::KVL02301, {Access::KVL00100, KVL00100::F::KVL00101}}, {KVL02300::F::KVL02301A, {Access::KVL00100, KVL00100::F::KVL00101A}}},
                       " del cliente "};
    c.tabs = {{"&1) Por Consignatario", &KVL02300::PKID_CONSIGNA, "", "", LocatorKind::Incremental},
              {"&2) Por Cliente", &KVL02300::FKID_CLIENTE, "", "", LocatorKind::Incremental, {}, byClient},
              {"&3) Por Ciudad", &KVL02300::FKID_CIUDAD, "", "", LocatorKind::Incremental, {},
               Chosen("Selecciona Cliudad", "BrowseKVL01200", cityName, KVL02300::F::KVL02308, {Access::KVL01200, KVL01200::F::KVL01201},
                      " de la ciudad ")},
              {"&4) Por Estado", &KVL02300::FKID_ESTADO, "", "", LocatorKind::Incremental, {},
               Chosen("Selecciona Estado", "BrowseKVL01300", stateName, KVL02300::F::KVL02309, {Access::KVL01300, KVL01300::F::KVL01301},
                      " del estado ")}};
    c.addControls = DeclareAddress;
    c.opened = [](ListWindow& w) {
      BrowseClass::Palette& p = w.list.Colours;
      p.text = ui::Rgb(0, 128, 0);
      p.oddRow = ui::Rgb(255, 255, 202);
      p.evenRow = ui::Rgb(255, 255, 255);
      p.selectedText = ui::Rgb(0, 0, 0);
      p.selectedBackground = ui::None;
      p.tab = ui::Rgb(0, 128, 0);
    };
    // The address is refreshed after every event and not only after a new selection, so it also
    // follows scrolling, a change of tab and a reload of the list.
    c.afterEvent = [](ListWindow& w, const ui::Event& e) {
      // The client key kind, once the window has opened.
      if (e.kind == ui::EventKind::OpenWindow)
        ShowKeyPart(w, NumericKeys(Access::KVL01000, KVL01000::F::KVL01001), {.tabs = false});
      ShowAddress(w);
    };

    c.reportTitle = "Reporte de consignatarios";
    // Two columns do not print the field they name: QCONSIGNA takes the running count and
    // QDIRECCION the current address line, both set by ConsigneeEntries just before each entry is
    // added.
    c.print = {{"QCONSIGNA", KVL02300::F::KVL02302, 0, [] { return report::Value(t_consignee); }},
               {"QIDENTIFICADOR", KVL02300::F::KVL02302},
               {"QDESCRIPCION", KVL02300::F::KVL02303, 40},
               {"QRESPONSABLE", KVL02300::F::KVL02304},
               {"QTEL", KVL02300::F::KVL02310},
               {"QFAX", KVL02300::F::KVL02311},
               {"QDIRECCION", KVL02300::F::KVL02305, 40, [] { return report::Value(t_addressLine); }}};
    c.printRows = ConsigneeEntries;
    // The first five columns form the header line, and groupColumns must keep matching that count.
    // The sixth starts at 600 like "Razón Social", so the address lines are printed directly below
    // the name.
    c.reportColumns = {{"Iden.", 0, 500, "n_3b", "QIDENTIFICADOR", report::HAlign::Right},
                       {"Razón Social", 600, 2800, "s40", "QDESCRIPCION"},
                       {"Responsable", 3500, 2600, "s40", "QRESPONSABLE"},
                       {"Teléfono", 6200, 900, "p<<##-##-##pb", "QTEL"},
                       {"Fax", 7200, 900, "p<<##-##-##pB", "QFAX"},
                       {"", 600, 2800, "s40", "QDIRECCION"}};
    // Each consignee read heads its own address lines.
    c.groupColumns = 5;
    // Two columns of 40 characters and the telephones need a landscape page.
    c.landscape = true;

    c.entity = "Consignatario";
    c.reservesInsert = false;
    const auto lookup = [](AccessRef table, storage::FieldName id, const storage::KeyDesc* key, const char* picker,
                           const char* tip, FieldRef shown) {
      return Lookup{table, id, key, picker, tip, shown, "s30"};
    };
    // The two client fields are hidden because the user does not type them; the client drop list
    // above them fills both.
    c.form = {{.prompt = "", .field = KVL02300::F::KVL02301, .picture = "n_6", .tip = "", .hidden = true},
              {.prompt = "", .field = KVL02300::F::KVL02301A, .picture = "s6", .tip = "", .hidden = true},
              {"Consignatario:", KVL02300::F::KVL02302, "n_3", ""},
              {"Razón Social:", KVL02300::F::KVL02303, "s50", ""},
              {"Responsable:", KVL02300::F::KVL02304, "s40", ""},
              {"Calle y Número:", KVL02300::F::KVL02305, "s40", ""},
              {"Entre calles:", KVL02300::F::KVL02306, "s40", ""},
              {"Colonia:", KVL02300::F::KVL02307, "s40", ""},
              // Four digits: the table takes cities up to 9999.
              {"Ciudad:", KVL02300::F::KVL02308, "n_4", "", true, true,
               lookup(Access::KVL01200, KVL01200::F::KVL01201, &KVL01200::PKID_CIUDAD, "BrowseKVL01200", "Busca Ciudad", cityName)},
              {"Estado:", KVL02300::F::KVL02309, "n3", "", true, true,
               lookup(Access::KVL01300, KVL01300::F::KVL01301, &KVL01300::PKID_ESTADO, "BrowseKVL01300", "Busca Estado", stateName)},
              {"Teléfono:", KVL02300::F::KVL02310, "p<<##-##-##pB", ""},
              {"Fax:", KVL02300::F::KVL02311, "p<<##-##-##pB", ""}};
    // The list is declared without a field or rows of its own: ClientDrop, attached below, fills
    // it and copies the choice into the record.
    c.formPart.declare = [](ui::WindowModel& model) {
      // The client comes first, above the consignee's fields.
      model.controls.insert(model.controls.begin(),
                            {d::Prompt(kClientPrompt, "Cliente:"), d::DropList(kClientDrop, "", {})});
    };
    c.formPart.attach = [](FormManager& form, ui::Window& window) -> std::shared_ptr<void> {
      // The form is handed only a reference, so the returned pointer is what keeps the drop list
      // alive and has to be held for as long as the form runs.
      auto drop = std::make_shared<ClientDrop>(form, window);
      form.AddItem(*drop);
      return drop;
    };
    return c;
  }();
  return m;
}

KVL_CATALOG_PROCEDURES(Consignatarios, BrowseKVL02300, ReporteKVL02300, UpdateKVL02300);

const Member& SelectorDeCiudades() {
  static const Member m = [] {
    // Cities are read through KVL01210, which has the fields of KVL01200 but its own access and
    // keys, so browsing here does not move the city record that another list or form has joined.
    Member c{Access::KVL01210, Relate::KVL01210};
    c.title = "Selecciona Ciudades";
    c.asksPermission = false;
    // A pure picker: rows can be chosen, but not added, changed, deleted or printed from here.
    c.selectOnly = true;
    c.canInsert = c.canChange = c.canDelete = c.canReport = false;
    c.popupMenu = false;
    const FieldRef id{Access::KVL01210, KVL01200::F::KVL01201}, name{Access::KVL01210, KVL01200::F::KVL01202},
        area{Access::KVL01210, KVL01200::F::KVL01203};
    c.columns = {{"Iden", 25, ui::Align::Right, "n4", id},
                 {"Descripción", 150, ui::Align::Left, "s30", name},
                 {"Area", 22, ui::Align::Right, "n_3", area}};
    // The number is searched as it is typed from its first digit, whereas the description matches
    // text anywhere in the name.
    c.tabs = {{"&1) Por Identificador", &KVL01210::PKID_CIUDAD, "Identificador:", "n_4B", LocatorKind::Incremental},
              {"&2) Por Descripción", &KVL01210::AKDESCRIP, "Descripción:", "s30", LocatorKind::Contains}};
    // Odd rows white, even rows tinted: the other way round from the standard list.
    c.opened = [](ListWindow& w) {
      w.list.Colours.oddRow = BrowseColours::EvenRow;
      w.list.Colours.evenRow = BrowseColours::OddRow;
    };
    return c;
  }();
  return m;
}

void BrowseKVL01210() { BrowseCatalog(SelectorDeCiudades()); }

// Registers the picker under its name, so that it can be opened by a string, as the lookups above
// do with "BrowseKVL01200".
static const Registration reg(SelectorDeCiudades, {{"BrowseKVL01210", BrowseKVL01210}});

}  // namespace kvl

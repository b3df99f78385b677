// The review's run: the walk over the range and the checks of each document.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/read_fields.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/registry.h"
#include "tables/documents.h"
#include "tables/receivables.h"
#include "tables/sales.h"
#include "utilities/document_review/document_review.h"

namespace kvl::docreview {

namespace {

const Number kTolerance = Number::Parse("0.1");
const Number kHundred = Number(100);

bool Differs(const Number& a, const Number& b) { return Abs(a - b) > kTolerance; }

// The type as the findings write it: 4 characters, trailing blanks kept.
template <class Doc>
std::string TypeText(const Doc& doc) {
  std::string type(text::Truncate(doc.KVL02801.View(), 4));
  type.append(4 - text::CharCount(type), ' ');
  return type;
}

// What one page's documents share: whether their type and each movement type
// they were posted with are on file, each read once per page.
struct PageLookups {
  std::optional<bool> type;
  std::map<ULONG, bool> movementTypes;
};

void AddFinding(std::vector<QIMPRIME>& rows, std::string_view type, ULONG folio, std::string text,
                const Number& actual, const Number& computed) {
  QIMPRIME r;
  r.QSERIE = type;
  r.QFOLIO = folio;
  r.QDESCRIPCION = std::move(text);
  r.QRIMPORTE = actual;
  r.QCIMPORTE = computed;
  rows.push_back(std::move(r));
}

// What a document checked inside a page keeps for the steps after it: its
// key and its findings so far (the record itself is not copied).
struct Checked {
  Str<4> type;
  ULONG folio = 0;
  std::string typeText;  // as the findings write it
  bool read = false;      // in the date range
  bool invoices = false;  // goes on to the invoice checks
  std::vector<QIMPRIME> rows;
};

// The electronic-invoice checks of a document, after its other findings.
void CheckInvoices(Checked& c, const InvoiceChecks& checks, bool rebuild) {
  const LONG folio = static_cast<LONG>(c.folio);
  const BYTE update = rebuild ? 1 : 0;
  const std::string prefix = "El documento " + c.typeText + Format(c.folio, "n_6");
  if (checks.originalString && checks.originalString(c.typeText, folio, folio, update) != 0)
    AddFinding(c.rows, c.type.View(), c.folio, prefix + " tiene errores en la Cadena Original", 0, 0);
  if (checks.seal && checks.seal(c.typeText, folio, folio, update) != 0)
    AddFinding(c.rows, c.type.View(), c.folio, prefix + " tiene errores en la Sello Digital", 0, 0);
}

// The fields of a document the checks use, under the record's own names.
struct Doc {
  Str<4> KVL02801;
  ULONG KVL02802 = 0, KVL02803 = 0;
  Str<6> KVL02803A;
  LONG KVL02805 = 0;
  Decimal<11, 6> KVL02812;
  Decimal<5, 2> KVL02813, KVL02814, KVL02815;
  Decimal<11, 2> KVL02821, KVL02822, KVL02823, KVL02824, KVL02825;
  ULONG KVL02830 = 0;
  BYTE KVL02831 = 0;
  explicit Doc(const KVL02800& r)
      : KVL02801(r.KVL02801), KVL02802(r.KVL02802), KVL02803(r.KVL02803), KVL02803A(r.KVL02803A),
        KVL02805(r.KVL02805), KVL02812(r.KVL02812), KVL02813(r.KVL02813), KVL02814(r.KVL02814),
        KVL02815(r.KVL02815), KVL02821(r.KVL02821), KVL02822(r.KVL02822), KVL02823(r.KVL02823),
        KVL02824(r.KVL02824), KVL02825(r.KVL02825), KVL02830(r.KVL02830), KVL02831(r.KVL02831) {}
};

// The rows of the page's documents in the tables read by document key,
// each table read once a page over the page's folios, by folio in key order.
struct PageRows {
  std::map<ULONG, std::vector<KVL02820>> charges;
  std::map<ULONG, std::vector<KVL02900>> lines;
  std::map<ULONG, std::vector<KVL02910>> goods;
  std::map<ULONG, KVL02830> waybills;
  std::map<std::pair<ULONG, ULONG>, KVL01800> receivables;  // by movement type and folio

  template <class Row>
  static const std::vector<Row>& Of(const std::map<ULONG, std::vector<Row>>& rows, ULONG folio) {
    static const std::vector<Row> none;
    const auto found = rows.find(folio);
    return found == rows.end() ? none : found->second;
  }
};

// Every record of the table from (type, first) on in key order while its
// type is the one walked and its folio at most last, handed to each. A key
// led by another component (leadField) walks the records of its value lead.
template <class Row>
void ReadFolios(FileManager& file, Row& buffer, Str<4> Row::*typeField, ULONG Row::*folioField,
                const storage::KeyDesc& key, const std::string& type, ULONG first, ULONG last,
                const std::function<void(ULONG folio)>& each, ULONG Row::*leadField = nullptr, ULONG lead = 0) {
  if (file.UseFile() != Level::Benign) return;
  file.ClearBuffer();
  if (leadField) buffer.*leadField = lead;
  buffer.*typeField = type;
  buffer.*folioField = first;
  if (file.SetAt(key) != Level::Benign) return;
  ReadOn(file, [&] {
    const ULONG folio = buffer.*folioField;
    if ((leadField && buffer.*leadField != lead) || text::CompareFolded((buffer.*typeField).View(), type) != 0 ||
        folio > last)
      return false;
    each(folio);
    return true;
  });
}

PageRows ReadPageRows(const std::string& type, ULONG first, ULONG last, const std::set<ULONG>& movementTypes) {
  PageRows rows;
  for (const ULONG movementType : movementTypes)
    ReadFolios(
        *Access::KVL01800, MPCAR, &KVL01800::KVL01803, &KVL01800::KVL01804, KVL01800::PKMPASEFO, type, first, last,
        [&](ULONG folio) { rows.receivables.try_emplace({movementType, folio}, MPCAR); }, &KVL01800::KVL01802,
        movementType);
  ReadFolios(*Access::KVL02820, VDOC, &KVL02820::KVL02821, &KVL02820::KVL02822, KVL02820::FKID_DOCTO, type, first,
             last, [&](ULONG folio) { rows.charges[folio].push_back(VDOC); });
  ReadFolios(*Access::KVL02900, DDOC, &KVL02900::KVL02901, &KVL02900::KVL02902, KVL02900::PKDETALLE, type, first,
             last, [&](ULONG folio) { rows.lines[folio].push_back(DDOC); });
  ReadFolios(*Access::KVL02910, DCPOR, &KVL02910::KVL02911, &KVL02910::KVL02912, KVL02910::PKDETALLE, type, first,
             last, [&](ULONG folio) { rows.goods[folio].push_back(DCPOR); });
  ReadFolios(*Access::KVL02830, CPOR, &KVL02830::KVL02831, &KVL02830::KVL02832, KVL02830::PKID_DOCUMENTO, type,
             first, last, [&](ULONG folio) { rows.waybills.try_emplace(folio, CPOR); });
  return rows;
}

class DocumentCheck {
 public:
  DocumentCheck(const Doc& doc, const Settings& settings, std::vector<QIMPRIME>& rows, PageLookups& lookups,
                const PageRows& page)
      : doc_(doc), settings_(settings), rows_(rows), lookups_(lookups), page_(page), type_(TypeText(doc)) {
    prefix_ = "El documento " + type_ + Format(doc.KVL02802, "n_6");
  }

  // Steps on a document that is not cancelled; false when the document gets
  // no further check (its type is gone, or its posting is missing).
  bool Amounts() {
    std::optional<bool>& type = lookups_.type;
    if (!type) type = Fetch(KVL02100::PKID_TIPODOCTO, doc_.KVL02801);
    if (!*type) return false;
    CashClient();
    Totals();
    return Receivables();
  }

 private:
  void Add(std::string text, const Number& actual, const Number& computed) {
    AddFinding(rows_, doc_.KVL02801.View(), doc_.KVL02802, std::move(text), actual, computed);
  }

  void CashClient() {
    if (doc_.KVL02803 != settings_.cashClient ||
        text::CompareClipped(doc_.KVL02803A.View(), settings_.cashKey) != 0)
      return;
    if (Fetch(KVL02840::PKENCABEZADO, doc_.KVL02801, doc_.KVL02802, "Cliente")) return;
    Add("El documento " + type_ + std::to_string(doc_.KVL02802) + " con cliente contado le faltan ecabezados", 0,
        0);
  }

  void Lines() {
    const std::string line = prefix_ + " en el renglon ";
    // 1 − the product of the three discount complements, exact.
    const auto complement = [](const Number& p) { return Number(1) - p / kHundred; };
    const Number factor = Number(1) - complement(doc_.KVL02813) * complement(doc_.KVL02814) *
                                          complement(doc_.KVL02815);
    for (const KVL02900& l : PageRows::Of(page_.lines, doc_.KVL02802)) {
      const Number subtotal = l.KVL02918, discount = l.KVL02919, ieps = l.KVL02920, vat = l.KVL02921;
      const std::string at = line + std::to_string(l.KVL02903);
      const Number computed =
          Number(l.KVL02910) * Number(l.KVL02911) * (Number(1) - Number(l.KVL02912) / kHundred);
      if (Differs(computed, subtotal)) Add(at + ", error en subtotal", subtotal, computed);
      if (settings_.percentDiscount) {
        const Number product = factor * subtotal;
        if (Differs(Round(product, 2), discount)) Add(at + ", error en descuentos", discount, product);
      }
      const Number lineIeps = (subtotal - discount) * Number(l.KVL02914) / kHundred;
      if (Differs(Round(lineIeps, 2), ieps)) Add(at + ", error en IEPS", ieps, lineIeps);
      const Number lineVat = (subtotal - discount + ieps) * Number(l.KVL02913) / kHundred;
      if (Differs(Round(lineVat, 2), vat)) Add(at + ", error en IVA", vat, lineVat);
      const Number total = subtotal - discount + ieps + vat;
      if (Differs(total, l.KVL02922)) Add(at + ", error en TOTAL", l.KVL02922, total);
      if (l.KVL02913 != 0) lineVatSet_ = false;
      subtotal_ = subtotal_ + subtotal;
      discount_ = discount_ + discount;
      ieps_ = ieps_ + ieps;
      vat_ = vat_ + vat;
    }
  }

  void Totals() {
    for (const KVL02820& c : PageRows::Of(page_.charges, doc_.KVL02802)) {
      other_ = other_ + Number(c.KVL02824);
      vat_ = vat_ + Number(c.KVL02825);
    }
    lineVatSet_ = true;
    Lines();
    // Toll lines are charged apart from the freight.
    for (const KVL02910& g : PageRows::Of(page_.goods, doc_.KVL02802))
      if (text::Upper(text::Truncate(g.KVL02914.View(), 5)) != "PEAJE") subtotal_ = subtotal_ + Number(g.KVL02920);
    const auto waybill = page_.waybills.find(doc_.KVL02802);
    retention_ = waybill != page_.waybills.end() ? Number(waybill->second.KVL02846) : Number();
    if (lineVatSet_) vat_ = doc_.KVL02824;
    if (discount_.IsZero()) discount_ = doc_.KVL02822;
    const Number total = subtotal_ - discount_ + other_ + ieps_ + vat_ - retention_;
    if (Differs(subtotal_, doc_.KVL02821) || Differs(discount_, doc_.KVL02822) || Differs(ieps_, doc_.KVL02823) ||
        Differs(vat_, doc_.KVL02824) || Differs(total, doc_.KVL02825))
      Add(prefix_ + " tiene totales incorrectos", doc_.KVL02825, total);
  }

  bool Receivables() {
    const ULONG movementType = doc_.KVL02830;
    if (movementType == 0) return true;
    const auto [known, added] = lookups_.movementTypes.try_emplace(movementType, false);
    if (added) known->second = Fetch(KVL01700::PKID_TIPOMOVIMIENTO, movementType);
    if (!known->second) {
      Add(prefix_ + " no esta registrado tipo de movimiento " + std::to_string(movementType) + " en cuentas por cobrar",
          doc_.KVL02825, 0);
      return false;
    }
    const auto parent = page_.receivables.find({movementType, doc_.KVL02802});
    if (parent == page_.receivables.end()) {
      Add(prefix_ + " no esta registrado en cuentas por cobrar", doc_.KVL02825, 0);
      return false;
    }
    const KVL01800& receivable = parent->second;
    const Number rate = doc_.KVL02812.IsZero() ? Number(1) : Number(doc_.KVL02812);
    const struct {
      Number document, receivable;
      const char* text;
    } compared[] = {{doc_.KVL02825, receivable.KVL01808, " con importe diferente en cuentas por cobrar"},
                    {doc_.KVL02824, receivable.KVL01815, " con IVA diferente en cuentas por cobrar"},
                    {retention_, receivable.KVL01822, " con Retención diferente en cuentas por cobrar"}};
    for (const auto& c : compared) {
      const Number converted = c.document * rate;
      if (Differs(Round(converted, 2), c.receivable)) Add(prefix_ + c.text, converted, c.receivable);
    }
    return true;
  }

  const Doc& doc_;
  const Settings& settings_;
  std::vector<QIMPRIME>& rows_;
  PageLookups& lookups_;
  const PageRows& page_;
  std::string type_, prefix_;
  Number subtotal_, discount_, other_, ieps_, vat_, retention_;
  bool lineVatSet_ = true;
};

}  // namespace

InvoiceChecks RegisteredChecks() {
  return {ui::FindFunction<CheckSignature>("ValidaCadena"), ui::FindFunction<CheckSignature>("ValidaSello")};
}

Settings ReadSettings() {
  Settings s;
  FileManager& sales = *Access::KVL02000;
  sales.ClearBuffer();
  if (sales.Set() != Level::Benign || sales.TryNext() != Level::Benign) return s;
  s.cashClient = CVTA.KVL02003;
  s.cashKey = text::Clipped(CVTA.KVL02003A.View());
  s.percentDiscount = text::Clip(CVTA.KVL02016.View()) == "Porcentaje";
  return s;
}

void Run(const Request& request, const Settings& settings, const InvoiceChecks& checks, Queue<QIMPRIME>& rows,
         const Progress& progress) {
  rows.Free();
  const ranges::DocumentRange& range = request.range;
  FileManager& documents = *Access::KVL02800;
  const std::int64_t records = documents.Records();
  const std::size_t total = records > 0 ? static_cast<std::size_t>(records) : 0;
  std::size_t done = 0;
  // A page of documents is read and checked under one read lock, each
  // document in the buffer as the page hands it over (the checks read other
  // tables only); the invoice checks, which may write and tell, run after
  // it, each after its document's rows. The walk then places itself after
  // the page's last document, so the checks may move the documents' buffer.
  constexpr int kPage = 256;
  const std::string type(text::Clip(range.type));
  ULONG next = static_cast<ULONG>(range.folioFrom < 0 ? 0 : range.folioFrom);
  std::vector<Checked> page;
  page.reserve(kPage);
  const std::vector<FileManager*> tables{Access::KVL02800, Access::KVL02100, Access::KVL02820, Access::KVL02830,
                                         Access::KVL02840, Access::KVL02900, Access::KVL02910, Access::KVL01700,
                                         Access::KVL01800};
  ReadPages(
      tables, kPage,
      [&]() -> int {
        // The page's reads fetch the fields the checks use (the invoice
        // checks after it read whole records again); the rows read by
        // document key are read once for the page's folios.
        using D = KVL02800::F;
        using L = KVL02900::F;
        const ReadFieldsOnly documentFields(
            documents, {D::KVL02801, D::KVL02802, D::KVL02803, D::KVL02803A, D::KVL02805, D::KVL02812, D::KVL02813,
                        D::KVL02814, D::KVL02815, D::KVL02821, D::KVL02822, D::KVL02823, D::KVL02824, D::KVL02825,
                        D::KVL02830, D::KVL02831});
        const ReadFieldsOnly lineFields(
            *Access::KVL02900, {L::KVL02901, L::KVL02902, L::KVL02903, L::KVL02910, L::KVL02911, L::KVL02912,
                                L::KVL02913, L::KVL02914, L::KVL02918, L::KVL02919, L::KVL02920, L::KVL02921,
                                L::KVL02922});
        const ReadFieldsOnly goodsFields(*Access::KVL02910, {KVL02910::F::KVL02914, KVL02910::F::KVL02920});
        const ReadFieldsOnly chargeFields(*Access::KVL02820, {KVL02820::F::KVL02824, KVL02820::F::KVL02825});
        const ReadFieldsOnly waybillFields(*Access::KVL02830, {KVL02830::F::KVL02846});
        const ReadFieldsOnly receivableFields(
            *Access::KVL01800, {KVL01800::F::KVL01808, KVL01800::F::KVL01815, KVL01800::F::KVL01822});
        const ReadFieldsOnly typeFields(*Access::KVL02100, {KVL02100::F::KVL02101});
        page.clear();
        documents.ClearBuffer();
        MDOC.KVL02801 = type;
        MDOC.KVL02802 = next;
        if (documents.SetAt(KVL02800::PKDOCUMENTO) != Level::Benign) return -1;
        bool past = false;
        std::vector<Doc> docs;
        docs.reserve(kPage);
        const int read = documents.File().nextPage(kPage, [&] {
          past = text::CompareFolded(MDOC.KVL02801.View(), type) != 0 ||
                 (range.folioTo != 0 && MDOC.KVL02802 > static_cast<ULONG>(range.folioTo));
          if (past) return false;
          docs.emplace_back(MDOC);
          return true;
        });
        std::set<ULONG> movementTypes;
        for (const Doc& doc : docs)
          if (doc.KVL02830 != 0) movementTypes.insert(doc.KVL02830);
        const PageRows pageRows = docs.empty() ? PageRows{}
                                               : ReadPageRows(type, docs.front().KVL02802, docs.back().KVL02802,
                                                              movementTypes);
        PageLookups lookups;
        for (const Doc& doc : docs) {
          Checked& c = page.emplace_back();
          c.type = doc.KVL02801.View();
          c.folio = doc.KVL02802;
          if (doc.KVL02805 < range.dateFrom || (range.dateTo != 0 && doc.KVL02805 > range.dateTo)) continue;
          c.read = true;
          DocumentCheck check(doc, settings, c.rows, lookups, pageRows);
          c.invoices = (doc.KVL02831 != 0 || check.Amounts()) && request.invoices;
          if (c.invoices) c.typeText = TypeText(doc);
        }
        const bool more = !past && read == kPage && !page.empty() && page.back().folio != 0xFFFFFFFFu;
        if (more) next = page.back().folio + 1;
        return more ? kPage : 0;
      },
      [&] {
        for (Checked& c : page) {
          ++done;
          if (progress) progress(done, total);
          if (!c.read) continue;
          if (c.invoices) CheckInvoices(c, checks, request.rebuild);
          for (const QIMPRIME& r : c.rows) rows.Add(r);
        }
      });
}

std::array<std::string, 2> Headings(const ranges::DocumentRange& range, std::string_view typeDescription) {
  const auto line = [](std::string s) { return std::string(text::Truncate(s, 100)); };
  std::string second = line("( " + Format(range.dateFrom, "d06") + " - " + Format(range.dateTo, "d06") + " ), " +
                            text::Clipped(typeDescription));
  second = line(text::Clipped(second) + " del Folio " +
                (range.folioFrom != 0 ? Format(range.folioFrom, "n_6") : std::string("Inicial")));
  second = line(text::Clipped(second) + " al " +
                (range.folioTo != 0 ? Format(range.folioTo, "n_6") : std::string("Final")));
  return {kReportTitle, second};
}

}  // namespace kvl::docreview

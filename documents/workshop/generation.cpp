#include "documents/workshop/generation.h"

#include <algorithm>
#include <map>
#include <optional>

#include "common/fleet/equipment_kind.h"
#include "common/folios/folios.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/maintenance_plans.h"
#include "tables/sales.h"
#include "tables/work_orders.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/abc/files/read_fields.h"
#include "runtime/abc/files/read_pages.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/storage/storage.h"
#include "runtime/core/datetime.h"
#include "runtime/core/decimal.h"
#include "runtime/core/text.h"

namespace kvl::workshop {

namespace {

// A failed write: its notice, and the whole run undone.
struct Refused {
  std::string notice;
};

void Write(FileManager& f, bool insert, const char* notice = nullptr) {
  if ((insert ? f.TryInsert() : f.TryUpdate()) == Level::Benign) return;
  if (notice) throw Refused{notice};
  const std::string text = f.File().error().text;
  throw Refused{text.empty() ? std::string(kDocumentNotSaved) : text};
}

// One line gathered for the document being built.
// A line of the document being built: work order, equipment kind (10
// characters), equipment, task, line number, description, price.
struct Line {
  ULONG qOrden = 0;
  std::string qEquipo;
  ULONG qUnidad = 0;
  ULONG qTarea = 0;
  ULONG qRenglon = 0;
  std::string qDescrip;
  Decimal<11, 2> qPrecio;
};

std::vector<FileManager*> Written() {
  return {Access::KVL09800, Access::KVL02800, Access::KVL02810, Access::KVL02820, Access::KVL02830,
          Access::KVL02840, Access::KVL02900, Access::KVL02100, Access::KVL02860, Access::KVL02000};
}

std::vector<FileManager*> Read() {
  return {Access::KVL09910, Access::KVL09100, Access::KVL00120, Access::KVL00140, Access::KVL00600};
}

// What a run takes of its client.
struct Client {
  bool terms = false;  // the client's sales terms are on file
  LONG days = 0;
  ULONG collaborator = 0;
  std::vector<std::pair<decltype(KVL00140::KVL00142), decltype(KVL00140::KVL00143)>> classes;
};

class Run {
 public:
  Run(const GenerationRequest& r, ULONG vat, ULONG maxLines) : r_(r), vat_(vat), max_(maxLines) {
    type_ = text::Clipped(r.type);
  }

  void Order(ULONG id) {
    if (id == 0) return;
    // The order as stored now, held until the commit: another station's
    // stamp, cancellation, reopening or deletion since the window listed it
    // skips it.
    if (!FetchForUpdate(KVL09800::PKID_ORDEN, id)) return;
    if (!EMAN.KVL09823.Blank() || EMAN.KVL09824 != 0 || EMAN.KVL09819 != 0 || EMAN.KVL09804 == 0) return;
    const std::string kind = text::Left(fleet::StoredKind(EMAN.KVL09805.View()), 10);
    const ULONG equipment = EMAN.KVL09806;
    const bool described = !text::Clip(r_.description).empty();
    // The order's tasks and prices, in one read.
    std::vector<std::pair<ULONG, Decimal<11, 2>>> tasks;
    {
      const ReadFieldsOnly only(*Access::KVL09910, {KVL09910::F::KVL09912, KVL09910::F::KVL09918});
      ReadEqual(*Access::KVL09910, KVL09910::FKID_ORDEN, 1, [id] { TMAN.KVL09911 = id; }, [&tasks] {
        tasks.emplace_back(TMAN.KVL09912, TMAN.KVL09918);
        return true;
      });
    }
    for (const auto& [task, price] : tasks) {
      Line l;
      l.qOrden = id;
      l.qEquipo = kind;
      l.qUnidad = equipment;
      l.qTarea = task;
      l.qPrecio = price;
      if (described) {
        l.qRenglon = 1;
        l.qDescrip = text::Clipped(r_.description);
      } else {
        const std::optional<std::string>& text = TaskText(task);
        if (!text) continue;
        if (++count_ > max_) {
          Document();
          count_ = 1;
        }
        l.qRenglon = count_;
        l.qDescrip = *text;
      }
      subtotal_ += Number(l.qPrecio);
      QDETALLE_.push_back(std::move(l));
    }
    if (!subtotal_.IsZero()) Document();
    QDETALLE_.clear();
    count_ = 0;
    subtotal_ = Decimal<11, 2>();
  }

  const std::vector<ULONG>& Folios() const { return folios_; }

 private:
  // The task's description, read once a run; nothing when the task is not
  // on file.
  const std::optional<std::string>& TaskText(ULONG task) {
    auto [at, added] = taskTexts_.try_emplace(task);
    if (added && Fetch(KVL09100::PKID_TAREA, task)) at->second = text::Left(TMTO.KVL09102.View(), 50);
    return at->second;
  }

  // The client's terms and classifier values, read once a run (inside its
  // transaction, at the first document).
  const Client& ClientOf() {
    if (client_) return *client_;
    Client& c = client_.emplace();
    c.terms = Fetch(KVL00120::PKID_CLIENTE, r_.client, r_.clientKey);
    c.days = VCTE.KVL00122;
    c.collaborator = VCTE.KVL00126;
    Access::KVL00140->ClearBuffer();
    CCLA.KVL00141 = r_.client;
    CCLA.KVL00141A = r_.clientKey;
    if (Access::KVL00140->SetAt(KVL00140::FKID_CLIENTE) == Level::Benign)
      while (Access::KVL00140->TryNext() == Level::Benign && CCLA.KVL00141 == r_.client &&
             text::CompareFolded(CCLA.KVL00141A.View(), r_.clientKey) == 0)
        c.classes.emplace_back(CCLA.KVL00142, CCLA.KVL00143);
    return c;
  }

  // Writes the gathered lines as one document, then starts the next.
  void Document() {
    if (!QDETALLE_.empty()) Factura();
    QDETALLE_.clear();
    subtotal_ = Decimal<11, 2>();
  }

  // The first free folio from the one asked for. Every folio below the last
  // one this run took is taken (the counter lock keeps other stations out
  // until the commit), so the search goes on from there.
  ULONG FreeFolio() {
    SaveFailure locked;
    const std::optional<ULONG> free = folios::LockFreeFolio(type_, std::max(r_.folio, next_), locked);
    if (!free) throw Refused{locked.text.empty() ? std::string(kDocumentNotSaved) : locked.text};
    next_ = *free + 1;
    return *free;
  }

  void Factura() {
    const ULONG folio = FreeFolio();
    // The type as the folio lock read it, inside this transaction.
    const KVL02100& type = TDOC;
    // An electronic type issues only folios it was approved for, dated
    // within its validity.
    if (folios::IsCertified(type)) {
      if (!folios::WithinValidity(type, r_.date)) throw Refused{kOutsideValidity};
      if (!folios::WithinApprovedFolios(type, folio)) throw Refused{kOutsideApproved};
    }
    const std::string series(type.KVL02161.View());
    const LONG now = Clock();
    // The client's terms, then the header.
    const Client& client = ClientOf();
    Access::KVL02800->ClearBuffer();
    MDOC.KVL02801 = type_;
    MDOC.KVL02802 = folio;
    MDOC.KVL02803 = r_.client;
    MDOC.KVL02803A = r_.clientKey;
    MDOC.KVL02805 = r_.date;
    MDOC.KVL02806 = r_.date;
    if (client.terms) {
      MDOC.KVL02806 = static_cast<ULONG>(r_.date + client.days);
      MDOC.KVL02809 = client.collaborator;
    }
    MDOC.KVL02810 = kHeaderDescription;
    MDOC.KVL02821 = subtotal_;
    MDOC.KVL02824 = Number(vat_) * Number(subtotal_) / Number(100);
    MDOC.KVL02825 = Number(MDOC.KVL02821) + Number(MDOC.KVL02824);
    MDOC.KVL02832 = vat_;
    Write(*Access::KVL02800, true);
    // Electronic-invoice row with the time of the save.
    if (Fetch(KVL02860::PKID_DOCUMENTO, type_, folio)) {
      FEDOC.KVL02863 = static_cast<ULONG>(now);
      Write(*Access::KVL02860, false, kInvoiceRowNotSaved);
    } else {
      Access::KVL02860->ClearBuffer();
      FEDOC.KVL02861 = type_;
      FEDOC.KVL02862 = folio;
      FEDOC.KVL02863 = static_cast<ULONG>(now);
      FEDOC.KVL02873 = series;
      Write(*Access::KVL02860, true, kInvoiceRowNotSaved);
    }
    // The client's classifier values.
    for (const auto& [classifier, value] : client.classes) {
      Access::KVL02810->ClearBuffer();
      DCLA.KVL02811 = type_;
      DCLA.KVL02812 = folio;
      DCLA.KVL02813 = classifier;
      DCLA.KVL02814 = value;
      Write(*Access::KVL02810, true);
    }
    Lines(folio);
    // Counters raised to the folio, the last document's date and time only
    // forwards (an earlier document's later time too).
    folios::SavedDocument saved;
    saved.type = type_;
    saved.folio = folio;
    saved.date = r_.date;
    saved.time = now;
    saved.earlierKeepsLaterTime = true;
    saved.typeNotSaved = kTypeNotSaved;
    saved.settingsNotSaved = kSettingsNotSaved;
    SaveFailure failure;
    if (!folios::RaiseFolioCounter(saved, failure)) throw Refused{ShownText(failure)};
    folios_.push_back(folio);
  }

  // The line's values over a line record (one summed line adds to it).
  void Apply(const Line& l, KVL02900& d) const {
    d.KVL02904 = l.qTarea;
    d.KVL02904A = "";
    d.KVL02905 = l.qDescrip;
    d.KVL02909 = "NO";
    d.KVL02911 = Number(1);
    d.KVL02913 = vat_;
    d.KVL02918 = Number(d.KVL02918) + Number(l.qPrecio);
    d.KVL02910 = d.KVL02918;
    d.KVL02921 = Number(d.KVL02918) * Number(vat_) / Number(100);
    d.KVL02922 = Number(d.KVL02918) + Number(d.KVL02921);
  }

  // The document's lines, then its waybill-data row and the order's stamp.
  // A new folio has no lines: they are made in memory and written in few
  // statements. Lines left on file under the folio are added to one by one.
  void Lines(ULONG folio) {
    if (QDETALLE_.empty()) return;
    bool stored = false;
    ReadEqual(*Access::KVL02900, KVL02900::PKDETALLE, 2,
              [&] {
                DDOC.KVL02901 = type_;
                DDOC.KVL02902 = folio;
              },
              [&stored] { return !(stored = true); });
    if (stored) {
      for (const Line& l : QDETALLE_) {
        const bool there = Fetch(KVL02900::PKDETALLE, type_, folio, l.qRenglon);
        if (!there) {
          Access::KVL02900->ClearBuffer();
          DDOC.KVL02901 = type_;
          DDOC.KVL02902 = folio;
          DDOC.KVL02903 = l.qRenglon;
        }
        Apply(l, DDOC);
        Write(*Access::KVL02900, !there);
      }
    } else {
      Access::KVL02900->ClearBuffer();
      std::vector<KVL02900> rows;
      for (const Line& l : QDETALLE_) {
        if (rows.empty() || rows.back().KVL02903 != l.qRenglon) {
          KVL02900& d = rows.emplace_back(DDOC);
          d.KVL02901 = type_;
          d.KVL02902 = folio;
          d.KVL02903 = l.qRenglon;
        }
        Apply(l, rows.back());
      }
      std::vector<const void*> records;
      records.reserve(rows.size());
      for (const KVL02900& d : rows) records.push_back(&d);
      std::size_t added = 0;
      if (Access::KVL02900->TryInsertRows(records, added) != Level::Benign) {
        const std::string text = Access::KVL02900->File().error().text;
        throw Refused{text.empty() ? std::string(kDocumentNotSaved) : text};
      }
    }
    Equipment(QDETALLE_.front(), folio);
  }

  // The waybill-data row of the serviced equipment, and the order stamped
  // with the document.
  void Equipment(const Line& l, ULONG folio) {
    Access::KVL02830->ClearBuffer();
    CPOR.KVL02831 = type_;
    CPOR.KVL02832 = folio;
    CPOR.KVL02838 = l.qUnidad;
    CPOR.KVL02841 = l.qEquipo;
    // No origin client is written: the client pays, as the form writes it,
    // so that a later posting finds the document's client.
    CPOR.KVL02847 = "Cliente";
    const KVL02830 row = CPOR;
    if (Fetch(KVL09800::PKID_ORDEN, l.qOrden)) {
      CPOR = row;
      CPOR.KVL02836 = std::to_string(EMAN.KVL09807);
      EMAN.KVL09823 = type_;
      EMAN.KVL09824 = folio;
      Write(*Access::KVL09800, false);
    } else {
      CPOR = row;
    }
    Write(*Access::KVL02830, true);
  }

  const GenerationRequest& r_;
  std::string type_;
  ULONG vat_ = 0;
  ULONG max_ = kDefaultLines;
  ULONG count_ = 0;
  ULONG next_ = 0;  // where the next folio search starts
  Decimal<11, 2> subtotal_;
  std::vector<Line> QDETALLE_;
  std::vector<ULONG> folios_;
  std::map<ULONG, std::optional<std::string>> taskTexts_;
  std::optional<Client> client_;
};

}  // namespace

std::vector<std::pair<ULONG, ULONG>> FolioRanges(std::vector<ULONG> folios) {
  std::sort(folios.begin(), folios.end());
  folios.erase(std::unique(folios.begin(), folios.end()), folios.end());
  std::vector<std::pair<ULONG, ULONG>> ranges;
  for (ULONG f : folios) {
    if (!ranges.empty() && ranges.back().second + 1 == f) ranges.back().second = f;
    else ranges.emplace_back(f, f);
  }
  return ranges;
}

GenerationOutcome Generate(const GenerationRequest& r, int waitSeconds) {
  GenerationOutcome o;
  std::vector<FileManager*> tables = Written();
  for (FileManager* f : Read()) tables.push_back(f);
  const OpenTables open(tables);
  // The general VAT of the sales settings and the type's lines per document.
  // A read the database failed is no VAT and no type: nothing is generated.
  const storage::FailureWatch settingsRead;
  Access::KVL02000->Set();
  if (Access::KVL02000->TryNext() != Level::Benign) Access::KVL02000->ClearBuffer();
  ULONG vat = 0;
  if (CVTA.KVL02018 != 0 && Fetch(KVL00600::PKID_IVA, CVTA.KVL02018) && IVA.KVL00603 > 0)
    vat = static_cast<ULONG>(IVA.KVL00603);
  ULONG lines = kDefaultLines;
  if (Fetch(KVL02100::PKID_TIPODOCTO, text::Clipped(r.type))) lines = TDOC.KVL02103;
  if (const storage::Error* e = settingsRead.first()) {
    o.failure = kSettingsNotRead + e->text;
    return o;
  }
  Transaction t(Written(), waitSeconds, false);
  if (!t.Begun()) {
    o.failure = kNotBegun;
    return o;
  }
  try {
    Run run(r, vat, lines);
    for (ULONG order : r.orders) run.Order(order);
    if (t.Commit() != Level::Benign) {
      o.failure = kDocumentNotSaved;
      return o;
    }
    o.kept = true;
    o.folios = run.Folios();
    return o;
  } catch (const Refused& refused) {
    t.Rollback();
    o.failure = refused.notice;
  } catch (const DecimalError&) {
    t.Rollback();
    o.failure = kDocumentNotSaved;
  }
  return o;
}

void SealAndPrint(const GenerationRequest& r, const GenerationOutcome& o, const std::function<bool()>& askPrint,
                  const waybill::AfterSaveProcedures& procedures) {
  if (!o.kept || o.folios.empty()) return;
  const std::string type = text::Clipped(r.type);
  const auto ranges = FolioRanges(o.folios);
  bool certified = false;
  {
    const OpenTables open({Access::KVL02100});
    certified = Fetch(KVL02100::PKID_TIPODOCTO, type) && folios::IsCertified(TDOC);
  }
  if (certified && procedures.generaCFD)
    for (const auto& [first, last] : ranges)
      procedures.generaCFD(type, static_cast<LONG>(first), static_cast<LONG>(last));
  if (procedures.llenadoDoctos && askPrint && askPrint())
    for (const auto& [first, last] : ranges) procedures.llenadoDoctos(type, first, last, r.date, r.date, "Pendientes", 1);
}

}  // namespace kvl::workshop

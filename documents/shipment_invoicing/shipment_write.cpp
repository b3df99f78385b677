/*
 * Writes a plan's documents to the tables in one transaction, so that a failure part way keeps
 * none of them. WritePlan sorts the documents, reads the shipments again to see that they still
 * qualify, lets Run write the documents one by one and then counts the shipments on the agreement.
 * Inside the transaction trouble is thrown as Failed, which WritePlan turns into a rollback and a
 * text for the caller. The steps share the thread's record buffers, so the order of clearing,
 * filling and inserting matters. Certified documents are sealed after the commit. ResetAfterRun
 * clears the dialog's values for another run.
 */
#include "documents/shipment_invoicing/shipment_write.h"

#include <algorithm>
#include <map>
#include <utility>

#include "common/cfd/generator.h"
#include "common/folios/folios.h"
#include "data/frame/globals.h"
#include "documents/agreements/agreements.h"
#include "documents/waybill/completion_checks.h"
#include "documents/waybill/waybill_save.h"
#include "runtime/abc/files/transaction.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/thread.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/freight_agreements.h"
#include "tables/sales.h"
#include "tables/trips.h"

namespace kvl::shipments {

namespace {

// Carries the text for the user from any depth of the run to the catch in WritePlan, where the
// rollback is.
struct Failed {
  std::string text;
};

// Inserts the row now in the table's buffer; any level but Benign ends the whole run, not just
// this document.
void Insert(FileManager& file, const char* notice) {
  if (file.TryInsert() != Level::Benign) throw Failed{notice};
}

using ShipmentKey = std::pair<ULONG, ULONG>;  // origin, number

// The run over one planned document. The thread's buffers carry the rows
// as they are written.
class Run {
 public:
  // At counts the plan's rows from 1, hence one element more than there are shipments; element 0
  // stays unused. One Run serves all the documents, so the marks last across them.
  Run(const Values& v, const Plan& plan, std::map<ShipmentKey, Shipment>& stored)
      : v_(v), plan_(plan), stored_(stored), included_(plan.embarques.Records() + 1, 0) {}

  // Writes the document planned as d; answers its folio.
  ULONG Write(const PlannedDocument& d) {
    const std::string type(d.QTDOCTO.Clip());
    // The folio that is free now may differ from the planned one, and both are needed to the end.
    // With 101 planned and 103 free, the rows are written under 103 while the plan's shipments and
    // route lines are still found by 101.
    const ULONG planned = d.QFOLIO;
    SaveFailure locked;
    const std::optional<ULONG> free = folios::LockFreeFolio(type, planned, locked);
    if (!free) throw Failed{locked.text.empty() ? std::string(kDocumentsNotSaved) : locked.text};
    const ULONG folio = *free;
    // ReadType also loads the type into TDOC, which the folio check and the series below read, so
    // it has to come before them.
    const bool certified = ReadType(type) && folios::IsCertified(TDOC);
    if (certified && !folios::WithinApprovedFolios(TDOC, folio)) throw Failed{waybill::kOutsideApprovedFolios};
    const std::string series(TDOC.KVL02161.Clip());
    // Taken once, so that the invoice row and the folio counter carry the same time.
    const LONG time = Clock();

    Access::KVL02800->ClearBuffer();
    MDOC.KVL02801 = type;
    MDOC.KVL02802 = folio;
    MDOC.KVL02803 = d.QNUMCLIENTE;
    MDOC.KVL02803A = d.QALFACLIENTE;
    MDOC.KVL02805 = d.QFOPER;
    MDOC.KVL02806 = d.QFVEN;
    MDOC.KVL02810 = d.QDESCRIP;
    MDOC.KVL02821 = d.QSUBTOTAL;
    MDOC.KVL02822 = d.QDESCUENTO;
    MDOC.KVL02824 = d.QIVA;
    MDOC.KVL02825 = d.QTOTAL;
    // The field is a byte: a percentage of 300 is stored as 255, where a bare cast would leave 44.
    MDOC.KVL02832 = static_cast<BYTE>(std::min<ULONG>(v_.IVA, 255));
    MDOC.KVL02835 = v_.DESCRIPCION;
    MDOC.KVL02836 = d.QRELACION;
    MDOC.KVL02837 = v_.CEDULA;
    MDOC.KVL02838 = GLO.USUACLAENTRO;
    Insert(*Access::KVL02800, kDocumentsNotSaved);
    // A copy, because MDOC is a shared buffer; SaveInvoiceRow below gets the header as inserted,
    // whatever the steps between leave there.
    const KVL02800 header = MDOC;

    Classifiers(type, folio, d);
    Concepts(type, folio, d);
    WaybillData(type, folio, d);
    PartyHeader(type, folio);
    if (v_.ByRoute())
      RouteGoods(type, folio, planned);
    else
      UnitGoods(type, folio, planned);

    SaveFailure failure;
    if (!waybill::SaveInvoiceRow(header, series, time, nullptr, failure)) throw Failed{ShownText(failure)};
    folios::SavedDocument saved;
    saved.type = type;
    saved.folio = folio;
    saved.date = d.QFOPER;
    saved.time = time;
    saved.typeNotSaved = kTypeNotSaved;
    saved.settingsNotSaved = kSettingsNotSaved;
    if (!folios::RaiseFolioCounter(saved, failure)) throw Failed{ShownText(failure)};

    // Matches by the planned folio and stamps the real one.
    MarkShipments(type, folio, planned);
    return folio;
  }

 private:
  static bool ReadType(const std::string& type) {
    Access::KVL02100->ClearBuffer();
    TDOC.KVL02101 = type;
    return Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO) == Level::Benign;
  }

  // Copies the client's classifiers to the document. The pairs are collected before the first
  // insert, so the reading of one table is finished when the writing of the other begins.
  void Classifiers(const std::string& type, ULONG folio, const PlannedDocument& d) {
    std::vector<std::pair<ULONG, ULONG>> values;
    FileManager& rows = *Access::KVL00140;
    rows.ClearBuffer();
    CCLA.KVL00141 = d.QNUMCLIENTE;
    CCLA.KVL00141A = d.QALFACLIENTE;
    // Read back from the field rather than from d, so the loop compares with the value as the
    // field holds it. The loop ends at the first row of another client.
    const std::string alpha(CCLA.KVL00141A.Clip());
    if (rows.SetAt(KVL00140::FKID_CLIENTE) == Level::Benign)
      while (rows.TryNext() == Level::Benign && CCLA.KVL00141 == d.QNUMCLIENTE && CCLA.KVL00141A.Clip() == alpha)
        values.emplace_back(CCLA.KVL00142, CCLA.KVL00143);
    for (const auto& [classifier, value] : values) {
      Access::KVL02810->ClearBuffer();
      DCLA.KVL02811 = type;
      DCLA.KVL02812 = folio;
      DCLA.KVL02813 = classifier;
      DCLA.KVL02814 = value;
      Insert(*Access::KVL02810, kDocumentsNotSaved);
    }
  }

  static void Concept(const std::string& type, ULONG folio, ULONG conceptId, const Number& amount, const Number& vat) {
    Access::KVL02820->ClearBuffer();
    VDOC.KVL02821 = type;
    VDOC.KVL02822 = folio;
    VDOC.KVL02823 = conceptId;
    VDOC.KVL02824 = amount;
    VDOC.KVL02825 = vat;
    Insert(*Access::KVL02820, kDocumentsNotSaved);
  }

  // A concept row needs both an amount and a concept number. Discounts go in negative and without
  // VAT: a percentage discount of 250.00 is stored as -250.00 with VAT 0. The shortage discount
  // gets no row here; it stands in the header's KVL02822.
  void Concepts(const std::string& type, ULONG folio, const PlannedDocument& d) {
    if (!d.QPEAJE.IsZero() && v_.CPEAJE != 0) Concept(type, folio, v_.CPEAJE, d.QPEAJE, d.QIVAPEAJE);
    if (!d.QPORDESCTO.IsZero() && v_.CPDESCTO != 0) Concept(type, folio, v_.CPDESCTO, -Number(d.QPORDESCTO), 0);
    if (!d.QMILDESCTO.IsZero() && v_.CMDESCTO != 0) Concept(type, folio, v_.CMDESCTO, -Number(d.QMILDESCTO), 0);
  }

  void WaybillData(const std::string& type, ULONG folio, const PlannedDocument& d) {
    Access::KVL02830->ClearBuffer();
    CPOR.KVL02831 = type;
    CPOR.KVL02832 = folio;
    CPOR.KVL02833 = d.QNUMCLIENTE;
    CPOR.KVL02833A = d.QALFACLIENTE;
    CPOR.KVL02836 = d.QPRODUCTO;
    // QUNIDAD goes to a different field according to how the plan was made, and the other field
    // stays as ClearBuffer left it.
    if (v_.ByRoute())
      CPOR.KVL02844 = d.QUNIDAD;
    else
      CPOR.KVL02838 = d.QUNIDAD;
    CPOR.KVL02845 = d.QPORRETENCION;
    CPOR.KVL02846 = d.QIMPRETENCION;
    CPOR.KVL02847 = "Remitente";
    Insert(*Access::KVL02830, kDocumentsNotSaved);
  }

  // The client's party header, when the client exists.
  void PartyHeader(const std::string& type, ULONG folio) {
    Access::KVL00100->ClearBuffer();
    CTE.KVL00101 = v_.NCLIENTE;
    CTE.KVL00101A = v_.ACLIENTE;
    // A client that is not found is no failure: the document is written without this row.
    if (Access::KVL00100->TryFetch(KVL00100::PKCLAVE) != Level::Benign) return;
    LONG telephone = 0;
    FileManager& links = *Access::KVL00110;
    links.ClearBuffer();
    ECTE.KVL00111 = CTE.KVL00101;
    ECTE.KVL00111A = CTE.KVL00101A;
    const std::string alpha(ECTE.KVL00111A.Clip());
    // Takes the first nonzero KVL00114 among the client's links; with none, the telephone stays 0.
    // CTE must keep the client throughout, since the loop and the assignments below read it.
    if (links.SetAt(KVL00110::FKID_CLIENTE) == Level::Benign)
      while (links.TryNext() == Level::Benign && ECTE.KVL00111 == CTE.KVL00101 && ECTE.KVL00111A.Clip() == alpha)
        if (ECTE.KVL00114 != 0) {
          telephone = ECTE.KVL00114;
          break;
        }
    Access::KVL02840->ClearBuffer();
    ENCA.KVL02841 = type;
    ENCA.KVL02842 = folio;
    ENCA.KVL02843 = waybill::kShipperKind;
    ENCA.KVL02844 = CTE.KVL00102;
    ENCA.KVL02845 = CTE.KVL00106;
    ENCA.KVL02846 = CTE.KVL00108;
    ENCA.KVL02853 = CTE.KVL00107;
    ENCA.KVL02847 = CTE.KVL00109;
    ENCA.KVL02858 = CTE.KVL00109;
    ENCA.KVL02848 = CTE.KVL00110;
    ENCA.KVL02849 = CTE.KVL00112;
    ENCA.KVL02851 = CTE.KVL00113;
    ENCA.KVL02854 = CTE.KVL00128;
    ENCA.KVL02855 = CTE.KVL00126;
    ENCA.KVL02856 = CTE.KVL00127;
    ENCA.KVL02860 = CTE.KVL00103;
    ENCA.KVL02850 = telephone;
    ENCA.KVL02859 = "MISMO";
    Insert(*Access::KVL02840, kDocumentsNotSaved);
  }

  void GoodsLine(const std::string& type, ULONG folio, std::string_view description, const Number& quantity,
                 const Number& weight, const Number& amount, BYTE packaging, std::string_view product) {
    Access::KVL02910->ClearBuffer();
    DCPOR.KVL02911 = type;
    DCPOR.KVL02912 = folio;
    // Raised before use, so a document's lines run from 1; UnitGoods and RouteGoods set it back to
    // 0 when they start.
    DCPOR.KVL02913 = ++line_;
    DCPOR.KVL02914 = description;
    DCPOR.KVL02915 = quantity;
    DCPOR.KVL02916 = packaging;
    DCPOR.KVL02917 = weight;
    DCPOR.KVL02920 = amount;
    DCPOR.KVL02922 = product;
    Insert(*Access::KVL02910, kDocumentsNotSaved);
  }

  // Null means ReadShipments did not find the shipment; callers then pass over it. The pointer
  // leads into the map, which Run leaves unchanged.
  const Shipment* Stored(const PlannedShipment& s) const {
    const auto at = stored_.find({s.QORIGEN, s.QFOLIO});
    return at == stored_.end() ? nullptr : &at->second;
  }

  // One line per shipment; two shipments of one unit on one day share the
  // first one's line (the second gets amount 0).
  void UnitGoods(const std::string& type, ULONG folio, ULONG planned) {
    line_ = 0;
    const std::size_t n = plan_.embarques.Records();
    for (std::size_t i = 1; i <= n; ++i) {
      const PlannedShipment& s = plan_.embarques.At(i);
      if (s.QFFACTURA != planned) continue;
      const Shipment* shipment = Stored(s);
      if (shipment == nullptr) continue;
      Number amount;
      // The amount comes from the shipment as stored now, not from the plan's QFLETE. A shipment
      // already marked was added to an earlier line, so its own line keeps amount 0 and the
      // freight is not charged twice.
      if (!included_[i]) {
        amount = shipment->KVL03977;
        included_[i] = 1;
        for (std::size_t j = 1; j <= n; ++j) {
          const PlannedShipment& other = plan_.embarques.At(j);
          if (j == i || included_[j] || other.QFFACTURA != planned) continue;
          const Shipment* mate = Stored(other);
          if (mate == nullptr || mate->KVL03962 != shipment->KVL03962 || mate->KVL03968 != shipment->KVL03968)
            continue;
          amount = amount + Number(mate->KVL03977);
          included_[j] = 1;
          // One mate at most joins a line. With 1000, 800 and 500 for one unit on one day, the
          // lines get 1800, 0 and 500: the third shipment starts a pair of its own.
          break;
        }
      }
      const std::string description = "FLETE " + std::to_string(shipment->KVL03961) + " DE FECHA " +
                                      Format(static_cast<LONG>(shipment->KVL03968), Picture::Of("@d06"));
      GoodsLine(type, folio, description, 1, 0, amount, 1, shipment->KVL03967.View());
    }
  }

  void RouteGoods(const std::string& type, ULONG folio, ULONG planned) {
    line_ = 0;
    for (const RouteLine& l : plan_.detalle.Rows()) {
      if (l.QDSERIE.Clip() != type || l.QDFOLIO != planned) continue;
      const bool toll = l.QDTIPO.Clip() == kToll;
      // With a toll concept chosen, Concepts has charged the toll already, and a goods line would
      // charge it again.
      if (toll && v_.CPEAJE != 0) continue;
      if (toll)
        GoodsLine(type, folio, l.QDDESCRIP.View(), l.QDCANTIDAD, 0, l.QDIMPORTE, 0, "");
      else
        GoodsLine(type, folio, l.QDDESCRIP.View(), 1, l.QDCANTIDAD, l.QDIMPORTE, 0, "");
    }
  }

  void MarkShipments(const std::string& type, ULONG folio, ULONG planned) {
    FileManager& shipments = *Access::KVL03960;
    for (const PlannedShipment& s : plan_.embarques.Rows()) {
      if (s.QFFACTURA != planned || Stored(s) == nullptr) continue;
      shipments.ClearBuffer();
      EMB.KVL03965 = s.QORIGEN;
      EMB.KVL03961 = s.QFOLIO;
      // Fetching fills the whole record, so the update changes the invoice fields and keeps the
      // rest. A shipment that ReadShipments found and that cannot be read now ends the run, unlike
      // one that was already gone then.
      if (shipments.TryFetch(KVL03960::PKID_EMBARQUE) != Level::Benign) throw Failed{kShipmentsNotSaved};
      EMB.KVL03978 = type;
      EMB.KVL03979 = folio;
      // A re-invoiced shipment carries its new document as its re-invoice
      // too, so that it is not re-invoiced again.
      if (v_.REFACTURA) {
        EMB.KVL03990 = type;
        EMB.KVL03991 = folio;
      }
      if (shipments.TryUpdate() != Level::Benign) throw Failed{kShipmentsNotSaved};
    }
  }

  const Values& v_;
  const Plan& plan_;
  std::map<ShipmentKey, Shipment>& stored_;
  std::vector<BYTE> included_;  // by position in the plan's shipments
  ULONG line_ = 0;
};

// Every shipment of the plan as stored now; false when one of them no longer
// qualifies (invoiced meanwhile). A shipment that is gone is left out.
bool ReadShipments(const Values& v, const Plan& plan, std::map<ShipmentKey, Shipment>& stored) {
  // Uses the same Qualifies as the planning, with the same re-invoicing choice. It must run before
  // Run writes anything, because Run finds its shipments through the map filled here.
  FileManager& shipments = *Access::KVL03960;
  for (const PlannedShipment& s : plan.embarques.Rows()) {
    shipments.ClearBuffer();
    EMB.KVL03965 = s.QORIGEN;
    EMB.KVL03961 = s.QFOLIO;
    if (shipments.TryFetch(KVL03960::PKID_EMBARQUE) != Level::Benign) continue;
    if (!Qualifies(EMB, v.REFACTURA != 0)) return false;
    stored[{s.QORIGEN, s.QFOLIO}] = Shipment::Of(EMB);
  }
  return true;
}

// Serves both the opening of the files and the transaction. A table that Run newly writes to has
// to be added here, or its rows are left out of the rollback.
std::vector<FileManager*> WrittenTables() {
  return {Access::KVL02000, Access::KVL02100, Access::KVL02700, Access::KVL02800, Access::KVL02810,
          Access::KVL02820, Access::KVL02830, Access::KVL02840, Access::KVL02860, Access::KVL02910,
          Access::KVL03960};
}

void SealEach(std::string_view type, const std::vector<ULONG>& folios) {
  std::vector<std::string> failures;
  for (const ULONG folio : folios) {
    // First and last folio are the same, so each call covers one document and gaps between the
    // written folios are not touched.
    const cfd::GenerateOutcome o = cfd::Generate(type, static_cast<LONG>(folio), static_cast<LONG>(folio));
    // A failure that every folio shares (the design's gaps) is told once.
    for (const std::string& f : o.failures)
      if (std::find(failures.begin(), failures.end(), f) == failures.end()) failures.push_back(f);
  }
  std::string text;
  // The texts are joined with a bar into one message, in the order they first appeared.
  for (const std::string& f : failures) text += (text.empty() ? "" : "|") + f;
  if (!text.empty()) ui::MESSAGE(text, kNotice, ui::MessageIcon::Exclamation);
}

}  // namespace

WriteOutcome WritePlan(const Values& v, const Plan& plan, const WriteOptions& options) {
  WriteOutcome out;
  std::vector<PlannedDocument> docs(plan.facturas.Rows().begin(), plan.facturas.Rows().end());
  // Upper and lower case count as equal in the type. Folios are thus written in rising order
  // within a type, and docs.back() is the last one, on which the agreement count and the outcome
  // rely.
  std::stable_sort(docs.begin(), docs.end(), [](const PlannedDocument& a, const PlannedDocument& b) {
    const int c = text::CompareFolded(a.QTDOCTO.View(), b.QTDOCTO.View());
    return c != 0 ? c < 0 : a.QFOLIO < b.QFOLIO;
  });
  if (docs.empty()) return out;
  // Every table is opened before the transaction begins; one that does not open stops the run with
  // nothing written.
  for (FileManager* f : WrittenTables())
    if (f->UseFile() != Level::Benign) {
      out.failure = kNotBegun;
      return out;
    }
  std::vector<ULONG> written;
  {
    Transaction t(WrittenTables(), options.waitSeconds, false);
    if (!t.Begun()) {
      out.failure = kNotBegun;
      return out;
    }
    try {
      std::map<ShipmentKey, Shipment> stored;
      // Done inside the transaction, because time has passed since the plan was made and a
      // shipment may have been invoiced since.
      if (!ReadShipments(v, plan, stored)) throw Failed{kInvoicedMeanwhile};
      Run run(v, plan, stored);
      for (const PlannedDocument& d : docs) written.push_back(run.Write(d));
      // Still before the commit, so a failed count takes the documents back too.
      if (!agreements::CountShipments(v.NCLIENTE, v.ACLIENTE.View(), v.CONVENIO.View(), v.FECHA,
                                      docs.back().QRELACION, static_cast<ULONG>(plan.embarques.Records()), 0))
        throw Failed{kAgreementsNotSaved};
    } catch (const Failed& failed) {
      t.Rollback();
      out.failure = failed.text;
      return out;
    }
    if (t.Commit() != Level::Benign) {
      // The transaction's own text is preferred; the general notice stands in when it is empty.
      out.failure = t.Failure().text.empty() ? std::string(kDocumentsNotSaved) : t.Failure().text;
      return out;
    }
  }
  // From here on the documents stay, whatever the sealing reports.
  out.kept = true;
  out.written = written;
  out.type = std::string(docs.back().QTDOCTO.Clip());
  out.lastFolio = written.back();
  out.lastDate = docs.back().QFOPER;

  // TDOC is read afresh, since the buffer is shared and the run has used it in between. Without a
  // certified type there is nothing to seal.
  Access::KVL02100->ClearBuffer();
  TDOC.KVL02101 = out.type;
  if (Access::KVL02100->TryFetch(KVL02100::PKID_TIPODOCTO) == Level::Benign && folios::IsCertified(TDOC)) {
    // A seal given in the options replaces SealEach together with its message box.
    if (options.seal)
      options.seal(out.type, written);
    else
      SealEach(out.type, written);
  }
  return out;
}

// The planned rows, the client with its agreement data, the toll and the filters go; the dates and
// the choice between unit and route keep their values for the next run.
void ResetAfterRun(Values& v, Plan& plan) {
  plan.Free();
  v.NCLIENTE = v.CPEAJE = v.DOCUMENTO = v.RELACION = v.RUTA = v.UNIDAD = 0;
  v.CPDESCTO = v.MDESCTO = v.CMDESCTO = v.DIAS = 0;
  v.IVAPEAJE = Decimal<7, 2>();
  v.PDESCTO = Decimal<5, 2>();
  v.ACLIENTE = "";
  v.TXTCLIENTE = "";
  v.DESCRIPCION = "";
  v.CEDULA = "";
  v.TXTPEAJE = "";
  v.CONVENIO = "";
  v.APEAJE = v.REFACTURA = v.DESCUENTO = 0;
  // Unit and route were set to 0 above, which means all, so their texts have to say the same.
  v.TXTUNIDAD = kAll;
  v.TXTRUTA = kAll;
  // Looked up again because the run may have raised the counter.
  v.FOLIO = NextFolioOf(FirstDocumentType());
  v.PIVA = GeneralVat();
}

}  // namespace kvl::shipments

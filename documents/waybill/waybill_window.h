// The waybill form's window class, shared by its declaration
// (waybill_form.cpp: the controls and what each does when accepted) and its
// events (waybill_events.cpp). Not for use outside the form.
//
// Namespace kvl::waybill::window.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

#include "data/frame/globals.h"
#include "documents/waybill/unit_checks.h"
#include "documents/waybill/waybill_document.h"
#include "documents/waybill/waybill_form.h"
#include "tables/documents.h"
#include "tables/traffic_catalogs.h"
#include "runtime/abc/browse/document_form.h"
#include "runtime/abc/browse/form_fields.h"
#include "runtime/ui/window.h"

namespace kvl::waybill::window {

// The controls the form refers to (the others are numbered as declared).
enum : ui::ControlId {
  kOk = kDocumentOk, kCancel = kDocumentCancel, kSheet = 100, kTabGeneral, kTabExtra, kTabClassifiers, kTabInvoice,
  kTabClient, kTypeCode, kTypeList, kFolio, kCobrar, kClientButton, kShipper, kShipperKey, kAgreement,
  kShipperStreet, kConsignee, kConsigneeKey, kFull, kConsigneeStreet, kDays, kVat, kRetention, kDollars, kRate,
  kRoute, kPolicy, kValue, kOrigin, kTonFee, kUnitPrompt, kUnit, kUnitButton, kDriverPrompt, kDriver, kDriverButton,
  kDestination, kTrailerPrompt, kTrailer1, kTrailer2, kContainer1, kContainer2, kAgent, kAgentId, kRelation,
  kDescription, kCollaborator, kDocumented, kDiscount1, kDiscount2, kDiscount3, kDiscountAmount,
  kDiscountAmountPrompt, kDays1, kPercent1, kDays2, kPercent2, kPosted, kCancelDate, kCancelTime, kReason,
  kRegistered, kOriginal, kApprovalYear, kApproval, kSeal, kClientStreet, kAccept, kUnnamed = 400,
};

constexpr const char* kNotice = "A V I S O";
// Sizes in dialog units. The window is as wide as a small screen's frame
// leaves; its groups stand side by side in rows as wide as it (four to a
// row), so the goods, the charges, the totals and the buttons show whole
// below the sheet without scrolling.
constexpr int kWindowWidth = 728;
// The first tab: the document, the shipper, the consignee, the terms; the
// route, the places, the crew, the trailers and containers.
constexpr int kGeneralWidth = 192, kPartyWidth = 190, kTermsWidth = 128;
constexpr int kRouteWidth = 148, kPlacesWidth = 182, kCrewWidth = 162, kTrailersWidth = 208, kContainerWidth = 70;
// The second tab's groups, the document's parameters (on the third tab,
// or the second in the enquiry copy), a type and a folio on one row.
constexpr int kExtraWidth = 232, kDiscountsWidth = 136, kPromptPayWidth = 146;
constexpr int kParametersWidth = 370, kEnquiryParametersWidth = 176, kCodeWidth = 30, kFolioWidth = 40;
constexpr int kReasonHeight = 24, kInvoiceTextHeight = 24;
// Below the sheet: the lines' count beside the charges, the totals in two
// columns.
constexpr int kLineCountWidth = 100, kTotalsWidth = 140;
constexpr ui::ControlId kGoodsList = kLineControls + 100 * kGoods;

class WaybillForm : public DocumentForm {
 public:
  WaybillForm(const WaybillDocument& waybill, bool enquiry);
  // The window: its controls with what each does when accepted.
  static ui::WindowModel Window(FormFields& f, WaybillSets& s, const DeclaredLines& lines, bool enquiry);
  int Init() override;
  void SetAlerts() override;
  int TakeEvent() override;
  int TakeAccepted() override;
  int TakeCompleted() override;
  void Reset(bool force = false) override;
  void Update() override;
 protected:
  int SaveBefore(SaveFailure& failure) override;
  bool LineActionStarts(std::size_t list, BYTE request, int) override;
  void LineActionEnded(std::size_t list, BYTE, int) override;
 private:
  void ClientKeyEntries();
  void Disable(std::initializer_list<ui::ControlId> controls);
  int Refuse(BYTE asked);
  void ViewOnly();
  void ClientButton();
  void WindowOpened();
  void ReadSettings();
  void Nouns();
  void DiscountKind();
  void PrimeNew();
  void FromTripReport();
  void LoadStored();
  void TrafficSettings();
  void Titles();
  static std::string Description(ULONG key, const char* label);
  static void DescribeCrew(UnitVariables& unit);
  void BuscaTDocto();
  void ApplyRequired();
  void TramoColumn();
  void TypeTyped();
  void TypeChosen();
  void Reprice();
  void FullTariffs();
  void DueFromDays();
  void DollarSwitch();
  void RateTyped();
  void Insurance();
  void PartyKey(bool consignee, bool button);
  bool ApplyParty(const WaybillSeams::PartySeam& resolve, bool consignee);
  void Payer();
  void CaptureClient();
  void CPAC();
  void Agreement();
  ULONG KeyStep(ULONG key, const char* label, bool button);
  template <std::size_t N> void KeyWithDescription(ULONG& key, Str<N>& text, const char* label, bool button);
  CrewCheckSettings Crew() const { return CrewCheckSettingsOf(traffic_, GLO.KVLFECHA, GLO.VENFECHA, departure_); }
  void RouteTaken(bool button);
  void CityTaken(bool destination, bool button);
  void TrailerTaken(bool second, bool button);
  void UnitTaken(bool button);
  void DriverTaken(bool button);
  void Collaborator(bool documented, bool button);
  bool FindRequired(ui::ControlId entry) const;
  void Accept();
  void AcceptPressed();
  static bool FormKey(int key) { return key == ui::key::Enter || (key >= ui::key::F(7) && key <= ui::key::F(11)); }
  void WindowKey(int key);
  bool Permitted(const char* option);
  void Taxes();
  void Parameters();
  void StoredParty(int key);
  void GoodsKey(int key);
  void TripDataKey(int row, KVL02910& line);
  void LineDetail();
  void ShowAll();
  WaybillSets& s_;
  const bool enquiry_;  // the read-only copy opened by the enquiry list
  bool numeric_ = true;
  bool alone_ = false;  // the accepted control's step ends the event
  LONG departure_ = 0;  // of the trip report the document comes from
  KVL03000 traffic_{};  // the traffic settings as read at opening
  // The notice of a typed folio that the save found taken, shown once the
  // save is undone.
  std::string takenNotice_;
};

}  // namespace kvl::waybill::window

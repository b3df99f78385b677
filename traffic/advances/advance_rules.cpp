// The advance's rules without a window: the deposit limit and the receipt's
// values.
#include <array>
#include <string>

#include "common/words/amount_words.h"
#include "data/frame/globals.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/file_manager.h"
#include "runtime/core/datetime.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "tables/control.h"
#include "tables/drivers_routes.h"
#include "tables/traffic_aliases.h"
#include "tables/traffic_catalogs.h"
#include "tables/trips.h"
#include "traffic/advances/advances.h"
#include "traffic/advances/trip_advance_document.h"
#include "traffic/printout_parts.h"

namespace kvl::advances {

namespace {

// The limit applies only if the first control record can be read and its flag is not 0. A failure
// at any step counts as no limit, so it does not block the advance.
bool ChecksDepositLimit() {
  FileManager& settings = *Access::KVL03000;
  if (settings.UseFile() != Level::Benign) return false;
  settings.ClearBuffer();
  return settings.Set() == Level::Benign && settings.TryNext() == Level::Benign && CTRA.KVL03007 != 0;
}

}  // namespace

// Sums through the alias of the advance table, whose buffer is ATANT, so the advance being edited
// in TANT is not disturbed. The advance in except is left out because its new amount is added by
// the caller; counting the stored one too would count it twice.
Number UnsettledAdvances(ULONG driver, ULONG except) {
  Number sum;
  FileManager& advances = *Access::KVL03970;
  if (advances.UseFile() != Level::Benign) return sum;
  advances.ClearBuffer();
  ATANT.KVL03956 = driver;
  if (advances.SetAt(KVL03950::FKID_OPERADOR) != Level::Benign) return sum;
  // The key groups the records by driver, so the first record of another driver ends the sum.
  while (advances.TryNext() == Level::Benign && ATANT.KVL03956 == driver)
    if (ATANT.KVL03960 == 0 && ATANT.KVL03951 != except) sum = sum + Number(ATANT.KVL03958);
  return sum;
}

// An empty answer means the amount is accepted; otherwise it is the message to show. No driver, an
// unreadable driver table, an unknown driver or a limit of 0 all accept it.
std::string DepositLimitRefusal(ULONG driver, ULONG advance, const Number& amount) {
  if (!ChecksDepositLimit()) return {};
  FileManager& drivers = *Access::KVL03600;
  if (driver == 0 || drivers.UseFile() != Level::Benign) return {};
  // The driver's buffer is the form's: it is put back as it was.
  const RecordCopy kept = drivers.SaveBuffer();
  const bool found = Fetch(KVL03600::PKID_OPERADOR, driver);
  // The limit has to be copied before the buffer is restored, or it would be read from the record
  // the form had there.
  const Number limit = TOPE.KVL03627;
  drivers.RestoreBuffer(kept);
  if (!found || limit.IsZero()) return {};
  // Reaching the limit is allowed. With a limit of 5000 and other unsettled advances of 3000, an
  // amount of 2000 passes and 2000.01 is refused.
  if (!(UnsettledAdvances(driver, advance) + amount > limit)) return {};
  return "Los anticipos sin liquidar no deben exceder de $" + Format(limit, Picture::Of("n10.2"));
}

TripAdvanceDocument::TripAdvanceDocument() : tables_(Relate::KVL03950) {
  tables_.further = {Access::KVL03600, Access::KVL03970, Access::KVL03000};
  // The function captures this and writes the refusal into the object it was built in, where the
  // form reads it after a failed save. Copying the document would leave the copy's function
  // pointing at the first object.
  tables_.before = [this](SaveFailure& failure) {
    if (TANT.KVL03956 == 0 || !FetchForUpdate(KVL03600::PKID_OPERADOR, TANT.KVL03956)) return true;
    refusal_ = DepositLimitRefusal(TANT.KVL03956, TANT.KVL03951, TANT.KVL03958);
    if (refusal_.empty()) return true;
    failure.reported = true;  // the caller tells it once everything is undone
    return false;
  };
  tables_.within = [](SaveFailure& failure) {
    if (TANT.KVL03956 == 0) return true;
    FileManager& drivers = *Access::KVL03600;
    // The copy serves the paths where the driver cannot be fetched or updated. After a successful
    // update the buffer keeps the driver as stored.
    const RecordCopy shown = drivers.SaveBuffer();
    if (!FetchForUpdate(KVL03600::PKID_OPERADOR, TANT.KVL03956)) {
      drivers.RestoreBuffer(shown);
      return true;
    }
    // The date only moves forward. With a last deposit of 10 March, an advance dated 5 March
    // leaves it alone and one dated 12 March replaces it.
    if (TOPE.KVL03629 >= static_cast<LONG>(TANT.KVL03955)) return true;
    TOPE.KVL03629 = static_cast<LONG>(TANT.KVL03955);
    if (drivers.TryUpdate() == Level::Benign) return true;
    failure.text = std::string(kDriversNotUpdated) + "|" + kNothingSaved;
    failure.caption = kNotice;
    drivers.RestoreBuffer(shown);
    return false;
  };
}

bool TripAdvanceDocument::Save(std::int64_t position, SaveFailure& failure) {
  // Cleared first, so that a refusal found after a failed save belongs to this attempt and an
  // empty one means another cause.
  refusal_.clear();
  Document document(tables_);
  document.HeaderPosition = position;
  return SaveDocument(document, failure);
}

// A date of 0 gives an empty text. The month names carry their own spaces and the second "de", so
// 5 March 2024 becomes "5 de Marzo de 2024".
std::string DateInWords(LONG date) {
  if (date == 0) return {};
  static constexpr std::array<const char*, 12> kMonths = {
      " Enero de ", " Febrero de ", " Marzo de ",      " Abril de ",  " Mayo de ",      " Junio de ",
      " Julio de ", " Agosto de ",  " Septiembre de ", " Octubre de ", " Noviembre de ", " Diciembre de "};
  const Ymd d = ToYmd(date);
  return std::to_string(d.day) + " de" + kMonths[static_cast<std::size_t>(d.month - 1)] + std::to_string(d.year);
}

// The office is cut or padded to four characters so that the trip numbers line up: office "MX" and
// trip 123 give "MX", two spaces and the number in six places. A trip of 0 leaves its places
// blank.
std::string TripText(std::string_view office, ULONG trip) {
  std::string text(text::Truncate(office, 4));
  text.append(4 - text::CharCount(text), ' ');
  return text + Format(Number(static_cast<std::int64_t>(trip)), Picture::Of("n_6b"));
}

// Takes the advance from TANT as it stands, so the form must have stored its screen there first.
// The names are passed in as shown.
void FillReceipt(Receipt& receipt, std::string_view unitShown, std::string_view collaboratorShown,
                 std::string_view driverShown) {
  // Emptying the queue first keeps a receipt that is filled again from printing its earlier
  // copies.
  receipt.QANTICIPO.Free();
  receipt.DOMICILIO = traffic::CompanyAddress();

  ReceiptRow row;
  row.QFOLIO = TANT.KVL03951;
  row.QIMPORTE = TANT.KVL03958;
  row.QCANLETRA = "(**" + text::Clipped(NumeroALetra(TANT.KVL03958, 0)) + "**)";
  row.QVIAJE = TripText(TANT.KVL03952.View(), TANT.KVL03953);
  row.QUNIDAD = unitShown;
  // The waybills and trailers of the trip, the dolly's rows left out.
  const traffic::TripLoads loads = traffic::LoadsOfTrip(TANT.KVL03952.View(), TANT.KVL03953);
  row.QGUIAS = loads.waybills;
  row.QREM = loads.trailers;
  row.QOBSERVA = text::Truncate(TANT.KVL03959.View(), 100);
  row.QDOCUMENTO = collaboratorShown;
  row.QRECIBIO = text::Truncate(driverShown, 30);
  row.QFECHA = DateInWords(static_cast<LONG>(TANT.KVL03955));

  // Both copies share the same values and differ only in QTIPO.
  for (BYTE copy : {BYTE{1}, BYTE{2}}) {
    row.QTIPO = copy;
    *receipt.QANTICIPO = row;
    receipt.QANTICIPO.Add();
  }
}

}  // namespace kvl::advances

/*
 * Prices a waybill: it finds the fees in force, applies them to goods lines and recalculates the
 * document's totals. Fees are looked up in layers, with the route's own fee as the base and the
 * paying client's tariff for that route laid over it. The results stay in the form's
 * FreightVariables, where later line edits and loads pick them up, so BuscaRuta has to run before
 * routines that rely on FLETE, CUOTA or RKMS. Importe rebuilds the totals from the goods and
 * charge rows. Questions and notices go through the caller's Dialogue, which keeps the routines
 * free of windows.
 */
#include "documents/waybill/freight.h"

#include "common/services/lookup.h"
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "runtime/ui/window.h"
#include "tables/catalogs.h"
#include "tables/clients.h"
#include "tables/documents.h"
#include "tables/drivers_routes.h"
#include "tables/sales.h"
#include "tables/traffic_catalogs.h"

namespace kvl::waybill {

Dialogue MessageBoxes() {
  return ui::MessageBoxes({"CONFIRMACION", ui::MessageIcon::Exclamation, "A V I S O", ui::MessageIcon::Asterisk});
}

namespace {

constexpr const char* kRemitente = "Remitente";
constexpr const char* kDestinatario = "Destinatario";
constexpr const char* kCliente = "Cliente";

// A row of a catalog by its key, read into the thread's buffer; a copy.
template <class Record>
std::optional<Record> Read(FileManager& file, Record& buffer, const storage::KeyDesc& key,
                           const std::function<void(Record&)>& setKey) {
  if (file.UseFile() != Level::Benign) return std::nullopt;
  // Clearing first keeps values of an earlier row out of the key. The caller gets a copy, so a
  // later read into the same buffer does not change the row it holds.
  file.ClearBuffer();
  setKey(buffer);
  if (file.TryFetch(key) != Level::Benign) return std::nullopt;
  return buffer;
}

std::optional<KVL03400> Route(ULONG id) {
  // Id 0 means no route and answers nothing without touching the table.
  if (id == 0) return std::nullopt;
  return Read<KVL03400>(*Access::KVL03400, RUTA, KVL03400::PKID_RUTA, [id](KVL03400& r) { r.KVL03401 = id; });
}

std::optional<KVL02200> Concept(ULONG id) {
  return Read<KVL02200>(*Access::KVL02200, VCON, KVL02200::PKID_CONCEPTO, [id](KVL02200& r) { r.KVL02201 = id; });
}

std::optional<KVL00600> VatType(ULONG id) {
  return Read<KVL00600>(*Access::KVL00600, IVA, KVL00600::PKID_IVA, [id](KVL00600& r) { r.KVL00601 = id; });
}

bool Full(const KVL02800& doc) { return doc.KVL02829 != 0; }

// Nothing is rounded here: 250 at 16 gives 40, and a result with more decimals is cut to two only
// by the Decimal field that receives it.
Number Percent(const Number& base, const Number& percent) { return base * percent / 100; }

// A goods line that is not a toll counts in the freight.
bool Counted(const KVL02910& line) { return !text::Upper(line.KVL02914.View()).starts_with("PEAJE"); }

}  // namespace

// --- Paying party -------------------------------------------------------------

ClientKey PayerKey(const ModVariables& mod, std::string_view cobrar) {
  const std::string_view who = text::Clip(cobrar);
  if (who == kRemitente) return {mod.NORIGEN, std::string(mod.AORIGEN.View())};
  if (who == kDestinatario) return {mod.NDESTINO, std::string(mod.ADESTINO.View())};
  if (who == kCliente) return {mod.NCLIENTE, std::string(mod.ACLIENTE.View())};
  // An unknown word gives an empty key, number 0 and no text.
  return {};
}

std::string PayerPersonType(const ModVariables& mod, std::string_view cobrar) {
  const std::string_view who = text::Clip(cobrar);
  if (who == kRemitente) return std::string(mod.RPERSONA.Clip());
  if (who == kDestinatario) return std::string(mod.DPERSONA.Clip());
  if (who == kCliente) return std::string(mod.CPERSONA.Clip());
  return {};
}

std::optional<KVL00160> PayerTariff(const ModVariables& mod, const FreightVariables& loc) {
  const ClientKey payer = PayerKey(mod, loc.COBRAR.View());
  // A tariff is found by client number, client text key and route together, so a client can have
  // different fees on each route.
  return Read<KVL00160>(*Access::KVL00160, TCTE, KVL00160::PKID_CLIENTE, [&](KVL00160& t) {
    t.KVL00161 = payer.number;
    t.KVL00161A = payer.alpha;
    t.KVL00162 = loc.RUTA;
  });
}

// --- Fee chains ---------------------------------------------------------------

Number FirstNonZero(std::initializer_list<Number> values) {
  // The values are tried in the order given: {0, 450, 600} answers 450. If all are zero the answer
  // is zero, and so is that of an empty list.
  Number last;
  for (const Number& v : values) {
    if (!v.IsZero()) return v;
    last = v;
  }
  return last;
}

Number RouteTripFee(const KVL03400& route, bool full) {
  // The full-load fee wins only when it is filled in; a zero falls back to the ordinary trip fee.
  if (full && !Number(route.KVL03414).IsZero()) return route.KVL03414;
  return route.KVL03409;
}

Number TariffTripFee(Number fee, const KVL00160* tariff, bool full) {
  if (tariff == nullptr) return fee;
  // For a full load the order is the tariff's full fee, its ordinary fee, then the fee passed in.
  // With 0, 8500 and 9000 the result is 8500. For other loads the full fee is not considered.
  return full ? FirstNonZero({tariff->KVL00166, tariff->KVL00164, fee}) : FirstNonZero({tariff->KVL00164, fee});
}

Number TariffTonFee(Number fee, const KVL00160* tariff, bool full) {
  if (tariff == nullptr) return fee;
  return full ? FirstNonZero({tariff->KVL00165, tariff->KVL00163, fee}) : FirstNonZero({tariff->KVL00163, fee});
}

std::optional<Number> PackagingFee(ULONG route, ULONG packaging, bool zeroCounts) {
  const auto own = Read<KVL03420>(*Access::KVL03420, CEMB, KVL03420::PKRUTAEMBALAJE, [&](KVL03420& c) {
    c.KVL03421 = route;
    c.KVL03422 = packaging;
  });
  // zeroCounts decides whether a stored zero is a fee. With 0 for the route and 12 for the
  // packaging type, true answers 0 and false answers 12. No value at all means that neither row
  // gave a usable fee.
  if (own && (zeroCounts || !Number(own->KVL03423).IsZero())) return Number(own->KVL03423);
  const auto type =
      Read<KVL02400>(*Access::KVL02400, TEMB, KVL02400::PKID_EMBALAJE, [&](KVL02400& t) { t.KVL02401 = packaging; });
  if (type && (zeroCounts || !Number(type->KVL02404).IsZero())) return Number(type->KVL02404);
  return std::nullopt;
}

// --- The form's routines ------------------------------------------------------

void BuscaRuta(ModVariables& mod, FreightVariables& loc, const KVL02800& doc) {
  const auto route = Route(loc.RUTA);
  if (!route) return;
  mod.ORIGEN = route->KVL03403;
  mod.DESTINO = route->KVL03404;
  // A fee per ton already present survives the route's fee, while the trip fee is always replaced.
  // The tariff below may still override both.
  if (Number(loc.CUOTA).IsZero()) loc.CUOTA = route->KVL03408;
  loc.FLETE = RouteTripFee(*route, Full(doc));
  loc.RKMS = route->KVL03406 * (route->KVL03405 != 0 ? 2 : 1);
  mod.TXTORIGEN = mod.ORIGEN != 0 ? BuscaDescripcion(mod.ORIGEN, "KVL01200") : std::string();
  mod.TXTDESTINO = mod.DESTINO != 0 ? BuscaDescripcion(mod.DESTINO, "KVL01200") : std::string();
  // The tariff comes after the route because the route's fees are its fallback when its own are
  // zero.
  if (const auto tariff = PayerTariff(mod, loc)) {
    loc.CUOTA = TariffTonFee(loc.CUOTA, &*tariff, Full(doc));
    loc.FLETE = TariffTripFee(loc.FLETE, &*tariff, Full(doc));
  }
}

// Goods are totalled first and charges added afterwards. The answer lists the positions of charges
// whose VAT was changed, so the caller can tell which rows differ from before.
std::vector<std::size_t> Importe(const ModVariables& mod, FreightVariables& loc, KVL02800& doc,
                                 const std::vector<KVL02910>& goods, std::vector<KVL02820>& charges) {
  const bool percentages = mod.TDESCTO == 1;
  doc.KVL02821 = 0;
  // The discount is cleared only when it is derived from percentages; in the other mode it is an
  // amount entered by the user and must be kept.
  if (percentages) doc.KVL02822 = 0;
  doc.KVL02823 = 0;
  doc.KVL02824 = 0;
  doc.KVL02825 = 0;
  doc.KVL02827 = 0;
  loc.TCONCEPTO = 0;
  loc.IRETENCION = 0;
  const bool moral = PayerPersonType(mod, loc.COBRAR.View()) == "Persona Moral";
  const Number vat = doc.KVL02832;
  // The three discounts in cascade, exactly: 10 % and 10 % are 19 %.
  const Number kept = (1 - Number(doc.KVL02813) / 100) * (1 - Number(doc.KVL02814) / 100) *
                      (1 - Number(doc.KVL02815) / 100);
  bool counted = false;
  for (const KVL02910& line : goods) {
    if (!Counted(line)) continue;
    doc.KVL02821 = Number(doc.KVL02821) + Number(line.KVL02920);
    counted = true;
  }
  if (counted) {
    // With goods of 1000, one discount of 10 %, VAT of 16 % and retention of 4 % for a "Persona
    // Moral", the discount is 100, the net 900, the retention 36 and the VAT 144.
    if (percentages) doc.KVL02822 = Number(doc.KVL02821) * (1 - kept);
    const Number net = Number(doc.KVL02821) - Number(doc.KVL02822);
    loc.IRETENCION = moral ? Percent(net, loc.RETENCION) : Number(0);
    doc.KVL02824 = Percent(net, vat);
  }
  doc.KVL02825 = Number(doc.KVL02821) - Number(doc.KVL02822) - Number(loc.IRETENCION) + Number(loc.TCONCEPTO) +
                 Number(doc.KVL02824);
  std::vector<std::size_t> rerated;
  for (std::size_t i = 0; i < charges.size(); ++i) {
    KVL02820& charge = charges[i];
    // The rate is brought to two decimals before comparing, so an unrounded remainder does not
    // count as a change. A charge of 500 at 16 % storing 75 becomes 80 and is reported; one
    // storing 0 is taken as untaxed and stays 0.
    const Decimal<11, 2> rated = Percent(charge.KVL02824, vat);
    if (!Number(charge.KVL02825).IsZero() && Number(charge.KVL02825) != Number(rated)) {
      charge.KVL02825 = rated;
      rerated.push_back(i);
    }
    loc.TCONCEPTO = Number(loc.TCONCEPTO) + Number(charge.KVL02824);
    doc.KVL02824 = Number(doc.KVL02824) + Number(charge.KVL02825);
    // Retention on a charge depends on its sales concept and not on the payer's person type.
    const auto salesConcept = Concept(charge.KVL02823);
    if (salesConcept && salesConcept->KVL02204 != 0)
      loc.IRETENCION = Number(loc.IRETENCION) + Number(Decimal<11, 2>(Percent(charge.KVL02824, loc.RETENCION)));
  }
  // Continuing the example with a charge of 500, VAT 80 and retention 20: 1000 - 100 + 500 + 224 -
  // 56 = 1568.
  doc.KVL02825 = Number(doc.KVL02821) - Number(doc.KVL02822) + Number(loc.TCONCEPTO) + Number(doc.KVL02824) -
                 Number(loc.IRETENCION);
  loc.COTIZA = doc.KVL02812;
  return rerated;
}

// Answers false only when there is nothing to offer. Once an amount exists the totals are
// recalculated and the answer is true, even if the user declines the charge.
bool CalculaCPAC(const ModVariables& mod, FreightVariables& loc, KVL02800& doc,
                 const std::vector<KVL02910>& goods, std::vector<KVL02820>& charges, const Dialogue& dialogue) {
  if (loc.ACPAC == 0 || loc.CCPAC == 0) return false;
  loc.ICPAC = Number(loc.FCPAC) * Number(loc.RKMS);
  if (Number(loc.ICPAC).IsZero()) return false;
  const std::string name(loc.TXTCPAC.Clip());
  // The amount in ten characters ("$" included), wider only past 99,999.99.
  const char* picture = Number(loc.ICPAC) < Number(100000) ? "n$9.2" : "n$13.2";
  if (dialogue.ask("¿ Desea aplicar cargo " + name + " por " + Format(loc.ICPAC, picture) + " ?", true)) {
    for (KVL02820& charge : charges) {
      if (charge.KVL02823 != loc.CCPAC) continue;
      if (Number(charge.KVL02824).IsZero()) {
        charge.KVL02824 = loc.ICPAC;
      } else if (dialogue.ask("El concepto de " + name + " ya esta registrado ¿ Desea Acumular ?", false)) {
        charge.KVL02824 = Number(charge.KVL02824) + Number(loc.ICPAC);
      } else {
        charge.KVL02824 = loc.ICPAC;
      }
      // The concept's VAT type settles whether the charge is taxed. Importe, called below, then
      // brings a nonzero VAT to the document's rate.
      if (const auto salesConcept = Concept(charge.KVL02823)) {
        const auto type = VatType(salesConcept->KVL02203);
        charge.KVL02825 = type ? Percent(charge.KVL02824, type->KVL00603) : Number(0);
      }
    }
  }
  Importe(mod, loc, doc, goods, charges);
  return true;
}

KeyOutcome FeePerTrip(KVL02910& line, const ModVariables& mod, FreightVariables& loc, const KVL02800& doc,
                      const Dialogue& dialogue) {
  if (line.KVL02914.Blank()) return {};
  if (!dialogue.ask("¿ Desea cuota por viaje ?", true)) return {};
  // A line with its own route takes that route's plain fee; neither the tariff nor the full-load
  // fee applies, and loc.FLETE is left alone.
  if (line.KVL02921 != 0) {
    const auto own = Route(line.KVL02921);
    if (!own || Number(own->KVL03409).IsZero())
      dialogue.notify(kNoTripFee);
    else
      line.KVL02920 = own->KVL03409;
    return {true, false};
  }
  // The fee is looked up afresh because the payer may have changed since the route was chosen. If
  // the route cannot be read, the FLETE already held is used.
  if (const auto route = Route(loc.RUTA)) {
    loc.FLETE = RouteTripFee(*route, Full(doc));
    const auto tariff = PayerTariff(mod, loc);
    loc.FLETE = TariffTripFee(loc.FLETE, tariff ? &*tariff : nullptr, Full(doc));
  }
  if (!Number(loc.FLETE).IsZero())
    line.KVL02920 = loc.FLETE;
  else
    dialogue.notify(kNoTripFee);
  return {true, false};
}

KeyOutcome FeePerTon(KVL02910& line, const ModVariables& mod, FreightVariables& loc, const KVL02800& doc,
                     const Dialogue& dialogue) {
  // The weight is tested before asking, since the fee is multiplied by it.
  if (Number(line.KVL02917).IsZero()) {
    dialogue.notify(kNoWeight);
    return {};
  }
  if (!dialogue.ask("¿ Desea cuota por tonelada ?", true)) return {};
  if (line.KVL02921 != 0) {
    const auto own = Route(line.KVL02921);
    if (!own || Number(own->KVL03408).IsZero())
      dialogue.notify(kNoTonFee);
    else
      line.KVL02920 = Number(own->KVL03408) * Number(line.KVL02917) / 1000;
    return {true, true};
  }
  if (const auto route = Route(loc.RUTA)) {
    // Unlike BuscaRuta, this replaces a CUOTA that was already filled. A fee of 350 per ton on a
    // weight of 28500 gives 350 * 28500 / 1000 = 9975.
    loc.CUOTA = route->KVL03408;
    const auto tariff = PayerTariff(mod, loc);
    loc.CUOTA = TariffTonFee(loc.CUOTA, tariff ? &*tariff : nullptr, Full(doc));
  }
  if (!Number(loc.CUOTA).IsZero())
    line.KVL02920 = Number(loc.CUOTA) * Number(line.KVL02917) / 1000;
  else
    dialogue.notify(kNoTonFee);
  return {true, true};
}

KeyOutcome FeePerPackage(KVL02910& line, FreightVariables& loc, const Dialogue& dialogue) {
  if (Number(line.KVL02915).IsZero() || line.KVL02916 == 0) {
    dialogue.notify(kNoPackageData);
    return {};
  }
  if (!dialogue.ask("¿ Desea cuota por embalaje ?", true)) return {};
  // A zero fee counts as missing here, so the user gets the notice and the line keeps its freight.
  const auto fee = PackagingFee(loc.RUTA, line.KVL02916, false);
  if (!fee) {
    dialogue.notify(kNoPackageFee);
    return {false, true};
  }
  // CUOTA now holds a fee per package: 12.50 for 40 packages gives 500.
  loc.CUOTA = *fee;
  line.KVL02920 = Number(loc.CUOTA) * Number(line.KVL02915);
  return {true, true};
}

// --- Freight given while lines are edited or loaded ---------------------------

void FreightOfFirstLine(KVL02910& line, const FreightVariables& loc) { line.KVL02920 = loc.FLETE; }

void AfterWeightEdit(KVL02910& line, const FreightVariables& loc) {
  // Only an empty unit weight is derived, 1200 over 40 pieces giving 30, and a quantity of zero
  // yields 0 instead of a division by zero.
  if (Number(line.KVL02919).IsZero())
    line.KVL02919 = Number(line.KVL02915).IsZero() ? Number(0) : Number(line.KVL02917) / Number(line.KVL02915);
  // Freight already on the line is never overwritten by a change of weight.
  if (Number(line.KVL02920).IsZero() && !Number(loc.CUOTA).IsZero())
    line.KVL02920 = Number(loc.CUOTA) * Number(line.KVL02917) / 1000;
}

void AfterRouteEdit(KVL02910& line) {
  if (line.KVL02921 == 0) return;
  const auto route = Route(line.KVL02921);
  if (!route) return;
  // The route fills only what is still empty, its description cut to 50 characters; typed text and
  // freight remain.
  if (line.KVL02914.Blank()) line.KVL02914 = text::Left(route->KVL03402.View(), 50);
  if (Number(line.KVL02920).IsZero()) line.KVL02920 = route->KVL03409;
}

Number LoadedLineFreight(std::string_view basis, Number weight, Number quantity, ULONG packaging,
                         FreightVariables& loc) {
  const std::string_view kind = text::Clip(basis);
  if (kind == "Flete") return loc.FLETE;
  if (kind == "Tonelada") return Number(loc.CUOTA) * weight / 1000;
  if (kind == "Embalaje") {
    // Loading accepts a stored zero as the fee, unlike FeePerPackage. When no fee is found, the
    // CUOTA in force is used.
    if (const auto fee = PackagingFee(loc.RUTA, packaging, true)) loc.CUOTA = *fee;
    return Number(loc.CUOTA) * quantity;
  }
  return 0;
}

void ChargeVatWhileEdited(KVL02820& line, const KVL02800& doc) {
  const auto salesConcept = Concept(line.KVL02823);
  if (!salesConcept) return;
  const auto type = VatType(salesConcept->KVL02203);
  if (!type) return;
  // The VAT type's rate serves only as a yes or no; the amount uses the document's rate. A charge
  // of 500 with a type of 8 % on a document at 16 % gets 80. If the concept or type is not found,
  // the VAT stays as it was.
  line.KVL02825 = type->KVL00603 != 0 ? Percent(line.KVL02824, doc.KVL02832) : Number(0);
}

}  // namespace kvl::waybill

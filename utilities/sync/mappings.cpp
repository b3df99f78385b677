// The four kinds of the sibling copy, as values: which source field each
// sibling field takes, on a new row and on a replaced one.
#include "runtime/core/picture.h"
#include "runtime/core/text.h"
#include "tables/articles.h"
#include "tables/clients.h"
#include "tables/sibling_systems.h"
#include "tables/suppliers.h"
#include "tables/drivers_routes.h"
#include "tables/units.h"
#include "utilities/sync/sibling_copy.h"

namespace kvl::sync {

namespace {
// Goes third in a field pair. The value is false because it turns the copy off for a replaced row:
// the field is filled when the sibling row is new, and what the sibling holds afterwards is kept.
constexpr bool kNewOnly = false;
}  // namespace

const Mapping& Clients() {
  // Built once, on the first call, and kept for the life of the program, so callers may hold the
  // reference.
  static const Mapping m = [] {
    using S = SBA0100::F;
    using C = KVL00100::F;
    using V = KVL00120::F;
    using E = KVL00110::F;
    // The tables go in source first, sibling second, while every pair below names the sibling's
    // field first and the source's second.
    Mapping k{"Clientes", "Procesando Clientes ...", "No se pudo actualizar tabla de clientes ...",
              Access::KVL00100, &KVL00100::PKCLAVE, Access::SBA0100, &SBA0100::PKCLAVE};
    k.keys = {{S::SBA0101, C::KVL00101}, {S::SBA0101A, C::KVL00101A}};
    // The two numberings do not run in step, so no pair can be worked out from its neighbour:
    // SBA0102 takes KVL00102, but SBA0103 takes KVL00104 and SBA0133 takes KVL00116.
    k.fields = {{S::SBA0102, C::KVL00102}, {S::SBA0103, C::KVL00104}, {S::SBA0104, C::KVL00105},
                {S::SBA0105, C::KVL00106}, {S::SBA0106, C::KVL00108}, {S::SBA0107, C::KVL00109},
                {S::SBA0108, C::KVL00110}, {S::SBA0109, C::KVL00111}, {S::SBA0110, C::KVL00113},
                {S::SBA0111, C::KVL00114}, {S::SBA0133, C::KVL00116}, {S::SBA0134, C::KVL00117},
                {S::SBA0135, C::KVL00118, kNewOnly}, {S::SBA0136, C::KVL00119, kNewOnly},
                {S::SBA0146, C::KVL00123}};
    // A second source table, found by the client's two key fields. Its four values go to new rows
    // only, so replacing a client leaves them as the sibling has them.
    k.beside = {{Access::KVL00120, &KVL00120::PKID_CLIENTE, {C::KVL00101, C::KVL00101A},
                 {{S::SBA0112, V::KVL00122, kNewOnly}, {S::SBA0124, V::KVL00123, kNewOnly},
                  {S::SBA0125, V::KVL00126, kNewOnly}, {S::SBA0131, V::KVL00127, kNewOnly}}}};
    // Filled by position: table and key, the two fields that refer to the client, three source
    // fields, then the sibling's targets, of which the middle one is a list of six. Fields
    // exchanged by mistake could still compile.
    k.links = Links{Access::KVL00110, &KVL00110::FKID_CLIENTE, E::KVL00111, E::KVL00111A, E::KVL00113,
                    E::KVL00114, E::KVL00115, S::SBA0115,
                    {S::SBA0116, S::SBA0117, S::SBA0118, S::SBA0119, S::SBA0120, S::SBA0121}, S::SBA0122};
    return k;
  }();
  return m;
}

// Same shape as the clients' mapping, with the supplier's own tables; a change to how one treats
// new and replaced rows usually concerns the other.
const Mapping& Suppliers() {
  static const Mapping m = [] {
    using S = SBD0100::F;
    using P = KVL00400::F;
    using V = KVL00420::F;
    using E = KVL00410::F;
    Mapping k{"Proveedores", "Procesando Proveedores ...", "No se pudo actualizar tabla de proveedores ...",
              Access::KVL00400, &KVL00400::PKID_PROVEEDOR, Access::SBD0100, &SBD0100::PKCLAVE};
    k.keys = {{S::SBD0101, P::KVL00401}, {S::SBD0101A, P::KVL00401A}};
    k.fields = {{S::SBD0102, P::KVL00402}, {S::SBD0103, P::KVL00404}, {S::SBD0104, P::KVL00406},
                {S::SBD0105, P::KVL00407}, {S::SBD0106, P::KVL00408}, {S::SBD0107, P::KVL00409},
                {S::SBD0108, P::KVL00410}, {S::SBD0109, P::KVL00412}, {S::SBD0110, P::KVL00413},
                {S::SBD0111, P::KVL00414}, {S::SBD0134, P::KVL00416}, {S::SBD0135, P::KVL00417},
                {S::SBD0136, P::KVL00418, kNewOnly}, {S::SBD0137, P::KVL00419, kNewOnly},
                {S::SBD0140, P::KVL00423}};
    k.beside = {{Access::KVL00420, &KVL00420::PKID_PROVEEDOR, {P::KVL00401, P::KVL00401A},
                 {{S::SBD0112, V::KVL00422, kNewOnly}, {S::SBD0124, V::KVL00423, kNewOnly},
                  {S::SBD0126, V::KVL00425, kNewOnly}, {S::SBD0125, V::KVL00426, kNewOnly}}}};
    k.links = Links{Access::KVL00410, &KVL00410::FKID_PROVEEDOR, E::KVL00411, E::KVL00411A, E::KVL00413,
                    E::KVL00414, E::KVL00415, S::SBD0115,
                    {S::SBD0116, S::SBD0117, S::SBD0118, S::SBD0119, S::SBD0120, S::SBD0121}, S::SBD0122};
    return k;
  }();
  return m;
}

const Mapping& Assets() {
  static const Mapping m = [] {
    using A = SBC4100::F;
    using D = KVL03230::F;
    using U = KVL03210::F;
    using R = KVL03310::F;
    Mapping k{"Activos", "Procesando Activos ...", "No se pudo actualizar tabla de activos ...",
              Access::KVL03230, &KVL03230::PKEQUIPODEPRECIA, Access::SBC4100, &SBC4100::PKCLAVE};
    // Purchase data is refreshed on every copy; from MONTODEPREC on, the depreciation figures,
    // dates and both five-level accounts are given to new rows only.
    k.fields = {{A::FECALTA, D::KVL03233}, {A::PROVEEDOR, D::KVL03234}, {A::PROVEEDORA, D::KVL03234A},
                {A::FECHAADQ, D::KVL03237}, {A::MONTO, D::KVL03238}, {A::MONTODEPREC, D::KVL03239, kNewOnly},
                {A::PJEDEPANUAL, D::KVL03240, kNewOnly}, {A::FECHAINIDEP, D::KVL03241, kNewOnly},
                {A::FECHAFINDEP, D::KVL03242, kNewOnly}, {A::CTADEPN1, D::KVL032431, kNewOnly},
                {A::CTADEPN2, D::KVL032432, kNewOnly}, {A::CTADEPN3, D::KVL032433, kNewOnly},
                {A::CTADEPN4, D::KVL032434, kNewOnly}, {A::CTADEPN5, D::KVL032435, kNewOnly},
                {A::CTAGTSN1, D::KVL032441, kNewOnly}, {A::CTAGTSN2, D::KVL032442, kNewOnly},
                {A::CTAGTSN3, D::KVL032443, kNewOnly}, {A::CTAGTSN4, D::KVL032444, kNewOnly},
                {A::CTAGTSN5, D::KVL032445, kNewOnly}};
    // Reads the asset buffer when it is called, not when the mapping is built, so TDEP must hold
    // the asset being copied by then.
    const auto unit = [] { return text::Clip(TDEP.KVL03231.View()) == "Unidad"; };
    // Both entries look up by the asset's KVL03232 and fill the same five sibling fields, so their
    // conditions must stay opposite: "Unidad" reads the units table, any other value the
    // trailers'. U::KVL03232 is a different field, the unit's own. The second condition captures a
    // copy because it outlives this initializer.
    k.beside = {{Access::KVL03210, &KVL03210::PKID_UNIDAD, {D::KVL03232},
                 {{A::DESCRIPCION, U::KVL03212}, {A::MARCA, U::KVL03215}, {A::SERIE, U::KVL03218},
                  {A::FECHABAJA, U::KVL03232}, {A::CVEBAJA, U::KVL03233}},
                 true, unit},
                {Access::KVL03310, &KVL03310::PKID_REMOLQUE, {D::KVL03232},
                 {{A::DESCRIPCION, R::KVL03312}, {A::MARCA, R::KVL03315}, {A::SERIE, R::KVL03316},
                  {A::FECHABAJA, R::KVL03324}, {A::CVEBAJA, R::KVL03325}},
                 true, [unit] { return !unit(); }}};
    // Values no single source field gives, the same for new and replaced rows. The series is
    // clipped before the number is joined in six places: "A" and 123 give "A   123", and a zero
    // number gives blanks.
    k.compose = [](bool) {
      ACT.ID = "Otros";
      ACT.CDROM = "NO";
      ACT.FACTURA = std::string(text::Clip(TDEP.KVL03235.View())) + Format(TDEP.KVL03236, Picture::Of("@n_6b"));
    };
    // A field of the source asset, not of the sibling. This mapping has no key pairs.
    k.numberBack = D::KVL03245;
    return k;
  }();
  return m;
}

const Mapping& SpareParts() {
  static const Mapping m = [] {
    using S = SBE0100::F;
    using A = KVL05100::F;
    Mapping k{"Refacciones", "Procesando Refacciones ...", "No se pudo actualizar tabla de Refacciones ...",
              Access::KVL05100, &KVL05100::PKID_ARTICULO, Access::SBE0100, &SBE0100::PKCLAVE};
    k.keys = {{S::SBE0101, A::KVL05101}, {S::SBE0101A, A::KVL05101A}};
    // No pair is limited to new rows, so a replaced article takes all of these again. SBE0119 and
    // SBE0119A form one two-part value and must be copied together.
    k.fields = {{S::SBE0102, A::KVL05102}, {S::SBE0103, A::KVL05103}, {S::SBE0104, A::KVL05104},
                {S::SBE0105, A::KVL05105}, {S::SBE0106, A::KVL05106}, {S::SBE0117, A::KVL05107},
                {S::SBE0118, A::KVL05108}, {S::SBE0145, A::KVL05109}, {S::SBE0146, A::KVL05110},
                {S::SBE0140, A::KVL05112}, {S::SBE0141, A::KVL05113}, {S::SBE0139, A::KVL05118},
                {S::SBE0138, A::KVL05119}, {S::SBE0119, A::KVL05120}, {S::SBE0119A, A::KVL05120A},
                {S::SBE0144, A::KVL05116}};
    return k;
  }();
  return m;
}

}  // namespace kvl::sync

// The values a waybill form shares with the small dialogs it opens (the
// parties, the discount kind, the dialogs' answers), the work values of its
// pricing and the unit of its trip. Each open form owns one of each, so two
// forms on two threads never share them; every value starts blank (numbers
// 0).
//
// Namespace kvl::waybill.
#pragma once

#include "runtime/core/decimal.h"
#include "runtime/core/str.h"
#include "runtime/core/types.h"
#include "tables/drivers_routes.h"
#include "tables/receivables.h"

namespace kvl::waybill {

// Shared with the form's dialogs (the names they have there).
struct ModVariables {
  // Shipper ("Remitente").
  ULONG NORIGEN = 0;
  Str<6> AORIGEN;
  Str<100> RAZON;
  Str<40> DIRECCION1;
  ULONG NUMEXTERIOR = 0;
  Str<6> NUMINTERIOR;
  Str<40> DIRECCION2, DIRECCION3, LOCALIDAD;
  ULONG CLAVECD = 0;
  Str<30> CIUDAD;
  ULONG CLAVEEDO = 0;
  Str<30> ESTADO;
  Str<15> RFC;
  Str<20> RPERSONA;
  ULONG CP = 0;
  LONG TELEFONO1 = 0;
  ULONG ORIGEN = 0;
  Str<30> TXTORIGEN;
  Str<40> RECOGER;
  Str<60> DIREC1;
  Str<40> CPCDEDO;

  // Consignee ("Destinatario").
  ULONG NDESTINO = 0;
  Str<6> ADESTINO;
  Str<100> DRAZON;
  Str<40> DDIRECCION1;
  ULONG DNUMEXTERIOR = 0;
  Str<6> DNUMINTERIOR;
  Str<40> DDIRECCION2, DDIRECCION3, DLOCALIDAD;
  ULONG DCLAVECD = 0;
  Str<30> DCIUDAD;
  ULONG DCLAVEEDO = 0;
  Str<30> DESTADO;
  Str<15> DRFC;
  Str<20> DPERSONA;
  ULONG DCP = 0;
  LONG DTELEFONO1 = 0;
  ULONG DESTINO = 0;
  Str<30> TXTDESTINO;
  Str<40> ENTREGAR;
  Str<60> DIREC2;
  Str<40> DCPCDEDO;

  // Captured client ("Cliente").
  ULONG NCLIENTE = 0;
  Str<6> ACLIENTE;
  Str<100> CNOMBRE;
  Str<40> CDIRECCION1;
  ULONG CNUMEXTERIOR = 0;
  Str<6> CNUMINTERIOR;
  Str<40> CDIRECCION2, CDIRECCION3, CLOCALIDAD;
  ULONG CCIUDAD = 0, CESTADO = 0, CCP = 0;
  LONG CTELEFONO = 0;
  Str<15> CRFC;
  Str<20> CPERSONA;
  Str<60> DIREC3;
  Str<40> CCPCDEDO;

  // 1: three discount percentages; 0: one discount amount.
  BYTE TDESCTO = 0;
  // Acceptance of the percentages, parameters and client dialogs.
  BYTE APORCENTAJES = 0, APARAMETROS = 0, ACEPTA = 0;

  // The side dialogs' values ("Impuestos", "Parámetros del Documento",
  // "Informes", "Detalle de Documento"): the form copies them from the
  // document before a dialog and back after it.
  Decimal<11, 2> IMPIVA, IMPRETENCION;
  LONG FECHA = 0, VFECHA = 0;  // operation and due dates
  ULONG DCREDITO = 0;          // credit days
  BYTE IMPRESO = 0, CANCELA = 0;
  LONG FCANCELA = 0, HCANCELA = 0;  // cancellation date and time
  Str<1000> MCANCELA;               // cancellation reason
  ULONG CCAR = 0;                   // receivable movement type
  Str<4> TREFER;                    // reference document type and folio
  ULONG FREFER = 0;
  Str<4> TINFORME;  // trip report office and folio
  ULONG FINFORME = 0;
  LONG RECEPCION = 0;                 // reception date
  Str<30> TRAMO;                      // the leg of a goods line
  Str<10> INFORMEUNO, INFORMEDOS;     // its two trip-report references
  Str<520> RENGLONES;                 // the description lines as one text

  // The parties resolution and the client dialog: the captured client's
  // city and state names, and the VAT percentage of each party's city.
  Str<30> TXTCIUDAD, TXTESTADO;
  Decimal<7, 2> RIVA, DIVA, CIVA;

  // The line dialog "Porcentajes": VAT percentage, discount and cost of the
  // line edited.
  LONG IVA = 0;
  Decimal<7, 2> DESCUENTO;
  Decimal<11, 2> COSTO;
  // The cash client's consignee name (its address lines are DIREC1..3).
  Str<40> NOMBRE;
  // The document's client, whose consignees the consignee picker lists.
  ULONG CLIENTE = 0;
  Str<6> CLIENTEALFA;
};

// The cargo values of the waybill data that no other set holds.
struct CargoVariables {
  Str<20> POLIZA;         // insurance policy
  Decimal<11, 2> VALOR;   // declared value
  Str<20> CONUNO, CONDOS;  // containers
};

// The unit, driver and trailers of the trip, with their descriptions.
struct UnitVariables {
  ULONG UNIDAD = 0;
  Str<15> TXTUNIDAD;
  ULONG OPERADOR = 0;
  Str<15> TXTOPERADOR;
  ULONG REMUNO = 0, REMDOS = 0;  // first and second trailer
  Str<12> TXTREMUNO, TXTREMDOS;
};

// The form's own work values of the freight, charge and tax calculation.
struct FreightVariables {
  ULONG RUTA = 0;            // route of the document
  Decimal<11, 2> FLETE;      // fee per trip in force
  Decimal<11, 2> CUOTA;      // fee per ton in force ("C x Ton.:")
  ULONG RKMS = 0;            // kilometres, doubled for a round trip
  Str<20> COBRAR;            // "Remitente", "Destinatario" or "Cliente"
  BYTE ACPAC = 0;            // the paying client applies CPAC
  ULONG CCPAC = 0;           // sales concept of the CPAC charge
  Str<20> TXTCPAC;           // its description
  Decimal<11, 2> FCPAC;      // CPAC factor per kilometre of the unit's type
  Decimal<11, 2> ICPAC;      // CPAC amount offered
  Decimal<11, 2> TCONCEPTO;  // sum of the charges ("O.Cargos:")
  ULONG RETENCION = 0;       // VAT retention percentage, whole
  Decimal<11, 2> IRETENCION; // VAT retention amount
  Decimal<11, 6> COTIZA;     // exchange rate as last priced

  // Set by the parties resolution (the paying party's terms): the credit
  // days and the VAT type of each party's city (0: none).
  LONG DIAS = 0;
  ULONG TRIVA = 0, TDIVA = 0, TCIVA = 0;
};

}  // namespace kvl::waybill

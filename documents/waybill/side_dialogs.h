// The four small modal dialogs a document form opens over its shared values:
// "Impuestos" (the VAT and retention amounts typed by hand), "Parámetros del
// Documento" (dates, credit days, printed and cancelled status with the
// cancellation data, receivable movement type, reference document, trip
// report and reception date), "Informes" (the two trip-report references of
// one goods line) and "Detalle de Documento" (the document's description
// lines as one text).
//
// Each works only on the form's set: the form copies the document's values
// into it before the call and reads them back afterwards, when the dialog's
// acceptance flag (APORCENTAJES, APARAMETROS, ACEPTA; set to 0 by the form
// before the call) says so. None writes a table. They run on the form's
// thread and return when their window closes.
//
// Namespace kvl::waybill.
#pragma once

#include "documents/waybill/form_values.h"

namespace kvl::waybill {

inline constexpr const char* kCancellationIncomplete = "Teclee fecha y hora de cancelación ...";
inline constexpr const char* kOperationAfterCancellation =
    "La fecha de operación no puede ser mayor a la fecha de cancelación ...";

// "Impuestos": IMPIVA and IMPRETENCION; "&Acepta" sets APORCENTAJES to 1.
void MImpuestos(ModVariables& mod);

// "Parámetros del Documento": FECHA, DCREDITO, VFECHA (recomputed as FECHA
// + DCREDITO when either changes), IMPRESO, CANCELA (only with the sales
// setting "¿ Cancelación de documentos ?"), FCANCELA, HCANCELA and MCANCELA
// (enabled while CANCELA is set), CCAR (a parent "Cargo" movement type),
// TREFER/FREFER, and in waybill mode TINFORME/FINFORME and RECEPCION.
// "&Acepta" refuses incomplete cancellation data and an operation date
// after the cancellation date; otherwise sets APARAMETROS to 1.
void MParametros(ModVariables& mod);

// "Informes": shows TRAMO; INFORMEUNO and INFORMEDOS. "&Acepta" sets ACEPTA
// to 1.
void MInformes(ModVariables& mod);

// "Detalle de Documento": RENGLONES; "&Cancela" (or closing the window)
// gives it back exactly as it came in.
void DetalleRenglones(ModVariables& mod);

}  // namespace kvl::waybill

// The application of a client advance (a parent movement of the advance type,
// its balance negative) to the client's open parent movements.
//
// Currencies, settled one way for every case: a document with an exchange
// rate takes its applied amount in dollars, one without it in pesos; the
// advance, the documents and the client move in pesos.
//
//   document rate | amount typed | pesos applied M | document moved by N
//   0             | pesos A      | A               | M
//   r, rate Q     | dollars A    | A x Q           | A x r with the exchange
//                                                     difference on, else M
//
// The advance rises by M, the document falls by N, the client moves by
// M - N alone (the exchange difference). Namespace kvl.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/core/decimal.h"
#include "runtime/core/types.h"

namespace kvl::advances {

inline constexpr const char* kNotice = "A V I S O";
inline constexpr const char* kDone = "Proceso Terminado . . .";
inline constexpr const char* kExceeded = "El importe total a aplicar se excede del Saldo del Anticipo . . . ";
inline constexpr const char* kNoRate = "Necesita definir cotización del dolar . . . ";
inline constexpr const char* kAdvanceGone =
    "El anticipo ya no existe, es de otro cliente o no tiene saldo; no se aplicó nada . . . ";
inline constexpr const char* kCreditTypeMissing =
    "El tipo de movimiento de crédito por anticipo no existe; no se aplicó nada . . . ";
inline constexpr const char* kApplicationTypeMissing =
    "El tipo de movimiento de aplicación de anticipos no existe; no se aplicó nada . . . ";
inline constexpr const char* kBusy = "No se pudo iniciar la aplicación, otra estación está trabajando . . . ";
inline constexpr const char* kNotCommitted = "No se pudo terminar la aplicación; no se aplicó nada . . . ";

// One open document receiving part of the advance.
struct Line {
  ULONG type = 0;
  std::string series;
  ULONG folio = 0;
  LONG due = 0;
  Number rate;    // the document's exchange rate (0: a pesos document)
  Number amount;  // in the document's currency
};

struct Application {
  ULONG client = 0;
  std::string key;
  std::string series;  // the advance (of the settings' advance type)
  ULONG folio = 0;
  Number rate;  // "C. Dolar"
  LONG date = 0;  // the operation date of every child written
  std::vector<Line> lines;
};

// The amount in pesos a line takes from the advance.
Number Pesos(const Line& line, const Number& rate);
// The sum of Pesos over the lines.
Number Applied(const Application& a);

// Writes the application in one transaction: per line with an amount a credit
// child on the document, the exchange-difference child when due, the document
// and advance balances, an application child on the advance and the client's
// exchange difference. The advance is re-read inside it and must still
// belong to the client with a balance covering the total. Nothing when it
// fails: the message to show (none when every line was applied).
std::optional<std::string> Apply(const Application& a);

}  // namespace kvl::advances

namespace kvl {
// The window "Aplicación de Anticipos".
void AplicaAnticipos();
}  // namespace kvl

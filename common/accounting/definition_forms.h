// The two small forms of an accounting definition: a line (its nature,
// reference, description, movement and amount kinds, five account levels
// and the document status it applies to) and a parameter account (the
// levels of one value of a parameter: a client, a driver, a classifier
// value …). The same forms serve every kind of owner through the labels of
// its tables' fields.
//
// The owner's form keeps the lines and parameter accounts with its own
// document and saves them with itself: these forms edit the row in its
// table's buffer (request 1 add, 2 change, 6 view) and write nothing; on
// "&Acepta" (response 1) the owner takes the row. Before each call the owner
// hands over its code, its description and, for a new line, the number it
// proposes; the hand-over is the calling thread's.
//
// Namespace kvl::accounting.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/abc/files/dictionary.h"
#include "runtime/core/types.h"

namespace kvl::accounting {

// The party whose number or alphanumeric key a parameter account may name
// (its settings tell which of the two the installation uses).
enum class Party { Client, Supplier };

// A line's expense kind and payment form, enabled or not.
struct ExpenseLocks {
  bool expenseEnabled = false, paymentEnabled = false;
};

// What the forms of one kind of owner name and offer.
struct Vocabulary {
  std::string ownerPrompt;    // "Tipo de Documento:"
  std::string parameterOwnerPrompt;  // the same on the parameter-account form
  std::string ownerPicture;   // of the owner's entry ("@s4")
  std::string lineEntity;     // "Agrega " / "Modifica " + it
  // The drop lists' fixed texts, each followed by the classifier types.
  std::vector<std::string> sources, references, parameterKinds;
  bool referencesWithClassifiers = true;
  bool sourcesWithClassifiers = true, parameterKindsWithClassifiers = true;
  // The catalog of each parameter kind that names one (kind, table label).
  std::vector<std::pair<std::string, std::string>> catalogs;
  // The amount kinds offered for a movement kind (blank: the line has none).
  std::function<std::vector<std::string>(std::string_view movementKind)> amountKinds;
  // A new line's values.
  std::string primedAmount, primedMovement;
  // The line form's title in view mode.
  std::string lineViewTitle = "Consulta Registro";
  // The movement kinds a line of the owner (by name) may take; none: the
  // sales ones (MovementKinds). When movementFixed answers true the line
  // takes the owner's name as its kind and the choice is disabled.
  std::function<std::vector<std::string>(std::string_view ownerName)> movementKinds{};
  std::function<bool(std::string_view ownerName)> movementFixed{};
  bool movementRequired = false;  // a blank movement kind is not accepted
  // Lines with an expense kind and a payment form: whether the payment form
  // is offered for the line's kind as the form opens.
  std::function<bool(std::string_view ownerName, std::string_view lineKind)> paymentOffered{};
  Party party = Party::Client;
};
// A document type's.
const Vocabulary& DocumentVocabulary();
// A receivable movement type's.
const Vocabulary& MovementTypeVocabulary();

struct LineFields {
  RelateRef table;
  storage::FieldName owner;
  storage::FieldName number;
  storage::FieldName nature;
  storage::FieldName reference;
  storage::FieldName autoDescription;
  storage::FieldName description;
  storage::FieldName movementKind;
  storage::FieldName amountKind;
  std::array<storage::FieldName, 5> sources, accounts, searches;
  storage::FieldName status;  // nullptr: the table has none (nor a movement kind, when that is nullptr)
  const Vocabulary* words = &DocumentVocabulary();
  // The expense kind and payment form the line applies to; nullptr: none.
  storage::FieldName expense = nullptr, payment = nullptr;
};

struct ParameterFields {
  RelateRef table;
  storage::FieldName owner;
  storage::FieldName kind;
  storage::FieldName id;
  storage::FieldName alpha;
  std::array<storage::FieldName, 5> accounts;
  const Vocabulary* words = &DocumentVocabulary();
};

struct HandOver {
  std::string owner, ownerName;
  USHORT proposedLine = 0;
};
HandOver& OwnerHandOver();

// The line form over the line table's buffer, for GLOBALREQUEST.
void EditDefinitionLine(const LineFields& f, const std::string& procedure);
// The parameter-account form likewise.
void EditParameterAccount(const ParameterFields& f, const std::string& procedure);

// The choices of the forms' drop lists.
std::vector<std::string> LevelSources(const Vocabulary& w = DocumentVocabulary());  // "Cuenta" … then the classifier types
std::vector<std::string> References(const Vocabulary& w = DocumentVocabulary());    // "Ninguna" … (then the classifier types)
std::vector<std::string> MovementKinds();    // "General", "Documento", "Otros Cargos", the sales concepts
std::vector<std::string> ParameterKinds(const Vocabulary& w = DocumentVocabulary());  // "Cliente" … then the classifier types

// The name of the party's parameter kind ("Cliente", "Proveedor").
std::string PartyKind(Party party);

// The table label of a parameter kind's catalog ("KVL03600" for
// "Operador"); blank for "Cliente" and for classifier types.
std::string CatalogOfKind(std::string_view kind, const Vocabulary& w = DocumentVocabulary());

}  // namespace kvl::accounting

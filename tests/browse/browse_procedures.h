// Procedures of the list and form tests: a list of articles over the big
// table, a catalog list with its form, and a document form with lines.
#pragma once

namespace kvl::browse_schema {

// "Artículos": tabs by id (incremental locator "Identificador:"), by name
// (filter locator "Nombre:", contains) and by family (held to FamilyRange).
void BrowseArticulos();
// "Tipos" and its form "Agrega Tipo" / "Modifica Tipo" / "View Record".
void BrowseTipos();
void UpdateTipo();
// The document form over the document in DOC (request from GLOBALREQUEST).
void UpdateDocumento();
// Reads document id into DOC and opens its form with request.
void OpenDocumento(unsigned id, int request);

}  // namespace kvl::browse_schema

namespace kvl::browse_schema {
// "Tipos en línea": the types list edited in place (description with a
// look-up button "...", days from a drop list "10|20|30").
void BrowseTiposEnLinea();
}  // namespace kvl::browse_schema

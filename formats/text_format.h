// The fixed-column text print: every document of the queue written as plain
// lines of 80 (normal) or 137 (condensed) characters, values at fixed
// positions, the printer switched by SI and DC2 inside the lines; the file
// then copied to the print port of the document type.
//
// Namespace kvl::formats.
#pragma once

#include <cstddef>
#include <string>

#include "formats/print_queue.h"
#include "formats/print_run.h"
#include "runtime/report/text_print.h"

namespace kvl::formats {

// The least number of detail lines of a document, besides one more: 9 for
// a type that can be read, 20 for one that cannot.
inline constexpr std::size_t kTypeLines = 9;
inline constexpr std::size_t kUnknownTypeLines = 20;

// The lines of the queue's documents, in order: per document its header,
// one detail line per row, blank fill lines and its footer.
report::TextDocument TextLines(const PrintQueue& queue, std::size_t lines);

// The bytes of the file: each line in the Windows-1252 code page followed by
// CR LF. False, with the offending character in bad, when a line holds a
// character the code page lacks.
bool TextBytes(const report::TextDocument& document, std::string& bytes, std::string& bad);

// The print port of the type in the thread's KVL02100 buffer: "LPT1" when
// the company record cannot be read, else the type's port, clipped.
std::string TypePort();

// The whole text print, registered under kTextPrint: the lines written to a
// work file of this run and copied to the type's port. Printed only when the
// copy reached the port; otherwise it says why in a box.
PrintOutcome PrintAsText(const PrintQueue& queue);

// The messages of the print's failures.
inline constexpr const char* kNoPort =
    "El tipo de documento no tiene puerto de impresión:|no se imprimió ni se marcó ningún documento . . .";
std::string PortFailedText(const std::string& port);
std::string BadCharacterText(const std::string& character);
inline constexpr const char* kWorkFileFailed =
    "No se pudo escribir el archivo de impresión:|no se imprimió ni se marcó ningún documento . . .";

}  // namespace kvl::formats

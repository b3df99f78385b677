// The document clean-up windows on the Qt server inside the frame: shown
// whole in the frame's room, no control over another. The pictures are
// written for a person to look at.
#include <gtest/gtest.h>

#include "qtwindows/qt_windows_fixture.h"

namespace kvl::test::document_cleanup_tidy_test {
namespace {

TEST_F(QtWindowsTest, DocumentCleanupWindowsShowEveryControlInItsOwnPlace) {
  ExpectWholeInFrame({{"ParametrosEliminacion", "Eliminación de Información", "qt_document_deletion.png"},
                      {"ActualizaCancelaciones", "Actualiza Documentos Cancelados", "qt_substitution_notes.png"},
                      {"CancelaFolios", "Cancelación de Folios", "qt_folio_cancellation.png"}});
}

}  // namespace
}  // namespace kvl::test

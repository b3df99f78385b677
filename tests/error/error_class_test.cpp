// The error manager: message table, answers, substitutions and per-thread state.
#include "runtime/abc/error/error_class.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "runtime/abc/error/recording_sink.h"

namespace kvl::error_class_test {
namespace {

class ErrorClassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    errors.SetSink(&sink);
    errors.SetHaltHandler([this](int id) { halted.push_back(id); });
    ErrorStatusClass::Current() = ErrorStatusClass{};
  }
  RecordingSink sink;
  ErrorClass errors;
  std::vector<int> halted;
};

TEST_F(ErrorClassTest, TableHoldsTheFileLayerIdsWithTheirKinds) {
  std::set<int> ids, yesNo, halt;
  for (const MessageEntry& entry : MessageTable()) {
    EXPECT_TRUE(ids.insert(entry.id).second) << "id twice: " << entry.id;
    if (entry.kind == MessageKind::YesNo) yesNo.insert(entry.id);
    if (entry.kind == MessageKind::Halt) halt.insert(entry.id);
  }
  std::set<int> expected;
  for (int id = 1; id <= 43; ++id) {
    if (id != 9 && id != 22 && id != 32) expected.insert(id);
  }
  EXPECT_EQ(ids, expected);
  EXPECT_EQ(yesNo, (std::set<int>{3, 10, 11, 35, 36, 37, 38, 39, 40}));
  EXPECT_EQ(halt, (std::set<int>{12, 26, 29}));
  EXPECT_EQ(FindMessage(9), nullptr);
}

TEST_F(ErrorClassTest, TextsAreSubstitutedAsShown) {
  struct Case {
    int id;
    const char* file;
    const char* field;
    const char* message;
    long code;
    const char* errorText;
    const char* title;
    const char* text;
  };
  const Case cases[] = {
      {15, "", "", "Por Nombre", 0, "", "Error de llave duplicada",
       "Agregar este registro crearía un duplicado en la llave: Por Nombre"},
      {17, "", "Tipo de Persona", "'Persona Física','Persona Moral'", 0, "",
       "Error de Valores",
       "El valor de Tipo de Persona debe estar contenido en: 'Persona Física','Persona "
       "Moral'."},
      {18, "", "Días", "1 .. 9999", 0, "", "Error de rangos",
       "El valor de Días debe estar en el rango de 1 .. 9999."},
      {19, "", "Tipo de Pago", "6", 0, "", "Error de rangos",
       "el valor de Tipo de Pago debe ser menor que 6."},
      {33, "C:\\Kavrel\\Datos\\KVL00110.Kdt", "", "", 0, "",
       "Error de integridad referencial al eliminar un registro",
       "Este registro tiene referencia al archivo C:\\Kavrel\\Datos\\KVL00110.Kdt. El "
       "registro no puede ser eliminado mientras exista esa referencia."},
      {4, "KVL00500.Kdt", "", "", 5, "Acceso negado", "Error al agregar un registro",
       "Un error ha ocurrido mientras se agregaba un registro.|Archivo: "
       "KVL00500.Kdt|Error: Acceso negado."},
      // Without a text the code stands for it.
      {35, "", "", "", 90, "", "Error de autonumerado",
       "Los intentos de autonumerar el registro han fallado.  Error: 90. Intentar de "
       "Nuevo?"},
      {26, "KVL01000.Kdt", "", "", 2, "Archivo no encontrado",
       "Error al Accesar el Archivo",
       "El Archivo (KVL01000.Kdt) no puede ser abierto.  Error: Archivo no "
       "encontrado.  Press OK to end this application"},
      // A value that looks like a placeholder is not replaced again.
      {15, "", "", "%File %ErrorText", 0, "", "Error de llave duplicada",
       "Agregar este registro crearía un duplicado en la llave: %File %ErrorText"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    errors.SetFile(c.file);
    errors.SetField(c.field);
    errors.SetMessage(c.message);
    errors.SetError(c.code, c.errorText);
    EXPECT_EQ(errors.MessageTitle(c.id), c.title);
    EXPECT_EQ(errors.MessageText(c.id), c.text);
  }
}

TEST_F(ErrorClassTest, AnswersFollowTheKindOfMessage) {
  struct Case {
    int id;
    int press;  // 0: leave the default
    int level;
    Icon icon;
    int buttons;
  };
  const Case cases[] = {
      {Msg::DuplicateKey, 0, Level::Notify, Icon::Exclamation, Button::Ok},
      {Msg::RetryAutoInc, Button::Yes, Level::Benign, Icon::Question,
       Button::Yes | Button::No},
      {Msg::RetryAutoInc, Button::No, Level::Cancel, Icon::Question,
       Button::Yes | Button::No},
      {Msg::AddAnother, 0, Level::Benign, Icon::Question, Button::Yes | Button::No},
      // Confirming a deletion or a cancel defaults to no.
      {Msg::ConfirmDelete, 0, Level::Cancel, Icon::Question, Button::Yes | Button::No},
      {Msg::ConfirmCancel, 0, Level::Cancel, Icon::Question, Button::Yes | Button::No},
      {Msg::ConfirmDelete, Button::Yes, Level::Benign, Icon::Question,
       Button::Yes | Button::No},
      {Msg::CreateFailed, 0, Level::Fatal, Icon::Hand, Button::Ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    sink.Clear();
    if (c.press != 0) sink.Answer({c.press});
    EXPECT_EQ(errors.Throw(c.id), c.level);
    ASSERT_EQ(sink.Count(), 1u);
    EXPECT_EQ(sink.Last().icon, c.icon);
    EXPECT_EQ(sink.Last().buttons, c.buttons);
    EXPECT_EQ(sink.Last().title, errors.MessageTitle(c.id));
  }
  EXPECT_EQ(halted, std::vector<int>{Msg::CreateFailed});
}

TEST_F(ErrorClassTest, UnknownIdShowsNothing) {
  EXPECT_EQ(errors.Throw(22), Level::Program);
  EXPECT_EQ(errors.Throw(999), Level::Program);
  EXPECT_EQ(sink.Count(), 0u);
}

TEST_F(ErrorClassTest, ThrowFileAndThrowMessageSetTheirValue) {
  errors.ThrowMessage(Msg::ProcedureNotDefined, "BrowseKVL30100");
  EXPECT_EQ(sink.Last().text, "El procedimiento BrowseKVL30100 no ha sido definido.");
  errors.ThrowFile(Msg::UseClosedFile, "KVL00500.Kdt");
  EXPECT_EQ(sink.Last().text, "Intenta usar el archivo (KVL00500.Kdt) antes de ser abierto");
}

TEST_F(ErrorClassTest, ProcessWideSinkServesManagersWithoutOne) {
  RecordingSink global;
  ScopedMessageSink scope(global);
  ErrorClass other;
  other.Throw(Msg::NoRecords);
  errors.Throw(Msg::NoRecords);
  EXPECT_EQ(global.Count(), 1u);
  EXPECT_EQ(sink.Count(), 1u);
  EXPECT_EQ(global.Last().text, "No hay registros disponibles para el proceso.");
}

TEST_F(ErrorClassTest, SaveAndRestoreKeepTheFailureOfAnOperation) {
  errors.SetError(35, "Registro duplicado");
  const ErrorState saved = errors.SaveError();
  errors.SetError(0);
  errors.ClearError();
  EXPECT_EQ(errors.GetError(), 0);
  errors.RestoreError(saved);
  EXPECT_EQ(errors.GetError(), 35);
  EXPECT_EQ(errors.GetErrorText(), "Registro duplicado");
}

TEST_F(ErrorClassTest, ProcedureNamesNestAndClear) {
  EXPECT_EQ(errors.GetProcedureName(), "");
  errors.SetProcedureName("BrowseKVL00500");
  errors.SetProcedureName("UpdateKVL00500");
  EXPECT_EQ(errors.GetProcedureName(), "UpdateKVL00500");
  errors.ClearProcedureName();
  EXPECT_EQ(errors.GetProcedureName(), "BrowseKVL00500");
  errors.ClearProcedureName();
  errors.ClearProcedureName();  // one clear too many does no harm
  EXPECT_EQ(errors.GetProcedureName(), "");
}

TEST_F(ErrorClassTest, EachThreadHasItsOwnStatus) {
  errors.SetError(33, "principal");
  errors.SetField("Nombre");
  errors.SetProcedureName("Ventas");
  long otherCode = -1;
  std::string otherField = "x", otherProc = "x", otherText;
  std::thread t([&] {
    otherCode = errors.GetError();
    otherField = errors.GetField();
    otherProc = errors.GetProcedureName();
    errors.SetError(7, "otro");
    errors.SetFile("KVL00100.Kdt");
    errors.ThrowFile(Msg::RetryRead, "KVL00100.Kdt");
    otherText = sink.Last().text;
  });
  t.join();
  EXPECT_EQ(otherCode, 0);
  EXPECT_EQ(otherField, "");
  EXPECT_EQ(otherProc, "");
  EXPECT_EQ(otherText,
            "Error: (otro) al accesar un registro del archivo KVL00100.Kdt.  Regresaremos a "
            "la ventana anterior.");
  EXPECT_EQ(errors.GetError(), 33);
  EXPECT_EQ(errors.GetErrorText(), "principal");
  EXPECT_EQ(errors.GetFile(), "");
  EXPECT_EQ(errors.GetProcedureName(), "Ventas");
}

}  // namespace
}  // namespace kvl

// The error manager: message table, per-thread status, procedure names.
#include "runtime/abc/error/error_class.h"

#include <cstdlib>

namespace kvl {

namespace {

const std::vector<MessageEntry> kTable = {
    {1, MessageKind::Inform,
     "Error al leer el Archivo",
     "Error: (%ErrorText) al accesar un registro del archivo %File.  Regresaremos a la ventana anterior."},
    {2, MessageKind::Inform,
     "Access Denegado",
     "No puede grabar en el archivo %File Solo se puede leer."},
    {3, MessageKind::YesNo,
     "Registro Agregado",
     "Este registro fué agregado al archivo. ¿Desea agregar otro registro?"},
    {4, MessageKind::Inform,
     "Error al agregar un registro",
     "Un error ha ocurrido mientras se agregaba un registro.|Archivo: %File|Error: %ErrorText."},
    {5, MessageKind::Inform,
     "¿Agregar nuevo registro?",
     "Este registro no fué encontrado, ¿Desea Agregarlo ahora?"},
    {6, MessageKind::Inform,
     "Error al Accesar el Archivo",
     "El Archivo (%File) no puede ser cerrado.  Error: %ErrorText."},
    {7, MessageKind::Inform,
     "El registro no fue actualizado",
     "Este registro fue actualizado por otro usuario."},
    {8, MessageKind::Inform,
     "El registro no fue actualizado",
     "Este registro fue actualizado por otro usuario. Esos cambios no seran mostrados. Use Ctrl+H para ver los cambios."},
    {10, MessageKind::YesNo,
     "Se perderán los cambios!",
     "¿Esta seguro de cancelar?"},
    {11, MessageKind::YesNo,
     "Confirmar Eliminación",
     "Esta seguro que desea eliminar el registro seleccionado?"},
    {12, MessageKind::Halt,
     "Error en la creación del archivo",
     "Error: (%ErrorText) creando el archivo %File."},
    {13, MessageKind::Inform,
     "El Registro no fue eliminado",
     "Un Error (%ErrorText) ha ocurrido al eliminar un registro del archivo %File."},
    {14, MessageKind::Inform,
     "Operación Inválida",
     "Esta forma no puede ser usada para eliminar un registro"},
    {15, MessageKind::Inform,
     "Error de llave duplicada",
     "Agregar este registro crearía un duplicado en la llave: %Message"},
    {16, MessageKind::Inform,
     "Error en el contenido del campo",
     "El valor de %Field debe encontrarse en el archivo %Message."},
    {17, MessageKind::Inform,
     "Error de Valores",
     "El valor de %Field debe estar contenido en: %Message."},
    {18, MessageKind::Inform,
     "Error de rangos",
     "El valor de %Field debe estar en el rango de %Message."},
    {19, MessageKind::Inform,
     "Error de rangos",
     "el valor de %Field debe ser menor que %Message."},
    {20, MessageKind::Inform,
     "Error de rangos",
     "El valor de %Field debe ser mayor que %Message."},
    {21, MessageKind::Inform,
     "Error al abrir archivo",
     "Error al abrir el archivo %File.  Error: %ErrorText."},
    {23, MessageKind::Inform,
     "Operación Inválida",
     "Esta forma no puede ser usada para agregar un registro"},
    {24, MessageKind::Inform,
     "Transacción Cancelada",
     "Error: (%ErrorText) en transacción del archivo %File."},
    {25, MessageKind::Inform,
     "No hay registros",
     "No hay registros disponibles para el proceso."},
    {26, MessageKind::Halt,
     "Error al Accesar el Archivo",
     "El Archivo (%File) no puede ser abierto.  Error: %ErrorText."},
    {27, MessageKind::Inform,
     "Procedimiento no definido",
     "El procedimiento %Message no ha sido definido."},
    {28, MessageKind::Inform,
     "El Registro no fue actualizado",
     "Un Error (%ErrorText) ha ocurrido al grabar los cambios en el archivo %File."},
    {29, MessageKind::Halt,
     "La llave no puede ser reconstruida",
     "Error: (%ErrorText) reconstruyendo la llave del archivo %File."},
    {30, MessageKind::Inform,
     "LLave inválida",
     "%File la llave es inválida, deberá ser reconstruida."},
    {31, MessageKind::Inform,
     "Registro no leido",
     "Hay un registro bloqueado por otro usuario fue encontrado mientras leia el archivo %File."},
    {33, MessageKind::Inform,
     "Error de integridad referencial al eliminar un registro",
     "Este registro tiene referencia al archivo %File. El registro no puede ser eliminado mientras exista esa referencia."},
    {34, MessageKind::Inform,
     "Error de integridad referencial al actualizar un registro",
     "Este registro tiene referencia al archivo %File. El registro no puede ser actualizado y se regresarán los valores originales."},
    {35, MessageKind::YesNo,
     "Error de autonumerado",
     "Los intentos de autonumerar el registro han fallado.  Error: %ErrorText. Intentar de Nuevo?"},
    {36, MessageKind::YesNo,
     "Error al eliminar un registro",
     "Un error ha ocurrido al eliminar el registro. Desea intentarlo de nuevo?"},
    {37, MessageKind::YesNo,
     "Error al actualizar el registro",
     "Un error ha ocurrido al modificar el registro. Desea intentarlo de nuevo?"},
    {38, MessageKind::YesNo,
     "Guardar Registro",
     "¿Desea Guardar los cambios de este registro?"},
    {39, MessageKind::YesNo,
     "Error de inicio de archivo",
     "El inicio del archivo fué encontrado. ¿Desea empezar de nuevo desde el final del archivo?"},
    {40, MessageKind::YesNo,
     "Error de fin de archivo",
     "El fin del archivo fué encontrado. ¿Desea empezar de nuevo desde el inicio del archivo?"},
    {41, MessageKind::Inform,
     "Operación Inválida",
     "Esta forma no puede ser usada para modificar un registro"},
    {42, MessageKind::Inform,
     "Error al usar el Archivo",
     "Intenta usar el archivo (%File) antes de ser abierto"},
    {43, MessageKind::Inform,
     "Error al abrir la vista",
     "Error: (%ErrorText) al abrir la vista actual. Filtros y Rangos son ignorados."},
};

// Closing sentence of the messages that end the program.
constexpr std::string_view kHaltSuffix = "  Press OK to end this application";

}  // namespace

const std::vector<MessageEntry>& MessageTable() { return kTable; }

const MessageEntry* FindMessage(int id) {
  for (const MessageEntry& entry : kTable) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

ErrorStatusClass& ErrorStatusClass::Current() {
  thread_local ErrorStatusClass status;
  return status;
}

ErrorClass::ErrorClass() = default;
ErrorClass::~ErrorClass() = default;

int ErrorClass::Throw(int id) {
  const MessageEntry* entry = FindMessage(id);
  if (entry == nullptr) return Level::Program;
  const std::string title = MessageTitle(id);
  const std::string text = MessageText(id);
  switch (entry->kind) {
    case MessageKind::YesNo: {
      // Leaving a form with its changes and deleting a record default to the
      // answer that loses nothing.
      const bool safeNo = id == Msg::ConfirmCancel || id == Msg::ConfirmDelete;
      const int pressed = Show(title, text, Icon::Question, Button::Yes | Button::No,
                               safeNo ? Button::No : Button::Yes);
      return pressed == Button::Yes ? Level::Benign : Level::Cancel;
    }
    case MessageKind::Halt:
      Show(title, text, Icon::Hand, Button::Ok, Button::Ok);
      if (halt_) {
        halt_(id);
      } else {
        std::exit(3);
      }
      return Level::Fatal;
    case MessageKind::Inform:
      break;
  }
  Show(title, text, Icon::Exclamation, Button::Ok, Button::Ok);
  return Level::Notify;
}

int ErrorClass::ThrowFile(int id, std::string_view file) {
  SetFile(file);
  return Throw(id);
}

int ErrorClass::ThrowMessage(int id, std::string_view message) {
  SetMessage(message);
  return Throw(id);
}

std::string ErrorClass::MessageTitle(int id) const {
  const MessageEntry* entry = FindMessage(id);
  return entry == nullptr ? std::string() : Substitute(entry->title);
}

std::string ErrorClass::MessageText(int id) const {
  const MessageEntry* entry = FindMessage(id);
  if (entry == nullptr) return {};
  std::string text = Substitute(entry->text);
  if (entry->kind == MessageKind::Halt) text += kHaltSuffix;
  return text;
}

std::string ErrorClass::Substitute(std::string_view text) const {
  // One pass, so a substituted value that holds "%File" stays as it is.
  const ErrorStatusClass& status = ErrorStatusClass::Current();
  std::string out;
  out.reserve(text.size() + 32);
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '%') {
      const std::string_view rest = text.substr(i);
      if (rest.starts_with("%ErrorText")) {
        out += GetErrorText();
        i += 10;
        continue;
      }
      if (rest.starts_with("%File")) {
        out += status.file;
        i += 5;
        continue;
      }
      if (rest.starts_with("%Field")) {
        out += status.field;
        i += 6;
        continue;
      }
      if (rest.starts_with("%Message")) {
        out += status.message;
        i += 8;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

void ErrorClass::SetFile(std::string_view file) { ErrorStatusClass::Current().file = file; }
void ErrorClass::SetField(std::string_view caption) { ErrorStatusClass::Current().field = caption; }
void ErrorClass::SetMessage(std::string_view message) {
  ErrorStatusClass::Current().message = message;
}
std::string ErrorClass::GetFile() const { return ErrorStatusClass::Current().file; }
std::string ErrorClass::GetField() const { return ErrorStatusClass::Current().field; }
std::string ErrorClass::GetMessage() const { return ErrorStatusClass::Current().message; }

void ErrorClass::SetError(long code, std::string_view text) {
  ErrorState& error = ErrorStatusClass::Current().error;
  error.code = code;
  error.text = text;
}

void ErrorClass::ClearError() { ErrorStatusClass::Current().error = ErrorState{}; }
long ErrorClass::GetError() const { return ErrorStatusClass::Current().error.code; }

std::string ErrorClass::GetErrorText() const {
  const ErrorState& error = ErrorStatusClass::Current().error;
  if (!error.text.empty() || error.code == 0) return error.text;
  return std::to_string(error.code);
}

ErrorState ErrorClass::SaveError() const { return ErrorStatusClass::Current().error; }
void ErrorClass::RestoreError(const ErrorState& state) {
  ErrorStatusClass::Current().error = state;
}

void ErrorClass::SetProcedureName(std::string_view name) {
  ErrorStatusClass::Current().procedures.emplace_back(name);
}

void ErrorClass::ClearProcedureName() {
  std::vector<std::string>& names = ErrorStatusClass::Current().procedures;
  if (!names.empty()) names.pop_back();
}

std::string ErrorClass::GetProcedureName() const {
  const std::vector<std::string>& names = ErrorStatusClass::Current().procedures;
  return names.empty() ? std::string() : names.back();
}

void ErrorClass::SetSink(MessageSink* sink) { sink_.store(sink); }

MessageSink& ErrorClass::Sink() const {
  MessageSink* own = sink_.load();
  return own != nullptr ? *own : MessageSinkInUse();
}

void ErrorClass::SetHaltHandler(HaltHandler handler) { halt_ = std::move(handler); }

int ErrorClass::Show(const std::string& title, const std::string& text, Icon icon,
                     int buttons, int defaultButton) {
  return Sink().Show(title, text, icon, buttons, defaultButton);
}

}  // namespace kvl

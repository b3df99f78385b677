// The standard form: title by request, reserved insert, field checks when a
// control is accepted, history key, confirmation before losing changes.
#include "runtime/abc/browse/form.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "runtime/abc/browse/form_fields.h"
#include "runtime/core/text.h"

namespace kvl {

namespace {
// The last record each form saved, kept for the whole program: a form the
// menu starts runs on a new thread each time, and finds what it saved under
// the start before. Ctrl+H copies only from a record of the form's own table.
struct SavedRecords {
  std::mutex lock;
  std::map<std::string, RecordCopy> records;
};
SavedRecords& HistoryRecords() {
  static SavedRecords saved;
  return saved;
}
void KeepHistory(const std::string& procedure, const FileManager& file) {
  RecordCopy copy = file.SaveBuffer();
  SavedRecords& h = HistoryRecords();
  std::lock_guard l(h.lock);
  h.records[procedure] = std::move(copy);
}

// The caption of control as the user reads it: the prompt that labels it (the
// nearest one before it in its container, no other labelled control between),
// else its own text; without "&" and the closing ":". Empty when none.
bool FindCaption(const std::vector<ui::Control>& list, ui::ControlId control, std::string& caption) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].id != control) {
      if (FindCaption(list[i].children, control, caption)) return true;
      continue;
    }
    caption = list[i].text;
    for (std::size_t j = i; j-- > 0;) {
      if (list[j].kind == ui::ControlKind::Prompt) {
        caption = list[j].text;
        break;
      }
      if (ui::PromptLabels(list[j].kind)) break;
    }
    std::string shown;
    for (std::size_t k = 0; k < caption.size(); ++k) {
      if (caption[k] == '&' && k + 1 < caption.size() && caption[k + 1] == '&') ++k;
      else if (caption[k] == '&') continue;
      shown += caption[k];
    }
    std::string_view clipped = text::Clip(text::TrimLeft(shown));
    if (!clipped.empty() && clipped.back() == ':') clipped = text::Clip(clipped.substr(0, clipped.size() - 1));
    caption = std::string(clipped);
    return true;
  }
  return false;
}
}  // namespace

FormManager::FormManager(RelationManager& relate) : relate_(relate) {}

void FormManager::AddField(ui::ControlId control, int field, bool check, bool history) {
  fields_.push_back({control, field, check, history});
}

void FormManager::AddLookUp(FieldLookUp& lookUp) { lookUps_.push_back(&lookUp); }

void FormManager::OnAccepted(ui::ControlId control, AcceptedHandler handler, bool whileViewing) {
  accepted_.emplace_back(control, std::move(handler));
  if (whileViewing) acceptedViewing_.push_back(control);
}

void FormManager::Reset(bool force) {
  for (FieldLookUp* l : lookUps_) l->Fetch();
  WindowManager::Reset(force);
}

const FormManager::FieldUse* FormManager::FieldOf(ui::ControlId control) const {
  for (const FieldUse& f : fields_)
    if (f.control == control) return &f;
  return nullptr;
}

bool FormManager::RefusesText(const FieldUse& f) {
  const FileManager& fm = File();
  const auto& fields = fm.Stored().fields;
  if (f.field < 1 || static_cast<std::size_t>(f.field) > fields.size()) return false;
  const storage::FieldDesc& d = fields[static_cast<std::size_t>(f.field) - 1];
  if (!storage::IsText(d.type)) return false;
  const std::string_view value = d.getText(fm.Buffer());
  if (text::InvalidAt(value) == std::string_view::npos) return false;
  std::string caption;
  if (!FindCaption(Win->Model().controls, f.control, caption) || caption.empty())
    caption = std::string(fm.Desc().prefix) + ":" + d.label;
  fm.Errors().Sink().Show("Texto no válido", storage::invalidTextMessage(caption, value) + ". Corríjalo para continuar.",
                          Icon::Exclamation, Button::Ok, Button::Ok);
  Win->Select(f.control);
  return true;
}

const RecordCopy* FormManager::History(const std::string& procedure) {
  // A copy of this thread's own, so another thread's save cannot change it
  // while it is read.
  thread_local RecordCopy copy;
  SavedRecords& h = HistoryRecords();
  std::lock_guard l(h.lock);
  auto it = h.records.find(procedure);
  if (it == h.records.end() || it->second.empty()) return nullptr;
  copy = it->second;
  return &copy;
}

int FormManager::Init() {
  FileManager& fm = File();
  if (GLOBALREQUEST == Request::Delete) {
    // Deleted at once with the confirmation and the referential rules.
    Request = OriginalRequest = GLOBALREQUEST;
    GLOBALREQUEST = 0;
    GLOBALRESPONSE = 0;
    if (Errors && !ProcedureName.empty()) {
      Errors->SetProcedureName(ProcedureName);
      registered_ = true;
    }
    SetResponse(relate_.Delete(true) == Level::Benign ? Response::Completed : Response::Cancelled);
    Dead = true;
    return Level::Notify;
  }
  if (relate_.Open() != Level::Benign) {
    Dead = true;
    SetResponse(Response::Cancelled);
    return Level::Notify;
  }
  const BYTE request = GLOBALREQUEST;
  if (request == Request::Insert && ReservesInsert && !InMemory) {
    // The number is taken now, so no other station gets it while the form is open.
    if (fm.TryInsert() == Level::Benign) reserved_ = fm.Position();
  }
  original_ = fm.SaveBuffer();
  if (Win) {
    std::string title = request == Request::View     ? "View Record"
                        : request == Request::Insert ? "Agrega " + Entity
                                                     : "Modifica " + Entity;
    if (request != Request::View) title = std::string(text::Truncate(title, 40));
    Win->Declaration().title = title;
  }
  const int level = WindowManager::Init();
  if (level != Level::Benign) return level;
  if (Request == Request::View) {
    ui::ForEachControl(Win->Model(), [&](const ui::Control& c) {
      switch (c.kind) {
        case ui::ControlKind::Entry:
        case ui::ControlKind::Text:
        case ui::ControlKind::Combo:
        case ui::ControlKind::Spin:
          Win->Set(c.id, ui::Prop::ReadOnly, true);
          break;
        case ui::ControlKind::DropList:
        case ui::ControlKind::Check:
        case ui::ControlKind::Option:
          Win->Set(c.id, ui::Prop::Disable, true);
          break;
        case ui::ControlKind::Button:
          // look-up buttons: nothing may change the record
          if (c.id != OkControl && c.id != CancelControl) Win->Set(c.id, ui::Prop::Disable, true);
          break;
        default:
          break;
      }
      return true;
    });
  }
  return level;
}

int FormManager::Kill() {
  if (Response != Response::Completed) FreeReservation();
  if (!Dead || Opened) relate_.Close();
  return WindowManager::Kill();
}

void FormManager::FreeReservation() {
  if (!reserved_) return;
  FileManager& fm = File();
  RecordCopy keep = fm.SaveBuffer();
  // The reserved record goes; one that cannot go (the storage failing) is
  // told, as it stays stored blank. One gone already leaves nothing behind.
  const bool read = fm.TryReget(reserved_) == Level::Benign;
  const bool gone = read ? fm.TryDelete() == Level::Benign
                         : fm.File().error().code == storage::ErrorCode::NotFound;
  if (!gone) fm.ReportStorageError(FileManager::Op::Delete, fm.File().error());
  fm.RestoreBuffer(keep);
  reserved_ = 0;
}

void FormManager::SetAlerts() {
  WindowManager::SetAlerts();
  if (Win) Win->Alert(ui::key::CtrlH);
}

int FormManager::TakeEvent() {
  if (Win && Event() == ui::EventKind::AlertKey && Win->Keycode() == ui::key::CtrlH) {
    const FieldUse* f = FieldOf(Field());
    const RecordCopy* h = f && f->history ? History(ProcedureName) : nullptr;
    if (h && h->table() == &File().Stored() && Request != Request::View) {
      const storage::FieldDesc& d = File().Stored().fields[static_cast<std::size_t>(f->field - 1)];
      storage::copyField(d, File().Buffer(), d, h->data());
      Win->Display(f->control);
    }
    return Level::Notify;
  }
  return WindowManager::TakeEvent();
}

int FormManager::TakeAccepted() {
  if (Field() != 0 && (Field() == NextControl || Field() == PreviousControl)) {
    if (Request == Request::View) {
      VCRREQUEST = Field() == NextControl ? VCR::Forward : VCR::Backward;
      SetResponse(Response::Cancelled);
      Win->Post(ui::EventKind::CloseWindow);
      return Level::Benign;
    }
    vcr_ = Field() == NextControl ? VCR::Forward : VCR::Backward;
    PostCompleted();
    return Level::Benign;
  }
  if (const FieldUse* f = FieldOf(Field()); f && Request != Request::View && RefusesText(*f)) return Level::Notify;
  if (const FieldUse* f = FieldOf(Field()); f && f->check && Request != Request::View) {
    if (File().TryValidateField(f->field) != Level::Benign) {
      Win->Select(f->control);
      return Level::Notify;
    }
  }
  for (FieldLookUp* l : lookUps_) {
    const bool typed = Field() == l->entry, pressed = Field() != 0 && Field() == l->button;
    if (!typed && !pressed) continue;
    if (Request == Request::View) return pressed ? Level::Notify : WindowManager::TakeAccepted();
    if (pressed && l->ownPicker) {
      l->ownPicker(*this);
      return Level::Notify;
    }
    const int level = typed ? l->Accepted(*this) : (l->Pressed(*this), Level::Notify);
    // The other descriptions follow: a key may be part of another's.
    for (FieldLookUp* other : lookUps_)
      if (other != l) other->Fetch();
    Win->Display();
    if (level != Level::Benign) {
      if (typed && l->refusedBy) l->refusedBy(*this);
      return Level::Notify;
    }
    break;
  }
  const int level = WindowManager::TakeAccepted();
  if (level != Level::Benign || Field() == 0) return level;
  if (Request == Request::View &&
      std::find(acceptedViewing_.begin(), acceptedViewing_.end(), Field()) == acceptedViewing_.end())
    return level;
  for (const auto& [control, handler] : accepted_)
    if (control == Field()) {
      handler(*this);
      break;
    }
  return level;
}

int FormManager::TakeCompleted() {
  if (Request == Request::View) {
    vcr_ = 0;
    SetResponse(Response::Cancelled);
    Win->Post(ui::EventKind::CloseWindow);
    return Level::Benign;
  }
  // A move to another row, asked by the form's own buttons or from outside it
  // (a toolbar button), holds only once the record is saved.
  const LONG vcr = vcr_ ? vcr_ : VCRREQUEST;
  vcr_ = 0;
  VCRREQUEST = 0;
  Update();
  if (RefusesUntakenText()) return Level::Notify;
  // A key that names no row is asked again (a move waits for a saved record).
  for (FieldLookUp* l : lookUps_)
    if (!l->Confirm(*this)) return Level::Notify;
  if (ui::ControlId missing = ui::ControlId(IncompleteField(*Win))) {
    Win->Select(missing);
    return Level::Notify;
  }
  for (const FieldUse& f : fields_)
    if (RefusesText(f)) return Level::Notify;
  for (const FieldUse& f : fields_)
    if (f.check && File().TryValidateField(f.field) != Level::Benign) {
      Win->Select(f.control);
      return Level::Notify;
    }
  if (File().ValidateRecord() != Level::Benign) return Level::Notify;
  if (!InMemory && SaveRecord() != Level::Benign) return Level::Notify;
  reserved_ = 0;
  KeepHistory(ProcedureName, File());
  VCRREQUEST = vcr;
  SetResponse(Response::Completed);
  Win->Post(ui::EventKind::CloseWindow);
  return Level::Benign;
}

int FormManager::SaveRecord() {
  FileManager& fm = File();
  if (Request == Request::Insert) {
    if (!reserved_) return fm.Insert();
    // The reserved record is completed.
    RecordCopy typed = fm.SaveBuffer();
    if (fm.TryReget(reserved_) != Level::Benign) {
      // Gone (another station removed it): added anew. A read that failed
      // is told; adding then would leave the reserved record behind.
      const storage::Error failed = fm.File().error();
      fm.RestoreBuffer(typed);
      if (failed.code != storage::ErrorCode::NotFound) return fm.ReportStorageError(FileManager::Op::Put, failed);
      return fm.Insert();
    }
    fm.RestoreBuffer(typed);
    return relate_.Update(true);
  }
  return relate_.Update(true);
}

bool FormManager::Changed() {
  if (Win) Update();
  return !original_.empty() && !File().EqualBuffer(original_);
}

int FormManager::TakeCloseEvent() {
  // The program ending closes without asking; the user closing asks.
  if (Event() != ui::EventKind::CloseDown && Response != Response::Completed && Request != Request::View &&
      Changed()) {
    ErrorClass& e = File().Errors();
    if (e.Throw(Msg::ConfirmCancel) != Level::Benign) {
      SetResponse(0);
      return Level::Notify;  // the form stays open
    }
  }
  if (Response != Response::Completed) SetResponse(Response::Cancelled);
  return Level::Benign;
}

}  // namespace kvl

#pragma once
// FormManager: the standard form over one table's record buffer.
//
// The request decides the form: insert (the list has primed the record; the
// autonumbered id is reserved by adding the record at once, and removed again
// when the form is cancelled), change (the list has held and read the
// record), delete (done at once through the relation manager, no window) and
// view (every field read-only, "View Record", OK only closes, cancelled).
//
// Fields registered with AddField are checked by the table's own check when
// their control is accepted (no message; the control takes the focus again
// and OK stops there) and may offer their value from the last record saved in
// this form on this thread (Ctrl+H). A text the storage cannot take (not
// UTF-8, or a NUL, as pasted) is refused there and on OK with a box naming
// the control's caption. Closing a changed form asks the file
// layer's message 10; "no" keeps the form open.
//
// Namespace: kvl.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/abc/files/relation_manager.h"
#include "runtime/abc/windows/window_manager.h"

namespace kvl {

class FieldLookUp;
class FormManager;

// What happens when a control of a form is accepted (form_fields.h declares
// it with the control).
using AcceptedHandler = std::function<void(FormManager&)>;

class FormManager : public WindowManager {
 public:
  explicit FormManager(RelationManager& relate);

  RelationManager& Relate() const { return relate_; }
  FileManager& File() const { return relate_.Me(); }

  // "Agrega " / "Modifica " + Entity in the title.
  std::string Entity;
  // Buttons that save the record and ask the list for the next / previous
  // row (VCRREQUEST), on which the form opens again.
  ui::ControlId NextControl = 0, PreviousControl = 0;
  // An insert reserves its autonumbered id as the form opens; false adds the
  // record only when it is saved, numbered then within the key's leading
  // components as the form filled them (the number proposed is renumbered
  // when another station stored it meanwhile).
  bool ReservesInsert = true;
  // A control showing field (1-based number of the table's field). check:
  // the table's check runs when the control is accepted; history: Ctrl+H
  // offers the value saved last.
  void AddField(ui::ControlId control, int field, bool check = true, bool history = false);
  // A look-up field (form_fields.h): its entry accepted looks the key up,
  // its button opens the picker, OK confirms it, Reset shows its
  // description again.
  void AddLookUp(FieldLookUp& lookUp);
  const std::vector<FieldLookUp*>& LookUps() const { return lookUps_; }
  // What happens when control is accepted, once the form's own handling of
  // it passed (its field's check, its look-up); not while viewing unless
  // asked (a button that prints what is shown). A look-up's refused key runs
  // what its field declares with Refused instead.
  void OnAccepted(ui::ControlId control, AcceptedHandler handler, bool whileViewing = false);

  int Init() override;
  int Kill() override;
  void Reset(bool force = false) override;
  void SetAlerts() override;
  int TakeEvent() override;
  int TakeAccepted() override;
  int TakeCompleted() override;
  int TakeCloseEvent() override;

  // The record is edited in its buffer only, as a line its caller keeps
  // with a document of its own: an insert reserves nothing and completion
  // writes nothing (the checks still run).
  bool InMemory = false;

  // The record differs from what it was when the form opened.
  bool Changed();
  // The id reserved for an insert (0 when none).
  std::int64_t ReservedPosition() const { return reserved_; }
  // Writes the record (insert or change); Level::Benign when saved.
  virtual int SaveRecord();

  // The last record this form saved on this thread (empty when none).
  static const RecordCopy* History(const std::string& procedure);

 protected:
  struct FieldUse {
    ui::ControlId control;
    int field;
    bool check, history;
  };
  const FieldUse* FieldOf(ui::ControlId control) const;
  // A text the storage would refuse (not UTF-8, or a NUL) in f's field:
  // told by the control's caption, the control selected. False when the
  // field's text can be stored.
  bool RefusesText(const FieldUse& f);
  void FreeReservation();

  RelationManager& relate_;
  std::vector<FieldUse> fields_;
  std::vector<FieldLookUp*> lookUps_;
  std::vector<std::pair<ui::ControlId, AcceptedHandler>> accepted_;
  std::vector<ui::ControlId> acceptedViewing_;
  RecordCopy original_;
  std::int64_t reserved_ = 0;
  LONG vcr_ = 0;
};

}  // namespace kvl

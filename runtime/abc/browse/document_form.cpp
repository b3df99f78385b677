// The document form: lines edited in memory, written in one transaction.
#include "runtime/abc/browse/document_form.h"

#include <algorithm>

#include "runtime/core/picture.h"
#include "runtime/core/text.h"

namespace kvl {

namespace {
constexpr const char* kErrorCaption = "Error!";
}

DocumentForm::DocumentForm(RelationManager& header, RelationManager& lines, const storage::KeyDesc& lineKey,
                           std::vector<storage::LinkDesc> links)
    : FormManager(header), lines_(lines), lineKey_(lineKey), links_(std::move(links)) {}

void DocumentForm::AddLineColumn(std::function<std::string(const void*)> cell) { columns_.push_back(std::move(cell)); }

void DocumentForm::AddLineColumn(int field, std::string picture) {
  const storage::FieldDesc* f = &LineFile().Stored().fields[static_cast<std::size_t>(field)];
  columns_.push_back([f, picture](const void* rec) -> std::string {
    if (picture.empty()) return std::string(text::Clip(storage::fieldText(*f, rec)));
    if (storage::IsText(f->type)) return Format(f->getText(rec), Picture::Of(picture));
    return Format(Number::FromScaled(f->getInt(rec), f->places), Picture::Of(picture));
  });
}

void DocumentForm::SetLinks(void* line) const {
  const auto& hf = File().Stored().fields;
  const auto& lf = LineFile().Stored().fields;
  for (const storage::LinkDesc& l : links_)
    storage::copyField(lf[static_cast<std::size_t>(l.dependantField)], line, hf[static_cast<std::size_t>(l.parentField)],
                       File().Buffer());
}

bool DocumentForm::LoadLines() {
  lines_now_.clear();
  deleted_.clear();
  FileManager& lf = LineFile();
  if (lf.UseFile() != Level::Benign) return false;
  storage::Table* t = lf.Scratch();
  if (!t) return false;
  // The lines are read on a table instance of their own: the lines buffer
  // and position the window may show stay as they are.
  void* rec = t->record();
  storage::ClearRecord(lf.Stored(), rec);
  SetLinks(rec);
  RecordCopy key(lf.Stored(), rec);
  if (!t->setAt(lineKey_)) return false;
  while (t->next()) {
    bool same = true;
    for (const storage::LinkDesc& l : links_) {
      const storage::FieldDesc& f = lf.Stored().fields[static_cast<std::size_t>(l.dependantField)];
      same = same && storage::compareField(f, rec, key.data(), &lineKey_) == 0;
    }
    if (!same) break;
    Line line;
    line.record = RecordCopy(lf.Stored(), rec);
    line.original = line.record;
    line.position = t->position();
    line.state = Line::State::Loaded;
    lines_now_.push_back(std::move(line));
  }
  ShowLines();
  return true;
}

int DocumentForm::AddLine(const void* record) {
  Line line;
  line.record = RecordCopy(LineFile().Stored(), record);
  SetLinks(line.record.data());
  line.state = Line::State::Added;
  lines_now_.push_back(std::move(line));
  ShowLines();
  return static_cast<int>(lines_now_.size());
}

bool DocumentForm::ChangeLine(int n, const void* record) {
  if (n < 1 || n > static_cast<int>(lines_now_.size())) return false;
  Line& line = lines_now_[static_cast<std::size_t>(n - 1)];
  line.record.CopyFrom(record);
  SetLinks(line.record.data());
  if (line.state == Line::State::Loaded && !line.original.Equal(line.record.data())) line.state = Line::State::Changed;
  ShowLines();
  return true;
}

bool DocumentForm::DeleteLine(int n, bool ask) {
  if (n < 1 || n > static_cast<int>(lines_now_.size())) return false;
  if (ask && ui::MESSAGE("¿ Está seguro que desea eliminar el registro seleccionado ?", "CONFIRMACION",
                         ui::MessageIcon::Question, ui::button::Yes | ui::button::No,
                         ui::button::No) != ui::button::Yes)
    return false;
  Line line = std::move(lines_now_[static_cast<std::size_t>(n - 1)]);
  lines_now_.erase(lines_now_.begin() + (n - 1));
  if (line.position) deleted_.push_back(std::move(line));
  ShowLines();
  return true;
}

bool DocumentForm::FetchLine(int n) {
  if (n < 1 || n > static_cast<int>(lines_now_.size())) return false;
  lines_now_[static_cast<std::size_t>(n - 1)].record.CopyTo(LineFile().Buffer());
  return true;
}

bool DocumentForm::EditLine(int n) {
  if (!Win || editors_.empty() || Request == Request::View) return false;
  if (n < 0 || n > static_cast<int>(lines_now_.size())) return false;
  FileManager& lf = LineFile();
  if (n == 0) {
    storage::ClearRecord(lf.Stored(), lf.Buffer());
    SetLinks(lf.Buffer());
  } else {
    FetchLine(n);
  }
  const ui::Control* list = Win->Find(LinesList);
  const int row = n == 0 ? static_cast<int>(lines_now_.size()) : n - 1;
  ui::Rect at;
  if (list) at = {list->at.x, list->at.y + row * 10, 0, 10};
  return EditInPlace(*Win, editors_, at, [&] {
    if (!TakeEditors(*Win, editors_, &lf)) return false;
    if (n == 0) Win->Set(LinesList, ui::Prop::Selected, std::int64_t{AddLine(lf.Buffer())});
    else ChangeLine(n, lf.Buffer());
    return true;
  });
}

void DocumentForm::SetAlerts() {
  FormManager::SetAlerts();
  if (Win && !editors_.empty()) {
    Win->Alert(ui::key::Insert);
    Win->Alert(ui::key::CtrlEnter);
    Win->Alert(ui::key::Delete);
  }
}

int DocumentForm::TakeEvent() {
  if (Win && LinesList && Field() == LinesList && !editors_.empty() && Request != Request::View) {
    const ui::Event& e = Win->Current();
    const int row = Win->Selected(LinesList);
    if (e.kind == ui::EventKind::AlertKey) {
      if (e.key == ui::key::Insert) EditLine(0);
      else if (e.key == ui::key::CtrlEnter) EditLine(row);
      else if (e.key == ui::key::Delete) DeleteLine(row);
      else return FormManager::TakeEvent();
      return Level::Notify;
    }
    if (e.kind == ui::EventKind::Accepted && e.key == ui::key::MouseLeft2) {
      EditLine(row);
      return Level::Notify;
    }
  }
  return FormManager::TakeEvent();
}

void DocumentForm::ShowLines() {
  if (!Win || !LinesList) return;
  std::vector<ui::ListRow> rows;
  for (const Line& l : lines_now_) {
    ui::ListRow r;
    for (const auto& c : columns_) {
      ui::Cell cell;
      cell.text = c(l.record.data());
      r.cells.push_back(std::move(cell));
    }
    rows.push_back(std::move(r));
  }
  Win->SetRows(LinesList, std::move(rows));
}

int DocumentForm::Init() {
  const BYTE request = GLOBALREQUEST;
  const int level = FormManager::Init();
  headerPosition_ = File().Position();
  if (level == Level::Benign && request != Request::Insert) LoadLines();
  else ShowLines();
  return level;
}

void DocumentForm::AddSaveFile(FileManager& file) {
  if (std::find(saveFiles_.begin(), saveFiles_.end(), &file) == saveFiles_.end()) saveFiles_.push_back(&file);
}

int DocumentForm::SaveWithin(SaveFailure&) { return Level::Benign; }

bool DocumentForm::SaveWrite(FileManager& file, bool update, SaveFailure& failure) {
  if ((update ? file.TryUpdate() : file.TryInsert()) == Level::Benign) return true;
  failure.file = &file;
  failure.op = update ? FileManager::Op::Put : FileManager::Op::Add;
  failure.error = file.File().error();
  return false;
}

bool DocumentForm::SaveHeader(SaveFailure& failure) {
  FileManager& hf = File();
  if (!ReservedPosition() && Request == Request::Insert) return SaveWrite(hf, false, failure);
  // The record read again where it is stored (or was reserved), with the
  // values typed in the form.
  const std::int64_t at = ReservedPosition() ? ReservedPosition() : headerPosition_;
  if (hf.Position() != at) {
    const RecordCopy typed = hf.SaveBuffer();
    if (hf.TryReget(at) != Level::Benign) {
      failure.text = "Cannot Reget Child Record";
      return false;
    }
    hf.RestoreBuffer(typed);
  }
  // A changed link is carried to the dependants, or refused with its message.
  if (Relate().Update(true) != Level::Benign) {
    failure.reported = true;
    return false;
  }
  return true;
}

bool DocumentForm::SaveLines(SaveFailure& failure) {
  FileManager& lf = LineFile();
  // The changed lines, read again by position first, then the new ones; both
  // belong to the header as saved.
  for (Line& l : lines_now_) {
    if (l.state != Line::State::Changed) continue;
    if (lf.TryReget(l.position) != Level::Benign) {
      failure.text = "Cannot Reget Child Record";
      return false;
    }
    SetLinks(l.record.data());
    l.record.CopyTo(lf.Buffer());
    if (!SaveWrite(lf, true, failure)) return false;
  }
  for (Line& l : lines_now_) {
    if (l.state != Line::State::Added) continue;
    SetLinks(l.record.data());
    l.record.CopyTo(lf.Buffer());
    if (!SaveWrite(lf, false, failure)) return false;
  }
  return true;
}

int DocumentForm::SaveRecord() {
  FileManager& hf = File();
  FileManager& lf = LineFile();
  if (lf.UseFile() != Level::Benign) return Level::Notify;
  std::vector<storage::Table*> tables{&hf.File(), &lf.File()};
  for (FileManager* f : saveFiles_) {
    if (f == &hf || f == &lf) continue;
    if (f->UseFile() != Level::Benign) return Level::Notify;
    tables.push_back(&f->File());
  }
  if (!storage::logout(LogoutSeconds, tables)) {
    ui::MESSAGE("Cannot LOGOUT files!||(Error #" + std::to_string(storage::lastError().number()) + ")",
                kErrorCaption, ui::MessageIcon::Hand);
    return Level::Notify;
  }
  const RecordCopy lineBuffer = lf.SaveBuffer();
  SaveFailure failure;
  auto removed = [&] {
    for (const Line& l : deleted_)
      if (lf.TryReget(l.position) != Level::Benign || lf.TryDelete() != Level::Benign) {
        failure.text = "Cannot delete child records!";
        return false;
      }
    return true;
  };
  if (!removed() || !SaveHeader(failure) || SaveWithin(failure) != Level::Benign || !SaveLines(failure)) {
    // Undone first, so that no one waits on the tables while the message shows.
    storage::rollback();
    lf.RestoreBuffer(lineBuffer);
    if (failure.file)
      failure.file->ReportStorageError(failure.op, failure.error, failure.op == FileManager::Op::Put);
    else if (!failure.reported && !failure.text.empty())
      ui::MESSAGE(failure.text, kErrorCaption, ui::MessageIcon::Hand);
    return Level::Notify;
  }
  if (!storage::commit()) {
    const storage::Error& e = storage::lastError();
    lf.RestoreBuffer(lineBuffer);
    ui::MESSAGE("Error Committing Update!||(# - " + std::to_string(e.number()) + " " + e.text + ")", kErrorCaption,
                ui::MessageIcon::Hand);
    return Level::Notify;
  }
  // The lines as stored now.
  for (Line& l : lines_now_) l.state = Line::State::Loaded;
  deleted_.clear();
  lf.RestoreBuffer(lineBuffer);
  return Level::Benign;
}

}  // namespace kvl

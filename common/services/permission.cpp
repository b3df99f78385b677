#include "common/services/permission.h"

#include <charconv>
#include <optional>

#include "tables/control.h"
#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/open_tables.h"
#include "runtime/core/text.h"
#include "runtime/storage/read_together.h"

namespace kvl {

namespace {

// A collaborator id given as text: its leading digits after leading blanks;
// 0 when there are none or they do not fit.
ULONG UserId(std::string_view user) {
  user = text::TrimLeft(user);
  ULONG id = 0;
  const auto [end, ec] = std::from_chars(user.data(), user.data() + user.size(), id);
  (void)end;
  return ec == std::errc() ? id : 0;
}

bool SameText(std::string_view stored, std::string_view wanted) {
  return text::Clip(stored) == text::Clip(wanted);
}

// Walks the user's access rows in the order of the collaborator key; for each
// row whose option exists, calls visit(flag, description). visit answers
// false to end the walk. A failed read ends the walk as the end of the rows.
template <typename Visit>
void EachRow(ULONG user, Visit visit) {
  Access::KVL91100->ClearBuffer();
  ACC.KVL91101 = user;
  if (Access::KVL91100->SetAt(KVL91100::FKCOLABORADOR) != Level::Benign) return;
  while (Access::KVL91100->Next() == Level::Benign) {
    if (ACC.KVL91101 != user) return;
    const BYTE flag = ACC.KVL91103;
    if (!Fetch(KVL91000::PKIDENTIFICADOR, ACC.KVL91102)) continue;
    if (!visit(flag, OPC.KVL91003.View())) return;
  }
}

}  // namespace

BYTE ObtienePermiso(std::string_view option, std::string_view group, std::string_view user) {
  // The service opens what it reads, so a caller that never opened the
  // access tables is answered from them and not refused.
  const OpenTables open({&*Access::KVL91100, &*Access::KVL91000});
  // The walks read a row and its option for every access row of the user:
  // under one read lock of the database, not one for each read.
  storage::Table* const tables[] = {&Access::KVL91100->File(), &Access::KVL91000->File()};
  const storage::ReadTogether together(tables);
  const ULONG id = UserId(user);
  std::optional<BYTE> answer;
  EachRow(id, [&](BYTE flag, std::string_view description) {
    if (!SameText(description, option)) return true;
    answer = flag == 1 ? 1 : 0;
    return false;
  });
  if (answer) return *answer;
  EachRow(id, [&](BYTE flag, std::string_view description) {
    if (SameText(description, group)) answer = flag == 1 ? 1 : 0;
    return true;
  });
  return answer.value_or(0);
}

}  // namespace kvl

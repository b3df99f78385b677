// Texts that a number cell of a line list cannot hold, typed into the cells
// of a row edited in place through the headless window server: each must
// be refused with the box every entry refuses with ("Valor no válido"), the
// cell showing again what it showed and keeping the focus.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/text.h"
#include "runtime/ui/headless.h"
#include "support/outcome.h"

namespace kvl::test {

// Too many digits, an exponent, a huge exponent, a word.
inline const std::vector<std::string>& TextsNoNumberCellHolds() {
  static const std::vector<std::string> texts = {std::string(40, '9'), "99999999999999", "1e3", "1e308", "doce"};
  return texts;
}

// Types `typed` into `cell` of window `title` and expects the refusal, its
// box answered.
inline void ExpectCellRefuses(ui::HeadlessServer& server, const std::string& title, const std::string& cell,
                              const std::string& typed) {
  SCOPED_TRACE(cell + " \"" + typed + "\"");
  const std::string before = text::Trimmed(server.Text(title, cell).text);
  KVL_OK(server.Type(title, cell, typed));
  ASSERT_TRUE(server.WaitDialog());
  const std::optional<ui::ShownMessage> box = server.PendingMessage();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, "Valor no válido");
  const std::string opening = "El valor \"" + typed + "\" no es válido para este campo.\n";
  EXPECT_EQ(box->text.substr(0, opening.size()), opening);
  const std::string closing = before.empty() ? "\nEl campo queda vacío." : "\nSe conserva \"" + before + "\".";
  EXPECT_TRUE(box->text.size() > closing.size() && box->text.ends_with(closing)) << box->text;
  KVL_OK(server.Answer(ui::button::Ok));
  ASSERT_TRUE(server.Settle());
  EXPECT_TRUE(server.HasFocus(title, cell));
  EXPECT_EQ(text::Trimmed(server.Text(title, cell).text), before);
}

// Every text of TextsNoNumberCellHolds into each cell.
inline void ExpectCellsRefuse(ui::HeadlessServer& server, const std::string& title,
                              const std::vector<std::string>& cells) {
  for (const std::string& cell : cells)
    for (const std::string& typed : TextsNoNumberCellHolds()) ExpectCellRefuses(server, title, cell, typed);
}

}  // namespace kvl::test

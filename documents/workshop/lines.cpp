/*
 * Works out a workshop document's amounts and proposes lines for it. CalculateTotals runs
 * CalculateLine on copies, gathers the sums and hands them to PutTotals, which adds the concept
 * rows; the caller's document and lines are replaced only once everything has fitted its field.
 * ProposeFromTask and OrderLines fill in descriptions, prices and VAT percentages but no amounts,
 * which come with the next calculation.
 */
#include "documents/workshop/lines.h"

#include <utility>

#include "runtime/abc/files/fetch.h"
#include "runtime/abc/files/file_manager.h"
#include "runtime/core/text.h"

namespace kvl::workshop {

DiscountMode DiscountModeOf(std::string_view setting) {
  return text::Clip(setting) == "Importe" ? DiscountMode::Amount : DiscountMode::Percentage;
}

namespace {

const Number kHundred = 100;

// The share the three cascaded percentages take off: 1 − Π(1 − Dn/100).
Number CascadeFactor(const KVL02800& doc) {
  // The percentages multiply instead of adding up: 10, 5 and 0 keep 0.9 × 0.95 × 1 = 0.855, so the
  // share taken off is 0.145, not 0.15.
  const Number kept = (Number(1) - Number(doc.KVL02813) / kHundred) * (Number(1) - Number(doc.KVL02814) / kHundred) *
                      (Number(1) - Number(doc.KVL02815) / kHundred);
  return Number(1) - kept;
}

}  // namespace

void CalculateLine(KVL02900& line, DiscountMode mode, const KVL02800& doc) {
  const Number price = line.KVL02910, quantity = line.KVL02911, d = line.KVL02912;
  if (mode == DiscountMode::Percentage) {
    line.KVL02918 = Round((Number(1) - d / kHundred) * price * quantity, 2);
    // Works from the subtotal as already rounded and stored, so the order matters: price 100,
    // quantity 2 and 10 % give 180.00, and a share of 0.145 then gives 26.10.
    line.KVL02919 = Round(Number(line.KVL02918) * CascadeFactor(doc), 2);
  } else {
    line.KVL02918 = Round((price - d) * quantity, 2);
    line.KVL02919 = 0;
  }
  const Number net = Number(line.KVL02918) - Number(line.KVL02919);
  line.KVL02921 = Round(net * Number(line.KVL02913) / kHundred, 2);
  line.KVL02922 = net + Number(line.KVL02921);
}

bool LinesCarryVat(const std::vector<KVL02900>& lines) {
  for (const KVL02900& line : lines)
    if (line.KVL02913 != 0) return true;
  return false;
}

Number PutTotals(KVL02800& doc, const Number& subtotal, const Number& discount, const Number& others, Number vat,
                 const std::vector<KVL02820>& concepts) {
  Number total = subtotal - discount + others + vat;
  Number conceptSum;
  for (const KVL02820& c : concepts) {
    // A concept's VAT joins both the VAT and the total, its amount only the total and the returned
    // sum. With VAT 14.40 and one concept of 50 plus 8, the VAT becomes 22.40 and the total grows
    // by 58.
    vat = vat + Number(c.KVL02825);
    total = total + Number(c.KVL02824) + Number(c.KVL02825);
    conceptSum = conceptSum + Number(c.KVL02824);
  }
  doc.KVL02821 = subtotal;
  doc.KVL02822 = discount;
  doc.KVL02823 = others;
  doc.KVL02824 = vat;
  doc.KVL02825 = total;
  doc.KVL02827 = 0;
  return conceptSum;
}

std::optional<Decimal<11, 2>> CalculateTotals(KVL02800& doc, std::vector<KVL02900>& lines,
                                              const std::vector<KVL02820>& concepts, DiscountMode mode) try {
  KVL02800 out = doc;
  std::vector<KVL02900> computed = lines;
  Number subtotal, vat;
  // In amount mode the typed discount is the starting value, and it survives the loop because
  // CalculateLine sets each line's discount to 0.
  Number discount = mode == DiscountMode::Amount ? Number(doc.KVL02822) : Number();
  const Number others;  // other charges: none on a workshop document
  const Number g = LinesCarryVat(lines) ? Number() : Number(doc.KVL02832);
  for (KVL02900& line : computed) {
    CalculateLine(line, mode, doc);
    subtotal = subtotal + Number(line.KVL02918);
    discount = discount + Number(line.KVL02919);
    // The document's percentage replaces the VAT on each pass, so only the last, over the full
    // net, counts: two lines of 10.03 at 16 % give 3.21, where rounding per line would give 3.20.
    if (!g.IsZero())
      vat = Round((subtotal - discount + others) * g / kHundred, 2);
    else
      vat = vat + Number(line.KVL02921);
  }
  const Decimal<11, 2> sum = PutTotals(out, subtotal, discount, others, vat, concepts);
  doc = out;
  lines = std::move(computed);
  return sum;
} catch (const DecimalError&) {
  return std::nullopt;
}

void ProposeFromTask(KVL02900& line, const KVL09100& task, const KVL02800& doc) {
  line.KVL02905 = task.KVL09102.Clip();
  line.KVL02913 = doc.KVL02832;
  line.KVL02909 = "NO";
  if (line.KVL02910.IsZero()) line.KVL02910 = task.KVL09110;
}

std::vector<KVL02900> OrderLines(ULONG order, const KVL02800& doc) {
  FileManager& taskLines = *Access::KVL09910;
  FileManager& tasks = *Access::KVL09100;
  const RecordCopy keepLines = taskLines.SaveBuffer(), keepTasks = tasks.SaveBuffer();
  std::vector<KVL09910> rows;
  if (taskLines.UseFile() == Level::Benign) {
    taskLines.ClearBuffer();
    TMAN.KVL09911 = order;
    // Rows come in key order from the order's first one, so the first row of another order ends
    // the reading.
    if (taskLines.SetAt(KVL09910::PKDETALLE) == Level::Benign)
      while (taskLines.TryNext() == Level::Benign && TMAN.KVL09911 == order) rows.push_back(TMAN);
  }
  std::vector<KVL02900> out;
  for (const KVL09910& row : rows) {
    if (!Fetch(KVL09100::PKID_TAREA, row.KVL09912)) continue;
    KVL02900 line{};
    line.KVL02901 = doc.KVL02801;
    line.KVL02902 = doc.KVL02802;
    line.KVL02904 = row.KVL09912;
    line.KVL02905 = TMTO.KVL09102.Clip();
    line.KVL02909 = "NO";
    line.KVL02910 = row.KVL09918;
    line.KVL02911 = 1;
    line.KVL02913 = doc.KVL02832;
    out.push_back(line);
  }
  taskLines.RestoreBuffer(keepLines);
  tasks.RestoreBuffer(keepTasks);
  return out;
}

}  // namespace kvl::workshop

/*
 * Fills in the settings that the taxi lists have in common: TaxiList changes a member in place,
 * HeldTab builds a tab's chosen row, and AliasCollaboratorQueryFields keeps one renamed copy of
 * the collaborator query fields.
 */
#include "taxis/taxi_lists.h"

#include <utility>

#include "common/catalogs/collaborators.h"
#include "taxis/taxi_reports.h"

namespace kvl::taxis {

void TaxiList(catalog::Member& m) {
  m.asksPermission = false;
  m.holdsRow = false;
  const auto style = [](int number, ui::Colour colour) {
    // The colour is given twice, in the second and the last colour place, with None between.
    return ui::ListStyle{number, colour, ui::None, ui::None, colour, 400};
  };
  m.styles = {style(kOpenStyle, ui::Rgb(0, 0, 160)), style(kClosedStyle, ui::Rgb(128, 128, 128))};
  m.tipClose = "Cierra la ventana";
  NothingToPrintBox(m);
}

catalog::ChosenRow HeldTab(std::string button, std::string tip, std::string picker, FieldRef description,
                           storage::FieldName field, FieldRef id, std::string title) {
  catalog::ChosenRow r = catalog::Chosen(std::move(button), std::move(picker), description, field, id, std::move(title));
  r.tip = std::move(tip);
  r.fromHighlighted = true;
  r.primesInsert = true;
  return r;
}

const std::vector<catalog::QueryField>& AliasCollaboratorQueryFields() {
  static const std::vector<catalog::QueryField> fields = [] {
    std::vector<catalog::QueryField> out;
    for (catalog::QueryField q : CollaboratorQueryFields()) {
      // `rfind` from position 0 matches only at the start, so "COL:X" becomes "ACOL:X" and text
      // without the prefix stays as it is.
      if (q.prompt.rfind("COL:", 0) == 0) q.prompt = "ACOL:" + q.prompt.substr(4);
      if (q.field.rfind("COL:", 0) == 0) q.field = "ACOL:" + q.field.substr(4);
      out.push_back(std::move(q));
    }
    return out;
  }();
  return fields;
}

}  // namespace kvl::taxis

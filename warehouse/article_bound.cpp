/*
 * Takes one end of an article range from the window, checks or searches the article, and shows its
 * description, or the open label when there is none.
 */
#include "warehouse/article_bound.h"

#include "common/articles/articles.h"
#include "runtime/core/text.h"
#include "tables/articles.h"

namespace kvl {

void TakeArticleBound(ui::Window& w, bool numeric, ULONG& number, std::string& key, std::string& shown,
                      const char* open, bool button) {
  if (button) w.Update();
  const bool typed = numeric ? number != 0 : !text::Clip(key).empty();
  if (button || typed) {
    const std::string chosen = text::Clipped(button    ? ValidaArticulo(0, "")
                                             : numeric ? ValidaArticulo(number, "")
                                                       : ValidaArticulo(0, key));
    // An empty answer clears both; otherwise one is filled and the other emptied, so number and
    // key cannot both hold a bound.
    number = !chosen.empty() && numeric ? ART.KVL05101 : 0;
    key = !chosen.empty() && !numeric ? text::Clipped(ART.KVL05101A.View()) : std::string();
  }
  const bool any = number != 0 || !text::Clip(key).empty();
  shown = any ? text::Clipped(BuscaArticulo(number, key)) : open;
  w.Display();
}

}  // namespace kvl

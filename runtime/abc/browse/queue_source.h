#pragma once
// QueueSource: the rows of a Queue<T> as a list's row source.
//
// The list's columns read the queue's buffer (`*queue`): each row read is
// copied into it as it is handed over. A row's mark is its position in the
// queue. Orders name the fields the source was given ("-qFecha, qTipo");
// setting one sorts the queue itself (stably), so whatever prints the queue
// afterwards prints it in the order the list shows. Texts compare as the
// lists' keys do: without regard to case, trailing blanks ignored.
//
//   QueueSource<Vencimiento> rows(list);
//   rows.AddField("qTipo", &Vencimiento::qTipo).AddField("qFecha", &Vencimiento::qFecha);
//   BrowseClass browse(rows, window, kList);
//
// Namespace: kvl.

#include <charconv>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/abc/browse/row_source.h"
#include "runtime/core/queue.h"
#include "runtime/core/text.h"

namespace kvl {

template <class T>
class QueueSource : public RowSource {
 public:
  explicit QueueSource(Queue<T>& queue) : queue_(queue) {}

  kvl::Queue<T>& Entries() const { return queue_; }

  // A field that orders and locators name: a member of the entry or a
  // callable taking the entry (a text or a whole number).
  template <class Get>
  QueueSource& AddField(std::string name, Get get) {
    Field f;
    f.name = std::move(name);
    f.value = [get](const T& r) -> SqlValue {
      const auto& v = std::invoke(get, r);
      using V = std::decay_t<decltype(v)>;
      if constexpr (std::is_convertible_v<const V&, std::string_view>)
        return std::string(text::Clip(std::string_view(v)));
      else {
        static_assert(std::is_integral_v<V>, "a queue field is a text or a whole number");
        return static_cast<std::int64_t>(v);
      }
    };
    fields_.push_back(std::move(f));
    return *this;
  }

  // The queue was filled anew: it is sorted again in the order set last.
  void Resort() {
    if (!order_.empty()) queue_.SortWith([this](const T& a, const T& b) { return Compare(a, b) < 0; });
  }

  // --- RowSource -----------------------------------------------------------------------
  int Read(int count, bool backward, const ViewMark* from, bool atOrAfter,
           const std::function<bool(const ViewMark&)>& each) override {
    const auto n = static_cast<std::int64_t>(queue_.Records());
    const std::int64_t step = backward ? -1 : 1;
    std::int64_t i;
    if (!from || from->empty())
      i = backward ? n : 1;
    else if (from->position != 0)
      i = from->position + (atOrAfter ? 0 : step);
    else
      i = Seek(from->values, backward, atOrAfter);
    if (backward && i > n) i = n;
    int handed = 0;
    for (; handed < count && i >= 1 && i <= n; i += step) {
      queue_.Get(static_cast<std::size_t>(i));
      if (!Passes()) continue;
      ++handed;
      if (!each(ViewMark{{}, i})) break;
    }
    return handed;
  }

  bool Reget(std::int64_t position) override {
    return position >= 1 && queue_.Get(static_cast<std::size_t>(position));
  }
  ViewMark CurrentMark() const override { return ViewMark{{}, static_cast<std::int64_t>(queue_.Pointer())}; }

  bool SetOrder(std::string_view expression) override {
    std::vector<Part> parts;
    std::size_t i = 0;
    while (i < expression.size()) {
      std::size_t e = expression.find(',', i);
      if (e == std::string_view::npos) e = expression.size();
      std::string_view item = text::Clip(text::TrimLeft(expression.substr(i, e - i)));
      i = e + 1;
      if (item.empty()) continue;
      bool desc = false;
      if (item.front() == '-' || item.front() == '+') {
        desc = item.front() == '-';
        item = text::TrimLeft(item.substr(1));
      }
      const int f = FindField(item);
      if (f < 0) return false;
      parts.push_back({static_cast<std::size_t>(f), desc});
    }
    order_ = std::move(parts);
    Resort();
    return true;
  }

  void SetFilter(const std::string& name, std::function<bool()> predicate) override {
    if (!predicate) return ClearFilter(name);
    filters_[name] = std::move(predicate);
  }
  void ClearFilter(const std::string& name) override { filters_.erase(name); }
  bool HasFilter(const std::string& name) const override { return filters_.count(name) != 0; }

  bool FirstOrderValue(SqlValue& out) const override {
    if (order_.empty()) return false;
    out = fields_[order_[0].field].value(*queue_);
    return true;
  }

  bool TypedValue(std::string_view typed, SqlValue& out) const override {
    if (order_.empty()) return false;
    const SqlValue sample = fields_[order_[0].field].value(*queue_);
    if (std::holds_alternative<std::string>(sample)) {
      out = std::string(text::Clip(typed));
      return true;
    }
    const std::string_view s = text::Clip(text::TrimLeft(typed));
    std::int64_t v = 0;
    if (s.empty() || std::from_chars(s.data(), s.data() + s.size(), v).ec != std::errc()) return false;
    out = v;
    return true;
  }

 private:
  struct Field {
    std::string name;
    std::function<SqlValue(const T&)> value;
  };
  struct Part {
    std::size_t field;
    bool descending;
  };

  int FindField(std::string_view name) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
      if (text::CompareFolded(fields_[i].name, name) == 0) return static_cast<int>(i);
    return -1;
  }

  static int CompareValues(const SqlValue& a, const SqlValue& b) {
    const auto* sa = std::get_if<std::string>(&a);
    const auto* sb = std::get_if<std::string>(&b);
    if (sa && sb) return text::CompareFolded(*sa, *sb);
    if (!sa && !sb) {
      const std::int64_t x = std::get<std::int64_t>(a), y = std::get<std::int64_t>(b);
      return x < y ? -1 : x > y ? 1 : 0;
    }
    return 0;
  }

  int Compare(const T& a, const T& b) const {
    for (const Part& p : order_) {
      const Field& f = fields_[p.field];
      const int c = CompareValues(f.value(a), f.value(b));
      if (c != 0) return p.descending ? -c : c;
    }
    return 0;
  }

  // The row against a locator's leading values, in the order's directions.
  int CompareToValues(const T& row, const std::vector<SqlValue>& values) const {
    for (std::size_t k = 0; k < values.size() && k < order_.size(); ++k) {
      const int c = CompareValues(fields_[order_[k].field].value(row), values[k]);
      if (c != 0) return order_[k].descending ? -c : c;
    }
    return 0;
  }

  // Where a read from leading values starts: the first row not before them
  // (after them), or reading backward the last one not after (before) them.
  std::int64_t Seek(const std::vector<SqlValue>& values, bool backward, bool atOrAfter) const {
    const auto n = static_cast<std::int64_t>(queue_.Records());
    if (!backward) {
      for (std::int64_t i = 1; i <= n; ++i) {
        const int c = CompareToValues(queue_.At(static_cast<std::size_t>(i)), values);
        if (c > 0 || (c == 0 && atOrAfter)) return i;
      }
      return n + 1;
    }
    for (std::int64_t i = n; i >= 1; --i) {
      const int c = CompareToValues(queue_.At(static_cast<std::size_t>(i)), values);
      if (c < 0 || (c == 0 && atOrAfter)) return i;
    }
    return 0;
  }

  bool Passes() const {
    for (const auto& [name, f] : filters_)
      if (!f()) return false;
    return true;
  }

  kvl::Queue<T>& queue_;
  std::vector<Field> fields_;
  std::vector<Part> order_;
  std::map<std::string, std::function<bool()>> filters_;
};

}  // namespace kvl

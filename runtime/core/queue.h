// Queue<T>: the in-memory record list (the row store of lists, the input of
// reports).
//
// Like the platform's queue it has a record buffer (`*q`, `q->field`) and a
// current position: Get copies an entry into the buffer and makes it
// current, Put writes the buffer back to the current entry, Add copies the
// buffer in as a new entry, Delete removes the current entry. Positions are
// 1-based; 0 means no current entry.
//
// Fields are named by member pointers or by callables that take a record and
// return a value: `&Row::name`, `[](const Row& r) { return r.a + r.b; }`.
// Asc(f) and Desc(f) give the direction; a bare field is ascending;
// `.NoCase()` compares a text field without regard to letter case. Texts
// compare as the platform does: trailing blanks are ignored; letter case
// counts unless asked otherwise. Other values compare with their own <.
//
// Sorting is stable. Adding in order puts an entry after those equal to it.
// Entries are held by pointer in blocks of a few hundred, so sorting moves
// pointers, not records, and an insert or delete moves one block. A run of
// ordered adds is merged in once, when the queue is next read, so filling a
// queue of 100,000 rows in order costs one sort.
//
// A large plain record (trivially copyable, kPackedFrom bytes or more: the
// rows of reports, made of fixed-width texts) is held packed, its zero
// words left out, so an entry costs about what it holds. Such a queue's At
// and Rows give each entry by value, unpacked, instead of in place.
//
// A queue belongs to one thread; it is not safe to share without a lock.
//
// Namespace kvl.
#pragma once

#include <algorithm>
#include <cassert>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <ranges>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/core/packed_record.h"
#include "runtime/core/text.h"

namespace kvl {

// One field of an order: how to get it and which way it sorts.
template <class Get>
struct Order {
  Get get;
  bool descending = false;
  bool noCase = false;

  Order NoCase() const {
    Order o = *this;
    o.noCase = true;
    return o;
  }
};

template <class Get>
Order<std::decay_t<Get>> Asc(Get&& get) {
  return {std::forward<Get>(get), false, false};
}
template <class Get>
Order<std::decay_t<Get>> Desc(Get&& get) {
  return {std::forward<Get>(get), true, false};
}

namespace queue_detail {

template <class X>
struct IsOrder : std::false_type {};
template <class G>
struct IsOrder<Order<G>> : std::true_type {};

template <class X>
auto ToOrder(X&& x) {
  if constexpr (IsOrder<std::decay_t<X>>::value)
    return std::decay_t<X>(std::forward<X>(x));
  else
    return Asc(std::forward<X>(x));
}

inline int CompareText(std::string_view a, std::string_view b, bool noCase) {
  return noCase ? text::CompareFolded(a, b) : text::CompareClipped(a, b);
}

template <class A>
concept TextLike = std::is_convertible_v<const A&, std::string_view>;

template <class A, class B>
int CompareValues(const A& a, const B& b, bool noCase) {
  if constexpr (TextLike<A> && TextLike<B>) {
    return CompareText(std::string_view(a), std::string_view(b), noCase);
  } else {
    if (a < b) return -1;
    if (b < a) return 1;
    return 0;
  }
}

template <class T, class G>
int CompareField(const Order<G>& o, const T& a, const T& b) {
  const int c = CompareValues(std::invoke(o.get, a), std::invoke(o.get, b), o.noCase);
  return o.descending ? -c : c;
}

// Plain records of this many bytes or more are held packed.
inline constexpr std::size_t kPackedFrom = 256;

template <class T>
inline constexpr bool kPacked = std::is_trivially_copyable_v<T> && std::is_default_constructible_v<T> &&
                                sizeof(T) >= kPackedFrom && sizeof(T) <= PackedRecord::kMaxBytes;

// How a queue holds its entries: each record on the heap as it is, or packed.
template <class T, bool Packed = kPacked<T>>
struct Store {
  using Entry = std::unique_ptr<T>;
  static Entry Make(const T& r) { return std::make_unique<T>(r); }
  static Entry Make(T&& r) { return std::make_unique<T>(std::move(r)); }
  static const T& Read(const Entry& e) { return *e; }
  static void Load(const Entry& e, T& out) { out = *e; }
  static void Save(Entry& e, const T& r) { *e = r; }
  static const void* Id(const Entry& e) { return e.get(); }
};

template <class T>
struct Store<T, true> {
  using Entry = std::unique_ptr<PackedRecord>;
  static Entry Make(const T& r) { return std::make_unique<PackedRecord>(&r, sizeof(T)); }
  static T Read(const Entry& e) {
    T t;
    e->Unpack(&t, sizeof(T));
    return t;
  }
  static void Load(const Entry& e, T& out) { e->Unpack(&out, sizeof(T)); }
  static void Save(Entry& e, const T& r) { e->Pack(&r, sizeof(T)); }
  static const void* Id(const Entry& e) { return e.get(); }
};

// Whether two orders are the same one (so adds in it can wait together).
template <class G>
bool SameOrder(const Order<G>& a, const Order<G>& b) {
  if (a.descending != b.descending || a.noCase != b.noCase) return false;
  if constexpr (std::equality_comparable<G>)
    return a.get == b.get;
  else
    return std::is_empty_v<G>;  // a callable without state
}

template <class T>
struct Comparator {
  using Entry = typename Store<T>::Entry;
  virtual ~Comparator() = default;
  virtual bool Less(const T& a, const T& b) const = 0;
  virtual bool Same(const Comparator& other) const = 0;
  // Stable sort of entries, left alone when already in order.
  virtual void Arrange(std::vector<Entry>& rows) const = 0;
  // Which Orders type this is (one tag per type), so a new order of the same
  // type is compared without a cast through the hierarchy.
  virtual const void* Kind() const = 0;
};

template <class T, class... O>
struct Orders final : Comparator<T> {
  std::tuple<O...> orders;
  explicit Orders(O... o) : orders(std::move(o)...) {}

  // <0, 0, >0 over all fields in turn.
  int Compare(const T& a, const T& b) const {
    int c = 0;
    std::apply([&](const auto&... o) { ((c = c ? c : CompareField(o, a, b)), ...); },
               orders);
    return c;
  }
  bool Less(const T& a, const T& b) const override { return Compare(a, b) < 0; }
  bool Same(const Comparator<T>& other) const override {
    return other.Kind() == Kind() && SameAs(static_cast<const Orders&>(other));
  }
  bool SameAs(const Orders& o) const {
    return std::apply(
        [&](const auto&... mine) {
          return std::apply(
              [&](const auto&... theirs) { return (SameOrder(mine, theirs) && ...); },
              o.orders);
        },
        orders);
  }
  using Entry = typename Store<T>::Entry;
  void Arrange(std::vector<Entry>& rows) const override {
    if constexpr (kPacked<T>) {
      ArrangeByKeys(rows);
    } else {
      const auto less = [this](const Entry& a, const Entry& b) { return Compare(*a, *b) < 0; };
      if (!std::is_sorted(rows.begin(), rows.end(), less)) std::stable_sort(rows.begin(), rows.end(), less);
    }
  }

  // Packed entries are unpacked once each: their keys are taken out and
  // sorted with their places, then the entries follow.
  void ArrangeByKeys(std::vector<Entry>& rows) const {
    using Key = std::tuple<std::decay_t<std::invoke_result_t<const decltype(std::declval<O>().get)&, const T&>>...>;
    std::vector<Key> keys;
    keys.reserve(rows.size());
    T t{};
    for (const Entry& e : rows) {
      Store<T>::Load(e, t);
      keys.push_back(std::apply([&](const auto&... o) { return Key(std::invoke(o.get, t)...); }, orders));
    }
    const auto compare = [this](const Key& a, const Key& b) { return CompareKeys(a, b, std::index_sequence_for<O...>{}); };
    bool sorted = true;
    for (std::size_t i = 1; i < keys.size() && sorted; ++i) sorted = compare(keys[i], keys[i - 1]) >= 0;
    if (sorted) return;
    std::vector<std::size_t> places(rows.size());
    for (std::size_t i = 0; i < places.size(); ++i) places[i] = i;
    std::stable_sort(places.begin(), places.end(),
                     [&](std::size_t a, std::size_t b) { return compare(keys[a], keys[b]) < 0; });
    std::vector<Entry> arranged;
    arranged.reserve(rows.size());
    for (std::size_t i : places) arranged.push_back(std::move(rows[i]));
    rows = std::move(arranged);
  }
  template <class Key, std::size_t... I>
  int CompareKeys(const Key& a, const Key& b, std::index_sequence<I...>) const {
    int c = 0;
    ((c = c ? c : KeyField(std::get<I>(orders), std::get<I>(a), std::get<I>(b))), ...);
    return c;
  }
  template <class G, class V>
  static int KeyField(const Order<G>& o, const V& a, const V& b) {
    const int c = CompareValues(a, b, o.noCase);
    return o.descending ? -c : c;
  }
  static const void* KindTag() {
    static constexpr char tag = 0;
    return &tag;
  }
  const void* Kind() const override { return KindTag(); }
};

template <class T, class... F>
auto MakeOrders(F&&... fields) {
  return Orders<T, decltype(ToOrder(std::forward<F>(fields)))...>(
      ToOrder(std::forward<F>(fields))...);
}

// The entries of a queue: pointers kept in blocks of a few hundred, so an
// insert or delete in the middle moves one block, not the whole queue, and a
// position is found through the blocks' start positions.
template <class P>
class BlockList {
 public:
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  P& operator[](std::size_t i) {
    const std::size_t b = Locate(i);
    return blocks_[b][i - starts_[b]];
  }
  const P& operator[](std::size_t i) const {
    const std::size_t b = Locate(i);
    return blocks_[b][i - starts_[b]];
  }

  void push_back(P p) {
    if (blocks_.empty() || blocks_.back().size() >= kBlock) {
      blocks_.emplace_back().reserve(kBlock);
      starts_.push_back(size_);
    }
    blocks_.back().push_back(std::move(p));
    ++size_;
  }

  // Inserts before index i (i == size() appends).
  void insert(std::size_t i, P p) {
    if (i >= size_) return push_back(std::move(p));
    const std::size_t b = Locate(i);
    auto& block = blocks_[b];
    block.insert(block.begin() + static_cast<std::ptrdiff_t>(i - starts_[b]), std::move(p));
    ++size_;
    for (std::size_t k = b + 1; k < starts_.size(); ++k) ++starts_[k];
    if (block.size() >= 2 * kBlock) {
      std::vector<P> tail(std::make_move_iterator(block.begin() + kBlock),
                          std::make_move_iterator(block.end()));
      block.erase(block.begin() + kBlock, block.end());
      blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b + 1), std::move(tail));
      starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(b + 1), starts_[b] + kBlock);
    }
  }

  void erase(std::size_t i) {
    const std::size_t b = Locate(i);
    auto& block = blocks_[b];
    block.erase(block.begin() + static_cast<std::ptrdiff_t>(i - starts_[b]));
    --size_;
    for (std::size_t k = b + 1; k < starts_.size(); ++k) --starts_[k];
    if (block.empty()) {
      blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(b));
      starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(b));
    }
  }

  void clear() {
    blocks_.clear();
    starts_.clear();
    size_ = 0;
  }

  // Moves all entries out, in order, leaving the list empty.
  std::vector<P> take() {
    std::vector<P> all;
    all.reserve(size_);
    for (auto& block : blocks_)
      for (auto& p : block) all.push_back(std::move(p));
    clear();
    return all;
  }
  void assign(std::vector<P>&& all) {
    clear();
    for (auto& p : all) push_back(std::move(p));
  }

  // All entries in order.
  auto view() const { return blocks_ | std::views::join; }

 private:
  static constexpr std::size_t kBlock = 512;

  std::size_t Locate(std::size_t i) const {
    assert(i < size_);
    return static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), i) -
                                    starts_.begin()) - 1;
  }

  std::vector<std::vector<P>> blocks_;
  std::vector<std::size_t> starts_;  // index of each block's first entry
  std::size_t size_ = 0;
};

}  // namespace queue_detail

template <class T>
class Queue {
  using Store = queue_detail::Store<T>;
  using Entry = typename Store::Entry;

 public:
  Queue() = default;
  Queue(Queue&&) noexcept = default;
  Queue& operator=(Queue&&) noexcept = default;
  Queue(const Queue& other) : buffer_(other.buffer_) {
    other.Flush();
    current_ = other.current_;
    for (const auto& r : other.rows_.view()) rows_.push_back(Store::Make(Store::Read(r)));
  }
  Queue& operator=(const Queue& other) {
    if (this != &other) *this = Queue(other);
    return *this;
  }

  // The record buffer.
  T& operator*() { return buffer_; }
  const T& operator*() const { return buffer_; }
  T* operator->() { return &buffer_; }
  const T* operator->() const { return &buffer_; }

  // Number of entries.
  std::size_t Records() const { return rows_.size() + pending_.size(); }

  // Position of the current entry; 0 when there is none.
  std::size_t Pointer() const {
    Flush();
    return current_;
  }

  // Adds the buffer (or a record) at the end; it becomes the current entry.
  void Add() { Add(buffer_); }
  void Add(const T& row) {
    Flush();
    rows_.push_back(Store::Make(row));
    current_ = rows_.size();
  }
  // The same taking the record's contents instead of copying them.
  void Add(T&& row) {
    Flush();
    rows_.push_back(Store::Make(std::move(row)));
    current_ = rows_.size();
  }
  // Adds a record made on the heap as it stands (no copy, no move of its
  // fields).
  void Adopt(std::unique_ptr<T> row) {
    assert(row);
    Flush();
    rows_.push_back(std::move(row));
    current_ = rows_.size();
  }
  // Adds the buffer's contents, leaving the buffer in a valid but
  // unspecified state: for a queue refilled from the buffer row after row.
  void AddFromBuffer() { Add(std::move(buffer_)); }

  // Adds the buffer (or a record) in order of the fields, after the entries
  // equal to it; it becomes the current entry. The queue is taken to be in
  // that order already.
  template <class F1, class... F>
    requires(!std::is_convertible_v<const F1&, const T&>)
  void AddOrdered(F1&& first, F&&... fields) {
    AddOrdered(buffer_, std::forward<F1>(first), std::forward<F>(fields)...);
  }
  template <class... F>
  void AddOrdered(const T& row, F&&... fields) {
    AddPending(Store::Make(row), std::forward<F>(fields)...);
  }
  // The same taking the record's contents instead of copying them.
  template <class... F>
  void AddOrdered(T&& row, F&&... fields) {
    AddPending(Store::Make(std::move(row)), std::forward<F>(fields)...);
  }

  // Copies the entry at a position into the buffer; false when out of range.
  bool Get(std::size_t position) {
    Flush();
    if (position < 1 || position > rows_.size()) return false;
    current_ = position;
    Store::Load(rows_[position - 1], buffer_);
    return true;
  }

  // Finds the first entry whose fields equal the buffer's, from the start;
  // copies it into the buffer. False when there is none.
  template <class... F>
  bool GetByKey(F&&... fields) {
    static_assert(sizeof...(F) > 0, "GetByKey needs at least one field");
    Flush();
    const auto order = queue_detail::MakeOrders<T>(std::forward<F>(fields)...);
    std::size_t position = 0;
    for (const auto& r : rows_.view()) {
      ++position;
      if (order.Compare(Store::Read(r), buffer_) == 0) return Get(position);
    }
    return false;
  }

  // The same by binary search, for a queue sorted by these fields (with
  // these directions): the first of the equal entries.
  template <class... F>
  bool GetByKeySorted(F&&... fields) {
    static_assert(sizeof...(F) > 0, "GetByKeySorted needs at least one field");
    Flush();
    const auto order = queue_detail::MakeOrders<T>(std::forward<F>(fields)...);
    const std::size_t at =
        Bound([&](const T& r) { return order.Compare(r, buffer_) < 0; });
    if (at == rows_.size() || order.Compare(Store::Read(rows_[at]), buffer_) != 0) return false;
    return Get(at + 1);
  }

  // Writes the buffer to the current entry; false when there is none.
  bool Put() {
    Flush();
    if (current_ == 0) return false;
    Store::Save(rows_[current_ - 1], buffer_);
    return true;
  }

  // Removes the current entry (or the one at a position). Afterwards there
  // is no current entry, so a Put cannot overwrite the wrong one.
  bool Delete() {
    Flush();
    return Delete(current_);
  }
  bool Delete(std::size_t position) {
    Flush();
    if (position < 1 || position > rows_.size()) return false;
    rows_.erase(position - 1);
    current_ = 0;
    return true;
  }

  // Stable sort by the fields, each ascending or descending.
  template <class... F>
  void Sort(F&&... fields) {
    static_assert(sizeof...(F) > 0, "Sort needs at least one field");
    Flush();
    const auto order = queue_detail::MakeOrders<T>(std::forward<F>(fields)...);
    auto all = rows_.take();
    order.Arrange(all);
    rows_.assign(std::move(all));
    current_ = 0;
  }

  // Stable sort by a comparison of two entries (true: a before b).
  template <class Less>
  void SortWith(Less less) {
    Flush();
    auto all = rows_.take();
    std::stable_sort(all.begin(), all.end(),
                     [&](const Entry& a, const Entry& b) { return less(Store::Read(a), Store::Read(b)); });
    rows_.assign(std::move(all));
    current_ = 0;
  }

  // Removes every entry (the buffer keeps its value).
  void Free() {
    rows_.clear();
    pending_.clear();
    pendingOrder_.reset();
    lastAdded_ = nullptr;
    current_ = 0;
  }

  // The entry at a position, read in place (1-based, must exist); a copy
  // when entries are packed.
  decltype(auto) At(std::size_t position) const {
    Flush();
    assert(position >= 1 && position <= rows_.size());
    return Store::Read(rows_[position - 1]);
  }

  // The entries in order, read in place; copies when entries are packed.
  auto Rows() const {
    Flush();
    return rows_.view() | std::views::transform([](const Entry& r) -> decltype(auto) { return Store::Read(r); });
  }

 private:
  template <class... F>
  void AddPending(Entry row, F&&... fields) {
    static_assert(sizeof...(F) > 0, "AddOrdered needs at least one field");
    using Orders = decltype(queue_detail::MakeOrders<T>(std::forward<F>(fields)...));
    // The order is made on the heap only when a run of adds starts.
    Orders order = queue_detail::MakeOrders<T>(std::forward<F>(fields)...);
    if (pendingOrder_ && !(pendingOrder_->Kind() == Orders::KindTag() &&
                           static_cast<const Orders&>(*pendingOrder_).SameAs(order)))
      Flush();
    if (!pendingOrder_) pendingOrder_ = std::make_unique<Orders>(std::move(order));
    pending_.push_back(std::move(row));
    lastAdded_ = Store::Id(pending_.back());
    current_ = 0;
  }

  // Merges waiting ordered adds into the entries.
  void Flush() const {
    if (pending_.empty()) return;
    const auto& order = *pendingOrder_;
    auto less = [&](const Entry& a, const Entry& b) { return order.Less(Store::Read(a), Store::Read(b)); };
    if (pending_.size() == 1) {
      const auto& added = Store::Read(pending_.front());
// GCC 12 reports a temporary of the inlined comparison as uninitialized here
// (a false positive seen with std::string fields).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
      const std::size_t at = Bound([&](const T& r) { return !order.Less(added, r); });
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
      rows_.insert(at, std::move(pending_.front()));
      if (lastAdded_) current_ = at + 1;
    } else {
      order.Arrange(pending_);
      if (rows_.empty()) {
        // The last added is usually last: look from the end.
        if (lastAdded_)
          for (std::size_t i = pending_.size(); i > 0; --i)
            if (Store::Id(pending_[i - 1]) == lastAdded_) {
              current_ = i;
              break;
            }
        rows_.assign(std::move(pending_));
        pending_.clear();
        pendingOrder_.reset();
        lastAdded_ = nullptr;
        return;
      }
      auto all = rows_.take();
      std::vector<Entry> merged;
      merged.reserve(all.size() + pending_.size());
      // Ties keep the older entries first, as one add at a time would.
      std::merge(std::make_move_iterator(all.begin()), std::make_move_iterator(all.end()),
                 std::make_move_iterator(pending_.begin()),
                 std::make_move_iterator(pending_.end()), std::back_inserter(merged), less);
      if (lastAdded_) {
        for (std::size_t i = 0; i < merged.size(); ++i)
          if (Store::Id(merged[i]) == lastAdded_) {
            current_ = i + 1;
            break;
          }
      }
      rows_.assign(std::move(merged));
    }
    pending_.clear();
    pendingOrder_.reset();
    lastAdded_ = nullptr;
  }

  // The first index whose entry does not satisfy `before` (the entries that
  // do come first, as in a sorted queue).
  template <class Pred>
  std::size_t Bound(Pred before) const {
    std::size_t lo = 0, hi = rows_.size();
    while (lo < hi) {
      const std::size_t mid = lo + (hi - lo) / 2;
      if (before(Store::Read(rows_[mid])))
        lo = mid + 1;
      else
        hi = mid;
    }
    return lo;
  }

  T buffer_{};
  mutable queue_detail::BlockList<Entry> rows_;
  mutable std::vector<Entry> pending_;
  mutable std::unique_ptr<queue_detail::Comparator<T>> pendingOrder_;
  mutable const void* lastAdded_ = nullptr;
  mutable std::size_t current_ = 0;
};

}  // namespace kvl

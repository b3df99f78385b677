#include "runtime/core/queue.h"

#include "runtime/core/str.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace kvl::queue_test {
namespace {

struct Row {
  int id = 0;
  std::string name;
  int amount = 0;
  long date = 0;
};

std::vector<int> Ids(const Queue<Row>& q) {
  std::vector<int> ids;
  for (const Row& r : q.Rows()) ids.push_back(r.id);
  return ids;
}

Queue<Row> Sample() {
  Queue<Row> q;
  const Row rows[] = {
      {1, "Beta", 10, 3}, {2, "alfa", 30, 1}, {3, "Alfa", 20, 2}, {4, "Beta  ", 10, 1},
      {5, "Alfa", 20, 1}, {6, "beta", 5, 9},  {7, "Alfa ", 30, 2},
  };
  for (const Row& r : rows) q.Add(r);
  return q;
}

TEST(QueueSort, FieldsDirectionsCaseAndStability) {
  struct Case {
    const char* name;
    void (*sort)(Queue<Row>&);
    std::vector<int> ids;
  };
  const Case cases[] = {
      {"one field, ties keep their order (trailing blanks ignored)",
       [](Queue<Row>& q) { q.Sort(&Row::name); }, {3, 5, 7, 1, 4, 2, 6}},
      {"descending", [](Queue<Row>& q) { q.Sort(Desc(&Row::name)); }, {6, 2, 1, 4, 3, 5, 7}},
      {"ignoring case", [](Queue<Row>& q) { q.Sort(Asc(&Row::name).NoCase()); },
       {2, 3, 5, 7, 1, 4, 6}},
      {"two fields, the second descending",
       [](Queue<Row>& q) { q.Sort(Asc(&Row::name).NoCase(), Desc(&Row::amount)); },
       {2, 7, 3, 5, 1, 4, 6}},
      {"three fields", [](Queue<Row>& q) { q.Sort(&Row::amount, Desc(&Row::date), &Row::id); },
       {6, 1, 4, 3, 5, 7, 2}},
      {"a computed key", [](Queue<Row>& q) {
         q.Sort(Desc([](const Row& r) { return r.amount * 100 + r.date; }));
       },
       {7, 2, 3, 5, 1, 4, 6}},
  };
  for (const Case& c : cases) {
    Queue<Row> q = Sample();
    c.sort(q);
    EXPECT_EQ(Ids(q), c.ids) << c.name;
    EXPECT_EQ(q.Pointer(), 0u) << c.name;
  }
}

TEST(QueueSort, LargeQueueIsSortedAndStable) {
  Queue<Row> q;
  std::mt19937 rng(7);
  for (int i = 0; i < 100000; ++i) {
    q->id = i;
    q->amount = static_cast<int>(rng() % 50);
    q->name = std::string(1, static_cast<char>('a' + rng() % 26));
    q.Add();
  }
  q.Sort(Desc(&Row::amount), &Row::name);
  ASSERT_EQ(q.Records(), 100000u);
  const Row* prev = nullptr;
  for (const Row& r : q.Rows()) {
    if (!prev) {
      prev = &r;
      continue;
    }
    ASSERT_TRUE(prev->amount > r.amount || (prev->amount == r.amount && prev->name <= r.name));
    if (prev->amount == r.amount && prev->name == r.name) {
      ASSERT_LT(prev->id, r.id);
    }
    prev = &r;
  }
}

TEST(QueueAddOrdered, InsertsAfterEqualEntries) {
  // Added one at a time in order: the same as appending all and a stable
  // sort, whether the rows are copied in or moved in (from a temporary, or
  // from the buffer refilled row after row).
  Queue<Row> ordered, moved, sorted, fromBuffer;
  std::mt19937 rng(11);
  for (int i = 0; i < 20000; ++i) {
    const Row r{i, std::string(1, static_cast<char>('A' + rng() % 5)) + std::string(30, 'x'),
                static_cast<int>(rng() % 7), 0};
    ordered.AddOrdered(r, &Row::name, Desc(&Row::amount));
    moved.AddOrdered(Row(r), &Row::name, Desc(&Row::amount));
    sorted.Add(Row(r));
    *fromBuffer = r;
    fromBuffer.AddFromBuffer();
  }
  sorted.Sort(&Row::name, Desc(&Row::amount));
  fromBuffer.Sort(&Row::name, Desc(&Row::amount));
  EXPECT_EQ(Ids(ordered), Ids(sorted));
  EXPECT_EQ(Ids(moved), Ids(sorted));
  EXPECT_EQ(Ids(fromBuffer), Ids(sorted));
  for (std::size_t pos : {std::size_t{1}, std::size_t{20000}}) {
    EXPECT_EQ(moved.At(pos).name, sorted.At(pos).name);
    EXPECT_EQ(fromBuffer.At(pos).name, sorted.At(pos).name);
  }
}

TEST(QueueAddOrdered, OneAtATimeWithReadsAndDeletesBetween) {
  // Each add is read back at once (so goes in alone), with deletes between;
  // a plain vector kept the slow way is the reference.
  Queue<Row> q;
  std::vector<Row> model;
  std::mt19937 rng(5);
  for (int i = 0; i < 30000; ++i) {
    const Row r{i, "", static_cast<int>(rng() % 1000), 0};
    q.AddOrdered(r, &Row::amount);
    const auto at = std::upper_bound(model.begin(), model.end(), r,
                                     [](const Row& a, const Row& b) { return a.amount < b.amount; });
    const auto position = static_cast<std::size_t>(at - model.begin()) + 1;
    model.insert(at, r);
    ASSERT_EQ(q.Pointer(), position) << i;
    if (i % 3 == 0) {
      const std::size_t gone = rng() % model.size() + 1;
      ASSERT_TRUE(q.Delete(gone));
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(gone - 1));
    }
  }
  ASSERT_EQ(q.Records(), model.size());
  std::vector<int> expected;
  for (const Row& r : model) expected.push_back(r.id);
  EXPECT_EQ(Ids(q), expected);
  for (std::size_t pos : {std::size_t{1}, model.size() / 2, model.size()}) {
    ASSERT_TRUE(q.Get(pos));
    EXPECT_EQ(q->id, model[pos - 1].id);
  }
}

TEST(QueueAddOrdered, CurrentEntryAndChangingOrders) {
  Queue<Row> q;
  const auto add = [&](int id, auto... order) {
    q->id = id;
    q->amount = id * 10;
    q.AddOrdered(order...);
  };
  for (int id : {5, 1, 3}) add(id, &Row::id);
  EXPECT_EQ(q.Pointer(), 2u);  // the 3 went between 1 and 5
  EXPECT_EQ(Ids(q), (std::vector<int>{1, 3, 5}));
  add(4, &Row::id);
  ASSERT_TRUE(q.Get(3));  // reading merges what was added
  EXPECT_EQ(q->id, 4);
  add(2, &Row::id);
  q->id = 9;
  q->amount = 25;
  q.AddOrdered(&Row::amount);  // another order: the first run goes in first
  EXPECT_EQ(Ids(q), (std::vector<int>{1, 2, 9, 3, 4, 5}));
  EXPECT_EQ(q.Pointer(), 3u);
  EXPECT_EQ(q.Records(), 6u);
}

TEST(QueueAddOrdered, RunsAddedInOrderOrNotIntoEmptyAndFilledQueues) {
  // A run of adds already in order (ties among them) and one out of order,
  // each into an empty queue and after entries: the same as a stable sort,
  // and the last added is the current entry.
  struct Case {
    const char* name;
    std::vector<int> before, added;  // amounts
  };
  const Case cases[] = {
      {"in order into an empty queue", {}, {1, 2, 2, 2, 5, 9}},
      {"out of order into an empty queue", {}, {9, 2, 5, 2, 1, 2}},
      {"in order after entries", {2, 4}, {1, 2, 3, 4, 4}},
      {"out of order after entries", {2, 4}, {4, 1, 4, 3, 2}},
  };
  for (const Case& c : cases) {
    Queue<Row> q, sorted;
    int id = 0;
    for (int amount : c.before) {
      q.AddOrdered(Row{++id, "", amount, 0}, &Row::amount);
      sorted.Add(Row{id, "", amount, 0});
    }
    q.Pointer();  // the first entries go in alone
    for (int amount : c.added) {
      q.AddOrdered(Row{++id, "", amount, 0}, &Row::amount);
      sorted.Add(Row{id, "", amount, 0});
    }
    sorted.Sort(&Row::amount);
    EXPECT_EQ(Ids(q), Ids(sorted)) << c.name;
    ASSERT_TRUE(q.Get(q.Pointer())) << c.name;
    EXPECT_EQ(q->id, id) << c.name;
  }
}

TEST(QueueGet, ByPositionAndByKey) {
  Queue<Row> q = Sample();
  EXPECT_FALSE(q.Get(0));
  EXPECT_FALSE(q.Get(8));
  ASSERT_TRUE(q.Get(7));
  EXPECT_EQ(q->id, 7);
  EXPECT_EQ(q.Pointer(), 7u);

  struct Case {
    const char* name;
    int amount;
    bool found;
    int id;
  };
  const Case byNameAndAmount[] = {
      {"Alfa", 20, true, 3},    // the first of two equal entries
      {"Alfa", 30, true, 7},    // "Alfa " equals "Alfa"
      {"alfa", 20, false, 0},   // case counts
      {"Beta", 10, true, 1},
      {"Gama", 10, false, 0},
  };
  for (const Case& c : byNameAndAmount) {
    q->id = -1;
    q->name = c.name;
    q->amount = c.amount;
    EXPECT_EQ(q.GetByKey(&Row::name, &Row::amount), c.found) << c.name << c.amount;
    if (c.found) {
      EXPECT_EQ(q->id, c.id) << c.name << c.amount;
      EXPECT_EQ(q.At(q.Pointer()).id, c.id);
    } else {
      EXPECT_EQ(q->id, -1) << "the buffer is left as it was";
    }
  }
  q->name = "ALFA";
  ASSERT_TRUE(q.GetByKey(Asc(&Row::name).NoCase()));
  EXPECT_EQ(q->id, 2);
}

TEST(QueueGet, BinarySearchOnASortedQueue) {
  Queue<Row> q;
  for (int i = 0; i < 1000; ++i) {
    q->id = i;
    q->amount = i / 3;  // three entries per amount
    q->name = (i % 2) ? "par" : "non";
    q.Add();
  }
  q.Sort(Desc(&Row::amount), &Row::id);
  struct Case {
    int amount;
    bool found;
    int firstId;
  };
  const Case cases[] = {{333, true, 999}, {200, true, 600}, {0, true, 0}, {334, false, 0}, {-1, false, 0}};
  for (const Case& c : cases) {
    q->amount = c.amount;
    EXPECT_EQ(q.GetByKeySorted(Desc(&Row::amount)), c.found) << c.amount;
    if (c.found) {
      EXPECT_EQ(q->id, c.firstId) << c.amount;
      EXPECT_EQ(q.At(q.Pointer()).amount, c.amount);
    }
  }
}

TEST(QueuePutDelete, ChangeAndRemoveEntries) {
  Queue<Row> q = Sample();
  ASSERT_TRUE(q.Get(2));
  q->amount = 99;
  ASSERT_TRUE(q.Put());
  EXPECT_EQ(q.At(2).amount, 99);
  EXPECT_EQ(q.At(1).amount, 10);

  ASSERT_TRUE(q.Delete());  // the current entry, id 2
  EXPECT_EQ(Ids(q), (std::vector<int>{1, 3, 4, 5, 6, 7}));
  EXPECT_EQ(q.Pointer(), 0u);
  EXPECT_FALSE(q.Put()) << "a Put after a Delete must not overwrite a neighbour";
  EXPECT_FALSE(q.Delete());
  EXPECT_EQ(q.Records(), 6u);

  // Deleting while walking backwards, the usual loop.
  for (std::size_t i = q.Records(); i >= 1; --i) {
    ASSERT_TRUE(q.Get(i));
    if (q->amount == 20) {
      ASSERT_TRUE(q.Delete());
    }
  }
  EXPECT_EQ(Ids(q), (std::vector<int>{1, 4, 6, 7}));
  EXPECT_TRUE(q.Delete(4));
  EXPECT_FALSE(q.Delete(4));
  EXPECT_FALSE(q.Delete(0));
  EXPECT_EQ(Ids(q), (std::vector<int>{1, 4, 6}));

  Queue<Row> copy = q;
  q.Free();
  EXPECT_EQ(q.Records(), 0u);
  EXPECT_FALSE(q.Get(1));
  EXPECT_EQ(Ids(copy), (std::vector<int>{1, 4, 6})) << "a copy owns its entries";
}

}  // namespace
}  // namespace kvl

namespace kvl::queue_test {
namespace {

// Record fields are fixed-width texts: they sort and match like plain texts.
struct Line {
  Str<10> code;
  int n = 0;
};

TEST(QueueFields, FixedWidthTexts) {
  Queue<Line> q;
  for (const char* code : {"b", "A  ", "a", "B "}) {
    q->code = code;
    q->n = static_cast<int>(q.Records()) + 1;
    q.AddOrdered(Asc(&Line::code).NoCase());
  }
  std::vector<int> order;
  for (const Line& l : q.Rows()) order.push_back(l.n);
  EXPECT_EQ(order, (std::vector<int>{2, 3, 1, 4}));
  q->code = "a";
  ASSERT_TRUE(q.GetByKey(&Line::code));
  EXPECT_EQ(q->n, 3);
  q->code = "b       ";
  ASSERT_TRUE(q.GetByKeySorted(Asc(&Line::code).NoCase()));
  EXPECT_EQ(q->n, 1);
}

}  // namespace
}  // namespace kvl

namespace kvl::queue_test {
namespace {

// A report's row: fixed-width texts, mostly blank, held packed.
struct Wide {
  int id = 0;
  Str<40> name;
  int amount = 0;
  long date = 0;
  Str<50> note;
  char tail[5] = {};  // the size is not a whole number of words
};
static_assert(queue_detail::kPacked<Wide>);

// The same fields held as they are: the reference.
struct WideHeld : Wide {
  std::string owned;
};
static_assert(!queue_detail::kPacked<WideHeld>);

bool SameRow(const Wide& a, const Wide& b) {
  return a.id == b.id && a.name.View() == b.name.View() && a.amount == b.amount && a.date == b.date &&
         a.note.View() == b.note.View() && std::memcmp(a.tail, b.tail, sizeof a.tail) == 0;
}

template <class Q>
std::vector<Wide> Contents(const Q& q) {
  std::vector<Wide> rows;
  for (const auto& r : q.Rows()) rows.push_back(static_cast<const Wide&>(r));
  return rows;
}

TEST(PackedRecord, GivesBackTheSameBytes) {
  struct Case {
    const char* name;
    std::size_t size;
    unsigned char (*byte)(std::size_t);  // the record's byte at an index
    std::size_t words;                   // the words it keeps, its map included
  };
  const Case cases[] = {
      {"all zero", 256, [](std::size_t) -> unsigned char { return 0; }, 1},
      {"all set", 256, [](std::size_t) -> unsigned char { return 0xFF; }, 1 + 32},
      {"a tail of 3 bytes", 67, [](std::size_t i) -> unsigned char { return i == 66 ? 7 : 0; }, 1 + 1},
      {"one byte in every other word", 1024,
       [](std::size_t i) -> unsigned char { return i % 16 == 5 ? static_cast<unsigned char>(i) : 0; }, 2 + 64},
      {"a map of three words", 64 * 8 * 2 + 8,
       [](std::size_t i) -> unsigned char { return i / 8 == 128 ? 1 : 0; }, 3 + 1},
      {"smaller than a word", 5, [](std::size_t i) -> unsigned char { return static_cast<unsigned char>(i + 1); }, 1},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> record(c.size), back(c.size, 0xAA);
    for (std::size_t i = 0; i < c.size; ++i) record[i] = c.byte(i);
    PackedRecord p(record.data(), record.size());
    p.Unpack(back.data(), back.size());
    EXPECT_EQ(back, record) << c.name;
    EXPECT_EQ(p.Bytes(), c.words * 8) << c.name;
    // Packed again, it holds the new bytes only.
    std::vector<unsigned char> other(c.size, 0);
    p.Pack(other.data(), other.size());
    p.Unpack(back.data(), back.size());
    EXPECT_EQ(back, other) << c.name;
  }
}

TEST(PackedRecord, KeepsStaleBytesBehindAShorterText) {
  // A text cut shorter keeps its old bytes past its length: they come back.
  Wide w;
  w.name = "Transportes del Norte";
  w.name = "Uno";
  PackedRecord p(&w, sizeof w);
  Wide back;
  back.note = "otra cosa";
  p.Unpack(&back, sizeof back);
  EXPECT_EQ(std::memcmp(&back, &w, sizeof w), 0);
  EXPECT_EQ(back.name.View(), "Uno");
  EXPECT_LT(p.Bytes(), sizeof w / 4) << "a mostly blank row costs what it holds";
}

TEST(QueuePacked, BehavesAsAQueueOfRecordsHeldWhole) {
  // The same random work on a packed queue and on one holding its records
  // whole: the same entries, current entry and answers after every step.
  Queue<Wide> packed;
  Queue<WideHeld> held;
  std::mt19937 rng(23);
  const auto row = [&](int id) {
    WideHeld r;
    r.id = id;
    r.name = std::string(1 + rng() % 3, static_cast<char>('a' + rng() % 4)) + (rng() % 2 ? "  " : "");
    r.amount = static_cast<int>(rng() % 9);
    r.date = static_cast<long>(rng() % 5);
    if (rng() % 3 == 0) r.note = "nota " + std::to_string(id);
    r.tail[4] = static_cast<char>(rng() % 2);
    return r;
  };
  int id = 0;
  for (int step = 0; step < 1500; ++step) {
    const unsigned op = rng() % 12;
    switch (op) {
      case 0:
      case 1: {  // a run of ordered adds
        const int n = 1 + static_cast<int>(rng() % 12);
        for (int i = 0; i < n; ++i) {
          const WideHeld r = row(++id);
          packed.AddOrdered(static_cast<const Wide&>(r), &Wide::amount, Desc(&Wide::date));
          held.AddOrdered(r, &WideHeld::amount, Desc(&WideHeld::date));
        }
        break;
      }
      case 2: {  // ordered adds by another order, from the buffer
        const WideHeld r = row(++id);
        *packed = r;
        *held = r;
        packed.AddOrdered(Asc(&Wide::name).NoCase());
        held.AddOrdered(Asc(&WideHeld::name).NoCase());
        break;
      }
      case 3: {
        const WideHeld r = row(++id);
        packed.Add(static_cast<const Wide&>(r));
        held.Add(r);
        break;
      }
      case 4: {  // read, change and write back
        const std::size_t at = held.Records() ? rng() % held.Records() + 1 : 1;
        ASSERT_EQ(packed.Get(at), held.Get(at));
        if (held.Pointer() != 0) {
          packed->amount = held->amount = static_cast<int>(rng() % 9);
          packed->note = held->note = "cambiada";
          ASSERT_EQ(packed.Put(), held.Put());
        }
        break;
      }
      case 5: {
        const std::size_t at = held.Records() ? rng() % held.Records() + 1 : 1;
        ASSERT_EQ(packed.Delete(at), held.Delete(at));
        break;
      }
      case 6:
        packed.Sort(Desc(&Wide::name), &Wide::id);
        held.Sort(Desc(&WideHeld::name), &WideHeld::id);
        break;
      case 7:
        packed.Sort(Asc(&Wide::note).NoCase(), [](const Wide& r) { return r.amount * 10 + r.date; });
        held.Sort(Asc(&WideHeld::note).NoCase(), [](const WideHeld& r) { return r.amount * 10 + r.date; });
        break;
      case 8:
        packed.SortWith([](const Wide& a, const Wide& b) { return a.date < b.date; });
        held.SortWith([](const WideHeld& a, const WideHeld& b) { return a.date < b.date; });
        break;
      case 9: {
        packed->amount = held->amount = static_cast<int>(rng() % 9);
        ASSERT_EQ(packed.GetByKey(&Wide::amount), held.GetByKey(&WideHeld::amount));
        break;
      }
      case 10: {  // binary search on a queue sorted for it
        packed.Sort(&Wide::amount);
        held.Sort(&WideHeld::amount);
        packed->amount = held->amount = static_cast<int>(rng() % 10);
        ASSERT_EQ(packed.GetByKeySorted(&Wide::amount), held.GetByKeySorted(&WideHeld::amount));
        break;
      }
      default: {  // a copy holds the same entries
        const Queue<Wide> copy = packed;
        ASSERT_EQ(Contents(copy).size(), held.Records());
        break;
      }
    }
    ASSERT_EQ(packed.Records(), held.Records()) << step;
    ASSERT_EQ(packed.Pointer(), held.Pointer()) << step << " op " << op;
    ASSERT_TRUE(SameRow(*packed, *held)) << step << " op " << op;
    if (step % 50 == 0 || op >= 6) {
      const std::vector<Wide> a = Contents(packed), b = Contents(held);
      ASSERT_EQ(a.size(), b.size());
      for (std::size_t i = 0; i < a.size(); ++i) ASSERT_TRUE(SameRow(a[i], b[i])) << step << " op " << op << " at " << i;
      if (!a.empty()) {
        ASSERT_TRUE(SameRow(packed.At(a.size()), held.At(b.size())));
      }
    }
  }
}

}  // namespace
}  // namespace kvl::queue_test

// The two preference stores behave as one: the same writes, read back with every type, give the
// same answers, and the store on disk gives them again after it was closed and opened anew.
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "backends/desktop/SqlitePreferenceStore.h"
#include "backends/headless/MemoryPreferenceStore.h"
#include "tests/support/TempFolder.h"

namespace {

using Value = std::variant<int, float, std::string>;
struct Delete {};
using Operation = std::variant<int, float, std::string, Delete>;

struct Case {
    const char* name;
    std::string key;
    std::vector<Operation> operations;
    std::optional<Value> holds;  // what the key holds afterwards; none when it is absent
    // Written first with 1, and must still hold it: no write may reach another key.
    std::string neighbour = "neighbour";
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"never written", "LEVEL_START", {}, std::nullopt},
        {"integer", "LEVEL_START", {7}, 7},
        {"smallest integer", "k", {INT_MIN}, INT_MIN},
        {"largest integer", "k", {INT_MAX}, INT_MAX},
        {"float", "MUSIC", {0.5f}, 0.5f},
        {"negative zero keeps its sign", "k", {-0.0f}, -0.0f},
        {"infinity", "k", {-std::numeric_limits<float>::infinity()}, -std::numeric_limits<float>::infinity()},
        {"not a number",
         "k",
         {std::numeric_limits<float>::quiet_NaN()},
         std::numeric_limits<float>::quiet_NaN()},
        {"smallest denormal",
         "k",
         {std::numeric_limits<float>::denorm_min()},
         std::numeric_limits<float>::denorm_min()},
        {"whole float stays a float", "k", {3.0f}, 3.0f},
        {"text", "KEY_DATA_TOPPING", {std::string(",0,1,3,13,2,")}, std::string(",0,1,3,13,2,")},
        {"empty text", "k", {std::string()}, std::string()},
        {"text that reads as a number", "k", {std::string("007")}, std::string("007")},
        {"text that reads as a float", "k", {std::string("1e3")}, std::string("1e3")},
        {"text with a zero byte", "k", {std::string("a\0b", 3)}, std::string("a\0b", 3)},
        {"text beyond ASCII", "k", {std::string("茶 🧋")}, std::string("茶 🧋")},
        {"long text", "k", {std::string(100000, 'x')}, std::string(100000, 'x')},
        {"float replaces integer", "k", {7, 0.25f}, 0.25f},
        {"text replaces float", "k", {0.25f, std::string("x")}, std::string("x")},
        {"integer replaces text", "k", {std::string("x"), 3}, 3},
        {"deleted", "VIBRATION", {1, Delete{}}, std::nullopt},
        {"written again after delete", "k", {1, Delete{}, std::string("back")}, std::string("back")},
        {"delete of an absent key", "k", {Delete{}}, std::nullopt},
        {"empty key", "", {5}, 5},
        {"key of quotes and SQL", "x'); DROP TABLE preference; --\"", {9}, 9},
        {"key with a zero byte", std::string("a\0b", 3), {4}, 4, "a"},
        {"key differing only in case", "music", {0.75f}, 0.75f, "MUSIC"},
    };
    return cases;
}

constexpr int kNoInt = -424242;
constexpr float kNoFloat = -4.25f;
constexpr const char* kNoText = "(absent)";

void Apply(platform::PreferenceStore& store, const std::string& key, const Operation& operation) {
    if (const int* i = std::get_if<int>(&operation)) store.SetInt(key, *i);
    if (const float* f = std::get_if<float>(&operation)) store.SetFloat(key, *f);
    if (const std::string* text = std::get_if<std::string>(&operation)) store.SetString(key, *text);
    if (std::holds_alternative<Delete>(operation)) store.DeleteKey(key);
}

// Floats compare by their bits (NaN as NaN), so that a sign or a payload lost on the way shows.
void ExpectFloat(float actual, float expected) {
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << actual;
    else
        EXPECT_EQ(std::bit_cast<std::uint32_t>(actual), std::bit_cast<std::uint32_t>(expected))
            << actual << " for " << expected;
}

// Every reading of the key, with every type: the one it was written with gives the value, the
// others their default.
void ExpectHolds(const platform::PreferenceStore& store, const std::string& key,
                 const std::optional<Value>& holds) {
    const int* i = holds ? std::get_if<int>(&*holds) : nullptr;
    const float* f = holds ? std::get_if<float>(&*holds) : nullptr;
    const std::string* text = holds ? std::get_if<std::string>(&*holds) : nullptr;
    EXPECT_EQ(store.GetInt(key, kNoInt), i != nullptr ? *i : kNoInt);
    ExpectFloat(store.GetFloat(key, kNoFloat), f != nullptr ? *f : kNoFloat);
    EXPECT_EQ(store.GetString(key, kNoText), text != nullptr ? *text : kNoText);
    EXPECT_EQ(store.HasKey(key), holds.has_value());
}

struct MemoryStore {
    headless::MemoryPreferenceStore store;
    void Reopen() {}
};

struct SqliteStore {
    SqliteStore() { Open(); }
    void Open() {
        std::string error;
        store = desktop::SqlitePreferenceStore::Open(folder / "preferences.sqlite3", error);
        ASSERT_NE(store, nullptr) << error;
    }
    void Reopen() {}
    TempFolder folder;
    std::unique_ptr<desktop::SqlitePreferenceStore> store;
};

// The same file, closed after the writes and opened again before the reads.
struct ReopenedSqliteStore : SqliteStore {
    void Reopen() {
        store.reset();
        Open();
    }
};

platform::PreferenceStore& StoreOf(MemoryStore& home) {
    return home.store;
}
platform::PreferenceStore& StoreOf(SqliteStore& home) {
    return *home.store;
}

template <class Home>
class PreferenceStoreContract : public ::testing::Test {};

using Stores = ::testing::Types<MemoryStore, SqliteStore, ReopenedSqliteStore>;
TYPED_TEST_SUITE(PreferenceStoreContract, Stores);

TYPED_TEST(PreferenceStoreContract, ReadsBackEachWriteWithItsOwnTypeOnly) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        TypeParam home;
        StoreOf(home).SetInt(c.neighbour, 1);
        for (const Operation& operation : c.operations) Apply(StoreOf(home), c.key, operation);
        home.Reopen();
        ExpectHolds(StoreOf(home), c.key, c.holds);
        EXPECT_EQ(StoreOf(home).GetInt(c.neighbour, kNoInt), 1);
    }
}

// What the runner starts a game from: everything in the file, as the memory store holds it
// after the same writes.
TEST(SqlitePreferenceStoreReadAll, ListsWhatTheMemoryStoreHoldsAfterTheSameWrites) {
    headless::MemoryPreferenceStore memory;
    ReopenedSqliteStore disk;
    for (std::size_t n = 0; n < Cases().size(); ++n) {
        const Case& c = Cases()[n];
        const std::string key = std::to_string(n) + ":" + c.key;
        for (const Operation& operation : c.operations) {
            Apply(memory, key, operation);
            Apply(*disk.store, key, operation);
        }
    }
    disk.Reopen();
    const desktop::SqlitePreferenceStore::Values all = disk.store->ReadAll();
    ASSERT_EQ(all.size(), memory.values().size());
    for (const auto& [key, value] : memory.values()) {
        SCOPED_TRACE(key);
        const auto found = all.find(key);
        ASSERT_NE(found, all.end());
        ASSERT_EQ(found->second.index(), value.index());
        if (const float* f = std::get_if<float>(&value))
            ExpectFloat(std::get<float>(found->second), *f);
        else
            EXPECT_EQ(found->second, value);
    }
}

}  // namespace

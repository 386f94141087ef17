// The contacts store on a real database file: order, lookup, reading, writing and name patterns.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <set>
#include <thread>
#include <vector>

#include "addressbook/SearchRows.h"
#include "tests/addressbook/db_fixture.h"

namespace {

using addressbook::Connection;
using addressbook::QueryDef;
using addressbook::RowReader;
using addressbook::TableCursor;

// The field `field` of each listed row, read back through a RowReader as the search window reads it.
std::vector<std::string> FieldOfRows(Connection& db, const std::vector<int64_t>& ids, std::string_view field) {
    RowReader reader;
    std::vector<std::string> seen, cells;
    EXPECT_TRUE(reader.Open(db, {field}));
    for (int64_t id : ids) {
        EXPECT_TRUE(reader.Read(id, cells)) << "row " << id;
        // A row read back with no cells records empty text, keeping the result aligned with ids.
        seen.push_back(cells.empty() ? std::string() : cells[0]);
    }
    return seen;
}

// The numbers a statement gives, straight from the engine: what a listing of ids must match.
std::vector<std::string> NumbersOf(Connection& db, const std::string& sql, const std::string* param = nullptr) {
    std::vector<std::string> numbers;
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db.Raw(), sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sql;
    // A failed prepare is already recorded by the expectation above. An empty list comes back.
    if (!s) return numbers;
    // Only parameter 1 is bound. SQLITE_TRANSIENT makes the engine take its own copy of the text.
    if (param) sqlite3_bind_text(s, 1, param->c_str(), static_cast<int>(param->size()), SQLITE_TRANSIENT);
    while (sqlite3_step(s) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(s, 0);
        // A null column is recorded as empty text, the way the row readers show a null.
        numbers.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(s);
    return numbers;
}

class ContactDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets a fresh empty contacts database in its own temporary folder. Failing to
        // open it ends the test.
        path_ = dbtest::PlaceEmptyDatabase(folder_.path());
        ASSERT_TRUE(db_.Open(path_)) << db_.LastError();
        ASSERT_TRUE(table_.Open(db_));
    }
    void TearDown() override {
        // The cursor is closed before the connection it reads through.
        table_.Close();
        db_.Close();
    }

    // Runs SQL on the file directly, as another program could have written it.
    void Exec(const std::string& sql) {
        sqlite3* raw = db_.Raw();
        char* err = nullptr;
        // The engine's own message is shown when a statement fails.
        ASSERT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    }

    // A field of the row added last, as stored; "<null>" for a database null.
    std::string LastAdded(std::string_view field) {
        // The field is quoted as an identifier. Ordering rowid descending picks the newest row.
        std::string sql = "SELECT \"" + std::string(field) + "\" FROM adddata ORDER BY rowid DESC LIMIT 1";
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_.Raw(), sql.c_str(), -1, &s, nullptr), SQLITE_OK);
        // "<no row>" marks an empty table, and a null is reported apart from empty text.
        std::string v = "<no row>";
        if (sqlite3_step(s) == SQLITE_ROW)
            v = sqlite3_column_type(s, 0) == SQLITE_NULL ? "<null>"
                                                         : reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return v;
    }

    // The numbers met walking forward from the first row.
    std::vector<std::string> WalkForward() {
        std::vector<std::string> seen;
        table_.MoveFirst();
        // The 100-row cap ends the walk even if the cursor never reports the end.
        while (!table_.Eof() && seen.size() < 100) {
            seen.push_back(table_.Field("number"));
            table_.MoveNext();
        }
        return seen;
    }

    std::vector<std::string> WalkBackward() {
        std::vector<std::string> seen;
        table_.MoveLast();
        while (!table_.Bof() && seen.size() < 100) {
            seen.push_back(table_.Field("number"));
            table_.MovePrevious();
        }
        return seen;
    }

    dbtest::TempFolder folder_;
    std::string path_;
    Connection db_;
    TableCursor table_;
};

TEST_F(ContactDbTest, EmptyTableHasNoRowAndBothEnds) {
    // Every move on an empty table must leave no current row and report at least one end.
    EXPECT_EQ(table_.RecordCount(), 0);
    EXPECT_TRUE(table_.IsEmpty());
    EXPECT_FALSE(table_.HasCurrent());
    for (auto move :
         {&TableCursor::MoveFirst, &TableCursor::MoveLast, &TableCursor::MoveNext, &TableCursor::MovePrevious}) {
        (table_.*move)();
        EXPECT_FALSE(table_.HasCurrent());
        EXPECT_TRUE(table_.Bof() || table_.Eof());
    }
    table_.MoveFirst();
    // After MoveFirst on an empty table, both ends hold at once.
    EXPECT_TRUE(table_.Bof());
    EXPECT_TRUE(table_.Eof());
    // With no current row, a read gives empty text and Edit and Delete both fail.
    EXPECT_EQ(table_.Field("name"), "");
    EXPECT_FALSE(table_.Edit());
    EXPECT_FALSE(table_.Delete());
}

// No kill can show a write left unflushed: the connection itself must say full sync (2), and once
// written the file keeps its write-ahead log.
TEST_F(ContactDbTest, WritesAreFullySyncedThroughTheWriteAheadLog) {
    auto pragma = [&](const char* name) {
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_.Raw(), (std::string("PRAGMA ") + name).c_str(), -1, &s, nullptr), SQLITE_OK);
        std::string v = "<no row>";
        if (sqlite3_step(s) == SQLITE_ROW) v = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        return v;
    };
    // A write comes first so the connection has used the file. Then synchronous must read back as
    // 2 (FULL) and journal_mode as wal.
    dbtest::AddContact(table_, "1", "one");
    EXPECT_EQ(pragma("synchronous"), "2");
    EXPECT_EQ(pragma("journal_mode"), "wal");
}

TEST_F(ContactDbTest, WalksInTextOrderOfNumberWithTiesInAddedOrder) {
    dbtest::AddContact(table_, "9", "a");
    dbtest::AddContact(table_, "10", "first ten");
    dbtest::AddContact(table_, "2", "b");
    dbtest::AddContact(table_, "10", "second ten");
    dbtest::AddContact(table_, "", "empty number");
    // Inserted behind the cursor's back, so this row's number is null rather than empty text.
    Exec("INSERT INTO adddata (name) VALUES ('null number')");
    EXPECT_EQ(table_.RecordCount(), 6);

    // Text order: the null and the empty number come first, then "10" before "2" before "9",
    // compared character by character.
    std::vector<std::string> forward = {"", "", "10", "10", "2", "9"};
    EXPECT_EQ(WalkForward(), forward);
    EXPECT_EQ(WalkBackward(), std::vector<std::string>(forward.rbegin(), forward.rend()));

    // Ties: the row added first comes first, both ways.
    table_.MoveFirst();
    // The null row leads although it was added after the empty one, since a null sorts before any
    // text.
    EXPECT_EQ(table_.Field("name"), "null number");
    table_.MoveNext();
    EXPECT_EQ(table_.Field("name"), "empty number");
    table_.MoveNext();
    EXPECT_EQ(table_.Field("name"), "first ten");
    table_.MoveNext();
    EXPECT_EQ(table_.Field("name"), "second ten");
    table_.MovePrevious();
    EXPECT_EQ(table_.Field("name"), "first ten");
}

TEST_F(ContactDbTest, EndsAreReportedAndTheNextMoveComesBack) {
    dbtest::AddContact(table_, "1", "one");
    dbtest::AddContact(table_, "2", "two");
    table_.MoveFirst();
    // Moving before the first row leaves no current row. The next MoveNext must come back to row
    // "1" rather than skip it.
    table_.MovePrevious();
    EXPECT_TRUE(table_.Bof());
    EXPECT_FALSE(table_.HasCurrent());
    table_.MoveNext();
    EXPECT_EQ(table_.Field("number"), "1");

    table_.MoveLast();
    table_.MoveNext();
    EXPECT_TRUE(table_.Eof());
    // Past the end the cursor has no row, so a field reads as empty text.
    EXPECT_EQ(table_.Field("number"), "");
    table_.MovePrevious();
    EXPECT_EQ(table_.Field("number"), "2");
}

TEST_F(ContactDbTest, SeekFindsTheExactNumberOrNothing) {
    dbtest::AddContact(table_, "10", "first ten");
    dbtest::AddContact(table_, "10", "second ten");
    dbtest::AddContact(table_, "9", "nine");
    dbtest::AddContact(table_, "", "no number");
    // A key must equal the stored text exactly. Surrounding blanks, a leading zero and a prefix
    // find nothing, and quote characters are matched as text.
    struct Case {
        const char* key;
        bool found;
        const char* name;
    } cases[] = {
        {"10", true, "first ten"}, {"9", true, "nine"}, {"", true, "no number"},
        {"11", false, ""},         {" 10", false, ""},  {"10 ", false, ""},
        {"09", false, ""},         {"1", false, ""},    {"' OR '1'='1", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("key [") + c.key + "]");
        // Each lookup starts from the last row, so a hit proves the cursor moved and a miss proves
        // it left its row.
        table_.MoveLast();
        table_.Seek(c.key);
        EXPECT_EQ(table_.NoMatch(), !c.found);
        EXPECT_EQ(table_.HasCurrent(), c.found);
        EXPECT_EQ(table_.Field("name"), c.name);
    }
    // After a failed lookup a move starts again from an end.
    table_.Seek("11");
    // After a miss, MoveNext starts from the first row (number ""). MovePrevious starts from the
    // last, "9", which sorts after "10".
    table_.MoveNext();
    EXPECT_EQ(table_.Field("number"), "");
    table_.Seek("11");
    table_.MovePrevious();
    EXPECT_EQ(table_.Field("number"), "9");
}

TEST_F(ContactDbTest, NullsReadAsEmptyText) {
    // DEFAULT VALUES stores a row whose every field is null.
    Exec("INSERT INTO adddata DEFAULT VALUES");
    table_.MoveFirst();
    ASSERT_TRUE(table_.HasCurrent());
    for (std::string_view f : addressbook::kFields) {
        SCOPED_TRACE(std::string(f));
        EXPECT_EQ(table_.Field(f), "");
        // Field shows a null as empty text, while FieldValue keeps it apart as nullopt.
        EXPECT_EQ(table_.FieldValue(f), std::nullopt);
    }
    // Names are not case-sensitive; an unknown name reads as empty text.
    EXPECT_EQ(table_.Field("NUMBER"), "");
    EXPECT_EQ(table_.Field("nosuchfield"), "");
}

TEST_F(ContactDbTest, WriteRuleTrimsOnlyBlanksOfBoxes) {
    // Positions in kFields, passed to StoredText to pick each field's write rule.
    const std::size_t kName = 1, kRemarks = 15, kSex = 16, kCategory = 19, kFamily = 43, kNumber = 0;
    // Number, name and remarks lose leading and trailing spaces only: tabs, CR LF and the
    // ideographic space stay. Sex and category keep even their spaces.
    struct Case {
        std::size_t field;
        std::string shown;
        std::string stored;
    } cases[] = {
        {kNumber, "  7  ", "7"},
        {kNumber, "   ", ""},
        {kName, " 张三 ", "张三"},
        {kName, "\t张三\t", "\t张三\t"},
        {kName, "\xE3\x80\x80张三", "\xE3\x80\x80张三"},  // an ideographic space is not a blank
        {kRemarks, "line\r\n", "line\r\n"},
        {kRemarks, "  line\r\n  ", "line\r\n"},
        {kFamily, "", ""},
        {kSex, " 男 ", " 男 "},
        {kCategory, "   ", "   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(addressbook::kFields[c.field]) + " [" + c.shown + "]");
        table_.AddNew();
        for (std::size_t i = 0; i < addressbook::kFieldCount; ++i)
            table_.SetField(addressbook::kFields[i], addressbook::StoredText(i, i == c.field ? c.shown : ""));
        ASSERT_TRUE(table_.Update()) << table_.LastError();
        // Read straight from the file, so the check sees what was stored rather than what the
        // cursor holds.
        EXPECT_EQ(LastAdded(addressbook::kFields[c.field]), c.stored);
    }
}

TEST_F(ContactDbTest, EditDeleteAndCountStayExact) {
    dbtest::AddContact(table_, "1", "one");
    dbtest::AddContact(table_, "2", "two");
    dbtest::AddContact(table_, "3", "three");
    EXPECT_EQ(table_.RecordCount(), 3);

    table_.Seek("1");
    ASSERT_TRUE(table_.Edit());
    table_.SetField("number", "4");
    ASSERT_TRUE(table_.Update()) << table_.LastError();
    // Changing the key moves the row to the end of the order, and the cursor follows it, so
    // MoveNext reaches the end.
    EXPECT_EQ(table_.Field("name"), "one");  // still on the changed row, now in its new place
    table_.MoveNext();
    EXPECT_TRUE(table_.Eof());
    EXPECT_EQ(WalkForward(), (std::vector<std::string>{"2", "3", "4"}));

    table_.Seek("3");
    ASSERT_TRUE(table_.Delete());
    EXPECT_FALSE(table_.HasCurrent());
    EXPECT_EQ(table_.RecordCount(), 2);
    table_.MoveNext();  // goes on from where the deleted row stood
    EXPECT_EQ(table_.Field("number"), "4");
    EXPECT_EQ(WalkForward(), (std::vector<std::string>{"2", "4"}));

    // A second connection on the same file: the count follows what it writes.
    Connection other;
    ASSERT_TRUE(other.Open(path_)) << other.LastError();
    TableCursor otherTable;
    ASSERT_TRUE(otherTable.Open(other));
    dbtest::AddContact(otherTable, "5", "five");
    // The count is taken from the file each time, so the other connection's row shows at once.
    EXPECT_EQ(table_.RecordCount(), 3);
    table_.Seek("5");
    EXPECT_EQ(table_.Field("name"), "five");

    // Whether it is empty follows every change too, whether the count was asked before or not.
    EXPECT_FALSE(table_.IsEmpty());
    // Deleting "2" and "4" still leaves "5", written by the other connection.
    for (const char* n : {"2", "4"}) {
        table_.Seek(n);
        ASSERT_TRUE(table_.Delete());
    }
    EXPECT_FALSE(table_.IsEmpty());
    otherTable.Seek("5");
    ASSERT_TRUE(otherTable.Delete());
    // Emptiness must follow the other connection's deletes, and this cursor's own add, without a
    // stale answer.
    EXPECT_TRUE(table_.IsEmpty());
    EXPECT_EQ(table_.RecordCount(), 0);
    dbtest::AddContact(table_, "6", "six");
    EXPECT_FALSE(table_.IsEmpty());
    otherTable.Seek("6");
    ASSERT_TRUE(otherTable.Delete());
    EXPECT_TRUE(table_.IsEmpty());
}

TEST_F(ContactDbTest, NamePatternsMatchOnlyWhatTheUserMeant) {
    // The names carry what SQL LIKE treats specially: percent, underscore, backslash, brackets, a
    // quote and the empty name.
    const std::vector<std::string> names = {"张三", "张三丰", "张",  "李四", "O'Brien", "OBrien", "100%",
                                            "1000", "a_b",    "axb", "a\\b", "a\\\\b",  "[x]",    ""};
    for (std::size_t i = 0; i < names.size(); ++i) dbtest::AddContact(table_, std::to_string(i), names[i]);
    // Only * and ? are wildcards, and ? stands for one character, not one byte: "张?" finds "张三"
    // but not "张三丰". "a?b" finds "a\b" but not "a\\b", whose two backslashes are two characters.
    struct Case {
        const char* pattern;
        std::set<std::string> want;
    } cases[] = {
        {"张*", {"张三", "张三丰", "张"}},
        {"张?", {"张三"}},
        {"张", {"张"}},
        {"*三*", {"张三", "张三丰"}},
        {"O'Brien", {"O'Brien"}},
        {"*'*", {"O'Brien"}},
        {"' OR ''='", {}},
        {"100%", {"100%"}},
        {"a_b", {"a_b"}},
        {"a?b", {"a_b", "axb", "a\\b"}},
        {"a\\b", {"a\\b"}},
        {"a\\\\b", {"a\\\\b"}},
        {"[x]", {"[x]"}},
        {"*",
         {"张三", "张三丰", "张", "李四", "O'Brien", "OBrien", "100%", "1000", "a_b", "axb", "a\\b", "a\\\\b", "[x]",
          ""}},
    };
    // One QueryDef serves every pattern, so one pattern's result must not leak into the next.
    QueryDef query(db_);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("pattern [") + c.pattern + "]");
        std::optional<std::vector<int64_t>> found = query.NameLikeRowIds(c.pattern);
        ASSERT_TRUE(found) << query.LastError();
        std::vector<std::string> names = FieldOfRows(db_, *found, "name");
        // Compared as multisets: order is free, but a row returned twice would show.
        EXPECT_EQ(std::multiset<std::string>(names.begin(), names.end()),
                  std::multiset<std::string>(c.want.begin(), c.want.end()));
    }
    // None of the patterns, the quote-laden ones included, changed the table.
    EXPECT_EQ(table_.RecordCount(), static_cast<int64_t>(names.size()));
}

TEST_F(ContactDbTest, AllRowsByNumberInTextOrderThenNone) {
    for (const char* n : {"3", "10", "1", "2"}) dbtest::AddContact(table_, n, std::string("n") + n);
    // ctp is nulled directly, so the listing has to show a null read back as empty text.
    Exec("UPDATE adddata SET ctp = NULL");
    QueryDef query(db_);
    std::optional<std::vector<int64_t>> all = query.AllByNumberRowIds();
    ASSERT_TRUE(all) << query.LastError();
    // Text order again: "10" sorts before "2".
    EXPECT_EQ(FieldOfRows(db_, *all, "number"), (std::vector<std::string>{"1", "10", "2", "3"}));
    EXPECT_EQ(FieldOfRows(db_, *all, "ctp"), (std::vector<std::string>(4, "")));  // a null reads as empty

    Exec("DELETE FROM adddata");
    all = query.AllByNumberRowIds();
    ASSERT_TRUE(all) << query.LastError();
    EXPECT_TRUE(all->empty());
    // No rows is an empty list, not a failure.
    EXPECT_FALSE(query.Failed());
}

// A listing kept as row ids: the same rows in the same order as the queries themselves, each
// row's listed fields read back by its id, a null as empty text.
TEST_F(ContactDbTest, RowIdListingsMatchTheQueriesAndReadBackTheirRows) {
    // The duplicate "1" checks that ties keep the order in which rows were added.
    for (const char* n : {"3", "10", "1", "2", "1"}) dbtest::AddContact(table_, n, std::string("n") + n);
    Exec("UPDATE adddata SET ctp = NULL");
    Exec("UPDATE adddata SET ctp = 'x' WHERE number = '2'");
    QueryDef query(db_);
    addressbook::RowReader reader;
    ASSERT_TRUE(reader.Open(db_, {"number", "name", "ctp"}));
    auto numbersOf = [&](const std::vector<int64_t>& ids) {
        std::vector<std::string> seen;
        std::vector<std::string> cells;
        for (int64_t id : ids) {
            EXPECT_TRUE(reader.Read(id, cells));
            EXPECT_EQ(cells.size(), 3u);
            // Each row's cells are checked against one another, so cells read from the wrong row
            // would show.
            EXPECT_EQ(cells[1], "n" + cells[0]);
            EXPECT_EQ(cells[2], cells[0] == "2" ? "x" : "");
            seen.push_back(cells[0]);
        }
        return seen;
    };
    std::optional<std::vector<int64_t>> all = query.AllByNumberRowIds();
    ASSERT_TRUE(all);
    EXPECT_EQ(numbersOf(*all), (std::vector<std::string>{"1", "1", "10", "2", "3"}));
    // The engine's own ORDER BY number, rowid is the reference.
    EXPECT_EQ(numbersOf(*all), NumbersOf(db_, "select number from adddata order by number, rowid"));
    for (const char* pattern : {"*", "n1*", "n?", "none"}) {
        SCOPED_TRACE(pattern);
        std::optional<std::vector<int64_t>> found = query.NameLikeRowIds(pattern);
        ASSERT_TRUE(found);
        const std::string like = addressbook::LikePattern(pattern);
        // NameLikeRowIds must list the same rows, in the same order, as LikePattern's translation
        // run with a backslash escape.
        EXPECT_EQ(numbersOf(*found), NumbersOf(db_, "SELECT number FROM adddata WHERE name LIKE ?1 ESCAPE '\\'", &like));
    }

    table_.Seek("10");
    // RowId is set after a hit and empty after a miss.
    ASSERT_TRUE(table_.RowId());
    EXPECT_EQ(numbersOf({*table_.RowId()}), std::vector<std::string>{"10"});
    table_.Seek("404");
    EXPECT_FALSE(table_.RowId());

    std::vector<std::string> cells{"kept"};
    Exec("DELETE FROM adddata WHERE number = '3'");
    // all->back() is the row numbered "3", last in text order. Once deleted, its read fails and
    // leaves the cells untouched.
    EXPECT_FALSE(reader.Read(all->back(), cells));
    EXPECT_EQ(cells, std::vector<std::string>{"kept"});
    // A reader asked for an unknown field refuses to open.
    EXPECT_FALSE(addressbook::RowReader().Open(db_, {"number", "no such field"}));
}

// The list asks cell by cell as it draws: each row on the screen is read once, and a new listing
// forgets the cells of the last.
TEST(ListingRows, ReadsEachDrawnRowOnceAndForgetsAnOldListing) {
    addressbook::ListingRows rows;
    std::vector<int64_t> reads;
    // Every call is logged, so the test can count how many rows were really read.
    addressbook::ListingRows::Reader read = [&](int64_t id, std::vector<std::string>& cells) {
        reads.push_back(id);
        // A negative id stands for a row that cannot be read.
        if (id < 0) return false;
        cells.assign(addressbook::kListColumnCount, std::string());
        for (std::size_t c = 0; c < cells.size(); ++c) cells[c] = std::to_string(id) + ":" + std::to_string(c);
        return true;
    };
    std::vector<int64_t> ids;
    for (int64_t i = 0; i < 1000; ++i) ids.push_back(5000 + i);
    rows.Set(ids);
    EXPECT_EQ(rows.Count(), 1000u);
    for (int pass = 0; pass < 3; ++pass)
        for (std::size_t row = 990; row < 1000; ++row)
            for (std::size_t c = 0; c < addressbook::kListColumnCount; ++c)
                EXPECT_EQ(rows.Cell(row, c, read), std::to_string(5000 + row) + ":" + std::to_string(c));
    // Rows 990 to 999 were asked for in every column, three times over, yet each was read once: 10
    // reads.
    EXPECT_EQ(reads.size(), 10u);
    EXPECT_EQ(rows.Cell(1000, 0, read), "");
    EXPECT_EQ(rows.Cell(0, addressbook::kListColumnCount, read), "");
    // A row or column out of range gives empty text without reading anything.
    EXPECT_EQ(reads.size(), 10u);

    // Id 5990 was read under the old listing, yet the count rises by two: Set drops the old cells,
    // so 5990 and -1 are both read.
    rows.Set({5990, -1});
    EXPECT_EQ(rows.Cell(0, 1, read), "5990:1");
    EXPECT_EQ(rows.Cell(1, 0, read), "");  // a row that cannot be read shows empty
    EXPECT_EQ(reads.size(), 12u);
    rows.Clear();
    EXPECT_EQ(rows.Count(), 0u);
    EXPECT_EQ(rows.Cell(0, 0, read), "");
}

// What the program may be handed instead of its database; none of it opens and none is changed.
TEST(ContactDbOpen, RefusesWhatIsNotTheContactsDatabase) {
    dbtest::TempFolder folder;
    const std::string dir = folder.path();
    struct Case {
        const char* what;
        std::string file;
        std::string content;  // written as is; empty: no file
        bool makeDb = false;
    } cases[] = {
        {"missing file", dir + "\\missing.zt", ""},
        {"text file", dir + "\\text.zt", "not a database at all, just some text\r\n"},
        {"database without adddata", dir + "\\other.zt", "", true},
        {"adddata without a column", dir + "\\narrow.zt", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only non-empty content creates a file, so the missing-file case stays missing.
        if (!c.content.empty()) std::ofstream(c.file, std::ios::binary) << c.content;
        if (c.makeDb) {
            sqlite3* raw = nullptr;
            ASSERT_EQ(sqlite3_open_v2(c.file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                      SQLITE_OK);
            // The narrow file gets an adddata table with just two columns. The other database gets
            // only a table under another name.
            const char* table = c.file.find("narrow") != std::string::npos ? "adddata" : "people";
            sqlite3_exec(raw, (std::string("CREATE TABLE ") + table + " (number TEXT, name TEXT)").c_str(), nullptr,
                         nullptr, nullptr);
            sqlite3_close(raw);
        }
        auto read = [&] { return dbtest::ReadBytes(c.file); };
        bool existed = dbtest::FileExists(c.file);
        std::string before = existed ? read() : "";
        Connection db;
        EXPECT_FALSE(db.Open(c.file));
        EXPECT_FALSE(db.IsOpen());
        EXPECT_FALSE(db.LastError().empty());
        // A refused open must not create the file, change its bytes, or leave journal, WAL or
        // shared-memory files beside it.
        EXPECT_EQ(dbtest::FileExists(c.file), existed);
        if (existed) {
            EXPECT_EQ(read(), before);
        }
        for (const char* extra : {"-journal", "-wal", "-shm"}) EXPECT_FALSE(dbtest::FileExists(c.file + extra));
    }
}

// Another program writing the file holds it for a moment: the first read waits for it as every
// other statement does; a lock held past the wait is a failure to open, and nothing is changed.
TEST(ContactDbOpen, WaitsOutABriefLockAndGivesUpOnALongOne) {
    // The brief hold of 1000 ms must be waited out, at least 800 ms allowing for timer slack. A
    // hold 3000 ms past kBusyWaitMs must fail after waiting at least kBusyWaitMs less 200.
    struct Case {
        const char* what;
        DWORD holdMs;
        bool opens;
    } cases[] = {
        {"brief", 1000, true},
        {"past the wait", addressbook::kBusyWaitMs + 3000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dbtest::TempFolder folder;
        std::string path = dbtest::PlaceEmptyDatabase(folder.path());
        std::string before = dbtest::ReadBytes(path);
        dbtest::WriterLock lock(path);
        ASSERT_TRUE(lock.Held());
        // The writer thread releases the lock after holdMs while the main thread sits in Open.
        std::thread writer([&] {
            Sleep(c.holdMs);  // the other program's write
            lock.Release();
        });
        Connection db;
        DWORD start = GetTickCount();
        bool opened = db.Open(path);
        DWORD took = GetTickCount() - start;
        // Joined before any check, so the lock is gone whatever Open returned.
        writer.join();
        EXPECT_EQ(opened, c.opens) << db.LastError();
        if (c.opens) {
            EXPECT_GE(took, 800u);
            TableCursor t;
            EXPECT_TRUE(t.Open(db));
        } else {
            EXPECT_GE(took, static_cast<DWORD>(addressbook::kBusyWaitMs) - 200);
            EXPECT_FALSE(db.LastError().empty());
            EXPECT_EQ(dbtest::Difference(before, dbtest::ReadBytes(path)), "");
        }
    }
}

// One damaged page of the index or of the table: an engine error is told apart from the end of
// the rows wherever the cursors read, and nothing more is written into the file.
TEST(ContactDbDamage, AnEngineErrorIsNeverTheEndOfTheRows) {
    constexpr int kRows = 2000;
    for (dbtest::Damage damage : {dbtest::Damage::IndexPage, dbtest::Damage::TablePage}) {
        SCOPED_TRACE(damage == dbtest::Damage::IndexPage ? "index page" : "table page");
        dbtest::TempFolder folder;
        std::string path = dbtest::PlaceEmptyDatabase(folder.path());
        dbtest::PlaceDamagedDatabase(path, kRows, damage);
        Connection db;
        // The damage spares the first page, so opening must succeed and errors can show only when
        // rows are read.
        ASSERT_TRUE(db.Open(path)) << "the first page is sound: " << db.LastError();
        std::string before = dbtest::ReadBytes(path);

        // The table cursor: the walk in index order either ends in an error or, never, early.
        TableCursor t;
        int walked = 0;
        bool failed = !t.Open(db);
        if (!failed) {
            int64_t count = t.RecordCount();
            failed = t.Failed();
            EXPECT_TRUE(failed || count == kRows) << count;
            // The walk stops at the first error, at the end, or one row past kRows. Reaching the
            // end with no error fails the expectations below.
            for (t.MoveFirst(); !failed && !t.Eof() && walked <= kRows; t.MoveNext()) {
                t.Field("name");
                failed = t.Failed();
                if (!failed) ++walked;
            }
            failed = failed || t.Failed();
        }
        EXPECT_TRUE(failed) << "walked " << walked << " rows without an error";
        // Even a walk that did end in an error must have ended before the last row.
        EXPECT_LT(walked, kRows);

        // The full listing as the search window reads it: the ids in order, then every field of each row.
        QueryDef query(db);
        std::optional<std::vector<int64_t>> all = query.AllByNumberRowIds();
        // A missing list counts as a failure only if the query itself reports one.
        bool listFailed = !all && query.Failed();
        int listed = 0;
        if (all) {
            RowReader reader;
            std::vector<std::string> cells;
            listFailed = !reader.Open(db, std::vector<std::string_view>(addressbook::kFields.begin(),
                                                                        addressbook::kFields.end()));
            for (int64_t id : *all) {
                if (listFailed) break;
                // A false Read counts only if the reader reports an engine error. A row merely not
                // found would end the listing without one.
                if (!reader.Read(id, cells)) {
                    listFailed = reader.Failed();
                    break;
                }
                ++listed;
            }
        }
        EXPECT_TRUE(listFailed) << "listed " << listed << " rows without an error";

        // Writing is refused from now on.
        if (t.IsOpen()) {
            t.AddNew();
            for (std::string_view f : addressbook::kFields) t.SetField(f, "new");
            EXPECT_FALSE(t.Update());
            EXPECT_FALSE(t.LastError().empty());
        }
        t.Close();
        db.Close();
        // The file must match its earlier bytes: the reads, the refused write and closing all
        // wrote nothing.
        EXPECT_EQ(dbtest::Difference(before, dbtest::ReadBytes(path)), "");
    }
}

TEST(LikePattern, TranslatesWildcardsAndEscapesTheEnginesOwn) {
    struct Case {
        const char* user;
        const char* like;
    } cases[] = {
        {"张*", "张%"},     {"张?", "张_"},         {"100%", "100\\%"}, {"a_b", "a\\_b"},
        {"a\\b", "a\\\\b"}, {"O'Brien", "O'Brien"}, {"", ""},
    };
    // * and ? become % and _, and the engine's own %, _ and backslash each get a backslash in
    // front. A quote and the empty pattern pass through unchanged.
    for (const Case& c : cases) EXPECT_EQ(addressbook::LikePattern(c.user), c.like) << c.user;
}

}  // namespace

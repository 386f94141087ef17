// Times the contacts store on a file of 100,000 contacts, as the record editor uses it: opening to the
// first record shown, each browsing move (emptiness, move, read the 44 fields), a lookup by number and
// an add (44 fields written, stored, then the move to the last record). Each beside the bare SQLite
// statements doing the same on the same file; prints medians of several runs and their ratios.
// Usage: addressbook_bench [contacts] [runs]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <windows.h>

#include <sqlite3.h>

#include "addressbook/ContactDb.h"
#include "addressbook/ContactRecord.h"
#include "platform/Utf.h"

namespace {

using Clock = std::chrono::steady_clock;
std::size_t sink = 0;  // keeps reads from being optimised away

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Milliseconds per call of `op`, the median over `runs` runs of `reps` calls each.
double Time(int runs, int reps, const std::function<void(int)>& op) {
    std::vector<double> per;
    for (int r = 0; r < runs; ++r) {
        auto from = Clock::now();
        for (int i = 0; i < reps; ++i) op(r * reps + i);
        per.push_back(std::chrono::duration<double, std::milli>(Clock::now() - from).count() / reps);
    }
    return Median(per);
}

std::string ExeFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring p = path;
    return platform::Narrow(p.substr(0, p.find_last_of(L"\\/")));
}

std::string FieldText(std::size_t field, int n) {
    return std::string(addressbook::kFields[field]) + " of contact " + std::to_string(n);
}

// Fills the empty database with `count` contacts numbered 1..count, added in shuffled order.
bool Fill(const std::string& path, int count) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return false;
    std::string cols, marks;
    for (std::size_t i = 0; i < addressbook::kFieldCount; ++i) {
        cols += (i ? ",\"" : "\"") + std::string(addressbook::kFields[i]) + "\"";
        marks += i ? ",?" : "?";
    }
    std::string sql = "INSERT INTO adddata (" + cols + ") VALUES (" + marks + ")";
    sqlite3_stmt* ins = nullptr;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db, sql.c_str(), -1, &ins, nullptr);
    std::vector<int> order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) order[static_cast<std::size_t>(i)] = i + 1;
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (int n : order) {
        for (std::size_t f = 0; f < addressbook::kFieldCount; ++f) {
            std::string v = f == 0 ? std::to_string(n) : FieldText(f, n);
            sqlite3_bind_text(ins, static_cast<int>(f + 1), v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        }
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    bool ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The 44 fields as the editor takes them to show a record.
void ReadAll(addressbook::TableCursor& t) {
    if (const addressbook::TableCursor::Fields* row = t.CurrentRow())
        for (const std::optional<std::string>& f : *row) sink += f ? f->size() : 0;
}

void ReadRow(sqlite3_stmt* s) {
    for (int c = 0; c < sqlite3_column_count(s); ++c) sink += static_cast<std::size_t>(sqlite3_column_bytes(s, c));
}

// A prepared statement that yields at most one row; runs it, reads the row, resets it.
struct Bare {
    sqlite3_stmt* s = nullptr;
    Bare(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Bare() { sqlite3_finalize(s); }
    Bare(const Bare&) = delete;
    Bare& operator=(const Bare&) = delete;
    void RunText(const std::string& key = {}, bool bind = false) {
        if (bind) sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(s) == SQLITE_ROW) ReadRow(s);
        sqlite3_reset(s);
    }
};

// The editor's connection reads the file through a map of this size, as the search window's does.
constexpr long long kEditorMapBytes = 256LL << 20;

struct Row {
    const char* what;
    double ours;
    double bare;
    double target;
};

}  // namespace

int main(int argc, char** argv) {
    int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    int runs = argc > 2 ? std::atoi(argv[2]) : 7;
    if (count < 10 || runs < 1) {
        std::fprintf(stderr, "usage: addressbook_bench [contacts >= 10] [runs]\n");
        return 2;
    }
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    std::string folder = platform::Narrow(tmp) + "linvora-bench-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryW(platform::Widen(folder).c_str(), nullptr);
    std::string path = folder + "\\userdata.zt";
    if (!CopyFileW(platform::Widen(ExeFolder() + "\\userdata-empty.zt").c_str(), platform::Widen(path).c_str(),
                   FALSE)) {
        std::fprintf(stderr, "userdata-empty.zt is missing beside the program\n");
        return 1;
    }
    std::printf("Filling %s with %d contacts...\n", path.c_str(), count);
    auto fillFrom = Clock::now();
    if (!Fill(path, count)) {
        std::fprintf(stderr, "filling failed\n");
        return 1;
    }
    std::printf("  %.0f ms\n", std::chrono::duration<double, std::milli>(Clock::now() - fillFrom).count());

    std::vector<Row> rows;
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> anyNumber(1, count);
    constexpr int kMoves = 2000;

    // Opening to the first record shown.
    double openOurs = Time(runs, 1, [&](int) {
        addressbook::Connection db;
        addressbook::TableCursor t;
        if (!db.Open(path)) std::abort();
        db.MapForReading(kEditorMapBytes);
        if (!t.Open(db)) std::abort();
        if (!t.IsEmpty()) ReadAll(t);
    });
    double openBare = Time(runs, 1, [&](int) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        {
            Bare first(db, "SELECT * FROM adddata ORDER BY number, rowid LIMIT 1");
            first.RunText();
        }
        sqlite3_close(db);
    });
    rows.push_back({"open to the first record", openOurs, openBare, 100});

    addressbook::Connection db;
    addressbook::TableCursor t;
    if (!db.Open(path)) return 1;
    db.MapForReading(kEditorMapBytes);
    if (!t.Open(db)) return 1;
    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(raw, 5000);
    sqlite3_exec(raw, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);

    // Browsing: what a click on a browsing button does (move; is the table empty, asked only when
    // the move landed on no row; show the 44 fields).
    struct Move {
        const char* what;
        void (addressbook::TableCursor::*move)();
        const char* bareSql;
        bool keyed;
    } moves[] = {
        {"next record", &addressbook::TableCursor::MoveNext,
         "SELECT * FROM adddata WHERE number > ?1 ORDER BY number, rowid LIMIT 1", true},
        {"previous record", &addressbook::TableCursor::MovePrevious,
         "SELECT * FROM adddata WHERE number < ?1 ORDER BY number DESC, rowid DESC LIMIT 1", true},
        {"first record", &addressbook::TableCursor::MoveFirst, "SELECT * FROM adddata ORDER BY number, rowid LIMIT 1",
         false},
        {"last record", &addressbook::TableCursor::MoveLast,
         "SELECT * FROM adddata ORDER BY number DESC, rowid DESC LIMIT 1", false},
    };
    for (const Move& m : moves) {
        t.Seek(std::to_string(count / 2));
        double ours = Time(runs, kMoves, [&](int) {
            (t.*m.move)();
            if (t.Bof()) t.MoveFirst();
            if (t.Eof()) t.MoveLast();
            if (!t.HasCurrent() && t.IsEmpty()) std::abort();
            ReadAll(t);
        });
        Bare bare(raw, m.bareSql);
        double plain = Time(runs, kMoves, [&](int i) { bare.RunText(std::to_string(count / 2 + (i % 100)), m.keyed); });
        rows.push_back({m.what, ours, plain, 5});
    }

    // Seek on a number, then the row read.
    double seekOurs = Time(runs, kMoves, [&](int) {
        t.Seek(std::to_string(anyNumber(rng)));
        if (t.NoMatch()) std::abort();
        ReadAll(t);
    });
    Bare seekBare(raw, "SELECT * FROM adddata WHERE number = ?1 ORDER BY number, rowid LIMIT 1");
    double seekPlain = Time(runs, kMoves, [&](int) { seekBare.RunText(std::to_string(anyNumber(rng)), true); });
    rows.push_back({"seek a number", seekOurs, seekPlain, 5});

    // An add as 保存 stores it: 44 fields, stored on disk, then the move to the last record.
    constexpr int kAdds = 40;
    int added = count;
    double addOurs = Time(runs, kAdds, [&](int) {
        ++added;
        t.AddNew();
        for (std::size_t f = 0; f < addressbook::kFieldCount; ++f)
            t.SetField(addressbook::kFields[f], f == 0 ? std::to_string(added) : FieldText(f, added));
        if (!t.Update()) std::abort();
        t.MoveLast();
        ReadAll(t);
    });
    std::string cols, marks;
    for (std::size_t i = 0; i < addressbook::kFieldCount; ++i) {
        cols += (i ? ",\"" : "\"") + std::string(addressbook::kFields[i]) + "\"";
        marks += i ? ",?" : "?";
    }
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(raw, ("INSERT INTO adddata (" + cols + ") VALUES (" + marks + ")").c_str(), -1, &ins, nullptr);
    Bare lastBare(raw, "SELECT * FROM adddata ORDER BY number DESC, rowid DESC LIMIT 1");
    double addPlain = Time(runs, kAdds, [&](int) {
        ++added;
        for (std::size_t f = 0; f < addressbook::kFieldCount; ++f) {
            std::string v = f == 0 ? std::to_string(added) : FieldText(f, added);
            sqlite3_bind_text(ins, static_cast<int>(f + 1), v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(ins) != SQLITE_DONE) std::abort();
        sqlite3_reset(ins);
        lastBare.RunText();
    });
    sqlite3_finalize(ins);
    rows.push_back({"add a contact", addOurs, addPlain, 5});

    std::printf("\n%d contacts, median of %d runs (moves and seeks: %d each run; adds: %d each run)\n", count, runs,
                kMoves, kAdds);
    std::printf("%-26s %12s %12s %8s %10s\n", "operation", "ours ms", "bare ms", "ratio", "target ms");
    bool allMet = true;
    for (const Row& r : rows) {
        bool met = r.ours < r.target;
        allMet = allMet && met;
        std::printf("%-26s %12.4f %12.4f %8.2f %10.0f %s\n", r.what, r.ours, r.bare, r.bare > 0 ? r.ours / r.bare : 0.0,
                    r.target, met ? "met" : "MISSED");
    }
    std::printf("(ignore %zu)\n", sink % 2);
    t.Close();
    db.Close();
    sqlite3_close(raw);
    for (const char* extra : {"", "-wal", "-shm", "-journal"})
        DeleteFileW(platform::Widen(path + extra).c_str());
    RemoveDirectoryW(platform::Widen(folder).c_str());
    return allMet ? 0 : 3;
}

// Times the address book's search window on 100,000 contacts: 全部 and the name search "*" from the
// click to the list drawn, and scrolling to the last row, each beside the bare SQLite query over the
// same rows. Prints the medians and their ratios. Usage: search_bench [contacts]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include <sqlite3.h>

#include "addressbook/ContactDb.h"
#include "addressbook/ContactRecord.h"
#include "addressbook/SearchWindow.h"
#include "addressbook/SearchRows.h"
#include "platform/Utf.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 7;
size_t sink = 0;  // keeps the bare reads from being optimised away

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string Folder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring p = path;
    return platform::Narrow(p.substr(0, p.find_last_of(L"\\/")));
}

void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// A file of `count` contacts, numbered 1..count in shuffled order, every field filled.
bool MakeDatabase(const std::string& path, int count) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return false;
    std::string cols, marks;
    for (std::string_view f : addressbook::kFields) {
        if (!cols.empty()) {
            cols += ',';
            marks += ',';
        }
        cols += f;
        marks += '?';
    }
    std::string sql = "INSERT INTO adddata(" + cols + ") VALUES(" + marks + ")";
    sqlite3_stmt* st = nullptr;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    std::vector<int> numbers(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) numbers[static_cast<size_t>(i)] = i + 1;
    unsigned seed = 12345;
    for (size_t i = numbers.size(); i > 1; --i) {
        seed = seed * 1103515245u + 12345u;
        std::swap(numbers[i - 1], numbers[(seed >> 8) % i]);
    }
    const char* family[] = {"张", "王", "李", "赵", "刘", "陈", "杨", "黄"};
    for (int i = 0; i < count; ++i) {
        std::string n = std::to_string(numbers[static_cast<size_t>(i)]);
        sqlite3_reset(st);
        for (int c = 0; c < static_cast<int>(addressbook::kFieldCount); ++c) {
            std::string v = c == 0   ? n
                            : c == 1 ? std::string(family[i % 8]) + "先生" + n
                                     : std::string(addressbook::kFields[static_cast<size_t>(c)]) + "-" + n;
            sqlite3_bind_text(st, c + 1, v.c_str(), -1, SQLITE_TRANSIENT);
        }
        if (sqlite3_step(st) != SQLITE_DONE) break;
    }
    sqlite3_finalize(st);
    bool ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// The bare query: every row stepped and the text of its 17 listed columns read.
double BareQuery(const std::string& path, const char* sql, const char* param) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // The same reading set-up as the window's own connection.
    std::string map = "PRAGMA mmap_size = " + std::to_string(addressbook::kSearchReadMapBytes);
    sqlite3_exec(db, map.c_str(), nullptr, nullptr, nullptr);
    auto start = Clock::now();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (param) sqlite3_bind_text(st, 1, param, -1, SQLITE_STATIC);
    std::vector<int> listed;
    for (const addressbook::ListColumn& c : addressbook::kListColumns)
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            if (addressbook::SameFieldName(sqlite3_column_name(st, i), c.field)) listed.push_back(i);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c : listed)
            if (const unsigned char* text = sqlite3_column_text(st, c)) sink += text[0];
    sqlite3_finalize(st);
    double ms = Ms(start);
    sqlite3_close(db);
    return ms;
}

// One click of a search window button, until the list has drawn what it shows.
double Click(HWND form, HWND lv, int id) {
    auto start = Clock::now();
    SendMessageW(form, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(form, id)));
    UpdateWindow(lv);
    return Ms(start);
}

std::string CellText(HWND lv, int row, int column) {
    wchar_t buf[256] = {};
    ListView_GetItemText(lv, row, column, buf, 256);
    return platform::Narrow(buf);
}

void Report(const char* what, double ms, double bare) {
    std::printf("%-34s %9.1f ms   bare SQLite %8.1f ms   ratio %5.2f   %s\n", what, ms, bare, ms / bare,
                ms < 1000 && ms / bare <= 2 ? "ok" : "OVER TARGET (1 s, ratio 2)");
}

}  // namespace

int main(int argc, char** argv) {
    int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    std::string folder = platform::Narrow(tmp) + "linvora-search-bench-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryW(platform::Widen(folder).c_str(), nullptr);
    CreateDirectoryW(platform::Widen(folder + "\\data").c_str(), nullptr);
    std::string path = addressbook::DatabasePath(folder);
    if (!CopyFileW(platform::Widen(Folder() + "\\userdata-empty.zt").c_str(), platform::Widen(path).c_str(), FALSE) ||
        !MakeDatabase(path, count)) {
        std::fprintf(stderr, "cannot make the database at %s\n", path.c_str());
        return 1;
    }
    std::printf("search window, %d contacts, median of %d runs\n", count, kRuns);

    HWND form = addressbook::Form7_Load(nullptr, path);
    if (!form) return 1;
    HWND lv = GetDlgItem(form, addressbook::kIdSearchResults);
    HWND name = GetDlgItem(form, addressbook::kIdSearchName);
    Pump();

    std::vector<double> all, star, scroll, bareAll, bareStar;
    for (int run = 0; run < kRuns; ++run) {
        all.push_back(Click(form, lv, addressbook::kIdSearchAll));
        int n = ListView_GetItemCount(lv);
        auto start = Clock::now();
        ListView_EnsureVisible(lv, n - 1, FALSE);
        UpdateWindow(lv);
        scroll.push_back(Ms(start));
        if (run == 0)
            std::printf("全部: %d rows, first %s, last %s\n", n, CellText(lv, 0, 0).c_str(),
                        CellText(lv, n - 1, 0).c_str());
        Pump();

        SetWindowTextW(name, L"*");
        star.push_back(Click(form, lv, addressbook::kIdSearchFind));
        if (run == 0) std::printf("姓名 \"*\": %d rows\n", ListView_GetItemCount(lv));
        Pump();

        bareAll.push_back(BareQuery(path, "select * from adddata order by number, rowid", nullptr));
        bareStar.push_back(BareQuery(path, "SELECT * FROM adddata WHERE name LIKE ?1 ESCAPE '\\'", "%"));
    }
    Report("全部, click to list drawn", Median(all), Median(bareAll));
    Report("姓名 \"*\", click to list drawn", Median(star), Median(bareStar));
    std::printf("%-34s %9.1f ms   %s\n", "scroll to the last row", Median(scroll),
                Median(scroll) < 1000 ? "ok" : "OVER TARGET (1 s)");

    std::printf("(checksum %zu)\n", sink);
    DestroyWindow(form);
    DeleteFileW(platform::Widen(path).c_str());
    RemoveDirectoryW(platform::Widen(folder + "\\data").c_str());
    RemoveDirectoryW(platform::Widen(folder).c_str());
    return 0;
}

// The address book's search window on 100,000 contacts beside a floor: a minimal program doing the
// same work (the same list control at the same size, every row listed in number order, the cells
// of the rows on the screen read from the same file through the same memory map), each a fresh
// process, so that search_bench.sh can run them in turn and compare time and resident memory.
// Usage: search_bench make FILE CONTACTS | search_bench ours FILE | search_bench floor FILE
// A run prints one line: all=MS star=MS scroll=MS resident=MB rows=N first=NUMBER last=NUMBER
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <sqlite3.h>

#include "addressbook/ContactDb.h"
#include "addressbook/ContactRecord.h"
#include "addressbook/SearchRows.h"
#include "addressbook/SearchWindow.h"
#include "platform/Utf.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// Working set of this process in MB (1024 × 1024 bytes); if the call fails, the zeroed counters
// give 0.
double ResidentMb() {
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof pmc;
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    return static_cast<double>(pmc.WorkingSetSize) / (1024.0 * 1024.0);
}

// Runs only the messages already queued and returns at once, so each timed click starts with
// nothing left over from earlier work.
void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// `count` contacts, numbered 1..count in shuffled order, every field filled.
int Make(const std::string& path, int count) {
    // Opened without SQLITE_OPEN_CREATE, so FILE must already exist with an adddata table holding
    // every column named in kFields.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 1;
    // Builds the column list and as many "?" marks, comma-separated: three fields a, b, c give
    // "a,b,c" and "?,?,?".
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
    // One transaction around every insert, so the rows are written at COMMIT rather than once per
    // row.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    std::vector<int> numbers(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) numbers[static_cast<size_t>(i)] = i + 1;
    // A shuffle with a fixed seed gives the same order on every make: step i swaps slot i-1 with
    // an index (seed >> 8) % i in 0..i-1.
    unsigned seed = 12345;
    for (size_t i = numbers.size(); i > 1; --i) {
        seed = seed * 1103515245u + 12345u;
        std::swap(numbers[i - 1], numbers[(seed >> 8) % i]);
    }
    const char* family[] = {"张", "王", "李", "赵", "刘", "陈", "杨", "黄"};
    for (int i = 0; i < count; ++i) {
        std::string n = std::to_string(numbers[static_cast<size_t>(i)]);
        // The one prepared statement is reset and rebound per row; SQLITE_TRANSIENT makes SQLite
        // copy v, which ends with each pass of the inner loop.
        sqlite3_reset(st);
        for (int c = 0; c < static_cast<int>(addressbook::kFieldCount); ++c) {
            // Field 0 is the number itself, field 1 a family name from the list (chosen by insert
            // position, not number) plus the suffix and number, any other field its field name, a
            // dash and the number: number 7 gives "<field name>-7".
            std::string v = c == 0   ? n
                            : c == 1 ? std::string(family[i % 8]) + "先生" + n
                                     : std::string(addressbook::kFields[static_cast<size_t>(c)]) + "-" + n;
            sqlite3_bind_text(st, c + 1, v.c_str(), -1, SQLITE_TRANSIENT);
        }
        // The first failed insert stops the loop; the rows before it are still committed, and the
        // result is 0 only when COMMIT succeeds.
        if (sqlite3_step(st) != SQLITE_DONE) break;
    }
    sqlite3_finalize(st);
    bool ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok ? 0 : 1;
}

// Reads one cell as UTF-8, at most 255 wide characters because of the buffer; on an owner-data
// list this makes the list ask its owner for that cell.
std::string CellText(HWND lv, int row, int column) {
    wchar_t buf[256] = {};
    ListView_GetItemText(lv, row, column, buf, 256);
    return platform::Narrow(buf);
}

// One click of a button of `form`, until the list has drawn what it shows.
double Click(HWND form, HWND lv, int id) {
    auto start = Clock::now();
    // Sent straight to the form as a BN_CLICKED from the button with that id, then UpdateWindow
    // paints the list at once, so the time includes drawing the rows on screen.
    SendMessageW(form, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(form, id)));
    UpdateWindow(lv);
    return Ms(start);
}

// 全部 (first click of the process), the list scrolled to its last row, then the name search "*".
int Measure(HWND form, HWND lv, HWND nameBox) {
    // The first click is the full listing, so it times the first query of the process; memory is
    // read right after, with every row listed.
    Pump();
    double all = Click(form, lv, addressbook::kIdSearchAll);
    double resident = ResidentMb();
    int n = ListView_GetItemCount(lv);
    std::string first = CellText(lv, 0, 0), last = CellText(lv, n - 1, 0);
    auto start = Clock::now();
    // Brings the last row into view and paints it; only the rows then on screen are fetched.
    ListView_EnsureVisible(lv, n - 1, FALSE);
    UpdateWindow(lv);
    double scroll = Ms(start);
    Pump();
    // The floor's find ignores this box and always searches "*", so both programs search the same
    // pattern.
    SetWindowTextW(nameBox, L"*");
    double star = Click(form, lv, addressbook::kIdSearchFind);
    int starRows = ListView_GetItemCount(lv);
    std::printf("all=%.1f star=%.1f scroll=%.1f resident=%.1f rows=%d first=%s last=%s starrows=%d\n", all, star,
                scroll, resident, n, first.c_str(), last.c_str(), starRows);
    // Success needs a non-empty list and a "*" search that lists as many rows as the full listing.
    return n > 0 && starRows == n ? 0 : 1;
}

int Ours(const std::string& path) {
    HWND form = addressbook::LoadSearchWindow(nullptr, path);
    if (!form) return 1;
    int rc =
        Measure(form, GetDlgItem(form, addressbook::kIdSearchResults), GetDlgItem(form, addressbook::kIdSearchName));
    DestroyWindow(form);
    return rc;
}

// ---- the floor: a plain window with the same list, bare SQLite behind it ----

struct Floor {
    // State for FloorProc, reached through the window's GWLP_USERDATA; ids[i] is the rowid shown
    // in list row i.
    sqlite3* db = nullptr;
    sqlite3_stmt* cells = nullptr;  // the listed columns of one row
    HWND lv = nullptr;
    HWND name = nullptr;
    std::vector<sqlite3_int64> ids;
    int loaded = -1;  // the row whose cells `cells` holds
    // Holds the wide copy of the last cell until lstrcpynW puts it in the list's buffer.
    std::wstring text;
};

// Replaces ids with the query's rowids in order, then sets only the item count, so cells are
// fetched just for rows the list draws.
void List(Floor& f, const char* sql, const char* param) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(f.db, sql, -1, &st, nullptr);
    if (param) sqlite3_bind_text(st, 1, param, -1, SQLITE_STATIC);
    f.ids.clear();
    // The cached row index would name another rowid once ids change.
    f.loaded = -1;
    while (sqlite3_step(st) == SQLITE_ROW) f.ids.push_back(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    ListView_SetItemCountEx(f.lv, static_cast<int>(f.ids.size()), 0);
}

// Requests for the columns of one row come in a row, so the cache runs the statement once per row:
// a row of five columns costs one step, not five; iSubItem picks the result column, which follows
// kListColumns.
void GetDispInfo(Floor& f, NMLVDISPINFOW& info) {
    LVITEMW& item = info.item;
    if (!(item.mask & LVIF_TEXT) || item.iItem < 0 || item.iItem >= static_cast<int>(f.ids.size())) return;
    if (f.loaded != item.iItem) {
        sqlite3_reset(f.cells);
        sqlite3_bind_int64(f.cells, 1, f.ids[static_cast<size_t>(item.iItem)]);
        // A failed step leaves -1, giving an empty cell and a new try on the next request.
        f.loaded = sqlite3_step(f.cells) == SQLITE_ROW ? item.iItem : -1;
    }
    const unsigned char* t = f.loaded >= 0 ? sqlite3_column_text(f.cells, item.iSubItem) : nullptr;
    f.text = platform::Widen(t ? reinterpret_cast<const char*>(t) : "");
    lstrcpynW(item.pszText, f.text.c_str(), item.cchTextMax);
}

LRESULT CALLBACK FloorProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // f stays null until FloorRun attaches it, so messages during the form's creation go to
    // DefWindowProcW.
    auto* f = reinterpret_cast<Floor*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (f && msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lp)->code == LVN_GETDISPINFOW) {
        GetDispInfo(*f, *reinterpret_cast<NMLVDISPINFOW*>(lp));
        return 0;
    }
    if (f && msg == WM_COMMAND && LOWORD(wp) == addressbook::kIdSearchAll) {
        // Ordered by number, then rowid, so equal numbers keep a fixed order.
        List(*f, "select rowid from adddata order by number, rowid", nullptr);
        return 0;
    }
    if (f && msg == WM_COMMAND && LOWORD(wp) == addressbook::kIdSearchFind) {
        std::string pattern = addressbook::LikePattern("*");
        List(*f, "SELECT rowid FROM adddata WHERE name LIKE ?1 ESCAPE '\\'", pattern.c_str());
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

int FloorRun(const std::string& path) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    Floor f;
    if (sqlite3_open_v2(path.c_str(), &f.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 1;
    // The same map size as the search window, so both read the file through the same memory map.
    std::string map = "PRAGMA mmap_size = " + std::to_string(addressbook::kSearchReadMapBytes);
    sqlite3_exec(f.db, map.c_str(), nullptr, nullptr, nullptr);
    std::string sql = "SELECT ";
    for (const addressbook::ListColumn& c : addressbook::kListColumns) {
        // A comma goes before each column whose field differs from the first, giving "SELECT
        // a,b,c".
        if (c.field != addressbook::kListColumns[0].field) sql += ',';
        sql += c.field;
    }
    sql += " FROM adddata WHERE rowid = ?1";
    sqlite3_prepare_v2(f.db, sql.c_str(), -1, &f.cells, nullptr);

    WNDCLASSW wc{};
    wc.lpfnWndProc = FloorProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"SearchBenchFloor";
    RegisterClassW(&wc);
    // The search window's size and its list's place and size (twips / 15).
    HWND form = CreateWindowExW(0, wc.lpszClassName, L"floor", WS_POPUP | WS_VISIBLE, 100, 100, 384, 345, nullptr,
                                nullptr, wc.hInstance, nullptr);
    // Attached before the list is created, so any notification from it finds f.
    SetWindowLongPtrW(form, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&f));
    // LVS_OWNERDATA: the list keeps only a count and asks for text with LVN_GETDISPINFOW.
    f.lv = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, 32,
                           152, 321, 97, form, reinterpret_cast<HMENU>(addressbook::kIdSearchResults), wc.hInstance,
                           nullptr);
    // This box exists only so Measure has a name box to fill; nothing in the floor reads it.
    f.name = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, form,
                             reinterpret_cast<HMENU>(addressbook::kIdSearchName), wc.hInstance, nullptr);
    ListView_SetExtendedListViewStyle(f.lv, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);
    for (size_t i = 0; i < addressbook::kListColumnCount; ++i) {
        std::wstring caption = platform::Widen(addressbook::kListColumns[i].caption);
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.pszText = caption.data();
        col.cx = 96;
        ListView_InsertColumn(f.lv, static_cast<int>(i), &col);
    }
    int rc = Measure(form, f.lv, f.name);
    // The window is destroyed before the statement is finalized, so no later cell request uses it.
    DestroyWindow(form);
    sqlite3_finalize(f.cells);
    sqlite3_close(f.db);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    // A CONTACTS that is not a number reads as 0, and make then commits no rows.
    if (argc >= 4 && std::strcmp(argv[1], "make") == 0) return Make(argv[2], std::atoi(argv[3]));
    if (argc >= 3 && std::strcmp(argv[1], "ours") == 0) return Ours(argv[2]);
    if (argc >= 3 && std::strcmp(argv[1], "floor") == 0) return FloorRun(argv[2]);
    std::fprintf(stderr, "usage: search_bench make FILE CONTACTS | ours FILE | floor FILE\n");
    return 2;
}

#pragma once
// A fresh copy of the installation's empty contacts database in a folder of its own.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include <sqlite3.h>

#include "addressbook/ContactDb.h"
#include "addressbook/ContactRecord.h"
#include "automation/automation.h"

namespace dbtest {

// A new empty folder under the temporary folder; removed with its files when the test ends.
class TempFolder {
public:
    TempFolder() {
        wchar_t base[MAX_PATH];
        GetTempPathW(MAX_PATH, base);
        static int serial = 0;
        path_ = autom::Narrow(base) + "linvora-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(++serial);
        CreateDirectoryW(autom::Widen(path_).c_str(), nullptr);
    }
    ~TempFolder() { RemoveTree(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

    static void RemoveTree(const std::string& dir) {
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileW(autom::Widen(dir + "\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                std::wstring n = fd.cFileName;
                if (n == L"." || n == L"..") continue;
                std::string child = dir + "\\" + autom::Narrow(n);
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveTree(child);
                else
                    DeleteFileW(autom::Widen(child).c_str());
            } while (FindNextFileW(h, &fd));
            FindClose(h);
        }
        RemoveDirectoryW(autom::Widen(dir).c_str());
    }

private:
    std::string path_;
};

inline std::string EmptyDatabase() { return autom::TestFolder() + "\\userdata-empty.zt"; }

inline bool FileExists(const std::string& path) {
    return GetFileAttributesW(autom::Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Copies the empty database to folder\data\userdata.zt and returns that path.
inline std::string PlaceEmptyDatabase(const std::string& folder) {
    CreateDirectoryW(autom::Widen(folder + "\\data").c_str(), nullptr);
    std::string path = addressbook::DatabasePath(folder);
    EXPECT_TRUE(CopyFileW(autom::Widen(EmptyDatabase()).c_str(), autom::Widen(path).c_str(), FALSE))
        << "copying " << EmptyDatabase();
    return path;
}

// Adds a row whose number and name are given and whose other fields are empty text.
inline void AddContact(addressbook::TableCursor& t, const std::string& number, const std::string& name) {
    t.AddNew();
    for (std::string_view f : addressbook::kFields) t.SetField(f, "");
    t.SetField("number", number);
    t.SetField("name", name);
    ASSERT_TRUE(t.Update()) << t.LastError();
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where two copies of a file part: empty when they are the same.
inline std::string Difference(const std::string& before, const std::string& after) {
    if (before == after) return "";
    std::size_t at = 0;
    while (at < before.size() && at < after.size() && before[at] == after[at]) ++at;
    return "sizes " + std::to_string(before.size()) + " and " + std::to_string(after.size()) + ", first change at " +
           std::to_string(at);
}

// Fills the file (in the rollback journal, as the installation ships it) with rows numbered 1 to n.
inline void FillRows(const std::string& path, int n) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA journal_mode = DELETE; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO adddata (number, name) VALUES (?1, ?2)", -1, &s, nullptr), SQLITE_OK);
    for (int i = 1; i <= n; ++i) {
        std::string number = std::to_string(i), name = "row " + number;
        sqlite3_bind_text(s, 1, number.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    EXPECT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// The first page of the b-tree of a table or index, by its name.
inline uint32_t RootPage(const std::string& path, const std::string& name) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?1", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    uint32_t page = sqlite3_step(s) == SQLITE_ROW ? static_cast<uint32_t>(sqlite3_column_int64(s, 0)) : 0;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return page;
}

inline uint32_t PageSize(const std::string& bytes) {
    uint32_t size = (static_cast<uint8_t>(bytes[16]) << 8) | static_cast<uint8_t>(bytes[17]);
    return size == 1 ? 65536 : size;
}

inline uint32_t Big32(const std::string& b, std::size_t at) {
    return (uint32_t{static_cast<uint8_t>(b[at])} << 24) | (uint32_t{static_cast<uint8_t>(b[at + 1])} << 16) |
           (uint32_t{static_cast<uint8_t>(b[at + 2])} << 8) | uint32_t{static_cast<uint8_t>(b[at + 3])};
}

// A leaf page in the middle of the table (the middle child of the table's root, an interior page
// once the table holds more rows than one page takes) and the largest rowid on it.
struct TablePage {
    uint32_t page = 0;
    int64_t lastRowid = 0;
};

inline TablePage MiddleTablePage(const std::string& path) {
    std::string bytes = ReadBytes(path);
    uint32_t root = RootPage(path, "adddata");
    std::size_t at = std::size_t{root - 1} * PageSize(bytes);
    if (root == 0 || static_cast<uint8_t>(bytes[at]) != 0x05) return {};  // not an interior table page
    auto u8 = [&](std::size_t i) { return static_cast<uint8_t>(bytes[i]); };
    uint32_t cells = (u8(at + 3) << 8) | u8(at + 4);
    std::size_t pointer = at + 12 + 2 * (cells / 2);
    std::size_t cell = at + ((u8(pointer) << 8) | u8(pointer + 1));
    TablePage found{Big32(bytes, cell), 0};
    for (std::size_t i = cell + 4, n = 0; n < 9; ++i, ++n) {  // the cell's key: a varint after the child
        found.lastRowid = (found.lastRowid << 7) | (u8(i) & 0x7F);
        if (!(u8(i) & 0x80)) break;
    }
    return found;
}

// Overwrites one page of the file with bytes that are no b-tree page, as a failing disk would.
inline void DamagePage(const std::string& path, uint32_t page) {
    ASSERT_GT(page, 1u);
    std::string bytes = ReadBytes(path);
    uint32_t size = PageSize(bytes);
    ASSERT_LE(std::size_t{page} * size, bytes.size());
    for (std::size_t i = 0; i < size; ++i) bytes[std::size_t{page - 1} * size + i] = static_cast<char>(0xA5);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

enum class Damage { IndexPage, TablePage };

// The empty database with n rows numbered 1 to n and one damaged page of the index "number" or of
// the table. Returns a number whose row stood on the damaged table page (0 for the index).
inline int PlaceDamagedDatabase(const std::string& path, int n, Damage what) {
    FillRows(path, n);
    TablePage table = MiddleTablePage(path);
    uint32_t page = what == Damage::IndexPage ? RootPage(path, "number") : table.page;
    EXPECT_GT(page, 1u);
    if (page > 1) DamagePage(path, page);
    return what == Damage::IndexPage ? 0 : static_cast<int>(table.lastRowid);
}

// The lock that a program writing the file under the rollback journal holds (the byte range that
// readers share), taken as another program would take it, until released.
class WriterLock {
public:
    explicit WriterLock(const std::string& path)
        : file_(CreateFileW(autom::Widen(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                            nullptr)) {
        OVERLAPPED at{};
        at.Offset = kSharedFirst;
        held_ = file_ != INVALID_HANDLE_VALUE &&
                LockFileEx(file_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, kSharedSize, 0, &at);
    }
    ~WriterLock() { Release(); }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;
    bool Held() const { return held_; }
    void Release() {
        if (held_) {
            OVERLAPPED at{};
            at.Offset = kSharedFirst;
            UnlockFileEx(file_, 0, kSharedSize, 0, &at);
            held_ = false;
        }
        if (file_ != INVALID_HANDLE_VALUE) CloseHandle(std::exchange(file_, INVALID_HANDLE_VALUE));
    }

private:
    static constexpr DWORD kSharedFirst = 0x40000002, kSharedSize = 510;
    HANDLE file_;
    bool held_ = false;
};

}  // namespace dbtest

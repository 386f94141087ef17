#pragma once
// The contacts database: an SQLite file holding the table "adddata" with its index "number".
// Each window owns a Connection and a TableCursor; the search window also a QueryDef, whose
// listings it reads row by row with a RowReader. Every move of a table cursor is one indexed statement, so the table is
// never read whole and never held in memory.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addressbook/ContactRecord.h"

struct sqlite3;

namespace addressbook {

// The file below the program folder (which carries no trailing separator).
inline constexpr std::string_view kDataFile = "\\data\\userdata.zt";
std::string DatabasePath(std::string_view programFolder);
// How long a statement waits for a file that another program is writing.
inline constexpr int kBusyWaitMs = 5000;

class Connection {
public:
    Connection();
    ~Connection();
    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing file, shared, for reading and writing; never creates one. False when the
    // file is missing, is not a database, has no table "adddata" with every field, or stays locked
    // past the wait; the file is then left untouched.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const;
    sqlite3* Raw() const;
    const std::string& LastError() const;
    // Lets reads take up to `bytes` of the file straight from a memory map instead of a read per
    // page: what keeps a listing of the whole table fast. Where no map can be made, reads go on as before.
    void MapForReading(int64_t bytes);

private:
    sqlite3* db_ = nullptr;
    std::string error_;
};

// A cursor on the table in the order of "number" (rows with equal numbers in the order they were
// added). After MovePrevious before the first row Bof() holds, after MoveNext past the last Eof();
// either way no row is current until the next move.
class TableCursor {
public:
    TableCursor();
    ~TableCursor();
    TableCursor(TableCursor&&) noexcept;
    TableCursor& operator=(TableCursor&&) noexcept;
    TableCursor(const TableCursor&) = delete;
    TableCursor& operator=(const TableCursor&) = delete;

    // Stands on the first row, if there is one; false when the statements cannot be made or the
    // first read meets an engine error. The connection must outlive the cursor.
    bool Open(Connection& db);
    void Close();
    bool IsOpen() const;

    // Exact number of rows, without moving.
    int64_t RecordCount();
    // Whether the table has no row: RecordCount() == 0, asked of one row instead of all. False
    // when the read fails (see Failed()).
    bool IsEmpty();
    void MoveFirst();
    void MoveLast();
    // From no current row (after a Seek that found nothing) these start at the last or first row.
    void MovePrevious();
    void MoveNext();
    bool Bof() const;
    bool Eof() const;
    bool HasCurrent() const;
    // What identifies the current row for a RowReader; nullopt when no row is current.
    std::optional<int64_t> RowId() const;
    // The last move, count, seek or field read met an engine error (a damaged file, a lock held
    // past the wait), which is never the end of the rows: the cursor stays where it was and
    // LastError() tells why. Once the engine has found the file damaged, Update and Delete refuse.
    bool Failed() const;

    // Seek "=": stands on the first row in index order whose number equals key exactly; when none
    // does, NoMatch() holds and no row is current.
    void Seek(std::string_view key);
    bool NoMatch() const;

    // A field of the current row: a database null (or no current row) reads as empty text.
    std::string Field(std::string_view name);
    // Every field of the current row in kFields order (a database null is nullopt), as the move read
    // it; null when no row is current or the row cannot be read (see Failed()). Valid until the
    // next move, seek or write.
    using Fields = std::array<std::optional<std::string>, kFieldCount>;
    const Fields* CurrentRow();
    // The same, telling a null apart (nullopt).
    std::optional<std::string> FieldValue(std::string_view name);

    // Writing: AddNew makes a new empty row the target, Edit the current row (false when there is
    // none); SetField writes one field of the target; Update stores it. Update and Delete leave
    // the cursor where it was; callers move it themselves. Both return false on failure, with
    // LastError() telling why.
    void AddNew();
    bool Edit();
    void SetField(std::string_view name, std::string_view value);
    bool Update();
    bool Delete();
    const std::string& LastError() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A temporary query on a connection; nothing of it is stored in the file.
class QueryDef {
public:
    explicit QueryDef(Connection& db);
    // What identifies each row whose name matches the user's pattern ("*" any run of characters,
    // "?" exactly one, everything else only itself; the pattern reaches the engine only as a bound
    // value), and of every row in the order of "number": for a caller that reads the fields later,
    // row by row, as it needs them (RowReader). nullopt when the engine fails.
    std::optional<std::vector<int64_t>> NameLikeRowIds(std::string_view userPattern);
    std::optional<std::vector<int64_t>> AllByNumberRowIds();
    // The last listing met an engine error while reading its rows (not a query that could not be made).
    bool Failed() const { return failed_; }
    const std::string& LastError() const;

private:
    std::optional<std::vector<int64_t>> RowIds(const std::string& sql, std::optional<std::string> param);

    sqlite3* db_;
    std::string error_;
    bool failed_ = false;
};

// Reads some fields of one row at a time, by the id a TableCursor or a QueryDef gave.
class RowReader {
public:
    RowReader();
    ~RowReader();
    RowReader(RowReader&&) noexcept;
    RowReader& operator=(RowReader&&) noexcept;
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    // The connection must outlive the reader. False when a field is unknown or the engine fails.
    bool Open(Connection& db, const std::vector<std::string_view>& fields);
    void Close();
    // The fields of row `rowId`, in the order given to Open, a null read as empty text. False (and
    // `into` left as it was) when the row is gone or the engine fails.
    bool Read(int64_t rowId, std::vector<std::string>& into);
    // The last Read met an engine error (a damaged page), rather than a row that is gone.
    bool Failed() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The user's "*" and "?" pattern as an SQLite LIKE pattern with kLikeEscape as its escape.
inline constexpr char kLikeEscape = '\\';
std::string LikePattern(std::string_view userPattern);

}  // namespace addressbook

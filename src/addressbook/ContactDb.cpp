#include "addressbook/ContactDb.h"

#include <sqlite3.h>

#include <array>
#include <set>
#include <utility>
#include <vector>

#include "addressbook/ContactRecord.h"

namespace addressbook {
namespace {

struct StmtClose {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtClose>;

struct ValueFree {
    void operator()(sqlite3_value* v) const { sqlite3_value_free(v); }
};
using Value = std::unique_ptr<sqlite3_value, ValueFree>;

using Row = TableCursor::Fields;

Stmt Prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(s);
        return nullptr;
    }
    return Stmt(s);
}

// Every field by name, in the editor's order.
std::string FieldList() {
    std::string s;
    for (std::string_view f : kFields) {
        if (!s.empty()) s += ", ";
        s += '"';
        s += f;
        s += '"';
    }
    return s;
}

void BindText(sqlite3_stmt* s, int i, std::string_view text) {
    sqlite3_bind_text(s, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::optional<std::string> ColumnText(sqlite3_stmt* s, int i) {
    if (sqlite3_column_type(s, i) == SQLITE_NULL) return std::nullopt;
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(s, i)));
}

// Runs a statement that yields at most one row; true when it yielded one (left unreset for reading).
bool StepOne(sqlite3_stmt* s) { return sqlite3_step(s) == SQLITE_ROW; }

// Files in which the engine found damage; nothing more is written into them while the program runs.
std::set<std::string>& DamagedFiles() {
    static std::set<std::string> files;
    return files;
}

std::string FileOf(sqlite3* db) {
    const char* name = sqlite3_db_filename(db, "main");
    return name ? name : "";
}

// What a step that yielded neither a row nor the end tells: an engine error, never the end of the rows.
void NoteStepError(sqlite3* db, int rc) {
    int primary = rc & 0xFF;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) DamagedFiles().insert(FileOf(db));
}

bool IsDamaged(sqlite3* db) { return DamagedFiles().count(FileOf(db)) != 0; }

// A statement made at its first use: opening a cursor makes only what showing the first row needs.
// A statement that cannot be made reads as null, which the engine's calls refuse (a step reports
// misuse, remembered as an error of the operation).
class LazyStmt {
public:
    void Set(sqlite3* db, std::string sql) {
        db_ = db;
        sql_ = std::move(sql);
        stmt_.reset();
    }
    sqlite3_stmt* get() {
        if (!stmt_ && db_) stmt_ = Prepare(db_, sql_);
        return stmt_.get();
    }

private:
    sqlite3* db_ = nullptr;
    std::string sql_;
    Stmt stmt_;
};

class Resetter {
public:
    explicit Resetter(sqlite3_stmt* s) : s_(s) {}
    ~Resetter() {
        if (!s_) return;
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    Resetter(const Resetter&) = delete;
    Resetter& operator=(const Resetter&) = delete;

private:
    sqlite3_stmt* s_;
};

}  // namespace

std::string DatabasePath(std::string_view programFolder) { return std::string(programFolder) + std::string(kDataFile); }

// ---- Connection ----

Connection::Connection() = default;
Connection::~Connection() { Close(); }
Connection::Connection(Connection&& o) noexcept : db_(std::exchange(o.db_, nullptr)), error_(std::move(o.error_)) {}
Connection& Connection::operator=(Connection&& o) noexcept {
    if (this != &o) {
        Close();
        db_ = std::exchange(o.db_, nullptr);
        error_ = std::move(o.error_);
    }
    return *this;
}

bool Connection::Open(const std::string& path) {
    Close();
    sqlite3* db = nullptr;
    // No SQLITE_OPEN_CREATE: a missing file stays missing.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        error_ = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return false;
    }
    auto fail = [&](std::string why) {
        error_ = std::move(why);
        sqlite3_close_v2(db);
        return false;
    };
    // Before the first statement: a file that another program is writing is waited for.
    sqlite3_busy_timeout(db, kBusyWaitMs);
    if (sqlite3_db_readonly(db, "main") != 0) return fail("the file cannot be written");
    // Reading the schema is the first touch of the file: it fails for anything but a database.
    Stmt check = Prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = 'adddata'");
    if (!check) return fail(sqlite3_errmsg(db));
    int step = sqlite3_step(check.get());
    if (step == SQLITE_DONE) return fail("no table adddata");
    if (step != SQLITE_ROW) return fail(sqlite3_errmsg(db));
    check.reset();
    // Every field must be there before anything of the file is changed.
    if (!Prepare(db, "SELECT " + FieldList() + " FROM adddata LIMIT 0")) return fail(sqlite3_errmsg(db));
    // A completed write is on disk before it returns, and a killed process leaves a sound file
    // (with the write-ahead log, which the first write switches to).
    if (sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(sqlite3_errmsg(db));
    db_ = db;
    error_.clear();
    return true;
}

void Connection::Close() {
    if (db_) sqlite3_close_v2(std::exchange(db_, nullptr));
}

bool Connection::IsOpen() const { return db_ != nullptr; }
sqlite3* Connection::Raw() const { return db_; }
const std::string& Connection::LastError() const { return error_; }

void Connection::MapForReading(int64_t bytes) {
    if (!db_) return;
    std::string pragma = "PRAGMA mmap_size = " + std::to_string(bytes);
    sqlite3_exec(db_, pragma.c_str(), nullptr, nullptr, nullptr);
}

// ---- TableCursor ----

struct TableCursor::Impl {
    // A position statement's columns: rowid, number, then the fields.
    static constexpr int kLandedFields = 2;
    enum class Pos { Nowhere, BeforeFirst, At, AfterLast };
    enum class Target { None, Adding, Editing };

    sqlite3* db = nullptr;
    LazyStmt first, last, seek, at, row, count, any, dataVersion, insert, update, remove;
    LazyStmt nextAfter, nextNullAfter, firstNotNull;
    LazyStmt prevBefore, prevNullBefore, lastNull;

    Pos pos = Pos::Nowhere;
    bool current = false;  // the row at the position exists (not deleted)
    bool noMatch = false;
    bool bof = false, eof = false;
    Value key;  // number of the row at the position, exactly as stored
    sqlite3_int64 rowid = 0;
    bool rowLoaded = false;
    Row rowData;

    Target target = Target::None;
    Row targetData;

    // Row count, kept while nobody else changes the file.
    int64_t cachedCount = -1;
    int64_t cachedVersion = -1;
    sqlite3_int64 cachedChanges = -1;

    std::string error;
    bool failed = false;  // the last operation met an engine error
    bool journalSet = false;

    // One step of a statement; an error is remembered, never taken for the end of the rows.
    bool Step(sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE) {
            failed = true;
            error = sqlite3_errmsg(db);
            NoteStepError(db, rc);
        }
        return false;
    }

    void Start() { failed = false; }

    // The statements' texts; each is made at its first use.
    void Prepare() {
        std::string fields = FieldList();
        const std::string order = " ORDER BY number, rowid LIMIT 1";
        const std::string orderDesc = " ORDER BY number DESC, rowid DESC LIMIT 1";
        // Each move reads the row it lands on in the same step: a shown record costs one statement.
        const std::string sel = "SELECT rowid, number, " + fields + " FROM adddata";
        first.Set(db, sel + order);
        last.Set(db, sel + orderDesc);
        seek.Set(db, sel + " WHERE number = ?1" + order);
        at.Set(db, sel + " WHERE rowid = ?1");
        // Rows with a null number come first; from a non-null number one row-value range reaches
        // the neighbour (the index holds the rowid after the number).
        nextAfter.Set(db, sel + " WHERE (number, rowid) > (?1, ?2)" + order);
        nextNullAfter.Set(db, sel + " WHERE number IS NULL AND rowid > ?1 ORDER BY rowid LIMIT 1");
        firstNotNull.Set(db, sel + " WHERE number IS NOT NULL" + order);
        prevBefore.Set(db, sel + " WHERE (number, rowid) < (?1, ?2)" + orderDesc);
        prevNullBefore.Set(db, sel + " WHERE number IS NULL AND rowid < ?1 ORDER BY rowid DESC LIMIT 1");
        lastNull.Set(db, sel + " WHERE number IS NULL ORDER BY rowid DESC LIMIT 1");
        row.Set(db, "SELECT " + fields + " FROM adddata WHERE rowid = ?1");
        count.Set(db, "SELECT count(*) FROM adddata");
        any.Set(db, "SELECT 1 FROM adddata LIMIT 1");
        dataVersion.Set(db, "PRAGMA data_version");
        std::string marks;
        std::string sets;
        for (std::size_t i = 0; i < kFieldCount; ++i) {
            marks += (i ? ", ?" : "?") + std::to_string(i + 1);
            sets += (i ? ", \"" : "\"") + std::string(kFields[i]) + "\" = ?" + std::to_string(i + 1);
        }
        insert.Set(db, "INSERT INTO adddata (" + fields + ") VALUES (" + marks + ")");
        update.Set(db, "UPDATE adddata SET " + sets + " WHERE rowid = ?" + std::to_string(kFieldCount + 1));
        remove.Set(db, "DELETE FROM adddata WHERE rowid = ?1");
    }

    // Runs a position query; on a row the cursor stands there. False (position unchanged) when none.
    bool Land(sqlite3_stmt* s) {
        Resetter r(s);
        if (!Step(s)) return false;
        rowid = sqlite3_column_int64(s, 0);
        key.reset(sqlite3_value_dup(sqlite3_column_value(s, 1)));
        pos = Pos::At;
        current = true;
        bof = eof = false;
        TakeRow(s, kLandedFields);
        return true;
    }

    // The fields from column `first` on; each text keeps its buffer from the last row read.
    void TakeRow(sqlite3_stmt* s, int first) {
        for (std::size_t i = 0; i < kFieldCount; ++i) {
            int c = first + static_cast<int>(i);
            std::optional<std::string>& field = rowData[i];
            if (sqlite3_column_type(s, c) == SQLITE_NULL) {
                field.reset();
                continue;
            }
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
            if (!field) field.emplace();
            field->assign(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(s, c)));
        }
        rowLoaded = true;
    }

    void LandNowhere(Pos where) {
        pos = where;
        bof = where == Pos::BeforeFirst;
        eof = where == Pos::AfterLast;
        current = false;
        rowLoaded = false;
        key.reset();
    }

    // A first or last row that does not exist: the table is empty, both ends at once.
    void LandEmpty() {
        LandNowhere(Pos::BeforeFirst);
        eof = true;
    }

    bool KeyIsNull() const { return !key || sqlite3_value_type(key.get()) == SQLITE_NULL; }

    bool LandWithKey(sqlite3_stmt* s) {
        sqlite3_bind_value(s, 1, key.get());
        sqlite3_bind_int64(s, 2, rowid);
        return Land(s);
    }

    bool LandWithRowid(sqlite3_stmt* s) {
        sqlite3_bind_int64(s, 1, rowid);
        return Land(s);
    }

    void Next() {
        noMatch = false;
        switch (pos) {
            case Pos::Nowhere:
            case Pos::BeforeFirst:
                if (!Land(first.get()) && !failed) LandNowhere(Pos::AfterLast);
                return;
            case Pos::AfterLast:
                return;
            case Pos::At:
                break;
        }
        bool found = KeyIsNull() ? (LandWithRowid(nextNullAfter.get()) || Land(firstNotNull.get()))
                                 : LandWithKey(nextAfter.get());
        if (!found && !failed) LandNowhere(Pos::AfterLast);
    }

    void Previous() {
        noMatch = false;
        switch (pos) {
            case Pos::Nowhere:
            case Pos::AfterLast:
                if (!Land(last.get()) && !failed) LandNowhere(Pos::BeforeFirst);
                return;
            case Pos::BeforeFirst:
                return;
            case Pos::At:
                break;
        }
        bool found =
            KeyIsNull() ? LandWithRowid(prevNullBefore.get()) : (LandWithKey(prevBefore.get()) || Land(lastNull.get()));
        if (!found && !failed) LandNowhere(Pos::BeforeFirst);
    }

    bool LoadRow() {
        if (!current) return false;
        if (rowLoaded) return true;
        Resetter r(row.get());
        sqlite3_bind_int64(row.get(), 1, rowid);
        if (!Step(row.get())) {
            // A current row that cannot be read is an error, whatever the engine said.
            if (!failed) {
                failed = true;
                error = "the current row cannot be read";
            }
            return false;
        }
        TakeRow(row.get(), 0);
        return true;
    }

    int64_t DataVersion() {
        Resetter r(dataVersion.get());
        return StepOne(dataVersion.get()) ? sqlite3_column_int64(dataVersion.get(), 0) : -1;
    }

    bool CountIsFresh() {
        return cachedCount >= 0 && cachedChanges == sqlite3_total_changes64(db) && cachedVersion == DataVersion();
    }

    void KeepCount(int64_t n) {
        cachedCount = n;
        cachedChanges = sqlite3_total_changes64(db);
        cachedVersion = DataVersion();
    }

    bool Fail(int rc) {
        error = sqlite3_errmsg(db);
        NoteStepError(db, rc);
        return false;
    }

    // Nothing is written into a file in which the engine found damage. Otherwise the first write
    // switches the file to the write-ahead log: a file is changed only once it is written to.
    bool RefuseWrite() {
        if (IsDamaged(db)) {
            error = "the file is damaged";
            return true;
        }
        if (!journalSet) {
            sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
            journalSet = true;
        }
        return false;
    }
};

TableCursor::TableCursor() = default;
TableCursor::~TableCursor() = default;
TableCursor::TableCursor(TableCursor&&) noexcept = default;
TableCursor& TableCursor::operator=(TableCursor&&) noexcept = default;

bool TableCursor::Open(Connection& db) {
    impl_.reset();
    if (!db.IsOpen()) return false;
    auto impl = std::make_unique<Impl>();
    impl->db = db.Raw();
    impl->Prepare();
    impl_ = std::move(impl);
    MoveFirst();
    return !impl_->failed;
}

void TableCursor::Close() { impl_.reset(); }
bool TableCursor::IsOpen() const { return impl_ != nullptr; }

int64_t TableCursor::RecordCount() {
    if (!impl_) return 0;
    Impl& c = *impl_;
    c.Start();
    if (c.CountIsFresh()) return c.cachedCount;
    Resetter r(c.count.get());
    if (!c.Step(c.count.get())) return 0;
    int64_t n = sqlite3_column_int64(c.count.get(), 0);
    c.KeepCount(n);
    return n;
}

bool TableCursor::IsEmpty() {
    if (!impl_) return true;
    Impl& c = *impl_;
    c.Start();
    if (c.CountIsFresh()) return c.cachedCount == 0;
    Resetter r(c.any.get());
    // An engine error is not "empty": it is left in Failed().
    return !c.Step(c.any.get()) && !c.failed;
}

void TableCursor::MoveFirst() {
    if (!impl_) return;
    impl_->Start();
    impl_->noMatch = false;
    if (!impl_->Land(impl_->first.get()) && !impl_->failed) impl_->LandEmpty();
}

void TableCursor::MoveLast() {
    if (!impl_) return;
    impl_->Start();
    impl_->noMatch = false;
    if (!impl_->Land(impl_->last.get()) && !impl_->failed) impl_->LandEmpty();
}

void TableCursor::MovePrevious() {
    if (!impl_) return;
    impl_->Start();
    impl_->Previous();
}

void TableCursor::MoveNext() {
    if (!impl_) return;
    impl_->Start();
    impl_->Next();
}

bool TableCursor::Bof() const { return impl_ && impl_->bof; }
bool TableCursor::Eof() const { return impl_ && impl_->eof; }

bool TableCursor::HasCurrent() const { return impl_ && impl_->current; }
bool TableCursor::Failed() const { return impl_ && impl_->failed; }

std::optional<int64_t> TableCursor::RowId() const {
    if (!HasCurrent()) return std::nullopt;
    return impl_->rowid;
}

void TableCursor::Seek(std::string_view key) {
    if (!impl_) return;
    Impl& c = *impl_;
    c.Start();
    BindText(c.seek.get(), 1, key);
    if (c.Land(c.seek.get())) {
        c.noMatch = false;
    } else if (!c.failed) {
        c.LandNowhere(Impl::Pos::Nowhere);
        c.noMatch = true;
    }
}

bool TableCursor::NoMatch() const { return impl_ && impl_->noMatch; }

std::optional<std::string> TableCursor::FieldValue(std::string_view name) {
    if (!impl_) return std::nullopt;
    std::optional<std::size_t> i = FieldIndex(name);
    if (!i || !impl_->LoadRow()) return std::nullopt;
    return impl_->rowData[*i];
}

std::string TableCursor::Field(std::string_view name) { return FieldValue(name).value_or(std::string()); }

const TableCursor::Fields* TableCursor::CurrentRow() {
    if (!impl_ || !impl_->LoadRow()) return nullptr;
    return &impl_->rowData;
}

void TableCursor::AddNew() {
    if (!impl_) return;
    impl_->target = Impl::Target::Adding;
    impl_->targetData = Row{};
}

bool TableCursor::Edit() {
    if (!impl_) return false;
    Impl& c = *impl_;
    if (!c.LoadRow()) {
        c.error = "no current row";
        c.target = Impl::Target::None;
        return false;
    }
    c.target = Impl::Target::Editing;
    c.targetData = c.rowData;
    return true;
}

void TableCursor::SetField(std::string_view name, std::string_view value) {
    if (!impl_ || impl_->target == Impl::Target::None) return;
    if (std::optional<std::size_t> i = FieldIndex(name)) impl_->targetData[*i] = std::string(value);
}

bool TableCursor::Update() {
    if (!impl_) return false;
    Impl& c = *impl_;
    Impl::Target target = std::exchange(c.target, Impl::Target::None);
    if (target == Impl::Target::None) {
        c.error = "no row to store";
        return false;
    }
    if (target == Impl::Target::Editing && !c.current) {
        c.error = "the row is gone";
        return false;
    }
    if (c.RefuseWrite()) return false;
    bool countWasFresh = c.CountIsFresh();
    sqlite3_stmt* s = target == Impl::Target::Adding ? c.insert.get() : c.update.get();
    Resetter r(s);
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const std::optional<std::string>& v = c.targetData[i];
        if (v)
            BindText(s, static_cast<int>(i + 1), *v);
        else
            sqlite3_bind_null(s, static_cast<int>(i + 1));
    }
    if (target == Impl::Target::Editing) sqlite3_bind_int64(s, static_cast<int>(kFieldCount + 1), c.rowid);
    if (int rc = sqlite3_step(s); rc != SQLITE_DONE) return c.Fail(rc);
    if (target == Impl::Target::Adding) {
        if (countWasFresh) c.KeepCount(c.cachedCount + 1);
    } else {
        // The row keeps its place in the order under its new number.
        c.LandWithRowid(c.at.get());
        if (countWasFresh) c.KeepCount(c.cachedCount);
    }
    return true;
}

bool TableCursor::Delete() {
    if (!impl_) return false;
    Impl& c = *impl_;
    if (!c.current) {
        c.error = "no current row";
        return false;
    }
    if (c.RefuseWrite()) return false;
    bool countWasFresh = c.CountIsFresh();
    Resetter r(c.remove.get());
    sqlite3_bind_int64(c.remove.get(), 1, c.rowid);
    if (int rc = sqlite3_step(c.remove.get()); rc != SQLITE_DONE) return c.Fail(rc);
    int removed = sqlite3_changes(c.db);
    // The place of the deleted row stays, so that the next move goes on from there.
    c.current = false;
    c.rowLoaded = false;
    if (countWasFresh) c.KeepCount(c.cachedCount - removed);
    return true;
}

const std::string& TableCursor::LastError() const {
    static const std::string none;
    return impl_ ? impl_->error : none;
}

// ---- QueryDef ----

QueryDef::QueryDef(Connection& db) : db_(db.Raw()) {}

namespace {
const std::string kNameLike = " FROM adddata WHERE name LIKE ?1 ESCAPE '\\'";
const std::string kAllByNumber = " from adddata order by number, rowid";
}  // namespace

std::optional<std::vector<int64_t>> QueryDef::RowIds(const std::string& sql, std::optional<std::string> param) {
    if (!db_) {
        error_ = "no connection";
        return std::nullopt;
    }
    Stmt s = Prepare(db_, sql);
    if (!s) {
        error_ = sqlite3_errmsg(db_);
        return std::nullopt;
    }
    if (param) BindText(s.get(), 1, *param);
    std::vector<int64_t> ids;
    int rc;
    failed_ = false;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(s.get(), 0));
    if (rc != SQLITE_DONE) {
        failed_ = true;
        error_ = sqlite3_errmsg(db_);
        NoteStepError(db_, rc);
        return std::nullopt;
    }
    error_.clear();
    return ids;
}

// Only the ids: the full listing then reads nothing but the index "number".
std::optional<std::vector<int64_t>> QueryDef::NameLikeRowIds(std::string_view userPattern) {
    return RowIds("SELECT rowid" + kNameLike, LikePattern(userPattern));
}

std::optional<std::vector<int64_t>> QueryDef::AllByNumberRowIds() {
    return RowIds("select rowid" + kAllByNumber, std::nullopt);
}

const std::string& QueryDef::LastError() const { return error_; }

// ---- RowReader ----

struct RowReader::Impl {
    Stmt read;
    std::size_t fields = 0;
    bool failed = false;
};

RowReader::RowReader() = default;
RowReader::~RowReader() = default;
RowReader::RowReader(RowReader&&) noexcept = default;
RowReader& RowReader::operator=(RowReader&&) noexcept = default;

bool RowReader::Open(Connection& db, const std::vector<std::string_view>& fields) {
    impl_.reset();
    if (!db.IsOpen() || fields.empty()) return false;
    std::string sql;
    for (std::string_view f : fields) {
        std::optional<std::size_t> i = FieldIndex(f);
        if (!i) return false;
        sql += sql.empty() ? "SELECT \"" : ", \"";
        sql += kFields[*i];
        sql += '"';
    }
    auto impl = std::make_unique<Impl>();
    impl->read = Prepare(db.Raw(), sql + " FROM adddata WHERE rowid = ?1");
    if (!impl->read) return false;
    impl->fields = fields.size();
    impl_ = std::move(impl);
    return true;
}

void RowReader::Close() { impl_.reset(); }
bool RowReader::Failed() const { return impl_ && impl_->failed; }

bool RowReader::Read(int64_t rowId, std::vector<std::string>& into) {
    if (!impl_) return false;
    sqlite3_stmt* s = impl_->read.get();
    Resetter r(s);
    sqlite3_bind_int64(s, 1, rowId);
    int rc = sqlite3_step(s);
    impl_->failed = rc != SQLITE_ROW && rc != SQLITE_DONE;
    if (impl_->failed) NoteStepError(sqlite3_db_handle(s), rc);
    if (rc != SQLITE_ROW) return false;
    into.resize(impl_->fields);
    for (std::size_t i = 0; i < impl_->fields; ++i)
        into[i] = ColumnText(s, static_cast<int>(i)).value_or(std::string());
    return true;
}

std::string LikePattern(std::string_view userPattern) {
    std::string out;
    out.reserve(userPattern.size() * 2);
    for (char ch : userPattern) {
        switch (ch) {
            case '*':
                out += '%';
                break;
            case '?':
                out += '_';
                break;
            case '%':
            case '_':
            case kLikeEscape:
                out += kLikeEscape;
                out += ch;
                break;
            default:
                out += ch;
        }
    }
    return out;
}

}  // namespace addressbook

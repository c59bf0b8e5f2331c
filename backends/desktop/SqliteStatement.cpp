#include "backends/desktop/SqliteStatement.h"

#include <sqlite3.h>

namespace desktop {

void SqliteStatement::Finalize::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteStatement SqliteStatement::Prepare(sqlite3* db, std::string_view sql) {
    sqlite3_stmt* prepared = nullptr;
    SqliteStatement statement;
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &prepared,
                           nullptr) == SQLITE_OK)
        statement.statement_.reset(prepared);
    else
        sqlite3_finalize(prepared);
    return statement;
}

SqliteStatement::Run::~Run() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

// The text is bound without a copy: it outlives the run, which resets the statement before the
// caller's text can go away. An empty view may have no data at all, and SQLite would bind a
// null pointer as NULL rather than as the empty text it is.
SqliteStatement::Run& SqliteStatement::Run::Text(int index, std::string_view text) {
    const char* data = text.data() != nullptr ? text.data() : "";
    sqlite3_bind_text64(statement_, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
    return *this;
}

SqliteStatement::Run& SqliteStatement::Run::Integer(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
    return *this;
}

SqliteStatement::Run& SqliteStatement::Run::Real(int index, double value) {
    sqlite3_bind_double(statement_, index, value);
    return *this;
}

SqliteStatement::Run& SqliteStatement::Run::Null(int index) {
    sqlite3_bind_null(statement_, index);
    return *this;
}

int SqliteStatement::Run::Step() {
    return sqlite3_step(statement_);
}

bool SqliteStatement::Run::IsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

std::int64_t SqliteStatement::Run::IntegerAt(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double SqliteStatement::Run::RealAt(int column) const {
    return sqlite3_column_double(statement_, column);
}

// Read by its length, so that a text holding a zero byte comes back whole.
std::string SqliteStatement::Run::TextAt(int column) const {
    const unsigned char* text = sqlite3_column_text(statement_, column);
    const int bytes = sqlite3_column_bytes(statement_, column);
    if (text == nullptr) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

}  // namespace desktop

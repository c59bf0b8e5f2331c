#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace desktop {

// A prepared SQLite statement. Values only ever reach SQL through bound parameters, never through
// the statement's text. Each use goes through a Run, which resets the statement when it ends: a
// statement left stepped would hold its read snapshot open, and in WAL mode that stops every
// checkpoint, this process's and the others'.
class SqliteStatement {
public:
    class Run {
    public:
        explicit Run(sqlite3_stmt* statement) : statement_(statement) {}
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;
        ~Run();

        Run& Text(int index, std::string_view text);
        Run& Integer(int index, std::int64_t value);
        Run& Real(int index, double value);
        Run& Null(int index);
        // SQLITE_ROW, SQLITE_DONE or the error's code.
        int Step();

        bool IsNull(int column) const;
        std::int64_t IntegerAt(int column) const;
        double RealAt(int column) const;
        std::string TextAt(int column) const;

    private:
        sqlite3_stmt* statement_;
    };

    // Prepares `sql` on `db`; an empty statement (false) when SQLite refuses it.
    static SqliteStatement Prepare(sqlite3* db, std::string_view sql);

    explicit operator bool() const { return statement_ != nullptr; }
    // Starting a run changes nothing a reader of the store sees, so a const store may run its
    // queries.
    Run Start() const { return Run(statement_.get()); }

private:
    struct Finalize {
        void operator()(sqlite3_stmt* statement) const;
    };
    std::unique_ptr<sqlite3_stmt, Finalize> statement_;
};

}  // namespace desktop

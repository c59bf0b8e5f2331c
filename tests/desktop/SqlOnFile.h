#pragma once

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>

// Runs SQL on the file as another program would, outside the store: the rows, one per line,
// their columns joined by '|'.
inline std::string Sql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string rows;
    if (sqlite3_open(file.string().c_str(), &db) == SQLITE_OK) {
        char* message = nullptr;
        const auto collect = [](void* out, int columns, char** values, char**) {
            auto& text = *static_cast<std::string*>(out);
            for (int i = 0; i < columns; ++i)
                text += (i > 0 ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
            text += "\n";
            return 0;
        };
        if (sqlite3_exec(db, sql.c_str(), collect, &rows, &message) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << message;
            sqlite3_free(message);
        }
    } else {
        ADD_FAILURE() << file << ": " << sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    return rows;
}

#pragma once
// Helpers for the store tests: a private folder per test, the log captured,
// files read as bytes, and raw SQL run on a database file behind the stores.

#include "engine/platform/base/Log.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pw::testing {

using TempFolder = pwtest::TempFolder;

class LogCapture {
  public:
    LogCapture() {
        log::setSink([this](log::Level level, std::string_view line) { lines_.emplace_back(level, line); });
    }
    ~LogCapture() { log::setSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Lines at `level` that contain every one of `parts`.
    int count(log::Level level, std::initializer_list<std::string_view> parts) const {
        int n = 0;
        for (const auto& [l, line] : lines_) {
            bool all = l == level;
            for (auto part : parts) all = all && line.find(part) != std::string::npos;
            n += all;
        }
        return n;
    }
    void clear() { lines_.clear(); }

  private:
    std::vector<std::pair<log::Level, std::string>> lines_;
};

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// Runs `sql` on the database file directly, as an outside editor would.
inline void rawSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

/// The first column of every row `sql` returns, as text.
inline std::vector<std::string> rawColumn(const std::string& path, const std::string& sql) {
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

}  // namespace pw::testing

namespace pw::testing {

/// Overwrites one page of a database file (numbered from 1) with noise, as
/// a failing disk would.
inline void damagePage(const std::string& path, int page, int pageSize = 4096) {
    std::string bytes = readBytes(path);
    ASSERT_GE(bytes.size(), size_t(page) * size_t(pageSize)) << "no page " << page;
    for (int i = 0; i < pageSize; ++i) bytes[size_t(page - 1) * size_t(pageSize) + size_t(i)] = char(i * 7 + 3);
    writeBytes(path, bytes);
}

/// The first column of the first row `sql` returns, as a number.
inline int rawNumber(const std::string& path, const std::string& sql) {
    const auto column = rawColumn(path, sql);
    return column.empty() ? -1 : std::stoi(column.front());
}

}  // namespace pw::testing

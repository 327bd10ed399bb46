#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace globetile {

// An SQL identifier in double quotes, any quote in it doubled: table names
// come from file names and are never pasted into SQL bare.
std::string QuotedIdentifier(std::string_view name);

// One connection to an SQLite file that nothing else has open, made for
// writing a new file at once: no journal (a file that is not whole is never
// put in place), no syncs of its own (the run syncs what it reports, as
// --sync asks), and an exclusive lock held from the first write. Its first
// failure is kept; the calls after it do nothing.
class SqliteDatabase {
 public:
  // Opens (creates) the file at `path`; reports name `reportedPath`.
  SqliteDatabase(const std::string& path, std::string reportedPath);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // Runs statements without values; false once anything failed.
  bool Execute(std::string_view sql);

  // "" or the first failure: "Cannot write PATH: reason".
  const std::string& Failure() const { return failure_; }
  bool Failed() const { return !failure_.empty(); }

  // Records the connection's last error as the failure, unless one is kept.
  void Fail();

  // Closes the file, all statements finalized; false if that failed.
  bool Close();

  sqlite3* Handle() { return database_; }

 private:
  int SystemErrorNumber() const;

  sqlite3* database_ = nullptr;
  std::string reportedPath_;
  std::string failure_;
};

// A prepared statement of a database, its values bound by position (from 1).
class SqliteStatement {
 public:
  SqliteStatement(SqliteDatabase& database, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  void Bind(int position, std::int64_t value);
  void Bind(int position, double value);
  void Bind(int position, std::string_view text);
  // The bytes must stay until the statement has run.
  void Bind(int position, std::span<const std::uint8_t> blob);
  void BindNull(int position);

  // Runs the statement to its end and resets it for the next values; false
  // on failure, which the database keeps.
  bool Run();

  // Steps once: true while a row is there to read, with Column.
  bool NextRow();
  std::int64_t Column(int index) const;

 private:
  SqliteDatabase& database_;
  sqlite3_stmt* statement_ = nullptr;
};

}  // namespace globetile

/*
 * Lists the squares of a file as if they were a folder's files, from a listing kept in memory
 * after the first reading.
 */
#include "platform/square_file_entries.h"

#include <QCursor>
#include <QGuiApplication>
#include <map>
#include <string>

#include "engine/globe10/square_file.h"
#include "platform/directory_entries.h"
#include "platform/path_text.h"

namespace globetile {

namespace {

// The reference stays good for the whole run, since a std::map does not move its elements when
// others are added and nothing is erased here. A listing that failed is kept too, so the file is
// not tried again.
const SquareListing& ListingOf(const std::string& path) {
  // The program's windows live on one thread.
  static std::map<std::string, SquareListing> read;
  const auto found = read.find(path);
  if (found != read.end()) return found->second;
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  SquareListing listing = ListSquaresHoldingData(path);
  QGuiApplication::restoreOverrideCursor();
  return read.emplace(path, std::move(listing)).first->second;
}

}  // namespace

bool IsSquareFilePath(const QString& path) { return IsSquareFile(NativePath(path)); }

QStringList SquareEntryNames(const QString& path, QString* failure) {
  const SquareListing& listing = ListingOf(NativePath(path));
  if (failure) *failure = QString::fromStdString(listing.failure);
  QStringList names;
  for (const std::string& name : listing.tileFileNames) names.append(QString::fromStdString(name));
  SortAsFolderEntries(names);
  return names;
}

}  // namespace globetile

#pragma once

#include <QString>
#include <QStringList>

namespace globetile {

// Whether `path` is a file of squares (a GLOBE 1.0 file), which File
// selection's lists open as a folder.
bool IsSquareFilePath(const QString& path);

// The tiles of the squares that hold data in the file of squares at `path`,
// sorted as a folder's files are, or none where the file cannot be read
// whole; `failure` then says why. Each file is read once per run of the
// program, under the busy cursor, since reading a .gz takes a moment.
QStringList SquareEntryNames(const QString& path, QString* failure = nullptr);

}  // namespace globetile

#pragma once

#include <QString>
#include <QStringList>

namespace globetile {

enum class EntryKind {
  Directories,
  // The files of squares (GLOBE 1.0 files) are left out of the files, and
  // shown as folders among the directories where a list opens them.
  Files,
  DirectoriesAndSquareFiles,
};

// The names of the directories, or of the regular files, directly in
// `directory` (a link counts as what it leads to), sorted by name regardless
// of case. Hidden entries are left out, as the toolkit's lists leave them out;
// a directory that cannot be read has none. Read through the standard library
// rather than the toolkit, which drops names that are not valid UTF-8.
QStringList EntryNames(const QString& directory, EntryKind kind);

// Sorts `names` as EntryNames sorts them.
void SortAsFolderEntries(QStringList& names);

}  // namespace globetile

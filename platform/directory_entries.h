#pragma once

#include <QString>
#include <QStringList>

namespace globetile {

enum class EntryKind { Directories, Files };

// The names of the directories, or of the regular files, directly in
// `directory` (a link counts as what it leads to), sorted by name regardless
// of case. Hidden entries are left out, as the toolkit's lists leave them out;
// a directory that cannot be read has none. Read through the standard library
// rather than the toolkit, which drops names that are not valid UTF-8.
QStringList EntryNames(const QString& directory, EntryKind kind);

}  // namespace globetile

#pragma once

#include <QString>

namespace globetile {

// `path` made absolute and clean, with native separators and no trailing
// separator except at the root, so that the lists compare paths as text.
QString CleanDirectoryPath(const QString& path);

// The directory itself when it exists, else its nearest existing ancestor,
// else the process's current directory; cleaned as above.
QString NearestExistingDirectory(const QString& path);

// As NearestExistingDirectory, where a file of squares counts as a directory.
QString NearestExistingDirectoryOrSquareFile(const QString& path);

}  // namespace globetile

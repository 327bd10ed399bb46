#pragma once

#include <QListWidget>
#include <optional>

#include "platform/volume_source.h"

namespace globetile {

// The path from the root down to the present directory, then its
// subdirectories; double-click, Return or Enter opens an entry, before any
// default button of the window could take the key. It starts at the
// process's current directory.
class DirectoryList : public QListWidget {
  Q_OBJECT

 public:
  // Each entry holds the full path of its directory under this role.
  static constexpr int kPathRole = Qt::UserRole;

  DirectoryList(const VolumeSource& volumes, QWidget* parent);

  QString Path() const { return path_; }

  // Moves the list to `path` (a trailing separator is accepted). When the
  // directory cannot be read the list stays where it is and the system's text
  // is returned.
  std::optional<QString> SetPath(const QString& path);

  // From now on, the files of squares (GLOBE 1.0 files) of a directory are
  // listed among its subdirectories and open as they do, their squares as
  // their files.
  void OpenSquareFiles();

  // Moves the list onto `drive`: where it already is when its path lies on
  // that drive, else to the drive's root.
  std::optional<QString> SetDrive(const QString& drive);

 signals:
  // After every change of path, by the user or by the program, nested inside
  // the change; none when the path is set to the one it has.
  void PathChanged();
  // A file of squares that the user opened cannot be read whole: the reason.
  void SquareFileRefused(const QString& reason);

 protected:
  bool event(QEvent* event) override;

 private:
  void ShowEntries();
  void AddEntry(const QString& path, const QString& caption, int depth);
  void OpenEntry(const QListWidgetItem* item);

  QString ReadFailure(const QString& path) const;

  const VolumeSource& volumes_;
  QString path_;
  bool opensSquareFiles_ = false;
};

}  // namespace globetile

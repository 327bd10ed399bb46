#pragma once

#include <QListWidget>

namespace globetile {

// The files of one directory that match the pattern, which matches all but
// the files of squares (GLOBE 1.0 files), or the squares of such a file that
// hold data, as tiles (see DirectoryList::OpenSquareFiles). It starts at the
// process's current directory with no entry selected. It shows whole rows
// only: once it holds an entry, it is made shorter by what a part row would
// take, as list boxes were.
class FileList : public QListWidget {
  Q_OBJECT

 public:
  explicit FileList(QWidget* parent);

  QString Path() const { return path_; }
  // Shows the files of `path`; a directory that cannot be read shows none.
  void SetPath(const QString& path);
  QString Pattern() const;

  // Empty when no entry is selected.
  QString SelectedFileName() const;
  // -1 when no entry is selected.
  int SelectedIndex() const;
  void SelectIndex(int index);
  int Count() const { return count(); }
  QString Entry(int index) const;

 signals:
  // After every selection of an entry, by mouse, keyboard or SelectIndex.
  void FileSelected();
  // After every change of path, nested inside it; none when the path is set
  // to the one it has.
  void PathChanged();

 protected:
  void updateGeometries() override;

 private:
  void ShowEntries();
  void ReportSelection();

  QString path_;
};

}  // namespace globetile

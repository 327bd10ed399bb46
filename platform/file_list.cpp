#include "platform/file_list.h"

#include "platform/directory_entries.h"
#include "platform/directory_path.h"
#include "platform/path_text.h"
#include "platform/square_file_entries.h"

namespace globetile {

FileList::FileList(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  SetPath(CurrentDirectoryText());
  connect(this, &QListWidget::itemSelectionChanged, this, &FileList::ReportSelection);
}

void FileList::SetPath(const QString& path) {
  const QString cleanPath = CleanDirectoryPath(path);
  if (cleanPath == path_) return;
  path_ = cleanPath;
  ShowEntries();
  emit PathChanged();
}

QString FileList::Pattern() const { return QStringLiteral("*"); }

QString FileList::SelectedFileName() const {
  const int index = SelectedIndex();
  return index < 0 ? QString() : Entry(index);
}

int FileList::SelectedIndex() const {
  const QList<QListWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? -1 : row(selected.first());
}

void FileList::SelectIndex(int index) { setCurrentRow(index, QItemSelectionModel::ClearAndSelect); }

QString FileList::Entry(int index) const {
  const QListWidgetItem* entry = item(index);
  return entry ? entry->text() : QString();
}

void FileList::ShowEntries() {
  // Clearing would report a selection change with nothing selected; only
  // selections of an entry are reported.
  const QSignalBlocker quiet(this);
  clear();
  // The pattern matches all files. The files of squares are folders here,
  // and a file of squares holds its squares.
  addItems(IsSquareFilePath(path_) ? SquareEntryNames(path_) : EntryNames(path_, EntryKind::Files));
}

void FileList::updateGeometries() {
  QListWidget::updateGeometries();
  const int row = count() > 0 ? sizeHintForRow(0) : 0;
  if (row <= 0) return;
  // Every row is as high as the first; the shown part of the list, inside
  // its frame and above any scroll bar, ends with a whole one.
  const int partRow = viewport()->height() % row;
  if (partRow > 0 && viewport()->height() > row) resize(width(), height() - partRow);
}

void FileList::ReportSelection() {
  if (SelectedIndex() >= 0) emit FileSelected();
}

}  // namespace globetile

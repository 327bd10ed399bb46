#include "platform/directory_list.h"

#include <QApplication>
#include <QDir>

#include "platform/directory_path.h"

namespace globetile {

namespace {

// The present directory and each of its parents, the root first.
QStringList DirectoryChain(const QString& path) {
  QStringList chain;
  QDir directory(path);
  do {
    chain.prepend(QDir::toNativeSeparators(directory.absolutePath()));
  } while (directory.cdUp());
  return chain;
}

QString Caption(const QString& path) {
  const QString name = QDir(path).dirName();
  return name.isEmpty() ? path : name;
}

}  // namespace

DirectoryList::DirectoryList(const VolumeSource& volumes, QWidget* parent)
    : QListWidget(parent), volumes_(volumes) {
  SetPath(QDir::currentPath());
  connect(this, &QListWidget::itemActivated, this, &DirectoryList::OpenEntry);
}

std::optional<QString> DirectoryList::SetPath(const QString& path) {
  const QString cleanPath = CleanDirectoryPath(path);
  if (cleanPath == path_) return std::nullopt;
  if (QString failure = volumes_.ReadFailure(cleanPath); !failure.isEmpty()) return failure;
  path_ = cleanPath;
  ShowEntries();
  emit PathChanged();
  return std::nullopt;
}

std::optional<QString> DirectoryList::SetDrive(const QString& drive) {
  if (volumes_.DriveOf(path_) == drive) return std::nullopt;
  return SetPath(drive);
}

void DirectoryList::ShowEntries() {
  clear();
  const QStringList chain = DirectoryChain(path_);
  for (int depth = 0; depth < chain.size(); ++depth) {
    AddEntry(chain.at(depth), Caption(chain.at(depth)), depth);
  }
  setCurrentRow(count() - 1);
  const QDir present(path_);
  const auto subdirectories =
      present.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QString& name : subdirectories) {
    AddEntry(QDir::toNativeSeparators(present.filePath(name)), name,
             static_cast<int>(chain.size()));
  }
}

void DirectoryList::AddEntry(const QString& path, const QString& caption, int depth) {
  auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + caption, this);
  item->setData(kPathRole, path);
}

void DirectoryList::OpenEntry(const QListWidgetItem* item) {
  // A directory the user may not read stays closed; the list cannot say more.
  if (SetPath(item->data(kPathRole).toString())) QApplication::beep();
}

}  // namespace globetile

#include "platform/directory_list.h"

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QtMath>
#include <filesystem>

#include "platform/directory_entries.h"
#include "platform/directory_path.h"
#include "platform/path_text.h"
#include "platform/square_file_entries.h"

namespace globetile {

namespace {

// The present directory and each of its parents, the root first.
QStringList DirectoryChain(const QString& path) {
  QStringList chain;
  std::filesystem::path directory = NativePath(path);
  for (;;) {
    chain.prepend(PathText(directory.native()));
    if (directory == directory.parent_path()) return chain;
    directory = directory.parent_path();
  }
}

QString Caption(const QString& path) {
  const QString name = PathText(std::filesystem::path(NativePath(path)).filename().native());
  return name.isEmpty() ? path : name;
}

constexpr int kDepthRole = Qt::UserRole + 1;

// Draws each entry set in by its depth, two spaces' width a level, while its
// text stays the bare name, so that typing a name's first letters finds it.
class IndentedEntries : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem entry = option;
    initStyleOption(&entry, index);
    const QStyle* style = entry.widget ? entry.widget->style() : QApplication::style();
    // The ground, selection and focus span the whole row, as for any list.
    QStyleOptionViewItem row = entry;
    row.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &row, painter, entry.widget);
    // The name goes where it would stand behind the spaces, to the fraction
    // of a pixel.
    const qreal indent = Indent(entry, index);
    entry.rect.setWidth(entry.rect.width() - qCeil(indent));
    entry.state &= ~QStyle::State_HasFocus;
    entry.backgroundBrush = Qt::NoBrush;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      entry.palette.setBrush(group, QPalette::Highlight, Qt::transparent);
    }
    painter->save();
    painter->translate(indent, 0);
    style->drawControl(QStyle::CE_ItemViewItem, &entry, painter, entry.widget);
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QStyledItemDelegate::sizeHint(option, index) + QSize(qCeil(Indent(option, index)), 0);
  }

 private:
  static qreal Indent(const QStyleOptionViewItem& option, const QModelIndex& index) {
    const QString spaces(2 * index.data(kDepthRole).toInt(), QLatin1Char(' '));
    return QFontMetricsF(option.font).horizontalAdvance(spaces);
  }
};

}  // namespace

DirectoryList::DirectoryList(const VolumeSource& volumes, QWidget* parent)
    : QListWidget(parent), volumes_(volumes) {
  setItemDelegate(new IndentedEntries(this));
  SetPath(CurrentDirectoryText());
  connect(this, &QListWidget::itemActivated, this, &DirectoryList::OpenEntry);
}

std::optional<QString> DirectoryList::SetPath(const QString& path) {
  const QString cleanPath = CleanDirectoryPath(path);
  if (cleanPath == path_) return std::nullopt;
  if (QString failure = ReadFailure(cleanPath); !failure.isEmpty()) return failure;
  path_ = cleanPath;
  ShowEntries();
  emit PathChanged();
  return std::nullopt;
}

bool DirectoryList::event(QEvent* event) {
  // Claiming the key from the shortcuts leaves it to the list, which
  // activates the highlighted entry.
  if (event->type() == QEvent::ShortcutOverride) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      event->accept();
      return true;
    }
  }
  return QListWidget::event(event);
}

void DirectoryList::OpenSquareFiles() {
  opensSquareFiles_ = true;
  ShowEntries();
}

QString DirectoryList::ReadFailure(const QString& path) const {
  if (!opensSquareFiles_ || !IsSquareFilePath(path)) return volumes_.ReadFailure(path);
  QString failure;
  SquareEntryNames(path, &failure);
  return failure;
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
  const EntryKind listed =
      opensSquareFiles_ ? EntryKind::DirectoriesAndSquareFiles : EntryKind::Directories;
  for (const QString& name : EntryNames(path_, listed)) {
    AddEntry(QDir::toNativeSeparators(QDir(path_).filePath(name)), name,
             static_cast<int>(chain.size()));
  }
}

void DirectoryList::AddEntry(const QString& path, const QString& caption, int depth) {
  auto* item = new QListWidgetItem(caption, this);
  item->setData(kPathRole, path);
  item->setData(kDepthRole, depth);
}

void DirectoryList::OpenEntry(const QListWidgetItem* item) {
  const QString path = item->data(kPathRole).toString();
  const std::optional<QString> failure = SetPath(path);
  if (!failure) return;
  // A directory the user may not read stays closed; the list cannot say more.
  // A file of squares says what is wrong with it.
  if (opensSquareFiles_ && IsSquareFilePath(path)) {
    emit SquareFileRefused(*failure);
  } else {
    QApplication::beep();
  }
}

}  // namespace globetile

#pragma once

#include <QComboBox>

#include "platform/volume_source.h"

namespace globetile {

// A drop-down list of the mounted volumes, listed by root path. It starts on
// the volume of the process's current directory.
class DriveList : public QComboBox {
  Q_OBJECT

 public:
  DriveList(const VolumeSource& volumes, QWidget* parent);

  QString Drive() const { return currentText(); }
  void SetDrive(const QString& drive);
  // Selects the volume that holds `path`.
  void SetDriveFromPath(const QString& path);

 signals:
  // After every change of drive, by the user or by the program, nested inside
  // the change; none when the drive is set to the one it shows.
  void DriveChanged();

 private:
  const VolumeSource& volumes_;
};

}  // namespace globetile

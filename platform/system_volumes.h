#pragma once

#include "platform/volume_source.h"

namespace globetile {

// The volumes the operating system has mounted, read afresh at every call.
class SystemVolumes : public VolumeSource {
 public:
  QStringList RootPaths() const override;
  QString ReadFailure(const QString& directory) const override;
};

}  // namespace globetile

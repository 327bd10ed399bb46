#include "window_factory.h"

#include "destination_window.h"
#include "info_windows.h"
#include "main_window.h"
#include "options_window.h"
#include "report_window.h"
#include "source_file_window.h"

namespace globetile {

std::unique_ptr<FlowWindow> CreateFlowWindow(WindowFlow& flow, WindowId id) {
  switch (id) {
    case WindowId::Main:
      return std::make_unique<MainWindow>(flow);
    case WindowId::Options:
      return std::make_unique<OptionsWindow>(flow);
    case WindowId::SourceFile:
      return std::make_unique<SourceFileWindow>(flow);
    case WindowId::Destination:
      return std::make_unique<DestinationWindow>(flow);
    case WindowId::Report:
      return std::make_unique<ReportWindow>(flow);
    case WindowId::GlobeInfo:
      return std::make_unique<GlobeInfoWindow>(flow);
    case WindowId::MifInfo:
      return std::make_unique<MifInfoWindow>(flow);
    case WindowId::Agreement:
      return std::make_unique<AgreementWindow>(flow);
    case WindowId::Contact:
      return std::make_unique<ContactWindow>(flow);
  }
  return nullptr;
}

}  // namespace globetile

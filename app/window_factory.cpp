/*
 * Turns a window id into a new window, built with the given flow and owned by the caller, who sees
 * it as a FlowWindow.
 */
#include "app/window_factory.h"

#include "app/info_windows.h"
#include "app/main_window.h"
#include "app/options_window.h"
#include "app/report_window.h"
#include "selection/destination_window.h"
#include "selection/source_file_window.h"

namespace globetile {

std::unique_ptr<FlowWindow> CreateFlowWindow(WindowFlow& flow, WindowId id) {
  // With no default label, a compiler that checks enum switches can warn when a new id lacks a
  // case.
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
  // Reached only when id matches no case; the caller then gets a null pointer.
  return nullptr;
}

}  // namespace globetile

/*
 * Maps each dependency check outcome to a fixed name. The returned views point at string literals,
 * so they stay valid for the whole run.
 */
#include "platform/services/AnalyticsSdk.h"

namespace engine {

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::Missing: return "Missing";
    case DependencyStatus::Disabled: return "Disabled";
    case DependencyStatus::Invalid: return "Invalid";
    case DependencyStatus::PermissionDenied: return "PermissionDenied";
    case DependencyStatus::UpdateRequired: return "UpdateRequired";
    case DependencyStatus::Updating: return "Updating";
    case DependencyStatus::Other: return "Other";
  }
  // Reached only by a value outside the enumerators.
  return "Other";
}

}  // namespace engine

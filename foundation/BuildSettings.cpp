#include "foundation/BuildSettings.h"

#include <cstdlib>

namespace {

struct BuildSettingRow {
  const char* name;
  const char* environmentVariable;
  const char* defaultValue;
};

// One row per setting. Cipher keys are 16 ASCII characters; the main program and the updater
// must agree on the update key.
constexpr BuildSettingRow kBuildSettings[] = {
    {"UserDataKey", "ARDENIX_USER_DATA_KEY", "Qc7dN2xLp9RtV4mB"},
    {"UpdateKey", "ARDENIX_UPDATE_KEY", "Uh3sK8wZq1YfE6jT"},
};

}  // namespace

std::string GetBuildSetting(const std::string& name) {
  for (const BuildSettingRow& row : kBuildSettings) {
    if (name == row.name) {
      const char* value = std::getenv(row.environmentVariable);
      return value != nullptr ? value : row.defaultValue;
    }
  }
  return {};
}

/*
 * Reads the string stored under the key, reporting an empty one as missing.
 */
#include "gridlet/persistence/PreferenceDataSource.h"

namespace gridlet::persistence {

bool PreferenceDataSource::TryLoad(std::string& data) {
    data = _store.GetString(_key, std::string());
    return !data.empty();
}

}  // namespace gridlet::persistence

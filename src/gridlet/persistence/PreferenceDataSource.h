#pragma once

#include <string>

#include "engine/storage/PreferenceStore.h"
#include "gridlet/persistence/IDataSource.h"

namespace gridlet::persistence {

/// A data source on one string key of the preference store. It keeps no state: every call goes
/// to the store. The store must outlive it.
class PreferenceDataSource final : public IDataSource {
  public:
    PreferenceDataSource(engine::storage::PreferenceStore& store, std::string key)
        : _store(store), _key(std::move(key)) {}

    bool TryLoad(std::string& data) override;
    void Save(const std::string& data) override { _store.SetString(_key, data); }
    void Delete() override { _store.SetString(_key, std::string()); }
    bool IsDataExists() override { return _store.HasKey(_key); }
    std::string KeepCopy() override { return _store.KeepCopy(_key); }

    const std::string& Key() const { return _key; }

  private:
    engine::storage::PreferenceStore& _store;
    std::string _key;
};

}  // namespace gridlet::persistence

#pragma once

#include <string>

namespace gridlet::persistence {

/// A named slot that holds one string: the saved game session.
class IDataSource {
  public:
    virtual ~IDataSource() = default;
    /// True with the stored string when a non-empty one is stored; false with `data` cleared.
    virtual bool TryLoad(std::string& data) = 0;
    virtual void Save(const std::string& data) = 0;
    /// Leaves the slot holding the empty string; the slot itself stays.
    virtual void Delete() = 0;
    /// Whether the slot has ever been written, whatever it holds now.
    virtual bool IsDataExists() = 0;
    /// Keeps a copy of what the slot holds now under a name of its own, so that a record the
    /// game cannot use is not lost when it is overwritten. Returns that name; empty when
    /// nothing could be kept.
    virtual std::string KeepCopy() = 0;
};

}  // namespace gridlet::persistence

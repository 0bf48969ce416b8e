#include "gridlet/common/Observables.h"

// The observables are templates; this unit checks that the header stands alone.
namespace gridlet::common {
template class Event<>;
template class Event<int>;
template class Variable<int>;
template class Variable<bool>;
}  // namespace gridlet::common

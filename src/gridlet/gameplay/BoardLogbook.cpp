/*
 * Hands back a pointer to the newest logged placement, or null and false while the log is empty.
 */
#include "gridlet/gameplay/BoardLogbook.h"

namespace gridlet::gameplay {

bool BoardLogbook::TryGetLastPlacedShape(LogbookShape*& logbookShape) {
    if (_placedShapesLog.empty()) {
        logbookShape = nullptr;
        return false;
    }
    logbookShape = &_placedShapesLog.back();
    return true;
}

}  // namespace gridlet::gameplay

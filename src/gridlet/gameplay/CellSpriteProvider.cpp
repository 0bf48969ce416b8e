/*
 * Picks a cell picture by shape id through one fixed table, which serves both the component's own
 * set and a set passed in by the caller.
 */
#include "gridlet/gameplay/CellSpriteProvider.h"

#include <stdexcept>
#include <string>

namespace gridlet::gameplay {

SpritePtr CellSpriteProvider::GetSpriteByShapeId(int id) const {
    return Lookup(_cellSprites, id);
}

// Static, so `_cellSprites` here is the argument and not the member of that name. Stacked ids
// share the next return: 4 falls through 5 and 6 to Green.
SpritePtr CellSpriteProvider::Lookup(const CellSprites& _cellSprites, int id) {
    switch (id) {
        case 0:
        case 2:
            return _cellSprites.Orange;
        case 1:
            return _cellSprites.Pink;
        case 3:
        case 4:
        case 5:
        case 6:
            return _cellSprites.Green;
        case 7:
            return _cellSprites.Blue;
        case 8:
        case 9:
            return _cellSprites.Violet;
        case 10:
        case 11:
            return _cellSprites.Red;
        case 12:
        case 13:
            return _cellSprites.DarkGreen;
        case 14:
        case 15:
        case 16:
        case 17:
            return _cellSprites.Yellow;
        case 18:
            return _cellSprites.DarkBlue;
        default:
            throw std::out_of_range("Shape Id " + std::to_string(id) + " is not correct");
    }
}

}  // namespace gridlet::gameplay

#pragma once
// The reference-type names (strategies): what a temporary dimension may measure to.

#include "QuilTemporaryDimensionInteractionExport.h"

#include <string>
#include <vector>

namespace quil
{

// An ordered list of levels, each an ordered list of reference-type names; the first level has the
// highest priority.
using TemporaryDimensionStrategyLevels = std::vector<std::vector<std::wstring>>;

struct QUIL_TDI_EXPORT TemporaryDimensionReferenceTypeNames
{
    // Grids and reference planes.
    static const std::wstring PositionComponent;
    // The element's own reference points.
    static const std::wstring ElementEndPoint;
    // Elements of the drive object's own category.
    static const std::wstring SameCategory;
    // Side faces of walls, for building-services devices and curves.
    static const std::wstring WallSideFace;
    // Defined with the others; nothing of the module produces or handles it.
    static const std::wstring WallBaseRefSection;
};

} // namespace quil

#pragma once
// Sibling model modules: grids and elevations (QuilViewAndPositionReference), the categories of temporary
// dimensions and their grip points (QuilCommonModelBase), element look-up (TamModelBase).

#include "zorv/Identity.h"
#include "zorv/ObjectModel.h"

namespace zorv
{
class IDocument;
class IElement;

namespace BuiltInCategoryUniIdentities
{
extern const UniIdentity BICU_NEW_GRID;
extern const UniIdentity BICU_NEW_ELEVATION;
extern const UniIdentity BICU_TEMPORARY_DIMENSION;
extern const UniIdentity BICU_TEMPORARY_DIMENSION_GRIP_POINT;
} // namespace BuiltInCategoryUniIdentities
} // namespace zorv

namespace quil
{

// The object of a new-style grid (IGenericElement::GetGridObject answers it for grids).
class IGridNew
{
public:
    ZORV_DECLARE_CLASS_TYPE("quil::IGridNew")
    virtual ~IGridNew() = default;
};

class GridNewUtils
{
public:
    static bool IsGrid(const zorv::IElement* element);
};

class ElementUtils
{
public:
    // Null possible.
    static zorv::IElement* GetElement(zorv::IDocument* document, const zorv::ElementId& id);
};

} // namespace quil

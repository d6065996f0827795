// The sibling model modules' grid test and element look-up.

#include "MemoryElement.h"

#include "quil/Models.h"

namespace quil
{

bool GridNewUtils::IsGrid(const zorv::IElement* element)
{
    if (!element)
    {
        return false;
    }
    const zorv::IElementBasicInformation* information = element->GetBasicInformation();
    return information && information->GetCategoryUid() == zorv::BuiltInCategoryUniIdentities::BICU_NEW_GRID;
}

zorv::IElement* ElementUtils::GetElement(zorv::IDocument* document, const zorv::ElementId& id)
{
    return document ? document->GetElement(id) : nullptr;
}

} // namespace quil

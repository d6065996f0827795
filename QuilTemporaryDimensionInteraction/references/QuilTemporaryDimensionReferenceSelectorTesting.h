#pragma once
// Test access to the selector: the search over freshly reported pools alone, and what the selector keeps.

#include "references/QuilTemporaryDimensionReferenceSelector.h"

#include <cstddef>

namespace quil
{

class TemporaryDimensionReferenceSelectorTesting
{
public:
    // Select and SelectFromElement with every candidate reported anew and the whole pool scanned, keeping
    // nothing and reading nothing kept.
    static void SelectByFullScan(TemporaryDimensionReferenceSelector& selector,
                                 ReferenceSelectionRequest& request);
    static void SelectFromElementByFullScan(TemporaryDimensionReferenceSelector& selector,
                                            ReferenceSelectionRequest& request, const zorv::IElement* element,
                                            bool useStoredCandidates);

    // The kept pools and the references they hold.
    static std::size_t GetKeptPoolCount(const TemporaryDimensionReferenceSelector& selector);
    static std::size_t GetKeptReferenceCount(const TemporaryDimensionReferenceSelector& selector);
    // Bytes the selector holds for kept pools, the references' own objects estimated by their size.
    static std::size_t GetKeptBytes(const TemporaryDimensionReferenceSelector& selector);
};

} // namespace quil

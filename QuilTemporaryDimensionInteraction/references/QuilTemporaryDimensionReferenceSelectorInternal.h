#pragma once
// What the candidate collection and the closest-reference selection share.

#include "references/QuilTemporaryDimensionReferenceSelector.h"

#include "zorv/Identity.h"
#include "zorv/Model.h"

#include <memory>
#include <string>
#include <vector>

namespace quil
{

class TemporaryDimensionDriveObjectBase;

// Asks the strategy manager for the categories of every name once. False (and nothing asked) without a
// drive object, a strategy group or a strategy manager.
bool CollectReferenceCategories(TemporaryDimensionDriveObjectBase* pDriveObject,
                                ReferenceCategoriesByName& categoriesByName);

// The element that AddCandidate files (a group's first member in place of the group) and the names it files
// it under, with AddCandidate's warnings; null when it files nothing. Without pCategoriesByName the
// categories are asked now, into askedNow.
const zorv::IElement* ClassifyCandidate(zorv::IDocument* pDoc, const zorv::IElement* pElement,
                                        TemporaryDimensionDriveObjectBase* pDriveObject,
                                        const ReferenceCategoriesByName* pCategoriesByName,
                                        std::vector<const std::wstring*>& names,
                                        ReferenceCategoriesByName& askedNow);

// Files one element under every reference-type name of the drive object's strategy group whose
// categories hold the element's category: a group as its first member, a wall of a linked model as a wall.
// pCategoriesByName, when given, answers for the strategy manager.
void AddCandidate(zorv::IDocument* pDoc, const zorv::IElement* pElement,
                  TemporaryDimensionDriveObjectBase* pDriveObject, TemporaryDimensionCandidateMap& candidates,
                  const ReferenceCategoriesByName* pCategoriesByName = nullptr);

// Temporary dimensions and their grips, which come and go without a change of the document's count.
bool IsTemporaryElement(const zorv::IElement* pElement);

// True while the strategy manager holds the module's own dispatcher and reporter factory.
bool StrategyManagerHoldsOwnPartsOnly();

} // namespace quil

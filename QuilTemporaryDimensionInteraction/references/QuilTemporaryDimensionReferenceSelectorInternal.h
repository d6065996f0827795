#pragma once
// What the candidate collection and the closest-reference selection share.

#include "references/QuilTemporaryDimensionReferenceSelector.h"

#include "zorv/Model.h"

namespace quil
{

class TemporaryDimensionDriveObjectBase;

// Files one element under every reference-type name of the drive object's strategy group whose
// categories hold the element's category: a group as its first member, a wall of a linked model as a wall.
void AddCandidate(zorv::IDocument* pDoc, const zorv::IElement* pElement,
                  TemporaryDimensionDriveObjectBase* pDriveObject,
                  TemporaryDimensionCandidateMap& candidates);

} // namespace quil

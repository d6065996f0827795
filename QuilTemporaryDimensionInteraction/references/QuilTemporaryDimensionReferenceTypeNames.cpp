/*
 * Defines the reference-type names, each with the same text as its identifier; they are matched by
 * content, so a spelling used elsewhere must agree exactly.
 */
#include "TemporaryDimensionReferenceTypeNames.h"

namespace quil
{

const std::wstring TemporaryDimensionReferenceTypeNames::PositionComponent = L"PositionComponent";
const std::wstring TemporaryDimensionReferenceTypeNames::ElementEndPoint = L"ElementEndPoint";
const std::wstring TemporaryDimensionReferenceTypeNames::SameCategory = L"SameCategory";
const std::wstring TemporaryDimensionReferenceTypeNames::WallSideFace = L"WallSideFace";
const std::wstring TemporaryDimensionReferenceTypeNames::WallBaseRefSection = L"WallBaseRefSection";

} // namespace quil

#pragma once
// What a client module does with a finished value: applies it to the selected element through the editing
// service.

#include <optional>
#include <string>

namespace quil
{
class ITemporaryDimensionDriveObject;
}
namespace zorv
{
class IUiView;
}

namespace testsupport
{

// Applies the value typed into a selected element's dimension through
// TemporaryDimensionInteractionUtils::EditElementByTemporaryDimension, inside a transaction of its own.
// Empty when there is nothing to apply (not a selected drive object, no model view, no such dimension); else
// what the service answered, with its error text in error.
std::optional<bool> ApplyFinishedValue(zorv::IUiView* view, quil::ITemporaryDimensionDriveObject* driveObject,
                                       std::wstring& error);

} // namespace testsupport

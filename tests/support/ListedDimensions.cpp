/*
 * Asks a drive object which of two kinds it is and returns that kind's dimension list without null
 * entries.
 */
#include "support/ListedDimensions.h"

#include "ITemporaryDimensionProxyDriveObject.h"
#include "ITemporaryDimensionSelectedDriveObject.h"

#include "zorv/ObjectModel.h"

#include <algorithm>

namespace testsupport
{

std::vector<quil::ITemporaryDimension*> ListedDimensions(quil::ITemporaryDimensionDriveObject* driveObject)
{
    std::vector<quil::ITemporaryDimension*> listed;
    if (!driveObject)
    {
        return listed;
    }
    // The selected kind is tried first; an object answering to neither leaves the list empty.
    if (auto* selected = zorv::Query<quil::ITemporaryDimensionSelectedDriveObject>(driveObject))
    {
        listed = selected->GetTemporaryDimensions();
    }
    else if (auto* proxy = zorv::Query<quil::ITemporaryDimensionProxyDriveObject>(driveObject))
    {
        listed = proxy->GetTemporaryDimensions();
    }
    // Order is kept: {a, null, b} becomes {a, b}.
    listed.erase(std::remove(listed.begin(), listed.end(), nullptr), listed.end());
    return listed;
}

} // namespace testsupport

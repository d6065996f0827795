#pragma once
// The building-services behaviour file (brask_behavior_config.xml beside the host executable) and the
// strategy groups built from it.

#include "ITemporaryDimensionReferenceStrategyGroup.h"

#include "zorv/Identity.h"
#include "zorv/Model.h"
#include "zorv/OwnerPtr.h"

#include <cstdint>
#include <string>

namespace brask
{

// The module-wide building-services strategy mask last read; initially 255.
extern int32_t s_lastStrategyValue;

// A group of exactly two levels for the category (or, when it is invalid, the element's category).
zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyGroup>
UtilGetStrategyGroupByConfig(zorv::UniIdentity category, const zorv::IElement* element);

// The mask of kind 0 (points and devices), 1 (curves) or 2 (risers) from the behaviour file, or the
// last mask read.
int UtilGetStrategyValueByConfig(int kind);

// The directory of the running executable, up to and including the last '/'.
std::wstring GetExeDirectory();

} // namespace brask

#pragma once
// A manager hooked into the host's events as a host hooks it: selection changes, UI-view events and the
// property panel; and unhooked again.

#include "ITemporaryDimensionManager.h"

namespace testsupport
{

void HookToHostEvents(quil::ITemporaryDimensionManager* manager);
void UnhookFromHostEvents(quil::ITemporaryDimensionManager* manager);

} // namespace testsupport

// The reference-point settings and the snap-type rule, starting from a freshly loaded module. This runs in
// an executable of its own, so that nothing sets the values before the first row.

#include "TemporaryDimensionInteractionUtils.h"

#include "zorv/Math.h"
#include "zorv/Snap.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using quil::TemporaryDimensionInteractionUtils;

// The rows share module-wide state and run in order, each starting from what the previous one
// left. Moving or inserting a row can change the expected values of those after it.
TEST(ReferencePointSettings, FlagTimeAndSnapRule)
{
    std::vector<zorv::OwnerPtr<zorv::ISnap>> snaps;
    // The order of this list fixes the indexes used for the named pointers below, which borrow
    // from snaps.
    for (int type : {zorv::ISnap::None, zorv::ISnap::EndPoint, zorv::ISnap::OnCurve,
                     zorv::ISnap::PerpendicularToEnd, zorv::ISnap::FreeInWorkPlane})
    {
        snaps.push_back(zorv::ISnap::Create(type, zorv::Vector3d(1, 2, 0), zorv::Vector3d(1, 2, 0), {}));
    }
    const zorv::ISnap* none = snaps[0].get();
    const zorv::ISnap* endPoint = snaps[1].get();
    const zorv::ISnap* onCurve = snaps[2].get();
    const zorv::ISnap* perpendicular = snaps[3].get();
    const zorv::ISnap* free = snaps[4].get();

    enum class Step
    {
        // Calls no setter, so these rows read the initial values: flag off, time 1.0.
        Fresh,
        SetEnable,
        SetTime,
        Reset
    };
    struct Row
    {
        const char* name;
        Step step;
        // Read only by SetEnable rows, as time is only by SetTime rows; elsewhere both are
        // fillers.
        bool enable;
        double time;
        const zorv::ISnap* snap;
        bool expectedEnable;
        double expectedTime;
        bool expectedLaunch;
    };
    // With the flag on, the launch result is true for types 0, 1 and 0x10, but false for type 4
    // and for a null snap; with it off, false throughout. The time does not affect it: -0.125 is
    // stored as given and still yields true. Setting 2.5 again before the reset row shows that the
    // reset restores 1.0 from a different value.
    const Row rows[] = {
        {"fresh module, snap of type 0", Step::Fresh, false, 0.0, none, false, 1.0, false},
        {"fresh module, snap of type 1", Step::Fresh, false, 0.0, endPoint, false, 1.0, false},
        {"fresh module, snap of type 13", Step::Fresh, false, 0.0, perpendicular, false, 1.0, false},
        {"fresh module, no snap", Step::Fresh, false, 0.0, nullptr, false, 1.0, false},
        {"on, snap of type 4", Step::SetEnable, true, 0.0, onCurve, true, 1.0, false},
        {"on, snap of type 0", Step::SetEnable, true, 0.0, none, true, 1.0, true},
        {"on, snap of type 1", Step::SetEnable, true, 0.0, endPoint, true, 1.0, true},
        {"on, snap of type 0x10", Step::SetEnable, true, 0.0, free, true, 1.0, true},
        {"on, no snap", Step::SetEnable, true, 0.0, nullptr, true, 1.0, false},
        {"time 2.5", Step::SetTime, false, 2.5, endPoint, true, 2.5, true},
        {"time stored unchanged", Step::SetTime, false, -0.125, endPoint, true, -0.125, true},
        {"time 2.5 again", Step::SetTime, false, 2.5, endPoint, true, 2.5, true},
        {"reset", Step::Reset, false, 0.0, endPoint, false, 1.0, false},
        {"on again after reset", Step::SetEnable, true, 0.0, endPoint, true, 1.0, true},
        {"off", Step::SetEnable, false, 0.0, endPoint, false, 1.0, false},
    };
    for (const Row& row : rows)
    {
        // Adds the row name to failure messages, since all rows share the same three checks.
        SCOPED_TRACE(row.name);
        switch (row.step)
        {
        case Step::Fresh:
            break;
        case Step::SetEnable:
            TemporaryDimensionInteractionUtils::SetTemporaryReferencePointEnable(row.enable);
            break;
        case Step::SetTime:
            TemporaryDimensionInteractionUtils::SetTemporaryReferencePointActiveTime(row.time);
            break;
        case Step::Reset:
            TemporaryDimensionInteractionUtils::ResetTemporaryReferencePointEnableAndActiveTime();
            break;
        }
        EXPECT_EQ(TemporaryDimensionInteractionUtils::GetTemporaryReferencePointEnable(), row.expectedEnable);
        // Exact comparison is sound because 1.0, 2.5 and -0.125 are representable in binary and
        // expected back unchanged.
        EXPECT_EQ(TemporaryDimensionInteractionUtils::GetTemporaryReferencePointActiveTime(),
                  row.expectedTime);
        EXPECT_EQ(TemporaryDimensionInteractionUtils::IsLanchReferencePointToCreateWindowDoorHole(row.snap),
                  row.expectedLaunch);
    }
    // Puts the shared flag and time back to off and 1.0, whichever row ran last.
    TemporaryDimensionInteractionUtils::ResetTemporaryReferencePointEnableAndActiveTime();
}

} // namespace

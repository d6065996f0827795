// The increment snap: when it applies, the step chosen by the view's zoom, the rounding, and the point moved
// so that listed length dimensions measure whole steps.

#include "CreatorTestSupport.h"

#include <limits>
#include <ostream>

#include "driveobjects/QuilTemporaryDimensionInteractionInternalUtils.h"

namespace
{

using creatortest::CreatorSceneTest;
using platform::testing::Scene;
using quil::TemporaryDimensionInteractionInternalUtils;
using zorv::Vector3d;

// The switch works in the negative: turning it on stops the increment snap, as the SwitchOn case
// below expects.
const wchar_t* const kSwitchName = L"CloseTemporaryDimensionIncrementSnap";

// The world is reset first so that the switch is seen in its initial state, not as an earlier test
// left it. Author and date are only required to be present, so their text can change freely.
TEST(IncrementSnapSwitch, IsRegisteredOffWithItsDescription)
{
    platform::testing::ResetWorld();
    const zorv::DebugMode* mode = zorv::DebugMode::Find(kSwitchName);
    ASSERT_NE(mode, nullptr);
    EXPECT_FALSE(mode->IsOn());
    EXPECT_EQ(mode->GetDescription(), L"不使用临时尺寸增量捕捉");
    EXPECT_EQ(mode->GetGroup(), 25);
    EXPECT_EQ(mode->GetRemark(), L"");
    EXPECT_FALSE(mode->GetAuthor().empty());
    EXPECT_FALSE(mode->GetDate().empty());
}

// One combination of the global conditions and the snap kind, with the decision expected from it.
// The fields are filled by position in the table below, so their order matters.
struct GateCase
{
    const char* name;
    bool switchOn;
    bool settingsAvailable;
    bool enabled;
    bool disabled;
    int snapType; // -1: no snap
    bool expected;
    // True where the global snap settings are absent, which must give a refusal together with
    // exactly one warning.
    bool warnsNoSettings;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const GateCase& c, std::ostream* os)
{
    *os << c.name;
}

// The switch, the increments and the availability of the settings are set through static calls, so
// both ends of the test reset the world to keep one case from leaking into the next.
class IncrementSnapGate : public ::testing::TestWithParam<GateCase>
{
protected:
    void SetUp() override { platform::testing::ResetWorld(); }
    void TearDown() override { platform::testing::ResetWorld(); }
};

TEST_P(IncrementSnapGate, DecidesWhetherThePointIsAdjusted)
{
    const GateCase& c = GetParam();
    zorv::DebugMode::SetOn(kSwitchName, c.switchOn);
    Scene::SetIncrementSnap(c.enabled, c.disabled, {100.0});
    zorv::ISnapSettings::SetGlobalSnapSettingsAvailable(c.settingsAvailable);
    // Stays null when snapType is -1, which is how a case expresses that nothing was snapped to.
    zorv::OwnerPtr<zorv::ISnap> snap;
    if (c.snapType >= 0)
    {
        snap = Scene::MakeSnap(c.snapType, Vector3d(1.0, 2.0, 0.0));
    }

    EXPECT_EQ(
        TemporaryDimensionInteractionInternalUtils::IsAjustByTemporaryDimensionIncrementSnap(snap.get()),
        c.expected);
    // Checked for every case, so a warning in a case that has settings fails too.
    EXPECT_EQ(zorv::DebugMessageMgr::CountWarnings(L"pSnapSettings is nullptr"), c.warnsNoSettings ? 1 : 0);
}

// The first five cases hold the settings permissive and vary the snap: no snap, OnCurve and
// PerpendicularToEnd let the point be adjusted, while EndPoint and FreeInWorkPlane keep it. The
// rest block the adjustment with one condition at a time. HostDisabled sets both flags, which
// shows that disabled wins over enabled. GoogleTest needs the names to be unique and without
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, IncrementSnapGate,
    ::testing::Values(
        GateCase{"NoSnap", false, true, true, false, -1, true, false},
        GateCase{"OnCurve", false, true, true, false, zorv::ISnap::OnCurve, true, false},
        GateCase{"SquareToEnd", false, true, true, false, zorv::ISnap::PerpendicularToEnd, true, false},
        GateCase{"EndPoint", false, true, true, false, zorv::ISnap::EndPoint, false, false},
        GateCase{"FreePoint", false, true, true, false, zorv::ISnap::FreeInWorkPlane, false, false},
        GateCase{"SwitchOn", true, true, true, false, -1, false, false},
        GateCase{"HostDisabled", false, true, true, true, zorv::ISnap::OnCurve, false, false},
        GateCase{"HostNotEnabled", false, true, false, false, -1, false, false},
        GateCase{"NoSettings", false, false, true, false, -1, false, true}),
    [](const ::testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

// One rounding example: the increments on offer, the zoom that selects among them, the measured
// length and the length after rounding.
struct LengthCase
{
    const char* name;
    std::vector<double> increments;
    double worldPerPixel;
    double length;
    double expected;
};

void PrintTo(const LengthCase& c, std::ostream* os)
{
    *os << c.name;
}

// The parameter comes in through WithParamInterface because the scene fixture already derives from
// ::testing::Test; TestWithParam would add a second Test base.
class SnapLength : public CreatorSceneTest, public ::testing::WithParamInterface<LengthCase>
{
};

TEST_P(SnapLength, RoundsToTheChosenStep)
{
    const LengthCase& c = GetParam();
    m_scene->SetWorldPerPixel(m_view, c.worldPerPixel);
    Scene::SetIncrementSnap(true, false, c.increments);

    // The segment starts away from the origin, so the result has to come from the distance between
    // the points and not from a coordinate.
    const double result = TemporaryDimensionInteractionInternalUtils::GetSnapLength(
        m_view, Vector3d(10.0, 20.0, 0.0), Vector3d(10.0 + c.length, 20.0, 0.0));
    // The relative part allows for floating-point error on huge lengths: at 1e12 it permits about
    // 1000. The absolute part still leaves a usable tolerance when zero is expected.
    EXPECT_NEAR(result, c.expected, std::abs(c.expected) * 1e-9 + 1e-6);
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

// A length is divided by the step and rounded to the nearest count, with an exact half going down:
// 1260 / 500 is 2.52 and gives 3 steps, while 1250 / 500 is 2.5 and gives 2. If no usable
// increment reaches two pixels, the largest one serves, so 100 with a step of 30 becomes 90.
// Without a usable increment the length comes back unchanged. The last case needs 1e15 steps, far
// more than a 32-bit integer can count.
INSTANTIATE_TEST_SUITE_P(
    Cases, SnapLength,
    ::testing::Values(
        // Two pixels are 150 here: the finest increment not finer than that is 500.
        LengthCase{"ExampleUp", {1000.0, 100.0, 500.0}, 75.0, 1260.0, 1500.0},
        LengthCase{"ExampleHalfStepGoesDown", {1000.0, 100.0, 500.0}, 75.0, 1250.0, 1000.0},
        LengthCase{"ExampleToZero", {1000.0, 100.0, 500.0}, 75.0, 200.0, 0.0},
        LengthCase{"JustOverHalfStep", {100.0}, 75.0, 250.001, 300.0},
        LengthCase{"NoIncrements", {}, 75.0, 1234.5, 1234.5},
        LengthCase{"SingleFinerIncrementIsTheStep", {50.0}, 75.0, 120.0, 100.0},
        LengthCase{"AllFinerTakesTheLargest", {10.0, 30.0, 20.0}, 75.0, 100.0, 90.0},
        LengthCase{"TwoPixelsExactlyOnAnIncrement", {1000.0, 150.0}, 75.0, 400.0, 450.0},
        LengthCase{"ZeroIncrementLeavesTheLength", {0.0}, 75.0, 321.0, 321.0},
        LengthCase{"NegativeIncrementsAreNoStep", {-500.0}, 75.0, 1260.0, 1260.0},
        LengthCase{"NonPositiveIncrementsAreLeftOut", {-500.0, 0.0, 200.0}, 75.0, 350.0, 400.0},
        LengthCase{"NonFiniteIncrementsAreLeftOut",
                   {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(), 200.0},
                   75.0,
                   350.0,
                   400.0},
        LengthCase{"OnlyNonFiniteIncrementsLeaveTheLength",
                   {std::numeric_limits<double>::infinity()},
                   75.0,
                   1260.0,
                   1260.0},
        LengthCase{"HugeCountOfTinySteps", {1e-3}, 1e-4, 1e12, 1e12}),
    [](const ::testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.name); });

// Absent settings differ from an empty increment list: the list leaves the length as it is,
// whereas here a length of 5 comes back as 0 with a warning.
TEST_F(CreatorSceneTest, SnapLengthWithoutSettingsWarnsAndGivesZero)
{
    zorv::ISnapSettings::SetGlobalSnapSettingsAvailable(false);
    EXPECT_EQ(TemporaryDimensionInteractionInternalUtils::GetSnapLength(m_view, Vector3d::Zero,
                                                                        Vector3d(5.0, 0, 0)),
              0.0);
    EXPECT_EQ(zorv::DebugMessageMgr::CountWarnings(L"pSnapSettings is nullptr"), 1);
}

// Length dimensions built by hand on a point proxy: a proxy reference at the point being placed against a
// fixed direction reference.
class PointAdjustment : public CreatorSceneTest
{
protected:
    void SetUp() override
    {
        // The base must run first, since the zoom setting and the proxy's dimensions need its
        // scene and view.
        CreatorSceneTest::SetUp();
        // Two pixels are 150 world units: with these increments the step is 500.
        m_scene->SetWorldPerPixel(m_view, 75.0);
        Scene::SetIncrementSnap(true, false, {1000.0, 100.0, 500.0});
        m_proxy = MakePointProxy(zorv::BuiltInCategoryUniIdentities::BICU_PIPING_DEVICE);
        // Puts the proxy in status 1 with its point 0 at m_point, the position from which the
        // adjustment starts.
        PlacePoints(m_proxy, {m_point});
    }

    // A length dimension from the point to a plane through `otherOrigin` with normal `otherNormal`.
    quil::ITemporaryLengthDimension* AddLength(const Vector3d& targetOrigin, const Vector3d& otherOrigin,
                                               const Vector3d& otherNormal)
    {
        // Both references share one normal, so the value is the distance between the two origins
        // measured along it. For m_point against the origin with normal +X, that is 1260.
        quil::ITemporaryLengthDimension* dimension = quil::ITemporaryLengthDimension::Create(
            ModelView(),
            quil::ITemporaryDimensionProxyReference::Create(zorv::Coordinate3d(targetOrigin, otherNormal), 0),
            quil::ITemporaryDimensionDirectionReference::Create(zorv::Coordinate3d(otherOrigin, otherNormal)),
            10.0, 2, zorv::ElementId::InvalidID, true);
        // The adjustment receives only ids and the drive object, so the dimension has to be added
        // to the proxy to be found there.
        m_proxy->AddTemporaryDimension(dimension);
        return dimension;
    }

    quil::ITemporaryLengthDimension* AddAlongX()
    {
        return AddLength(m_point, Vector3d::Zero, Vector3d::UnitX);
    }
    quil::ITemporaryLengthDimension* AddAlongY()
    {
        return AddLength(m_point, Vector3d::Zero, Vector3d::UnitY);
    }

    // The ids are walked in the given order, which matters in the tests where one entry ends the
    // walk and later ones are not applied.
    Vector3d Adjust(const std::vector<zorv::ElementId>& ids)
    {
        return TemporaryDimensionInteractionInternalUtils::GetPointAjustedByTemporaryDimensionIncrementSnap(
            m_view, m_point, m_proxy, ids);
    }

    // Neither coordinate is a multiple of the 500 step, and they round in opposite directions:
    // 1260 / 500 is 2.52 and 1740 / 500 is 3.48. A coordinate that was adjusted can therefore be
    // told from one left alone.
    const Vector3d m_point{1260.0, 1740.0, 0.0};
    // Borrowed from m_pointProxy of the base fixture, which owns the object.
    quil::TemporaryDimensionPointProxyDriveObject* m_proxy = nullptr;
};

// Y stays at 1740 although it is no whole number of steps, because only the listed dimension along
// X is allowed to move the point.
TEST_F(PointAdjustment, OneLengthMovesThePointAlongItsDirection)
{
    quil::ITemporaryLengthDimension* alongX = AddAlongX();
    EXPECT_DOUBLE_EQ(alongX->GetValue(), 1260.0);

    const Vector3d adjusted = Adjust({alongX->GetElementId()});
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(adjusted, Vector3d(1500.0, 1740.0, 0.0), 1e-9));
}

TEST_F(PointAdjustment, TwoSquareLengthsMoveThePointAlongBoth)
{
    quil::ITemporaryLengthDimension* alongX = AddAlongX();
    quil::ITemporaryLengthDimension* alongY = AddAlongY();
    const std::vector<zorv::ElementId> ids =
        TemporaryDimensionInteractionInternalUtils::GetAllTemporaryDimensionIds(m_proxy);
    // Asserted rather than expected, because the lines below index the vector. The ids follow the
    // order in which the dimensions were added.
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], alongX->GetElementId());
    EXPECT_EQ(ids[1], alongY->GetElementId());

    // 1260 goes up to 1500, 1740 goes down to 1500.
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(Adjust(ids), Vector3d(1500.0, 1500.0, 0.0), 1e-9));
}

// Three dimensions are passed over, each for its own reason: the one along X is on the proxy but
// not in the list, the one along Y is marked invalid, and the arc measures no length. The zero
// tolerance demands that the point come back exactly as given.
TEST_F(PointAdjustment, UnlistedInvalidAndAngleDimensionsDoNotMoveThePoint)
{
    quil::ITemporaryLengthDimension* unlisted = AddAlongX();
    quil::ITemporaryLengthDimension* invalid = AddAlongY();
    invalid->SetValid(false);
    quil::ITemporaryArcDimension* angle = quil::ITemporaryArcDimension::Create(
        ModelView(),
        quil::ITemporaryDimensionProxyReference::Create(
            zorv::Coordinate3d(m_point, Vector3d(1.0, 1.0, 0.0), Vector3d(0, 0, 1)), 0),
        quil::ITemporaryDimensionDirectionReference::Create(
            zorv::Coordinate3d(Vector3d::Zero, Vector3d::UnitY, Vector3d(0, 0, 1))),
        10.0);
    m_proxy->AddTemporaryDimension(angle);
    (void)unlisted;

    const Vector3d adjusted = Adjust({invalid->GetElementId(), angle->GetElementId()});
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(adjusted, m_point, 0.0));
}

TEST_F(PointAdjustment, TargetAlreadyOnTheOtherPlaneEndsTheWalk)
{
    // The target lies at x = 0, on the measured plane itself, so the length is zero and gives no
    // direction to move in.
    quil::ITemporaryLengthDimension* onPlane =
        AddLength(Vector3d(0.0, 1740.0, 0.0), Vector3d::Zero, Vector3d::UnitX);
    quil::ITemporaryLengthDimension* alongY = AddAlongY();

    // The dimension along Y would take 1740 to 1500 if it were reached. The unchanged point shows
    // that the first entry stops the walk instead of being skipped, and does so without a warning.
    const Vector3d adjusted = Adjust({onPlane->GetElementId(), alongY->GetElementId()});
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(adjusted, m_point, 0.0));
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

TEST_F(PointAdjustment, ViewDirectionAlongTheMeasureEndsTheWalkWithTheAdjustmentSoFar)
{
    // Measured along the view direction: no plane through it and the view direction.
    quil::ITemporaryLengthDimension* alongX = AddAlongX();
    // It stands second on purpose: the entry before it has already moved X, and the one after it
    // would move Y.
    quil::ITemporaryLengthDimension* alongView =
        AddLength(Vector3d(0.0, 0.0, 1000.0), Vector3d::Zero, Vector3d::UnitZ);
    quil::ITemporaryLengthDimension* alongY = AddAlongY();

    const Vector3d adjusted =
        Adjust({alongX->GetElementId(), alongView->GetElementId(), alongY->GetElementId()});
    // X keeps its adjustment to 1500, while Y remains 1740 because the walk stopped before the
    // third entry.
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(adjusted, Vector3d(1500.0, 1740.0, 0.0), 1e-9));
}

TEST_F(PointAdjustment, MissingWorkPlaneLeavesThePoint)
{
    quil::ITemporaryLengthDimension* alongX = AddAlongX();
    // The plane is withdrawn after the dimension was built, so only the adjustment meets its
    // absence. With the plane present, this same list would move X to 1500.
    m_scene->SetWorkPlaneAvailable(m_view, false);

    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(Adjust({alongX->GetElementId()}), m_point, 0.0));
}

TEST_F(PointAdjustment, NullEntryWarnsAndEndsTheWalk)
{
    // Added before the dimension along X so that the entry it leaves behind comes first in the
    // walk.
    quil::ITemporaryLengthDimension* removed = AddAlongY();
    quil::ITemporaryLengthDimension* alongX = AddAlongX();
    ASSERT_TRUE(m_proxy->RemoveTemporaryDimension(removed));
    // Drops whatever was logged while setting up, so that the counts below belong to the calls
    // being tested.
    zorv::DebugMessageMgr::ClearWarnings();

    // Removal leaves a null entry in the proxy's list. Collecting the ids warns about it once,
    // skips it and still returns the remaining dimension.
    const std::vector<zorv::ElementId> ids =
        TemporaryDimensionInteractionInternalUtils::GetAllTemporaryDimensionIds(m_proxy);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0], alongX->GetElementId());
    EXPECT_EQ(zorv::DebugMessageMgr::CountWarnings(L"temporaryDimension is nullptr"), 1);

    zorv::DebugMessageMgr::ClearWarnings();
    // The adjustment treats the same null entry differently: it stops there, so X stays at 1260
    // although the id of its dimension is listed.
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(Adjust(ids), m_point, 0.0));
    EXPECT_EQ(zorv::DebugMessageMgr::CountWarnings(L"temporaryDimension is nullptr"), 1);
}

TEST_F(PointAdjustment, MissingArgumentsLeaveThePoint)
{
    quil::ITemporaryLengthDimension* alongX = AddAlongX();
    const std::vector<zorv::ElementId> ids{alongX->GetElementId()};
    using Utils = TemporaryDimensionInteractionInternalUtils;

    // An empty list is an ordinary input and stays silent, unlike the null arguments that follow.
    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(Adjust({}), m_point, 0.0));
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());

    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(
        Utils::GetPointAjustedByTemporaryDimensionIncrementSnap(nullptr, m_point, m_proxy, ids), m_point,
        0.0));
    EXPECT_EQ(zorv::DebugMessageMgr::CountWarnings(L"pUiView is nullptr"), 1);

    EXPECT_TRUE(zorv::Vector3dUtils::IsEqual(
        Utils::GetPointAjustedByTemporaryDimensionIncrementSnap(m_view, m_point, nullptr, ids), m_point,
        0.0));
    EXPECT_EQ(zorv::DebugMessageMgr::CountWarnings(L"pDriveObj is nullptr"), 1);

    EXPECT_TRUE(Utils::GetAllTemporaryDimensionIds(nullptr).empty());
    // The warnings are not cleared in between, so this count includes the one from the adjustment
    // with a null drive object above.
    EXPECT_EQ(zorv::DebugMessageMgr::CountWarnings(L"pDriveObj is nullptr"), 2);
}

} // namespace

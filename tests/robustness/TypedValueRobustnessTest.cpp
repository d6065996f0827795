// Typed values that are not numbers, or whose result lies beyond what the model can hold, change nothing:
// neither through the manager's input, nor through a drive object's Update, a proxy calculator or the editing
// service called directly.

#include "RobustnessTestSupport.h"

#include "driveobjects/QuilTemporaryDimensionProxyDriveObjectCalculator.h"

namespace robustnesstest
{
namespace
{

using Warnings = std::vector<std::wstring>;

// Tests compare these lists with the complete warning log, so a match proves that exactly one
// warning was raised and that it was the expected one. A second message, or the same one twice,
// fails the comparison.
const Warnings kRefusedValue{L"输入值无效"};
const Warnings kBeyondTheModel{L"计算结果超出模型范围"};

// The helpers clear the warning log as their last step. A test can therefore compare the whole log
// after its event without seeing warnings left over from selecting or drawing. A new helper has to
// keep that order.
class TypedValueTest : public RobustnessTest
{
protected:
    // Selects the element and answers the id of its first listed dimension of the drived type and kind.
    template <class Kind> zorv::ElementId SelectAndFind(const zorv::IElement* element, int drivedType)
    {
        // Selecting comes first because the listed dimensions are those of the current selection.
        // The search then takes the first one that matches both the kind and the drived type.
        Scene::Select({element});
        const quil::ITemporaryDimension* dimension = Listed<Kind>(drivedType);
        // ASSERT_NE cannot be used here, as it returns void and this function answers a value. A
        // missing dimension is recorded as a failure and the caller goes on with InvalidID.
        EXPECT_NE(nullptr, dimension);
        zorv::DebugMessageMgr::ClearWarnings();
        return dimension ? dimension->GetElementId() : zorv::ElementId::InvalidID;
    }

    const quil::ITemporaryDimension* DimensionById(const zorv::ElementId& id) const
    {
        // The lookup goes through the document by id, not through the drive object's list. Tests
        // call it again after an edit, so what they read is the element the document holds at that
        // moment.
        return quil::QuilTemporaryDimensionCommonUtils::IsTemporaryDimension(
            m_scene->GetDocument()->GetElement(id));
    }

    quil::ITemporaryDimensionSelectedDriveObject* Selected() const
    {
        // Callers dereference the answer without a check, so this belongs only after an element
        // has been selected, not while a proxy is drawing.
        return zorv::Query<quil::ITemporaryDimensionSelectedDriveObject>(m_opManager->GetDriveObject());
    }

    // Draws a line in the plan: the first point at (500, 500), the second following the cursor to (3500,
    // 500).
    void StartLineInState2()
    {
        // A failed assertion leaves only this helper, not the test that called it. Callers
        // therefore check the number of listed dimensions themselves before they index the list.
        ASSERT_TRUE(m_opManager->Init(m_view, quil::ITemporaryDimensionLinearProxyDriveObject::Create(
                                                  zorv::BuiltInCategoryUniIdentities::BICU_PIPING_CURVE)));
        // The status must be set before each move, because a move places the point that the
        // current status is asking for. From x = 500 to x = 3500 the line is 3000 long, which is
        // the value the tests later expect to find unchanged.
        m_opManager->SetDriveObjectStatus(quil::SelectingFirstPoint);
        Move(500.0, 500.0);
        m_opManager->SetDriveObjectStatus(quil::SelectingSecondPoint);
        Move(3500.0, 500.0);
        zorv::DebugMessageMgr::ClearWarnings();
    }

    // A point family's first point at (2500, 1000), with its two reference dimensions.
    void StartPointInState1()
    {
        // A single move suffices here, so the proxy holds one point, and the tests compare its
        // whole point list with that cursor position.
        ASSERT_TRUE(m_opManager->Init(m_view, quil::ITemporaryDimensionPointProxyDriveObject::Create(
                                                  zorv::BuiltInCategoryUniIdentities::BICU_POINT_FAMILY)));
        m_opManager->SetDriveObjectStatus(quil::SelectingFirstPoint);
        Move(2500.0, 1000.0);
        zorv::DebugMessageMgr::ClearWarnings();
    }

    // An arc through (1000, 1000), (3000, 1000) and the cursor at (2000, 1600).
    void StartArcBy3PtsInState3(const zorv::UniIdentity& category)
    {
        // The first two points span a chord of 2000, so no circle through them has a radius below
        // 1000. The cursor stands 600 above the chord, which gives a radius of (1000² + 600²) / (2
        // * 600), about 1133.
        ASSERT_TRUE(m_opManager->Init(
            m_view, quil::ITemporaryDimensionArcProxyDriveObject::CreateArcBy3PtS(category)));
        m_opManager->SetDriveObjectStatus(quil::SelectingFirstPoint);
        Move(1000.0, 1000.0);
        m_opManager->SetDriveObjectStatus(quil::SelectingSecondPoint);
        Move(3000.0, 1000.0);
        m_opManager->SetDriveObjectStatus(quil::SelectingThirdPoint);
        Move(2000.0, 1600.0);
        zorv::DebugMessageMgr::ClearWarnings();
    }

    // An arc about (1000, 1000) from (3000, 1000); in state 3 its end towards the cursor at (2000, 2600).
    void StartArcByCentreAndEnd(bool toState3)
    {
        // Centre and start are 2000 apart, and that fixes the radius. The third cursor position is
        // only about 1887 from the centre, so it gives the arc its direction and not its size.
        ASSERT_TRUE(
            m_opManager->Init(m_view, quil::ITemporaryDimensionArcProxyDriveObject::CreateArcByCenterAndEnd(
                                          zorv::BuiltInCategoryUniIdentities::BICU_HVAC_CURVE)));
        m_opManager->SetDriveObjectStatus(quil::SelectingFirstPoint);
        Move(1000.0, 1000.0);
        m_opManager->SetDriveObjectStatus(quil::SelectingSecondPoint);
        Move(3000.0, 1000.0);
        // Without the third point the drawing stops in state 2, where a single length is listed.
        // With it the radius and the arc angle are there to type into.
        if (toState3)
        {
            m_opManager->SetDriveObjectStatus(quil::SelectingThirdPoint);
            Move(2000.0, 2600.0);
        }
        zorv::DebugMessageMgr::ClearWarnings();
    }

    // Names a drawing so that table-driven tests can hold it as plain data and start it only after
    // the scene has been set up again for that row.
    enum class Drawing
    {
        Point,
        Line,
        ArcBy3Pts,
        ArcByCentreAndEnd
    };

    void Start(Drawing drawing)
    {
        switch (drawing)
        {
        case Drawing::Point:
            StartPointInState1();
            break;
        case Drawing::Line:
            StartLineInState2();
            break;
        case Drawing::ArcBy3Pts:
            StartArcBy3PtsInState3(zorv::BuiltInCategoryUniIdentities::BICU_PIPING_CURVE);
            break;
        case Drawing::ArcByCentreAndEnd:
            // The arc is taken to its third point so that its radius and angle dimensions exist;
            // state 2 would offer only the length.
            StartArcByCentreAndEnd(true);
            break;
        }
    }
};

// One editor event: enterFinished tells a finished entry from live typing, which reach the manager
// through different calls and are counted separately by the client.
struct EventCase
{
    bool enterFinished;
    double value;
};

// Lets a case be streamed into a SCOPED_TRACE message, so a failure inside a loop names the event
// and the value that caused it.
std::ostream& operator<<(std::ostream& out, const EventCase& c)
{
    return out << (c.enterFinished ? "EnterFinished " : "ValueChanged ") << c.value;
}

// Both events are paired with each of the three non-finite values. NaN needs its own rows because
// it compares false with everything, so a plain range comparison can treat it differently from an
// infinity.
const EventCase kNonFiniteEvents[] = {{true, kNaN},  {true, kInf},  {true, -kInf},
                                      {false, kNaN}, {false, kInf}, {false, -kInf}};

TEST_F(TypedValueTest, ANonFiniteValueOnADevicesReferenceDimensionIsRefusedBeforeUpdate)
{
    for (const double value : {kNaN, kInf, -kInf})
    {
        SCOPED_TRACE(testing::Message() << "value " << value);
        // The framework has already run SetUp once, so each pass first takes that scene down and
        // then builds a new one. The scene from the last pass is left for the framework's own
        // TearDown. Pointers and ids from an earlier pass must not be used after this point.
        TearDown();
        SetUp();
        const zorv::ElementId id = SelectAndFind<quil::ITemporaryLengthDimension>(m_device, 2);
        const std::vector<Vector3d> before = PointsOf(m_device);
        // The baselines are read after the selection, so that whatever selecting does to the
        // counters is not mistaken for an effect of the typed value.
        const uint64_t modifications = m_scene->GetDocument()->GetModificationCount();
        const int refreshes = UpdateViewCount();
        const std::size_t editorCalls = Editor()->GetBeginEditCalls().size();
        const int editorEnds = Editor()->GetEndEditCount();

        Editor()->RaiseEnterFinished(id, value);

        EXPECT_EQ(kRefusedValue, zorv::DebugMessageMgr::GetWarningMessages());
        EXPECT_EQ(0, m_client.enterFinishedCount);
        // An id and a value still at rest show that the refusal came before Update recorded
        // anything. A huge but finite length on a line behaves differently: its value does stay in
        // the record.
        EXPECT_EQ(zorv::ElementId::InvalidID, Selected()->GetDimensionId());
        EXPECT_EQ(0.0, Selected()->GetDimensionValue());
        EXPECT_EQ(refreshes, UpdateViewCount());
        EXPECT_EQ(editorCalls, Editor()->GetBeginEditCalls().size());
        EXPECT_EQ(editorEnds, Editor()->GetEndEditCount());
        EXPECT_EQ(modifications, m_scene->GetDocument()->GetModificationCount());
        EXPECT_EQ(before, PointsOf(m_device));
        EXPECT_EQ(2u, Dimensions().size());
        EXPECT_TRUE(NothingLeftTheNumbers());
    }
}

TEST_F(TypedValueTest, AFiniteValueOnADevicesReferenceDimensionMovesItOnlyWithinTheModel)
{
    struct Case
    {
        double value;
        bool applied;
    };
    // Zero and negative distances are legitimate input. The refused values are all finite, 1e308
    // lying close to the largest double, so a check for finiteness alone would let them through.
    const Case cases[] = {{1200.0, true},  {0.0, true},  {-800.0, true}, {1e300, false},
                          {-1e300, false}, {2e9, false}, {1e308, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "value " << c.value);
        TearDown();
        SetUp();
        const zorv::ElementId id = SelectAndFind<quil::ITemporaryLengthDimension>(m_device, 2);
        const std::vector<Vector3d> before = PointsOf(m_device);
        const uint64_t modifications = m_scene->GetDocument()->GetModificationCount();

        Editor()->RaiseEnterFinished(id, c.value);

        // The drive object accepts every number; the service refuses what would leave the model.
        ASSERT_EQ(1, m_client.enterFinishedCount);
        // The client stores an answer only when the service gave one, so this comparison fails on
        // a missing or repeated answer as well as on a wrong one.
        EXPECT_EQ((std::vector<bool>{c.applied}), m_client.applied);
        EXPECT_EQ(c.value, Selected()->GetDimensionValue());
        EXPECT_EQ(c.applied ? Warnings{} : kBeyondTheModel, zorv::DebugMessageMgr::GetWarningMessages());
        if (c.applied)
        {
            ASSERT_NE(nullptr, DimensionById(id));
            // The typed sign matters for the move but not for the reading: after -800 the drive
            // object still records -800 while the dimension measures a distance of 800.
            EXPECT_NEAR(std::fabs(c.value), DimensionById(id)->GetValue(), 1e-6);
        }
        else
        {
            EXPECT_EQ(before, PointsOf(m_device));
            // Unchanged points alone would not reveal a change made elsewhere in the document, so
            // the modification count has to stand still too.
            EXPECT_EQ(modifications, m_scene->GetDocument()->GetModificationCount());
        }
        EXPECT_TRUE(NothingLeftTheNumbers());
    }
}

TEST_F(TypedValueTest, AnAbsurdOwnLengthOfADuctOrAReferencePlaneLeavesItsEnds)
{
    struct Case
    {
        bool duct;
        double value;
        bool applied;
    };
    // For the duct a length L puts the ends at x = 3000 - L/2 and 3000 + L/2. 1.9e9 gives a far
    // end of 950003000, inside the limit, and 2.1e9 gives 1050003000, outside it. The pair shows
    // that the resulting end points are judged and not the typed length, which exceeds 1e9 in both
    // rows.
    const Case cases[] = {
        {true, 1e300, false},
        {true, 5e9, false},
        {true, 2500.0, true},
        {false, 1e300, false},
        {false, 5e9, false},
        {false, 2500.0, true},
        // Both ends move about the middle (3000, -1000): 1.9e9 keeps them within 1e9 of the origin, 2.1e9
        // not.
        {true, 1.9e9, true},
        {true, 2.1e9, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.duct ? "duct " : "reference plane ") << c.value);
        TearDown();
        SetUp();
        // The pointer is picked after SetUp because each new scene creates its own duct and
        // reference plane; the table can only hold a flag.
        zorv::IElement* element = c.duct ? m_duct : m_referencePlane;
        const zorv::ElementId id = SelectAndFind<quil::ITemporaryLengthDimension>(element, 1);
        const std::vector<Vector3d> before = PointsOf(element);

        Editor()->RaiseEnterFinished(id, c.value);

        EXPECT_EQ((std::vector<bool>{c.applied}), m_client.applied);
        EXPECT_EQ(c.applied ? Warnings{} : kBeyondTheModel, zorv::DebugMessageMgr::GetWarningMessages());
        if (c.applied)
        {
            ASSERT_NE(nullptr, DimensionById(id));
            // The tolerance grows with the value. At 1.9e9 neighbouring doubles are about 2.4e-7
            // apart, so a fixed 1e-6 would leave room for only a few rounding steps, while the
            // relative one allows 0.0019.
            EXPECT_NEAR(c.value, DimensionById(id)->GetValue(), c.value * 1e-12);
        }
        else
        {
            EXPECT_EQ(before, PointsOf(element));
        }
        EXPECT_TRUE(NothingLeftTheNumbers());
    }
}

TEST_F(TypedValueTest, TheEditingServiceRefusesANonFiniteValueOnEveryKindOfDimension)
{
    struct Case
    {
        const char* name;
        // An index into the array built inside the loop. The table is filled before the scene is
        // set up again, so an element pointer stored here would be stale by the time it was used.
        int which;
        // Has to fit the element in its row: 1 finds a length of the element itself, 2 a length
        // measured to a reference.
        int drivedType;
    };
    const Case cases[] = {
        {"device, reference length", 0, 2},
        {"pipe, own length", 1, 1},
        {"duct, own length", 2, 1},
    };
    for (const Case& c : cases)
    {
        for (const double value : {kNaN, kInf, -kInf})
        {
            SCOPED_TRACE(testing::Message() << c.name << " " << value);
            TearDown();
            SetUp();
            zorv::IElement* const elements[] = {m_device, m_pipe, m_duct};
            zorv::IElement* element = elements[c.which];
            const zorv::ElementId id = SelectAndFind<quil::ITemporaryLengthDimension>(element, c.drivedType);
            const quil::ITemporaryDimension* dimension = DimensionById(id);
            ASSERT_NE(nullptr, dimension);
            const std::vector<Vector3d> before = PointsOf(element);
            const uint64_t modifications = m_scene->GetDocument()->GetModificationCount();

            std::wstring error;
            // The call goes straight to the service, past the manager and the drive object, so
            // their earlier checks cannot be what refuses the value.
            EXPECT_FALSE(quil::TemporaryDimensionInteractionUtils::EditElementByTemporaryDimension(
                Scene::GetModelView(m_view), dimension, value, error));
            EXPECT_EQ(kRefusedValue, zorv::DebugMessageMgr::GetWarningMessages());
            // The refusal is reported through the warning log and the false answer. The error text
            // stays empty, so a caller cannot rely on it to detect this case.
            EXPECT_EQ(L"", error);
            EXPECT_EQ(before, PointsOf(element));
            EXPECT_EQ(modifications, m_scene->GetDocument()->GetModificationCount());
        }
    }
}

// An arc pipe's own dimensions: a radius beyond the model and an arc angle that is no number.
TEST_F(TypedValueTest, TheEditingServiceKeepsAnArcWithinTheModel)
{
    zorv::IElement* arc = m_scene->AddArcPipe(Vector3d(1000.0, 6000.0, 0.0), Vector3d(3000.0, 6000.0, 0.0),
                                              Vector3d(2000.0, 6500.0, 0.0),
                                              zorv::BuiltInCategoryUniIdentities::BICU_PIPING_CURVE);
    Scene::Select({arc});
    const quil::ITemporaryDimension* radius = Listed<quil::ITemporaryRadiusDimension>(1);
    const quil::ITemporaryDimension* sweep = Listed<quil::ITemporaryArcBy3PtsDimension>(1);
    ASSERT_NE(nullptr, radius);
    ASSERT_NE(nullptr, sweep);
    const std::vector<Vector3d> before = PointsOf(arc);
    zorv::IModelView* modelView = Scene::GetModelView(m_view);

    // The rows hold pointers to dimensions of this one scene, so the loop must not call TearDown
    // and SetUp as other tests do. Sharing the scene works because every row is expected to leave
    // the arc as it was.
    struct Case
    {
        const quil::ITemporaryDimension* dimension;
        double value;
        Warnings warnings;
    };
    // The arc angle has only non-finite rows here, while the radius is also tried with finite
    // values that are too large.
    const Case cases[] = {
        {radius, 1e300, kBeyondTheModel}, {radius, 2e9, kBeyondTheModel}, {radius, kInf, kRefusedValue},
        {radius, kNaN, kRefusedValue},    {sweep, kNaN, kRefusedValue},   {sweep, -kInf, kRefusedValue},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.dimension == radius ? "radius " : "arc ") << c.value);
        zorv::DebugMessageMgr::ClearWarnings();
        std::wstring error;
        EXPECT_FALSE(quil::TemporaryDimensionInteractionUtils::EditElementByTemporaryDimension(
            modelView, c.dimension, c.value, error));
        EXPECT_EQ(c.warnings, zorv::DebugMessageMgr::GetWarningMessages());
        EXPECT_EQ(before, PointsOf(arc));
    }

    // A radius within the model is applied as before.
    zorv::DebugMessageMgr::ClearWarnings();
    std::wstring error;
    // The accepted value comes last because it changes the arc, and the rows above compare against
    // the points read before it. It also shows that the earlier refusals did not leave the service
    // unable to edit.
    EXPECT_TRUE(quil::TemporaryDimensionInteractionUtils::EditElementByTemporaryDimension(modelView, radius,
                                                                                          1500.0, error));
    EXPECT_NEAR(1500.0, radius->GetValue(), 1e-6);
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarningMessages().empty());
}

TEST_F(TypedValueTest, ANonFiniteValueOnALineInState2IsRefusedWhereTheEventIsRead)
{
    for (const EventCase& c : kNonFiniteEvents)
    {
        SCOPED_TRACE(testing::Message() << c);
        TearDown();
        SetUp();
        StartLineInState2();
        const std::vector<zorv::ElementId> listed = ListedIds();
        // Guards the listed[0] below and confirms that a line in state 2 offers its length and
        // nothing else.
        ASSERT_EQ(1u, listed.size());
        const std::vector<Vector3d> points = Proxy()->m_points;
        const int refreshes = UpdateViewCount();

        if (c.enterFinished)
        {
            Editor()->RaiseEnterFinished(listed[0], c.value);
        }
        else
        {
            Editor()->RaiseValueChanged(listed[0], c.value);
        }

        EXPECT_EQ(kRefusedValue, zorv::DebugMessageMgr::GetWarningMessages());
        // Neither counter can be negative, so a sum of zero means that both are zero.
        EXPECT_EQ(0, m_client.enterFinishedCount + m_client.valueChangedCount);
        EXPECT_EQ(points, Proxy()->m_points);
        // The id is still unset, so the event was stopped before Update could record which
        // dimension was being edited.
        EXPECT_EQ(zorv::ElementId::InvalidID, Proxy()->GetDimensionId());
        EXPECT_EQ(refreshes, UpdateViewCount());
        managertest::ExpectValues({3000.0}, Values(1));
        EXPECT_TRUE(NothingLeftTheNumbers());
    }
}

TEST_F(TypedValueTest, AnInputDisabledProxyStaysSilentAndASelectedElementKeepsItsWarning)
{
    // The tests made before the value is read keep their exits.
    StartLineInState2();
    const std::vector<zorv::ElementId> listed = ListedIds();
    ASSERT_EQ(1u, listed.size());
    // Disabling input takes effect before the value is looked at. NaN is used because it would
    // otherwise raise the refused-value warning, so an empty log proves the order of the two
    // checks.
    zorv::Query<quil::ITemporaryDimensionProxyDriveObject>(m_opManager->GetDriveObject())
        ->SetInputEnabled(false);
    Editor()->RaiseValueChanged(listed[0], kNaN);
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarningMessages().empty());

    // Selecting the device replaces the drawing's drive object, which also does away with the
    // disabled input set above.
    const zorv::ElementId id = SelectAndFind<quil::ITemporaryLengthDimension>(m_device, 2);
    Editor()->RaiseValueChanged(id, kInf);
    // Live typing needs a proxy, and a selected element has none. The warning about the missing
    // proxy appears alone, which shows that this check also precedes the one on the value.
    EXPECT_EQ((Warnings{L"pProxyDriveObject为空"}), zorv::DebugMessageMgr::GetWarningMessages());
    EXPECT_EQ(0, m_client.enterFinishedCount + m_client.valueChangedCount);
}

TEST_F(TypedValueTest, AHugeLengthOnALineInState2LeavesItsEndPoint)
{
    for (const bool enterFinished : {false, true})
    {
        // These values are all finite, so they pass the check made where the event is read and get
        // as far as the calculator. Even the smallest, 2e9, would put the end point at about twice
        // the limit of 1e9.
        for (const double value : {1e300, -1e300, 2e9})
        {
            SCOPED_TRACE(testing::Message() << (EventCase{enterFinished, value}));
            TearDown();
            SetUp();
            StartLineInState2();
            const std::vector<zorv::ElementId> listed = ListedIds();
            ASSERT_EQ(1u, listed.size());
            const std::vector<Vector3d> points = Proxy()->m_points;

            if (enterFinished)
            {
                Editor()->RaiseEnterFinished(listed[0], value);
            }
            else
            {
                Editor()->RaiseValueChanged(listed[0], value);
            }

            // Update records the value and answers the calculator's refusal: no client hears of it.
            EXPECT_EQ(kBeyondTheModel, zorv::DebugMessageMgr::GetWarningMessages());
            EXPECT_EQ(0, m_client.enterFinishedCount + m_client.valueChangedCount);
            EXPECT_EQ(points, Proxy()->m_points);
            // The value is recorded before the calculation runs and is not taken back when that
            // fails. After a refusal m_dimensionValue may therefore disagree with the line, which
            // still measures 3000.
            EXPECT_EQ(value, Proxy()->m_dimensionValue);
            managertest::ExpectValues({3000.0}, Values(1));
            EXPECT_TRUE(NothingLeftTheNumbers());
        }
    }
}

TEST_F(TypedValueTest, APointProxyInState1KeepsItsPointAndItsDimensionsFinite)
{
    struct Case
    {
        bool enterFinished;
        double value;
        Warnings warnings;
    };
    // The expected warning tells which stage refused: non-finite input is stopped where the event
    // is read, finite input only once the resulting point has been worked out. Both kinds of event
    // appear in both groups.
    const Case cases[] = {
        {false, kInf, kRefusedValue}, {true, kInf, kRefusedValue},    {true, -kInf, kRefusedValue},
        {false, kNaN, kRefusedValue}, {true, 1e300, kBeyondTheModel}, {false, -1e300, kBeyondTheModel},
        {true, 5e9, kBeyondTheModel},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (EventCase{c.enterFinished, c.value}));
        TearDown();
        SetUp();
        StartPointInState1();
        const std::vector<zorv::ElementId> listed = ListedIds();
        ASSERT_FALSE(listed.empty());
        const std::vector<double> values = Values();

        if (c.enterFinished)
        {
            Editor()->RaiseEnterFinished(listed[0], c.value);
        }
        else
        {
            Editor()->RaiseValueChanged(listed[0], c.value);
        }

        EXPECT_EQ(c.warnings, zorv::DebugMessageMgr::GetWarningMessages());
        EXPECT_EQ(0, m_client.enterFinishedCount + m_client.valueChangedCount);
        // Comparing the whole list checks the number of points as well as the position, exactly
        // and without a tolerance.
        EXPECT_EQ((std::vector<Vector3d>{Vector3d(2500.0, 1000.0, 0.0)}), Proxy()->m_points);
        managertest::ExpectValues(values, Values());
        EXPECT_TRUE(NothingLeftTheNumbers());
    }
}

TEST_F(TypedValueTest, AnArcThroughThreePointsInState3RefusesARadiusBeyondTheModel)
{
    StartArcBy3PtsInState3(zorv::BuiltInCategoryUniIdentities::BICU_PIPING_DEVICE);
    const quil::ITemporaryDimension* radius = Listed<quil::ITemporaryRadiusDimension>(0);
    ASSERT_NE(nullptr, radius);
    const zorv::ElementId id = radius->GetElementId();
    const std::vector<Vector3d> points = Proxy()->m_points;
    const std::vector<double> values = Values();

    struct Case
    {
        double value;
        Warnings warnings;
    };
    // 1e150: the radius is finite and its square too, but the circle's centre lies far beyond the model.
    const Case cases[] = {{1e300, kBeyondTheModel},
                          {1e150, kBeyondTheModel},
                          {3e9, kBeyondTheModel},
                          {kInf, kRefusedValue},
                          {kNaN, kRefusedValue}};
    // One drawing serves all the rows, since a refused radius leaves the points and the dimension
    // alone and the id read above stays usable. With 3e9 the centre would lie almost 3e9 from a
    // chord of 2000, so the limit is passed long before any arithmetic overflows.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "radius " << c.value);
        zorv::DebugMessageMgr::ClearWarnings();
        Editor()->RaiseEnterFinished(id, c.value);
        EXPECT_EQ(c.warnings, zorv::DebugMessageMgr::GetWarningMessages());
        EXPECT_EQ(0, m_client.enterFinishedCount);
        EXPECT_EQ(points, Proxy()->m_points);
        managertest::ExpectValues(values, Values());
        EXPECT_TRUE(NothingLeftTheNumbers());
    }

    // The next move rebuilds the arc's dimensions from the cursor, finite as ever.
    Move(2000.0, 1700.0);
    EXPECT_TRUE(NothingLeftTheNumbers());

    // A radius within the model still moves the on-arc point.
    const quil::ITemporaryDimension* rebuilt = Listed<quil::ITemporaryRadiusDimension>(0);
    // The move rebuilt the dimensions, so the radius is looked up again and the id from before the
    // move is no longer used.
    ASSERT_NE(nullptr, rebuilt);
    const zorv::ElementId rebuiltId = rebuilt->GetElementId();
    zorv::DebugMessageMgr::ClearWarnings();
    Editor()->RaiseEnterFinished(rebuiltId, 1500.0);
    // The count is exactly one because the client heard nothing of the five refused entries. 1500
    // is accepted as it is above half the chord, 1000, and keeps the centre close by.
    EXPECT_EQ(1, m_client.enterFinishedCount);
    ASSERT_NE(nullptr, DimensionById(rebuiltId));
    EXPECT_NEAR(1500.0, DimensionById(rebuiltId)->GetValue(), 1e-6);
    EXPECT_TRUE(NothingLeftTheNumbers());
}

TEST_F(TypedValueTest, AnArcByCentreAndEndKeepsItsStartAfterAHugeLengthInState2)
{
    StartArcByCentreAndEnd(false);
    const std::vector<zorv::ElementId> listed = ListedIds();
    ASSERT_EQ(1u, listed.size());
    const std::vector<Vector3d> points = Proxy()->m_points;

    Editor()->RaiseEnterFinished(listed[0], 1e300);
    EXPECT_EQ(kBeyondTheModel, zorv::DebugMessageMgr::GetWarningMessages());
    EXPECT_EQ(0, m_client.enterFinishedCount);
    EXPECT_EQ(points, Proxy()->m_points);

    // Going on to the third point shows that the refusal left the drawing usable, and that the
    // next step starts from the kept points and not from the huge length still in the record.
    m_opManager->SetDriveObjectStatus(quil::SelectingThirdPoint);
    Move(2000.0, 2600.0);
    ASSERT_EQ(3u, Proxy()->m_points.size());
    EXPECT_EQ(points[0], Proxy()->m_points[0]);
    EXPECT_EQ(points[1], Proxy()->m_points[1]);
    ASSERT_NE(nullptr, Listed<quil::ITemporaryRadiusDimension>(0));
    // 2000 is the distance from the centre (1000, 1000) to the kept start (3000, 1000). Had the
    // refused length moved the start, the radius would show it.
    EXPECT_NEAR(2000.0, Listed<quil::ITemporaryRadiusDimension>(0)->GetValue(), 1e-6);
    EXPECT_TRUE(NothingLeftTheNumbers());

    // In state 3 the typed angle needs only to be a number.
    const quil::ITemporaryDimension* sweep = Listed<quil::ITemporaryArcBy3PtsDimension>(0);
    ASSERT_NE(nullptr, sweep);
    for (const double value : {kNaN, kInf})
    {
        zorv::DebugMessageMgr::ClearWarnings();
        const std::vector<Vector3d> before = Proxy()->m_points;
        Editor()->RaiseEnterFinished(sweep->GetElementId(), value);
        EXPECT_EQ(kRefusedValue, zorv::DebugMessageMgr::GetWarningMessages());
        EXPECT_EQ(before, Proxy()->m_points);
    }
    zorv::DebugMessageMgr::ClearWarnings();
    // Whether so large an angle is applied is left open here. The test only requires that the
    // points and the dimensions stay finite afterwards.
    Editor()->RaiseEnterFinished(sweep->GetElementId(), 1e300);
    EXPECT_TRUE(NothingLeftTheNumbers());
}

// Called directly, every drive object's Update refuses a value that is no number and records nothing.
TEST_F(TypedValueTest, UpdateRefusesANonFiniteValueOnEveryDriveObject)
{
    // In the row with selected set, drawing is not read; it is filled in only because the
    // aggregate needs a value there.
    struct Kind
    {
        const char* name;
        bool selected;
        Drawing drawing;
    };
    const Kind kinds[] = {
        {"selected device", true, Drawing::Point},
        {"point proxy", false, Drawing::Point},
        {"line proxy", false, Drawing::Line},
        {"arc through three points", false, Drawing::ArcBy3Pts},
        {"arc by centre and end", false, Drawing::ArcByCentreAndEnd},
    };
    for (const Kind& kind : kinds)
    {
        for (const double value : {kNaN, kInf, -kInf})
        {
            SCOPED_TRACE(testing::Message() << kind.name << " " << value);
            TearDown();
            SetUp();
            if (kind.selected)
            {
                Scene::Select({m_device});
            }
            else
            {
                Start(kind.drawing);
            }
            quil::TemporaryDimensionDriveObjectBase* driveObject = DriveObjectBase();
            ASSERT_NE(nullptr, driveObject);
            // A copy of the list, so the loop below runs over a fixed set of dimensions whatever
            // Update does to the drive object's own list.
            const std::vector<quil::ITemporaryDimension*> listed = driveObject->GetTemporaryDimensions();
            ASSERT_FALSE(listed.empty());
            // A selected device has no proxy and so no points to keep. The empty vector stands in
            // for them, and the comparison at the end is skipped.
            const std::vector<Vector3d> points = Proxy() ? Proxy()->m_points : std::vector<Vector3d>{};
            const std::vector<double> values = Values();
            zorv::DebugMessageMgr::ClearWarnings();

            // The log is not cleared between dimensions, so the expected list grows with each one.
            // Two dimensions on the selected device give two warnings; a line proxy with one
            // dimension also gives two, the refusal and then the failed Update.
            Warnings expected;
            for (quil::ITemporaryDimension* dimension : listed)
            {
                EXPECT_FALSE(
                    driveObject->Update(Scene::GetModelView(m_view), dimension->GetElementId(), value));
                // The id is checked as well as the value, because recording one without the other
                // would leave the drive object pointing at a dimension that was not edited.
                EXPECT_EQ(zorv::ElementId::InvalidID, driveObject->GetDimensionId());
                EXPECT_EQ(0.0, driveObject->m_dimensionValue);
                expected.push_back(L"输入值无效");
                if (!kind.selected)
                {
                    expected.push_back(L"Update 失败");
                }
            }
            EXPECT_EQ(expected, zorv::DebugMessageMgr::GetWarningMessages());
            if (Proxy())
            {
                EXPECT_EQ(points, Proxy()->m_points);
            }
            managertest::ExpectValues(values, Values());
        }
    }
}

// A value put past Update straight into the record is refused by each calculator, which leaves its points.
TEST_F(TypedValueTest, EachCalculatorRefusesANonFiniteRecordedValue)
{
    using Calculate = bool (*)(zorv::IModelView*, quil::TemporaryDimensionProxyDriveObjectBase*);
    // The calculators are reached through a common function pointer type, so one loop can drive
    // all four with the same checks.
    struct Case
    {
        const char* name;
        Drawing drawing;
        Calculate calculate;
    };
    const Case cases[] = {
        {"point", Drawing::Point, &quil::ProxyDriveObjectPointCalculator::Calculate},
        {"line", Drawing::Line, &quil::ProxyDriveObjectLinearCalculator::Calculate},
        {"arc through three points", Drawing::ArcBy3Pts,
         &quil::ProxyDriveObjectArcBy3PtsCalculator::Calculate},
        {"arc by centre and end", Drawing::ArcByCentreAndEnd,
         &quil::ProxyDriveObjectArcByCenterEndPtCalculator::Calculate},
    };
    for (const Case& c : cases)
    {
        for (const double value : {kNaN, kInf, -kInf})
        {
            SCOPED_TRACE(testing::Message() << c.name << " " << value);
            TearDown();
            SetUp();
            Start(c.drawing);
            quil::TemporaryDimensionProxyDriveObjectBase* proxy = Proxy();
            ASSERT_NE(nullptr, proxy);
            const std::vector<Vector3d> points = proxy->m_points;
            const std::vector<double> values = Values();

            // Every listed dimension that the calculator acts on.
            for (quil::ITemporaryDimension* dimension : proxy->GetTemporaryDimensions())
            {
                // Set for a dimension of the arc through three points that is not a radius. Such a
                // dimension is skipped, since only the radius is put to that calculator here.
                const bool radiusIntoArc3Pts = c.drawing == Drawing::ArcBy3Pts &&
                                               !zorv::Query<quil::ITemporaryRadiusDimension>(dimension);
                if (radiusIntoArc3Pts)
                {
                    continue;
                }
                // The id and the value are written as a pair because the calculator takes both
                // from the record: which dimension is meant and what was typed. Update cannot be
                // used to set them, as it would refuse the value first.
                proxy->m_dimensionId = dimension->GetElementId();
                proxy->m_dimensionValue = value;
                // Both logs are emptied for each dimension, because the checks below count the
                // messages of one call.
                zorv::DebugMessageMgr::ClearWarnings();
                zorv::NotificationUtils::ClearNotifications();
                EXPECT_FALSE(c.calculate(Scene::GetModelView(m_view), proxy));
                // A radius of -inf is below half the chord: that refusal, with its notification, comes first.
                const bool belowHalfTheChord = c.drawing == Drawing::ArcBy3Pts && value < 0.0;
                // Of the three values only -inf is below zero; NaN compares false and so expects
                // the ordinary refusal, as +inf does. The arc's -inf row thus expects no warning
                // and one notification, and the other rows one warning and no notification.
                EXPECT_EQ(belowHalfTheChord ? Warnings{} : kRefusedValue,
                          zorv::DebugMessageMgr::GetWarningMessages());
                EXPECT_EQ(belowHalfTheChord ? 1u : 0u, zorv::NotificationUtils::GetNotifications().size());
            }
            // Checked once after all the dimensions, which is enough: a point moved by any of the
            // calls would still differ, as nothing in the loop puts the points back.
            EXPECT_EQ(points, proxy->m_points);
            managertest::ExpectValues(values, Values());
        }
    }
}

} // namespace
} // namespace robustnesstest

// Strategy groups built from the building-services behaviour file.

#include "BehaviorFileTestSupport.h"

#include "references/BraskBehaviorConfigReader.h"
#include "references/BraskTemporaryDimensionBehaviorConfig.h"

#include "brask/Brask.h"
#include "platform/Os.h"
#include "platform/testing/Scene.h"
#include "quil/Models.h"
#include "zorv/DevService.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

using namespace strategiestest;
using namespace zorv::BuiltInCategoryUniIdentities;
using quil::TemporaryDimensionStrategyLevels;

// The names a group returns from GetStrategies. In the file's mask, bit 1 puts SC in the first
// level, bit 2 puts PC there and bit 4 puts WSF there; the expected levels below list them in that
// order.
const std::wstring SC = L"SameCategory";
const std::wstring PC = L"PositionComponent";
const std::wstring WSF = L"WallSideFace";
// Must match the registered name of the debug switch exactly, since both SetOn and Find look it up
// by this text.
const std::wstring RefScopeSwitch = L"BraskTemporaryDimensionRefScope";

// What the group is asked for.
enum class Subject
{
    // The Category entries pass a category and no element; the Element entries pass an invalid
    // category and an element, so the category has to come from the element itself.
    PointFamilyCategory,
    PointFamilyElement,
    PipingDeviceCategory,
    HvacDeviceElement,
    PipeCategory,
    PipeElement,
    DuctElement,
    // The only entry for which a riser record can apply, because being a riser depends on the
    // element's geometry and a bare category carries none.
    RiserElement,
    GridCategory,
    GridElement,
    ReferencePlaneCategory,
    WallCategory,
    ElementWithoutBasicInformation,
};

// Builds one element for each kind of request and keeps the behaviour file in a directory of its
// own. The mask in brask::s_lastStrategyValue is module-wide and survives from test to test, so a
// test that depends on it calls StartFrom first.
class BehaviorConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::testing::ResetWorld();
        m_pView = m_scene.AddPlanView();
        m_pPointFamily = m_scene.AddPointFamily({100.0, 100.0, 0.0}, zorv::Vector3d::UnitX);
        m_pHvacDevice = m_scene.AddDevice({300.0, 100.0, 0.0}, zorv::Vector3d::UnitX, BICU_HVAC_DEVICE);
        m_pPipe = m_scene.AddPipe({0.0, 500.0, 0.0}, {1000.0, 500.0, 0.0});
        m_pDuct = m_scene.AddPipe({0.0, 700.0, 0.0}, {1000.0, 700.0, 0.0}, BICU_HVAC_CURVE);
        // Start and end differ only in z, from 0 to 3000, which makes this pipe vertical and so a
        // riser. The pipe and the duct above run along x.
        m_pRiser = m_scene.AddPipe({200.0, 200.0, 0.0}, {200.0, 200.0, 3000.0});
        m_pGrid = m_scene.AddGrid({0.0, -1000.0, 0.0}, {0.0, 1000.0, 0.0});
        // Created like m_pPointFamily and then stripped of its basic information, so the two
        // differ in nothing but position and that data.
        m_pBare = m_scene.AddPointFamily({500.0, 100.0, 0.0}, zorv::Vector3d::UnitX);
        platform::testing::Scene::RemoveBasicInformation(m_pBare);
    }

    // The switch belongs to the process, not to the fixture, so it must not stay on for the next
    // test.
    void TearDown() override { zorv::DebugMode::SetOn(RefScopeSwitch, false); }

    // Gives s_lastStrategyValue a known value by reading a point record.
    void StartFrom(int32_t value)
    {
        // The record stays in the file after this call. A test that wants other content, or no
        // file, has to write or remove it afterwards.
        m_files.Write(Root(Record(PointRecordName, std::to_string(value))));
        brask::UtilGetStrategyGroupByConfig(BICU_POINT_FAMILY, nullptr);
        // A fatal assertion in a helper leaves only the helper, so the calling test runs on after
        // a failure here.
        ASSERT_EQ(brask::s_lastStrategyValue, value);
    }

    // Turns a subject into the matching call. The mask is read from the file during the call, so
    // the file and the switch must be set up before it.
    zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyGroup> GroupOf(Subject subject) const
    {
        const zorv::UniIdentity invalid = zorv::UniIdentity::InvalidUid;
        switch (subject)
        {
        case Subject::PointFamilyCategory:
            return brask::UtilGetStrategyGroupByConfig(BICU_POINT_FAMILY, nullptr);
        case Subject::PointFamilyElement:
            return brask::UtilGetStrategyGroupByConfig(invalid, m_pPointFamily);
        case Subject::PipingDeviceCategory:
            return brask::UtilGetStrategyGroupByConfig(BICU_PIPING_DEVICE, nullptr);
        case Subject::HvacDeviceElement:
            return brask::UtilGetStrategyGroupByConfig(invalid, m_pHvacDevice);
        case Subject::PipeCategory:
            return brask::UtilGetStrategyGroupByConfig(BICU_PIPING_CURVE, nullptr);
        case Subject::PipeElement:
            return brask::UtilGetStrategyGroupByConfig(invalid, m_pPipe);
        case Subject::DuctElement:
            return brask::UtilGetStrategyGroupByConfig(invalid, m_pDuct);
        case Subject::RiserElement:
            return brask::UtilGetStrategyGroupByConfig(invalid, m_pRiser);
        case Subject::GridCategory:
            return brask::UtilGetStrategyGroupByConfig(BICU_NEW_GRID, nullptr);
        case Subject::GridElement:
            return brask::UtilGetStrategyGroupByConfig(invalid, m_pGrid);
        case Subject::ReferencePlaneCategory:
            return brask::UtilGetStrategyGroupByConfig(BICU_REFERENCE_PLANE, nullptr);
        case Subject::WallCategory:
            return brask::UtilGetStrategyGroupByConfig(BICU_WALL, nullptr);
        case Subject::ElementWithoutBasicInformation:
            return brask::UtilGetStrategyGroupByConfig(invalid, m_pBare);
        }
        // Reached only for a value outside the enum; the empty pointer then fails the caller's
        // ASSERT_TRUE.
        return {};
    }

    platform::testing::Scene m_scene;
    // Its constructor redirects the executable path before SetUp runs, and its destructor restores
    // the path after TearDown.
    BehaviorFileDirectory m_files;
    zorv::IUiView* m_pView = nullptr;
    zorv::IElement* m_pPointFamily = nullptr;
    zorv::IElement* m_pHvacDevice = nullptr;
    zorv::IElement* m_pPipe = nullptr;
    zorv::IElement* m_pDuct = nullptr;
    zorv::IElement* m_pRiser = nullptr;
    zorv::IElement* m_pGrid = nullptr;
    zorv::IElement* m_pBare = nullptr;
};

// Runs one request per case from the same starting mask and checks both the resulting levels and
// the mask left behind, because the two can differ.
TEST_F(BehaviorConfigTest, StrategyGroupFollowsTheFile)
{
    struct Case
    {
        const char* label;
        // No value: no file at all.
        std::optional<std::string> file;
        bool switchOn;
        Subject subject;
        TemporaryDimensionStrategyLevels expected;
        // The stored mask after the request. It stays at the starting 255 when no matching record
        // was read, and becomes 0 when a matching record had no usable number.
        int32_t expectedLastValue;
    };
    const std::string point3 = Record(PointRecordName, "3");
    // The attribute is written in decimal: 65 is 0x41, that is 0x40 plus 1.
    const std::string curve41 = Record(CurveRecordName, "65");
    // Bit 0x40 asks for WSF in the second level, but bit 4 takes precedence. So 0x41 gives SC
    // first and WSF second, 0x44 gives WSF in the first level only, and 255 gives all three in the
    // first level with an empty second. 0x1B8 contains none of 1, 2, 4 and 0x40, so both levels
    // stay empty although the value is stored. Grids and reference planes get PC, then SC,
    // whatever the mask.
    const std::vector<Case> cases = {
        {"no file", std::nullopt, false, Subject::PointFamilyCategory, {{SC, PC, WSF}, {}}, 255},
        {"point record 3", Root(point3), false, Subject::PointFamilyCategory, {{SC, PC}, {}}, 3},
        {"point record 3, asked with the element",
         Root(point3),
         false,
         Subject::PointFamilyElement,
         {{SC, PC}, {}},
         3},
        {"point record serves devices",
         Root(Record(PointRecordName, "2")),
         false,
         Subject::PipingDeviceCategory,
         {{PC}, {}},
         2},
        {"point record serves devices asked with the element",
         Root(Record(PointRecordName, "4")),
         false,
         Subject::HvacDeviceElement,
         {{WSF}, {}},
         4},
        {"curve record 0x41", Root(curve41), false, Subject::PipeCategory, {{SC}, {WSF}}, 0x41},
        {"curve record 0x44",
         Root(Record(CurveRecordName, "68")),
         false,
         Subject::PipeElement,
         {{WSF}, {}},
         0x44},
        {"curve record serves ducts",
         Root(Record(CurveRecordName, "64")),
         false,
         Subject::DuctElement,
         {{}, {WSF}},
         0x40},
        {"riser without its record takes the curve mask",
         Root(curve41),
         false,
         Subject::RiserElement,
         {{SC}, {WSF}},
         0x41},
        {"riser with its record",
         Root(curve41 + Record(RiserRecordName, "2")),
         false,
         Subject::RiserElement,
         {{PC}, {}},
         2},
        {"category-only curve request takes no riser record",
         Root(curve41 + Record(RiserRecordName, "2")),
         false,
         Subject::PipeCategory,
         {{SC}, {WSF}},
         0x41},
        {"first of two records of one name",
         Root(Record(PointRecordName, "1", "B") + Record(PointRecordName, "2", "A")),
         false,
         Subject::PointFamilyCategory,
         {{SC}, {}},
         1},
        {"records of other kinds are skipped",
         Root(curve41 + Record(PointRecordName, "2")),
         false,
         Subject::PointFamilyCategory,
         {{PC}, {}},
         2},
        {"wrong root",
         "<Config>" + point3 + "</Config>",
         false,
         Subject::PointFamilyCategory,
         {{SC, PC, WSF}, {}},
         255},
        {"record outside the root",
         Root("<Group>" + point3 + "</Group>"),
         false,
         Subject::PointFamilyCategory,
         {{SC, PC, WSF}, {}},
         255},
        {"name differing in case",
         Root(Record("pointPositionTemporaryDimensionReferenceStrategy", "3")),
         false,
         Subject::PointFamilyCategory,
         {{SC, PC, WSF}, {}},
         255},
        {"name with a blank",
         Root(Record(PointRecordName + " ", "3")),
         false,
         Subject::PointFamilyCategory,
         {{SC, PC, WSF}, {}},
         255},
        {"record without value",
         Root("<ConfigRecord type=\"0\" name=\"" + PointRecordName + "\"/>"),
         false,
         Subject::PointFamilyCategory,
         {{}, {}},
         0},
        {"value that is no number",
         Root(Record(PointRecordName, "all")),
         false,
         Subject::PointFamilyCategory,
         {{}, {}},
         0},
        {"other bits leave the group alone",
         Root(Record(PointRecordName, "0x1B8")),
         false,
         Subject::PointFamilyCategory,
         {{}, {}},
         0x1B8},
        {"malformed file",
         "<ConfigRoot><ConfigRecord name=",
         false,
         Subject::PointFamilyCategory,
         {{SC, PC, WSF}, {}},
         255},
        {"empty file", "", false, Subject::PointFamilyCategory, {{SC, PC, WSF}, {}}, 255},
        {"switch on widens the mask, the stored value follows the file",
         Root(point3),
         true,
         Subject::PointFamilyCategory,
         {{SC, PC, WSF}, {}},
         3},
        {"switch on for a riser",
         Root(curve41 + Record(RiserRecordName, "0")),
         true,
         Subject::RiserElement,
         {{SC, PC, WSF}, {}},
         0},
        {"grid whatever the file and the switch",
         Root(point3 + curve41),
         true,
         Subject::GridCategory,
         {{PC}, {SC}},
         255},
        {"grid asked with the element", Root(point3), false, Subject::GridElement, {{PC}, {SC}}, 255},
        {"reference plane", Root(point3), false, Subject::ReferencePlaneCategory, {{PC}, {SC}}, 255},
        {"other category", Root(point3), true, Subject::WallCategory, {{}, {}}, 255},
        {"element without basic information",
         Root(point3),
         false,
         Subject::ElementWithoutBasicInformation,
         {{}, {}},
         255},
    };

    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.label);
        // Without this the mask of the previous case would carry over, and the cases that expect
        // 255 would see that case's value instead.
        StartFrom(255);
        if (testCase.file)
        {
            m_files.Write(*testCase.file);
        }
        else
        {
            // StartFrom has just written a file with 255, so the case without a file has to delete
            // it.
            m_files.Remove();
        }
        zorv::DebugMode::SetOn(RefScopeSwitch, testCase.switchOn);

        zorv::OwnerPtr<quil::ITemporaryDimensionReferenceStrategyGroup> opGroup = GroupOf(testCase.subject);
        // Switched off before the assertions, so that a fatal failure cannot leave the switch on
        // for the StartFrom of a later case.
        zorv::DebugMode::SetOn(RefScopeSwitch, false);

        // Guards the dereferences below; a failure here ends the whole test and the remaining
        // cases do not run.
        ASSERT_TRUE(opGroup);
        EXPECT_EQ(opGroup->GetStrategies(), testCase.expected);
        // One filled level is enough: mask 0x40 leaves the first level empty and still counts as
        // having a strategy.
        EXPECT_EQ(opGroup->HasStrategy(), !testCase.expected[0].empty() || !testCase.expected[1].empty());
        EXPECT_EQ(brask::s_lastStrategyValue, testCase.expectedLastValue);
    }
    // Covers all cases together: malformed, empty and absent files fall back to the stored mask
    // without raising a warning.
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarnings().empty());
}

// There is a single stored mask for points, curves and risers, not one per kind, so the order of
// requests matters. The trace is 255, then 3 from a point record, used by a pipe and a riser, then
// 4 from a curve record, used by a point.
TEST_F(BehaviorConfigTest, KindWithoutRecordTakesTheMaskReadLastForAnyKind)
{
    StartFrom(255);
    m_files.Write(Root(Record(PointRecordName, "3")));
    EXPECT_EQ(GroupOf(Subject::PointFamilyCategory)->GetStrategies(),
              (TemporaryDimensionStrategyLevels{{SC, PC}, {}}));

    // The file has no curve record: the point mask carries over.
    EXPECT_EQ(GroupOf(Subject::PipeElement)->GetStrategies(),
              (TemporaryDimensionStrategyLevels{{SC, PC}, {}}));

    // Without any file, too.
    m_files.Remove();
    // The riser has neither its own record nor a curve record to fall back on, so the 3 read for
    // the point still applies.
    EXPECT_EQ(GroupOf(Subject::RiserElement)->GetStrategies(),
              (TemporaryDimensionStrategyLevels{{SC, PC}, {}}));
    EXPECT_EQ(brask::s_lastStrategyValue, 3);

    // A curve record read now carries over to points.
    m_files.Write(Root(Record(CurveRecordName, "4")));
    EXPECT_EQ(GroupOf(Subject::PipeCategory)->GetStrategies(), (TemporaryDimensionStrategyLevels{{WSF}, {}}));
    m_files.Remove();
    EXPECT_EQ(GroupOf(Subject::PointFamilyElement)->GetStrategies(),
              (TemporaryDimensionStrategyLevels{{WSF}, {}}));
    EXPECT_EQ(brask::s_lastStrategyValue, 4);
}

// The path stays the same and only the content changes from 1 to 2, so a result cached by path
// would still give SC at the second request.
TEST_F(BehaviorConfigTest, FileIsReadAgainOnEveryRequest)
{
    StartFrom(255);
    m_files.Write(Root(Record(PointRecordName, "1")));
    EXPECT_EQ(GroupOf(Subject::PointFamilyCategory)->GetStrategies(),
              (TemporaryDimensionStrategyLevels{{SC}, {}}));
    m_files.Write(Root(Record(PointRecordName, "2")));
    EXPECT_EQ(GroupOf(Subject::PointFamilyCategory)->GetStrategies(),
              (TemporaryDimensionStrategyLevels{{PC}, {}}));
}

// UtilGetStrategyValueByConfig only looks a value up; the stored mask is its fallback and changes
// only when a group is requested.
TEST_F(BehaviorConfigTest, StrategyValueByKind)
{
    // 7 differs from each value written below (1, 2, 0x44 and 9), so a fallback cannot be mistaken
    // for a match.
    StartFrom(7);
    m_files.Write(Root(Record(PointRecordName, "1") + Record(CurveRecordName, "2") +
                       Record(RiserRecordName, "0x44") + Record("OtherStrategy", "9")));
    // Kind 0 selects the point record, 1 the curve record and 2 the riser record. The hexadecimal
    // text 0x44 is read as a number as well.
    EXPECT_EQ(brask::UtilGetStrategyValueByConfig(0), 1);
    EXPECT_EQ(brask::UtilGetStrategyValueByConfig(1), 2);
    EXPECT_EQ(brask::UtilGetStrategyValueByConfig(2), 0x44);
    // Other kinds match nothing and reading stores nothing.
    EXPECT_EQ(brask::UtilGetStrategyValueByConfig(3), 7);
    EXPECT_EQ(brask::UtilGetStrategyValueByConfig(-1), 7);
    // Still 7 after five lookups, three of which found a record.
    EXPECT_EQ(brask::s_lastStrategyValue, 7);
}

// pugixml detects the encoding: UTF-16 with a byte-order mark and names outside ASCII.
TEST_F(BehaviorConfigTest, Utf16FileWithNonAsciiNamesIsRead)
{
    const std::u16string text =
        u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
        u"<ConfigRoot>"
        u"<ConfigRecord type=\"设备\" name=\"点位临时尺寸\" value=\"1\"/>"
        u"<ConfigRecord type=\"点\" name=\"PointPositionTemporaryDimensionReferenceStrategy\" "
        u"value=\"2\"/>"
        u"</ConfigRoot>";
    // FF FE is the byte-order mark for little-endian UTF-16, so each unit below must follow with
    // its low byte first.
    std::string bytes = "\xFF\xFE";
    // Splitting the units by hand gives the same bytes on any host. For example '<' (0x003C)
    // becomes 3C 00; the string therefore contains zero bytes and must be written by length.
    for (const char16_t unit : text)
    {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>((unit >> 8) & 0xFF));
    }
    StartFrom(255);
    m_files.Write(bytes);

    std::vector<brask::BraskBehaviorConfigRecord> records;
    ASSERT_TRUE(brask::BraskBehaviorConfigReader::ReadRecords(
        m_files.GetDirectory() + L"brask_behavior_config.xml", records));
    // The reader returns every record in file order, including those whose names no strategy uses;
    // choosing by name happens later.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].type, L"设备");
    EXPECT_EQ(records[0].name, L"点位临时尺寸");
    EXPECT_EQ(records[0].value, 1);
    EXPECT_EQ(records[1].type, L"点");

    // Only the second record's name matches, so its 2 gives PC. Taking the first record's 1 would
    // give SC.
    EXPECT_EQ(GroupOf(Subject::PointFamilyCategory)->GetStrategies(),
              (TemporaryDimensionStrategyLevels{{PC}, {}}));
}

TEST_F(BehaviorConfigTest, ReaderGivesNothingForFilesThatFailToLoad)
{
    // Starts with a stale entry, so the emptiness check below proves that a failed read clears the
    // caller's vector.
    std::vector<brask::BraskBehaviorConfigRecord> records{{L"t", L"n", 1}};
    const std::wstring path = m_files.GetDirectory() + L"brask_behavior_config.xml";

    m_files.Remove();
    EXPECT_FALSE(brask::BraskBehaviorConfigReader::ReadRecords(path, records));
    EXPECT_TRUE(records.empty());

    // The record element is opened but never closed, so the end tag of the root does not match and
    // parsing fails.
    m_files.Write("<ConfigRoot><ConfigRecord name=\"x\" value=\"1\"></ConfigRoot>");
    EXPECT_FALSE(brask::BraskBehaviorConfigReader::ReadRecords(path, records));

    m_files.Write("");
    EXPECT_FALSE(brask::BraskBehaviorConfigReader::ReadRecords(path, records));

    // The length is given because the text starts with a zero byte, at which a plain C string
    // would end: three control bytes and seven letters make 10.
    m_files.Write(std::string("\x00\x01\x02garbage", 10));
    EXPECT_FALSE(brask::BraskBehaviorConfigReader::ReadRecords(path, records));

    // A record without attributes reads as empty strings and 0.
    m_files.Write(Root("<ConfigRecord/>"));
    // Missing attributes are not an error; the record is kept with default values.
    ASSERT_TRUE(brask::BraskBehaviorConfigReader::ReadRecords(path, records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].type, L"");
    EXPECT_EQ(records[0].name, L"");
    EXPECT_EQ(records[0].value, 0);
}

// The result runs up to and including the last '/', so a file name can be appended directly.
// Without a '/' it is empty, and a backslash does not count as a separator.
TEST_F(BehaviorConfigTest, ExeDirectoryEndsAtTheLastSlash)
{
    struct Case
    {
        std::wstring executablePath;
        std::wstring expected;
    };
    // 302 characters with both slashes; the directory has to come back uncut.
    const std::wstring longDirectory = L"/" + std::wstring(300, L'd') + L"/";
    const std::vector<Case> cases = {
        {L"/opt/host/bin/host", L"/opt/host/bin/"},
        {L"/host", L"/"},
        {L"host", L""},
        {L"", L""},
        {L"/opt/host/", L"/opt/host/"},
        {L"C:\\host\\host.exe", L""},
        {longDirectory + L"host", longDirectory},
    };
    for (const Case& testCase : cases)
    {
        // Replaces the path set by m_files, so the behaviour file is no longer found through the
        // lookup for the rest of this test. The destructor of m_files resets it.
        platform::os::SetProcessExecutablePathForTesting(testCase.executablePath);
        EXPECT_EQ(brask::GetExeDirectory(), testCase.expected);
    }
}

// The texts are compared exactly, so rewording the switch means changing them here too; author and
// date only have to be filled in.
TEST_F(BehaviorConfigTest, RefScopeSwitchIsDescribed)
{
    const zorv::DebugMode* pSwitch = zorv::DebugMode::Find(RefScopeSwitch);
    // Fatal, because each check below dereferences the pointer.
    ASSERT_NE(pSwitch, nullptr);
    EXPECT_EQ(pSwitch->GetDescription(), L"机电带驱动临时尺寸全构件范围");
    EXPECT_EQ(pSwitch->GetGroup(), 25);
    EXPECT_EQ(pSwitch->GetRemark(), L"打开此开关，机电带驱动临时尺寸参考对象全范围设定");
    EXPECT_FALSE(pSwitch->GetAuthor().empty());
    EXPECT_FALSE(pSwitch->GetDate().empty());
    // Off is the state the other tests rely on.
    EXPECT_FALSE(pSwitch->IsOn());
}

} // namespace

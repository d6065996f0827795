// The example host's pictures: every shipped script drawn in process and read back as XML, the picture
// builder on a small real scene with real temporary dimensions, and the writers fed names that XML must
// escape.

#include "ExampleHost.h"
#include "ExamplePageWriter.h"
#include "ExamplePicture.h"
#include "ExampleSceneLoader.h"
#include "ExampleScript.h"
#include "ExampleSnapshot.h"
#include "ExampleSvgWriter.h"

#include "platform/testing/Scene.h"
#include "quil/TemporaryDimension.h"
#include "zorv/DevService.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using platform::testing::Scene;
using zorv::Coordinate3d;
using zorv::Vector3d;

// Binary mode keeps the line ends as stored, so a comparison with the printout is byte for byte. A
// file that cannot be opened gives an empty string, which then shows up as a difference.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The printed blocks: each starts with a line "[scene]", "[<line>]" or "[end]".
std::vector<std::string> SplitBlocks(const std::string& printout)
{
    std::vector<std::string> blocks;
    std::istringstream lines(printout);
    std::string line;
    while (std::getline(lines, line))
    {
        if (!line.empty() && line[0] == '[')
        {
            blocks.emplace_back();
        }
        // Text ahead of the first bracketed line belongs to no block and is dropped. The newline
        // that getline took off is put back, so a block ends in a newline even if the printout
        // does not.
        if (!blocks.empty())
        {
            blocks.back() += line + "\n";
        }
    }
    return blocks;
}

// Splits without keeping the line ends. A final newline adds no empty line: "a\nb\n" gives two
// lines.
std::vector<std::string> Lines(const std::string& block)
{
    std::vector<std::string> lines;
    std::istringstream stream(block);
    std::string line;
    while (std::getline(stream, line))
    {
        lines.push_back(line);
    }
    return lines;
}

// One dimension as read back from the printout. The value stays text, so it can be compared with
// the picture's attribute digit by digit. An empty owner means that neither "own" nor "ref" was
// printed.
struct PrintedDimension
{
    int index = 0;
    std::string owner;
    std::string kind;
    std::string value;
    std::string state;
};

// The dimension lines of a block: "    #<index> [own |ref ]<kind> <value>[ deg]: ...[  <mark>]".
std::vector<PrintedDimension> PrintedDimensions(const std::string& block)
{
    std::vector<PrintedDimension> dimensions;
    for (const std::string& line : Lines(block))
    {
        if (line.rfind("    #", 0) != 0)
        {
            continue;
        }
        // Cuts at the first colon and drops the five characters of the prefix. "    #3 own length
        // 2000.00: ..." leaves "3 own length 2000.00", read as index 3, owner own, kind length and
        // value 2000.00. A trailing "deg" stays unread.
        std::istringstream words(line.substr(0, line.find(':')).substr(5));
        PrintedDimension dimension;
        std::string word;
        words >> dimension.index >> word;
        if (word == "own" || word == "ref")
        {
            dimension.owner = word;
            words >> word;
        }
        dimension.kind = word;
        words >> dimension.value;
        // The marks stand behind the colon, so the whole line is searched and not the part cut out
        // above. A line with neither mark counts as listed.
        dimension.state = line.find("[not listed: left in the document]") != std::string::npos ? "not-listed"
                          : line.find("[invalid: not displayed]") != std::string::npos         ? "invalid"
                                                                                               : "listed";
        dimensions.push_back(dimension);
    }
    return dimensions;
}

// The indices named "#<n>" in a line.
std::set<int> NamedIndices(const std::string& line)
{
    std::set<int> indices;
    for (std::size_t at = line.find('#'); at != std::string::npos; at = line.find('#', at + 1))
    {
        std::size_t end = at + 1;
        while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end])))
        {
            ++end;
        }
        // A '#' with no digit behind it is skipped, which also keeps stoi from throwing on an
        // empty string. "#2, #10" gives {2, 10}, and an index named twice counts once.
        if (end > at + 1)
        {
            indices.insert(std::stoi(line.substr(at + 1, end - at - 1)));
        }
    }
    return indices;
}

// The label the picture must show, made from the printed text alone and not from the builder: a
// radius printed as 500.00 must read "R 500.00", and an angle or arc gets a degree sign.
std::string ExpectedLabel(const PrintedDimension& dimension)
{
    if (dimension.kind == "radius")
    {
        return "R " + dimension.value;
    }
    if (dimension.kind == "angle" || dimension.kind == "arc")
    {
        return dimension.value + "\u00B0";
    }
    return dimension.value;
}

// Compares whole words of the class attribute, so "dimension-value" does not pass for "dimension".
// A node without the attribute yields no words and therefore false.
bool HasClass(const pugi::xml_node& node, const std::string& cssClass)
{
    std::istringstream classes(node.attribute("class").value());
    std::string word;
    while (classes >> word)
    {
        if (word == cssClass)
        {
            return true;
        }
    }
    return false;
}

// Finds the groups at whatever depth they are nested. The returned nodes are handles into the
// document, which must outlive them.
std::vector<pugi::xml_node> DimensionGroups(const pugi::xml_document& svg)
{
    std::vector<pugi::xml_node> groups;
    for (const pugi::xpath_node& found : svg.select_nodes("//g"))
    {
        if (HasClass(found.node(), "dimension"))
        {
            groups.push_back(found.node());
        }
    }
    return groups;
}

// The XPath test compares the whole class attribute, so a further class on the text element would
// hide it here. If no such text exists, pugixml's null node gives an empty string and the
// comparison fails instead of crashing.
std::string DimensionText(const pugi::xml_node& group)
{
    return group.select_node(".//text[@class='dimension-value']").node().child_value();
}

// The view a shipped scene opens with: the centre of the viewport, world units per pixel, pixels.
struct ViewFrame
{
    double targetX;
    double targetY;
    double worldPerPixel;
    double width;
    double height;
};

struct ShippedScript
{
    const char* scene;
    const char* script;
    ViewFrame plan;
};

// googletest finds this function by argument-dependent lookup and uses it to show the script's
// name in its messages instead of the bytes of the struct.
void PrintTo(const ShippedScript& script, std::ostream* out)
{
    *out << script.script;
}

class ShippedScriptPictures : public ::testing::TestWithParam<ShippedScript>
{
protected:
    // Resetting on both sides keeps one script's world from reaching the next. TearDown also runs
    // when an ASSERT has ended the test body early.
    void SetUp() override { platform::testing::ResetWorld(); }
    void TearDown() override { platform::testing::ResetWorld(); }
};

// Runs the script as example_host --svg does and checks, step by step, that the page shows the printed
// block and the picture, and that each picture holds one group per printed dimension with its value, the
// selection, the open editor, the view and the drawing tool's cursor.
TEST_P(ShippedScriptPictures, EachStepIsDrawnWithWhatItPrinted)
{
    const ShippedScript& shipped = GetParam();
    const std::filesystem::path examples = QUIL_EXAMPLES_DIR;
    const std::filesystem::path directory = std::filesystem::path(QUIL_EXAMPLE_PICTURES_DIR) / shipped.script;
    // Pictures from an earlier run are removed, since a leftover file could stand in for one that
    // this run failed to write.
    std::filesystem::remove_all(directory);

    std::ostringstream out;
    {
        std::unique_ptr<ExampleScene> scene =
            ExampleSceneLoader::Load((examples / "scenes" / shipped.scene).string());
        const std::vector<ExampleStep> steps = ExampleScript::Load(
            (examples / "scripts" / (std::string(shipped.script) + ".script")).string(), *scene);
        ExamplePictureFolder folder(directory.string(), "the story");
        {
            // The host lives in its own scope so that it is gone before the document event is
            // fired, the same order as in main. The folder and the scene follow at the end of the
            // outer scope, before the files are read back.
            ExampleHost host(*scene, out, &folder);
            host.Run(steps);
        }
        scene->scene->FireDocumentEvent(2);
    }
    // Drawing leaves the printout as it is.
    EXPECT_EQ(out.str(), ReadFile(examples / "scripts" / (std::string(shipped.script) + ".expected")));

    pugi::xml_document page;
    ASSERT_TRUE(page.load_file((directory / "index.html").c_str())) << "index.html does not parse";
    EXPECT_STREQ(page.select_node("/html/head/title").node().child_value(), "the story");
    const pugi::xpath_node_set sections = page.select_nodes("/html/body/section");
    const std::vector<std::string> blocks = SplitBlocks(out.str());
    // The loop below indexes the sections by block number, so a differing count has to end the
    // test here.
    ASSERT_EQ(sections.size(), blocks.size());

    // These two variables carry the expected state from block to block, worked out from the step
    // texts alone. The pictures are held against it even at steps that say nothing about views or
    // tools.
    std::string activeView = "plan1";
    bool drawing = false;
    for (std::size_t i = 0; i < blocks.size(); ++i)
    {
        const std::string& block = blocks[i];
        const std::string first = Lines(block).front();
        SCOPED_TRACE(first);
        // "[12] move 100 200" gives the tag "12", the step text "move 100 200" and the picture
        // step-12.svg. Adding 2 skips the bracket and the space behind it. The line needs at least
        // one character after the bracket, or substr throws.
        const std::string tag = first.substr(1, first.find(']') - 1);
        const std::string stepText = first.substr(first.find(']') + 2);
        const std::string pictureName =
            tag == "scene" || tag == "end" ? tag + ".svg" : "step-" + tag + ".svg";

        // The page: in order, the step's line, its printed block, its picture.
        const pugi::xml_node section = sections[i].node();
        const std::string heading = section.child("h2").child_value();
        // Compares the tag together with its two brackets: for tag "12" these are the first four
        // characters, "[12]". The full heading is compared further down with the title inside the
        // picture.
        EXPECT_EQ(heading.substr(0, tag.size() + 2), "[" + tag + "]");
        EXPECT_EQ(std::string(section.select_node(".//pre").node().child_value()), block);
        EXPECT_EQ(std::string(section.select_node(".//img").node().attribute("src").value()), pictureName);

        pugi::xml_document svg;
        ASSERT_TRUE(svg.load_file((directory / pictureName).c_str())) << pictureName << " does not parse";
        EXPECT_EQ(std::string(svg.child("svg").child("title").child_value()), heading);

        // One group per printed dimension, carrying the printed value.
        const std::vector<PrintedDimension> printed = PrintedDimensions(block);
        const std::vector<pugi::xml_node> groups = DimensionGroups(svg);
        // Groups and printed dimensions are paired by position in the loop, so both lists must
        // have the same length and the same order.
        ASSERT_EQ(groups.size(), printed.size());
        for (std::size_t d = 0; d < printed.size(); ++d)
        {
            SCOPED_TRACE("#" + std::to_string(printed[d].index));
            const pugi::xml_node& group = groups[d];
            // The default of -1 matters: without it a missing attribute would read as 0 and pass
            // for dimension #0.
            EXPECT_EQ(group.attribute("data-index").as_int(-1), printed[d].index);
            EXPECT_EQ(std::string(group.attribute("data-kind").value()), printed[d].kind);
            EXPECT_EQ(std::string(group.attribute("data-owner").value()), printed[d].owner);
            EXPECT_EQ(std::string(group.attribute("data-value").value()), printed[d].value);
            EXPECT_EQ(std::string(group.attribute("data-state").value()), printed[d].state);
            // Both departures from the listed state, not listed and invalid, must carry the
            // warning class, and a listed dimension must not.
            EXPECT_EQ(HasClass(group, "warning"), printed[d].state != "listed");
            EXPECT_EQ(DimensionText(group), ExpectedLabel(printed[d]));
        }

        // The dimensions the editor opens on are marked; none once it closes.
        std::set<int> opened;
        bool editorNamed = false;
        for (const std::string& line : Lines(block))
        {
            if (line.rfind("  editor: opened on", 0) == 0)
            {
                editorNamed = true;
                // The set is replaced, not extended, so the last editor line of a block decides.
                // "closed" followed by "opened on #3" expects {3}; the reverse order expects no
                // marks.
                opened = NamedIndices(line);
            }
            else if (line == "  editor: closed")
            {
                editorNamed = true;
                opened.clear();
            }
        }
        // A block that does not mention the editor tells nothing about whether one is still open
        // from an earlier step, so the marks are compared just where the printout names it.
        if (editorNamed)
        {
            std::set<int> marked;
            for (const pugi::xml_node& group : groups)
            {
                if (std::string(group.attribute("data-editing").value()) == "true")
                {
                    marked.insert(group.attribute("data-index").as_int());
                }
            }
            EXPECT_EQ(marked, opened);
        }

        // The selected elements are highlighted, and only they.
        if (stepText.rfind("select", 0) == 0)
        {
            // The names follow the six characters of "select". A bare "select" leaves this set
            // empty, so the picture must then highlight nothing. With sets, neither the order nor
            // a repeated name matters.
            std::set<std::string> expected;
            std::istringstream words(stepText.substr(6));
            std::string word;
            while (words >> word)
            {
                expected.insert(word);
            }
            std::set<std::string> highlighted;
            for (const pugi::xpath_node& found : svg.select_nodes("//g[@data-name]"))
            {
                if (HasClass(found.node(), "selected"))
                {
                    highlighted.insert(found.node().attribute("data-name").value());
                }
            }
            EXPECT_EQ(highlighted, expected);
        }

        // The active view, and the note on a 3D view.
        if (stepText.rfind("activate ", 0) == 0)
        {
            // Nine characters make up "activate ", so "activate iso" leaves "iso". The name holds
            // for later blocks too, until another activate or a close-view; the empty name stands
            // for no active view.
            activeView = stepText.substr(9);
        }
        else if (stepText == "close-view")
        {
            activeView.clear();
        }
        const std::string subtitle = svg.select_node("//text[@class='subtitle']").node().child_value();
        if (activeView.empty())
        {
            EXPECT_EQ(subtitle, "no active view");
        }
        else
        {
            // Finding the text at position 0 is a starts-with test. The " (" behind the name keeps
            // "plan1" from matching a view called "plan10".
            EXPECT_EQ(subtitle.rfind("view " + activeView + " (", 0), 0u) << subtitle;
        }
        const bool noted =
            !svg.select_node("//text[@class='note' and starts-with(., 'A 3D view')]").node().empty();
        // Checked in both directions: a 3D view without the note fails, and so does the note on a
        // view of another kind.
        EXPECT_EQ(noted, subtitle.find("(3D)") != std::string::npos);

        // A drawing tool shows its cursor where the mouse went, on the view's right and up directions.
        // A started tool draws until a selection takes over or the manager goes.
        if (stepText.rfind("start ", 0) == 0)
        {
            // A start counts just when the block prints that Init returned true. A start that
            // fails sets the flag to false even if a tool was drawing before.
            drawing = block.find("  Init -> true\n") != std::string::npos;
        }
        else if ((stepText.rfind("select ", 0) == 0) || tag == "end")
        {
            drawing = false;
        }
        const pugi::xml_node proxy = svg.select_node("//g[@class='proxy']").node();
        // Compared at every block, so a proxy left over after a selection or at the end is caught,
        // as is one that vanishes between two moves.
        EXPECT_EQ(!proxy.empty(), drawing);
        double x = 0.0;
        double y = 0.0;
        // sscanf returns 2 when both coordinates were read, so other steps skip this check. It is
        // limited to plan1 because the frame in the parameter describes that view alone.
        if (drawing && activeView == "plan1" && std::sscanf(stepText.c_str(), "move %lf %lf", &x, &y) == 2)
        {
            const pugi::xml_node cursor = proxy.select_node("g[@class='cursor']/circle").node();
            ASSERT_FALSE(cursor.empty());
            const ViewFrame& view = shipped.plan;
            // With the centre at (5000, 4000), 10 units per pixel and 1000 x 800 pixels, "move
            // 6000 3000" must put the cursor at 500 + 100 = 600 across and 400 + 100 = 500 down.
            // Pixel rows grow downwards, hence the minus for y. Rounding to a tenth of a pixel is
            // off by at most 0.05 and stays within the tolerance.
            EXPECT_NEAR(cursor.attribute("cx").as_double(),
                        view.width / 2 + (x - view.targetX) / view.worldPerPixel, 0.051);
            EXPECT_NEAR(cursor.attribute("cy").as_double(),
                        view.height / 2 - (y - view.targetY) / view.worldPerPixel, 0.051);
        }
    }
    // A warning does not fail a test by itself, so the collected messages are looked at once the
    // whole script has run.
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarningMessages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, ShippedScriptPictures,
    ::testing::Values(ShippedScript{"plan-room.scene", "select-and-type", {5000, 4000, 10, 1000, 800}},
                      ShippedScript{"plan-room.scene", "draw-line", {5000, 4000, 10, 1000, 800}},
                      ShippedScript{"plan-services.scene", "draw-point-and-arc", {3000, 2000, 5, 1200, 800}}),
    [](const ::testing::TestParamInfo<ShippedScript>& info)
    {
        // googletest accepts letters, digits and underscores in a parameterized test's name, so
        // "select-and-type" becomes "select_and_type". The names must also differ from one
        // another.
        std::string name = info.param.script;
        for (char& c : name)
        {
            c = c == '-' ? '_' : c;
        }
        return name;
    });

// A small real scene: a plan view 400 x 300 pixels at 10 units per pixel about (2000, 1000), so that
// (x, y) lies at pixel (200 + (x - 2000) / 10, 150 - (y - 1000) / 10).
class PictureBuilderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        platform::testing::ResetWorld();
        // The scene must exist before the view, and the view before its model view, in which the
        // tests create their dimensions. The options fix the scale and centre on which the
        // expected pixels below rest.
        m_scene.scene = std::make_unique<Scene>();
        platform::testing::ViewOptions options;
        options.worldPerPixel = 10.0;
        options.width = 400;
        options.height = 300;
        options.target = Vector3d(2000.0, 1000.0, 0.0);
        m_plan = m_scene.scene->AddPlanView(options);
        m_scene.scene->SetCurrentView(m_plan);
        m_modelView = Scene::GetModelView(m_plan);
    }
    void TearDown() override
    {
        // Takes things down in the reverse order of SetUp: first the scene, then the world in
        // which it was made.
        m_scene.scene.reset();
        platform::testing::ResetWorld();
    }

    // Enters the element both by name and in the ordered list. The tests index picture.elements by
    // the order of their Add calls. A repeated name would replace the entry by name but still
    // append a second one to the list.
    zorv::IElement* Add(const std::string& kind, const std::string& name, zorv::IElement* element)
    {
        m_scene.elements[name] = element;
        m_scene.ordered.push_back(ExampleSceneElement{kind, name, element});
        return element;
    }

    // Appends a record of the dimension to the snapshot and numbers it by its place there, from 0.
    // The result is a copy, so a test that wants to change the state for the picture must alter
    // the entry in m_snapshot. The text has two decimals: 2000 becomes "2000.00".
    ExampleDimensionRecord Record(const quil::ITemporaryDimension* dimension, const std::string& kind)
    {
        ExampleDimensionRecord record;
        record.index = static_cast<int>(m_snapshot.dimensions.size());
        record.id = dimension->GetElementId();
        record.kind = kind;
        record.value = dimension->GetValue();
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", record.value);
        record.valueText = text;
        record.listed = true;
        record.ReadGeometry(*dimension, m_modelView);
        m_snapshot.dimensions.push_back(record);
        return record;
    }

    // The builder gets the snapshot as it stands at this call, so selection, edited dimensions and
    // states have to be set beforehand.
    ExamplePicture Build(zorv::IUiView* view, const std::string& name = "plan")
    {
        return ExamplePictureBuilder::Build(m_scene, view, name, m_snapshot, "[1] a step");
    }

    static zorv::OwnerPtr<quil::ITemporaryDimensionReference> Proxy(const Vector3d& origin, const Vector3d& z,
                                                                    int index = 0)
    {
        // Fixes the origin and Z and leaves the other two axes to Coordinate3d. Where the
        // direction of X matters, as for the legs of an angle, ProxyAlong is the one to use.
        return quil::ITemporaryDimensionProxyReference::Create(Coordinate3d(origin, z), index);
    }
    // A frame with that X in the plan (Y towards the viewer).
    static zorv::OwnerPtr<quil::ITemporaryDimensionReference> ProxyAlong(const Vector3d& origin,
                                                                         const Vector3d& x, int index = 0)
    {
        return quil::ITemporaryDimensionProxyReference::Create(Coordinate3d(origin, x, Vector3d::UnitZ),
                                                               index);
    }

    ExampleScene m_scene;
    zorv::IUiView* m_plan = nullptr;
    zorv::IModelView* m_modelView = nullptr;
    ExampleSnapshot m_snapshot;
};

::testing::AssertionResult NearPoint(const ExamplePicturePoint& actual, double x, double y, double eps = 1e-6)
{
    // The axes are compared one by one, so a point may be off by eps in both. The message shows
    // the two points, which a plain EXPECT_TRUE on a bool would not.
    if (std::fabs(actual.x - x) <= eps && std::fabs(actual.y - y) <= eps)
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ") is not (" << x << ", " << y << ")";
}

TEST_F(PictureBuilderTest, ElementsStandWhereTheViewShowsThem)
{
    Add("grid", "A", m_scene.scene->AddGrid(Vector3d(0.0, 0.0, 0.0), Vector3d(0.0, 2000.0, 0.0)));
    Add("wall", "W1",
        m_scene.scene->AddWall(Vector3d(1000.0, 1000.0, 0.0), Vector3d(3000.0, 1000.0, 0.0), 200.0));
    Add("pipe", "P1", m_scene.scene->AddPipe(Vector3d(1000.0, 500.0, 0.0), Vector3d(3000.0, 500.0, 0.0)));
    zorv::IElement* valve =
        Add("device", "V1", m_scene.scene->AddDevice(Vector3d(2500.0, 1500.0, 0.0), Vector3d(0.0, 1.0, 0.0)));
    Add("riser", "R1",
        m_scene.scene->AddPipe(Vector3d(1500.0, 1500.0, 0.0), Vector3d(1500.0, 1500.0, 3000.0)));
    // Selection reaches the picture through the snapshot by element id, not through the element
    // itself.
    m_snapshot.selectedElements.push_back(valve->GetElementId());

    const ExamplePicture picture = Build(m_plan);
    ASSERT_EQ(picture.elements.size(), 5u);
    EXPECT_EQ(picture.width, 400.0);
    EXPECT_EQ(picture.height, 300.0);
    // 400 pixels at 10 units each show 4000 units across, and 300 pixels show 3000.
    EXPECT_EQ(picture.subtitle, "view plan (plan), 4000 x 3000 visible, 10 per pixel");
    EXPECT_TRUE(picture.notes.empty());

    const ExamplePictureElement& grid = picture.elements[0];
    ASSERT_EQ(grid.path.size(), 2u);
    // World (0, 0) lies at (200 - 200, 150 + 100) = (0, 250) and (0, 2000) at (0, 50): the end
    // further up in the world has the smaller row.
    EXPECT_TRUE(NearPoint(grid.path[0], 0.0, 250.0));
    EXPECT_TRUE(NearPoint(grid.path[1], 0.0, 50.0));

    // A wall is drawn by its two side faces, each a line in plan at half its thickness off its location line.
    const ExamplePictureElement& wall = picture.elements[1];
    ASSERT_EQ(wall.faces.size(), 2u);
    std::set<double> faceRows;
    for (const ExamplePicturePolyline& face : wall.faces)
    {
        for (const ExamplePicturePoint& point : face)
        {
            // Exact comparison works because these coordinates are whole numbers, which a double
            // holds without error. The set of rows below relies on that too, as a tiny deviation
            // would add a third row.
            EXPECT_TRUE(point.x == 100.0 || point.x == 300.0) << point.x;
            faceRows.insert(point.y);
        }
    }
    // The location line at y 1000 falls on row 150. Half of the thickness of 200 is 100 units or
    // 10 pixels, which puts the faces on rows 140 and 160.
    EXPECT_EQ(faceRows, (std::set<double>{140.0, 160.0}));
    EXPECT_EQ(wall.body.size(), 4u);

    const ExamplePictureElement& pipe = picture.elements[2];
    ASSERT_EQ(pipe.path.size(), 2u);
    EXPECT_TRUE(NearPoint(pipe.path[0], 100.0, 200.0));
    EXPECT_TRUE(NearPoint(pipe.path[1], 300.0, 200.0));

    // Symbols at their points, turned to their direction; the selected one highlighted.
    const ExamplePictureElement& device = picture.elements[3];
    EXPECT_TRUE(device.path.empty());
    EXPECT_TRUE(NearPoint(device.at, 250.0, 100.0));
    // The device points along world +y. Since rows grow downwards, this becomes -1 in the picture.
    EXPECT_TRUE(NearPoint(device.direction, 0.0, -1.0));
    EXPECT_TRUE(device.selected);
    EXPECT_FALSE(pipe.selected);

    // A riser seen from above is a symbol at its foot.
    const ExamplePictureElement& riser = picture.elements[4];
    // Both ends of the riser share x and y and so fall on the same pixel in plan: (200 - 50, 150 -
    // 50) = (150, 100). A path between them would have no length.
    EXPECT_TRUE(NearPoint(riser.at, 150.0, 100.0));
    EXPECT_TRUE(riser.path.empty());
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarningMessages().empty());
}

TEST_F(PictureBuilderTest, OtherViewsProjectOnTheirOwnRightAndUp)
{
    platform::testing::ViewOptions options;
    options.worldPerPixel = 10.0;
    options.width = 400;
    options.height = 400;
    options.target = Vector3d(2000.0, 0.0, 1500.0);
    zorv::IUiView* elevation = m_scene.scene->AddElevationView(options);
    zorv::IUiView* iso =
        m_scene.scene->Add3DView(Vector3d(-1.0, 1.0, -1.0), Vector3d(0.0, 0.0, 1.0), options);
    Add("riser", "R1",
        m_scene.scene->AddPipe(Vector3d(1500.0, 1500.0, 0.0), Vector3d(1500.0, 1500.0, 3000.0)));

    // An elevation looks along y with z up: the riser stands upright.
    const ExamplePicture front = Build(elevation, "south");
    EXPECT_TRUE(front.notes.empty());
    const ExamplePictureElement& riser = front.elements[0];
    ASSERT_EQ(riser.path.size(), 2u);
    // Here the row follows z and the world's y drops out: (200 + (x - 2000) / 10, 200 - (z - 1500)
    // / 10). The foot at z 0 gives (150, 350) and the head at z 3000 gives (150, 50).
    EXPECT_TRUE(NearPoint(riser.path[0], 150.0, 350.0));
    EXPECT_TRUE(NearPoint(riser.path[1], 150.0, 50.0));

    const ExamplePicture view3d = Build(iso, "iso");
    ASSERT_EQ(view3d.notes.size(), 1u);
    EXPECT_EQ(view3d.notes[0], "A 3D view: the module builds no temporary dimensions here.");
    EXPECT_EQ(view3d.subtitle.rfind("view iso (3D), ", 0), 0u);
    // Seen from above at a slant the riser still runs upwards on the picture.
    ASSERT_EQ(view3d.elements[0].path.size(), 2u);
    // Checks just the direction: the head must have a smaller row than the foot. The exact pixels
    // of the slanted view are left open.
    EXPECT_LT(view3d.elements[0].path[1].y, view3d.elements[0].path[0].y);

    // With no view there is nothing to project onto. The riser is still in the scene, yet the
    // picture must hold no elements and still carry a subtitle.
    const ExamplePicture none = Build(nullptr, "");
    EXPECT_FALSE(none.hasView);
    EXPECT_EQ(none.subtitle, "no active view");
    EXPECT_TRUE(none.elements.empty());
}

TEST_F(PictureBuilderTest, DimensionsAreDrawnFromTheirPlatformGeometry)
{
    // Length: from the target end along the measured direction to the foot on the other end's line.
    quil::ITemporaryLengthDimension* length = quil::ITemporaryLengthDimension::Create(
        m_modelView, Proxy(Vector3d(1000.0, 1000.0, 0.0), Vector3d::UnitX, 0),
        Proxy(Vector3d(3000.0, 1500.0, 0.0), Vector3d::UnitX, 1), 10.0, 1, zorv::ElementId::InvalidID, false);
    // Record dereferences the pointer, so a failed creation has to end the test here. The same
    // holds for the three dimensions that follow.
    ASSERT_NE(length, nullptr);
    Record(length, "length").owner = "own";
    m_snapshot.dimensions.back().owner = "own";
    // Angle: from the second leg (up) to the first (right).
    const Vector3d vertex(2000.0, 1000.0, 0.0);
    quil::ITemporaryArcDimension* angle = quil::ITemporaryArcDimension::Create(
        m_modelView, ProxyAlong(vertex, Vector3d::UnitX, 1), ProxyAlong(vertex, Vector3d::UnitY, 0), 10.0);
    ASSERT_NE(angle, nullptr);
    Record(angle, "angle");
    // Radius: the point on the arc, then the centre.
    quil::ITemporaryRadiusDimension* radius = quil::ITemporaryRadiusDimension::Create(
        m_modelView, Proxy(Vector3d(2500.0, 1000.0, 0.0), Vector3d::UnitX, 0),
        Proxy(Vector3d(2000.0, 1000.0, 0.0), Vector3d::UnitX, 1), 10.0);
    ASSERT_NE(radius, nullptr);
    Record(radius, "radius");
    // Arc through three points: a half circle about (2000, 1000) of radius 1000.
    quil::ITemporaryArcBy3PtsDimension* arc = quil::ITemporaryArcBy3PtsDimension::Create(
        m_modelView, Proxy(Vector3d(1000.0, 1000.0, 0.0), Vector3d::UnitX, 0),
        Proxy(Vector3d(3000.0, 1000.0, 0.0), Vector3d::UnitX, 1),
        Proxy(Vector3d(2000.0, 2000.0, 0.0), Vector3d::UnitX, 2), 10.0);
    ASSERT_NE(arc, nullptr);
    Record(arc, "arc");
    // One picture is to cover the three states: the angle becomes not listed, the radius invalid
    // and also open in the editor, while the length and the arc stay as recorded.
    m_snapshot.editedDimensions.push_back(radius->GetElementId());
    m_snapshot.dimensions[1].listed = false;
    m_snapshot.dimensions[2].valid = false;

    const ExamplePicture picture = Build(m_plan);
    ASSERT_EQ(picture.dimensions.size(), 4u);

    const ExamplePictureDimension& drawnLength = picture.dimensions[0];
    EXPECT_EQ(drawnLength.label, "2000.00");
    EXPECT_EQ(drawnLength.owner, "own");
    EXPECT_EQ(drawnLength.state, "listed");
    ASSERT_EQ(drawnLength.lines.size(), 1u);
    ASSERT_EQ(drawnLength.lines[0].size(), 2u);
    // The ends lie at pixels (100, 150) and (300, 100). Measuring along x keeps the line on the
    // first end's row, so it stops at (300, 150) and reads 2000.00, not the straight distance of
    // about 2061.55.
    EXPECT_TRUE(NearPoint(drawnLength.lines[0][0], 100.0, 150.0));
    EXPECT_TRUE(NearPoint(drawnLength.lines[0][1], 300.0, 150.0));
    EXPECT_EQ(drawnLength.marks.size(), 2u);
    // The other end's extension line runs from its point (300, 100) down to the dimension line and past it.
    bool reachesOther = false;
    for (const ExamplePicturePolyline& extension : drawnLength.extensions)
    {
        // The extension may begin up to 10 pixels below the point on row 100, which leaves room
        // for a gap. One match is enough, wherever it stands in the list.
        reachesOther = reachesOther || (std::fabs(extension.front().x - 300.0) < 1e-6 &&
                                        extension.front().y < 110.0 && extension.back().y > 150.0);
    }
    EXPECT_TRUE(reachesOther);
    ASSERT_TRUE(drawnLength.hasText);
    EXPECT_NEAR(drawnLength.textAt.x, 200.0, 1e-6);
    // The text is centred between columns 100 and 300 and stands one text size away from the line.
    // The absolute value leaves open on which side.
    EXPECT_NEAR(std::fabs(drawnLength.textAt.y - 150.0), picture.textSize, 1e-6);
    EXPECT_EQ(drawnLength.textAngle, 0.0);

    // The angle's arc starts on the up leg and ends on the right leg; its text stands between them.
    const ExamplePictureDimension& drawnAngle = picture.dimensions[1];
    EXPECT_EQ(drawnAngle.label, "90.00\u00B0");
    EXPECT_EQ(drawnAngle.state, "not-listed");
    ASSERT_EQ(drawnAngle.lines.size(), 1u);
    const ExamplePicturePolyline& sweep = drawnAngle.lines[0];
    // The vertex is at pixel (200, 150). The sweep must start straight above it, in the same
    // column but a smaller row, and end straight to its right, in the same row but a larger
    // column. The test does not fix the radius.
    EXPECT_NEAR(sweep.front().x, 200.0, 1e-6);
    EXPECT_LT(sweep.front().y, 150.0);
    EXPECT_GT(sweep.back().x, 200.0);
    EXPECT_NEAR(sweep.back().y, 150.0, 1e-6);
    EXPECT_GT(drawnAngle.textAt.x, 200.0);
    EXPECT_LT(drawnAngle.textAt.y, 150.0);

    const ExamplePictureDimension& drawnRadius = picture.dimensions[2];
    EXPECT_EQ(drawnRadius.label, "R 500.00");
    EXPECT_EQ(drawnRadius.state, "invalid");
    EXPECT_TRUE(drawnRadius.editing);
    EXPECT_FALSE(picture.dimensions[0].editing);
    ASSERT_EQ(drawnRadius.lines.size(), 1u);
    // The centre falls on (200, 150) and the point on the arc, 500 units to the right, on (250,
    // 150). The line has one mark, at the arc end, and its second point must lie exactly there.
    EXPECT_TRUE(NearPoint(drawnRadius.lines[0].front(), 200.0, 150.0));
    EXPECT_TRUE(NearPoint(drawnRadius.lines[0].back(), 250.0, 150.0));
    ASSERT_EQ(drawnRadius.marks.size(), 1u);
    EXPECT_TRUE(NearPoint(drawnRadius.marks[0][1], 250.0, 150.0));

    // The arc dimension runs beside the arc, concentric and outside it.
    const ExamplePictureDimension& drawnArc = picture.dimensions[3];
    EXPECT_EQ(drawnArc.label, "180.00\u00B0");
    ASSERT_EQ(drawnArc.lines.size(), 1u);
    double highest = 150.0;
    for (const ExamplePicturePoint& point : drawnArc.lines[0])
    {
        // The measured arc has a radius of 1000 units or 100 pixels, so the points of the
        // dimension line must lie between 105 and 140 pixels from the centre. The row limit of 150
        // keeps the line on the upper half, the side of the third point.
        const double distance = std::hypot(point.x - 200.0, point.y - 150.0);
        EXPECT_GT(distance, 100.0 + 5.0);
        EXPECT_LT(distance, 100.0 + 40.0);
        EXPECT_LE(point.y, 150.0 + 1e-6);
        highest = std::min(highest, point.y);
    }
    // The measured arc peaks on row 50. A smaller row is higher, so the dimension line must pass
    // above that peak and cannot be a short piece near the ends.
    EXPECT_LT(highest, 50.0);

    // Through the writer: one group each, with its state, the editor's box on the open one.
    pugi::xml_document svg;
    ExampleSvgWriter::Build(picture, svg);
    const std::vector<pugi::xml_node> groups = DimensionGroups(svg);
    ASSERT_EQ(groups.size(), 4u);
    // Whole pixel coordinates are written without decimals, so the path data can be compared as
    // text.
    EXPECT_EQ(std::string(groups[0].select_node("path[@class='line']").node().attribute("d").value()),
              "M100 150 L300 150");
    EXPECT_TRUE(HasClass(groups[0], "own"));
    EXPECT_TRUE(HasClass(groups[1], "warning"));
    EXPECT_TRUE(HasClass(groups[2], "warning"));
    EXPECT_FALSE(HasClass(groups[3], "warning"));
    EXPECT_TRUE(HasClass(groups[2], "editing"));
    EXPECT_FALSE(groups[2].select_node(".//rect[@class='editor']").node().empty());
    // The editor's box must be missing on a dimension that is not being edited; otherwise a writer
    // that drew it everywhere would pass.
    EXPECT_TRUE(groups[0].select_node(".//rect[@class='editor']").node().empty());
    EXPECT_EQ(DimensionText(groups[3]), "180.00\u00B0");
    EXPECT_TRUE(zorv::DebugMessageMgr::GetWarningMessages().empty());
}

// Names, steps and printed text reach the documents as text, whatever characters they hold.
TEST(ExampleWriters, NamesThatXmlMustEscapeStayText)
{
    // Holds the five characters for which XML predefines entities: less-than, greater-than,
    // ampersand and both quotes. It is used both in attributes and in text, where different
    // characters need escaping.
    const std::string awkward = "P<1>&\"q'";
    ExamplePicture picture;
    picture.title = "[3] select <a> & \"b\"";
    picture.subtitle = "view <v> & 'w'";
    // Tries to close the text element and open another one. Written as text, it must come back as
    // a single note.
    picture.notes.push_back("</text><script>alert(1)</script>");
    ExamplePictureElement grid;
    grid.kind = "grid";
    grid.name = awkward;
    grid.path = {{10.0, 10.0}, {10.0, 200.0}};
    picture.elements.push_back(grid);
    ExamplePictureElement pipe;
    pipe.kind = "pipe";
    pipe.name = awkward;
    pipe.path = {{20.0, 50.0}, {300.0, 50.0}};
    pipe.selected = true;
    picture.elements.push_back(pipe);
    ExamplePictureDimension dimension;
    dimension.kind = "length";
    dimension.owner = "ref";
    dimension.value = "1.00";
    dimension.label = "1.00";
    dimension.description = "#0 ref length 1.00: pipe " + awkward + " (0, 0)";
    dimension.hasText = true;
    picture.dimensions.push_back(dimension);

    const std::string text = ExampleSvgWriter::ToString(picture);
    // Escaping changes at least the less-than sign and the ampersand, so finding the name in its
    // raw form would mean that it was written unescaped somewhere.
    EXPECT_EQ(text.find(awkward), std::string::npos);
    EXPECT_EQ(text.find("<script"), std::string::npos);
    pugi::xml_document svg;
    // Searching the text shows that nothing raw got in; parsing it back shows that nothing was
    // lost, since the parser turns the entities into the original characters.
    ASSERT_TRUE(svg.load_string(text.c_str())) << text;
    EXPECT_EQ(std::string(svg.child("svg").child("title").child_value()), picture.title);
    EXPECT_EQ(std::string(svg.select_node("//text[@class='subtitle']").node().child_value()),
              picture.subtitle);
    EXPECT_EQ(std::string(svg.select_node("//text[@class='note']").node().child_value()), picture.notes[0]);
    const pugi::xpath_node_set named = svg.select_nodes("//g[@data-name]");
    ASSERT_EQ(named.size(), 2u);
    for (const pugi::xpath_node& found : named)
    {
        EXPECT_EQ(std::string(found.node().attribute("data-name").value()), awkward);
    }
    // The grid's two bubbles and the pipe's label carry the name as it is.
    const pugi::xpath_node_set bubbles = svg.select_nodes("//text[@class='bubble-text']");
    ASSERT_EQ(bubbles.size(), 2u);
    EXPECT_EQ(std::string(bubbles[0].node().child_value()), awkward);
    // The contains test is needed because the group is selected here and may carry further classes
    // besides "pipe".
    EXPECT_EQ(std::string(
                  svg.select_node("//g[contains(@class, 'pipe')]/text[@class='name']").node().child_value()),
              awkward);
    const std::vector<pugi::xml_node> groups = DimensionGroups(svg);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(std::string(groups[0].child("title").child_value()), dimension.description);

    // The first entry puts markup into the printed block and a quote into the picture's name,
    // where it could end the src attribute. The second entry has an empty printed block for the
    // last check of this test.
    std::vector<ExamplePageEntry> entries{{picture.title,
                                           "  client: \"" + awkward + "\" </pre><script>alert(1)</script>\n",
                                           "step-3\" onload=\"x.svg"},
                                          {"[end] <done>", "", "end.svg"}};
    const std::string page = ExamplePageWriter::ToString("story of " + awkward, entries);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    pugi::xml_document html;
    ASSERT_TRUE(html.load_string(page.c_str())) << page;
    EXPECT_EQ(std::string(html.select_node("/html/head/title").node().child_value()), "story of " + awkward);
    const pugi::xpath_node_set sections = html.select_nodes("/html/body/section");
    ASSERT_EQ(sections.size(), 2u);
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const pugi::xml_node section = sections[i].node();
        EXPECT_EQ(std::string(section.child("h2").child_value()), entries[i].heading);
        // If the quote in the name had ended the attribute, src would read "step-3" and the rest
        // would have become an onload attribute.
        EXPECT_EQ(std::string(section.select_node(".//img").node().attribute("src").value()),
                  entries[i].picture);
        EXPECT_EQ(std::string(section.select_node(".//img").node().attribute("alt").value()),
                  entries[i].heading);
    }
    // Compares the whole block, including its leading spaces and final newline, because a page
    // must show it just as it was printed.
    EXPECT_EQ(std::string(sections[0].node().select_node(".//pre").node().child_value()), entries[0].printed);
    // An empty block still leaves a closed, non-empty element behind, which an HTML reader cannot misread.
    EXPECT_EQ(page.find("<pre />"), std::string::npos);
}

TEST(ExampleWriters, APictureFolderWritesEachStepAndThePage)
{
    const std::filesystem::path directory = std::filesystem::path(QUIL_EXAMPLE_PICTURES_DIR) / "folder";
    // Starting from an empty place means that the files found below were written by this test and
    // not by an earlier run.
    std::filesystem::remove_all(directory);
    ExamplePictureFolder folder(directory.string(), "two steps");
    ExamplePicture picture;
    picture.title = "[scene] the loaded scene";
    folder.Add("scene", "[scene] the loaded scene", "[scene] 0 elements\n", picture);
    picture.title = "[4] select";
    folder.Add("step-4", "[4] select", "[4] select\n", picture);
    // Comes after both Add calls, since the page is to have a section for each picture.
    folder.WritePage();
    EXPECT_TRUE(std::filesystem::exists(directory / "scene.svg"));
    EXPECT_TRUE(std::filesystem::exists(directory / "step-4.svg"));
    ASSERT_EQ(folder.Entries().size(), 2u);
    // The first argument of Add is the name without its extension. The entry holds the bare file
    // name, which the page can use as a relative path because index.html lies in the same folder.
    EXPECT_EQ(folder.Entries()[1].picture, "step-4.svg");
    pugi::xml_document page;
    ASSERT_TRUE(page.load_file((directory / "index.html").c_str()));
    EXPECT_EQ(page.select_nodes("/html/body/section").size(), 2u);

    // A folder under a plain file cannot be made.
    std::ofstream(directory / "plain") << "x";
    // The temporary stream above is closed at the end of its statement, so "plain" is already a
    // regular file here and no directory can be made below it. The exception must be
    // ExampleFileError, the type that main catches and turns into exit code 1.
    EXPECT_THROW(ExamplePictureFolder((directory / "plain" / "sub").string(), "t"), ExampleFileError);
}

} // namespace

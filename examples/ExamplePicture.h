#pragma once
// A picture of one step: what the active view shows, projected on the view's right and up directions, in
// viewport pixels (x to the right, y downwards, (0, 0) the top-left corner of the visible extent). Plain
// data, so that the SVG writer knows nothing of the scene and can be fed any names.

#include "ExampleSceneLoader.h"
#include "ExampleSnapshot.h"

#include <string>
#include <vector>

struct ExamplePicturePoint
{
    double x = 0.0;
    double y = 0.0;
};

using ExamplePicturePolyline = std::vector<ExamplePicturePoint>;

// A grid, reference plane, wall, pipe, duct, cable tray, riser or device of the scene.
struct ExamplePictureElement
{
    // The scene's kind: "grid", "refplane", "wall", "linkedwall", "pipe", "duct", "cabletray", "arcpipe",
    // "riser", "device", "hvacdevice", "electricaldevice", "pointfamily".
    std::string kind;
    std::string name;
    bool selected = false;
    // The position curve (grids, reference planes, walls, curves); empty for point-placed elements.
    ExamplePicturePolyline path;
    // Walls: each side face as a closed outline, and the outline of the wall's body.
    std::vector<ExamplePicturePolyline> faces;
    ExamplePicturePolyline body;
    // Where a symbol stands (risers, devices, point families) and its direction on the picture.
    ExamplePicturePoint at;
    ExamplePicturePoint direction{1.0, 0.0};
};

struct ExamplePictureDimension
{
    int index = 0;
    // "own", "ref" or empty.
    std::string owner;
    std::string kind;
    // The value as printed without its unit ("1000.00") and the text drawn ("1000.00", "R 1250.00",
    // "90.00°").
    std::string value;
    std::string label;
    // "listed", "not-listed" or "invalid".
    std::string state = "listed";
    bool editing = false;
    // The printed line, for a tooltip.
    std::string description;
    // Dimension lines and arcs, extension lines, end marks.
    std::vector<ExamplePicturePolyline> lines;
    std::vector<ExamplePicturePolyline> extensions;
    std::vector<ExamplePicturePolyline> marks;
    bool hasText = false;
    ExamplePicturePoint textAt;
    // Degrees, clockwise on the picture; kept within (-90, 90] so that the text reads upright.
    double textAngle = 0.0;
};

struct ExamplePicture
{
    // The step as the script gives it ("[7] move 0 3500") and a line about the view.
    std::string title;
    std::string subtitle;
    // Notes shown under the title (a 3D view, no active view).
    std::vector<std::string> notes;
    // False: no view is active, the picture only lists the dimensions.
    bool hasView = true;
    // The visible extent in pixels.
    double width = 1000.0;
    double height = 800.0;
    // Pixels of one character of dimension text.
    double textSize = 12.0;
    std::vector<ExamplePictureElement> elements;
    std::vector<ExamplePictureDimension> dimensions;
    // The drawing tool's proxy: its points, the shape joining them so far, the cursor.
    bool drawing = false;
    std::vector<ExamplePicturePoint> proxyPoints;
    ExamplePicturePolyline proxyPath;
    bool hasCursor = false;
    ExamplePicturePoint cursor;
};

class ExamplePictureBuilder
{
public:
    // The scene as the view shows it, with what the snapshot read; a null view gives an empty picture with
    // a note.
    static ExamplePicture Build(const ExampleScene& scene, zorv::IUiView* view, const std::string& viewName,
                                const ExampleSnapshot& snapshot, const std::string& title);
};

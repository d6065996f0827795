/*
 * Turns an ExamplePicture, whose coordinates are pixels measured from the corner of the visible
 * extent, into an SVG sheet with a title, a plan and a legend. Build first finds the bounds of
 * what is to be shown, derives the sheet's size and the plan's offset from them, and then appends
 * the nodes from bottom to top, since SVG paints in document order. The helpers append to the node
 * they are given and name a class; colours and strokes come from the rules in Style, so class
 * names and rules must agree. ToString and Save both run Build on a document of their own.
 */
#include "ExampleSvgWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace
{

// Pixels: the picture shows the visible extent and what of the scene lies around it, up to half the extent
// beyond each side, with a border; above it the title, below it the legend.
constexpr double Border = 28.0;
constexpr double Beyond = 0.5;
// Leaves room for the title, the subtitle and the first note, whose baselines Build puts at 24, 42
// and 58.
constexpr double Header = 64.0;
// Holds the two legend rows, which stand 18 and 42 below its top.
constexpr double Legend = 64.0;
// The wider legend row ends at 952 (offset 16 plus item widths of 936), so a narrower sheet would
// cut it off. Raise this when items are added to that row.
constexpr double MinimumWidth = 1000.0;
// Shared by AddGrid, which draws the bubbles, and ContentBounds, which keeps room for them.
constexpr double BubbleRadius = 11.0;

// The order counts where two rules weigh the same: the warning rules follow those of own, ref and
// other, so red wins on a dimension that has both classes, and the arrow fills follow the rule
// that gives marks no fill. Element kinds serve as class names too: a new kind drawn as a curve
// needs a stroke rule here, or its line would be invisible.
const char* const Style = R"(
svg { background: #ffffff; }
.sheet { fill: #ffffff; }
.extent { fill: none; stroke: #b0bec5; stroke-width: 1; stroke-dasharray: 6 4; }
.title { font: bold 15px sans-serif; fill: #212121; }
.subtitle { font: 12px sans-serif; fill: #546e7a; }
.note { font: italic 12px sans-serif; fill: #b71c1c; }
.grid-line { fill: none; stroke: #78909c; stroke-width: 1.2; stroke-dasharray: 18 5 3 5; }
.bubble { fill: #ffffff; stroke: #78909c; stroke-width: 1.2; }
.bubble-text { font: bold 11px sans-serif; fill: #455a64; text-anchor: middle; }
.refplane-line { fill: none; stroke: #9e9d24; stroke-width: 1.2; stroke-dasharray: 8 5; }
.refplane-name { font: 11px sans-serif; fill: #827717; }
.wall-body { fill: #d5d5d5; stroke: none; }
.wall-face { fill: none; stroke: #263238; stroke-width: 1.6; stroke-linejoin: round; }
.linked .wall-body { fill: #f0f0f0; }
.linked .wall-face { stroke: #a9a9a9; }
.curve { fill: none; stroke-linecap: round; stroke-linejoin: round; }
.pipe .curve, .arcpipe .curve { stroke: #00838f; stroke-width: 3; }
.duct .curve { stroke: #8d6e63; stroke-width: 6; }
.cabletray .curve { stroke: #ef6c00; stroke-width: 4; stroke-dasharray: 10 3; }
.riser .curve { stroke: #00838f; stroke-width: 3; }
.symbol { fill: #ffffff; stroke: #37474f; stroke-width: 1.5; stroke-linejoin: round; }
.riser .symbol { stroke: #00838f; }
.name { font: 11px sans-serif; fill: #37474f; }
.halo { fill: none; stroke: #ffca28; stroke-width: 12; stroke-opacity: 0.8; stroke-linecap: round;
        stroke-linejoin: round; }
.halo-fill { fill: #ffca28; fill-opacity: 0.8; stroke: none; }
.dimension .line, .sample .line { fill: none; stroke-width: 1.3; }
.dimension .extension { fill: none; stroke-width: 0.8; }
.dimension .mark, .sample .mark { fill: none; stroke-width: 1.6; }
.dimension .arrow { stroke-width: 1; }
.dimension-value { font: 12px sans-serif; text-anchor: middle; paint-order: stroke; stroke: #ffffff;
                   stroke-width: 3; stroke-linejoin: round; }
.own .line, .own .extension, .own .mark { stroke: #1565c0; }
.own .arrow, .own .dimension-value { fill: #1565c0; }
.ref .line, .ref .extension, .ref .mark { stroke: #2e7d32; }
.ref .arrow, .ref .dimension-value { fill: #2e7d32; }
.other .line, .other .extension, .other .mark { stroke: #6a1b9a; }
.other .arrow, .other .dimension-value { fill: #6a1b9a; }
.warning .line, .warning .extension, .warning .mark { stroke: #d50000; stroke-dasharray: 4 3; }
.warning .arrow, .warning .dimension-value { fill: #d50000; }
.editor { fill: #fff59d; stroke: #f9a825; stroke-width: 1.2; }
.proxy-path { fill: none; stroke: #c2185b; stroke-width: 2; stroke-dasharray: 6 3; }
.proxy-point { fill: #c2185b; stroke: #ffffff; stroke-width: 1.5; }
.proxy-label { font: bold 11px sans-serif; fill: #c2185b; }
.cursor { fill: none; stroke: #212121; stroke-width: 1.2; }
.legend text { font: 11px sans-serif; fill: #37474f; }
)";

// Rounds to one decimal and drops a trailing ".0": 12.34 gives "12.3" and 12.0 gives "12". A small
// negative such as -0.04 prints as "-0.0", is cut to "-0" and comes out as "0".
std::string Number(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    std::string text = buffer;
    if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0)
    {
        text.resize(text.size() - 2);
    }
    return text == "-0" ? "0" : text;
}

// Two points (0, 0) and (10.5, 20) give "M0 0 L10.5 20", with " Z" added when closed.
std::string PathData(const ExamplePicturePolyline& points, bool closed)
{
    std::string data;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        data += (i == 0 ? "M" : " L") + Number(points[i].x) + " " + Number(points[i].y);
    }
    // An empty polyline stays an empty string, since a path may not begin with Z.
    if (closed && !data.empty())
    {
        data += " Z";
    }
    return data;
}

// Returns the new node so that the caller can add to it. The attribute copies the text it is
// given, so the temporary string behind c_str() may die at the end of the statement.
pugi::xml_node AddPath(pugi::xml_node parent, const ExamplePicturePolyline& points, const char* cssClass,
                       bool closed = false)
{
    pugi::xml_node path = parent.append_child("path");
    path.append_attribute("class") = cssClass;
    path.append_attribute("d") = PathData(points, closed).c_str();
    return path;
}

pugi::xml_node AddCircle(pugi::xml_node parent, const ExamplePicturePoint& centre, double radius,
                         const char* cssClass)
{
    pugi::xml_node circle = parent.append_child("circle");
    circle.append_attribute("class") = cssClass;
    circle.append_attribute("cx") = Number(centre.x).c_str();
    circle.append_attribute("cy") = Number(centre.y).c_str();
    circle.append_attribute("r") = Number(radius).c_str();
    return circle;
}

// The y is the baseline of the text, not its middle, which is why callers add a few pixels to
// centre it. Leave anchor null for classes whose rule in Style sets text-anchor (bubble-text,
// dimension-value): the rule would override the attribute anyway.
pugi::xml_node AddText(pugi::xml_node parent, double x, double y, const std::string& text,
                       const char* cssClass, const char* anchor = nullptr)
{
    pugi::xml_node node = parent.append_child("text");
    node.append_attribute("class") = cssClass;
    node.append_attribute("x") = Number(x).c_str();
    node.append_attribute("y") = Number(y).c_str();
    if (anchor)
    {
        node.append_attribute("text-anchor") = anchor;
    }
    node.text().set(text.c_str());
    return node;
}

ExamplePicturePoint At(const ExamplePicturePoint& point, double dx, double dy)
{
    return ExamplePicturePoint{point.x + dx, point.y + dy};
}

// The point halfway along a polyline, and the direction of the piece it lies on.
void Middle(const ExamplePicturePolyline& points, ExamplePicturePoint& middle, ExamplePicturePoint& along)
{
    double total = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        total += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    }
    // These defaults stand when no piece has a length: an empty polyline gives the origin,
    // coinciding points give the first one, and the direction is to the right.
    middle = points.empty() ? ExamplePicturePoint() : points.front();
    along = ExamplePicturePoint{1.0, 0.0};
    double walked = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        const double dx = points[i].x - points[i - 1].x;
        const double dy = points[i].y - points[i - 1].y;
        const double piece = std::hypot(dx, dy);
        // Pieces of zero length are passed over, as they have no direction and would divide by
        // zero. For (0, 0), (10, 0), (10, 30) the total is 40: the first piece ends at 10, short
        // of 20, so the second is taken with t = 10 / 30, giving the middle (10, 10) and the
        // direction (0, 1).
        if (piece > 0.0 && walked + piece >= total * 0.5)
        {
            const double t = (total * 0.5 - walked) / piece;
            middle = ExamplePicturePoint{points[i - 1].x + dx * t, points[i - 1].y + dy * t};
            along = ExamplePicturePoint{dx / piece, dy / piece};
            return;
        }
        walked += piece;
    }
}

void AddCurveName(pugi::xml_node group, const ExamplePictureElement& element)
{
    // A single point has no direction to place the name by, so it gets no name.
    if (element.path.size() < 2)
    {
        return;
    }
    ExamplePicturePoint middle;
    ExamplePicturePoint along;
    Middle(element.path, middle, along);
    // Above a lying line, to the right of a standing one.
    if (std::fabs(along.x) >= std::fabs(along.y))
    {
        AddText(group, middle.x, middle.y - 8.0, element.name, "name", "middle");
    }
    else
    {
        AddText(group, middle.x + 8.0, middle.y + 4.0, element.name, "name", "start");
    }
}

void AddGrid(pugi::xml_node group, const ExamplePictureElement& element)
{
    AddPath(group, element.path, "grid-line");
    // The line itself is already added; the bubbles need two distinct ends, since the direction
    // between them is divided by its length.
    if (element.path.size() < 2)
    {
        return;
    }
    const ExamplePicturePoint& first = element.path.front();
    const ExamplePicturePoint& last = element.path.back();
    const double length = std::hypot(last.x - first.x, last.y - first.y);
    if (length <= 0.0)
    {
        return;
    }
    // The unit vector from the first point to the last. A bent path gets its bubbles along this
    // chord, not along its end pieces.
    const ExamplePicturePoint out{(last.x - first.x) / length, (last.y - first.y) / length};
    for (int end = 0; end < 2; ++end)
    {
        const ExamplePicturePoint& tip = end == 0 ? first : last;
        // Turns the vector outwards at each end. The centre lies one radius past the tip, so the
        // circle touches the line: for a line from (0, 0) to (100, 0) the centres are (-11, 0) and
        // (111, 0).
        const double sense = end == 0 ? -1.0 : 1.0;
        const ExamplePicturePoint centre =
            At(tip, out.x * sense * BubbleRadius, out.y * sense * BubbleRadius);
        AddCircle(group, centre, BubbleRadius, "bubble");
        AddText(group, centre.x, centre.y + 4.0, element.name, "bubble-text");
    }
}

void AddSymbol(pugi::xml_node group, const ExamplePictureElement& element)
{
    const ExamplePicturePoint& at = element.at;
    const ExamplePicturePoint& d = element.direction;
    // The direction turned a quarter, so local(u, v) goes u along the direction and v across it.
    // The direction is used as it comes: one that is not of unit length would scale the symbol,
    // and a zero one would collapse it to a point.
    const ExamplePicturePoint n{-d.y, d.x};
    auto local = [&](double u, double v) { return At(at, d.x * u + n.x * v, d.y * u + n.y * v); };
    // The riser's cross uses At rather than local, so it does not turn with the direction.
    if (element.kind == "riser")
    {
        AddCircle(group, at, 7.0, "symbol");
        AddPath(group, ExamplePicturePolyline{At(at, -5.0, -5.0), At(at, 5.0, 5.0)}, "symbol");
        AddPath(group, ExamplePicturePolyline{At(at, -5.0, 5.0), At(at, 5.0, -5.0)}, "symbol");
    }
    else if (element.kind == "device")
    {
        // A valve: two triangles meeting at its point, along its direction.
        AddPath(group, ExamplePicturePolyline{local(-8, -6), local(8, 6), local(8, -6), local(-8, 6)},
                "symbol", true);
    }
    else if (element.kind == "hvacdevice")
    {
        const ExamplePicturePolyline square{local(-7, -7), local(7, -7), local(7, 7), local(-7, 7)};
        AddPath(group, square, "symbol", true);
        AddPath(group, ExamplePicturePolyline{square[0], square[2]}, "symbol");
        AddPath(group, ExamplePicturePolyline{square[1], square[3]}, "symbol");
    }
    else if (element.kind == "electricaldevice")
    {
        AddCircle(group, at, 7.0, "symbol");
        AddPath(group, ExamplePicturePolyline{local(0, -7), local(0, 7)}, "symbol");
    }
    else
    {
        // Any kind without a symbol of its own becomes a diamond, so a new kind still shows up.
        AddPath(group, ExamplePicturePolyline{local(-8, 0), local(0, -8), local(8, 0), local(0, 8)}, "symbol",
                true);
    }
    // The name keeps a fixed offset to the upper right, however the symbol is turned.
    AddText(group, at.x + 12.0, at.y - 8.0, element.name, "name", "start");
}

void AddHalo(pugi::xml_node group, const ExamplePictureElement& element)
{
    // A riser has a path but is recognised by its symbol, so it gets a disc at its point, as do
    // elements without a path. The others get a wide stroke along the closed body outline, or
    // along the open path when there is no body.
    if (!element.path.empty() && element.kind != "riser")
    {
        AddPath(group, element.body.empty() ? element.path : element.body, "halo", !element.body.empty());
    }
    else
    {
        AddCircle(group, element.at, 15.0, "halo-fill");
    }
}

void AddElement(pugi::xml_node layer, const ExamplePictureElement& element)
{
    pugi::xml_node group = layer.append_child("g");
    // The kind is written into the class as it stands, which is how rules such as ".duct .curve"
    // find their elements.
    std::string cssClass = "element " + element.kind;
    if (element.kind == "linkedwall")
    {
        cssClass += " linked";
    }
    if (element.selected)
    {
        cssClass += " selected";
    }
    group.append_attribute("class") = cssClass.c_str();
    group.append_attribute("data-name") = element.name.c_str();
    // Viewers commonly show a group's title as a tooltip.
    group.append_child("title").text().set((element.kind + " " + element.name).c_str());
    // Must come before the element's own shapes: added later, the halo would cover them.
    if (element.selected)
    {
        AddHalo(group, element);
    }
    if (element.kind == "grid")
    {
        AddGrid(group, element);
    }
    else if (element.kind == "refplane")
    {
        AddPath(group, element.path, "refplane-line");
        if (!element.path.empty())
        {
            AddText(group, element.path.front().x + 4.0, element.path.front().y - 4.0, element.name,
                    "refplane-name", "start");
        }
    }
    else if (element.kind == "wall" || element.kind == "linkedwall")
    {
        // A fill needs at least three points. The faces are drawn regardless, after the body, so
        // that their outline is not half hidden by the fill.
        if (element.body.size() >= 3)
        {
            AddPath(group, element.body, "wall-body", true);
        }
        for (const ExamplePicturePolyline& face : element.faces)
        {
            AddPath(group, face, "wall-face", true);
        }
    }
    else if (!element.path.empty())
    {
        AddPath(group, element.path, "curve");
        // The riser's symbol goes over its line and brings the name with it, so AddCurveName is
        // not called here; it would write the name twice.
        if (element.kind == "riser")
        {
            AddSymbol(group, element);
        }
        else
        {
            AddCurveName(group, element);
        }
    }
    else
    {
        AddSymbol(group, element);
    }
}

void AddDimension(pugi::xml_node layer, const ExamplePictureDimension& dimension, double textSize)
{
    pugi::xml_node group = layer.append_child("g");
    // Any state other than "listed" counts as a warning, so a new state turns red until it is
    // handled here.
    const bool warning = dimension.state != "listed";
    // The class carries owner, kind and state, for instance "dimension ref length listed". An
    // empty owner becomes "other", since colours are chosen by owner and there would be none
    // without it.
    std::string cssClass = "dimension " + (dimension.owner.empty() ? std::string("other") : dimension.owner) +
                           " " + dimension.kind + " " + dimension.state;
    if (warning)
    {
        cssClass += " warning";
    }
    if (dimension.editing)
    {
        cssClass += " editing";
    }
    group.append_attribute("class") = cssClass.c_str();
    // The same facts again as data attributes, so that they can be read from the SVG without
    // taking the class or the label apart. The owner is left empty here where the class says
    // "other".
    group.append_attribute("data-index") = dimension.index;
    group.append_attribute("data-kind") = dimension.kind.c_str();
    group.append_attribute("data-owner") = dimension.owner.c_str();
    group.append_attribute("data-value") = dimension.value.c_str();
    group.append_attribute("data-state") = dimension.state.c_str();
    group.append_attribute("data-editing") = dimension.editing ? "true" : "false";
    group.append_child("title").text().set(dimension.description.c_str());
    for (const ExamplePicturePolyline& line : dimension.extensions)
    {
        AddPath(group, line, "extension");
    }
    for (const ExamplePicturePolyline& line : dimension.lines)
    {
        AddPath(group, line, "line");
    }
    for (const ExamplePicturePolyline& mark : dimension.marks)
    {
        // The number of points tells the marks apart: three make an arrowhead, closed and filled,
        // and any other number an open stroke.
        const bool arrow = mark.size() == 3;
        AddPath(group, mark, arrow ? "mark arrow" : "mark", arrow);
    }
    // A dimension without a place for its text still carries its value, at the corner of the picture.
    const ExamplePicturePoint at = dimension.hasText ? dimension.textAt : ExamplePicturePoint{0.0, 0.0};
    // Editor box and text both go into holder. When the text is turned, holder is a nested group
    // rotated about the text's point, so the two turn together while the lines, already in world
    // position, stay as they are.
    pugi::xml_node holder = group;
    if (dimension.textAngle != 0.0)
    {
        holder = group.append_child("g");
        holder.append_attribute("transform") =
            ("rotate(" + Number(dimension.textAngle) + " " + Number(at.x) + " " + Number(at.y) + ")").c_str();
    }
    // The width is an estimate from the number of characters, with at least three counted:
    // "1000.00" at text size 12 gives 7 * 12 * 0.62 + 10 = 62.08, and the height is 20. The box is
    // added before the text, or it would cover it.
    if (dimension.editing)
    {
        // The value editor's box around the text.
        const double width =
            std::max(3.0, static_cast<double>(dimension.label.size())) * textSize * 0.62 + 10.0;
        const double height = textSize + 8.0;
        pugi::xml_node box = holder.append_child("rect");
        box.append_attribute("class") = "editor";
        box.append_attribute("x") = Number(at.x - width * 0.5).c_str();
        box.append_attribute("y") = Number(at.y - height * 0.5).c_str();
        box.append_attribute("width") = Number(width).c_str();
        box.append_attribute("height") = Number(height).c_str();
        box.append_attribute("rx") = "3";
    }
    // The baseline is lowered by about a third of the text size to centre the digits on the point:
    // 4.32 at size 12.
    pugi::xml_node text = AddText(holder, at.x, at.y + textSize * 0.36, dimension.label, "dimension-value");
    text.append_attribute("font-size") = Number(textSize).c_str();
}

void AddProxy(pugi::xml_node layer, const ExamplePicture& picture)
{
    pugi::xml_node group = layer.append_child("g");
    group.append_attribute("class") = "proxy";
    const std::vector<ExamplePicturePoint>& points = picture.proxyPoints;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        AddCircle(group, points[i], 4.5, "proxy-point");
        // Points that coincide share one label.
        auto same = [&](std::size_t j)
        { return std::hypot(points[i].x - points[j].x, points[i].y - points[j].y) < 1.0; };
        // A point within a pixel of an earlier one was named in that one's label already. With
        // points 0 and 2 in one place, point 0 gets "point 0, 2" and point 2 gets its circle but
        // no label.
        bool labelled = false;
        for (std::size_t j = 0; j < i && !labelled; ++j)
        {
            labelled = same(j);
        }
        if (labelled)
        {
            continue;
        }
        std::string label = "point " + std::to_string(i);
        for (std::size_t j = i + 1; j < points.size(); ++j)
        {
            if (same(j))
            {
                label += ", " + std::to_string(j);
            }
        }
        AddText(group, points[i].x - 8.0, points[i].y + 16.0, label, "proxy-label", "end");
    }
    // Four arms from 4 to 14 pixels out, with a small ring in the gap, so the exact position under
    // the cross stays visible.
    if (picture.hasCursor)
    {
        pugi::xml_node cursor = group.append_child("g");
        cursor.append_attribute("class") = "cursor";
        const ExamplePicturePoint& c = picture.cursor;
        AddPath(cursor, ExamplePicturePolyline{At(c, -14, 0), At(c, -4, 0)}, "cursor");
        AddPath(cursor, ExamplePicturePolyline{At(c, 4, 0), At(c, 14, 0)}, "cursor");
        AddPath(cursor, ExamplePicturePolyline{At(c, 0, -14), At(c, 0, -4)}, "cursor");
        AddPath(cursor, ExamplePicturePolyline{At(c, 0, 4), At(c, 0, 14)}, "cursor");
        AddCircle(cursor, c, 2.0, "cursor");
    }
}

// Lays out two rows of samples, using the same classes as the plan so that a change in Style shows
// in both.
void AddLegend(pugi::xml_node parent, double top)
{
    pugi::xml_node legend = parent.append_child("g");
    legend.append_attribute("class") = "legend";
    legend.append_attribute("transform") = ("translate(16 " + Number(top) + ")").c_str();
    double x = 0.0;
    // Appends a group at the running x, moves x on by width and returns the group, into which the
    // caller draws the sample left of the text at 28. Both x and legend are captured by reference,
    // which the second row relies on. The widths are set by hand, so a longer text needs a larger
    // one: "own dimension" takes 118, so the next item starts at 118.
    auto item = [&](const char* text, double width) -> pugi::xml_node
    {
        pugi::xml_node group = legend.append_child("g");
        group.append_attribute("transform") = ("translate(" + Number(x) + " 0)").c_str();
        AddText(group, 28.0, 4.0, text, "legend-text", "start");
        x += width;
        return group;
    };
    const struct
    {
        const char* cssClass;
        const char* text;
        double width;
    } dimensions[] = {{"sample own", "own dimension", 118.0},
                      {"sample ref", "reference dimension", 150.0},
                      {"sample other", "other dimension", 128.0},
                      {"sample warning", "not listed / invalid", 148.0}};
    for (const auto& entry : dimensions)
    {
        pugi::xml_node group = item(entry.text, entry.width);
        // The sample needs a group of its own for the colour class: rules such as ".own .line"
        // match descendants of the group that has the class.
        pugi::xml_node sample = group.append_child("g");
        sample.append_attribute("class") = entry.cssClass;
        AddPath(sample, ExamplePicturePolyline{{0, 0}, {22, 0}}, "line");
        AddPath(sample, ExamplePicturePolyline{{-3, 4}, {3, -4}}, "mark");
        AddPath(sample, ExamplePicturePolyline{{19, 4}, {25, -4}}, "mark");
    }
    {
        pugi::xml_node group = item("open in the editor", 136.0);
        pugi::xml_node box = group.append_child("rect");
        box.append_attribute("class") = "editor";
        box.append_attribute("x") = "0";
        box.append_attribute("y") = "-7";
        box.append_attribute("width") = "22";
        box.append_attribute("height") = "14";
        box.append_attribute("rx") = "3";
    }
    AddPath(item("selected", 86.0), ExamplePicturePolyline{{2, 0}, {20, 0}}, "halo");
    AddCircle(item("tool's point", 100.0), {11, 0}, 4.5, "proxy-point");
    {
        pugi::xml_node group = item("cursor", 70.0);
        AddPath(group, ExamplePicturePolyline{{3, 0}, {19, 0}}, "cursor");
        AddPath(group, ExamplePicturePolyline{{11, -8}, {11, 8}}, "cursor");
    }

    // Starts the second row: x goes back to zero and legend now names a nested group 24 lower, so
    // item, which sees both by reference, places what follows there.
    x = 0.0;
    legend = legend.append_child("g");
    legend.append_attribute("transform") = "translate(0 24)";
    const struct
    {
        const char* cssClass;
        const char* pathClass;
        const char* text;
        double width;
    } elements[] = {{"element", "grid-line", "grid", 70.0},
                    {"element", "refplane-line", "reference plane", 126.0},
                    {"element wall", "wall-face", "wall", 64.0},
                    {"element linkedwall linked", "wall-face", "linked wall", 100.0},
                    {"element pipe", "curve", "pipe", 64.0},
                    {"element duct", "curve", "duct", 64.0},
                    {"element cabletray", "curve", "cable tray", 94.0},
                    {"", "extent", "visible extent of the view", 180.0}};
    // Each sample pairs a group class with a path class, as AddElement does. The visible extent
    // needs no group class, as its rule stands alone.
    for (const auto& entry : elements)
    {
        pugi::xml_node sample = item(entry.text, entry.width).append_child("g");
        sample.append_attribute("class") = entry.cssClass;
        AddPath(sample, ExamplePicturePolyline{{0, 0}, {22, 0}}, entry.pathClass);
    }
}

// A box whose edges move only outwards as points are added. The caller sets the starting box; a
// default one contains the origin.
struct Bounds
{
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    void Add(const ExamplePicturePoint& point, double reach)
    {
        // A point with a NaN or infinite coordinate is left out whole; an infinite one would
        // otherwise push an edge as far out as ContentBounds allows.
        if (!std::isfinite(point.x) || !std::isfinite(point.y))
        {
            return;
        }
        left = std::min(left, point.x - reach);
        right = std::max(right, point.x + reach);
        top = std::min(top, point.y - reach);
        bottom = std::max(bottom, point.y + reach);
    }
    void Add(const ExamplePicturePolyline& points, double reach)
    {
        for (const ExamplePicturePoint& point : points)
        {
            Add(point, reach);
        }
    }
};

// The visible extent and the scene around it (grid bubbles included), held within reach of the extent.
Bounds ContentBounds(const ExamplePicture& picture)
{
    // Starting from the full extent keeps it on the sheet even if the picture is empty.
    Bounds bounds{0.0, 0.0, picture.width, picture.height};
    for (const ExamplePictureElement& element : picture.elements)
    {
        // A bubble reaches two radii past the end of its line, 22 pixels, and 2 more leave room
        // for its stroke.
        bounds.Add(element.path, element.kind == "grid" ? 2.0 * BubbleRadius + 2.0 : 12.0);
        bounds.Add(element.body, 2.0);
        // The same elements that are drawn with a symbol at their point; for the others that point
        // is not used in drawing.
        if (element.path.empty() || element.kind == "riser")
        {
            bounds.Add(element.at, 16.0);
        }
    }
    for (const ExamplePictureDimension& dimension : picture.dimensions)
    {
        for (const ExamplePicturePolyline& line : dimension.lines)
        {
            bounds.Add(line, 8.0);
        }
        if (dimension.hasText)
        {
            bounds.Add(dimension.textAt, 30.0);
        }
    }
    for (const ExamplePicturePoint& point : picture.proxyPoints)
    {
        bounds.Add(point, 20.0);
    }
    // Clamped last, so that one distant element cannot blow up the sheet. With a width of 800,
    // left stays at -400 or above and right at 1200 or below, whatever was added.
    bounds.left = std::max(bounds.left, -picture.width * Beyond);
    bounds.right = std::min(bounds.right, picture.width * (1.0 + Beyond));
    bounds.top = std::max(bounds.top, -picture.height * Beyond);
    bounds.bottom = std::min(bounds.bottom, picture.height * (1.0 + Beyond));
    return bounds;
}

} // namespace

void ExampleSvgWriter::Build(const ExamplePicture& picture, pugi::xml_document& document)
{
    // Drops whatever the document held, so a caller may pass the same one again.
    document.reset();
    // The declaration has to be the first node. It names UTF-8, so ToString and Save must go on
    // writing in that encoding.
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";

    const Bounds bounds = ContentBounds(picture);
    const double contentWidth = bounds.right - bounds.left + 2.0 * Border;
    // A plan narrower than the minimum is centred. With bounds from 0 to 800 the content is 856
    // wide and the sheet 1000, so left becomes 72 + 28 - 0 = 100 and the plan ends at 900, with
    // 100 on either side.
    const double width = std::max(MinimumWidth, contentWidth);
    // Where the extent's corner stands on the sheet.
    const double left = (width - contentWidth) * 0.5 + Border - bounds.left;
    const double top = Header + Border - bounds.top;
    // Title, plan with its border above and below, and legend stacked up: bounds 600 high give 64
    // + 600 + 56 + 64 = 784.
    const double height = Header + (bounds.bottom - bounds.top) + 2.0 * Border + Legend;

    pugi::xml_node svg = document.append_child("svg");
    svg.append_attribute("xmlns") = "http://www.w3.org/2000/svg";
    svg.append_attribute("width") = Number(width).c_str();
    svg.append_attribute("height") = Number(height).c_str();
    // The same size as width and height, so one unit is one pixel when the sheet is shown
    // unscaled.
    svg.append_attribute("viewBox") = ("0 0 " + Number(width) + " " + Number(height)).c_str();
    svg.append_child("title").text().set(picture.title.c_str());
    svg.append_child("style").text().set(Style);

    pugi::xml_node sheet = svg.append_child("rect");
    sheet.append_attribute("class") = "sheet";
    sheet.append_attribute("width") = Number(width).c_str();
    sheet.append_attribute("height") = Number(height).c_str();

    // What lies beyond the margin is cut off, so that nothing runs into the title or the legend.
    pugi::xml_node clip = svg.append_child("defs").append_child("clipPath");
    clip.append_attribute("id") = "plan-area";
    pugi::xml_node clipRect = clip.append_child("rect");
    // In the plan's coordinates, because the group that uses the clip lies inside the translated
    // plan group. With left at 100, x is -96, which is 4 on the sheet; likewise y lands 4 below
    // the header. Change this together with left and top.
    clipRect.append_attribute("x") = Number(-left + 4.0).c_str();
    clipRect.append_attribute("y") = Number(bounds.top - Border + 4.0).c_str();
    clipRect.append_attribute("width") = Number(width - 8.0).c_str();
    clipRect.append_attribute("height") = Number(bounds.bottom - bounds.top + 2.0 * Border - 8.0).c_str();

    AddText(svg, 16.0, 24.0, picture.title, "title", "start");
    AddText(svg, 16.0, 42.0, picture.subtitle, "subtitle", "start");
    double noteY = 58.0;
    for (const std::string& note : picture.notes)
    {
        AddText(svg, 16.0, noteY, note, "note", "start");
        noteY += 15.0;
    }

    pugi::xml_node plan = svg.append_child("g");
    plan.append_attribute("class") = "plan";
    plan.append_attribute("transform") = ("translate(" + Number(left) + " " + Number(top) + ")").c_str();
    // The clip goes on a group inside the plan, not on the drawing's root, so the title and the
    // legend are left uncut. The id in the url must match that of the clipPath.
    pugi::xml_node area = plan.append_child("g");
    area.append_attribute("clip-path") = "url(#plan-area)";
    if (picture.hasView)
    {
        pugi::xml_node extent = area.append_child("rect");
        extent.append_attribute("class") = "extent";
        extent.append_attribute("width") = Number(picture.width).c_str();
        extent.append_attribute("height") = Number(picture.height).c_str();
    }

    pugi::xml_node elements = area.append_child("g");
    elements.append_attribute("class") = "elements";
    // Walls below, then lines, then symbols.
    for (int pass = 0; pass < 3; ++pass)
    {
        for (const ExamplePictureElement& element : picture.elements)
        {
            // Each element falls into exactly one pass. A wall without a path would also count as
            // a symbol, so the test for walls takes precedence and keeps it from being added
            // twice.
            const bool wall = element.kind == "wall" || element.kind == "linkedwall";
            const bool symbol = element.path.empty() || element.kind == "riser";
            if ((pass == 0 && wall) || (pass == 1 && !wall && !symbol) || (pass == 2 && symbol && !wall))
            {
                AddElement(elements, element);
            }
        }
    }
    // One point makes no line; the points themselves are still drawn by AddProxy.
    if (picture.drawing && picture.proxyPath.size() >= 2)
    {
        // The element being drawn lies below its dimensions.
        AddPath(area, picture.proxyPath, "proxy-path");
    }
    pugi::xml_node dimensions = area.append_child("g");
    dimensions.append_attribute("class") = "dimensions";
    for (const ExamplePictureDimension& dimension : picture.dimensions)
    {
        AddDimension(dimensions, dimension, picture.textSize);
    }
    // Comes after the dimensions so that the tool's points and the cursor stay on top of them.
    if (picture.drawing)
    {
        AddProxy(area, picture);
    }
    // Added to the sheet itself, not the plan, so it stays at the left edge wherever the plan is
    // centred. On a sheet 784 high the first row is at 738 and the second at 762.
    AddLegend(svg, height - Legend + 18.0);
}

std::string ExampleSvgWriter::ToString(const ExamplePicture& picture)
{
    pugi::xml_document document;
    Build(picture, document);
    std::ostringstream out;
    // Indent, format and encoding are the same as in Save, so the text matches what a file would
    // hold; keep the two calls alike.
    document.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    return out.str();
}

// Returns false when the file cannot be opened or written. The folder must exist already, as it is
// not created here.
bool ExampleSvgWriter::Save(const ExamplePicture& picture, const std::string& path)
{
    pugi::xml_document document;
    Build(picture, document);
    return document.save_file(path.c_str(), "  ", pugi::format_indent, pugi::encoding_utf8);
}

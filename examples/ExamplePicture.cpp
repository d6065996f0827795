/*
 * Turns the scene, the active view and a snapshot of the temporary dimensions into a flat picture
 * in viewport pixels, which a writer can output without knowing the model. Build sets up one
 * Projection from the view and passes it to the helpers for elements, dimensions and the drawing
 * tool's proxy. Each dimension goes by its kind to a routine that fills lines, extensions and
 * marks, and its text is placed afterwards from its own frame. Lengths given in pixels become
 * world lengths through the projection when geometry is built in space. Without a view just the
 * dimension texts are listed.
 */
#include "ExamplePicture.h"

#include "quil/TemporaryDimension.h"
#include "zorv/Geometry.h"
#include "zorv/Graphics.h"
#include "zorv/Model.h"
#include "zorv/Ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{

using platform::testing::Scene;
using zorv::Coordinate3d;
using zorv::Vector3d;

constexpr double Pi = zorv::Constants::MATH_PI;
// Pixels: how far an arc dimension stands off its arc, the half length of end marks and extension stubs.
constexpr double ArcOffset = 22.0;
// Tick multiplies this by 1.4, about the square root of two, so a slanted mark reaches roughly 5
// pixels along each axis.
constexpr double MarkHalf = 5.0;
constexpr double ExtensionOvershoot = 6.0;

// The format must take exactly one double. Output longer than 63 characters is cut off by
// snprintf, not written past the buffer.
std::string FormatNumber(double value, const char* format)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Projects world points on the view's right and up directions, about the camera target, into viewport pixels.
class Projection
{
public:
    // Reads the view once, so the object describes the view as it was at construction. A missing
    // camera or model view falls back to the world origin and the X and Y axes.
    explicit Projection(zorv::IUiView* view)
    {
        const zorv::IModelView* modelView = view->GetModelView();
        const zorv::ICamera* camera = view->GetCamera();
        m_target = camera ? camera->GetTarget() : Vector3d::Zero;
        m_right = modelView ? modelView->GetRightDirection().GetNormalized() : Vector3d::UnitX;
        m_up = modelView ? modelView->GetUpDirection().GetNormalized() : Vector3d::UnitY;
        // Up cross right points away from the viewer: with X to the right and Y up it is minus Z.
        // DrawAngle tries both senses about it, so its sign does not decide the result there.
        m_normal = m_up.Cross(m_right).GetNormalized();
        // Each projected point is divided by this, so a zero or negative scale is replaced by 1.
        m_worldPerPixel = view->GetWorldPerPixel() > 0.0 ? view->GetWorldPerPixel() : 1.0;
        m_width = view->GetViewportWidth();
        m_height = view->GetViewportHeight();
    }

    // The target lands in the middle of the viewport, and Y is subtracted because picture Y grows
    // downwards. At 10 world units per pixel in an 800 x 600 viewport, a point 1000 right and 500
    // above the target goes to (500, 250).
    ExamplePicturePoint operator()(const Vector3d& point) const
    {
        const Vector3d offset = point - m_target;
        return ExamplePicturePoint{m_width * 0.5 + offset.Dot(m_right) / m_worldPerPixel,
                                   m_height * 0.5 - offset.Dot(m_up) / m_worldPerPixel};
    }
    // A direction on the picture, unit, or zero when the direction runs along the view.
    ExamplePicturePoint Direction(const Vector3d& direction) const
    {
        // The scale is left out since the result is normalised anyway; the sign of Y is flipped as
        // for points, so angles taken from it are picture angles.
        const double x = direction.Dot(m_right);
        const double y = -direction.Dot(m_up);
        const double length = std::hypot(x, y);
        return length > 1e-9 ? ExamplePicturePoint{x / length, y / length} : ExamplePicturePoint{0.0, 0.0};
    }
    // Turns a pixel distance into a world distance, for offsets that are applied in space before
    // projecting.
    double World(double pixels) const { return pixels * m_worldPerPixel; }
    const Vector3d& Normal() const { return m_normal; }
    const Vector3d& Up() const { return m_up; }
    double Width() const { return m_width; }
    double Height() const { return m_height; }
    double WorldPerPixel() const { return m_worldPerPixel; }

private:
    Vector3d m_target;
    Vector3d m_right;
    Vector3d m_up;
    Vector3d m_normal;
    double m_worldPerPixel = 1.0;
    double m_width = 0.0;
    double m_height = 0.0;
};

// Three zero axes mark a frame that was never filled in. The origin is not looked at, as a real
// frame may well stand at zero.
bool IsDefaultFrame(const Coordinate3d& frame)
{
    return frame.GetX() == Vector3d::Zero && frame.GetY() == Vector3d::Zero && frame.GetZ() == Vector3d::Zero;
}

// Gives at least two points, which lets callers use front and back freely. A straight line needs
// its two ends; other curves are cut into 48 equal parameter steps, 49 points with both ends
// included.
ExamplePicturePolyline SampleCurve(const zorv::ICurve3d& curve, const Projection& project)
{
    ExamplePicturePolyline points;
    if (zorv::Query<const zorv::ILine3d>(&curve))
    {
        points.push_back(project(curve.GetStartPoint()));
        points.push_back(project(curve.GetEndPoint()));
        return points;
    }
    const double start = curve.GetStartParameter();
    const double end = curve.GetEndParameter();
    const int steps = 48;
    for (int i = 0; i <= steps; ++i)
    {
        points.push_back(project(curve.GetPoint(start + (end - start) * i / steps)));
    }
    return points;
}

// Monotone chain; the hull of a wall's faces on the picture is its body.
ExamplePicturePolyline ConvexHull(ExamplePicturePolyline points)
{
    // The chain needs points ordered by x, with ties settled by y; otherwise points on one
    // vertical edge could be visited out of order.
    std::sort(points.begin(), points.end(),
              [](const ExamplePicturePoint& a, const ExamplePicturePoint& b)
              { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3)
    {
        return points;
    }
    auto cross = [](const ExamplePicturePoint& o, const ExamplePicturePoint& a, const ExamplePicturePoint& b)
    { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    // Both passes together push fewer than twice the number of points, so the buffer never grows
    // while k serves as the stack height.
    ExamplePicturePolyline hull(points.size() * 2);
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        // Drops the last corner while it makes no strict turn, which also removes duplicates and
        // points along a straight edge. For the corners of a unit square, (0,1) is dropped when
        // (1,0) arrives, as the cross product is -1.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 1e-9)
        {
            --k;
        }
        hull[k++] = points[i];
    }
    // The way back starts at the last point, already on the stack. The bound, taken once as k + 1,
    // keeps this pass from popping corners of the first one.
    for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i)
    {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 1e-9)
        {
            --k;
        }
        hull[k++] = points[i - 1];
    }
    // The second pass ends on the starting point again, so that repeat is cut off: the unit square
    // leaves k at 5 and a hull of 4 corners.
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

// The direction must be a unit vector for the distance to be in pixels; a negative distance goes
// backwards.
ExamplePicturePoint Offset(const ExamplePicturePoint& point, const ExamplePicturePoint& direction,
                           double pixels)
{
    return ExamplePicturePoint{point.x + direction.x * pixels, point.y + direction.y * pixels};
}

// A 45-degree tick across the line through `at` along `along` (a unit picture direction).
ExamplePicturePolyline Tick(const ExamplePicturePoint& at, const ExamplePicturePoint& along)
{
    const double c = std::sqrt(0.5);
    // The direction turned by 45 degrees: (1, 0) becomes about (0.71, 0.71), which slopes down to
    // the right on the picture.
    const ExamplePicturePoint slant{(along.x - along.y) * c, (along.y + along.x) * c};
    return ExamplePicturePolyline{Offset(at, slant, -MarkHalf * 1.4), Offset(at, slant, MarkHalf * 1.4)};
}

// An arrowhead at `tip` pointing along `along`.
ExamplePicturePolyline Arrow(const ExamplePicturePoint& tip, const ExamplePicturePoint& along)
{
    // The barbs sit 10 pixels behind the tip and 3.5 to each side. A tip at (100, 50) pointing
    // right gives (90, 53.5), the tip, and (90, 46.5), an open polyline.
    const ExamplePicturePoint back = Offset(tip, along, -10.0);
    const ExamplePicturePoint across{-along.y, along.x};
    return ExamplePicturePolyline{Offset(back, across, 3.5), tip, Offset(back, across, -3.5)};
}

// Points that coincide have no direction, so the picture's X axis stands in and ticks and stubs
// still get a usable unit vector.
ExamplePicturePoint UnitBetween(const ExamplePicturePoint& from, const ExamplePicturePoint& to)
{
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    return length > 1e-9 ? ExamplePicturePoint{(to.x - from.x) / length, (to.y - from.y) / length}
                         : ExamplePicturePoint{1.0, 0.0};
}

// Extension lines from a measured point to the end of the dimension line, a little beyond it; a short
// stub across the line when the two coincide.
void AddExtension(ExamplePictureDimension& picture, const ExamplePicturePoint& from,
                  const ExamplePicturePoint& end, const ExamplePicturePoint& along)
{
    const double length = std::hypot(end.x - from.x, end.y - from.y);
    if (length > 1.0)
    {
        const ExamplePicturePoint out = UnitBetween(from, end);
        // Leaves a gap of 3 pixels at the measured point, or half the distance when that is less.
        // For ends 40 pixels apart the line runs from 3 to 46; for ends 4 apart it runs from 2 to
        // 10.
        picture.extensions.push_back(ExamplePicturePolyline{Offset(from, out, std::min(3.0, length * 0.5)),
                                                            Offset(end, out, ExtensionOvershoot)});
        return;
    }
    const ExamplePicturePoint across{-along.y, along.x};
    picture.extensions.push_back(ExamplePicturePolyline{Offset(end, across, -ExtensionOvershoot),
                                                        Offset(end, across, ExtensionOvershoot)});
}

void PlaceText(ExamplePictureDimension& picture, const Coordinate3d& frame, const Projection& project,
               double textSize)
{
    // An unset frame has no place for text, so the text fields of the picture stay as they were.
    if (IsDefaultFrame(frame))
    {
        return;
    }
    // The text stands one character height above its frame's origin, along the frame's X.
    picture.hasText = true;
    picture.textAt = project(frame.GetOrigin() + frame.GetY() * project.World(textSize));
    const ExamplePicturePoint along = project.Direction(frame.GetX());
    // Picture Y grows downwards, so positive angles turn clockwise. A frame whose X runs along the
    // view has no direction here and gets 0.
    double angle = (along.x == 0.0 && along.y == 0.0) ? 0.0 : std::atan2(along.y, along.x) * 180.0 / Pi;
    // Folds the angle into the range above -90 up to 90, so the text is not upside down: 135
    // becomes -45, and -90 becomes 90. The small tolerances keep rounding noise from flipping
    // vertical text between the two ends.
    if (angle > 90.0 + 1e-9)
    {
        angle -= 180.0;
    }
    else if (angle <= -90.0 + 1e-9)
    {
        angle += 180.0;
    }
    // Rounding noise around zero, and a negative zero, are written as a plain 0.
    picture.textAngle = std::fabs(angle) < 1e-9 ? 0.0 : angle;
}

void DrawLength(ExamplePictureDimension& picture, const ExampleDimensionRecord& record,
                const Projection& project)
{
    // The grips are read only when the record says it has a line.
    if (!record.hasLine)
    {
        return;
    }
    // The grips run along the dimension: first measured point, start of the line, end of the line,
    // second measured point. The outer two give the feet of the extension lines.
    const ExamplePicturePoint first = project(record.grips[0]);
    const ExamplePicturePoint start = project(record.grips[1]);
    const ExamplePicturePoint end = project(record.grips[2]);
    const ExamplePicturePoint second = project(record.grips[3]);
    const ExamplePicturePoint along = UnitBetween(start, end);
    picture.lines.push_back(ExamplePicturePolyline{start, end});
    AddExtension(picture, first, start, along);
    AddExtension(picture, second, end, along);
    picture.marks.push_back(Tick(start, along));
    picture.marks.push_back(Tick(end, along));
}

// The frame's X flattened into the view plane, unit; `fallback` when it runs along the view.
Vector3d InPlane(const Vector3d& direction, const Vector3d& normal, const Vector3d& fallback)
{
    // Removing the part along the normal leaves the in-plane part. The normal must be a unit
    // vector for this to hold.
    const Vector3d flat = (direction - normal * direction.Dot(normal)).GetNormalized();
    return flat.IsZero() ? fallback : flat;
}

void DrawAngle(ExamplePictureDimension& picture, const ExampleDimensionRecord& record,
               const Projection& project)
{
    // Both leg frames are needed: the second supplies the vertex and the starting leg, the first
    // the leg the arc must reach.
    if (record.frames.size() < 2 || IsDefaultFrame(record.frames[0]) || IsDefaultFrame(record.frames[1]))
    {
        return;
    }
    const Vector3d vertex = record.frames[1].GetOrigin();
    const Vector3d normal = project.Normal();
    const Vector3d start = InPlane(record.frames[1].GetX(), normal, project.Up());
    // The arc runs inside the text, which stands on the bisector.
    double radius = (record.textFrame.GetOrigin() - vertex).Length() * 0.8;
    // Without a text frame, or with text so near the vertex that the arc would be under 12 pixels,
    // a fixed radius of 40 pixels is used.
    if (IsDefaultFrame(record.textFrame) || radius < project.World(12.0))
    {
        radius = project.World(40.0);
    }
    const double sweep = record.value * Pi / 180.0;
    // The arc turns from the second leg onto the first; take the sense about the view normal that gets there.
    const Vector3d towards = InPlane(record.frames[0].GetX(), normal, start);
    Vector3d axis = normal;
    // Turns the starting leg by the measured angle both ways and keeps the sense that ends nearer
    // the other leg. For legs along X and Y and 90 degrees, one turn lands on Y at distance 0 and
    // the other on minus Y at distance 2. On a tie the view normal is kept.
    if ((zorv::Vector3dUtils::RotateVectorAroundAxis(start, normal, sweep) - towards).Length() >
        (zorv::Vector3dUtils::RotateVectorAroundAxis(start, -normal, sweep) - towards).Length())
    {
        axis = -normal;
    }
    // One step for each 5 degrees begun: 90 degrees gives 18 steps and 19 points. The minimum of 2
    // avoids dividing by zero for an angle of 0 and guarantees the neighbours that the end ticks
    // index.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(record.value) / 5.0)));
    ExamplePicturePolyline arc;
    for (int i = 0; i <= steps; ++i)
    {
        const Vector3d direction =
            zorv::Vector3dUtils::RotateVectorAroundAxis(start, axis, sweep * i / steps);
        arc.push_back(project(vertex + direction * radius));
    }
    // The leg line is drawn to where the arc really ends, so the two meet even if the frame's
    // direction differs slightly from the measured value. Both legs run a fifth past the arc.
    const Vector3d finish = zorv::Vector3dUtils::RotateVectorAroundAxis(start, axis, sweep);
    const ExamplePicturePoint centre = project(vertex);
    picture.extensions.push_back(ExamplePicturePolyline{centre, project(vertex + start * radius * 1.2)});
    picture.extensions.push_back(ExamplePicturePolyline{centre, project(vertex + finish * radius * 1.2)});
    picture.marks.push_back(Tick(arc.front(), UnitBetween(arc.front(), arc[1])));
    picture.marks.push_back(Tick(arc.back(), UnitBetween(arc[arc.size() - 2], arc.back())));
    picture.lines.push_back(arc);
}

void DrawRadius(ExamplePictureDimension& picture, const ExampleDimensionRecord& record,
                const Projection& project)
{
    if (record.frames.size() < 2 || IsDefaultFrame(record.frames[0]) || IsDefaultFrame(record.frames[1]))
    {
        return;
    }
    const ExamplePicturePoint onArc = project(record.frames[0].GetOrigin());
    const ExamplePicturePoint centre = project(record.frames[1].GetOrigin());
    picture.lines.push_back(ExamplePicturePolyline{centre, onArc});
    // The arrow points outwards from the centre and touches the arc. If both project to one point,
    // UnitBetween makes it point right.
    picture.marks.push_back(Arrow(onArc, UnitBetween(centre, onArc)));
    // A small cross at the centre.
    picture.extensions.push_back(
        ExamplePicturePolyline{Offset(centre, {1.0, 0.0}, -MarkHalf), Offset(centre, {1.0, 0.0}, MarkHalf)});
    picture.extensions.push_back(
        ExamplePicturePolyline{Offset(centre, {0.0, 1.0}, -MarkHalf), Offset(centre, {0.0, 1.0}, MarkHalf)});
}

void DrawArc(ExamplePictureDimension& picture, const ExampleDimensionRecord& record,
             const Projection& project)
{
    // The frames hold the arc's start, its end and a point on it, in that order, and all must be
    // set, since three points are needed to fix the circle.
    if (record.frames.size() < 3)
    {
        return;
    }
    for (const Coordinate3d& frame : record.frames)
    {
        if (IsDefaultFrame(frame))
        {
            return;
        }
    }
    const Vector3d start = record.frames[0].GetOrigin();
    const Vector3d end = record.frames[1].GetOrigin();
    const Vector3d onArc = record.frames[2].GetOrigin();
    const double offset = project.World(ArcOffset);
    ExamplePicturePolyline beside;
    ExamplePicturePoint startFoot = project(start);
    ExamplePicturePoint endFoot = project(end);
    if (zorv::OwnerPtr<zorv::IArc3d> arc = zorv::IArc3d::Create(start, end, onArc))
    {
        // The arc beside the element: concentric, outside it.
        const Vector3d centre = arc->GetCenter();
        const double radius = arc->GetRadius();
        const double from = arc->GetStartParameter();
        const double to = arc->GetEndParameter();
        const int steps = 48;
        for (int i = 0; i <= steps; ++i)
        {
            const Vector3d point = arc->GetPoint(from + (to - from) * i / steps);
            // Scaling about the centre keeps the arc concentric. With a radius of 1000 and 10
            // world units per pixel, the offset is 220 and each point moves out by a factor of
            // 1.22.
            beside.push_back(project(centre + (point - centre) * ((radius + offset) / radius)));
        }
    }
    else
    {
        // No arc through collinear points: the chord, beside the element on the text's side.
        const Vector3d side = record.textFrame.GetY().IsZero() ? project.Up() : record.textFrame.GetY();
        beside.push_back(project(start + side * offset));
        beside.push_back(project(end + side * offset));
    }
    // Both branches leave at least two points in the line, so its second and second-last points
    // exist and give the direction at each end.
    AddExtension(picture, startFoot, beside.front(), UnitBetween(beside.front(), beside[1]));
    AddExtension(picture, endFoot, beside.back(), UnitBetween(beside[beside.size() - 2], beside.back()));
    picture.marks.push_back(Tick(beside.front(), UnitBetween(beside.front(), beside[1])));
    picture.marks.push_back(Tick(beside.back(), UnitBetween(beside[beside.size() - 2], beside.back())));
    picture.lines.push_back(beside);
}

// Without a projection only the value is filled in.
ExamplePictureDimension DrawDimension(const ExampleDimensionRecord& record, const ExampleSnapshot& snapshot,
                                      const Projection* projection, double textSize)
{
    ExamplePictureDimension picture;
    picture.index = record.index;
    picture.owner = record.owner;
    picture.kind = record.kind;
    // Keeps the text before the first space, so "90 deg" would give "90". Without a space, find
    // returns npos and substr keeps the whole text.
    picture.value = record.valueText.substr(0, record.valueText.find(' '));
    picture.label = record.kind == "radius"                          ? "R " + picture.value
                    : record.kind == "angle" || record.kind == "arc" ? picture.value + "\u00B0"
                                                                     : picture.value;
    // Not being listed takes precedence: a record that is both unlisted and invalid shows as
    // "not-listed".
    picture.state = !record.listed ? "not-listed" : !record.valid ? "invalid" : "listed";
    picture.editing = std::find(snapshot.editedDimensions.begin(), snapshot.editedDimensions.end(),
                                record.id) != snapshot.editedDimensions.end();
    picture.description = record.PrintedLine();
    if (!projection)
    {
        return picture;
    }
    const Projection& project = *projection;
    if (record.kind == "length")
    {
        DrawLength(picture, record, project);
    }
    else if (record.kind == "angle")
    {
        DrawAngle(picture, record, project);
    }
    else if (record.kind == "radius")
    {
        DrawRadius(picture, record, project);
    }
    else if (record.kind == "arc")
    {
        DrawArc(picture, record, project);
    }
    // Runs for every kind, so a kind with no drawing routine above still gets its text.
    PlaceText(picture, record.textFrame, project, textSize);
    return picture;
}

ExamplePictureElement DrawElement(const ExampleSceneElement& entry, const zorv::IModelView* modelView,
                                  const Projection& project)
{
    ExamplePictureElement picture;
    picture.kind = entry.kind;
    picture.name = entry.name;
    const zorv::IElement* element = entry.element;
    // Position, geometry and curve may each be missing, and a null is carried down the chain. The
    // element itself is used unchecked and must not be null.
    const zorv::IElementPosition* position = element->GetElementPosition();
    const zorv::IPositionGeometry* geometry = position ? position->GetPositionGeometry() : nullptr;
    const zorv::ICurve3d* curve = geometry ? geometry->GetBaseCurve() : nullptr;
    if (entry.kind == "riser")
    {
        // A riser is marked by one point: the start of its curve, or the scene's point for it when
        // it has no curve.
        picture.at = project(curve ? curve->GetStartPoint() : Scene::GetPoint(element));
        if (curve)
        {
            // Seen from its side a riser is a line as well.
            const ExamplePicturePolyline path = SampleCurve(*curve, project);
            // Looked at along its length a riser's two ends fall together, so a path is kept only
            // when they are more than a pixel apart.
            if (std::hypot(path.back().x - path.front().x, path.back().y - path.front().y) > 1.0)
            {
                picture.path = path;
            }
        }
        return picture;
    }
    if (curve)
    {
        picture.path = SampleCurve(*curve, project);
    }
    else if (position && position->GetControlPointCount() > 0)
    {
        picture.at = project(position->GetControlPoint(0));
        const ExamplePicturePoint direction =
            project.Direction(quil::QuilTemporaryDimensionCommonUtils::GetElementDir(element, modelView));
        // A direction running along the view projects to zero and is not stored, leaving the
        // element as a plain point.
        if (direction.x != 0.0 || direction.y != 0.0)
        {
            picture.direction = direction;
        }
    }
    // Walls get their projected faces in addition to the base curve. Graphics nodes that are not
    // faces, or have no face, are skipped, and with none left the body is empty.
    if (entry.kind == "wall" || entry.kind == "linkedwall")
    {
        ExamplePicturePolyline all;
        for (const zorv::IGraphicsNode* node : Scene::GetGraphicsNodes(element))
        {
            const auto* faceNode = zorv::Query<const zorv::IGraphicsBRepFace>(node);
            const zorv::IFace* face = faceNode ? faceNode->GetFace() : nullptr;
            if (!face)
            {
                continue;
            }
            ExamplePicturePolyline outline;
            for (const Vector3d& vertex : face->GetBoundary())
            {
                outline.push_back(project(vertex));
            }
            all.insert(all.end(), outline.begin(), outline.end());
            picture.faces.push_back(outline);
        }
        picture.body = ConvexHull(all);
    }
    return picture;
}

// Build compares the "3D" result to decide on its note, so the two must change together. A null
// view or an unknown type gives "view".
std::string ViewTypeName(const zorv::IModelView* modelView)
{
    const std::wstring type = modelView ? modelView->GetViewType() : std::wstring();
    if (type == L"PlanViewType")
    {
        return "plan";
    }
    if (type == L"ElevationViewType")
    {
        return "elevation";
    }
    if (type == L"View3DViewType")
    {
        return "3D";
    }
    return "view";
}

} // namespace

ExamplePicture ExamplePictureBuilder::Build(const ExampleScene& scene, zorv::IUiView* view,
                                            const std::string& viewName, const ExampleSnapshot& snapshot,
                                            const std::string& title)
{
    ExamplePicture picture;
    picture.title = title;
    // A size in pixels: PlaceText converts it to world units with the view's scale.
    picture.textSize = quil::TemporaryDimensionGraphicsUtils::GetTextCharSize();
    if (!view)
    {
        picture.hasView = false;
        picture.subtitle = "no active view";
        picture.notes.push_back("No view is active: the scene is not drawn.");
        picture.width = 600.0;
        // One row of 18 pixels for each dimension plus 40 for margins, so three dimensions give a
        // height of 94.
        picture.height = 40.0 + 18.0 * static_cast<double>(snapshot.dimensions.size());
        for (const ExampleDimensionRecord& record : snapshot.dimensions)
        {
            ExamplePictureDimension dimension = DrawDimension(record, snapshot, nullptr, picture.textSize);
            dimension.hasText = true;
            // The row follows the record's index, not its place in the loop: index 2 stands at y =
            // 56. Text is switched on by hand because DrawDimension returns before PlaceText when
            // it has no projection.
            dimension.textAt = ExamplePicturePoint{80.0, 20.0 + 18.0 * dimension.index};
            picture.dimensions.push_back(dimension);
        }
        return picture;
    }
    const Projection project(view);
    const zorv::IModelView* modelView = view->GetModelView();
    picture.width = project.Width();
    picture.height = project.Height();
    const std::string type = ViewTypeName(modelView);
    // The visible size is the viewport in world units: 800 pixels at 10 per pixel read as 8000.
    picture.subtitle = "view " + viewName + " (" + type + "), " +
                       FormatNumber(project.World(project.Width()), "%.0f") + " x " +
                       FormatNumber(project.World(project.Height()), "%.0f") + " visible, " +
                       FormatNumber(project.WorldPerPixel(), "%g") + " per pixel";
    if (type == "3D")
    {
        picture.notes.push_back("A 3D view: the module builds no temporary dimensions here.");
    }

    for (const ExampleSceneElement& entry : scene.ordered)
    {
        ExamplePictureElement element = DrawElement(entry, modelView, project);
        // Selection is matched by element id against the snapshot, so it shows the state when the
        // snapshot was taken.
        element.selected = std::find(snapshot.selectedElements.begin(), snapshot.selectedElements.end(),
                                     entry.element->GetElementId()) != snapshot.selectedElements.end();
        picture.elements.push_back(element);
    }
    for (const ExampleDimensionRecord& record : snapshot.dimensions)
    {
        picture.dimensions.push_back(DrawDimension(record, snapshot, &project, picture.textSize));
    }

    picture.drawing = snapshot.drawing;
    // Proxy points and cursor are copied only while the tool is drawing; otherwise those left in
    // the snapshot are ignored.
    if (snapshot.drawing)
    {
        for (const Vector3d& point : snapshot.proxyPoints)
        {
            picture.proxyPoints.push_back(project(point));
        }
        const std::vector<Vector3d>& points = snapshot.proxyPoints;
        // The points appear from the first one on, while the path waits until the shape has enough
        // of them: two for a line, three for an arc.
        if (snapshot.proxyShape == "line" && points.size() >= 2)
        {
            picture.proxyPath = ExamplePicturePolyline{project(points[0]), project(points[1])};
        }
        else if (snapshot.proxyShape == "arc3" && points.size() >= 3)
        {
            // Start, end, and the point on the arc.
            if (zorv::OwnerPtr<zorv::IArc3d> arc = zorv::IArc3d::Create(points[0], points[1], points[2]))
            {
                picture.proxyPath = SampleCurve(*arc, project);
            }
        }
        picture.hasCursor = snapshot.hasCursor;
        if (snapshot.hasCursor)
        {
            picture.cursor = project(snapshot.cursor);
        }
    }
    return picture;
}

/*
 * Builds a live scene from a text file, together with lookup tables by name, by file order and by
 * element id. Load splits each line into words, and a LineReader hands them out one after another
 * while the branch for the line's kind makes a view or an element. Names enter the tables only
 * once their object exists, so a line can refer to earlier lines but not to later ones. The first
 * malformed line throws ExampleFileError with path and line number, and no partial scene is
 * returned. The step script uses the same splitting and number parsing.
 */
#include "ExampleSceneLoader.h"

#include "brask/Brask.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{

using platform::testing::Scene;
using platform::testing::ViewOptions;

// Being noreturn, it can close a chain of cases without a dummy value. With a location such as
// "plan.txt:7" the text reads "plan.txt:7: missing name".
[[noreturn]] void Fail(const std::string& location, const std::string& message)
{
    throw ExampleFileError(location + ": " + message);
}

// Explicit ASCII ranges keep the result independent of the locale, which isalnum would not.
// "Wall_1-a" passes, "A.1" and an empty name fail.
bool IsValidName(const std::string& name)
{
    if (name.empty())
    {
        return false;
    }
    for (char c : name)
    {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok)
        {
            return false;
        }
    }
    return true;
}

// A cursor over the words of one line. Each read moves it forward, so the order of calls in Load
// is the order of the fields in the file, and a missing field is reported under the name the
// caller passes in.
class LineReader
{
public:
    LineReader(const std::vector<std::string>& words, std::string location)
        : m_words(words), m_location(std::move(location))
    {
    }

    const std::string& Location() const { return m_location; }
    bool AtEnd() const { return m_next >= m_words.size(); }

    std::string Word(const char* what)
    {
        if (AtEnd())
        {
            Fail(m_location, std::string("missing ") + what);
        }
        return m_words[m_next++];
    }
    double Number(const char* what) { return ParseExampleNumber(Word(what), m_location, what); }
    int Integer(const char* what) { return ParseExampleInteger(Word(what), m_location, what); }
    zorv::Vector3d Point(const char* what)
    {
        // Two named locals fix the order of the reads. As two constructor arguments they could run
        // in either order and swap x and y.
        const double x = Number(what);
        const double y = Number(what);
        return zorv::Vector3d(x, y, 0.0);
    }
    // Lines with a fixed number of fields call this after the last one, so that a surplus word is
    // an error. Lines with options do without it, since their loops run until the words are used
    // up.
    void ExpectEnd()
    {
        if (!AtEnd())
        {
            Fail(m_location, "unexpected '" + Printable(m_words[m_next]) + "'");
        }
    }

private:
    // A reference, not a copy: the word list must outlive the reader, as it does within one pass
    // of Load's loop.
    const std::vector<std::string>& m_words;
    std::string m_location;
    // Starts at 1 because word 0 is the kind, which Load reads directly.
    std::size_t m_next = 1;
};

// The defaults apply to a line without options: direction along x and no host.
struct PointOptions
{
    zorv::Vector3d direction = zorv::Vector3d::UnitX;
    zorv::ElementId hostId = zorv::ElementId::InvalidID;
};

// Takes the options in any order until the line ends. A repeated key overwrites the earlier one,
// so "dir 1 0 dir 0 1" gives (0, 1, 0).
PointOptions ReadPointOptions(LineReader& reader, const ExampleScene& result)
{
    PointOptions options;
    while (!reader.AtEnd())
    {
        const std::string key = reader.Word("option");
        if (key == "dir")
        {
            const double dx = reader.Number("direction x");
            const double dy = reader.Number("direction y");
            // Just the exact zero vector is refused. The length is passed on as given: "dir 0 5"
            // becomes (0, 5, 0).
            if (dx == 0.0 && dy == 0.0)
            {
                Fail(reader.Location(), "the direction must not be zero");
            }
            options.direction = zorv::Vector3d(dx, dy, 0.0);
        }
        else if (key == "host")
        {
            const std::string hostName = reader.Word("host name");
            // Finds elements of earlier lines only. The current name is registered after its
            // element is made, so an element cannot be its own host, and a view name is not found
            // here either.
            auto it = result.elements.find(hostName);
            if (it == result.elements.end())
            {
                Fail(reader.Location(), "unknown host '" + Printable(hostName) + "' (hosts must come first)");
            }
            options.hostId = it->second->GetElementId();
        }
        else
        {
            Fail(reader.Location(), "unknown option '" + Printable(key) + "' (dir, host)");
        }
    }
    return options;
}

// Stops a segment of no length, such as "pipe P1 5 5 5 5", before the scene is asked to make it.
void CheckSegment(const LineReader& reader, const zorv::Vector3d& start, const zorv::Vector3d& end)
{
    if (start == end)
    {
        Fail(reader.Location(), "start and end coincide");
    }
}

} // namespace

// Works on bytes, so one UTF-8 character of several bytes becomes several '?'. Where char is
// signed, such bytes are negative and fail the first comparison. A shortened text gets "..."
// added, so a 50-byte word gives 43 characters.
std::string Printable(const std::string& text)
{
    std::string result;
    for (char c : text.substr(0, 40))
    {
        result += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    return text.size() > 40 ? result + "..." : result;
}

// Without a '#', find returns npos and substr keeps the whole line. Extraction skips blanks, tabs
// and the '\r' of Windows line ends. The cut falls at the first '#' even inside a word: "grid A#1
// 0" yields "grid" and "A".
std::vector<std::string> SplitExampleLine(const std::string& line)
{
    std::string text = line.substr(0, line.find('#'));
    std::istringstream stream(text);
    std::vector<std::string> words;
    std::string word;
    while (stream >> word)
    {
        words.push_back(word);
    }
    return words;
}

double ParseExampleNumber(const std::string& word, const std::string& location, const char* what)
{
    const char* begin = word.c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a leftover ERANGE
    // would reject a good number.
    errno = 0;
    const double value = std::strtod(begin, &end);
    // end == begin means that nothing was read, and a character left at end means a tail, as in
    // "12mm". strtod also reads "inf" and "nan", which isfinite turns away.
    if (end == begin || *end != '\0' || errno == ERANGE || !std::isfinite(value))
    {
        Fail(location, std::string("expected a number for ") + what + ", got '" + Printable(word) + "'");
    }
    // The limit itself is allowed: 1e12 passes, 1.1e12 does not.
    if (std::fabs(value) > 1e12)
    {
        Fail(location, std::string("the number for ") + what + " is out of range (at most 1e12 in size)");
    }
    return value;
}

int ParseExampleInteger(const std::string& word, const std::string& location, const char* what)
{
    const char* begin = word.c_str();
    char* end = nullptr;
    errno = 0;
    // Base 0 lets the prefix choose the base: "0x1B" is 27 and "010" is octal 8. "12.5" fails
    // below because of its tail.
    const long value = std::strtol(begin, &end, 0);
    // The limit of one million either way also means that the cast to int loses nothing.
    if (end == begin || *end != '\0' || errno == ERANGE || value < -1000000 || value > 1000000)
    {
        Fail(location,
             std::string("expected a whole number for ") + what + ", got '" + Printable(word) + "'");
    }
    return static_cast<int>(value);
}

std::unique_ptr<ExampleScene> ExampleSceneLoader::Load(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
    {
        throw ExampleFileError(path + ": cannot be read");
    }

    // The result owns the scene from the start, so an exception from a later line releases both.
    auto result = std::make_unique<ExampleScene>();
    result->scene = std::make_unique<Scene>();
    Scene& scene = *result->scene;
    namespace Categories = zorv::BuiltInCategoryUniIdentities;

    std::string line;
    int lineNumber = 0;
    while (std::getline(file, line))
    {
        // Blank and comment lines count too, so that the number matches the one an editor shows.
        ++lineNumber;
        const std::vector<std::string> words = SplitExampleLine(line);
        if (words.empty())
        {
            continue;
        }
        LineReader reader(words, path + ":" + std::to_string(lineNumber));
        const std::string& kind = words[0];
        // Read before the kind is checked, so a lone unknown word is reported as a missing name.
        const std::string name = reader.Word("name");
        if (!IsValidName(name))
        {
            Fail(reader.Location(), "bad name '" + Printable(name) + "' (letters, digits, '_' and '-')");
        }
        // Elements and views share one set of names: a view cannot reuse the name of a wall.
        if (result->elements.count(name) || result->views.count(name))
        {
            Fail(reader.Location(), "the name '" + Printable(name) + "' is used already");
        }

        // A view line ends in continue and so gets no entry in elements, ordered or labels.
        // Options left out keep the defaults of ViewOptions.
        if (kind == "view")
        {
            const std::string type = reader.Word("view type");
            ViewOptions options;
            while (!reader.AtEnd())
            {
                const std::string key = reader.Word("option");
                if (key == "scale")
                {
                    options.worldPerPixel = reader.Number("scale");
                    if (!(options.worldPerPixel > 0.0))
                    {
                        Fail(reader.Location(), "the scale must be positive");
                    }
                }
                else if (key == "size")
                {
                    options.width = reader.Integer("width");
                    options.height = reader.Integer("height");
                    if (options.width <= 0 || options.height <= 0)
                    {
                        Fail(reader.Location(), "the size must be positive");
                    }
                }
                else if (key == "target")
                {
                    options.target = reader.Point("target");
                }
                else
                {
                    Fail(reader.Location(),
                         "unknown view option '" + Printable(key) + "' (scale, size, target)");
                }
            }
            // The type word was read before the options but is compared only now, so a faulty
            // option is reported ahead of an unknown type.
            zorv::IUiView* view = nullptr;
            if (type == "plan")
            {
                view = scene.AddPlanView(options);
            }
            else if (type == "elevation")
            {
                view = scene.AddElevationView(options);
            }
            else if (type == "3d")
            {
                view =
                    scene.Add3DView(zorv::Vector3d(-1.0, 1.0, -1.0), zorv::Vector3d(0.0, 0.0, 1.0), options);
            }
            else
            {
                Fail(reader.Location(), "unknown view type '" + Printable(type) + "' (plan, elevation, 3d)");
            }
            if (!view)
            {
                Fail(reader.Location(), "the view could not be made");
            }
            result->views[name] = view;
            // Set by the first view line only; valid names are not empty, so later views leave it
            // alone.
            if (result->firstView.empty())
            {
                result->firstView = name;
            }
            continue;
        }

        // Each branch reads its fields, checks them and sets element, and an unknown kind fails.
        // The null test after the chain therefore concerns only what the scene returned.
        zorv::IElement* element = nullptr;
        if (kind == "grid" || kind == "refplane" || kind == "pipe" || kind == "duct" || kind == "cabletray")
        {
            const zorv::Vector3d start = reader.Point("start");
            const zorv::Vector3d end = reader.Point("end");
            reader.ExpectEnd();
            CheckSegment(reader, start, end);
            if (kind == "grid")
            {
                element = scene.AddGrid(start, end);
            }
            else if (kind == "refplane")
            {
                element = scene.AddReferencePlane(start, end);
            }
            else if (kind == "pipe")
            {
                // Pipes, ducts and cable trays are made by the same call and differ in the
                // category alone.
                element = scene.AddPipe(start, end, Categories::BICU_PIPING_CURVE);
            }
            else if (kind == "duct")
            {
                element = scene.AddPipe(start, end, Categories::BICU_HVAC_CURVE);
            }
            else
            {
                element = scene.AddPipe(start, end, Categories::BICU_ELECTRICAL_CURVE);
            }
        }
        else if (kind == "wall" || kind == "linkedwall")
        {
            const zorv::Vector3d start = reader.Point("start");
            const zorv::Vector3d end = reader.Point("end");
            const double thickness = reader.Number("thickness");
            reader.ExpectEnd();
            CheckSegment(reader, start, end);
            if (!(thickness > 0.0))
            {
                Fail(reader.Location(), "the thickness must be positive");
            }
            element = kind == "wall" ? scene.AddWall(start, end, thickness)
                                     : scene.AddLinkedWall(start, end, thickness);
        }
        else if (kind == "arcpipe")
        {
            const zorv::Vector3d start = reader.Point("start");
            const zorv::Vector3d end = reader.Point("end");
            const zorv::Vector3d onArc = reader.Point("point on the arc");
            reader.ExpectEnd();
            CheckSegment(reader, start, end);
            element = scene.AddArcPipe(start, end, onArc, Categories::BICU_PIPING_CURVE);
        }
        else if (kind == "riser")
        {
            // A riser is a vertical pipe given by one plan point and two heights: "riser R 100 200
            // 0 3000" runs from (100, 200, 0) to (100, 200, 3000). Negative heights are fine as
            // long as the top is the greater.
            const zorv::Vector3d point = reader.Point("position");
            const double bottom = reader.Number("bottom height");
            const double top = reader.Number("top height");
            reader.ExpectEnd();
            if (!(top > bottom))
            {
                Fail(reader.Location(), "the top must lie above the bottom");
            }
            element = scene.AddPipe(zorv::Vector3d(point.X, point.Y, bottom),
                                    zorv::Vector3d(point.X, point.Y, top), Categories::BICU_PIPING_CURVE);
        }
        else if (kind == "device" || kind == "hvacdevice" || kind == "electricaldevice" ||
                 kind == "pointfamily")
        {
            const zorv::Vector3d point = reader.Point("position");
            const PointOptions options = ReadPointOptions(reader, *result);
            if (kind == "pointfamily")
            {
                element = scene.AddPointFamily(point, options.direction, options.hostId);
            }
            else
            {
                // Three kinds reach this point, so the last alternative stands for
                // "electricaldevice".
                const zorv::UniIdentity& category = kind == "device" ? Categories::BICU_PIPING_DEVICE
                                                    : kind == "hvacdevice"
                                                        ? Categories::BICU_HVAC_DEVICE
                                                        : Categories::BICU_ELECTRICAL_DEVICE;
                element = scene.AddDevice(point, options.direction, category, options.hostId);
            }
        }
        else
        {
            Fail(path + ":" + std::to_string(lineNumber),
                 "unknown kind '" + Printable(kind) +
                     "' (view, grid, refplane, wall, linkedwall, pipe, duct, cabletray, arcpipe, riser, "
                     "device, "
                     "hvacdevice, electricaldevice, pointfamily)");
        }
        if (!element)
        {
            Fail(reader.Location(), "the element could not be made");
        }
        // Registration comes last, after the null test, so the tables hold no failed element. The
        // label is keyed by id for callers that have only an id at hand.
        result->elements[name] = element;
        result->ordered.push_back(ExampleSceneElement{kind, name, element});
        result->labels[element->GetElementId().AsInt64()] = kind + " " + name;
    }

    // The default view is registered like one from the file, so it can be looked up as "plan".
    if (result->views.empty())
    {
        result->views["plan"] = scene.AddPlanView();
        result->firstView = "plan";
    }
    // firstView names an existing entry in either case by now, so operator[] does not insert a
    // null view.
    scene.SetCurrentView(result->views[result->firstView]);
    return result;
}

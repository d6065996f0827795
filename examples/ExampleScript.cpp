/*
 * Reads a step script and turns each line with words into an ExampleStep, checked against a scene
 * that must be loaded first. Load splits the line with the scene loader's splitter, ParseStep
 * chooses the kind from the first word and fills the fields that kind uses, and Load then adds the
 * line number and text. No step is carried out here; the list comes back in file order. As the
 * whole file is parsed first, an error in the last line keeps even the first step from being
 * handed over.
 */
#include "ExampleScript.h"

#include <fstream>

namespace
{

[[noreturn]] void Fail(const std::string& location, const std::string& message)
{
    throw ExampleFileError(location + ": " + message);
}

// The message for an unknown category in ParseStep repeats these words by hand, so a new category
// has to be added in both places.
const char* const s_categories[] = {
    "pipe", "duct", "cabletray", "device", "hvacdevice", "electricaldevice", "pointfamily"};

bool IsCategory(const std::string& word)
{
    for (const char* category : s_categories)
    {
        if (word == category)
        {
            return true;
        }
    }
    return false;
}

// The count includes the command word: "state 2" has 2 words, "camera" has 1.
void ExpectCount(const std::vector<std::string>& words, std::size_t count, const std::string& location,
                 const char* usage)
{
    if (words.size() != count)
    {
        Fail(location, std::string("usage: ") + usage);
    }
}

// Reports a misspelt name while its line number is still known. View names do not count as
// elements.
void CheckElement(const std::string& name, const ExampleScene& scene, const std::string& location)
{
    if (!scene.elements.count(name))
    {
        Fail(location, "unknown element '" + Printable(name) + "'");
    }
}

// Needs at least one word, which Load ensures by skipping empty lines. The line and text of the
// step are left for Load to fill in.
ExampleStep ParseStep(const std::vector<std::string>& words, const ExampleScene& scene,
                      const std::string& location)
{
    ExampleStep step;
    const std::string& command = words[0];
    if (command == "select")
    {
        step.kind = ExampleStep::Select;
        // A bare "select" is valid and leaves names empty. Repeated names are kept, in the order
        // given.
        for (std::size_t i = 1; i < words.size(); ++i)
        {
            CheckElement(words[i], scene, location);
            step.names.push_back(words[i]);
        }
    }
    else if (command == "start")
    {
        ExpectCount(words, 3, location, "start line|point|arc3|arccenter <category>");
        step.kind = ExampleStep::Start;
        step.word = words[1];
        if (step.word != "line" && step.word != "point" && step.word != "arc3" && step.word != "arccenter")
        {
            Fail(location, "unknown proxy '" + Printable(step.word) + "' (line, point, arc3, arccenter)");
        }
        if (!IsCategory(words[2]))
        {
            Fail(location,
                 "unknown category '" + Printable(words[2]) +
                     "' (pipe, duct, cabletray, device, hvacdevice, electricaldevice, pointfamily)");
        }
        // The category becomes the single entry of names, because word already holds the proxy.
        step.names.push_back(words[2]);
    }
    else if (command == "state")
    {
        ExpectCount(words, 2, location, "state <n>");
        step.kind = ExampleStep::State;
        step.number = ParseExampleInteger(words[1], location, "the state");
        if (step.number < 0)
        {
            Fail(location, "the state must not be negative");
        }
    }
    else if (command == "input")
    {
        ExpectCount(words, 2, location, "input on|off");
        step.kind = ExampleStep::Input;
        if (words[1] != "on" && words[1] != "off")
        {
            Fail(location, "usage: input on|off");
        }
        // The number serves as a flag here: 1 for on, 0 for off.
        step.number = words[1] == "on" ? 1 : 0;
    }
    else if (command == "move")
    {
        // The optional parts nest, hence the odd counts: "move 0 3500" has 3 words, adding "snap
        // 2" makes 5 and adding "on W1" makes 7. An element can thus be given only together with a
        // snap type.
        if (words.size() != 3 && words.size() != 5 && words.size() != 7)
        {
            Fail(location, "usage: move <x> <y> [snap <type> [on <element>]]");
        }
        step.kind = ExampleStep::Move;
        step.x = ParseExampleNumber(words[1], location, "x");
        step.y = ParseExampleNumber(words[2], location, "y");
        if (words.size() >= 5)
        {
            if (words[3] != "snap")
            {
                Fail(location, "expected 'snap', got '" + Printable(words[3]) + "'");
            }
            step.hasSnap = true;
            step.snapType = ParseExampleInteger(words[4], location, "the snap type");
        }
        if (words.size() == 7)
        {
            if (words[5] != "on")
            {
                Fail(location, "expected 'on', got '" + Printable(words[5]) + "'");
            }
            CheckElement(words[6], scene, location);
            step.snapElement = words[6];
        }
    }
    else if (command == "live" || command == "type")
    {
        // Both commands have the same form and differ only in the kind. The index is checked as a
        // number only, since the scene passed in does not list dimensions.
        ExpectCount(words, 3, location, "live|type <index> <value>");
        step.kind = command == "live" ? ExampleStep::Live : ExampleStep::Type;
        step.number = ParseExampleInteger(words[1], location, "the dimension index");
        step.value = ParseExampleNumber(words[2], location, "the value");
    }
    else if (command == "key")
    {
        step.kind = ExampleStep::Key;
        // The word count is tested first, so "key pad" without a digit fails as a bad digit and
        // not with the usage text.
        if (words.size() == 2)
        {
            const int digit = ParseExampleInteger(words[1], location, "the digit");
            if (digit < 0 || digit > 9)
            {
                Fail(location, "a digit is 0 to 9");
            }
            // 0x30 is the character code of '0', so "key 5" gives 0x35.
            step.number = 0x30 + digit;
        }
        else if (words.size() == 3 && words[1] == "pad")
        {
            const int digit = ParseExampleInteger(words[2], location, "the digit");
            if (digit < 0 || digit > 9)
            {
                Fail(location, "a digit is 0 to 9");
            }
            // Pad digits have a separate run of codes from 0x60: "key pad 5" gives 0x65, which
            // keeps it distinct from "key 5".
            step.number = 0x60 + digit;
        }
        else if (words.size() == 3 && words[1] == "code")
        {
            // Stored without a digit check. The integer parser takes hexadecimal, so "key code
            // 0x35" equals "key 5".
            step.number = ParseExampleInteger(words[2], location, "the key code");
        }
        else
        {
            Fail(location, "usage: key <digit> | key pad <digit> | key code <number>");
        }
    }
    else if (command == "click")
    {
        // The two forms become different kinds: "click 2" carries an index in number, "click at
        // 100 50" a position in x and y.
        if (words.size() == 2)
        {
            step.kind = ExampleStep::Click;
            step.number = ParseExampleInteger(words[1], location, "the dimension index");
        }
        else if (words.size() == 4 && words[1] == "at")
        {
            step.kind = ExampleStep::ClickAt;
            step.x = ParseExampleNumber(words[2], location, "x");
            step.y = ParseExampleNumber(words[3], location, "y");
        }
        else
        {
            Fail(location, "usage: click <index> | click at <x> <y>");
        }
    }
    else if (command == "view-event")
    {
        ExpectCount(words, 2, location, "view-event <type>");
        step.kind = ExampleStep::ViewEvent;
        step.number = ParseExampleInteger(words[1], location, "the event type");
    }
    else if (command == "property")
    {
        ExpectCount(words, 2, location, "property <item-name>");
        step.kind = ExampleStep::Property;
        // Stored as written; unlike element and view names, it is not looked up in the scene.
        step.word = words[1];
    }
    else if (command == "camera")
    {
        ExpectCount(words, 1, location, "camera");
        step.kind = ExampleStep::Camera;
    }
    else if (command == "activate")
    {
        ExpectCount(words, 2, location, "activate <view>");
        step.kind = ExampleStep::Activate;
        // A scene file without views still has the view "plan" added by the loader, so "activate
        // plan" is accepted there.
        if (!scene.views.count(words[1]))
        {
            Fail(location, "unknown view '" + Printable(words[1]) + "'");
        }
        step.word = words[1];
    }
    else if (command == "close-view")
    {
        ExpectCount(words, 1, location, "close-view");
        step.kind = ExampleStep::CloseView;
    }
    else
    {
        Fail(location,
             "unknown step '" + Printable(command) +
                 "' (select, start, state, input, move, live, type, key, click, view-event, property, "
                 "camera, activate, close-view)");
    }
    return step;
}

// Only the ends are trimmed and inner spacing stays as typed: "  move 0 3500  # up" becomes "move
// 0 3500". A line with nothing before the '#' gives an empty string; the test for npos keeps
// substr from being called with it.
std::string Trim(const std::string& text)
{
    const std::string cut = text.substr(0, text.find('#'));
    const std::size_t begin = cut.find_first_not_of(" \t\r");
    const std::size_t end = cut.find_last_not_of(" \t\r");
    return begin == std::string::npos ? std::string() : cut.substr(begin, end - begin + 1);
}

} // namespace

std::vector<ExampleStep> ExampleScript::Load(const std::string& path, const ExampleScene& scene)
{
    std::ifstream file(path);
    if (!file)
    {
        throw ExampleFileError(path + ": cannot be read");
    }
    std::vector<ExampleStep> steps;
    std::string line;
    int lineNumber = 0;
    while (std::getline(file, line))
    {
        ++lineNumber;
        const std::vector<std::string> words = SplitExampleLine(line);
        if (words.empty())
        {
            continue;
        }
        ExampleStep step = ParseStep(words, scene, path + ":" + std::to_string(lineNumber));
        // Set here because ParseStep sees only the words, while the text is cut from the raw line.
        step.line = lineNumber;
        step.text = Trim(line);
        steps.push_back(std::move(step));
    }
    return steps;
}

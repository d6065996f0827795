/*
 * Turns script steps into an XHTML page through pugixml and keeps the folder of pictures that the
 * page points at. Build makes the document tree, and both ToString and Save go through it, so the
 * text and the file hold the same page. The folder is made on construction, Add writes one picture
 * and then records its entry, and WritePage lists what is recorded by then, so it belongs after
 * the last Add. File failures here surface as ExampleFileError.
 */
#include "ExamplePageWriter.h"

#include "ExampleSvgWriter.h"

#include <filesystem>
#include <sstream>
#include <system_error>

namespace
{

// Set as element text, so pugixml escapes it, and an HTML parser does not undo escapes inside a
// style element. Keep ampersands and angle brackets out of these rules.
const char* const PageStyle = R"(
body { font-family: sans-serif; margin: 24px; color: #212121; background: #fafafa; }
h1 { font-size: 20px; }
section { background: #ffffff; border: 1px solid #e0e0e0; border-radius: 6px; margin: 0 0 24px; padding: 12px 16px; }
h2 { font-size: 15px; font-family: monospace; margin: 4px 0 8px; }
.step { display: flex; flex-wrap: wrap; gap: 16px; align-items: flex-start; }
pre { background: #f5f5f5; border: 1px solid #eeeeee; padding: 8px; font-size: 12px; margin: 0; flex: 1 1 420px;
      overflow-x: auto; }
img { max-width: 100%; border: 1px solid #eeeeee; flex: 1 1 600px; }
)";

} // namespace

void ExamplePageWriter::Build(const std::string& title, const std::vector<ExamplePageEntry>& entries,
                              pugi::xml_document& document)
{
    // A document used before would otherwise keep its old tree and end up with two roots.
    document.reset();
    document.append_child(pugi::node_doctype).set_value("html");
    pugi::xml_node html = document.append_child("html");
    html.append_attribute("xmlns") = "http://www.w3.org/1999/xhtml";
    html.append_attribute("lang") = "en";
    pugi::xml_node head = html.append_child("head");
    pugi::xml_node meta = head.append_child("meta");
    meta.append_attribute("charset") = "utf-8";
    // The default also keeps the title element from being written self-closed, which an HTML
    // parser would take as left open.
    const std::string name = title.empty() ? std::string("Example host") : title;
    head.append_child("title").text().set(name.c_str());
    head.append_child("style").text().set(PageStyle);

    pugi::xml_node body = html.append_child("body");
    body.append_child("h1").text().set(name.c_str());
    for (const ExamplePageEntry& entry : entries)
    {
        pugi::xml_node section = body.append_child("section");
        section.append_attribute("class") = "entry";
        // The single space serves the same end as the newline below: the element always has
        // content.
        section.append_child("h2").text().set(entry.heading.empty() ? " " : entry.heading.c_str());
        pugi::xml_node step = section.append_child("div");
        step.append_attribute("class") = "step";
        // An empty block keeps a line, so that the element never closes itself.
        step.append_child("pre").text().set(entry.printed.empty() ? "\n" : entry.printed.c_str());
        pugi::xml_node image = step.append_child("img");
        // A bare file name, resolved beside the page, so the page and its pictures must move
        // together.
        image.append_attribute("src") = entry.picture.c_str();
        image.append_attribute("alt") = entry.heading.c_str();
    }
}

std::string ExamplePageWriter::ToString(const std::string& title,
                                        const std::vector<ExamplePageEntry>& entries)
{
    pugi::xml_document document;
    Build(title, entries, document);
    std::ostringstream out;
    document.save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

// Keep the indent, flags and encoding equal to those in ToString.
bool ExamplePageWriter::Save(const std::string& title, const std::vector<ExamplePageEntry>& entries,
                             const std::string& path)
{
    pugi::xml_document document;
    Build(title, entries, document);
    return document.save_file(path.c_str(), "  ", pugi::format_indent | pugi::format_no_declaration,
                              pugi::encoding_utf8);
}

ExamplePictureFolder::ExamplePictureFolder(std::string directory, std::string title)
    : m_directory(std::move(directory)), m_title(std::move(title))
{
    // With an error code the call reports failure here instead of throwing its own exception type.
    std::error_code error;
    std::filesystem::create_directories(m_directory, error);
    if (error || !std::filesystem::is_directory(m_directory))
    {
        throw ExampleFileError(m_directory + ": the folder cannot be made");
    }
}

// The entry is recorded after the picture is written, so a failed write leaves the list as it was.
// A repeated name overwrites the earlier picture, and both entries then show the later one.
void ExamplePictureFolder::Add(const std::string& name, const std::string& heading,
                               const std::string& printed, const ExamplePicture& picture)
{
    const std::string file = name + ".svg";
    const std::string path = (std::filesystem::path(m_directory) / file).string();
    if (!ExampleSvgWriter::Save(picture, path))
    {
        throw ExampleFileError(path + ": cannot be written");
    }
    m_entries.push_back(ExamplePageEntry{heading, printed, file});
}

void ExamplePictureFolder::WritePage() const
{
    const std::string path = (std::filesystem::path(m_directory) / "index.html").string();
    if (!ExamplePageWriter::Save(m_title, m_entries, path))
    {
        throw ExampleFileError(path + ": cannot be written");
    }
}

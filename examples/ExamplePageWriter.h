#pragma once
// The page that tells a script's story: for each step, in order, its line of the script, the block the
// example host printed for it and its picture. Written as an XML document, so every text is escaped.

#include "ExamplePicture.h"

#include <pugixml.hpp>

#include <string>
#include <vector>

struct ExamplePageEntry
{
    // "[7] move 0 3500" or "[scene]".
    std::string heading;
    std::string printed;
    // The picture's file name beside the page.
    std::string picture;
};

class ExamplePageWriter
{
public:
    // Replaces the document's content with the page.
    static void Build(const std::string& title, const std::vector<ExamplePageEntry>& entries,
                      pugi::xml_document& document);
    static std::string ToString(const std::string& title, const std::vector<ExamplePageEntry>& entries);
    // False when the file cannot be written.
    static bool Save(const std::string& title, const std::vector<ExamplePageEntry>& entries,
                     const std::string& path);
};

// A folder of pictures: one SVG per step and the page over them.
class ExamplePictureFolder
{
public:
    // Throws ExampleFileError when the folder cannot be made.
    ExamplePictureFolder(std::string directory, std::string title);

    // Writes `<name>.svg` and remembers the step for the page; throws ExampleFileError on failure.
    void Add(const std::string& name, const std::string& heading, const std::string& printed,
             const ExamplePicture& picture);
    // Writes index.html; throws ExampleFileError on failure.
    void WritePage() const;

    const std::string& Directory() const { return m_directory; }
    const std::vector<ExamplePageEntry>& Entries() const { return m_entries; }

private:
    std::string m_directory;
    std::string m_title;
    std::vector<ExamplePageEntry> m_entries;
};

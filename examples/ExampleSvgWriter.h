#pragma once
// Writes a picture of a step as an SVG document. Every text (names, the step, values) goes into the document
// as XML text or attribute values, escaped by the XML writer.
//
// Each temporary dimension is one group <g class="dimension ..."> with data-index, data-kind, data-owner,
// data-value, data-state ("listed", "not-listed", "invalid") and data-editing, holding one
// <text class="dimension-value"> with the value as drawn.

#include "ExamplePicture.h"

#include <pugixml.hpp>

#include <string>

class ExampleSvgWriter
{
public:
    // Replaces the document's content with the picture.
    static void Build(const ExamplePicture& picture, pugi::xml_document& document);
    static std::string ToString(const ExamplePicture& picture);
    // False when the file cannot be written.
    static bool Save(const ExamplePicture& picture, const std::string& path);
};

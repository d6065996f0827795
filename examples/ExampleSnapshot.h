#pragma once
// What the example host reads from the document after a step: the temporary dimensions as they are printed
// and drawn, and what a picture of the step shows beside them (selection, open editor, the drawing tool's
// points and cursor). One reading serves the printout and the picture.

#include "quil/TemporaryDimension.h"
#include "zorv/Identity.h"
#include "zorv/Math.h"
#include "zorv/Model.h"

#include <string>
#include <vector>

struct ExampleDimensionRecord
{
    // Its index in the printed list.
    int index = 0;
    zorv::ElementId id;
    // "own", "ref" or empty.
    std::string owner;
    // "length", "angle", "arc", "radius" or "dimension".
    std::string kind;
    double value = 0.0;
    // The value as printed: "1000.00", "106.26 deg".
    std::string valueText;
    // Each end as printed: "device V1 (4000, 4000)".
    std::vector<std::string> ends;
    // Listed by the current drive object.
    bool listed = false;
    bool valid = true;

    // Geometry in world coordinates. The frames of its references in its view, in reference order.
    std::vector<zorv::Coordinate3d> frames;
    zorv::Coordinate3d textFrame;
    // Length dimensions: the first origin, the two ends of the dimension line, the second origin.
    bool hasLine = false;
    zorv::Vector3d grips[4];

    // Reads the frames, the text frame and the grips from the dimension, as its view places them.
    void ReadGeometry(const quil::ITemporaryDimension& dimension, const zorv::IModelView* modelView);
    // "[not listed: left in the document]", "[invalid: not displayed]" or empty.
    std::string Mark() const;
    // The printed line without its indentation: "#0 ref length 1000.00: ... | ...".
    std::string PrintedLine() const;
};

struct ExampleSnapshot
{
    std::vector<ExampleDimensionRecord> dimensions;
    // The dimensions the value editor is open on.
    std::vector<zorv::ElementId> editedDimensions;
    // The elements of the current selection.
    std::vector<zorv::ElementId> selectedElements;
    // A drawing tool's proxy is the drive object: its points so far and the last cursor position.
    bool drawing = false;
    // "line", "point", "arc3" or "arccenter".
    std::string proxyShape;
    std::vector<zorv::Vector3d> proxyPoints;
    bool hasCursor = false;
    zorv::Vector3d cursor;
};

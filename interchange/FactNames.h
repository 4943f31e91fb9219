#pragma once

#include "model/LineNames.h"

// Every fact a file format we write names, as a line can be set by it (LineNames::find): the PAD
// elements, then the facts the AppStream file and the winget manifest take from a line of pages
// "Another" that PAD has no element for ("AppStream ID", "License", "winget ID", ...). Setting
// one no line holds yet names a free line after it.
namespace velmora::FactNames {

const LineNames::Catalogue &catalogue();

} // namespace velmora::FactNames

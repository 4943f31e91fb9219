#pragma once

#include "document/FieldCatalogue.h"

namespace velmora {

// The edit boxes of the 81 lines, by key and column. The Description text comes and goes with
// its lines separated by CR LF.
class LineBoxes {
public:
    virtual ~LineBoxes() = default;
    virtual QString text(int key, BoxColumn column) const = 0;
    virtual void setText(int key, BoxColumn column, const QString &text) = 0;
};

} // namespace velmora

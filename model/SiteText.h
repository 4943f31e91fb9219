#pragma once

#include "model/CellStore.h"
#include "model/Facts.h"
#include "model/GridCells.h"
#include "model/LineOrder.h"
#include "model/LineTexts.h"
#include "model/Placeholders.h"
#include "model/SiteSettings.h"

#include <QByteArray>
#include <QString>

namespace velmora {

// One set of facts, many sites. A layout is a form read as a grid (its rows, keys, grid labels,
// before and after texts); a site text is what the window exports for a layout filled with a set
// of facts.
namespace SiteText {

// What "Apply Layout" gives the form: the layout's rows and cells, with the text cell of every
// row whose key is 1 to 81 holding that line's fact (rows after an empty key too: the layout's own
// texts of those lines are never used), then a row for every line that no row up to the first
// empty key holds, in key order, with its grid label and the before and after texts that
// `current` holds (the form's own, so that no line of the form is lost); and how many of its
// rows the site text holds (siteLines of the layout).
struct AppliedLayout {
    CellStore grid;
    int lines = Preview::AllRows;
};
AppliedLayout applyLayout(CellStore layout, const Facts &facts, const LineTexts &current);

// How many rows of a layout a site text holds: all 81 lines; a layout cut down to fewer rows
// ends after its own rows instead of being padded with blank lines.
int siteLines(const GridCells &layout);

// A text as it is made for a site, and what its making found.
struct Made {
    QString text; // the lines, joined by "\n" as the preview shows them
    QList<Placeholders::Problem> placeholders; // left as typed, each once
    QList<SiteSettings::CheckBreak> checks;    // the site's checks that broke
};

// The text of grid rows 1 to rows (81 at most): each row's before text, fact and after text, with
// the placeholders of all three replaced over the facts and the fact in the form the site's
// settings give it; a line break inside starts a new line. Without placeholders and settings this
// is the preview's text, character for character.
// The checks are worked out only when asked for: the preview, rebuilt at every tab pick, needs
// none.
enum class Checks { Run, Skip };
Made make(const GridCells &grid, int rows, const Facts &facts, const SiteSettings &settings,
          Checks checks = Checks::Run);

// The site text as the window previews it right after Apply Layout: Apply Layout sets Modified,
// so the command copies the texts into the grid before it builds the preview. Every row of a
// repeated key then carries the before and after texts of the last of them; rows after an empty
// key keep their own. The site's settings choose the rows (lines) and the facts' form. Raises
// ConvertError, as the transfers do, for a key that is not a number up to the first empty key.
// Worked out from the layout's cells as they stand, without building the applied grid.
Made siteText(const CellStore &layout, const Facts &facts, const SiteSettings &settings = {},
              Checks checks = Checks::Run);

// The rows a site text holds: the settings' lines when given, else those of the layout.
int siteLines(const GridCells &layout, const SiteSettings &settings);

// A form of the default layout (the start-up order, default before texts, ";" after each line)
// holding the facts: the grid of a new form whose boxes hold them, after Update Line Order.
CellStore newForm(const Facts &facts);

} // namespace SiteText
} // namespace velmora

/*
 * Builds, on first use, one list of the names a line can be set by: the PAD catalogue first, then
 * each AppStream and winget name it does not hold yet.
 */
#include "interchange/FactNames.h"

#include "interchange/AppStreamExport.h"
#include "interchange/PadFormat.h"
#include "interchange/WingetExport.h"

namespace velmora::FactNames {

const LineNames::Catalogue &catalogue() {
    static const LineNames::Catalogue names = [] {
        LineNames::Catalogue out = Pad::lineNames();
        // Looks through every alias of each entry in comparable form. Entries added by earlier
        // turns of the loop below count too, so two names that compare equal yield one entry.
        const auto known = [&out](const QString &name) {
            for (const LineNames::Named &named : out)
                for (const QString &other : named.names)
                    if (LineNames::comparable(other) == LineNames::comparable(name))
                        return true;
            return false;
        };
        for (const char *name :
             {AppStream::IdLine, AppStream::LicenseLine, AppStream::ChangesLine,
              AppStream::BugTrackerLine, AppStream::HelpLine, AppStream::DonationLine,
              AppStream::SourceCodeLine, Winget::IdLine, Winget::ArchitectureLine,
              Winget::InstallerTypeLine})
            if (!known(QLatin1String(name)))
                out << LineNames::Named{{QLatin1String(name)}, 0};
        return out;
    }();
    return names;
}

} // namespace velmora::FactNames

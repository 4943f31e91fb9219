#pragma once

#include "dialogs/LayoutSampleDialog.h"
#include "dialogs/NewReleaseDialog.h"
#include "dialogs/SiteSettingsDialog.h"
#include "dialogs/WrapRowsDialog.h"
#include "platform/Services.h"
#include "storage/SitesFile.h"

#include <functional>
#include <optional>

class QWidget;

namespace velmora {

// The window's command dialogs, each run as a service: the request the window fills in, the
// author's answer out (nothing when cancelled). Made by default they show the real dialogs
// modally; tests answer with data in their place.
struct CommandDialogs {
    CommandDialogs();

    // "Export for All Sites": the sites the form remembers in, the sites to write out. The
    // dialog's own file dialogs run through the services given.
    std::function<std::optional<Sites>(const Sites &remembered, const Services &services,
                                       QWidget *parent)>
        chooseSites;
    // "New Release": the release the author confirmed.
    std::function<std::optional<NewRelease>(const NewReleaseRequest &request,
                                            const Services &services, QWidget *parent)>
        askRelease;
    // "Site Settings": the settings the author confirmed.
    std::function<std::optional<SiteSettings>(const SiteSettingsRequest &request, QWidget *parent)>
        editSiteSettings;
    // "New Layout from Sample": the site's text read, each label with the line picked for it,
    // or one of the ready-made shapes offered. The dialog's file dialog starts in folder and
    // runs through the services given.
    std::function<std::optional<NewLayoutChoice>(const QString &folder, const QStringList &shapes,
                                                 const Services &services, QWidget *parent)>
        layoutFromSample;
    // "Wrap Rows": the pattern and the rows it is for.
    std::function<std::optional<WrapRows>(const WrapRowsRequest &request, QWidget *parent)>
        wrapRows;
};

// Everything the main window needs from outside: the services every window has, and its command
// dialogs.
struct WindowServices : Services {
    WindowServices() = default;
    // The services given, with the real command dialogs.
    WindowServices(Services services) : Services(std::move(services)) {} // NOLINT: a widening

    CommandDialogs dialogs;
};

} // namespace velmora
